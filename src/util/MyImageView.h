#pragma once

#include "platform/ui/ImageView.h"

// An image view that carries a selection flag for whoever shows it; it draws nothing differently itself.
class MyImageView : public platform::ImageView
{
    Q_OBJECT

public:
    using platform::ImageView::ImageView;

    bool isSelect() const { return m_isSelect; }
    void setIsSelect(bool selected) { m_isSelect = selected; }

private:
    bool m_isSelect = false;
};
