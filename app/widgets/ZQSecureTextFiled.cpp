/*
 * Implements a password entry made of a masked and a plain line stacked in the same place, with
 * the mode deciding which one counts as active. The inner lines turn focus, Return and end of
 * editing into closures, which configureFields wires to the outer widget; that in turn shows or
 * hides the accessory and calls the owner's own closures. Visibility of the accessory depends on
 * its mode, the enabled flag and whether the active line has focus, so each setter of these works
 * it out again. A small geometry helper for centring text ends the code.
 */
#include "ZQSecureTextFiled.h"

#include <QKeyEvent>

#include <cmath>

ZQSecureTextFiled_TextFiled::ZQSecureTextFiled_TextFiled(QWidget* parent) : QLineEdit(parent) {}

// The base class runs first, so the line has done its own focus handling by the time the handler
// is called.
void ZQSecureTextFiled_TextFiled::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (firstResponderHandler)
        firstResponderHandler(true);
}

// Editing ends when the field loses the focus, also when its text did not change.
void ZQSecureTextFiled_TextFiled::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (endEditingHandler)
        endEditingHandler();
}

// Return and keypad Enter go to the handler first. When it reports true the base class never sees
// the key, so QLineEdit emits no returnPressed; with no handler, or a false result, the key takes
// its normal course.
void ZQSecureTextFiled_TextFiled::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && returnHandler && returnHandler()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

ZQSecureTextFiled_SecureTextFiled::ZQSecureTextFiled_SecureTextFiled(QWidget* parent)
    : ZQSecureTextFiled_TextFiled(parent)
{
    setEchoMode(QLineEdit::Password);
}

// The background is lowered beneath both lines, whose style sheet makes them transparent, so
// whatever it paints shows behind the text.
ZQSecureTextFiled::ZQSecureTextFiled(QWidget* parent)
    : QWidget(parent), m_backgroundView(new QWidget(this)), m_textFiled(new ZQSecureTextFiled_TextFiled(this)),
      m_secureTextField(new ZQSecureTextFiled_SecureTextFiled(this))
{
    configureFields();
    m_backgroundView->lower();
}

// Runs once from the constructor. It starts in the hidden mode and gives both lines the same look
// and the same closures, so the owner is told of events in the same way whichever line is active.
void ZQSecureTextFiled::configureFields()
{
    m_mode = ZQSecureTextFiledMode::ciphertext;
    m_secureTextField->setVisible(true);
    m_textFiled->setVisible(false);
    for (ZQSecureTextFiled_TextFiled* field : {static_cast<ZQSecureTextFiled_TextFiled*>(m_textFiled),
                                              static_cast<ZQSecureTextFiled_TextFiled*>(m_secureTextField)}) {
        field->setFrame(false);
        field->setAttribute(Qt::WA_MacShowFocusRect, false);
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
        field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // As a secure field does: only Latin input, and nothing remembered by input methods.
        field->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        // The closures hold the owner through a guarded pointer and do nothing once it is gone.
        QPointer<ZQSecureTextFiled> self(this);
        field->firstResponderHandler = [self](bool took) {
            if (self)
                self->fieldFocused(took);
        };
        field->returnHandler = [self]() {
            // Returning false without an enterAction leaves Return to QLineEdit's default
            // handling.
            if (!self || !self->enterAction)
                return false;
            self->enterAction();
            return true;
        };
        // textEdited comes from user edits only, not from setText or clear, so changes made in
        // code do not reach fieldEdited.
        connect(field, &QLineEdit::textEdited, this, [this, field] { fieldEdited(field); });
        field->endEditingHandler = [self]() {
            if (!self)
                return;
            // The accessory is updated before the owner is told, so the owner's handler has the
            // last word on its state. The text passed on is the active line's, whichever line lost
            // the focus.
            self->updateRightViewVisibility(false);
            if (self->didEndEditHandler)
                self->didEndEditHandler(self->activeField()->text());
        };
    }
}

QLineEdit* ZQSecureTextFiled::activeField() const
{
    return m_mode == ZQSecureTextFiledMode::ciphertext ? static_cast<QLineEdit*>(m_secureTextField)
                                                       : static_cast<QLineEdit*>(m_textFiled);
}

// Applies the rule of updateRightViewVisibility with `took` in place of `editing`; keep the two in
// step. For example, on gaining focus an enabled field shows a whileEditing accessory and hides an
// unlessEditing one. The owner's closure runs last, also when there is no accessory.
void ZQSecureTextFiled::fieldFocused(bool took)
{
    if (m_rightView) {
        switch (m_rightViewMode) {
        case ZQSecureTextFiledViewMode::never: m_rightView->setVisible(false); break;
        case ZQSecureTextFiledViewMode::always: m_rightView->setVisible(true); break;
        case ZQSecureTextFiledViewMode::whileEditing:
        case ZQSecureTextFiledViewMode::unlessEditing: {
            const bool hidden = !m_enabled || (m_rightViewMode == ZQSecureTextFiledViewMode::unlessEditing ? took : !took);
            m_rightView->setVisible(!hidden);
            break;
        }
        }
    }
    if (becomeFirstResponderHandler)
        becomeFirstResponderHandler(this);
}

