// Keys and typed text in the page editing view: the owning view sees every key first, Ctrl+A
// selects all, arrows, Home and End move the caret (to the line's ends, with Ctrl to the text's;
// Shift extends the selection), Backspace and Delete delete, and printable and committed
// input-method text is typed into the engine's text.
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditHistory.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "editing/cell/TPDFEditPageCell.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

using namespace TPDFEditGeometry;

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The engine takes NUL-terminated UTF-8: a NUL inside the text would cut off what follows.
QByteArray engineText(QString text)
{
    text.remove(QChar(0));
    return text.toUtf8();
}

// Printable text of a key: none for keys with Ctrl or Meta, or that only carry control codes.
QString printableText(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    QString text = event.text();
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

// The text area of the first selected area of a page open for editing; null otherwise.
VTQPDFEditTextArea* textAreaOf(const std::shared_ptr<TPDFEditArea>& area)
{
    VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
    VTQPDFEditTextArea* text = nullptr;
    if (engineArea)
        onEngine([&] { text = engineArea->IsTextArea() ? engineArea->AsTextArea() : nullptr; });
    return text;
}

// The text area typing and moves work on: the first selected area's, on a page open for
// editing (with a caret when one is needed). Beeps and answers null otherwise.
VTQPDFEditTextArea* typingTarget(const TPDFEditPageTextWidget& view, bool needsCaret)
{
    const auto area = view.pdfView() ? view.pdfView()->editingArea() : nullptr;
    VTQPDFEditTextArea* text = nullptr;
    if (isEditingPage(view.page()) && (!needsCaret || view.selectCharItem()))
        text = textAreaOf(area);
    if (!text)
        TPDFEditBeep::beep();
    return text;
}

}  // namespace

bool TPDFEditPageTextWidget::isSelectAllShortcut(const QKeyEvent& event)
{
    return event.key() == Qt::Key_A &&
           (event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == Qt::ControlModifier;
}

void TPDFEditPageTextWidget::keyPressEvent(QKeyEvent* event)
{
    if (TPDFView* view = pdfView())
        view->editingKeyDown(event);
    event->accept();
    if (isSelectAllShortcut(*event)) {
        selectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // Shift+arrow extends the selection by a character or a line, as the location codes do.
    struct Arrow {
        int key;
        void (TPDFEditPageTextWidget::*move)();
        int64_t extendCode;
    };
    static constexpr Arrow kArrows[] = {
        {Qt::Key_Left, &TPDFEditPageTextWidget::moveLeft, 6},
        {Qt::Key_Right, &TPDFEditPageTextWidget::moveRight, 7},
        {Qt::Key_Up, &TPDFEditPageTextWidget::moveUp, 8},
        {Qt::Key_Down, &TPDFEditPageTextWidget::moveDown, 9},
    };
    for (const Arrow& arrow : kArrows)
        if (event->key() == arrow.key) {
            if (extend)
                jumpLoction(arrow.extendCode, true);
            else
                (this->*arrow.move)();
            return;
        }
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End keep to the caret's line; with Ctrl they go to the ends of the text.
        if (event->modifiers() & Qt::ControlModifier)
            jumpToTextEnd(event->key() == Qt::Key_End, extend);
        else
            jumpLoction(event->key() == Qt::Key_Home ? 0 : 1, extend);
        return;
    case Qt::Key_Backspace:
        deleteBackward();
        return;
    case Qt::Key_Delete:
        deleteForward();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertText(QStringLiteral("\n"));
        return;
    case Qt::Key_Tab:
        insertText(QStringLiteral("\t"));
        return;
    default:
        break;
    }
    const QString text = printableText(*event);
    if (!text.isEmpty()) {
        insertText(text);
        return;
    }
    event->ignore();
    QWidget::keyPressEvent(event);
}

bool TPDFEditPageTextWidget::focusNextPrevChild(bool next)
{
    return m_selectCharItem ? false : QWidget::focusNextPrevChild(next);
}

void TPDFEditPageTextWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Composing text stays with the input method; only what it commits is typed.
    event->accept();
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
}

