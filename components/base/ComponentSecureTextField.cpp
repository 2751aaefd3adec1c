/*
 * Masks the typed text and passes focus changes on to the delegate. Both focus handlers let the
 * line edit finish first and set isResponder before the call, so the delegate reads the new state.
 */
#include "ComponentSecureTextField.h"

ComponentSecureTextField::ComponentSecureTextField(QWidget* parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
}

void ComponentSecureTextField::setStringValue(const QString& value, int caret)
{
    setText(value);
    setCursorPosition(caret < 0 ? int(value.size()) : caret);
}

void ComponentSecureTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    isResponder = true;
    tellDelegate();
}

void ComponentSecureTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    isResponder = false;
    tellDelegate();
}

void ComponentSecureTextField::tellDelegate()
{
    // A deleted or unset delegate, or an object of another kind, yields null here and nobody is
    // told.
    if (auto* delegate = dynamic_cast<ComponentTextFieldDelegate*>(componentDelegate.data()))
        delegate->componentTextFieldDidResponderChanged(this);
}
