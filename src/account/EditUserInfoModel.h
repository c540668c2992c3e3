#pragma once

#include "model/EditUserInfo.h"
#include "platform/ui/ScreenModel.h"

class PlayerState;

// The number editor's rules, apart from its widgets: one of the user's age ("年龄"), height ("身高") or
// weight ("体重"), picked by the title, written into the PlayerState's user (PlayerState::editUser). Nothing
// is sent to the server here; the profile's save does that.
//
// Saving an empty field changes nothing and goes back. A whole number (TypedInteger) is written and goes
// back. Any other text keeps the earlier value, says "请输入数字" and stays, so the player can mend it.
class EditUserInfoModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    EditUserInfoModel(const EditUserInfo &arguments, PlayerState &player, QObject *parent = nullptr);

    QString title() const { return m_arguments.title; }
    // "请输入年龄", "请输入身高(cm)", else "请输入<title>(kg)".
    QString placeholder() const;

    void save(const QString &text);

signals:
    void goBack();

private:
    EditUserInfo m_arguments;
    PlayerState &m_player;
};
