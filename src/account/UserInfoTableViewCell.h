#pragma once

#include "platform/ui/ListRow.h"

class QLabel;

namespace platform {
class ImageView;
}

// One row of the profile: the item's name on the left, its value (`itemLabel`) on the right and, on rows
// that open an editor, a small triangle (`sanjiaoImageView`) after it; a thin line under the row.
class UserInfoTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 48;

    explicit UserInfoTableViewCell(QWidget *parent = nullptr);

    void fill(const QString &name, const QString &value, bool opensEditor);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *itemLabel() const { return m_itemLabel; }
    platform::ImageView *sanjiaoImageView() const { return m_sanjiaoImageView; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_nameLabel;
    QLabel *m_itemLabel;
    platform::ImageView *m_sanjiaoImageView;
};
