#pragma once

#include <QJsonValue>

// What the "Data" of a mobile number's verification calls says (the SMS code asked for, the number changed):
// 1 when the call did what it was asked, the text "ErrCode" when the code typed was not the one sent. An
// answer made without a reply says neither.
class MobileCheckAnswer
{
public:
    MobileCheckAnswer() = default;
    static MobileCheckAnswer fromData(const QJsonValue &data);

    // "Data" reads as the integer 1 (1, "1" and true alike).
    bool isDone() const { return m_done; }
    // "Data" is exactly the text "ErrCode".
    bool isWrongCode() const { return m_wrongCode; }

private:
    bool m_done = false;
    bool m_wrongCode = false;
};
