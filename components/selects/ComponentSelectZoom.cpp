/*
 * Runs a value field that sits between a reduce and an add button and opens a pop-up list of
 * values when pressed. All input ends up in the shared record m_properties: handlers write its
 * state and text, then refreshUI paints from it. The two buttons do not change the value
 * themselves; they report to the delegate, and the owner can answer with updatePropertyText.
 * Choosing an entry or typing does change the record first and reports afterwards, so a delegate
 * reads the new value. Style must be resolved by configProperty before refreshUI has theme colours
 * to paint with.
 */
#include "ComponentSelectZoom.h"

#include "base/NibLoadable.h"
#include "controls/ComponentButton.h"
#include "inputs/ComponentInput.h"
#include "inputs/InputParts.h"
#include "menus/ComponentMenuItem.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

namespace {
constexpr int kButtonSide = 24;
constexpr int kArrowSide = 16;
// The list has this width however wide the control is.
constexpr int kListWidth = 180;
constexpr qreal kListGap = 6;

// Makes a new record on each call, because setupUI later puts different icons into the two
// buttons' records.
std::shared_ptr<ComponentButtonProperty> stepButtonRecord()
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::textGrayOpacity, ComponentSize::xs,
                                                     ComponentState::normal, false, true, false, false, std::nullopt,
                                                     std::nullopt, true, QString());
}
}  // namespace

ComponentSelectZoomProperty::ComponentSelectZoomProperty(ComponentState state, bool isDisabled, QString text,
                                                         std::optional<QImage> leftIcon_nor,
                                                         std::optional<QImage> leftIcon_dis,
                                                         std::optional<QImage> dropdownIcon,
                                                         std::optional<QImage> rightIcon_nor,
                                                         std::optional<QImage> rightIcon_dis, bool isEditable,
                                                         std::optional<QString> regexString,
                                                         std::optional<QString> textUnit)
    : state(state), isDisabled(isDisabled), text(std::move(text)), leftIcon_nor(std::move(leftIcon_nor)),
      leftIcon_dis(std::move(leftIcon_dis)), dropdownIcon(std::move(dropdownIcon)),
      rightIcon_nor(std::move(rightIcon_nor)), rightIcon_dis(std::move(rightIcon_dis)), isEditable(isEditable),
      regexString(std::move(regexString)), textUnit(std::move(textUnit)),
      propertyInfo(std::make_shared<SelectZoomPropertyInfo>())
{
}

// Normal and disabled fills are both clear, so a disabled control differs by its text colour, not
// by its box. Keys that yield nothing leave the earlier value in place.
void ComponentLibrary::configSelectZoomComponent(ComponentSelectZoomProperty& properties) const
{
    SelectZoomPropertyInfo& info = *properties.propertyInfo;
    if (const std::optional<qreal> radius = numberFromKey("comp-field/radius"))
        info.cornerRadius = *radius;
    info.color_nor = ComponentPropertyInfo::clearColor();
    if (const std::optional<QColor> hover = colorFromKey("colorFill/hov-opacity"))
        info.color_hov = *hover;
    if (const std::optional<QColor> pressed = colorFromKey("colorFill/pres-opacity"))
        info.color_active = *pressed;
    info.color_dis = ComponentPropertyInfo::clearColor();
    if (const std::optional<QColor> text = colorFromKey("colorText/2"))
        info.textColor = *text;
    if (const std::optional<QColor> disabled = colorFromKey("colorText/4"))
        info.textColor_dis = *disabled;
}

