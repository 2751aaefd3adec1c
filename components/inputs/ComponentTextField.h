#pragma once

#include "base/ComponentSecureTextField.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

class QKeyEvent;

// The editing commands a field's owner may answer before the field acts on them.
enum class TextEditingCommand { insertNewline, cancelOperation, insertTab, insertBacktab, moveUp, moveDown };

// The command a key press stands for, if any.
std::optional<TextEditingCommand> textEditingCommandForKey(const QKeyEvent* event);

// The single-line field inside the library's inputs: remembers whether it holds the keyboard
// focus and reports every focus change to its delegate, asks its owner about editing commands,
// and tells when an editing session ends (focus leaves it, or Return that nobody answered).
class ComponentTextField : public QLineEdit {
    Q_OBJECT
public:
    // Answers true when the command was handled and the field must not act on it.
    using CommandHandler = std::function<bool(ComponentTextField*, TextEditingCommand)>;

    explicit ComponentTextField(QWidget* parent = nullptr);

    bool isResponder = false;
    // Held weakly; an object that is also a ComponentTextFieldDelegate.
    QPointer<QObject> componentDelegate;
    CommandHandler commandHandler;

    // Asks for the keyboard focus and answers whether the field holds it; the delegate hears
    // of the request whatever the answer.
    bool becomeFirstResponder();
    bool resignFirstResponder();

signals:
    // The first change by the user after the field took the focus.
    void editingBegan();
    void editingEnded();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void tellDelegate();
    void endEditing();

    // An editing session runs from taking the focus (or typing after Return) to its end.
    bool m_editing = false;
    bool m_began = false;
    bool m_reported = false;
};
