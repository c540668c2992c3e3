#pragma once

#include <QString>

// The state of the one WeChat authorisation request outstanding. Any app may open ours with a made-up answer,
// so only an answer that carries this state counts, and only once.
class WeChatAuthState
{
public:
    // A fresh state of 128 bits from the system's generator, so no other app can guess it; it replaces the
    // one before.
    QString renew();
    // Whether `state` is the outstanding one; if so it is used up.
    bool take(const QString &state);

private:
    QString m_expected;
};
