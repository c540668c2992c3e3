/*
 * Implements the log escaping. escapedForLog first decides how many UTF-16 units to keep. It then
 * walks them by code point, writing flagged code points through appendEscaped and copying the rest
 * unchanged, and finally notes how much was left out. escapedJsonForLog serialises the value
 * compactly and runs the text through the same routine.
 */
#include "platform/app/LogText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform {

namespace {

bool needsEscape(char32_t code)
{
    // Decided by Unicode category, so a lone surrogate unit is caught as Other_Surrogate while a
    // valid pair, decoded to one code point, is not.
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

void appendEscaped(QString &out, char32_t code)
{
    switch (code) {
    case u'\n':
        out += QLatin1String("\\n");
        return;
    case u'\r':
        out += QLatin1String("\\r");
        return;
    case u'\t':
        out += QLatin1String("\\t");
        return;
    default:
        out += QStringLiteral("\\u{%1}").arg(uint(code), 0, 16);
    }
}

} // namespace

QString escapedForLog(const QString &text, qsizetype limit)
{
    // A negative limit is treated as 0.
    qsizetype kept = qMin(text.size(), qMax<qsizetype>(0, limit));
    // Backs off one unit when the cut would split a pair. With a limit of 3, "ab" followed by one
    // emoji keeps "ab" and reports 2 more.
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate() && text[kept].isLowSurrogate())
        --kept;
    QString out;
    out.reserve(kept);
    for (qsizetype at = 0; at < kept;) {
        const QChar unit = text[at];
        // A high surrogate not followed by a low one inside the kept range is taken alone, so it
        // is escaped as unpaired.
        const bool pair = unit.isHighSurrogate() && at + 1 < kept && text[at + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(unit, text[at + 1]) : unit.unicode();
        if (needsEscape(code))
            appendEscaped(out, code);
        else
            out += QStringView(text).mid(at, pair ? 2 : 1);
        at += pair ? 2 : 1;
    }
    if (kept < text.size())
        out += QStringLiteral("… (%1 more)").arg(text.size() - kept);
    return out;
}

QString escapedJsonForLog(const QJsonValue &value, qsizetype limit)
{
    // Only a document is written as JSON, so the value goes in an array and comes out of its brackets again.
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The first and last bytes, the array's brackets, are stripped, so a string value keeps its
    // quotes: "x" is logged as "x" with its quotes.
    return escapedForLog(QString::fromUtf8(json.mid(1, json.size() - 2)), limit);
}

} // namespace platform
