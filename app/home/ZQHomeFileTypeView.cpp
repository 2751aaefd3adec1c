/*
 * Provides the two-way file type switch of the home tab and an empty spacer view that can carry a
 * divider. A click on the switch travels through itemClick to editHandle as 0 or 1 and changes
 * nothing on screen. The owner then sets showRecentFiles and calls reloadData to move the pressed
 * look.
 */
#include "home/ZQHomeFileTypeView.h"

#include "navigation/ComponentNavBarItem.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>

ZQHomeFileTypeView::ZQHomeFileTypeView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQHomeFileTypeView"));
    recentFilesItem = new ComponentNavBarItem(this);
    agreementItem = new ComponentNavBarItem(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The texts are read once, as the view is made.
    for (auto [item, text] : {std::pair{recentFilesItem, "Recent Files"}, std::pair{agreementItem, "Agreement"}}) {
        item->setProperties(std::make_shared<ComponentNavbarItemProperty>(ComponentState::normal,
                                                                          appLocalizedString(QString::fromLatin1(text)),
                                                                          std::nullopt, std::nullopt, std::nullopt, true,
                                                                          false));
        item->setTarget(this, [this](ComponentNavBarItem* sender) { itemClick(sender); });
        item->setFixedHeight(36);
        row->addWidget(item);
    }
}

// Both items start out in the normal state, so neither looks chosen until this has run once.
void ZQHomeFileTypeView::reloadData()
{
    recentFilesItem->properties()->state = showRecentFiles ? ComponentState::pressed : ComponentState::normal;
    agreementItem->properties()->state = showRecentFiles ? ComponentState::normal : ComponentState::pressed;
    recentFilesItem->reloadData();
    agreementItem->reloadData();
}

// Recent files report 0 and agreements 1. Without a handler the click is dropped.
void ZQHomeFileTypeView::itemClick(ComponentNavBarItem* sender)
{
    if (!editHandle)
        return;
    if (sender == recentFilesItem)
        editHandle(0);
    else if (sender == agreementItem)
        editHandle(1);
}

ZQHomeFilesEmptyHeaderView::ZQHomeFilesEmptyHeaderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQHomeFilesEmptyFooterView"));
}

void ZQHomeFilesEmptyHeaderView::resetFooterDivider()
{
    // Deleting null does nothing, so the first call works too, and repeated calls leave a single
    // divider with the current colour.
    delete footerDivider;
    footerDivider = new QWidget(this);
    footerDivider->setAutoFillBackground(true);
    QPalette palette = footerDivider->palette();
    palette.setColor(QPalette::Window, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/divider")));
    footerDivider->setPalette(palette);
    footerDivider->setGeometry(0, 16, width(), 1);
    // A child made after its parent is already visible stays hidden until it is shown explicitly.
    footerDivider->show();
}

void ZQHomeFilesEmptyHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The divider lies in no layout, so its width has to follow the view by hand.
    if (footerDivider)
        footerDivider->setGeometry(0, 16, width(), 1);
}
