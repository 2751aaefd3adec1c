/*
 * Turns typed text into a bounded, formatted value and shows the result, in a plain field and in a
 * stepper built around one. An edit runs from the inner line to ZQBaseTextField, through its
 * presenter, which cleans and clamps the text, and back through the delegate call, which rewrites
 * the line. The stepper has a second presenter and model, fed by its buttons and by the end of an
 * edit in the inner field, not by each keystroke. Fields, formatter and presenters hold copies of
 * the model, so the setters must keep them alike.
 */
#include "ZQBaseTextField.h"

#include "ZQAppFonts.h"
#include "tools/ZQColorText.h"
#include "ZQHoverViews.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <charconv>
#include <limits>

QString ZQBaseTextFieldDisplayText(ZQBaseTextFieldInputType type, const QString& value)
{
    int decimals = 0;
    switch (type) {
    case ZQBaseTextFieldInputType::none: return value;
    case ZQBaseTextFieldInputType::int_:
    case ZQBaseTextFieldInputType::percent: decimals = 0; break;
    case ZQBaseTextFieldInputType::float_: decimals = 1; break;
    case ZQBaseTextFieldInputType::float_2: decimals = 2; break;
    }
    const QByteArray text = value.trimmed().toLatin1();
    double number = 0;
    const char* begin = text.constData();
    const char* end = begin + text.size();
    // from_chars takes a leading minus but not a plus.
    if (begin != end && *begin == '+')
        ++begin;
    const auto read = std::from_chars(begin, end, number);
    if (text.isEmpty() || read.ec != std::errc() || read.ptr != end)
        return value;
    // The largest double has 309 digits before the point, so with a sign, the point and two
    // decimals the text fits in 313 characters. As examples, "2.5" becomes "2%" for percent and
    // "0.125" becomes "0.12" for float_2.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, decimals);
    QString shown = QString::fromLatin1(buffer, written.ptr - buffer);
    if (type == ZQBaseTextFieldInputType::percent)
        shown += QLatin1Char('%');
    return shown;
}

// The parse must use up the whole text, so "12.5", "12 " and an empty text give none, as does a
// number beyond 64 bits. Unlike the display function, it does not trim.
std::optional<int64_t> ZQBaseTextFieldPresenter::wholeNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    int64_t number = 0;
    const auto read = std::from_chars(begin, end, number);
    if (begin == end || read.ec != std::errc() || read.ptr != end || text.size() != bytes.size())
        return std::nullopt;
    return number;
}

// The delegate is told even when the value comes out the same, which is how refused text gets
// replaced on screen.
void ZQBaseTextFieldPresenter::update(const QString& typed)
{
    QString text = typed;
    if (!model.specialChart.isEmpty())
        text.remove(model.specialChart);
    if (!model.onlyNumber || (model.isCanNull && text.isEmpty())) {
        model.value = text;
    } else {
        // Text that is no whole number counts as 0 and is then clamped: with a range of 1 to 100,
        // "abc" gives 1 and "250" gives 100. The maximum is applied last, so it wins if the bounds
        // cross.
        const int64_t number = std::min(std::max(wholeNumber(text).value_or(0), model.minValue), model.maxValue);
        model.value = QString::number(number);
    }
    if (delegate)
        delegate->valueDidChangeWithPresenter(this, model);
}

// Takes the model as given, without cleaning or clamping its value, and reports it at once, so the
// delegate must be ready before this call.
void ZQBaseTextFieldPresenter::bind(ZQBaseTextFieldPresenterDelegate* newDelegate, const ZQBaseTextFieldModel& newModel)
{
    delegate = newDelegate;
    model = newModel;
    if (delegate)
        delegate->valueDidChangeWithPresenter(this, model);
}

FocusAwareTextField::FocusAwareTextField(QWidget* parent) : QLineEdit(parent) {}

void FocusAwareTextField::focusInEvent(QFocusEvent* event)
{
    if (onFocus)
        onFocus();
    QLineEdit::focusInEvent(event);
}

// QLineEdit finishes its own work first, including editingFinished, so the owner reads and
// rewrites the text after that.
void FocusAwareTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (onUnfocus)
        onUnfocus();
}