// The initial selItemProperty is a blank entry that belongs to no list, so the first opening marks
// no row unless the owner sets another one. The boxes and the arrow ignore the mouse so that
// presses and moves reach this view, which tests them against infoBox itself.
ComponentSelectZoom::ComponentSelectZoom(QWidget* parent)
    : ComponentBaseXibView(parent),
      selItemProperty(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                  ComponentState::normal, std::nullopt, std::nullopt,
                                                                  std::nullopt, QString(), QString(), QVariant())),
      m_properties(std::make_shared<ComponentSelectZoomProperty>(ComponentState::normal, false, QString(),
                                                                 std::nullopt, std::nullopt, std::nullopt,
                                                                 std::nullopt, std::nullopt, false, std::nullopt,
                                                                 std::nullopt))
{
    contendBox = new MenuItemBox(contentView);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    contendBox->fillColor = contendBox->borderColor = ComponentPropertyInfo::clearColor();
    infoBox = new MenuItemBox(contentView);
    infoBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    infoLabel = new ComponentTextField(contentView);
    infoLabel->setFrame(false);
    infoLabel->setAlignment(Qt::AlignCenter);
    dropdownImage = new QLabel(contentView);
    dropdownImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropdownImage->setAlignment(Qt::AlignCenter);
    reduceButton = new ComponentButton(contentView);
    addButton = new ComponentButton(contentView);
    reduceButton->setProperties(stepButtonRecord());
    addButton->setProperties(stepButtonRecord());
    reduceButton->setTarget(this, [this](ComponentButton* button) { reductButtonClick(button); });
    addButton->setTarget(this, [this](ComponentButton* button) { addButtonClick(button); });
    infoLabel->componentDelegate = this;
    // QLineEdit emits textEdited for the user's edits only, so the setText calls in refreshUI and
    // in the handler itself do not come back here as changes.
    connect(infoLabel, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    connect(infoLabel, &ComponentTextField::editingEnded, this, [this] { controlTextDidEndEditing(); });
    layoutParts();
}

// An open list still has this object as its groupDelegate, so it is taken down before the members
// are destroyed.
ComponentSelectZoom::~ComponentSelectZoom()
{
    if (m_groupView)
        m_groupView->removeGroupView();
}

// Gives null both when there is no object and when the object does not implement the delegate
// interface, which is why each caller tests the result.
ComponentSelectZoomDelegate* ComponentSelectZoom::zoomDelegate() const
{
    return dynamic_cast<ComponentSelectZoomDelegate*>(delegate.data());
}

// A null record is ignored and the current one kept, so m_properties can be dereferenced
// everywhere without a test.
void ComponentSelectZoom::setProperties(std::shared_ptr<ComponentSelectZoomProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

// The order matters: refreshUI paints from the colours and radius that the first call resolves. A
// theme change takes the same path.
void ComponentSelectZoom::configProperty(bool)
{
    ComponentLibrary::shared()->configSelectZoomComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentSelectZoom::uiThemeChanged() { configProperty(false); }

void ComponentSelectZoom::setTooltips(const QString& reduce, const QString& add)
{
    reduceButton->setToolTip(reduce);
    addButton->setToolTip(add);
}

// For an owner that has altered the record in place: applies it again without resolving the theme
// style anew.
void ComponentSelectZoom::reloadData()
{
    setupUI();
    refreshUI();
}

// Shows a value set by the owner; the delegate is not told.
void ComponentSelectZoom::updatePropertyText(const QString& text)
{
    m_properties->text = text;
    refreshUI();
}

// Applies the parts that do not depend on the hover or pressed state: font, editability, icons and
// the buttons' disabled flag. An icon missing from the record leaves the one already shown, so
// passing a record without icons does not clear them.
void ComponentSelectZoom::setupUI()
{
    ComponentLibrary* store = ComponentLibrary::shared();
    const ComponentSelectZoomProperty& p = *m_properties;
    infoLabel->setFont(store->getFontFromKey("mac/body-m-regular"));
    setFieldColors(infoLabel, store->getComponentColorFromKey("colorText/2"), std::nullopt);
    infoLabel->setReadOnly(!p.isEditable);
    // A value that cannot be typed lets the clicks through to the box, which opens the list.
    infoLabel->setFocusPolicy(p.isEditable ? Qt::StrongFocus : Qt::NoFocus);
    infoLabel->setAttribute(Qt::WA_TransparentForMouseEvents, !p.isEditable);
    ButtonPropertyInfo& reduce = *reduceButton->properties()->propertyInfo;
    ButtonPropertyInfo& add = *addButton->properties()->propertyInfo;
    if (p.leftIcon_nor)
        reduce.leftIcon_nor = p.leftIcon_nor;
    if (p.leftIcon_dis)
        reduce.leftIcon_dis = p.leftIcon_dis;
    if (p.dropdownIcon)
        dropdownImage->setPixmap(QPixmap::fromImage(*p.dropdownIcon));
    if (p.rightIcon_nor)
        add.leftIcon_nor = p.rightIcon_nor;
    if (p.rightIcon_dis)
        add.leftIcon_dis = p.rightIcon_dis;
    // The flag is written straight into each button's record, so the button has to be reloaded to
    // show it.
    for (ComponentButton* button : {reduceButton, addButton}) {
        button->properties()->isDisabled = p.isDisabled;
        button->reloadData();
    }
}

// Paints the box and the value from the record's state. Disabled is applied after the switch, so
// its fill and text colour win over those of hover or pressed.
void ComponentSelectZoom::refreshUI()
{
    const ComponentSelectZoomProperty& p = *m_properties;
    const SelectZoomPropertyInfo& info = *p.propertyInfo;
    QColor fill = ComponentPropertyInfo::clearColor(), border = ComponentPropertyInfo::clearColor();
    qreal borderWidth = 0;
    switch (p.state) {
    case ComponentState::normal: fill = info.color_nor; break;
    case ComponentState::hover: fill = info.color_hov; break;
    case ComponentState::pressed:
        // While a value is being typed the box gets a border in place of the pressed fill.
        if (p.isEditable) {
            border = ComponentLibrary::shared()->getComponentColorFromKey("comp-field/colorBorder-active");
            borderWidth = 1;
        } else {
            fill = info.color_active;
        }
        break;
    }
    QColor text = info.textColor;
    if (p.isDisabled) {
        fill = info.color_dis;
        text = info.textColor_dis;
    }
    setFieldColors(infoLabel, text, std::nullopt);
    // QLineEdit::setText moves the cursor to the end and drops the selection, so it is skipped
    // when the text already matches, as it does during typing.
    if (infoLabel->text() != p.text)
        infoLabel->setText(p.text);
    infoBox->borderColor = border;
    infoBox->borderWidth = borderWidth;
    infoBox->fillColor = fill;
    infoBox->cornerRadius = info.cornerRadius;
    infoBox->update();
}

// Does nothing while the list is up. The list object is made on first use and kept for later
// openings; if it cannot be made, the method returns without showing anything.
void ComponentSelectZoom::showGroupView()
{
    if (m_groupView && m_groupView->isShown())
        return;
    // Clears any row state left from the last opening. The mark goes by pointer, not by text: an
    // entry with the same text as the chosen one but a different record stays unmarked.
    for (const auto& entry : m_properties->menuItemArr) {
        entry->state = ComponentState::normal;
        entry->itemSelected = entry == selItemProperty;
    }
    // Every row kind counts with the height it is drawn with.
    const qreal height = menuListSize(m_properties->menuItemArr, 0).height();
    const QPoint anchor = contendBox->mapTo(window(), QPoint(0, 0));
    if (!m_groupView)
        m_groupView = createFromNib<ComponentGroup>(ComponentBundle::library());
    if (!m_groupView)
        return;
    ComponentGroup* list = m_groupView.get();
    list->resize(kListWidth, qCeil(height));
    list->reloadData(true);
    list->groupDelegate = this;
    list->showWithPoint(QPointF(anchor.x(), anchor.y() + height + kListGap), contendBox,
                        ComponentGroupPositionType::below);
    list->updateGroupInfo(m_properties->menuItemArr, true);
}

// Only takes the list down; the object stays for the next showGroupView, and the record's state is
// not touched here.
void ComponentSelectZoom::hideGroupView()
{
    if (m_groupView)
        m_groupView->removeGroupView();
}

// Puts the button in its hover look and passes the step on. The amount and the limits of a step
// are up to the delegate, as the text stays unchanged here.
void ComponentSelectZoom::reductButtonClick(ComponentButton* button)
{
    button->properties()->state = ComponentState::hover;
    button->reloadData();
    if (ComponentSelectZoomDelegate* d = zoomDelegate())
        d->componentSelectZoomDidReduceWithView(this);
}

void ComponentSelectZoom::addButtonClick(ComponentButton* button)
{
    button->properties()->state = ComponentState::hover;
    button->reloadData();
    if (ComponentSelectZoomDelegate* d = zoomDelegate())
        d->componentSelectZoomDidAddWithView(this);
}

// Shares ComponentInput's filter, so both controls accept the same characters for the same set.
QString ComponentSelectZoom::filterString(const QString& text, const QString& allowedChars) const
{
    return ComponentInput::filterString(text, allowedChars);
}

QString ComponentSelectZoom::removeEmojisFrom(const QString& text) { return ComponentInput::removeEmojisFrom(text); }

// A null entry empties the text and leaves no chosen entry, so the next opening marks no row. The
// record is complete before the delegate is called.
void ComponentSelectZoom::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> entry)
{
    m_properties->text = entry ? entry->text : QString();
    m_properties->state = ComponentState::normal;
    refreshUI();
    selItemProperty = entry;
    if (ComponentSelectZoomDelegate* d = zoomDelegate())
        d->componentSelectZoomDidSelectWithView(this, entry);
}

void ComponentSelectZoom::componentGroupDidDismiss(ComponentGroup*)
{
    // Ends the pressed state, which mouseMoved and mouseExited deliberately leave alone.
    m_properties->state = ComponentState::normal;
    if (m_groupView)
        m_groupView->removeGroupView();
    refreshUI();
}

// Runs when the field gains and when it loses focus, and shows pressed or normal to match. A
// disabled control ignores both.
void ComponentSelectZoom::componentTextFieldDidResponderChanged(QLineEdit* textField)
{
    if (textField != infoLabel || m_properties->isDisabled)
        return;
    ComponentSelectZoomProperty& p = *m_properties;
    p.state = infoLabel->isResponder ? ComponentState::pressed : ComponentState::normal;
    // Takes the unit off the value: with the unit "%", "150%" becomes "150", while "150" stays as
    // it is. Without a unit the record's text is kept, which controlTextDidChange has already
    // brought in line with the typing.
    if (p.textUnit && !p.textUnit->isEmpty()) {
        QString text = infoLabel->text();
        if (text.endsWith(*p.textUnit))
            text.chop(p.textUnit->size());
        p.text = text;
    }
    refreshUI();
}

// Filters before storing, so neither the record nor the delegate sees a character the filter
// removed. The field is rewritten only if something was dropped, since setText would move the
// cursor to the end on each keystroke.
void ComponentSelectZoom::controlTextDidChange()
{
    if (m_properties->regexString) {
        const QString filtered = filterString(infoLabel->text(), *m_properties->regexString);
        if (filtered != infoLabel->text())
            infoLabel->setText(filtered);
    }
    m_properties->text = infoLabel->text();
    if (ComponentSelectZoomDelegate* d = zoomDelegate())
        d->componentSelectZoomDidChangedWithView(this);
}

// Stores the final text and repaints before telling the delegate, so a delegate that calls
// updatePropertyText from there has the last word on what is shown.
void ComponentSelectZoom::controlTextDidEndEditing()
{
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    m_properties->text = infoLabel->text();
    refreshUI();
    if (ComponentSelectZoomDelegate* d = zoomDelegate())
        d->componentSelectZoomDidEndEditingWithView(this);
}

// Entering the view does not mean hover yet: only infoBox lights up, and mouseMoved decides that
// from the position.
void ComponentSelectZoom::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    refreshUI();
}

void ComponentSelectZoom::mouseMoveEvent(QMouseEvent* event)
{
    // Stored before the base class handles the event, because mouseMoved gets no event and reads
    // the position from here.
    m_pointer = event->position();
    ComponentBaseXibView::mouseMoveEvent(event);
}

void ComponentSelectZoom::mouseMoved()
{
    ComponentBaseXibView::mouseMoved();
    // Pressed lasts while the list is open or the field is edited, so moving the pointer must not
    // turn it into hover.
    if (m_properties->isDisabled || m_properties->state == ComponentState::pressed)
        return;
    m_properties->state = infoBox->geometry().contains(m_pointer.toPoint()) ? ComponentState::hover
                                                                             : ComponentState::normal;
    refreshUI();
}

void ComponentSelectZoom::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isDisabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

// Only a press inside infoBox opens the list; the strips with the buttons lie outside it. The
// delegate is told after showGroupView returns, even if the list was already up.
void ComponentSelectZoom::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (!m_properties->isDisabled && infoBox->geometry().contains(event->position().toPoint())) {
        m_properties->state = ComponentState::pressed;
        showGroupView();
        if (ComponentSelectZoomDelegate* d = zoomDelegate())
            d->componentSelectZoomDidShowWithView(this);
    }
    refreshUI();
}

void ComponentSelectZoom::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

// Places everything by hand from the current size. At a width of 120 the box starts at 26 and is
// 120 - 52 = 68 wide, the text covers 30 to 71 and the arrow starts at 93 - 4 - 16 = 73, as
// QRect::right() is x + width - 1. The qMax calls keep widths and heights from going negative in a
// very small view.
void ComponentSelectZoom::layoutParts()
{
    const int w = width(), h = height();
    contendBox->setGeometry(rect());
    reduceButton->setGeometry(0, (h - kButtonSide) / 2, kButtonSide, kButtonSide);
    addButton->setGeometry(w - kButtonSide, (h - kButtonSide) / 2, kButtonSide, kButtonSide);
    const QRect box(kButtonSide + 2, 0, qMax(0, w - 2 * (kButtonSide + 2)), h);
    infoBox->setGeometry(box);
    dropdownImage->setGeometry(box.right() - 4 - kArrowSide, (h - kArrowSide) / 2, kArrowSide, kArrowSide);
    infoLabel->setGeometry(box.x() + 4, 2, qMax(0, box.width() - 8 - kArrowSide - 2), qMax(0, h - 4));
}