// Edits in the line that is not active are ignored. Writing the cleaned text back does not emit
// textEdited, so this does not call itself; it does move the caret to the end, which is why it
// happens only when something was removed.
void ZQSecureTextFiled::fieldEdited(QLineEdit* field)
{
    if (field != activeField() || !valueDidChange)
        return;
    QString cleaned = field->text();
    cleaned.remove(QLatin1Char('\n'));
    cleaned.remove(QLatin1Char('\r'));
    if (cleaned != field->text())
        field->setText(cleaned);
    valueDidChange(this, field->text());
}

// Takes ownership of the view by making it a child, and discards the previous one. Passing the
// current view again keeps it and just redoes the layout; passing null removes the accessory.
void ZQSecureTextFiled::setRightView(QWidget* view)
{
    if (view != m_rightView) {
        if (m_rightView)
            m_rightView->setParent(nullptr), m_rightView->deleteLater();
        // Deletion is deferred to the event loop, so the old view may itself be the source of the
        // call that replaces it.
        m_rightView = view;
    }
    if (view) {
        view->setParent(this);
        layoutFields();
    }
    // setParent hides a widget, so the mode's rule has to be applied after it for the view to
    // appear.
    updateRightViewVisibility(isEditing());
}

void ZQSecureTextFiled::setRightViewMode(ZQSecureTextFiledViewMode mode)
{
    m_rightViewMode = mode;
    updateRightViewVisibility(isEditing());
}

// Both lines follow the flag, not just the active one. The accessory is updated because two of its
// modes hide it while the field is disabled; never and always disregard the flag.
void ZQSecureTextFiled::setFieldEnabled(bool enabled)
{
    m_enabled = enabled;
    m_textFiled->setEnabled(enabled);
    m_secureTextField->setEnabled(enabled);
    updateRightViewVisibility(isEditing());
}

void ZQSecureTextFiled::updateRightViewVisibility(bool editing)
{
    if (!m_rightView)
        return;
    switch (m_rightViewMode) {
    case ZQSecureTextFiledViewMode::never: m_rightView->setVisible(false); break;
    case ZQSecureTextFiledViewMode::always: m_rightView->setVisible(true); break;
    case ZQSecureTextFiledViewMode::whileEditing: m_rightView->setVisible(m_enabled && editing); break;
    case ZQSecureTextFiledViewMode::unlessEditing: m_rightView->setVisible(m_enabled && !editing); break;
    }
}

bool ZQSecureTextFiled::isEditing() const
{
    return activeField()->hasFocus();
}

// Empties both lines so that no text stays in the inactive one. QLineEdit::clear does not emit
// textEdited, so the owner is notified here by hand, even if the text was already empty.
void ZQSecureTextFiled::clear()
{
    m_textFiled->clear();
    m_secureTextField->clear();
    if (valueDidChange)
        valueDidChange(this, QString());
}

void ZQSecureTextFiled::becomeFirstResponder()
{
    activeField()->setFocus(Qt::OtherFocusReason);
}

void ZQSecureTextFiled::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFields();
}

// Gives both lines the same rectangle, centred vertically and no taller than the widget. With
// leftMargin 12, a 20 wide accessory reserves 12 + 20 + 5 = 37 at the right, so in a 200 wide
// widget the lines get 200 - 12 - 37 = 151; without it they get 176. The width stops at 0 when the
// widget is too narrow.
void ZQSecureTextFiled::layoutFields()
{
    m_backgroundView->setGeometry(rect());
    const int trailing = qRound(m_rightView ? leftMargin + m_rightView->width() + 5 : leftMargin);
    const int leading = qRound(leftMargin);
    for (QLineEdit* field : {static_cast<QLineEdit*>(m_textFiled), static_cast<QLineEdit*>(m_secureTextField)}) {
        const int h = std::min(field->sizeHint().height(), height());
        field->setGeometry(leading, (height() - h) / 2, std::max(0, width() - leading - trailing), h);
    }
}

QRectF ZQVerticallyCenteredSecureTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF& frame,
                                                                                  std::optional<qreal> ascender)
{
    if (!ascender)
        return frame;
    // Height 30 with ascender 12 gives floor(15 - 12) = 3, so the box shrinks to 24; height 20
    // gives -2 and it grows to 24.
    const qreal dy = std::floor(frame.height() / 2 - *ascender);
    return frame.adjusted(0, dy, 0, -dy);
}
