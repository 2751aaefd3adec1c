#pragma once

#include "InputParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"

#include <QLabel>
#include <QTextEdit>

#include <functional>

class ComponentTextView;

// Told when a library text view gains or loses the keyboard focus.
class ComponentTextViewDelegate {
public:
    virtual ~ComponentTextViewDelegate() = default;
    virtual void componentTextViewDidResponderChanged(ComponentTextView* textView) { (void)textView; }
};

// The multi-line text view inside the text area: remembers whether it holds the keyboard
// focus, reports every focus change, and asks before any typed, composed, pasted or dropped
// text replaces a range of its text.
class ComponentTextView : public QTextEdit {
    Q_OBJECT
public:
    // Answers whether the replacement of [from, to) may go ahead.
    using ChangeFilter = std::function<bool(int from, int to, const QString& replacement)>;

    explicit ComponentTextView(QWidget* parent = nullptr);

    bool isResponder = false;
    // Held weakly; an object that is also a ComponentTextViewDelegate.
    QPointer<QObject> componentDelegate;
    ChangeFilter shouldChangeText;

    // Replaces the text without it counting as the user's change.
    void setTextQuietly(const QString& text);

signals:
    void editingBegan();
    void textEditedByUser();
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool allows(const QString& replacement);
    void tellDelegate();

    bool m_quiet = false;
    bool m_editing = false;
    QString m_lastText;
};

class InputTextareaPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QColor> textCountColor;
    std::optional<QColor> textCountColor_dis;
    std::optional<QColor> textCountColor_error;
    std::optional<QFont> textCountFont;
};

// What a text area shows; shared by the owner and the view, which writes `state`, `isError`
// and `text`.
class ComponentTextareaProperty {
public:
    ComponentTextareaProperty(ComponentSize size, ComponentState state, bool isError, QString placeholderString,
                              int totalCount, QString text, bool isDisabled, bool editable);

    ComponentSize size;
    ComponentState state;
    bool isError;
    QString placeholderString;
    // A soft limit shown in the counter; below 0 there is no counter.
    int totalCount;
    QString text;
    bool isDisabled;
    bool editable;
    // A hard limit in characters: input beyond it is refused or shortened.
    std::optional<int> maxCount;
    // Input holding any of these characters is refused whole (a set, not a pattern).
    std::optional<QString> invalidRegexString;
    std::shared_ptr<InputTextareaPropertyInfo> propertyInfo;

    static std::shared_ptr<ComponentTextareaProperty> makeDefault();
};

class ComponentTextarea;

// Told of what happens in a text area; every method is optional.
class ComponentTextareaDelegate {
public:
    virtual ~ComponentTextareaDelegate() = default;
    virtual void componentTextareaDidResponderChanged(ComponentTextarea*) {}
    virtual void componentTextareaTextDidBeginEditing(ComponentTextarea*) {}
    virtual void componentTextareaTextDidChange(ComponentTextarea*) {}
    virtual void componentTextareaTextDidEndEditing(ComponentTextarea*) {}
};

// The multi-line text entry: a themed box with a scrolling text view, a placeholder and an
// optional character counter, a soft and a hard character limit and forbidden characters.
class ComponentTextarea : public ComponentBaseXibView, public ComponentTextViewDelegate {
    Q_OBJECT
public:
    explicit ComponentTextarea(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QLabel* placeholderLabel = nullptr;
    // The text view scrolls itself; this is the same view as a scroll area.
    QAbstractScrollArea* scrollView = nullptr;
    ComponentTextView* textView = nullptr;
    ComponentTextLabel* textCountLabel = nullptr;
    qreal scrollViewBottomConst = 8;
    // Held weakly; an object that is also a ComponentTextareaDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentTextareaProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentTextareaProperty> properties);

    void reloadData();
    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void setupUI();
    void refreshUI();
    void textViewStringDidChanged();
    void beginEditing();

    void textDidBeginEditing();
    void textDidChange();
    void textDidEndEditing();
    bool textViewShouldChangeText(int from, int to, const QString& replacement);
    void componentTextViewDidResponderChanged(ComponentTextView* textView) override;

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    // The counter's colour as last applied.
    QColor counterColor() const { return textCountLabel->textColor(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void textNotification(void (ComponentTextareaDelegate::*report)(ComponentTextarea*), bool responder);
    ComponentTextareaDelegate* textareaDelegate() const;

    std::shared_ptr<ComponentTextareaProperty> m_properties;
};
