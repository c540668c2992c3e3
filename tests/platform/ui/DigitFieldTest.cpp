#include "platform/ui/DigitField.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Whatever way text reaches the field, only ASCII digits stay: keys one by one drop what is not a digit, and
// a text that comes whole (an input method's word, an insert as a paste does) is refused whole unless it is
// all digits.
TEST(DigitFieldTest, OnlyAsciiDigitsGetIn)
{
    const auto keys = [](QLineEdit &field, const QString &text) { QTest::keyClicks(&field, text); };
    const auto committed = [](QLineEdit &field, const QString &text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&field, &event);
    };
    const auto inserted = [](QLineEdit &field, const QString &text) { field.insert(text); };
    const struct
    {
        const char *what;
        std::function<void(QLineEdit &, const QString &)> enter;
        QString text;
        QString kept;
    } cases[] = {
        {"digits typed", keys, "0123456789", "0123456789"},
        {"letters typed among digits", keys, "1a8b0", "180"},
        {"a sign, a point and blanks typed", keys, "-1.5 2", "152"},
        {"digits committed", committed, "66", "66"},
        {"a Chinese word committed", committed, "六十六", ""},
        {"full-width digits committed", committed, "１２", ""},
        {"a paste of digits", inserted, "13800138000", "13800138000"},
        {"a paste with a letter", inserted, "1380013800x", ""},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        QLineEdit field;
        platform::acceptDigitsOnly(&field);
        each.enter(field, each.text);
        EXPECT_EQ(field.text(), each.kept);
        EXPECT_TRUE(field.inputMethodHints().testFlag(Qt::ImhDigitsOnly));
    }
}

} // namespace
