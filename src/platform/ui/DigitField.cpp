#include "platform/ui/DigitField.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace platform {

void acceptDigitsOnly(QLineEdit *field)
{
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // Not \d, which takes full-width and other scripts' digits too.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    field->setValidator(new QRegularExpressionValidator(digits, field));
}

} // namespace platform
