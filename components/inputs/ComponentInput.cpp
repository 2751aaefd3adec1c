/*
 * A single-line input box with optional icons, clear button, right-hand text and error line.
 * setProperties takes a shared property object, lets ComponentLibrary fill its colours and sizes,
 * then setupUI applies content and margins and refreshUI applies fonts and colours. User edits go
 * the other way: controlTextDidChange filters them, writes the text back into the same property
 * object and tells the delegate. Focus and pointer events change the property's state, from which
 * paintEvent picks the colours.
 */
#include "ComponentInput.h"

#include "InputTextFilters.h"
#include "base/ComponentOutline.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kIconSide = 16;
// configInputComponent adds this to the view height and boxRect takes it off again, so the box
// itself keeps its height when an error shows.
constexpr int kErrorTipHeight = 18;
}  // namespace

// The info object starts with its default values and gets the theme's only when
// configInputComponent runs on this property.
ComponentInputProperty::ComponentInputProperty(ComponentSize size, ComponentState state, bool isError,
                                               QString errorString, bool showPrefix, bool showSuffix, bool showClear,
                                               bool isDisabled, std::optional<QString> placeholder,
                                               std::optional<QImage> leftIcon, QString text,
                                               ComponentTextAlignment alignment, bool creatable,
                                               std::optional<QString> rightText, std::optional<QString> regexString,
                                               bool autoSetTooltip)
    : size(size), state(state), isError(isError), errorString(std::move(errorString)), showPrefix(showPrefix),
      showSuffix(showSuffix), showClear(showClear), isDisabled(isDisabled), placeholder(std::move(placeholder)),
      leftIcon(std::move(leftIcon)), text(std::move(text)), alignment(alignment), creatable(creatable),
      rightText(std::move(rightText)), regexString(std::move(regexString)), autoSetTooltip(autoSetTooltip),
      propertyInfo(std::make_shared<InputPropertyInfo>())
{
}

// A plain medium field that can be typed in: creatable is the one switch that is on.
std::shared_ptr<ComponentInputProperty> ComponentInputProperty::makeDefault()
{
    return std::make_shared<ComponentInputProperty>(ComponentSize::m, ComponentState::normal, false, QString(), false,
                                                    false, false, false, std::nullopt, std::nullopt, QString(),
                                                    ComponentTextAlignment::natural, true, std::nullopt, std::nullopt,
                                                    false);
}

// Writes the theme's values into the property's info object. A number the theme lacks leaves the
// former value standing.
void ComponentLibrary::configInputComponent(ComponentInputProperty& properties) const
{
    InputPropertyInfo& info = *properties.propertyInfo;
    // Sets the common radius and all four corners, overwriting corners a caller chose;
    // uiThemeChanged saves and restores them for that reason.
    if (const std::optional<qreal> radius = numberFromKey("comp-field/radius")) {
        info.cornerRadius = *radius;
        info.cornerRadius_topLeft = info.cornerRadius_topRight = *radius;
        info.cornerRadius_bottomLeft = info.cornerRadius_bottomRight = *radius;
    }
    info.borderWidth = 1;
    resolveFieldColors(info, true, true);
    info.textColor = getComponentColorFromKey("comp-field/colorText-filled-nor");
    info.textColor_dis = getComponentColorFromKey("comp-field/colorText-filled-dis");
    info.errorTextColor = getComponentColorFromKey("comp-field/colorText-error");
    // Sizes other than s, xs and xxs use the medium height.
    QString heightKey = "comp-field/sizeM";
    if (properties.size == ComponentSize::s)
        heightKey = "comp-field/sizeS";
    else if (properties.size == ComponentSize::xxs)
        heightKey = "comp-field/size2XS";
    else if (properties.size == ComponentSize::xs)
        heightKey = "comp-field/sizeXS";
    // With a token height of 32, an input in error becomes 32 + 18 = 50 high.
    if (const std::optional<qreal> height = numberFromKey(heightKey))
        info.viewHeight = *height + (properties.isError ? kErrorTipHeight : 0);
    info.layout_paddingLeft = 8;
    info.layout_paddingRight = 8;
}

