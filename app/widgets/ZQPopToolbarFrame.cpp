/*
 * Builds the parts of floating toolbars and the frame that carries them over a document window. A
 * toolbar is assembled from makePopToolbarParts, its control rows go into the operation box, and
 * showPopToolbarPanel swaps which row is in that box's layout. Colours come from the shared
 * component library: the frame observes theme changes itself, while the box and divider change
 * only when applyPopToolbarTheme is called. Ownership follows Qt parenting, so a widget handed to
 * a row or frame is deleted with it.
 */
#include "widgets/ZQPopToolbarFrame.h"

#include "fonts/TPDFFont.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "cards/ComponentCSelector.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelect.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQShortcutText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPainter>

void ZQPopToolbarBox::applyTheme()
{
    fill = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/popup"));
    border = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/3-default"));
    update();
}

void ZQPopToolbarBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // A 1-pixel pen is centred on its path, so the half-pixel inset puts the stroke on whole
    // pixels: a 100 x 40 box draws a path from 0.5 to 99.5 across, and the stroke covers 0 to 100
    // without being clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

ZQPopToolbarParts makePopToolbarParts()
{
    ZQPopToolbarParts parts;
    // The root has no parent, so the caller owns it until it is placed in a frame or another
    // widget; the other parts are its descendants and go with it.
    parts.root = new QWidget;
    auto* rootLayout = new QHBoxLayout(parts.root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    parts.contentBox = new ZQPopToolbarBox(parts.root);
    rootLayout->addWidget(parts.contentBox);
    auto* boxLayout = new QHBoxLayout(parts.contentBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    parts.operationBox = new QWidget(parts.contentBox);
    new QHBoxLayout(parts.operationBox);
    parts.operationBox->layout()->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(parts.operationBox);
    parts.paneBox = new QWidget(parts.contentBox);
    auto* paneLayout = new QHBoxLayout(parts.paneBox);
    paneLayout->setContentsMargins(0, 6, 8, 6);
    parts.lineBox = new QWidget(parts.paneBox);
    parts.lineBox->setFixedSize(1, 20);
    // Lets the divider paint its palette's Window colour, which is the role applyPopToolbarTheme
    // sets; without it the line would stay invisible.
    parts.lineBox->setAutoFillBackground(true);
    paneLayout->addWidget(parts.lineBox);
    parts.paneSelector = new ComponentCSelector(parts.paneBox);
    parts.paneSelector->setFixedSize(28, 28);
    paneLayout->addWidget(parts.paneSelector);
    boxLayout->addWidget(parts.paneBox);
    return parts;
}

QWidget* popToolbarRow(QWidget* parent, std::initializer_list<QWidget*> controls)
{
    auto* view = new QWidget(parent);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    for (QWidget* control : controls) {
        control->setParent(view);
        layout->addWidget(control);
    }
    return view;
}

QWidget* popToolbarPanel(QWidget* parent, std::initializer_list<QWidget*> controls)
{
    QWidget* view = popToolbarRow(parent, controls);
    // An explicitly hidden child stays hidden when its parent is shown, so the panel waits for
    // showPopToolbarPanel.
    view->hide();
    return view;
}

bool showPopToolbarPanel(QWidget* box, std::initializer_list<QWidget*> panels, QWidget* panel)
{
    for (QWidget* other : panels)
        if (other && other != panel) {
            other->hide();
            // Taking a panel out of the layout does not change its parent, so it keeps its state
            // and can be added again later. Null entries in the list are skipped.
            box->layout()->removeWidget(other);
        }
    if (!panel)
        return false;
    box->layout()->addWidget(panel);
    panel->show();
    panel->adjustSize();
    return true;
}

void applyPopToolbarTheme(QWidget* lineBox, QWidget* contentBox)
{
    if (lineBox) {
        QPalette palette = lineBox->palette();
        palette.setColor(QPalette::Window,
                         ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/divider")));
        lineBox->setPalette(palette);
    }
    // The cast is unchecked, so contentBox must be null or really a ZQPopToolbarBox; a null stays
    // null and is skipped.
    if (auto* box = static_cast<ZQPopToolbarBox*>(contentBox))
        box->applyTheme();
}

void setPopToolbarTips(std::initializer_list<ZQPopToolbarTip> tips)
{
    // Neither control nor shortcut may be null: the shortcut's first character is read to tell an
    // empty string from a real one.
    for (const ZQPopToolbarTip& tip : tips)
        tip.control->setToolTip(appLocalizedString(QString::fromUtf8(tip.text)) +
                                (*tip.shortcut ? ZQShortcutText::bracketed(QString::fromUtf8(tip.shortcut)) : QString()));
}

ZQPopToolbarFrame::ZQPopToolbarFrame(QWidget* content, QSize size, QWidget* parent) : QWidget(parent)
{
    resize(size);
    // Keeps the corners outside the rounded border see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    // Children paint over their parent, so this 1-pixel margin keeps the content from covering the
    // border.
    layout->setContentsMargins(1, 1, 1, 1);
    content->setParent(this);
    layout->addWidget(content);
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUIThemeColor();
    hide();
}

void ZQPopToolbarFrame::attachTo(QWidget* window)
{
    if (!window)
        return;
    // Changing the parent hides a widget and moves it to (0, 0), so show() has to come after it,
    // and a caller has to position the toolbar after attaching it to a new window.
    if (parentWidget() != window)
        setParent(window);
    show();
    raise();
}

void ZQPopToolbarFrame::updateUIThemeColor()
{
    m_border = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/3-default"));
    update();
}

void ZQPopToolbarFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void setupPopFontSelect(ComponentSelect* select, QObject* delegate)
{
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, appLocalizedString(QString()), std::nullopt, std::nullopt));
    select->delegate = delegate;
    const auto item = [](const QString& text, const QString& identifier) {
        return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                           std::nullopt, std::nullopt, std::nullopt, text, identifier,
                                                           QVariant());
    };
    MenuItems families;
    for (const QString& family : TPDFFont::familyNames()) {
        auto entry = item(family, QStringLiteral("1"));
        for (const QString& face : TPDFFont::fontNamesForFamilyName(family)) {
            auto sub = item(face, QStringLiteral("2"));
            // Parent and child entries are linked both ways, so a chosen face can be traced back
            // to its family. A family with two faces gives one top entry with two below it.
            sub->superProperty = entry;
            entry->subPropertys.append(sub);
        }
        families.append(entry);
    }
    select->updateMenuItemsArr(families);
}
