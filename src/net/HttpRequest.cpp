/*
 * Builds only the shared connection; the API groups bind to it.
 */
#include "net/HttpRequest.h"

HttpRequest::HttpRequest(const QString &baseUrl, ServerConnection::TokenSource token)
    : m_connection(baseUrl, std::move(token))
{}
