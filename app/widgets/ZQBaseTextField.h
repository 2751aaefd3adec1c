#pragma once

#include "tools/extensions/ZQTextFormatters.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

// The model's value as the input type shows it: unchanged for `none`; for the numeric types read
// as a decimal number (whatever the user's locale) and written with 0, 1 or 2 decimals, halves
// to even, `percent` followed by "%". A value that is no number is shown unchanged.
QString ZQBaseTextFieldDisplayText(ZQBaseTextFieldInputType type, const QString& value);

class ZQBaseTextFieldPresenter;

class ZQBaseTextFieldPresenterDelegate {
public:
    virtual ~ZQBaseTextFieldPresenterDelegate() = default;
    virtual void valueDidChangeWithPresenter(ZQBaseTextFieldPresenter* presenter, const ZQBaseTextFieldModel& model) = 0;
};

// Normalises typed text into the model: the suffix removed, a whole number read and clamped.
class ZQBaseTextFieldPresenter {
public:
    ZQBaseTextFieldModel model;
    ZQBaseTextFieldPresenterDelegate* delegate = nullptr;  // borrowed: the view that owns this presenter

    void update(const QString& text);
    void bind(ZQBaseTextFieldPresenterDelegate* delegate, const ZQBaseTextFieldModel& model);
    QString displayText() const { return ZQBaseTextFieldDisplayText(model.inputType, model.value); }

    // Text read as a decimal 64-bit integer with an optional sign; none for anything else.
    static std::optional<int64_t> wholeNumber(const QString& text);
};

// The inner line of the base field: tells its owner when it gains and loses the focus, and
// hands Return and Delete to it first.
class FocusAwareTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusAwareTextField(QWidget* parent = nullptr);
    std::function<void()> onFocus;
    std::function<void()> onUnfocus;
    // Answer true when the key was handled.
    std::function<bool(QKeyEvent*)> commandHandler;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// One line of numeric or free text: each change goes through the presenter, which shows the
// model's display text again; keystrokes the model refuses never reach the field.
class ZQBaseTextField : public QWidget, public ZQBaseTextFieldPresenterDelegate {
    Q_OBJECT
public:
    explicit ZQBaseTextField(QWidget* parent = nullptr);

    std::function<void(const QString&)> textDidEndEditing;
    std::function<void(const QString&)> textDidChange;
    std::function<void(const QString&)> textDidBeginEditing;
    std::function<void(const QString&)> textDeleteAction;

    ZQBaseTextFieldPresenter presenter;
    const ZQBaseTextFieldModel& model() const { return m_model; }
    void setModel(const ZQBaseTextFieldModel& model);
    FocusAwareTextField* textField() const { return m_textField; }
    std::optional<bool> isEnabled;
    int maxLen = 999;
    std::optional<int64_t> minValue, maxValue;
    ZQBaseTextFormatter* textFormatter() const { return m_formatter; }

    // Shows the text followed by the model's suffix; the model is not changed.
    void setStringValue(const QString& text);
    QString displayText() const { return ZQBaseTextFieldDisplayText(m_model.inputType, m_model.value); }

    void valueDidChangeWithPresenter(ZQBaseTextFieldPresenter* presenter, const ZQBaseTextFieldModel& model) override;

private:
    void textChanged();
    bool handleCommand(QKeyEvent* event);

    ZQBaseTextFieldModel m_model;
    FocusAwareTextField* m_textField;
    ZQBaseTextFormatter* m_formatter;
    bool m_editing = false;
};

// A whole-number field between a down and an up button that step its value by one within the
// range set with setMinValue / setMaxValue.
class ZQTextFieldStepperView : public QWidget, public ZQBaseTextFieldPresenterDelegate {
    Q_OBJECT
public:
    explicit ZQTextFieldStepperView(QWidget* parent = nullptr);

    ZQBaseTextField* inputTextField() const { return m_input; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* upButton() const { return m_up; }
    QWidget* line1() const { return m_line1; }
    QWidget* line2() const { return m_line2; }

    ZQBaseTextFieldPresenter presenter;
    const ZQBaseTextFieldModel& model() const { return m_model; }
    void setModel(const ZQBaseTextFieldModel& model);
    std::function<void(ZQTextFieldStepperView*, const QString&)> valueDidChange;

    bool isEnabled() const { return m_enabled; }
    void setIsEnabled(bool enabled);
    int64_t minValue() const { return m_minValue; }
    void setMinValue(int64_t value);
    int64_t maxValue() const { return m_maxValue; }
    void setMaxValue(int64_t value);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);

    void setup();
    void reloadData();
    void downButtonAction();
    void upButtonAction();
    QString stringValue() const { return m_input->model().value; }
    void setStringValue(const QString& text) { m_input->setStringValue(text); }

    void valueDidChangeWithPresenter(ZQBaseTextFieldPresenter* presenter, const ZQBaseTextFieldModel& model) override;

private:
    void step(int delta);

    ZQBaseTextField* m_input;
    QPushButton* m_down;
    QPushButton* m_up;
    QWidget* m_line1;
    QWidget* m_line2;
    ZQBaseTextFieldModel m_model;
    bool m_enabled = true;
    int64_t m_minValue = 1;
    int64_t m_maxValue = 100;
    QColor m_textColor;
    QFont m_font;
};
