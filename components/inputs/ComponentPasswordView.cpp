/*
 * Runs a password field as two line edits lying on top of each other, one plain and one secure, of
 * which only one is visible. Typing in either is filtered, stored in the shared record and
 * reported to the delegate; setupUI() writes the record back into both, and the eye button carries
 * the text across when it swaps them. The end of editing arrives by two routes: a signal from the
 * plain field, and focus changes or the Return key for the secure one. Field text is read and
 * written through textOf(), caretOf() and setTextOf(), which hide the difference between the two.
 */
#include "ComponentPasswordView.h"

#include "InputTextFilters.h"
#include "theme/ComponentLibrary.h"

#include <QKeyEvent>

namespace {
constexpr int kIconSide = 16;
}

ComponentPasswordProperty::ComponentPasswordProperty(ComponentSize size, ComponentState state, bool isError,
                                                     std::optional<QImage> leftIcon, QString placeholderString,
                                                     QString text, bool isDisabled, QString errorText,
                                                     bool showPassword, std::optional<QString> regexString)
    : size(size), state(state), isError(isError), leftIcon(std::move(leftIcon)),
      placeholderString(std::move(placeholderString)), text(std::move(text)), errorText(std::move(errorText)),
      showPassword(showPassword), isDisabled(isDisabled), regexString(std::move(regexString)),
      propertyInfo(std::make_shared<InputPasswordPropertyInfo>())
{
}

// Starts with the password hidden, no character filter and no text.
std::shared_ptr<ComponentPasswordProperty> ComponentPasswordProperty::makeDefault()
{
    return std::make_shared<ComponentPasswordProperty>(ComponentSize::m, ComponentState::normal, false, std::nullopt,
                                                       QString(), QString(), false, QString(), false, std::nullopt);
}

void ComponentLibrary::configInputPasswordComponent(ComponentPasswordProperty& properties) const
{
    InputPasswordPropertyInfo& info = *properties.propertyInfo;
    info.viewHeight = properties.isError ? 60 : 40;
    info.borderWidth = 1;
    resolveFieldColors(info, true, true);
    // A missing token leaves the earlier radius in place; the fonts below follow the same rule.
    if (const std::optional<qreal> radius = numberFromKey("comp-field/radius"))
        info.cornerRadius = *radius;
    info.textColor = getComponentColorFromKey("comp-field/colorText-filled-nor");
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-m-regular"))
        info.textFont = *font;
    info.errorTextColor = getComponentColorFromKey("comp-field/colorText-error");
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-xs-regular"))
        info.errorTextFont = *font;
}

// A caller may pass in its own secure field; without one a standard field is made.
ComponentPasswordView::ComponentPasswordView(QWidget* parent, ComponentSecureTextField* hiddenField)
    : ComponentBaseXibView(parent), m_properties(ComponentPasswordProperty::makeDefault())
{
    contendBox = new InputBox(contentView);
    leftIconImage = new QLabel(contentView);
    leftIconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    leftIconImage->setAlignment(Qt::AlignCenter);
    leftIconImage->setVisible(false);
    inputField = new ComponentTextField(contentView);
    secureField = hiddenField ? hiddenField : new ComponentSecureTextField;
    // Hands ownership to contentView, which deletes the field with the view. A field passed in
    // must therefore be on the heap and must not be deleted by the caller afterwards.
    secureField->setParent(contentView);
    for (QLineEdit* field : {static_cast<QLineEdit*>(inputField), static_cast<QLineEdit*>(secureField)}) {
        field->setFrame(false);
        setFieldColors(field, QColor(Qt::black), std::nullopt);
    }
    showPWButton = new ComponentButton(contentView);
    setUp();
    // Must follow setUp(), which gives the button the record whose images are set in this call.
    updatePWState(false);
}

