#pragma once

class CustomAlertView;

// Told which button of an input box was pressed, while the box still exists, so the text or the date can be
// read from it. Index 0 is "取消", 1 is "确定".
class CustomAlertViewDelegate
{
public:
    virtual ~CustomAlertViewDelegate() = default;

    virtual void doSomething(CustomAlertView *alertView, int clickedButtonAtIndex)
    {
        (void)alertView;
        (void)clickedButtonAtIndex;
    }
};
