#include "tabstrip/ZQToolbarRightView.h"

#include "members/ZQAccountButton.h"
#include "tabstrip/HBTabStripView.h"

ZQToolbarRightView::ZQToolbarRightView(QWidget* parent)
    : QWidget(parent), m_userInfoButton(new ZQAccountButton(this))
{
    resize(ZQAccountButton::kStripWidth, HBTabStripView::kDefaultHeight);
    m_userInfoButton->move((ZQAccountButton::kStripWidth - ZQAccountButton::kSize) / 2,
                           (height() - ZQAccountButton::kSize) / 2);
    connect(m_userInfoButton, &ZQAccountButton::clicked, this, [this] { userInfoButtonAction(m_userInfoButton); });
}

void ZQToolbarRightView::userInfoButtonAction(QWidget* sender)
{
    if (delete_)
        delete_->userInfoButtonAction(sender);
}