// A key the handler takes does not get to QLineEdit, so a handled Return emits no returnPressed
// there, and accepting it keeps it from the parent widgets.
void FocusAwareTextField::keyPressEvent(QKeyEvent* event)
{
    if (commandHandler && commandHandler(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

ZQBaseTextField::ZQBaseTextField(QWidget* parent)
    : QWidget(parent), m_textField(new FocusAwareTextField(this)), m_formatter(new ZQBaseTextFormatter(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textField);
    m_textField->setValidator(m_formatter);
    m_textField->setFrame(false);
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_formatter->model = m_model;
    // The callbacks live in the child line, so they hold a guarded pointer and do nothing once the
    // field is gone.
    QPointer<ZQBaseTextField> self(this);
    m_textField->onFocus = [self] {
        // Keeps a repeated focus event from announcing a second start before the field was left.
        if (self && !self->m_editing) {
            self->m_editing = true;
            if (self->textDidBeginEditing)
                self->textDidBeginEditing(self->displayText());
        }
    };
    m_textField->onUnfocus = [self] {
        if (!self)
            return;
        self->m_editing = false;
        self->presenter.update(self->m_textField->text());
        if (self->textDidEndEditing)
            self->textDidEndEditing(self->displayText());
    };
    m_textField->commandHandler = [self](QKeyEvent* event) { return self && self->handleCommand(event); };
    // textEdited comes from the user's edits and not from setText, so the presenter's rewriting of
    // the line does not lead back here.
    connect(m_textField, &QLineEdit::textEdited, this, [this] { textChanged(); });
    // Comes last, since binding calls valueDidChangeWithPresenter right away, which needs the line
    // and the formatter.
    presenter.bind(this, m_model);
}

// Updates the three copies but not the visible text, which stays until setStringValue or the next
// presenter update.
void ZQBaseTextField::setModel(const ZQBaseTextFieldModel& model)
{
    m_model = model;
    m_formatter->model = model;
    presenter.model = model;
}

void ZQBaseTextField::setStringValue(const QString& text)
{
    m_textField->setText(text + m_model.specialChart);
}

void ZQBaseTextField::valueDidChangeWithPresenter(ZQBaseTextFieldPresenter*, const ZQBaseTextFieldModel& model)
{
    m_model = model;
    m_formatter->model = model;
    m_textField->setText(displayText());
}

void ZQBaseTextField::textChanged()
{
    // Cut before the presenter sees it, so that overlong text does not get into the model.
    if (m_textField->text().size() >= maxLen)
        m_textField->setText(m_textField->text().left(maxLen));
    presenter.update(m_textField->text());
    if (textDidChange)
        textDidChange(displayText());
}

bool ZQBaseTextField::handleCommand(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return ends the edit as leaving the field does: the field's text goes through the presenter.
        presenter.update(m_textField->text());
        // The focus stays in the line, so the handler can be called again when the field is left.
        if (textDidEndEditing)
            textDidEndEditing(displayText());
        return true;  // never a line break
    }
    // With nothing to erase, the key is offered to the owner instead; with text present it goes on
    // to QLineEdit.
    if (event->key() == Qt::Key_Backspace && m_textField->text().isEmpty()) {
        if (textDeleteAction)
            textDeleteAction(displayText());
        return true;
    }
    return false;
}

ZQTextFieldStepperView::ZQTextFieldStepperView(QWidget* parent)
    : QWidget(parent), m_input(new ZQBaseTextField(this)), m_down(new QPushButton(QStringLiteral("\u2212"), this)),
      m_up(new QPushButton(QStringLiteral("+"), this)), m_line1(new QWidget(this)), m_line2(new QWidget(this)),
      m_textColor(ZQColorText::zq_color(QStringLiteral("#252629"), 1)), m_font(ZQAppFonts::SFProTextRegularFont(14))
{
    setObjectName(QStringLiteral("ZQTextFieldStepperView"));
    // A QWidget subclass paints its style sheet's border only with this attribute, and the
    // one-pixel margins below keep the children off that border.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    for (QPushButton* button : {m_down, m_up}) {
        button->setFlat(true);
        button->setFixedWidth(28);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    }
    for (QWidget* line : {m_line1, m_line2})
        line->setFixedWidth(1);
    row->addWidget(m_down);
    row->addWidget(m_line1);
    row->addWidget(m_input, 1);
    row->addWidget(m_line2);
    row->addWidget(m_up);
    m_input->textField()->setAlignment(Qt::AlignCenter);
    connect(m_down, &QPushButton::clicked, this, [this] { downButtonAction(); });
    connect(m_up, &QPushButton::clicked, this, [this] { upButtonAction(); });
    setup();
}

// Can be run again: the clicks are connected in the constructor, so they are not doubled, and the
// end-of-edit callback is simply replaced.
void ZQTextFieldStepperView::setup()
{
    presenter.bind(this, m_model);
    m_input->textField()->setFont(m_font);
    setTextColor(m_textColor);
    QPointer<ZQTextFieldStepperView> self(this);
    m_input->textDidEndEditing = [self](const QString& text) {
        if (self)
            self->presenter.update(text);
    };
    // Selected by object name, so that the child widgets do not take on the border too.
    setStyleSheet(QStringLiteral("#ZQTextFieldStepperView { border: 1px solid #DFE1E5; border-radius: 4px; }"));
    for (QWidget* line : {m_line1, m_line2}) {
        line->setAutoFillBackground(true);
        line->setStyleSheet(QStringLiteral("background: #DFE1E5;"));
    }
}

void ZQTextFieldStepperView::setModel(const ZQBaseTextFieldModel& model)
{
    m_model = model;
    presenter.model = model;
    m_input->setModel(model);
}

void ZQTextFieldStepperView::valueDidChangeWithPresenter(ZQBaseTextFieldPresenter*, const ZQBaseTextFieldModel& model)
{
    // The inner field needs the model before the text, because setStringValue adds that model's
    // suffix.
    setModel(model);
    const QString shown = ZQBaseTextFieldDisplayText(model.inputType, model.value);
    m_input->setStringValue(shown);
    if (valueDidChange)
        valueDidChange(this, shown);
}

// Shows the stored value again without going through the presenter, so valueDidChange is not
// called.
void ZQTextFieldStepperView::reloadData()
{
    m_input->setStringValue(ZQBaseTextFieldDisplayText(m_model.inputType, m_model.value));
}

void ZQTextFieldStepperView::downButtonAction()
{
    step(-1);
}

void ZQTextFieldStepperView::upButtonAction()
{
    step(+1);
}

// A value that is no whole number (empty, a fraction, other text) is kept as it is; a step past
// the 64-bit range stops at its end, and the presenter clamps to the model's range.
void ZQTextFieldStepperView::step(int delta)
{
    // Tested before the presenter is asked, since a number-only model would turn unreadable text
    // into 0. With a range of 1 to 100, a step up from 100 asks for 101 and gets 100.
    const std::optional<int64_t> value = ZQBaseTextFieldPresenter::wholeNumber(m_model.value);
    if (!value)
        return;
    int64_t next = 0;
    if (__builtin_add_overflow(*value, int64_t(delta), &next))
        next = delta > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    presenter.update(QString::number(next));
}

// Works apart from QWidget's own enabled state: isEnabled() answers m_enabled, and the calls here
// disable the line and the two buttons, not the stepper widget itself.
void ZQTextFieldStepperView::setIsEnabled(bool enabled)
{
    m_enabled = enabled;
    m_input->isEnabled = enabled;
    m_input->textField()->setEnabled(enabled);
    m_model.isEnabled = enabled;
    setModel(m_model);
    for (QWidget* view : {static_cast<QWidget*>(m_input), static_cast<QWidget*>(m_down), static_cast<QWidget*>(m_up)})
        ZQSetViewAlpha(view, enabled ? 1 : 0.5);
    m_down->setEnabled(enabled);
    m_up->setEnabled(enabled);
}

// Only stores the bound; the current value is clamped at the next update. In a number-only model
// with value 5 and a new minimum of 10, the 5 stays until a step up asks for 6 and gets 10.
void ZQTextFieldStepperView::setMinValue(int64_t value)
{
    m_minValue = value;
    m_input->minValue = value;
    m_model.minValue = value;
    setModel(m_model);
}

void ZQTextFieldStepperView::setMaxValue(int64_t value)
{
    m_maxValue = value;
    m_input->maxValue = value;
    m_model.maxValue = value;
    setModel(m_model);
}

// Replaces the whole sheet, so background and border are given again with the colour. HexArgb
// writes alpha first: an opaque #252629 becomes "#ff252629".
void ZQTextFieldStepperView::setTextColor(const QColor& color)
{
    m_textColor = color;
    // A style sheet, so that the look's sheets above the field do not reset it.
    m_input->textField()->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(color.name(QColor::HexArgb)));
}

void ZQTextFieldStepperView::setFont(const QFont& font)
{
    m_font = font;
    m_input->textField()->setFont(font);
}
