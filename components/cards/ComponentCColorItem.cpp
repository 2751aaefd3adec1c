/*
 * Shows one swatch from a shared record and turns mouse releases into delegate calls. Assigning a
 * record or changing the theme fills the record's look data, then setupUI picks the disc or the
 * artwork and refreshUI draws the frame for the state. Hovering and clicking write the state back
 * into the record, so other holders of it see the change. A right release asks the delegate for
 * texts first and for menu items second, keeps what it got, and opens a popup whose selection goes
 * to the same delegate.
 */
#include "ComponentCColorItem.h"

#include "CardParts.h"
#include "inputs/InputParts.h"
#include "menus/ComponentMenuitemProperty.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QMouseEvent>

namespace {
// Side of the disc in pixels. The corner radius of 10 set in refreshUI is half of it, which makes
// the square box a circle, so the two must change together.
constexpr qreal kDiscSide = 20;

// The alpha of the colour read in RGB; 0 when it cannot be converted.
qreal rgbAlpha(const QColor& color)
{
    // An invalid QColor stays invalid here, so callers treat it like a fully transparent colour.
    const QColor rgb = color.toRgb();
    return rgb.isValid() ? rgb.alphaF() : 0;
}

QColor dimmed(QColor color, bool enabled)
{
    // Works on a copy, so the record keeps its full alpha and repeated setups do not fade it
    // further. An alpha of 0.5 is shown as 0.2 when disabled.
    if (!enabled)
        color.setAlphaF(color.alphaF() * 0.4);
    return color;
}
}  // namespace

ComponentCColorItem::ComponentCColorItem(QWidget* parent) : ComponentBaseXibView(parent)
{
    // The frame, disc and artwork let mouse events through to the view beneath. Creation order is
    // also stacking order: the frame lies lowest and the artwork on top.
    contendBox = new InputBox(contentView);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorBox = new InputBox(contentView);
    colorBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorImage = new QLabel(contentView);
    colorImage->setAlignment(Qt::AlignCenter);
    colorImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorBox->hide();
    colorImage->hide();
}

ComponentCColorItem::~ComponentCColorItem()
{
    // The popup is created without a parent, so the swatch deletes it. If it was destroyed earlier
    // the QPointer reads null, and deleting null does nothing.
    delete m_groupView.data();
}

ComponentCColorDelegate* ComponentCColorItem::colorDelegate() const
{
    // Gives null when the delegate is unset, already destroyed or of another type, so callers test
    // the result before use.
    return dynamic_cast<ComponentCColorDelegate*>(delegate.data());
}

