/*
 * Runs a themed multi-line text entry in which the inner view asks before text goes in and the
 * outer widget applies the limits and repaints. Typed, composed and pasted text passes through
 * allows to textViewShouldChangeText; an accepted change returns by textEditedByUser to
 * textNotification, which updates the shared property object, recounts and calls the delegate.
 * setProperties works the other way: theme lookup, then setupUI, then refreshUI. The lookup comes
 * first because refreshUI reads the colours and fonts it stores in propertyInfo.
 */
#include "ComponentTextarea.h"

#include "InputTextFilters.h"
#include "theme/ComponentLibrary.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

ComponentTextView::ComponentTextView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, [this] {
        // Font and colour changes touch the document too; only a new text is an edit.
        if (m_quiet || toPlainText() == m_lastText)
            return;
        m_lastText = toPlainText();
        // The first real edit after the focus arrives emits editingBegan, ahead of its own
        // textEditedByUser.
        if (!m_editing) {
            m_editing = true;
            emit editingBegan();
        }
        emit textEditedByUser();
    });
}

void ComponentTextView::setTextQuietly(const QString& text)
{
    // setPlainText resets the cursor and the undo history, so a reload with unchanged text must
    // not get that far.
    if (text == toPlainText())
        return;
    m_quiet = true;
    setPlainText(text);
    // Read back from the document, which may have normalised line endings; comparing with the raw
    // argument could make a later formatting change look like an edit.
    m_lastText = toPlainText();
    m_quiet = false;
}

bool ComponentTextView::allows(const QString& replacement)
{
    if (!shouldChangeText)
        return true;
    // Without a selection both positions are equal and the request is a pure insertion.
    const QTextCursor cursor = textCursor();
    return shouldChangeText(cursor.selectionStart(), cursor.selectionEnd(), replacement);
}

