#include "platform/http/LatestRequest.h"

namespace platform {

LatestRequest::~LatestRequest()
{
    cancel();
}

QObject *LatestRequest::start()
{
    cancel();
    m_context = new QObject;
    return m_context;
}

bool LatestRequest::finish(const QObject *context)
{
    if (!context || m_context.data() != context)
        return false;
    // The reply is still being delivered through it.
    m_context->deleteLater();
    m_context = nullptr;
    return true;
}

void LatestRequest::cancel()
{
    delete m_context.data();
}

} // namespace platform
