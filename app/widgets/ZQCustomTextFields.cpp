/*
 * Implements text inputs and views that report to their owners through stored callbacks or weakly
 * held delegates. ZQTextField turns focus and Return events into handler calls, and
 * ZQCustomTextField builds an editing session on them: focus is announced first, the first typed
 * change opens the session, and losing focus closes it. The other classes stand alone: one works
 * out which text was inserted, one finds the link under a click, and one blocks copy, cut and
 * paste while its delegate says so.
 */
#include "ZQCustomTextFields.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

ZQTextField::ZQTextField(QWidget* parent) : QLineEdit(parent) {}

void ZQTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (firstResponderHandler)
        firstResponderHandler(true);
}

void ZQTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (focusOutHandler)
        focusOutHandler();
}

void ZQTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // The base class is not reached for Return, so its signal is emitted here. Accepting the
        // event keeps the key from the parent widget, such as a dialog with a default button.
        emit returnPressed();
        if (returnHandler)
            returnHandler();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

ZQCustomTextField::ZQCustomTextField(QWidget* parent)
    : ZQHoverView(parent), m_backgroundView(new QWidget(this)), m_textFiled(new ZQTextField(this))
{
    configureTextField();
}

void ZQCustomTextField::configureTextField()
{
    m_textFiled->setFrame(false);
    m_textFiled->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_textFiled->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // The handlers are stored in the child field, so they hold a guarded pointer that reads null
    // once this view is gone.
    QPointer<ZQCustomTextField> self(this);
    auto showRightView = [self](bool editing) {
        if (!self || !self->m_rightView)
            return;
        switch (self->rightViewMode) {
        case ZQSecureTextFiledViewMode::never: self->m_rightView->setVisible(false); break;
        case ZQSecureTextFiledViewMode::always: self->m_rightView->setVisible(true); break;
        case ZQSecureTextFiledViewMode::whileEditing: self->m_rightView->setVisible(editing); break;
        case ZQSecureTextFiledViewMode::unlessEditing: self->m_rightView->setVisible(!editing); break;
        }
    };
    m_textFiled->firstResponderHandler = [self, showRightView](bool took) {
        if (!self)
            return;
        showRightView(took);
        if (const auto target = self->delegate.lock())
            target->textFieldDidBecomeFirstResponder(self);
    };
    m_textFiled->focusOutHandler = [self, showRightView]() {
        if (!self || !self->m_editing)
            return;
        self->m_editing = false;
        showRightView(false);
        if (const auto target = self->delegate.lock())
            target->textFieldDidEndEditing(self);
    };
    m_textFiled->returnHandler = [self]() {
        // Return just drops the focus; the resulting focus-out event runs focusOutHandler, so the
        // session ends through one path.
        if (self && self->m_textFiled->enterKeyEndEdit)
            self->m_textFiled->clearFocus();
    };
    // textEdited fires for user edits, not for setText. A refusal leaves m_editing false, so the
    // next edit asks the delegate again.
    connect(m_textFiled, &QLineEdit::textEdited, this, [this] {
        const auto target = delegate.lock();
        if (!m_editing) {
            if (target && !target->textFieldShouldBeginEditing(this))
                return;
            m_editing = true;
            if (target)
                target->textFieldDidBeginEditing(this);
        }
        if (target)
            target->textFieldDidChange(this);
    });
}

void ZQCustomTextField::setRightView(QWidget* view)
{
    if (view == m_rightView)
        return;
    // The old view is deleted later, so a call made from one of its own signals can still finish.
    if (m_rightView)
        m_rightView->deleteLater();
    m_rightView = view;
    if (view)
        view->setParent(this);
    layoutFields();
}

void ZQCustomTextField::becomeFirstResponder()
{
    m_textFiled->setFocus(Qt::OtherFocusReason);
}

void ZQCustomTextField::resizeEvent(QResizeEvent* event)
{
    ZQHoverView::resizeEvent(event);
    layoutFields();
}

void ZQCustomTextField::layoutFields()
{
    m_backgroundView->setGeometry(rect());
    const qreal pointSize = m_textFiled->font().pointSizeF();
    // A font sized in pixels reports a point size of -1 and gets the fixed 22; 12 points give 18.
    const int h = pointSize > 0 ? qRound(pointSize * 1.5) : 22;
    const int w = m_rightView ? m_rightView->width() : 0;
    if (m_rightView)
        m_rightView->setGeometry(width() - w, 0, w, height());
    // With width 200, offset 5 and a right view 20 wide, gap is 25 and the field gets 200 - 10 -
    // 25 = 165: it ends at 170, and the right view starts at 180.
    const int gap = m_rightView ? w + 5 : 0;
    m_textFiled->setGeometry(qRound(offset), (height() - h) / 2, qRound(width() - 2 * offset - gap), h);
}