void ComponentPasswordView::setUp()
{
    inputField->componentDelegate = this;
    // Passes editing commands of the plain field to control(). For the secure field, the event
    // filter installed below does this job.
    inputField->commandHandler = [this](ComponentTextField* field, TextEditingCommand command) {
        return control(field, command);
    };
    secureField->componentDelegate = this;
    secureField->removeEventFilter(this);
    secureField->installEventFilter(this);
    // textEdited is sent for the user's edits only, not for setText(), so writing filtered or
    // recorded text into the plain field doesn't call this handler again.
    connect(inputField, &QLineEdit::textEdited, this, [this] { textFieldDidChangeNotification(inputField); });
    connect(secureField, &QLineEdit::textEdited, this, [this] { textFieldDidChangeNotification(secureField); });
    // Connected for the plain field alone; the secure field's end of editing is worked out from
    // its focus and the Return key.
    connect(inputField, &ComponentTextField::editingEnded, this,
            [this] { textFieldDidEndEditingNotification(inputField); });

    auto record = std::make_shared<ComponentButtonProperty>(componentButtonType::textGrayLow, ComponentSize::xxxs,
                                                            m_properties->state, false, true, false, false,
                                                            std::nullopt, std::nullopt, true, QString());
    showPWButton->setProperties(record);
    showPWButton->setTarget(this, [this](ComponentButton*) { butotnAction_showPW(); });
}

// Null when there is no delegate, when it has been destroyed, or when it doesn't implement the
// interface.
ComponentPasswordViewDelegate* ComponentPasswordView::passwordDelegate() const
{
    return dynamic_cast<ComponentPasswordViewDelegate*>(delegate.data());
}

