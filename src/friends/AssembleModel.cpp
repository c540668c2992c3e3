/*
 * Lists the hub's buttons and turns each tap, by its tag, into one of the signals the screen
 * follows.
 */
#include "friends/AssembleModel.h"

QList<AssembleModel::Button> AssembleModel::buttons()
{
    return {{QStringLiteral("jijie_14.png"), 1, QStringLiteral("发起集结令")},
            {QStringLiteral("jijie_10.png"), 2, QStringLiteral("集结令地图")},
            {QStringLiteral("jijie_17.png"), 3, QStringLiteral("集结令列表")}};
}

void AssembleModel::jiJieBtnClick(int tag)
{
    switch (tag) {
    case 1:
        emit openForm();
        break;
    case 2:
        emit openMap();
        break;
    // Tag 3 and any unknown tag open the list.
    default:
        emit openList();
        break;
    }
}

void AssembleModel::back()
{
    emit goBack();
}