void TPDFEditPageTextWidget::insertText(const QString& string)
{
    const auto area = firstEditingArea();
    VTQPDFEditTextArea* text = typingTarget(*this, false);
    if (!text)
        return;
    const QByteArray utf8 = engineText(string);
    VTQPDFEditPage* edit = nullptr;
    onEngine([&] { edit = page()->editPage(); });
    // Only the insertion is typing: a range typed over is deleted by an edit of its own, after
    // which the typing goes on as one action.
    const auto type = [&](const VTQPDFEditCharPlace& place) {
        TPDFEditHistory::setTyping(edit, true);
        const VTQPDFEditCharItem typed = text->InsertText(place, utf8.constData(), 1, true);
        TPDFEditHistory::setTyping(edit, false);
        return typed;
    };
    // What the engine recorded tells what was done: the text is not put in when it would push
    // the text below the page's foot.
    const auto recorded = [&]() -> uint64_t { return edit && edit->GetUndo() ? edit->GetUndo()->CountAdded() : 0; };
    const std::optional<VTQPDFEditCharRange> range = m_selectCharRange;
    if (range || m_selectCharItem) {
        const VTQPDFEditCharPlace caret = m_selectCharItem ? m_selectCharItem->place : VTQPDFEditCharPlace();
        uint64_t before = 0, typing = 0, after = 0;
        VTQPDFEditCharItem typed;
        onEngine([&] {
            before = recorded();
            const VTQPDFEditCharPlace place = range ? text->DeleteChars(*range, true).place : caret;
            typing = recorded();
            typed = type(place);
            after = recorded();
        });
        if (after != before)
            changeDocuemnt();
        if (after == typing)
            TPDFEditBeep::beep();
        showCaret(typed);
        if (range)
            clearSelectCharRange();
    }
    QRectF frame;
    onEngine([&] { frame = fromEngine(text->GetFrame()); });
    update();
    setNeedsDisplayPageRect(transformWithLastBounds(frame, frame, area));
    if (m_pageView)
        m_pageView->setNeedsDisplayPageLayer();
}

namespace {

enum class MoveStart { RangeBegin, RangeEnd, Caret };

struct CaretMove {
    MoveStart withRange;
    VTQPDFEditCharItem (*step)(const VTQPDFEditTextArea*, const VTQPDFEditCharPlace&);
};

constexpr CaretMove kLeft{MoveStart::RangeBegin, [](const VTQPDFEditTextArea* a, const VTQPDFEditCharPlace& p) {
                              return a->GetPrevCharPlace(p);
                          }};
constexpr CaretMove kRight{MoveStart::RangeEnd, [](const VTQPDFEditTextArea* a, const VTQPDFEditCharPlace& p) {
                               return a->GetNextCharPlace(p);
                           }};
constexpr CaretMove kUp{MoveStart::Caret,
                        [](const VTQPDFEditTextArea* a, const VTQPDFEditCharPlace& p) { return a->GetUpCharPlace(p); }};
constexpr CaretMove kDown{MoveStart::Caret, [](const VTQPDFEditTextArea* a, const VTQPDFEditCharPlace& p) {
                              return a->GetDownCharPlace(p);
                          }};

}  // namespace

// The four arrows: a move needs the caret, and always leaves a plain caret behind.
static void moveCaret(TPDFEditPageTextWidget* view, const CaretMove& move)
{
    VTQPDFEditTextArea* text = typingTarget(*view, true);
    if (!text)
        return;
    VTQPDFEditCharPlace start = view->selectCharItem()->place;
    if (const auto& range = view->selectCharRange(); range && move.withRange != MoveStart::Caret)
        start = move.withRange == MoveStart::RangeBegin ? range->begin_pos : range->end_pos;
    VTQPDFEditCharItem item;
    onEngine([&] { item = move.step(text, start); });
    view->setSelectCharItem(item);
    view->clearSelectCharRange();
}

