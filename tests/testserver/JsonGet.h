#pragma once
// Fetches one URL from a local server and parses the reply, for the tests of the local server.

#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>
#include <memory>

// The URL is sent exactly as written: strict parsing keeps Qt from re-encoding it.
inline QJsonObject getJson(QNetworkAccessManager &manager, const QString &url)
{
    const std::unique_ptr<QNetworkReply> reply(
        manager.get(QNetworkRequest(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode))));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); })) << qPrintable(url);
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << qPrintable(url);
    return QJsonDocument::fromJson(reply->readAll()).object();
}
