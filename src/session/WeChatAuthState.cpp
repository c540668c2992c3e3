/*
 * Issues a random one-time state of 16 bytes written as 32 hex digits, and accepts only an exact
 * match, clearing it so a replayed answer fails.
 */
#include "session/WeChatAuthState.h"

#include <QByteArray>
#include <QRandomGenerator>

QString WeChatAuthState::renew()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    m_expected = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    return m_expected;
}

bool WeChatAuthState::take(const QString &state)
{
    if (m_expected.isEmpty() || state != m_expected)
        return false;
    m_expected.clear();
    return true;
}