void ComponentPasswordView::setProperties(std::shared_ptr<ComponentPasswordProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configInputPasswordComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentPasswordView::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentPasswordView::uiThemeChanged()
{
    ComponentLibrary::shared()->configInputPasswordComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentPasswordView::setupUI()
{
    const ComponentPasswordProperty& p = *m_properties;
    const InputPasswordPropertyInfo& info = *p.propertyInfo;
    if (p.leftIcon) {
        leftIconImage->setVisible(true);
        leftIconImage->setPixmap(QPixmap::fromImage(*p.leftIcon));
        // Leaves the icon's 8 pixel margin, its 16 pixels and a gap of 8; without an icon only the
        // margin of 8 remains.
        inputFieldLeftConst = 32;
    } else {
        leftIconImage->setVisible(false);
        inputFieldLeftConst = 8;
    }
    inputField->setFont(info.textFont);
    // Both fields receive the text and placeholder, so whichever becomes visible is already
    // filled.
    for (QLineEdit* field : {static_cast<QLineEdit*>(inputField), static_cast<QLineEdit*>(secureField)}) {
        setTextOf(field, p.text);
        field->setPlaceholderText(p.placeholderString);
    }
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderWidth = info.borderWidth;
    // False because this is a rebuild, not the user's switch, so the focus and the caret aren't
    // moved.
    updatePWState(false);
    layoutParts();
}

void ComponentPasswordView::refreshUI()
{
    const ComponentPasswordProperty& p = *m_properties;
    const InputPasswordPropertyInfo& info = *p.propertyInfo;
    const FieldLook look = fieldLook(info, p.state, p.isDisabled, p.isError);
    showPWButton->properties()->isDisabled = p.isDisabled;
    contendBox->setLook(look.fill, look.border);
    // Text and placeholder follow the theme, so the dots and letters stay readable when dark.
    const QColor text = p.isDisabled ? ComponentLibrary::shared()->getComponentColorFromKey("comp-field/colorText-filled-dis")
                                     : info.textColor;
    const QColor placeholder = ComponentLibrary::shared()->getComponentColorFromKey("comp-field/colorText-placeholder");
    setFieldColors(inputField, text, placeholder);
    setFieldColors(secureField, text, placeholder);
    inputField->setEnabled(!p.isDisabled);
    secureField->setEnabled(!p.isDisabled);
}

// Shows the field that matches showPassword and updates the button's image. With isSwitch set it
// also moves the focus over, so the user can go on typing after pressing the button.
void ComponentPasswordView::updatePWState(bool isSwitch)
{
    inputField->setVisible(false);
    secureField->setVisible(false);
    QLineEdit* shown = visibleField();
    QLineEdit* other = shown == inputField ? static_cast<QLineEdit*>(secureField) : inputField;
    shown->setVisible(true);
    if (isSwitch) {
        if (other->hasFocus())
            other->clearFocus();
        if (!m_properties->isDisabled)
            shown->setFocus(Qt::OtherFocusReason);
        // The focus request may not take effect, so the caret is placed only if it did. It goes to
        // the end with nothing selected, otherwise the next key could replace the whole password.
        if (shown->hasFocus()) {
            shown->deselect();
            shown->setCursorPosition(int(shown->text().size()));
        }
    }
    const std::optional<QImage> image = ComponentLibrary::shared()->image(
        m_properties->showPassword ? "input_showPassword" : "input_HidePassword");
    ButtonPropertyInfo& button = *showPWButton->properties()->propertyInfo;
    // One image serves the normal and the disabled state. It is written straight into the button's
    // record, so the button has to be reloaded to show it.
    button.leftIcon_nor = image;
    button.leftIcon_dis = image;
    showPWButton->reloadData();
}

QLineEdit* ComponentPasswordView::visibleField() const
{
    if (m_properties->showPassword)
        return inputField;
    return secureField;
}

// Does nothing while the window isn't visible, and the request isn't remembered, so call it after
// the window is shown.
void ComponentPasswordView::beginEditing()
{
    if (!window() || !window()->isVisible())
        return;
    visibleField()->setFocus(Qt::OtherFocusReason);
}

// The text must be read before the flag flips, since visibleField() follows the flag. Typing
// reaches only the visible field, so the other may hold older text until it is copied here.
void ComponentPasswordView::butotnAction_showPW()
{
    const QString typed = textOf(visibleField());
    m_properties->showPassword = !m_properties->showPassword;
    setTextOf(visibleField(), typed);
    updatePWState(true);
}

QString ComponentPasswordView::filterString(const QString& text, const QString& allowedChars)
{
    // Only the text of the result matters here, so the caret is passed as 0 and the returned one
    // is dropped.
    return InputText::keepScalars({text, 0, 0}, allowedChars).text;
}

void ComponentPasswordView::textFieldDidChangeNotification(QLineEdit* field)
{
    if (field != inputField && field != secureField)
        return;
    // regexString is handed over as the set of allowed characters, not as a pattern. Without it,
    // everything typed is kept.
    if (m_properties->regexString) {
        const QString typed = textOf(field);
        const InputText::Edited edited = InputText::keepScalars({typed, caretOf(field), 0}, *m_properties->regexString);
        // Written back only if something was removed, because setText() on a line edit moves the
        // caret and clears the undo history. The caret returned by the filter is set along with
        // the text.
        if (edited.text != typed)
            setTextOf(field, edited.text, edited.caret);
    }
    m_properties->text = textOf(field);
    if (ComponentPasswordViewDelegate* d = passwordDelegate())
        d->componentPasswordViewDidChanged(this);
}

// Stores the final text, marks both fields as no longer editing and returns to the normal look.
// The delegate is called last, so it sees the finished record.
void ComponentPasswordView::textFieldDidEndEditingNotification(QLineEdit* field)
{
    if (field != inputField && field != secureField)
        return;
    m_properties->text = textOf(field);
    inputField->isResponder = false;
    secureField->isResponder = false;
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    refreshUI();
    if (ComponentPasswordViewDelegate* d = passwordDelegate())
        d->componentPasswordViewDidEndEditing(this);
}

// True means that the delegate has dealt with the command and its usual effect should not follow.
// Without a delegate the answer is false.
bool ComponentPasswordView::control(QLineEdit* control, TextEditingCommand command)
{
    ComponentPasswordViewDelegate* d = passwordDelegate();
    return d ? d->componentPasswordViewDoCommandBy(this, control, command) : false;
}

bool ComponentPasswordView::fieldHoldsFocus() const { return inputField->isResponder || secureField->isResponder; }

// The secure field gives its real content through stringValue(), not through text() as the plain
// field does.
QString ComponentPasswordView::textOf(const QLineEdit* field) const
{
    return field == secureField ? secureField->stringValue() : field->text();
}

int ComponentPasswordView::caretOf(const QLineEdit* field) const
{
    return field == secureField ? secureField->stringCursorPosition() : field->cursorPosition();
}

void ComponentPasswordView::setTextOf(QLineEdit* field, const QString& text, int caret)
{
    if (field == secureField) {
        secureField->setStringValue(text, caret);
        return;
    }
    field->setText(text);
    // A negative caret means no particular position, and the plain field keeps the one setText()
    // leaves, the end of the text.
    if (caret >= 0)
        field->setCursorPosition(caret);
}

// The state is pressed while either field is being edited. For the secure field this is also where
// an editing session starts and where losing the focus ends it.
void ComponentPasswordView::componentTextFieldDidResponderChanged(QLineEdit* textField)
{
    if (!m_properties->isDisabled)
        m_properties->state = fieldHoldsFocus() ? ComponentState::pressed : ComponentState::normal;
    refreshUI();
    if (textField != secureField)
        return;
    // The secure field's editing session follows its focus.
    if (secureField->isResponder) {
        m_secureEditing = true;
    } else if (m_secureEditing) {
        m_secureEditing = false;
        textFieldDidEndEditingNotification(secureField);
    }
}

// Turns key presses in the secure field into editing commands. The delegate is asked first, and if
// it handles one, the key goes no further and the session stays open.
bool ComponentPasswordView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == secureField && event->type() == QEvent::KeyPress) {
        if (const std::optional<TextEditingCommand> command = textEditingCommandForKey(static_cast<QKeyEvent*>(event))) {
            if (control(secureField, *command))
                return true;
            // An unhandled Return ends the session, yet the key still passes on to the base class
            // below.
            if (*command == TextEditingCommand::insertNewline && m_secureEditing) {
                m_secureEditing = false;
                textFieldDidEndEditingNotification(secureField);
            }
        }
    }
    return ComponentBaseXibView::eventFilter(watched, event);
}