void ComponentTextView::keyPressEvent(QKeyEvent* event)
{
    // Stays empty for keys that add no text, such as Backspace, arrows and Ctrl shortcuts, and
    // those go to QTextEdit unasked. Return is mapped by hand because its event text is a carriage
    // return, not a newline.
    QString inserted;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        inserted = QStringLiteral("\n");
    else if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !event->text().isEmpty()
             && (event->text().at(0).isPrint() || event->text() == "\t"))
        inserted = event->text();
    if (!isReadOnly() && !inserted.isEmpty() && !allows(inserted)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ComponentTextView::inputMethodEvent(QInputMethodEvent* event)
{
    // Text still being composed is not checked; the filter is asked once the input method commits
    // it.
    if (!isReadOnly() && !event->commitString().isEmpty() && !allows(event->commitString())) {
        // The composition ends without its text.
        QInputMethodEvent cleared;
        QTextEdit::inputMethodEvent(&cleared);
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void ComponentTextView::insertFromMimeData(const QMimeData* source)
{
    const QString text = source && source->hasText() ? source->text() : QString();
    // On a refusal nothing more is inserted here, though the filter may already have put in a
    // shortened part itself.
    if (!text.isEmpty() && !allows(text))
        return;
    QTextEdit::insertFromMimeData(source);
}

void ComponentTextView::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    m_editing = false;
    isResponder = true;
    tellDelegate();
}

void ComponentTextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // The delegate hears of the focus loss before editingEnded goes out, so the box has left its
    // pressed state when the end of editing is reported. The signal comes even if nothing was
    // typed.
    isResponder = false;
    tellDelegate();
    m_editing = false;
    emit editingEnded();
}

void ComponentTextView::tellDelegate()
{
    if (auto* delegate = dynamic_cast<ComponentTextViewDelegate*>(componentDelegate.data()))
        delegate->componentTextViewDidResponderChanged(this);
}

// propertyInfo is created here, so the theme lookup and refreshUI can dereference it without a
// check.
ComponentTextareaProperty::ComponentTextareaProperty(ComponentSize size, ComponentState state, bool isError,
                                                     QString placeholderString, int totalCount, QString text,
                                                     bool isDisabled, bool editable)
    : size(size), state(state), isError(isError), placeholderString(std::move(placeholderString)),
      totalCount(totalCount), text(std::move(text)), isDisabled(isDisabled), editable(editable),
      propertyInfo(std::make_shared<InputTextareaPropertyInfo>())
{
}

std::shared_ptr<ComponentTextareaProperty> ComponentTextareaProperty::makeDefault()
{
    return std::make_shared<ComponentTextareaProperty>(ComponentSize::m, ComponentState::normal, false, QString(), -1,
                                                       QString(), false, true);
}

// Writes the theme's values into the property object's own propertyInfo. The corner radius and the
// counter font keep their previous values when the theme has none. The text font depends on the
// size, so a changed size needs this lookup again, not just a refresh.
void ComponentLibrary::configInputTextareaComponent(ComponentTextareaProperty& properties) const
{
    InputTextareaPropertyInfo& info = *properties.propertyInfo;
    info.borderWidth = 1;
    resolveFieldColors(info, false, true);
    if (const std::optional<qreal> radius = numberFromKey("comp-field/radius"))
        info.cornerRadius = *radius;
    info.textColor = getComponentColorFromKey("comp-field/colorText-filled-nor");
    info.textColor_dis = getComponentColorFromKey("comp-field/colorText-filled-dis");
    info.textFont = getFontFromKey(properties.size == ComponentSize::m ? "mac/body-m-regular" : "mac/body-s-regular");
    info.textCountColor = getComponentColorFromKey("colorText/3");
    info.textCountColor_dis = getComponentColorFromKey("colorText/4");
    info.textCountColor_error = getComponentColorFromKey("comp-field/colorText-error");
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-xs-regular"))
        info.textCountFont = *font;
}

ComponentTextarea::ComponentTextarea(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(ComponentTextareaProperty::makeDefault())
{
    contendBox = new InputBox(contentView);
    textView = new ComponentTextView(contentView);
    scrollView = textView;
    textView->setFrameShape(QFrame::NoFrame);
    textView->viewport()->setAutoFillBackground(false);
    // With no document margin the text starts at the view's edge, the same point where layoutParts
    // puts the placeholder.
    textView->document()->setDocumentMargin(0);
    textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFieldColors(textView, QColor(Qt::black), std::nullopt);
    placeholderLabel = new QLabel(contentView);
    placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textCountLabel = new ComponentTextLabel(contentView);
    textCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textCountLabel->setVisible(false);

    textView->componentDelegate = this;
    textView->shouldChangeText = [this](int from, int to, const QString& replacement) {
        return textViewShouldChangeText(from, to, replacement);
    };
    connect(textView, &ComponentTextView::editingBegan, this, [this] { textDidBeginEditing(); });
    connect(textView, &ComponentTextView::textEditedByUser, this, [this] { textDidChange(); });
    connect(textView, &ComponentTextView::editingEnded, this, [this] { textDidEndEditing(); });
    layoutParts();
}

ComponentTextareaDelegate* ComponentTextarea::textareaDelegate() const
{
    return dynamic_cast<ComponentTextareaDelegate*>(delegate.data());
}

void ComponentTextarea::setProperties(std::shared_ptr<ComponentTextareaProperty> properties)
{
    // Null is ignored, which keeps m_properties non-null from construction on; the rest of the
    // class relies on that. The object stays shared with the caller, whose later changes show
    // after a reloadData.
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

void ComponentTextarea::configProperty(bool)
{
    ComponentLibrary::shared()->configInputTextareaComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentTextarea::uiThemeChanged() { configProperty(false); }

// Applies the current properties with the theme values already looked up; configProperty is the
// call that fetches those anew.
void ComponentTextarea::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentTextarea::setupUI()
{
    const ComponentTextareaProperty& p = *m_properties;
    // Set quietly, so text from the owner does not come back to the delegate as a user edit.
    textView->setTextQuietly(p.text);
    QPalette palette = placeholderLabel->palette();
    palette.setColor(QPalette::WindowText,
                     ComponentLibrary::shared()->getComponentColorFromKey("comp-field/colorText-placeholder"));
    placeholderLabel->setPalette(palette);
    placeholderLabel->setText(p.placeholderString);
    placeholderLabel->setVisible(p.text.isEmpty());
    textViewStringDidChanged();
    textCountLabel->setVisible(p.totalCount >= 0);
    // The larger margin leaves a strip for the counter: at h = 100 the text runs from 8 to 76 and
    // the counter from 76 to 92.
    scrollViewBottomConst = p.totalCount < 0 ? 8 : 24;
    layoutParts();
}

// Settles the look in layers: state first, then disabled replaces fill and border, and an error
// replaces the border and counter colour only when the field is enabled. A pressed field in error
// thus keeps the active fill with the error border.
void ComponentTextarea::refreshUI()
{
    const ComponentTextareaProperty& p = *m_properties;
    const InputTextareaPropertyInfo& info = *p.propertyInfo;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderWidth = info.borderWidth;
    QColor fill = info.color_nor, border = info.borderColor_nor;
    if (p.state == ComponentState::pressed) {
        fill = info.color_active;
        border = info.borderColor_active;
    } else if (p.state == ComponentState::hover) {
        fill = info.color_hov;
        border = info.borderColor_hov;
    }
    if (p.isDisabled) {
        fill = info.color_dis;
        border = info.borderColor_dis;
    }
    QColor counter = info.textCountColor.value_or(ComponentPropertyInfo::clearColor());
    textCountLabel->setLabelFont(info.textCountFont.value_or(ComponentPropertyInfo::systemFont(12)));
    if (p.isDisabled) {
        counter = info.textCountColor_dis.value_or(ComponentPropertyInfo::clearColor());
    } else if (p.isError) {
        counter = info.textCountColor_error.value_or(ComponentPropertyInfo::clearColor());
        border = info.borderColor_error;
    }
    textCountLabel->setTextColor(counter);
    contendBox->setLook(fill, border);
    // Read-only also keeps typed and composed input from being put to the change filter.
    textView->setReadOnly(p.isDisabled || !p.editable);
    textView->setFont(info.textFont);
    setFieldColors(textView, p.isDisabled ? info.textColor_dis : info.textColor, std::nullopt);
    placeholderLabel->setFont(info.textCountFont.value_or(font()));
}

// Takes the count from the view but the placeholder's visibility from the property, so the
// property's text must be brought up to date before this is called.
void ComponentTextarea::textViewStringDidChanged()
{
    ComponentTextareaProperty& p = *m_properties;
    placeholderLabel->setVisible(p.text.isEmpty());
    const int count = InputText::characterCount(textView->toPlainText());
    // With a limit of 10, the 11th character sets the error and deleting it clears it again.
    // Without a counter, isError stays as the owner set it.
    if (p.totalCount >= 0)
        p.isError = count > p.totalCount;
    refreshUI();
    textCountLabel->setStringValue(QString::number(count) + "/" + QString::number(p.totalCount));
}

// Decides on a replacement before it happens; false makes the text view drop the input. Checks run
// in order: deletion, forbidden characters, no hard limit, fits whole, and finally shortened to
// fit.
bool ComponentTextarea::textViewShouldChangeText(int from, int to, const QString& replacement)
{
    const ComponentTextareaProperty& p = *m_properties;
    if (replacement.isEmpty())
        return true;
    if (p.invalidRegexString && InputText::containsAnyScalar(replacement, *p.invalidRegexString))
        return false;
    if (!p.maxCount) {
        placeholderLabel->setVisible(false);
        return true;
    }
    const QString current = textView->toPlainText();
    const QString outside = current.left(from) + current.mid(to);
    // Measures the text as it would be afterwards, so selected text about to be replaced does not
    // count. With a limit of 10, a full field with 3 characters selected accepts 2 new ones,
    // giving 9.
    if (InputText::characterCount(current.left(from) + replacement + current.mid(to)) <= *p.maxCount) {
        placeholderLabel->setVisible(false);
        return true;
    }
    // A single character that does not fit cannot be shortened, so it is refused.
    if (InputText::characterCount(replacement) <= 1)
        return false;
    // With a limit of 10 and 7 characters outside the selection, a paste of 5 would give 12; room
    // is 3, so its first 3 characters go in. At 0 or below, the selection stays untouched.
    const int room = *p.maxCount - InputText::characterCount(outside);
    if (room > 0) {
        // Goes in through the editor's cursor, so the text and the counter follow at once.
        QTextCursor cursor = textView->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.insertText(InputText::firstCharacters(replacement, room));
        textView->setTextCursor(cursor);
        placeholderLabel->setVisible(false);
    }
    // Also false after a shortened insertion, as otherwise the caller would add the full text on
    // top.
    return false;
}

// Shared path of the begin, change and end reports; the member pointer picks the delegate method.
// The property's text is written before the recount, which reads it, and the delegate comes last
// so that it finds text, error flag and counter already settled.
void ComponentTextarea::textNotification(void (ComponentTextareaDelegate::*report)(ComponentTextarea*), bool responder)
{
    textView->isResponder = responder;
    m_properties->text = textView->toPlainText();
    textViewStringDidChanged();
    if (ComponentTextareaDelegate* d = textareaDelegate())
        (d->*report)(this);
}

void ComponentTextarea::textDidBeginEditing()
{
    textNotification(&ComponentTextareaDelegate::componentTextareaTextDidBeginEditing, true);
}

void ComponentTextarea::textDidChange() { textNotification(&ComponentTextareaDelegate::componentTextareaTextDidChange, true); }

void ComponentTextarea::textDidEndEditing()
{
    textNotification(&ComponentTextareaDelegate::componentTextareaTextDidEndEditing, false);
}

void ComponentTextarea::componentTextViewDidResponderChanged(ComponentTextView*)
{
    // A disabled field keeps its state, but its delegate is still told. For an enabled one the
    // pressed state doubles as the look of a focused field.
    if (!m_properties->isDisabled) {
        m_properties->state = textView->isResponder ? ComponentState::pressed : ComponentState::normal;
        refreshUI();
    }
    if (ComponentTextareaDelegate* d = textareaDelegate())
        d->componentTextareaDidResponderChanged(this);
}

void ComponentTextarea::beginEditing()
{
    // The focus request waits for the event loop, so it can be made just before the window is
    // shown. The weak pointer covers a widget destroyed in the meantime, and a window still hidden
    // by then drops the request.
    QPointer<ComponentTextarea> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self && self->window() && self->window()->isVisible())
            self->textView->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
}

void ComponentTextarea::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    setPointerState(m_properties->state, ComponentState::hover, m_properties->isDisabled, textView->isResponder);
    refreshUI();
}

void ComponentTextarea::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, textView->isResponder);
    refreshUI();
}

// Empty on purpose of overriding: the base class's press handling does not run for this widget,
// whereas its release handling does.
void ComponentTextarea::mouseDown(QMouseEvent*) {}

void ComponentTextarea::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    setPointerState(m_properties->state, ComponentState::normal, m_properties->isDisabled, textView->isResponder);
    refreshUI();
}

void ComponentTextarea::layoutParts()
{
    const int w = width(), h = height();
    contendBox->setGeometry(rect());
    const int bottom = int(scrollViewBottomConst);
    // At w = 300 the text spans 12 to 292 and the placeholder 12 to 288. qMax keeps the sizes from
    // going negative when the widget is smaller than its margins.
    textView->setGeometry(placedForDirection(QRect(12, 8, qMax(0, w - 20), qMax(0, h - 8 - bottom)), w, layoutDirection()));
    placeholderLabel->setGeometry(placedForDirection(QRect(12, 8, qMax(0, w - 24), 20), w, layoutDirection()));
    placeholderLabel->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    textCountLabel->setGeometry(8, h - 24, qMax(0, w - 18), 16);
    // The counter sits at the trailing edge, so its alignment flips to the left in right-to-left
    // layouts.
    textCountLabel->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void ComponentTextarea::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}
