#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

enum class ZQSecureTextFiledMode { ciphertext, plaintext };
// When an accessory at the right of a field shows.
enum class ZQSecureTextFiledViewMode : int { never = 0, whileEditing = 1, unlessEditing = 2, always = 3 };

// An inner line of the app's fields: reports focus gained (with whether it took it), and hands
// Return to its owner, which says whether it handled it.
class ZQSecureTextFiled_TextFiled : public QLineEdit {
    Q_OBJECT
public:
    explicit ZQSecureTextFiled_TextFiled(QWidget* parent = nullptr);
    std::function<void(bool)> firstResponderHandler;
    std::function<bool()> returnHandler;
    std::function<void()> endEditingHandler;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The same, hiding what is typed.
class ZQSecureTextFiled_SecureTextFiled : public ZQSecureTextFiled_TextFiled {
    Q_OBJECT
public:
    explicit ZQSecureTextFiled_SecureTextFiled(QWidget* parent = nullptr);
};

// The password entry: a background view and two inner fields, plain and hidden, of which the mode
// makes one active. Line breaks never reach the text; changes, Return and the end of editing go
// to closures; an accessory at the right shows by its mode. The text is never logged.
class ZQSecureTextFiled : public QWidget {
    Q_OBJECT
public:
    explicit ZQSecureTextFiled(QWidget* parent = nullptr);

    std::function<void()> enterAction;
    std::function<void(ZQSecureTextFiled*, const QString&)> valueDidChange;
    std::function<void(ZQSecureTextFiled*)> becomeFirstResponderHandler;
    std::function<void(const std::optional<QString>&)> didEndEditHandler;
    qreal heightOffset = 0;
    qreal leftMargin = 12;

    QWidget* backgroundView() const { return m_backgroundView; }
    ZQSecureTextFiled_TextFiled* textFiled() const { return m_textFiled; }
    ZQSecureTextFiled_SecureTextFiled* secureTextField() const { return m_secureTextField; }
    ZQSecureTextFiledMode mode() const { return m_mode; }
    QLineEdit* activeField() const;
    QString stringValue() const { return activeField()->text(); }

    QWidget* rightView() const { return m_rightView; }
    void setRightView(QWidget* view);
    ZQSecureTextFiledViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(ZQSecureTextFiledViewMode mode);
    bool enabled() const { return m_enabled; }
    void setFieldEnabled(bool enabled);

    void updateRightViewVisibility(bool isEditing);
    bool isEditing() const;
    void clear();
    void becomeFirstResponder();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configureFields();
    void layoutFields();
    void fieldEdited(QLineEdit* field);
    void fieldFocused(bool took);

    QWidget* m_backgroundView;
    ZQSecureTextFiled_TextFiled* m_textFiled;
    ZQSecureTextFiled_SecureTextFiled* m_secureTextField;
    ZQSecureTextFiledMode m_mode = ZQSecureTextFiledMode::ciphertext;
    QPointer<QWidget> m_rightView;
    ZQSecureTextFiledViewMode m_rightViewMode = ZQSecureTextFiledViewMode::whileEditing;
    bool m_enabled = true;
};

// Centres a cell's text box for its font: the frame inset by floor(height / 2 - ascender) at top
// and bottom (negative, so growing, for a frame lower than twice the ascender). Without a font
// the frame stays as it is.
namespace ZQVerticallyCenteredSecureTextFieldCell {
QRectF adjustedFrameToVerticallyCenterText(const QRectF& frame, std::optional<qreal> ascender);
}
