/*
 * Draws one cell of a position grid as a fill box with a label over it and turns pointer events
 * into state changes. Hover and press write `state` and then call refresh(), which derives the
 * fill and text colors from the state, the text and the flags. Changing the text through
 * setInfoString() updates the label alone, so the colors follow only with the next refresh(). Once
 * pressed, the cell ignores enter and exit, and it takes a write to `state` from outside to
 * release it.
 */
#include "ComponentCPositionItem.h"

#include "base/ComponentPropertyInfo.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

ComponentCPositionItem::ComponentCPositionItem(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendView = new InputBox(contentView);
    contendView->fillColor = ComponentPropertyInfo::clearColor();
    contendView->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = new QLabel(contentView);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel->hide();
}

void ComponentCPositionItem::setInfoString(const QString& text)
{
    m_infoString = text;
    reloadData();
}

void ComponentCPositionItem::reloadData()
{
    titleLabel->setText(m_infoString);
    titleLabel->setVisible(!m_infoString.isEmpty());
}

void ComponentCPositionItem::refresh()
{
    const ComponentLibrary* store = ComponentLibrary::shared();
    QColor text = store->getComponentColorFromKey("colorText/2");
    QColor fill;
    // Text changes what hover means: an empty cell under the pointer gets colorFill/hov, while a
    // cell with text looks the same hovered as at rest, colorPrimary/bg-active.
    if (m_infoString.isEmpty()) {
        switch (state) {
        case ComponentState::normal: fill = ComponentPropertyInfo::clearColor(); break;
        case ComponentState::hover: fill = store->getComponentColorFromKey("colorFill/hov"); break;
        case ComponentState::pressed: fill = store->getComponentColorFromKey("colorPrimary/base"); break;
        }
        // Both flags are needed to clear the fill. With isDisabled alone the cell keeps the fill
        // of its state, and a cell with text never gets here.
        if (isDisabled && isDisabledClear)
            fill = ComponentPropertyInfo::clearColor();
    } else if (state == ComponentState::pressed) {
        fill = store->getComponentColorFromKey("colorPrimary/base");
        text = store->getComponentColorFromKey("colorText/white2");
    } else {
        fill = store->getComponentColorFromKey("colorPrimary/bg-active");
    }
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, text);
    titleLabel->setPalette(palette);
    contendView->fillColor = fill;
    contendView->update();
}

void ComponentCPositionItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (isDisabled || state == ComponentState::pressed)
        return;
    state = ComponentState::hover;
    refresh();
}

void ComponentCPositionItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (isDisabled || state == ComponentState::pressed)
        return;
    state = ComponentState::normal;
    refresh();
}

void ComponentCPositionItem::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (isDisabled)
        return;
    state = ComponentState::pressed;
    refresh();
    // Pressed state and look are set before the report, so the receiver can overwrite them. The
    // cast gives null when the delegate is gone or is no ComponentCPositionItemDelegate, and then
    // nobody is told.
    if (auto* receiver = dynamic_cast<ComponentCPositionItemDelegate*>(delegate.data()))
        receiver->componentCPositionItemDidChoose(this);
}

void ComponentCPositionItem::mousePressEvent(QMouseEvent* event)
{
    ComponentBaseXibView::mousePressEvent(event);
    // The grid and a card around it see the press as well.
    event->ignore();
}

void ComponentCPositionItem::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a click belongs to the grid.
    event->ignore();
}

void ComponentCPositionItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendView->setGeometry(rect());
    titleLabel->setGeometry(rect());
}