// Starts from the default property, so the other methods can count on m_properties being set. The
// parts are all made before setUp and layoutParts, which use them without a test.
ComponentInput::ComponentInput(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(ComponentInputProperty::makeDefault())
{
    contendBox = new QWidget(contentView);
    // The box only marks an area, so mouse events pass through it.
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    leftIconImg = new QLabel(contentView);
    rightIconImg = new QLabel(contentView);
    for (QLabel* icon : {leftIconImg, rightIconImg}) {
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setAlignment(Qt::AlignCenter);
        icon->setVisible(false);
    }
    inputField = new ComponentTextField(contentView);
    inputField->setFrame(false);
    placeLabel = new ComponentTextLabel(contentView);
    placeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeLabel->setVisible(false);
    clearButton = new InputImageButton(contentView);
    clearButton->image = ComponentLibrary::shared()->image("input_clear");
    clearButton->setVisible(false);
    connect(clearButton, &QAbstractButton::clicked, this, [this] { clearAction(); });
    // Made after inputField under the same parent, so it lies above the field and takes its clicks
    // while it is visible.
    fieldCoverBtn = new InputImageButton(contentView);
    fieldCoverBtn->setVisible(false);
    connect(fieldCoverBtn, &QAbstractButton::clicked, this, [this] { coverBtnClicked(); });
    errorTipLabel = new ComponentTextLabel(contentView);
    errorTipLabel->setVisible(false);
    setUp();
    layoutParts();
}

// Routes the field's events to this view. textEdited reports the user's changes and not setText,
// so the setText calls in setupUI, clearAction and controlTextDidChange do not start the filters
// again.
void ComponentInput::setUp()
{
    inputField->componentDelegate = this;
    inputField->commandHandler = [this](ComponentTextField* field, TextEditingCommand command) {
        return control(field, command);
    };
    // Connected once; the field lives as long as the view.
    connect(inputField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    connect(inputField, &ComponentTextField::editingBegan, this, [this] { controlTextDidBeginEditing(); });
    connect(inputField, &ComponentTextField::editingEnded, this, [this] { controlTextDidEndEditing(); });
}

// Null when no delegate is set, when it has gone, or when it does not implement
// ComponentInputDelegate. Callers ask anew each time and test the result.
ComponentInputDelegate* ComponentInput::inputDelegate() const
{
    return dynamic_cast<ComponentInputDelegate*>(delegate.data());
}

// The object is shared and not copied: typing and focus changes write text and state into the
// caller's object. A null pointer is ignored, so m_properties stays valid.
void ComponentInput::setProperties(std::shared_ptr<ComponentInputProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

// The library comes first because setupUI reads the paddings and refreshUI the colours it fills
// in.
void ComponentInput::configProperty(bool)
{
    ComponentLibrary::shared()->configInputComponent(*m_properties);
    setupUI();
    refreshUI();
}

// Applies the property as it stands without asking the library again. A changed size or error flag
// needs setProperties, as the height is worked out there.
void ComponentInput::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentInput::uiThemeChanged()
{
    // A caller's own corner radii (the input between add-ons) survive the new theme.
    InputPropertyInfo& info = *m_properties->propertyInfo;
    // If a caller squared the left corners to 0, the call below would give them the theme's radius
    // again, so the four values are put back after it.
    const qreal tl = info.cornerRadius_topLeft, tr = info.cornerRadius_topRight;
    const qreal bl = info.cornerRadius_bottomLeft, br = info.cornerRadius_bottomRight;
    ComponentLibrary::shared()->configInputComponent(*m_properties);
    info.cornerRadius_topLeft = tl;
    info.cornerRadius_topRight = tr;
    info.cornerRadius_bottomLeft = bl;
    info.cornerRadius_bottomRight = br;
    setupUI();
    refreshUI();
}

// Applies visibility, margins and content. It replaces the field's text with the property's, which
// is why the edit handlers keep p.text up to date.
void ComponentInput::setupUI()
{
    const ComponentInputProperty& p = *m_properties;
    const InputPropertyInfo& info = *p.propertyInfo;
    contendBoxBottomConst = 0;
    leftIconImg->setVisible(p.showPrefix);
    // 32 is the icon's inset of 8, its width of 16 and a gap of 8.
    fieldLeftConst = p.showPrefix ? 32 : info.layout_paddingLeft;
    rightIconImg->setVisible(p.showSuffix);
    // With both on, the clear button covers the span from 24 to 8 short of the right edge and the
    // suffix icon that from 48 to 32, so the field ends 56 short of it, 8 before the icon.
    if (p.showClear && p.showSuffix) {
        rightImgRightConst = 32;
        fieldRightConst = 56;
    } else if (p.showClear) {
        fieldRightConst = 32;
    } else if (p.showSuffix) {
        rightImgRightConst = info.layout_paddingRight;
        fieldRightConst = 32;
    } else if (p.rightText) {
        // For a text 20 wide the margin is 34. layoutParts gives the label 34 - 8 = 26 and ends it
        // 8 before the edge, so the label starts exactly where the field stops.
        fieldRightConst = ComponentLibrary::sizeOfString(*p.rightText, info.textFont, 500, 0, 0).width() + 14;
    } else {
        fieldRightConst = info.layout_paddingRight;
    }
    errorTipLabel->setVisible(p.isError);
    errorTipLabel->setStringValue(p.errorString);
    inputField->setAlignment(qtAlignment(p.alignment));
    inputField->setText(p.text);
    // Keeps the comparison text in step with the field; controlTextDidChange would otherwise take
    // the new content for something the user inserted.
    m_lastText = p.text;
    inputField->setPlaceholderText(p.placeholder.value_or(QString()));
    fieldCoverBtn->setVisible(false);
    // A disabled input and one that is not creatable are treated alike: no typing and no focus,
    // with the cover button taking the clicks and reporting them to the delegate.
    if (p.isDisabled || !p.creatable) {
        inputField->setReadOnly(true);
        inputField->setFocusPolicy(Qt::NoFocus);
        fieldCoverBtn->setVisible(true);
        if (!p.text.isEmpty() && p.autoSetTooltip)
            setToolTip(p.text);
    } else {
        inputField->setReadOnly(false);
        inputField->setFocusPolicy(Qt::StrongFocus);
    }
    placeLabel->setVisible(false);
    if (p.rightText) {
        placeLabel->setVisible(true);
        placeLabel->setStringValue(*p.rightText);
        placeLabel->setTextColor(ComponentLibrary::shared()->getComponentColorFromKey("comp-field/color-presuffix"));
        placeLabel->setLabelFont(ComponentLibrary::shared()->getFontFromKey("mac/body-s-regular"));
    }
    if (p.leftIcon)
        leftIconImg->setPixmap(QPixmap::fromImage(*p.leftIcon));
    updateClearButtonState();
    layoutParts();
}

// Applies fonts and colours and leaves the text and margins alone, so pointer and focus events can
// call it while the user is typing.
void ComponentInput::refreshUI()
{
    const ComponentInputProperty& p = *m_properties;
    const InputPropertyInfo& info = *p.propertyInfo;
    const QString fontKey = p.size == ComponentSize::m ? "mac/body-m-regular" : "mac/body-s-regular";
    // If the theme has no such font, the field keeps the one it has.
    if (const std::optional<QFont> font = ComponentLibrary::shared()->getValidFontFromKey(fontKey))
        inputField->setFont(*font);
    setFieldColors(inputField, p.isDisabled ? info.textColor_dis : info.textColor,
                   ComponentLibrary::shared()->getComponentColorFromKey("comp-field/colorText-placeholder"));
    errorTipLabel->setTextColor(info.errorTextColor);
    errorTipLabel->setLabelFont(info.errorTextFont.value_or(ComponentPropertyInfo::systemFont(12)));
    updateClearButtonState();
    layoutParts();
    repaint();
}

// The button shows only over text, while the field has the focus and the input is enabled. Call it
// after a change to one of these, since nothing else keeps it current.
void ComponentInput::updateClearButtonState()
{
    const ComponentInputProperty& p = *m_properties;
    clearButton->setVisible(p.showClear && !inputField->text().isEmpty() && inputField->isResponder && !p.isDisabled);
    clearButton->setEnabled(!p.isDisabled);
}

QRect ComponentInput::boxRect() const
{
    // isVisibleTo asks whether the tip would show if this view did, so the layout is already right
    // before the first display. With a height of 50 and the tip on, the box is 32 high.
    const int tip = errorTipLabel->isVisibleTo(this) ? kErrorTipHeight : 0;
    return QRect(0, 0, width(), qMax(0, height() - tip - int(contendBoxBottomConst)));
}

// Positions are written for left to right, and place passes them through placedForDirection for
// the other direction. The margins come from setupUI, so a change there needs a new layout.
void ComponentInput::layoutParts()
{
    const QRect box = boxRect();
    const int w = box.width();
    const int midY = box.height() / 2;
    auto place = [&](QWidget* view, QRect r) { view->setGeometry(placedForDirection(r, w, layoutDirection())); };
    contendBox->setGeometry(box);
    place(leftIconImg, QRect(8, midY - kIconSide / 2, kIconSide, kIconSide));
    // In a very narrow view the margins can exceed the width; qMax then gives the field a width of
    // 0 and not a negative one.
    const QRect field(int(fieldLeftConst), 0, qMax(0, w - int(fieldLeftConst) - int(fieldRightConst)), box.height());
    place(inputField, field);
    place(fieldCoverBtn, field);
    place(clearButton, QRect(w - 8 - kIconSide, midY - kIconSide / 2, kIconSide, kIconSide));
    place(rightIconImg, QRect(w - int(rightImgRightConst) - kIconSide, midY - kIconSide / 2, kIconSide, kIconSide));
    const int suffixWidth = qMax(0, int(fieldRightConst) - 8);
    place(placeLabel, QRect(w - 8 - suffixWidth, 0, suffixWidth, box.height()));
    errorTipLabel->setGeometry(0, box.height() + int(contendBoxBottomConst), width(), kErrorTipHeight);
    errorTipLabel->setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignVCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
}

// A request made before the window is visible is dropped, not kept for later.
void ComponentInput::beginEditing()
{
    if (!window() || !window()->isVisible())
        return;
    inputField->becomeFirstResponder();
}

// Only the text of the result is used, so the caret and insertion start are passed as 0.
QString ComponentInput::removeEmojisFrom(const QString& text) { return InputText::removeEmojis({text, 0, 0}).text; }

QString ComponentInput::filterString(const QString& text, const QString& allowedChars)
{
    return InputText::keepScalars({text, 0, 0}, allowedChars).text;
}

// setText from code sends no textEdited, so the stored texts and the delegate are updated by hand
// here. If m_lastText kept the old text, the next typed character would be compared with it.
void ComponentInput::clearAction()
{
    inputField->setText(QString());
    m_lastText.clear();
    m_properties->text = QString();
    if (ComponentInputDelegate* d = inputDelegate())
        d->componentInputDidChanged(this);
}

void ComponentInput::coverBtnClicked()
{
    if (ComponentInputDelegate* d = inputDelegate())
        d->componentInputDidCoverButtonClicked(this);
}

void ComponentInput::controlTextDidBeginEditing() { updateClearButtonState(); }

// Finds what the user inserted by comparing the field with m_lastText, runs the filters over it,
// and puts the result back. Typing X into "abcd" after b gives "abXcd" with the caret at 3: two
// characters follow the caret, prefix stops at 2, and the insertion is the span from 2 to 3.
void ComponentInput::controlTextDidChange()
{
    const ComponentInputProperty& p = *m_properties;
    const QString now = inputField->text();
    // What the change inserted runs from where the old and new texts part to the caret.
    int caret = inputField->cursorPosition();
    // The caret marks the insertion's end only if the text after it was there before. If not, the
    // longest common ending is used: from "ab" to "abc" with the caret at 0 nothing matches at the
    // end, so the insertion's end becomes 3.
    const int after = int(now.size()) - caret;
    if (after > m_lastText.size() || now.right(after) != m_lastText.right(after)) {
        int suffix = 0;
        while (suffix < now.size() && suffix < m_lastText.size()
               && now.at(now.size() - 1 - suffix) == m_lastText.at(m_lastText.size() - 1 - suffix))
            ++suffix;
        caret = int(now.size()) - suffix;
    }
    int prefix = 0;
    // The prefix may not run into the ending both texts share. From "aa" to "aaa" with the caret
    // at 1 the limit is 0 and the insertion is the span from 0 to 1; without the second bound it
    // would look empty.
    const int prefixLimit = qMin(caret, int(m_lastText.size()) - (int(now.size()) - caret));
    while (prefix < prefixLimit && now.at(prefix) == m_lastText.at(prefix))
        ++prefix;

    // Each filter hands on the text with its caret and insertion start, so the next one works on
    // positions that still fit.
    InputText::Edited edited{now, caret, prefix};
    if (p.regexString)
        edited = InputText::keepScalars(edited, *p.regexString);
    if (removeEmojis)
        edited = InputText::removeEmojis(edited);
    // Comes after the two filters above, so characters they removed do not use up room under the
    // limit.
    if (p.maxCount)
        edited = InputText::limitInsertion(edited, *p.maxCount);
    if (p.invalidRegexString) {
        // The comparison covers this step alone, so the beep is not sounded for characters that
        // the earlier filters removed.
        const QString before = edited.text;
        edited = InputText::removeScalars(edited, *p.invalidRegexString);
        if (edited.text != before)
            InputText::beep();
    }
    // An unchanged text is not set again, because setText discards the undo history and moves the
    // caret to the end. That move is also why the caret is placed after it.
    if (edited.text != now) {
        inputField->setText(edited.text);
        inputField->setCursorPosition(edited.caret);
    }
    // Taken from the field after filtering, so the next comparison starts from what is really
    // shown. The delegate is told last and finds the field, the property and the clear button
    // already in agreement.
    m_lastText = inputField->text();
    updateClearButtonState();
    m_properties->text = inputField->text();
    if (ComponentInputDelegate* d = inputDelegate())
        d->componentInputDidChanged(this);
}

// Returns to the normal look unless disabled and stores the final text before the delegate hears
// of it.
void ComponentInput::controlTextDidEndEditing()
{
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    m_properties->text = inputField->text();
    refreshUI();
    updateClearButtonState();
    if (ComponentInputDelegate* d = inputDelegate())
        d->componentInputDidEndEditing(this);
}

// Return produces two reports, componentInputEnterButtonClicked and then
// componentInputDoCommandBy. The second one's answer goes back to the field; without a delegate it
// is false.
bool ComponentInput::control(ComponentTextField* control, TextEditingCommand command)
{
    ComponentInputDelegate* d = inputDelegate();
    if (control == inputField && command == TextEditingCommand::insertNewline && d)
        d->componentInputEnterButtonClicked(this);
    d = inputDelegate();  // the enter report may have let the delegate go
    return d ? d->componentInputDoCommandBy(this, control, command) : false;
}

// The pressed state stands for having the focus. refreshUI follows because the border colours and
// the clear button both depend on it.
void ComponentInput::componentTextFieldDidResponderChanged(QLineEdit*)
{
    if (!m_properties->isDisabled)
        m_properties->state = inputField->isResponder ? ComponentState::pressed : ComponentState::normal;
    refreshUI();
    if (ComponentInputDelegate* d = inputDelegate())
        d->componentInputDidResponderChanged(this);
}

// Needs the field's own flag and Qt's focus widget to agree; the latter is null when no widget of
// the application has the focus, even if the flag is still set.
bool ComponentInput::isEditing() const { return inputField->isResponder && QApplication::focusWidget() == inputField; }

void ComponentInput::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // The property's state is passed in to be changed, together with whether the input is disabled
    // or being edited; refreshUI then repaints with the result.
    setPointerState(m_properties->state, ComponentState::hover, m_properties->isDisabled, isEditing());
    refreshUI();
}

void ComponentInput::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, isEditing());
    refreshUI();
}

