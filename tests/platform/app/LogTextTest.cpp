#include "platform/app/LogText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using platform::escapedForLog;
using platform::escapedJsonForLog;

namespace {

struct Escape
{
    const char *name;
    QString text;
    QString logged;
};

TEST(LogTextTest, EscapesWhatCouldForgeOrRewriteALineAndKeepsTheRest)
{
    // In the emoji row only the zero-width joiner inside the sequence is escaped; the runner and
    // the female sign around it are kept.
    const Escape cases[] = {
        {"line breaks and tab", "a\nb\r\nc\td", R"(a\nb\r\nc\td)"},
        {"forged log line", "ok\n[warning] token=abc", R"(ok\n[warning] token=abc)"},
        {"terminal escape", "\x1b[2J\x1b[31mred", R"(\u{1b}[2J\u{1b}[31mred)"},
        {"nul, bell and delete", QString(QChar(0)) + "\a\x7f", R"(\u{0}\u{7}\u{7f})"},
        {"next line (C1)", QString("a") + QChar(0x85) + "b", R"(a\u{85}b)"},
        {"line and paragraph separators", QString("a") + QChar(0x2028) + QChar(0x2029),
         R"(a\u{2028}\u{2029})"},
        {"bidirectional override", QString("exe") + QChar(0x202e) + "gnp.", R"(exe\u{202e}gnp.)"},
        {"zero width space", QString("a") + QChar(0x200b) + "b", R"(a\u{200b}b)"},
        {"unpaired surrogates", QString(QChar(0xd800)) + "x" + QChar(0xdc00), R"(\u{d800}x\u{dc00})"},
        {"backslash", R"(C:\n\x)", R"(C:\n\x)"},
        {"Chinese, emoji and spaces", "周小雨 跑步 🏃‍♀️ ok",
         "周小雨 跑步 🏃\\u{200d}♀️ ok"},
        {"plain", "http://127.0.0.1/share?type=addFriend&value=10005",
         "http://127.0.0.1/share?type=addFriend&value=10005"},
        {"empty", "", ""},
    };
    for (const Escape &c : cases)
        EXPECT_EQ(escapedForLog(c.text), c.logged) << c.name;
}

// A server's value is logged as compact JSON, which escapes the C0 controls in its strings itself; the rest
// (a bidirectional override, a line separator) is escaped as in a text, and a long value is cut.
TEST(LogTextTest, WritesAServersValueAsEscapedCompactJson)
{
    const QJsonObject reply{{"Success", 0},
                            {"ErrMsg", QString("余额不足\n") + QChar(0x202e) + QChar(0x2028) + "\x1b[2J"},
                            {"Data", QJsonValue::Null}};
    EXPECT_EQ(escapedJsonForLog(reply),
              R"({"Data":null,"ErrMsg":"余额不足\n\u{202e}\u{2028}\u001b[2J","Success":0})");
    EXPECT_EQ(escapedJsonForLog(QJsonArray{1, "二"}), R"([1,"二"])");
    EXPECT_EQ(escapedJsonForLog(QJsonValue("12abc")), R"("12abc")");
    EXPECT_EQ(escapedJsonForLog(QJsonValue(12.5)), "12.5");
    EXPECT_EQ(escapedJsonForLog(QJsonValue()), "null");
    // The compact text ["x…x"] is 1004 characters long; a limit of 10 keeps [" and 8 x and reports
    // 994 more.
    EXPECT_EQ(escapedJsonForLog(QJsonArray{QString(1000, u'x')}, 10), R"(["xxxxxxxx… (994 more))");
}

TEST(LogTextTest, KeepsOnlyTheFirstCharactersAndSaysHowManyWereLeftOut)
{
    // Text of exactly kLogTextLimit characters is not cut and gets no suffix.
    EXPECT_EQ(escapedForLog(QString(platform::kLogTextLimit, u'x')), QString(platform::kLogTextLimit, u'x'));
    EXPECT_EQ(escapedForLog(QString(100000, u'x')),
              QString(platform::kLogTextLimit, u'x') +
                  QStringLiteral("… (%1 more)").arg(100000 - platform::kLogTextLimit));
    // The limit counts input characters, not escaped ones. Four characters keep abc and the
    // newline, which is written as two, and d, e and f are the 3 left out.
    EXPECT_EQ(escapedForLog("abc\ndef", 4), R"(abc\n… (3 more))");
    // A pair is kept whole or not at all.
    EXPECT_EQ(escapedForLog("ab🏃c", 3), "ab… (3 more)");
    EXPECT_EQ(escapedForLog("ab🏃c", 4), "ab🏃… (1 more)");
}

} // namespace
