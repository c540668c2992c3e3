#pragma once

#include "platform/ui/ImageButton.h"

#include <QString>

// A distance button of the distance choice: a badge with the distance and its score and coin bonuses. It
// shows a selected look while it is the current choice; a tap on it does nothing unless the screen gave it
// an action.
class MeterButton : public platform::ImageButton
{
    Q_OBJECT

public:
    explicit MeterButton(QWidget *parent = nullptr);

    QString meter() const { return m_meter; }
    void setMeter(const QString &meter);
    QString score() const { return m_score; }
    void setScore(const QString &score);
    QString coin() const { return m_coin; }
    void setCoin(const QString &coin);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_meter;
    QString m_score;
    QString m_coin;
    bool m_selected = false;
};
