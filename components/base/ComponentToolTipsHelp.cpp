/*
 * Shows a small help icon that changes under the pointer and opens its tooltip on a click. An
 * image set by the owner takes the place of both library icons, so hovering then changes nothing.
 * A library icon that cannot be found leaves the picture as it was.
 */
#include "ComponentToolTipsHelp.h"

#include "theme/ComponentLibrary.h"

#include <QPixmap>

ComponentToolTipsHelp::ComponentToolTipsHelp(QWidget* parent) : ComponentBaseXibView(parent)
{
    iconImage = new QLabel(contentView);
    // The label covers the whole content view; letting the mouse through leaves hovering and
    // clicks to this view.
    iconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImage->setAlignment(Qt::AlignCenter);
    if (auto normal = ComponentLibrary::shared()->image("DavTooltipsHelp_nor"))
        showImage(*normal);
    resize(16, 16);
}

void ComponentToolTipsHelp::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    iconImage->setGeometry(contentView->rect());
}

void ComponentToolTipsHelp::showImage(const QImage& shown) { iconImage->setPixmap(QPixmap::fromImage(shown)); }

// Takes up an image set after construction; without one the current icon stays.
void ComponentToolTipsHelp::reloadData()
{
    if (image)
        showImage(*image);
}

void ComponentToolTipsHelp::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentToolTipsHelp::clicked() { showToolTips(false); }

void ComponentToolTipsHelp::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (image)
        showImage(*image);
    else if (auto hover = ComponentLibrary::shared()->image("DavTooltipsHelp_hov"))
        showImage(*hover);
}

void ComponentToolTipsHelp::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (image)
        showImage(*image);
    else if (auto normal = ComponentLibrary::shared()->image("DavTooltipsHelp_nor"))
        showImage(*normal);
}

// On release the owner's action runs first, if both target and action are set, and the tooltip is
// asked for afterwards, so the action can still prepare it.
void ComponentToolTipsHelp::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_target && m_action)
        m_action(this);
    clicked();
}
