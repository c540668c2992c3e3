#pragma once

#include "net/ServerApi.h"

// The server's KX_Advices calls.
class AdvicesApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    // The feedback form, a POST of {"1": contact, "2": advice}. Its outcome is only logged: the
    // callbacks are accepted and never called, and the request runs on after the caller is gone.
    void sendFeedbackWithAdivce(QObject *context, const QString &advice, const QString &contact,
                                Completed completed = nullptr, Fail fail = nullptr,
                                Progress progress = nullptr) const;
};