void TPDFEditPageTextWidget::moveLeft() { moveCaret(this, kLeft); }
void TPDFEditPageTextWidget::moveRight() { moveCaret(this, kRight); }
void TPDFEditPageTextWidget::moveUp() { moveCaret(this, kUp); }
void TPDFEditPageTextWidget::moveDown() { moveCaret(this, kDown); }

void TPDFEditPageTextWidget::refreshTextAreaBounds(const Area& area, const QRectF& last)
{
    QRectF frame;
    VTQPDFEditArea* engineArea = area->editArea();
    onEngine([&] { frame = fromEngine(engineArea->GetFrame()); });
    setNeedsDisplayPageRect(transformWithLastBounds(last, frame, area));
    if (m_pageView)
        m_pageView->setNeedsDisplayPageLayer();
}

void TPDFEditPageTextWidget::deleteBackward()
{
    const auto shown = page();
    if (!isEditingPage(shown)) {
        TPDFEditBeep::beep();
        return;
    }
    if (!m_selectCharItem) {
        deleteEditTextItemAction();
        TPDFEditBeep::beep();
        return;
    }
    TPDFView* view = pdfView();
    if (view && view->editingAreas().size() >= 2) {
        deleteEditTextItemAction();
        return;
    }
    const auto area = firstEditingArea();
    if (!area || !area->editArea()) {
        TPDFEditBeep::beep();
        return;
    }
    VTQPDFEditArea* engineArea = area->editArea();
    const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
    const QRectF last = area->bounds();
    if (kinds.text) {
        VTQPDFEditTextArea* text = engineArea->AsTextArea();
        VTQPDFEditCharItem item;
        if (m_selectCharRange) {
            const VTQPDFEditCharRange range = *m_selectCharRange;
            onEngine([&] { item = text->DeleteChars(range, true); });
            setSelectCharItem(item);
            clearSelectCharRange();
        } else {
            const VTQPDFEditCharPlace place = m_selectCharItem->place;
            onEngine([&] { item = text->BackSpaceChar(place, true); });
            setSelectCharItem(item);
        }
        changeDocuemnt();
        refreshTextAreaBounds(area, last);
        return;
    }
    QRectF shownFrame;
    onEngine([&] {
        shownFrame = kinds.image ? fromEngine(engineArea->AsImageArea()->GetClipRect()) : fromEngine(engineArea->GetFrame());
        if (VTQPDFEditPage* edit = shown->editPage())
            edit->RemoveEditArea(engineArea, true);
    });
    changeDocuemnt();
    if (view)
        view->updateEditingAreas({});
    setNeedsDisplayPageRect(transformWithLastBounds(last, shownFrame, area));
    if (m_pageView)
        m_pageView->setNeedsDisplayPageLayer();
}

void TPDFEditPageTextWidget::deleteForward()
{
    // The other direction of Backspace: a range goes whole, else the character after the caret;
    // at the end of the text there is nothing to delete.
    if (!m_selectCharItem || m_selectCharRange) {
        deleteBackward();
        return;
    }
    const auto area = firstEditingArea();
    VTQPDFEditTextArea* text = isEditingPage(page()) ? textAreaOf(area) : nullptr;
    if (!text) {
        deleteBackward();
        return;
    }
    const VTQPDFEditCharPlace place = m_selectCharItem->place;
    VTQPDFEditCharRange next;
    onEngine([&] { next = VTQPDFEditCharRange(place, text->GetNextCharPlace(place).place); });
    next.Normalize();
    if (next.isEmpty()) {
        TPDFEditBeep::beep();
        return;
    }
    const QRectF last = area->bounds();
    VTQPDFEditCharItem item;
    onEngine([&] { item = text->DeleteChars(next, true); });
    setSelectCharItem(item);
    changeDocuemnt();
    refreshTextAreaBounds(area, last);
}
