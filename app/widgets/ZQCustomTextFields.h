#pragma once

#include "ZQHoverViews.h"
#include "ZQSecureTextFiled.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>

// A borderless line that reports focus gained and, inside `ZQCustomTextField`, can end editing
// on Return. Return never types a line break.
class ZQTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit ZQTextField(QWidget* parent = nullptr);
    qreal borderThickness = 1.0;
    qreal offset = 8.0;
    bool enterKeyEndEdit = false;
    std::function<void(bool)> firstResponderHandler;
    std::function<void()> returnHandler;
    std::function<void()> focusOutHandler;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class ZQCustomTextField;

// What the custom text field and the custom stepper report, each passing itself; every method
// has a default.
class ZQTextFieldDelegate {
public:
    virtual ~ZQTextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(QWidget*) { return true; }
    virtual void textFieldDidBeginEditing(QWidget*) {}
    virtual void textFieldDidChange(QWidget*) {}
    virtual bool textFieldShouldEndEditing(QWidget*) { return true; }
    virtual void textFieldDidEndEditing(QWidget*) {}
    virtual void textFieldDidBecomeFirstResponder(QWidget*) {}
};

// A hover-aware field: a background view, a `ZQTextField` and an optional accessory at the right
// shown by its mode.
class ZQCustomTextField : public ZQHoverView {
    Q_OBJECT
public:
    explicit ZQCustomTextField(QWidget* parent = nullptr);

    QWidget* backgroundView() const { return m_backgroundView; }
    ZQTextField* textField() const { return m_textFiled; }
    QWidget* rightView() const { return m_rightView; }
    void setRightView(QWidget* view);
    ZQSecureTextFiledViewMode rightViewMode = ZQSecureTextFiledViewMode::whileEditing;
    bool zqEnabled = true;
    std::optional<QString> placeholderString;
    qreal borderThickness = 1.0;
    qreal offset = 8.0;
    std::weak_ptr<ZQTextFieldDelegate> delegate;

    void becomeFirstResponder();
    void layoutFields();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configureTextField();

    QWidget* m_backgroundView;
    ZQTextField* m_textFiled;
    QPointer<QWidget> m_rightView;
    bool m_editing = false;
};

// A field that hands every replacement typed or pasted into it to `updateHandle`, and refuses
// nothing.
class InputMonitorTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit InputMonitorTextField(QWidget* parent = nullptr);
    std::function<void(const std::optional<QString>&)> updateHandle;

private:
    QString m_before;
};

// A text whose links report their character range when clicked.
class ClickableTextField : public QLabel {
    Q_OBJECT
public:
    explicit ClickableTextField(QWidget* parent = nullptr);
    struct Range {
        int location = 0;
        int length = 0;
        bool operator==(const Range&) const = default;
    };
    std::function<void(Range)> onLinkClicked;
    // Rich text whose anchors are the links.
    void setHtml(const QString& html);
    QTextDocument* document() { return &m_document; }
    // The link's whole range under the point, none over plain text.
    std::optional<Range> linkRangeAt(const QPointF& point) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextDocument m_document;
};

class CNonCopyableTextView;

class CNonCopyableTextViewDelegate {
public:
    virtual ~CNonCopyableTextViewDelegate() = default;
    // True: the view refuses copy, cut and paste.
    virtual bool CNonCopyableTextViewIsSupoortCopy(CNonCopyableTextView* view) = 0;
};

// A text view whose delegate can forbid copy, cut and paste: menu items, shortcuts and drags.
class CNonCopyableTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit CNonCopyableTextView(QWidget* parent = nullptr);
    std::weak_ptr<CNonCopyableTextViewDelegate> textviewADelegate;

    enum class Item { copy, cut, paste, other };
    bool validateUserInterfaceItem(Item item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool refusesCopy() const;
};
