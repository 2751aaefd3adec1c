#pragma once

#include <QLineEdit>
#include <QPointer>

class ComponentSecureTextField;

// Told when a library text field gains or loses the keyboard focus.
class ComponentTextFieldDelegate {
public:
    virtual ~ComponentTextFieldDelegate() = default;
    virtual void componentTextFieldDidResponderChanged(QLineEdit* textField) { (void)textField; }
};

// The password field inside the password input; reports its focus changes.
class ComponentSecureTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit ComponentSecureTextField(QWidget* parent = nullptr);

    // What was typed. A field that shows stand-ins of its own keeps the typed text apart from
    // its line's text and answers it here; its owner reads and writes the text only so. A change
    // of the user's is taken in before the line's textEdited reaches anyone else.
    virtual QString stringValue() const { return text(); }
    // Replaces what was typed; the caret goes to `caret` (in the value's UTF-16 units), or to
    // the end when negative.
    virtual void setStringValue(const QString& value, int caret = -1);
    // The caret in the typed text's UTF-16 units.
    virtual int stringCursorPosition() const { return cursorPosition(); }

    bool isResponder = false;
    // Held weakly; an object that is also a ComponentTextFieldDelegate.
    QPointer<QObject> componentDelegate;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void tellDelegate();
};
