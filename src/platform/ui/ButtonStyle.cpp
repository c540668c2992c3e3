#include "platform/ui/ButtonStyle.h"

namespace platform {

QString ButtonStyle::flat(const QString &background, const QString &pressed, const QString &textColor)
{
    return QStringLiteral(
               "QPushButton { background: %1; color: %3; border: 2px solid #ffffff; border-radius: "
               "8px; font-weight: bold; } QPushButton:pressed { background: %2; }")
        .arg(background, pressed, textColor);
}

} // namespace platform