void ComponentPasswordView::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // Editing in either field counts, so the pointer handlers treat the two fields as one.
    setPointerState(m_properties->state, ComponentState::hover, m_properties->isDisabled, fieldHoldsFocus());
    refreshUI();
}

void ComponentPasswordView::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, fieldHoldsFocus());
    refreshUI();
}

void ComponentPasswordView::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, fieldHoldsFocus());
    refreshUI();
}

// Places the parts from left to right and lets placedForDirection() adapt them to the layout
// direction. In a view 300 wide with an icon, the fields run from 32 to 272 and the button from
// 276 to 292.
void ComponentPasswordView::layoutParts()
{
    const int w = width(), h = height();
    const int midY = h / 2;
    auto place = [&](QWidget* view, QRect r) { view->setGeometry(placedForDirection(r, w, layoutDirection())); };
    contendBox->setGeometry(rect());
    place(leftIconImage, QRect(8, midY - kIconSide / 2, kIconSide, kIconSide));
    const int buttonRight = 8;
    // Both fields share this rectangle, so the text area stays in place when they are swapped. The
    // width is held at zero for very narrow views.
    const QRect field(int(inputFieldLeftConst), 0, qMax(0, w - int(inputFieldLeftConst) - buttonRight - kIconSide - 4), h);
    place(inputField, field);
    place(secureField, field);
    place(showPWButton, QRect(w - buttonRight - kIconSide, midY - kIconSide / 2, kIconSide, kIconSide));
}

void ComponentPasswordView::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}
