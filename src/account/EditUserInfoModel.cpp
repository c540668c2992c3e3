/*
 * Turns the number editor's text into a change to the player's user: the title, compared with
 * three fixed words, picks both the hint and the field that is written. The typed text is parsed
 * by TypedInteger and applied through PlayerState::editUser before goBack is emitted.
 */
#include "account/EditUserInfoModel.h"

#include "account/TypedInteger.h"
#include "session/PlayerState.h"

EditUserInfoModel::EditUserInfoModel(const EditUserInfo &arguments, PlayerState &player, QObject *parent)
    : platform::ScreenModel(parent), m_arguments(arguments), m_player(player)
{}

QString EditUserInfoModel::placeholder() const
{
    const QString &title = m_arguments.title;
    if (title == QStringLiteral("年龄"))
        return QStringLiteral("请输入%1").arg(title);
    if (title == QStringLiteral("身高"))
        return QStringLiteral("请输入%1(cm)").arg(title);
    // Every title other than age and height reaches this line, weight included, so each of them
    // gets the "(kg)" unit.
    return QStringLiteral("请输入%1(kg)").arg(title);
}

void EditUserInfoModel::save(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        emit goBack();
        return;
    }
    const std::optional<qint64> value = TypedInteger::parse(text);
    if (!value) {
        emit error(QStringLiteral("请输入数字"));
        return;
    }
    m_player.editUser([&title = m_arguments.title, value = *value](User &user) {
        if (title == QStringLiteral("年龄"))
            user.setOldYears(value);
        else if (title == QStringLiteral("身高"))
            user.setHeights(value);
        else if (title == QStringLiteral("体重"))
            user.setWeights(value);
    });
    emit goBack();
}
