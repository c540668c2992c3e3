#pragma once

#include <QPointer>
#include <QWidget>

class CustomAlertViewDelegate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Window;
}

// A small modal box asking for one value: a title, either a text field or a date picker, and the buttons
// "取消" (tag 100) and "确定" (tag 200), over the dimmed window. A press tells the delegate which button it
// was, then the box takes itself and its own dimming away; it is not shown again. Sizes follow the window's
// width W: the box is W − 30 wide and 150 (text) or 240 (date) high.
class CustomAlertView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cancelTag = 100;
    static constexpr int confirmTag = 200;
    static constexpr int overlayTag = 1000;

    // A text form when `isNIL` is true, a date form otherwise. A null title leaves the title empty.
    CustomAlertView(const QString &title, bool isNIL);
    ~CustomAlertView() override;

    // The delegate is called only while `context` lives (usually both are the asking screen).
    void setDelegate(QObject *context, CustomAlertViewDelegate *delegate);

    // Puts the box, centred, over a dimmed cover of the key window, which then owns both.
    void show();

    QLabel *titleLabel() const { return m_titleLabel; }
    // Null in the date form.
    QLineEdit *textField() const { return m_textField; }
    // Null in the text form; picks a day, shown in the app's locale.
    QDateEdit *datePicker() const { return m_datePicker; }
    // The dimming under the box while it is shown (tag 1000), else null.
    QWidget *overlay() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *addButton(const QString &title, int tag, const QRect &frame);
    void addLine(const QRect &frame);
    void buttonPressed(int tag);
    // Takes away this box and the dimming it made, and nothing else.
    void shanchu();

    int m_height;
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_textField = nullptr;
    QDateEdit *m_datePicker = nullptr;
    QPointer<QObject> m_delegateContext;
    CustomAlertViewDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_overlay;
    QPointer<platform::Window> m_window;
    bool m_answered = false;
};
