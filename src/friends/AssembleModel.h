#pragma once

#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>

// The gathering orders' hub without its widgets: three picture buttons, told apart by their tags, that open
// the order form (tag 1), the map of orders (tag 2) and the list of orders (any other tag), and back. The
// hub's turning picture makes one turn every turnMs, restarted each time the hub comes on screen.
class AssembleModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr int turnMs = 2000;

    struct Button
    {
        QString image;
        int tag;
        // What the picture reads, for a player who cannot see it.
        QString accessibleName;
    };
    // The buttons from top to bottom.
    static QList<Button> buttons();

    using ScreenModel::ScreenModel;

    // A tap on the button of that tag.
    void jiJieBtnClick(int tag);
    void back();

signals:
    void openForm();
    void openMap();
    void openList();
    void goBack();
};
