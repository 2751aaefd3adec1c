/*
 * Runs a number field with optional icons, a stepper and an error tip, all driven by one shared
 * property record. configProperty() resolves theme values into the record, setupUI() copies its
 * contents into the child widgets, and refreshUI() applies the look for the current state. User
 * input comes back through step() or the end-of-editing handler; both pass through
 * inputFieldStringDidChanged(), which settles the text, stores it in the record and tells the
 * delegate. The reading helpers at the top and the two static value functions turn text into
 * numbers without ever failing: unreadable text reads as 0 or as no value.
 */
#include "ComponentInputNumber.h"

#include "theme/ComponentLibrary.h"

#include <QLocale>
#include <QMouseEvent>

#include <limits>

namespace {

constexpr int kIconSide = 16;
constexpr int kStepperWidth = 16;
constexpr int kErrorTipHeight = 18;

// Gives the index of the first character that is not white space, or text.size() when there is
// none, so callers must check the bound before reading at that index.
int skipSpace(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The text read strictly as a whole number: an optional sign and decimal digits only, within
// 64 bits; none for anything else.
std::optional<qint64> strictInteger(const QString& text)
{
    int i = 0;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        ++i;
    // Catches both empty text and a lone sign, neither of which holds a digit.
    if (i == text.size())
        return std::nullopt;
    // Needed because toLongLong() itself ignores leading and trailing white space, so " 12" would
    // otherwise be accepted.
    for (int k = i; k < text.size(); ++k)
        if (text.at(k) < '0' || text.at(k) > '9')
            return std::nullopt;
    // With only digits left, ok turns false just for values outside 64 bits.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

// Every record gets its own propertyInfo, so theme values resolved for one input don't reach
// another. The configuration and refresh code dereferences it without a check and relies on it
// being set here.
ComponentInputNumberProperty::ComponentInputNumberProperty(ComponentTextAlignment alignment, ComponentSize size,
                                                           ComponentState state, bool isError, bool showErrorInfo,
                                                           bool isDisabled, bool showPrefix,
                                                           std::optional<QImage> leftIcon, bool showSuffix,
                                                           std::optional<QImage> rightIcon, int minSize, int maxSize,
                                                           QString text, bool multiState,
                                                           inputNumberValueType valueType, bool isShowStep)
    : size(size), state(state), isError(isError), showErrorInfo(showErrorInfo), alignment(alignment),
      isDisabled(isDisabled), showPrefix(showPrefix), leftIcon(std::move(leftIcon)), showSuffix(showSuffix),
      rightIcon(std::move(rightIcon)), minSize(minSize), maxSize(maxSize), text(std::move(text)),
      multiState(multiState), valueType(valueType), isShowStep(isShowStep),
      propertyInfo(std::make_shared<InputNumberPropertyInfo>())
{
}

// The starting record accepts whole numbers from 0 to 10, with the stepper shown and no text,
// icons or error.
std::shared_ptr<ComponentInputNumberProperty> ComponentInputNumberProperty::makeDefault()
{
    return std::make_shared<ComponentInputNumberProperty>(ComponentTextAlignment::left, ComponentSize::m,
                                                          ComponentState::normal, false, false, false, false,
                                                          std::nullopt, false, std::nullopt, 0, 10, QString(), false,
                                                          inputNumberValueType::integer, true);
}

void ComponentLibrary::configInputNumberComponent(ComponentInputNumberProperty& properties) const
{
    // The field tokens are read from the token list itself, the last occurrence winning.
    InputNumberPropertyInfo& info = *properties.propertyInfo;
    info.color_nor = backgroundColor("comp-field/colorFill-nor");
    info.color_hov = backgroundColor("comp-field/colorFill-hov");
    info.color_active = backgroundColor("comp-field/colorFill-active");
    info.color_dis = backgroundColor("comp-field/colorFill-dis");
    info.color_error_hov = backgroundColor("comp-field/colorFill-error-hov");
    info.borderColor_nor = borderColor("comp-field/colorBorder-nor");
    info.borderColor_hov = borderColor("comp-field/colorBorder-hov");
    info.borderColor_active = borderColor("comp-field/colorBorder-active");
    info.borderColor_dis = borderColor("comp-field/colorBorder-dis");
    info.borderColor_error = borderColor("comp-field/colorBorder-error");
    const bool small = properties.size == ComponentSize::s;
    // The height token covers the box alone; the 18 added for an error equals kErrorTipHeight, the
    // strip that layoutParts() places under the box.
    info.viewHeight = cornerRadius(small ? "comp-field/sizeS" : "comp-field/sizeM") + (properties.isError ? 18 : 0);
    info.borderWidth = 1;
    info.cornerRadius = cornerRadius("comp-field/radius");
    info.textColor = getComponentColorFromKey("comp-field/colorText-filled-nor");
    // When the font token can't be resolved, the font already in the record stays. The tip font
    // below works the same way and may remain unset, which refreshUI() allows for.
    if (const std::optional<QFont> font = getValidFontFromKey(small ? "mac/body-s-regular" : "mac/body-m-regular"))
        info.textFont = *font;
    info.textColor_dis = getComponentColorFromKey("comp-field/colorText-filled-dis");
    info.errorTipTextColor = backgroundColor("comp-field/colorText-error");
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-s-regular"))
        info.errorTipTextFont = *font;
}

// Reads an optional sign and the digits after it and stops at the first other character: "12abc"
// gives 12, while "abc" and empty text give 0. Values beyond 32 bits are held at the nearest end
// of the int range.
int ComponentInputNumber::integerValue(const QString& text)
{
    int i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        negative = text.at(i++) == '-';
    qint64 value = 0;
    // One more than the largest int, 2147483648, so that the negated value can still reach the
    // smallest int. For positive input the qBound() below takes off the extra one.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    // Capping after each digit keeps the sum from overflowing however long the text is: the
    // largest intermediate value is ten times the limit plus 9, which fits easily in 64 bits.
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i)
        value = qMin(limit, value * 10 + (text.at(i).unicode() - '0'));
    value = negative ? -value : value;
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

// Finds the longest leading part that forms a number, turns its point into ".", and lets Qt
// convert it. Under a German locale "2,5kg" is cut to "2,5", rewritten as "2.5" and read as 2.5.
// Text without a leading number gives 0.
float ComponentInputNumber::decimalValue(const QString& text)
{
    const int start = skipSpace(text);
    int i = start;
    // Moves i past a run of digits and tells whether there was at least one. The scan below
    // depends on both the movement and the answer.
    auto digits = [&] {
        const int from = i;
        while (i < text.size() && text.at(i) >= '0' && text.at(i) <= '9')
            ++i;
        return i > from;
    };
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        ++i;
    bool any = digits();
    // The point is "." or the user's locale's ("2,5" under German).
    const QString localPoint = QLocale().decimalPoint();
    // Holds the length of the point found, 0 for none. The locale's point is a string and may be
    // longer than one character, so its size is used to step over it.
    qsizetype point = 0;
    if (i < text.size() && text.at(i) == '.')
        point = 1;
    else if (QStringView(text).mid(i).startsWith(localPoint))
        point = localPoint.size();
    if (point > 0) {
        i += int(point);
        // digits() must stand first: with the operands swapped, digits before the point would
        // short-circuit the call and the fraction would not be scanned. Digits on either side are
        // enough, so ".5" counts and a lone "." does not.
        any = digits() || any;
    }
    if (!any)
        return 0;
    // The exponent is taken in only when digits follow it. "3e2" reads as 300, while "3e" ends
    // before the letter and reads as 3.
    int end = i;
    if (i < text.size() && (text.at(i) == 'e' || text.at(i) == 'E')) {
        ++i;
        if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
            ++i;
        if (digits())
            end = i;
    }
    QString number = text.mid(start, end - start);
    if (point > 0)
        number.replace(localPoint, QStringLiteral("."));
    // Conversion can still fail on range: "1e99" is too large for a float and gives 0.
    bool ok = false;
    const float value = number.toFloat(&ok);
    return ok ? value : 0;
}

ComponentInputNumber::ComponentInputNumber(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(ComponentInputNumberProperty::makeDefault())
{
    // Created first, so it lies beneath its sibling widgets, which Qt stacks in order of creation.
    contendBox = new InputBox(contentView);
    lefticonImage = new QLabel(contentView);
    righticonImage = new QLabel(contentView);
    for (QLabel* icon : {lefticonImage, righticonImage}) {
        // Lets clicks on an icon reach the widget behind it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setAlignment(Qt::AlignCenter);
        icon->setVisible(false);
    }
    inputField = new ComponentTextField(contentView);
    inputField->setFrame(false);
    stepperView = new ComponentStepper(contentView);
    errorTipLabel = new ComponentTextLabel(contentView);
    errorTipLabel->setVisible(false);
    // Must follow the creation of the children, since it assigns their delegates and connects
    // their signals.
    setUp();
    layoutParts();
}

void ComponentInputNumber::setUp()
{
    inputField->componentDelegate = this;
    stepperView->componentDelegate = this;
    connect(inputField, &ComponentTextField::editingEnded, this, [this] { textFieldDidEndEditingNotification(); });
}

// The weak pointer turns null when the delegate object is destroyed, and the cast gives null for
// an object that doesn't implement the interface. Both cases look like "no delegate", so callers
// must check the result.
ComponentInputNumberDelegate* ComponentInputNumber::numberDelegate() const
{
    return dynamic_cast<ComponentInputNumberDelegate*>(delegate.data());
}

void ComponentInputNumber::setProperties(std::shared_ptr<ComponentInputNumberProperty> properties)
{
    // A null record is ignored and the former one stays, which keeps m_properties non-null for the
    // methods that dereference it unchecked.
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

void ComponentInputNumber::configProperty(bool)
{
    // Comes before the two UI steps, because refreshUI() reads the colours, fonts and radius that
    // this call writes.
    ComponentLibrary::shared()->configInputNumberComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentInputNumber::uiThemeChanged() { configProperty(false); }

// Shows a record changed in place without looking up the theme again. After a change of size, call
// configProperty() instead, as the fonts and the height depend on it.
void ComponentInputNumber::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentInputNumber::setupUI()
{
    const ComponentInputNumberProperty& p = *m_properties;
    // Other sizes leave the stepper height as it was, 28 at the start.
    if (p.size == ComponentSize::s)
        stepperHeightConst = 24;
    else if (p.size == ComponentSize::m)
        stepperHeightConst = 28;
    inputField->setAlignment(qtAlignment(p.alignment));
    lefticonImage->setVisible(p.showPrefix);
    if (p.showPrefix)
        lefticonImage->setPixmap(p.leftIcon ? QPixmap::fromImage(*p.leftIcon) : QPixmap());
    // With an icon, 24 is its 4 pixel margin, its 16 pixel side and a 4 pixel gap.
    inputFieldLeftConst = p.showPrefix ? 24 : 4;
    righticonImage->setVisible(p.showSuffix);
    if (p.showSuffix)
        righticonImage->setPixmap(p.rightIcon ? QPixmap::fromImage(*p.rightIcon) : QPixmap());
    // The stepper starts 20 pixels from the right edge, so 24 leaves a gap of 4. The suffix icon
    // starts 44 pixels from that edge, so 52 leaves a gap of 8. The room for the stepper is kept
    // even when it is hidden.
    inputFieldRightConst = p.showSuffix ? 52 : 24;
    inputField->setText(p.text);
    // Must come after setText(), because the arrows are judged by the text in the field, not by
    // the record.
    reloadStepperViewEnable();
    // The hint shows the allowed range, "0~10" for the default record.
    inputField->setPlaceholderText(QString::number(p.minSize) + "~" + QString::number(p.maxSize));
    stepperView->setVisible(p.isShowStep);
    layoutParts();
}

void ComponentInputNumber::refreshUI()
{
    const ComponentInputNumberProperty& p = *m_properties;
    const InputNumberPropertyInfo& info = *p.propertyInfo;
    const bool tip = p.isError && p.showErrorInfo;
    errorTipLabel->setVisible(tip);
    // Takes the tip's strip away from the box; the layoutParts() call at the end puts this into
    // effect.
    contendBoxBottomConst = tip ? kErrorTipHeight : 0;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderWidth = info.borderWidth;
    const FieldLook look = fieldLook(info, p.state, p.isDisabled, p.isError);
    const QColor text = p.isDisabled ? info.textColor_dis : info.textColor;
    contendBox->setLook(look.fill, look.border);
    // A disabled field is read-only and also refuses focus, so neither a click nor the Tab key
    // starts editing in it.
    inputField->setReadOnly(p.isDisabled);
    inputField->setFocusPolicy(p.isDisabled ? Qt::NoFocus : Qt::StrongFocus);
    inputField->setFont(info.textFont);
    setFieldColors(inputField, text,
                   ComponentLibrary::shared()->getComponentColorFromKey("comp-field/colorText-placeholder"));
    errorTipLabel->setTextColor(info.errorTipTextColor);
    errorTipLabel->setLabelFont(info.errorTipTextFont.value_or(ComponentPropertyInfo::systemFont(12)));
    layoutParts();
}

// Decides which arrows can be used. An input in range 0 to 10 loses the up arrow at 10 and the
// down arrow at 0; with several values or the custom type there is no limit to compare with, so
// both stay on.
void ComponentInputNumber::reloadStepperViewEnable()
{
    const ComponentInputNumberProperty& p = *m_properties;
    if (p.isDisabled) {
        stepperView->upEnable = false;
        stepperView->downEnable = false;
    } else {
        stepperView->upEnable = true;
        stepperView->downEnable = true;
        if (!p.multiState && p.valueType != inputNumberValueType::custom) {
            bool atMax, atMin;
            if (p.valueType == inputNumberValueType::integer) {
                const int v = integerValue(inputField->text());
                atMax = v >= p.maxSize;
                atMin = v <= p.minSize;
            } else {
                const float v = decimalValue(inputField->text());
                atMax = v >= float(p.maxSize);
                atMin = v <= float(p.minSize);
            }
            if (atMax) {
                stepperView->upEnable = false;
                stepperView->downEnable = true;
            }
            if (atMin) {
                stepperView->upEnable = true;
                stepperView->downEnable = false;
            }
        }
    }
    stepperView->reloadData();
}

// Settles the text after editing or a step. Empty text becomes the minimum in every mode. Integer
// text is clamped, so 15 in a range of 0 to 10 becomes 10; decimal and custom text is stored as it
// stands.
void ComponentInputNumber::inputFieldStringDidChanged()
{
    ComponentInputNumberProperty& p = *m_properties;
    const bool integer = p.valueType == inputNumberValueType::integer;
    if (inputField->text().isEmpty()) {
        inputField->setText(QString::number(p.minSize));
        p.isError = false;
    } else if (p.multiState) {
        p.isError = false;
    } else if (integer) {
        const int v = integerValue(inputField->text());
        if (v < p.minSize)
            inputField->setText(QString::number(p.minSize));
        else if (v > p.maxSize)
            inputField->setText(QString::number(p.maxSize));
        // Read back from the field after clamping. With minSize not above maxSize the value now
        // fits and the error is cleared; an inverted range can't be met and leaves it set.
        const int again = integerValue(inputField->text());
        p.isError = again > p.maxSize || again < p.minSize;
    }
    reloadStepperViewEnable();
    if (integer) {
        const qint64 strict = strictInteger(inputField->text()).value_or(0);
        if (strict > p.maxSize || strict < p.minSize)
            inputField->setText(p.text);
    }
    // Written last, because the fallback just above still needs the previously accepted text. The
    // delegate is told on every pass, even if the text is the same as before.
    p.text = inputField->text();
    if (ComponentInputNumberDelegate* d = numberDelegate())
        d->componentInputNumberDidValueChanged(this);
}

// Changes the value by one step in the given direction, +1 or -1, and then takes the same path as
// typed text. The custom type leaves the text alone here, so its delegate has to act on the
// increase or decrease call.
void ComponentInputNumber::step(int direction)
{
    const ComponentInputNumberProperty& p = *m_properties;
    if (p.valueType == inputNumberValueType::integer) {
        // Added in 64 bits, so that a step beyond the largest or smallest int is held at that end
        // instead of overflowing.
        const qint64 next = qint64(integerValue(inputField->text())) + direction;
        inputField->setText(QString::number(
            qBound(qint64(std::numeric_limits<int>::min()), next, qint64(std::numeric_limits<int>::max()))));
    } else if (p.valueType == inputNumberValueType::decimal) {
        // In single precision, as the field reads it; shown with one decimal in the user's locale.
        const float value = decimalValue(inputField->text());
        const float next = direction > 0 ? value + 0.1f : value - 0.1f;
        QLocale locale;
        // Without this, 1234.5 could be shown as "1,234.5" in English, and decimalValue() would
        // stop at the comma and read 1 on the next step.
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        inputField->setText(locale.toString(double(next), 'f', 1));
    }
    inputFieldStringDidChanged();
    // The field may have gone back to the recorded text after the arrows were last worked out, so
    // they are judged again by the final text.
    reloadStepperViewEnable();
    // Looked up again because the value-changed call may have replaced or destroyed the delegate.
    // That call comes first, so properties()->text is already up to date here.
    if (ComponentInputNumberDelegate* d = numberDelegate()) {
        if (direction > 0)
            d->componentInputNumberDidIncrease(this);
        else
            d->componentInputNumberDidDecrease(this);
    }
}

void ComponentInputNumber::componentStepperDidIncrease(ComponentStepper*) { step(+1); }

void ComponentInputNumber::componentStepperDidDecrease(ComponentStepper*) { step(-1); }

// Closes an editing session. The delegate hears of the changed value first and of the finished
// editing second, so the record holds the settled text at both calls.
void ComponentInputNumber::textFieldDidEndEditingNotification()
{
    inputField->isResponder = false;
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    refreshUI();
    inputFieldStringDidChanged();
    if (ComponentInputNumberDelegate* d = numberDelegate())
        d->componentInputNumberDidFinishEditing(this);
}

void ComponentInputNumber::componentTextFieldDidResponderChanged(QLineEdit*)
{
    // Shows the pressed look for as long as the field is being edited. A disabled input keeps the
    // state its owner gave it.
    if (!m_properties->isDisabled)
        m_properties->state = inputField->isResponder ? ComponentState::pressed : ComponentState::normal;
    refreshUI();
}

void ComponentInputNumber::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // The disabled and editing flags go along with the wanted state, so the pointer handlers leave
    // it to setPointerState() whether the state changes; refreshUI() then redraws from the result.
    setPointerState(m_properties->state, ComponentState::hover, m_properties->isDisabled, inputField->isResponder);
    refreshUI();
}

void ComponentInputNumber::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, inputField->isResponder);
    refreshUI();
}

void ComponentInputNumber::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, inputField->isResponder);
    refreshUI();
}

// Positions are worked out for left-to-right and passed through placedForDirection() with the full
// width. The box and the tip span that width and need no such step. At height 50 with a tip, the
// box is 32 high, its middle is 16 and the icons start at y 8.
void ComponentInputNumber::layoutParts()
{
    const int w = width();
    const int boxH = qMax(0, height() - int(contendBoxBottomConst));
    const int midY = boxH / 2;
    auto place = [&](QWidget* view, QRect r) { view->setGeometry(placedForDirection(r, w, layoutDirection())); };
    contendBox->setGeometry(0, 0, w, boxH);
    place(lefticonImage, QRect(4, midY - kIconSide / 2, kIconSide, kIconSide));
    // Held at zero, as a narrow view can be smaller than the space kept free on both sides.
    place(inputField, QRect(int(inputFieldLeftConst), 0, qMax(0, w - int(inputFieldLeftConst) - int(inputFieldRightConst)), boxH));
    const int stepperH = int(stepperHeightConst);
    place(stepperView, QRect(w - 4 - kStepperWidth, midY - stepperH / 2, kStepperWidth, stepperH));
    place(righticonImage, QRect(w - 28 - kIconSide, midY - kIconSide / 2, kIconSide, kIconSide));
    errorTipLabel->setGeometry(0, boxH, w, kErrorTipHeight);
}

// The children are positioned by hand, so every change of size has to lay them out again.
void ComponentInputNumber::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}
