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

    bool isResponder = false;
    // Held weakly; an object that is also a ComponentTextFieldDelegate.
    QPointer<QObject> componentDelegate;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void tellDelegate();
};
