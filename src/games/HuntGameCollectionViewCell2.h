#pragma once

#include "games/HuntGameCollectionViewCell.h"

class QLineEdit;
class QPushButton;

// The search page of the games screen: the search field and its button over the list of games found.
class HuntGameCollectionViewCell2 : public HuntGameCollectionViewCell
{
    Q_OBJECT

public:
    explicit HuntGameCollectionViewCell2(QWidget *parent = nullptr);

    QLineEdit *searchBar() const { return m_searchBar; }
    QPushButton *searchButton() const { return m_searchButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QRect tableFrame() const override;

private:
    // The search row's height for the page's width.
    int searchRowHeight() const;

    QLineEdit *m_searchBar;
    QPushButton *m_searchButton;
};
