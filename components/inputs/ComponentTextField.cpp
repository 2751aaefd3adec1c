/*
 * Turns focus changes and editing keys of a single-line input into a responder flag, delegate
 * calls and session signals. The two responder methods clear m_reported, move the focus and then
 * check whether a focus handler set it; if not, they tell the delegate themselves. m_editing marks
 * an open session, m_began that its first edit was signalled, and endEditing resets both.
 */
#include "ComponentTextField.h"

#include <QFocusEvent>
#include <QKeyEvent>

std::optional<TextEditingCommand> textEditingCommandForKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TextEditingCommand::insertNewline;
    case Qt::Key_Escape: return TextEditingCommand::cancelOperation;
    case Qt::Key_Tab: return TextEditingCommand::insertTab;
    case Qt::Key_Backtab: return TextEditingCommand::insertBacktab;
    case Qt::Key_Up: return TextEditingCommand::moveUp;
    case Qt::Key_Down: return TextEditingCommand::moveDown;
    default: return std::nullopt;
    }
}

ComponentTextField::ComponentTextField(QWidget* parent) : QLineEdit(parent)
{
    // textEdited is not emitted for setText, so text set by code starts no session.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_editing = true;
        if (!m_began) {
            m_began = true;
            emit editingBegan();
        }
    });
}

bool ComponentTextField::becomeFirstResponder()
{
    m_reported = false;
    setFocus(Qt::OtherFocusReason);
    if (!m_reported) {
        // Already focused, or refused: no focus event came, the delegate still hears of it.
        isResponder = hasFocus();
        tellDelegate();
    }
    return hasFocus();
}

bool ComponentTextField::resignFirstResponder()
{
    m_reported = false;
    if (hasFocus())
        clearFocus();
    if (!m_reported) {
        // The flag drops only if the focus is really gone.
        if (!hasFocus())
            isResponder = false;
        tellDelegate();
    }
    return !hasFocus();
}

bool ComponentTextField::event(QEvent* event)
{
    // Tab and Backtab never reach keyPressEvent, so every command is asked here.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const std::optional<TextEditingCommand> command = textEditingCommandForKey(key)) {
            if (commandHandler && commandHandler(this, *command)) {
                event->accept();
                return true;
            }
            // An unanswered Return ends the session but not the focus, and the key still reaches
            // QLineEdit. Leaving the field afterwards emits no second editingEnded unless the user
            // typed again.
            if (*command == TextEditingCommand::insertNewline)
                endEditing();
        }
    }
    return QLineEdit::event(event);
}

void ComponentTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_reported = true;
    isResponder = true;
    // The session opens with the focus, so editingEnded follows even when nothing was typed.
    m_editing = true;
    m_began = false;
    tellDelegate();
}

void ComponentTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or a pop-up takes the focus only for a moment: editing goes on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_reported = true;
    isResponder = false;
    tellDelegate();
    endEditing();
}

void ComponentTextField::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_began = false;
    emit editingEnded();
}

void ComponentTextField::tellDelegate()
{
    if (auto* delegate = dynamic_cast<ComponentTextFieldDelegate*>(componentDelegate.data()))
        delegate->componentTextFieldDidResponderChanged(this);
}
