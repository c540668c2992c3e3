#pragma once

#include <QRect>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class ImageView;
} // namespace platform

// What the game form's rows share: the star and the title at the row's left, the look of a value field and
// of a button, and where the value goes. Rows are laid out on a design row of 345 × 44.
class GameFormRowViews
{
public:
    static constexpr double designWidth = 345;
    static constexpr double designHeight = 44;

    static platform::ImageView *makeStar(QWidget *row);
    static QLabel *makeTitle(QWidget *row);
    static void styleField(QLineEdit *field);
    // A button showing a value (its text at the left) or an answer (centred).
    static void styleButton(QPushButton *button, bool centred);

    // Places the star and the title in a row of that width, and gives the frame, in the row, of the value
    // from design x `left` to `right`.
    static void placeLeading(platform::ImageView *star, QLabel *title, int rowWidth);
    static QRect valueFrame(int rowWidth, double left, double right);
};