// While a left icon is visible, the release serves the icon alone: a hit is reported, and either
// way the state is left as it was. The icon label lets mouse events through, so the hit is tested
// here against its geometry.
void ComponentInput::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (leftIconImg->isVisibleTo(this)) {
        if (leftIconImg->geometry().contains(event->position().toPoint()))
            if (ComponentInputDelegate* d = inputDelegate())
                d->componentInputDidLeftIconClicked(this);
        return;
    }
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, inputField->isResponder);
    refreshUI();
}

// Worked out at each paint from the property, so a change of state needs no stored colours
// updated, only a repaint.
ComponentInput::Look ComponentInput::currentLook() const
{
    const ComponentInputProperty& p = *m_properties;
    const InputPropertyInfo& info = *p.propertyInfo;
    // A read-only input never shows the hover or pressed colours.
    return fieldLook(info, p.creatable ? p.state : ComponentState::normal, p.isDisabled, p.isError);
}

// The radii are stored for left to right, so they swap sides in the other direction, as the parts
// do in layoutParts.
QPainterPath ComponentInput::boxOutline() const
{
    const InputPropertyInfo& info = *m_properties->propertyInfo;
    qreal tl = info.cornerRadius_topLeft, tr = info.cornerRadius_topRight;
    qreal bl = info.cornerRadius_bottomLeft, br = info.cornerRadius_bottomRight;
    if (layoutDirection() == Qt::RightToLeft) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    // With a border width of 1, paintEvent passes a line width of 2. Centred on the path, such a
    // line reaches 1 to each side, and the inset of 1 keeps it inside the box.
    return roundedOutline(QRectF(boxRect()).adjusted(1, 1, -1, -1), tl, tr, bl, br);
}

// Draws only the box; the strip under it that holds the error text is left unpainted, since the
// outline comes from boxRect.
void ComponentInput::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Look look = currentLook();
    strokeThenFill(painter, boxOutline(), look.border, m_properties->propertyInfo->borderWidth + 1, look.fill);
}

void ComponentInput::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

// A change of direction brings no resize with it, so the parts have to be mirrored here.
void ComponentInput::changeEvent(QEvent* event)
{
    ComponentBaseXibView::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        layoutParts();
}