void ComponentCColorItem::setProperties(std::shared_ptr<ComponentCColorProperty> properties)
{
    m_properties = std::move(properties);
    // The look data must be filled before refreshUI reads it. A null record is allowed and leaves
    // an empty swatch without disc, artwork or frame.
    if (m_properties)
        ComponentLibrary::shared()->configCColorComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCColorItem::setupUI()
{
    // Both start hidden so that nothing of the previous record's kind stays visible.
    colorBox->hide();
    colorImage->hide();
    if (!m_properties)
        return;
    const ComponentCColorProperty& p = *m_properties;
    const auto showArtwork = [this](const char* name) {
        const std::optional<QImage> image = ComponentLibrary::shared()->image(QString::fromLatin1(name));
        // A missing image sets an empty pixmap, which keeps an earlier picture from staying on
        // show.
        colorImage->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
        colorImage->show();
    };
    switch (p.colorType) {
    case ComponentColorType::color:
        colorBox->show();
        if (!p.color)
            break;
        colorBox->fillColor = dimmed(*p.color, p.isEnabled);
        // The test uses the record's own alpha, not the dimmed one. A fully transparent colour
        // would give an invisible disc, so the no-colour artwork replaces it.
        if (rgbAlpha(*p.color) == 0) {
            colorBox->hide();
            showArtwork("color_none");
        }
        break;
    case ComponentColorType::panel:
        showArtwork("color_panel");
        break;
    case ComponentColorType::none:
        showArtwork("color_none");
        // A record of this kind that carries a visible colour shows it as a disc, while
        // reportedColor still answers clear for the kind.
        if (p.color && rgbAlpha(*p.color) != 0) {
            colorImage->hide();
            colorBox->fillColor = dimmed(*p.color, p.isEnabled);
            colorBox->show();
        }
        break;
    }
    colorBox->update();
}

void ComponentCColorItem::refreshUI()
{
    if (!m_properties) {
        contendBox->borderWidth = 0;
        contendBox->update();
        return;
    }
    const ComponentCColorProperty& p = *m_properties;
    const CColorPropertyInfo& info = *p.propertyInfo;
    applyPickerStateLook(contendBox, info, p.state);
    contendBox->cornerRadius = info.cornerRadius;
    if (info.colorBorderColor)
        colorBox->borderColor = *info.colorBorderColor;
    colorBox->borderWidth = 1;
    colorBox->cornerRadius = 10;
    // A disabled swatch shows no frame in any state.
    if (!p.isEnabled) {
        // This has to follow the state look, so that the zero width and clear colours are the last
        // ones written. The record's state is left as it is.
        contendBox->borderWidth = 0;
        contendBox->setLook(ComponentPropertyInfo::clearColor(), ComponentPropertyInfo::clearColor());
    }
    contendBox->update();
    colorBox->update();
}

std::optional<QColor> ComponentCColorItem::reportedColor() const
{
    if (!m_properties)
        return std::nullopt;
    // The no-colour kind reports a real, transparent colour, which a receiver can tell from the
    // empty answer given for the panel kind or a missing record.
    switch (m_properties->colorType) {
    case ComponentColorType::color: return m_properties->color;
    case ComponentColorType::none: return ComponentPropertyInfo::clearColor();
    case ComponentColorType::panel: return std::nullopt;
    }
    return std::nullopt;
}

bool ComponentCColorItem::tooltipEnable()
{
    return m_properties && m_properties->isEnabled;
}

void ComponentCColorItem::uiThemeChanged()
{
    // Theme colours are stored in the record's info as values, so they are fetched again before
    // redrawing.
    if (m_properties)
        ComponentLibrary::shared()->configCColorComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCColorItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // Pressed doubles as the selected mark, so hovering must not overwrite it; it lasts until
    // other code resets the record.
    if (m_properties && m_properties->isEnabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCColorItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties && m_properties->isEnabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

// Accepting the press keeps it from going on to the parent widget.
void ComponentCColorItem::mousePressEvent(QMouseEvent* event)
{
    // The swatch acts on the release only.
    event->accept();
}

void ComponentCColorItem::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseUpAction();
    else if (event->button() == Qt::RightButton)
        rightMouseUpAction(event->position());
}

void ComponentCColorItem::mouseUpAction()
{
    if (!m_properties || !m_properties->isEnabled)
        return;
    // The state is set and drawn before the report, so a receiver that looks at the record finds
    // it pressed.
    m_properties->state = ComponentState::pressed;
    refreshUI();
    if (ComponentCColorDelegate* target = colorDelegate())
        target->componentCColorDidChooseColor(this, reportedColor());
}

void ComponentCColorItem::rightMouseUpAction(QPointF localPoint)
{
    if (!m_properties || !m_properties->isEnabled)
        return;
    ComponentCColorDelegate* target = colorDelegate();
    if (!target)
        return;
    // Texts take precedence, and an empty list counts as no answer. The items are requested only
    // when no texts came.
    bool offered = false;
    if (std::optional<QStringList> strings = target->componentCColorDidRightMouseUpWithStrings(this);
        strings && !strings->isEmpty()) {
        m_rightStrings = *strings;
        // One list is cleared whenever the other is filled, because the popup prefers texts and
        // would otherwise show stale ones.
        m_rightItems.clear();
        offered = true;
    }
    if (!offered) {
        if (std::optional<MenuItems> items = target->componentCColorDidRightMouseUpWithItems(this);
            items && !items->isEmpty()) {
            m_rightItems = *items;
            m_rightStrings.clear();
            offered = true;
        }
    }
    if (offered)
        showCustomThemePopViewWithPoint(localPoint);
}

void ComponentCColorItem::showCustomThemePopViewWithPoint(QPointF point)
{
    if (m_rightStrings.isEmpty() && m_rightItems.isEmpty()) {
        hideGroupView();
        return;
    }
    // A popup already on show keeps its entries and place.
    if (m_groupView && m_groupView->isShown())
        return;
    MenuItems entries;
    for (const QString& text : m_rightStrings) {
        auto entry = std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text, QString(), QVariant());
        entry->englishTitle = text;
        entries << entry;
    }
    if (m_rightStrings.isEmpty())
        entries = m_rightItems;
    if (entries.isEmpty())
        return;
    const QSizeF size = menuListSize(entries, 20);
    // Item records are shared pointers that may still be marked from an earlier use, so the menu
    // opens with nothing selected.
    for (const auto& entry : entries)
        entry->itemSelected = false;
    // The popup is made on first use and then reused; it is made anew if it has been destroyed
    // meanwhile.
    if (!m_groupView)
        m_groupView = new ComponentGroup;
    m_groupView->clickedAutoHide = true;
    m_groupView->resize(size.toSize());
    m_groupView->reloadData(true);
    m_groupView->groupDelegate = this;
    QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : this->window();
    // The popup's anchor is shifted from the release point: (10, 12) becomes (15, 82) before
    // mapping into the window.
    const QPointF inWindow = mapTo(window, (point + QPointF(5, 70)).toPoint());
    m_groupView->showWithPoint(inWindow, nullptr, ComponentGroupPositionType::below, window);
    m_groupView->updateGroupInfo(entries, true);
}

void ComponentCColorItem::hideGroupView()
{
    if (m_groupView)
        m_groupView->removeGroupView();
}

void ComponentCColorItem::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    // The swatch names itself as the sender, not the popup, so the receiver knows which colour the
    // menu was opened for.
    if (ComponentCColorDelegate* target = colorDelegate())
        target->componentCColorDidRightMenuItemClicked(this, item);
}

void ComponentCColorItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    const QRect bounds = contentView->rect();
    contendBox->setGeometry(bounds);
    const QRect disc(QPoint(0, 0), QSize(int(kDiscSide), int(kDiscSide)));
    // Centres the disc: in a 32 by 32 view the centres are (15, 15) and (9, 9), so the disc moves
    // to (6, 6).
    colorBox->setGeometry(disc.translated(bounds.center() - disc.center()));
    colorImage->setGeometry(bounds);
}