InputMonitorTextField::InputMonitorTextField(QWidget* parent) : QLineEdit(parent)
{
    // The replacement is what lies between the parts the old and new texts share at both ends.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& after) {
        const QString before = m_before;
        // Stored before the callback, so a handler that changes the text re-enters with the right
        // old text, and kept current even while no handler is set.
        m_before = after;
        if (!updateHandle)
            return;
        qsizetype head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head])
            ++head;
        // The tail stops short of the shared head, so no character counts twice. From "abcd" to
        // "abXd" head is 2, tail is 1 and "X" is reported; a pure deletion reports an empty
        // string.
        qsizetype tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        updateHandle(after.mid(head, after.size() - head - tail));
    });
}

ClickableTextField::ClickableTextField(QWidget* parent) : QLabel(parent)
{
    // Without a margin, widget and document coordinates coincide, which linkRangeAt needs because
    // it gets the click point unchanged.
    m_document.setDocumentMargin(0);
}

void ClickableTextField::setHtml(const QString& html)
{
    m_document.setHtml(html);
    m_document.setTextWidth(width());
    update();
}

std::optional<ClickableTextField::Range> ClickableTextField::linkRangeAt(const QPointF& point) const
{
    const int index = m_document.documentLayout()->hitTest(point, Qt::ExactHit);
    if (index < 0)
        return std::nullopt;
    // The format of the character at the index is the one of the fragment that holds it.
    auto hrefAt = [this](int position) -> QString {
        const QTextBlock block = m_document.findBlock(position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() <= position && position < fragment.position() + fragment.length())
                return fragment.charFormat().anchorHref();
        }
        return QString();
    };
    const QString href = hrefAt(index);
    if (href.isEmpty())
        return std::nullopt;
    // Widens the hit while the address stays the same, so a link split into several formats stays
    // whole, and touching links with one address count as one. If the link covers characters 4 to
    // 7 and 5 is hit, start is 4, end is 8 and the range is {4, 4}.
    int start = index;
    while (start > 0 && hrefAt(start - 1) == href)
        --start;
    int end = index + 1;
    const int count = m_document.characterCount();
    while (end < count && hrefAt(end) == href)
        ++end;
    return Range{start, end - start};
}

void ClickableTextField::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (const std::optional<Range> range = linkRangeAt(event->position()); range && onLinkClicked)
        onLinkClicked(*range);
}

void ClickableTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_document.drawContents(&painter, rect());
}

void ClickableTextField::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_document.setTextWidth(width());
}

CNonCopyableTextView::CNonCopyableTextView(QWidget* parent) : QTextEdit(parent) {}

// A true answer from the delegate turns the refusal on; with no live delegate copying is allowed.
// The delegate is asked on each call, so a changed answer takes effect at once.
bool CNonCopyableTextView::refusesCopy() const
{
    const auto target = textviewADelegate.lock();
    return target && target->CNonCopyableTextViewIsSupoortCopy(const_cast<CNonCopyableTextView*>(this));
}

bool CNonCopyableTextView::validateUserInterfaceItem(Item item)
{
    if (item == Item::other || !refusesCopy())
        return true;
    return false;
}

void CNonCopyableTextView::keyPressEvent(QKeyEvent* event)
{
    if (refusesCopy() && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
                          event->matches(QKeySequence::Paste))) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CNonCopyableTextView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (refusesCopy()) {
        // Actions are matched by object name because their visible texts are translated.
        for (QAction* action : menu->actions()) {
            const QString name = action->objectName();
            if (name == QLatin1String("edit-copy") || name == QLatin1String("edit-cut") ||
                name == QLatin1String("edit-paste"))
                action->setEnabled(false);
        }
    }
    menu->exec(event->globalPos());
}

QMimeData* CNonCopyableTextView::createMimeDataFromSelection() const
{
    if (refusesCopy())
        return new QMimeData;  // nothing leaves the view, also by dragging
    return QTextEdit::createMimeDataFromSelection();
}

bool CNonCopyableTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return !refusesCopy() && QTextEdit::canInsertFromMimeData(source);
}

void CNonCopyableTextView::insertFromMimeData(const QMimeData* source)
{
    // Checked here too, since a direct paste() call passes neither the key handler nor the menu.
    if (!refusesCopy())
        QTextEdit::insertFromMimeData(source);
}
