#pragma once

#include "ComponentTextField.h"
#include "InputParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentSecureTextField.h"
#include "controls/ComponentButton.h"

#include <QLabel>

class InputPasswordPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QColor> errorTextColor;
    std::optional<QFont> errorTextFont;
};

// What a password field shows; shared by the owner and the view, which writes `state`,
// `text` and `showPassword`.
class ComponentPasswordProperty {
public:
    ComponentPasswordProperty(ComponentSize size, ComponentState state, bool isError, std::optional<QImage> leftIcon,
                              QString placeholderString, QString text, bool isDisabled, QString errorText,
                              bool showPassword, std::optional<QString> regexString);

    ComponentSize size;
    ComponentState state;
    bool isError;
    std::optional<QImage> leftIcon;
    QString placeholderString;
    QString text;
    // Carried for the owner; the view does not show it.
    QString errorText;
    bool showPassword;
    bool isDisabled;
    // The characters that may be typed (a set of characters, not a pattern).
    std::optional<QString> regexString;
    std::shared_ptr<InputPasswordPropertyInfo> propertyInfo;

    static std::shared_ptr<ComponentPasswordProperty> makeDefault();
};

class ComponentPasswordView;

// Told of what happens in a password field; every method is optional.
class ComponentPasswordViewDelegate {
public:
    virtual ~ComponentPasswordViewDelegate() = default;
    virtual void componentPasswordViewDidEndEditing(ComponentPasswordView*) {}
    virtual void componentPasswordViewDidChanged(ComponentPasswordView*) {}
    // True when the delegate handled the command and the field must not act on it.
    virtual bool componentPasswordViewDoCommandBy(ComponentPasswordView*, QLineEdit*, TextEditingCommand) { return false; }
};

// The password entry: a secure field and a plain field in one themed box, one of them shown,
// and a button that switches between them, carrying the text, the focus and the caret over.
// The owner may hand in the secure field (one that masks in its own way); the view takes it.
class ComponentPasswordView : public ComponentBaseXibView, public ComponentTextFieldDelegate {
    Q_OBJECT
public:
    explicit ComponentPasswordView(QWidget* parent = nullptr, ComponentSecureTextField* hiddenField = nullptr);

    InputBox* contendBox = nullptr;
    ComponentTextField* inputField = nullptr;
    ComponentSecureTextField* secureField = nullptr;
    ComponentButton* showPWButton = nullptr;
    QLabel* leftIconImage = nullptr;
    qreal inputFieldLeftConst = 8;
    // Held weakly; an object that is also a ComponentPasswordViewDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentPasswordProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentPasswordProperty> properties);

    void reloadData();
    void setUp();
    void setupUI();
    void refreshUI();
    void updatePWState(bool isSwitch);
    void beginEditing();
    void uiThemeChanged() override;
    void butotnAction_showPW();
    static QString filterString(const QString& text, const QString& allowedChars);

    void textFieldDidChangeNotification(QLineEdit* field);
    void textFieldDidEndEditingNotification(QLineEdit* field);
    bool control(QLineEdit* control, TextEditingCommand command);
    void componentTextFieldDidResponderChanged(QLineEdit* textField) override;

    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

    QLineEdit* visibleField() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fieldHoldsFocus() const;
    // The typed text of either field, read and written the way that field keeps it.
    QString textOf(const QLineEdit* field) const;
    int caretOf(const QLineEdit* field) const;
    void setTextOf(QLineEdit* field, const QString& text, int caret = -1);
    void layoutParts();
    ComponentPasswordViewDelegate* passwordDelegate() const;

    std::shared_ptr<ComponentPasswordProperty> m_properties;
    // Whether the secure field's editing session is open (it has no session signals of its own).
    bool m_secureEditing = false;
};
