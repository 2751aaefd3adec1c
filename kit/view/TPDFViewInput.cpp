// TPDFView's pointer side: what lies under a point, conversions between the view and page
// space, clicks, drags and releases, and the copy and select-all commands.

#include "view/TPDFView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMovieAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "editors/TPDFChoiceWidgetView.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFDocumentTextReader.h"
#include "text/TPDFSelection.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include "platform/ClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QThreadPool>

#include <cmath>
#include <future>

namespace {

QString pasteboardText(const TPDFSelection& selection)
{
    return selection.pasteboardText();
}

// The text made on the first request, on the thread that asks.
std::shared_future<QString> textWhenAsked(std::shared_ptr<TPDFSelection> selection)
{
    return std::async(std::launch::deferred, [selection = std::move(selection)] { return pasteboardText(*selection); })
        .share();
}

// The text made at once on a worker thread: a whole document's (millions of characters) is
// joined and cleaned there. It reads only the page texts the selection holds, which nothing
// changes meanwhile.
std::shared_future<QString> textMadeInBackground(std::shared_ptr<TPDFSelection> selection)
{
    auto made = std::make_shared<std::promise<QString>>();
    std::shared_future<QString> text = made->get_future().share();
    QThreadPool::globalInstance()->start(
        [selection = std::move(selection), made] { made->set_value(pasteboardText(*selection)); });
    return text;
}

constexpr int64_t kImageSelection = 1;  // the selection type of a picked image

// From this many characters on, Copy makes the clipboard's text off the GUI thread.
constexpr uint64_t kCopyInBackgroundLength = uint64_t(1) << 18;

constexpr int64_t kAreaPage = 1;
constexpr int64_t kAreaText = 2;
constexpr int64_t kAreaLink = 8;
constexpr int64_t kAreaControl = 16;
constexpr int64_t kAreaTextField = 32;
constexpr int64_t kAreaImage = 256;

// Everything on the page, or none for a page without characters.
std::shared_ptr<TPDFSelection> wholePage(const std::shared_ptr<TPDFPage>& page)
{
    const uint64_t count = page ? page->numberOfCharacters() : 0;
    return count ? page->selectionForRange(TPDFRange{0, count}) : nullptr;
}

std::shared_ptr<TPDFSelection> joined(TPDFSelection::List parts)
{
    if (parts.empty())
        return nullptr;
    if (parts.size() == 1)
        return parts.front();
    auto selection = std::make_shared<TPDFSelection>();
    selection->setSelectionsByPage(std::move(parts));
    return selection;
}

}  // namespace

double CPointToRectDistance(const QPointF& point, const QRectF& rect)
{
    const double dx = std::max({point.x() - rect.right(), rect.left() - point.x(), 0.0});
    const double dy = std::max({point.y() - rect.bottom(), rect.top() - point.y(), 0.0});
    return std::sqrt(dx * dx + dy * dy);
}

// --- geometry ---

QPointF TPDFView::toDocument(const QPointF& viewPoint) const
{
    if (!m_scrollView)
        return viewPoint;
    return m_scrollView->viewportToDocument(m_scrollView->viewport()->mapFrom(this, viewPoint));
}

std::shared_ptr<TPDFPage> TPDFView::pageForPoint(const QPointF& point, bool nearest)
{
    const QPointF inDocument = toDocument(point);
    TPDFPageView* closest = nullptr;
    double distance = 0;
    for (TPDFPageView* view : visiblePageViews()) {
        if (view->frame().contains(inDocument))
            return view->page();
        const double d = CPointToRectDistance(inDocument, view->frame());
        if (!closest || d < distance) {
            closest = view;
            distance = d;
        }
    }
    return nearest && closest ? closest->page() : nullptr;
}

namespace {

// The page's slot in document points: pages without a cell convert too.
std::optional<QRectF> slotOf(TPDFView& view, const std::shared_ptr<TPDFPage>& page)
{
    const auto document = view.document();
    TPDFScrollView* scroll = view.documentView();
    if (!page || !document || !scroll)
        return std::nullopt;
    const uint64_t index = document->indexForPage(page);
    if (index >= document->pageCount())
        return std::nullopt;
    return scroll->rectForCellAtIndex(int64_t(index));
}

}  // namespace

QPointF TPDFView::convertPointToPage(const QPointF& point, const std::shared_ptr<TPDFPage>& page)
{
    const auto slot = slotOf(*this, page);
    return slot ? page->convertPointToPage(toDocument(point), *slot, m_displayBox) : QPointF();
}

QRectF TPDFView::convertRectToPage(const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    const auto slot = slotOf(*this, page);
    if (!slot)
        return {};
    const QRectF inDocument = QRectF(toDocument(rect.topLeft()), toDocument(rect.bottomRight())).normalized();
    return page->convertRectToPage(inDocument, *slot, m_displayBox);
}

QPointF TPDFView::convertPointFromPage(const QPointF& point, const std::shared_ptr<TPDFPage>& page)
{
    const auto slot = slotOf(*this, page);
    if (!slot)
        return {};
    const QPointF inDocument = page->convertPointFromPage(point, *slot, m_displayBox);
    const QPointF inViewport = m_scrollView->documentToViewport(QRectF(inDocument, QSizeF())).topLeft();
    return m_scrollView->viewport()->mapTo(this, inViewport);
}

QRectF TPDFView::convertRectFromPage(const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    const auto slot = slotOf(*this, page);
    if (!slot)
        return {};
    const QRectF inViewport = m_scrollView->documentToViewport(page->convertRectFromPage(rect, *slot, m_displayBox));
    return inViewport.translated(m_scrollView->viewport()->mapTo(this, QPointF(0, 0)));
}

// --- what lies under a point ---

int64_t TPDFView::areaOfInterestForPoint(const QPointF& point)
{
    if (point.x() < 0 || point.y() < 0 || point.x() > width() || point.y() > height())
        return 0;
    const QPointF inDocument = toDocument(point);
    std::shared_ptr<TPDFPage> page;
    for (TPDFPageView* view : visiblePageViews())
        if (view->frame().contains(inDocument) && view->page())
            page = view->page();
    if (!page)
        return 0;
    int64_t area = kAreaPage;
    if (!page->page())
        return area;
    const QPointF onPage = convertPointToPage(point, page);
    std::optional<bool> wordHere;
    page->withPageObjects([&](VTQPDFPage& engine) {
        for (const auto& object : engine.GetObjects()) {
            if (!object || !object->hasBounds())
                continue;
            const QRectF box(object->bounds.x0 - 5, object->bounds.y0 - 5,
                             double(object->bounds.x1) - object->bounds.x0 + 10,
                             double(object->bounds.y1) - object->bounds.y0 + 10);
            if (!box.contains(onPage))
                continue;
            // The word lookup re-enters the engine queue, which runs it inline.
            if (!wordHere)
                wordHere = page->selectionForWordAtPoint(onPage) != nullptr;
            if (*wordHere)
                area |= kAreaText;
            else if (object->type() == VTQPageObjectImage)
                area |= kAreaImage;
            else if (object->type() == VTQPageObjectText)
                area |= kAreaText;
        }
    });
    return area;
}

int64_t TPDFView::areaOfInterestForMouse(QMouseEvent* event)
{
    const int64_t area = areaOfInterestForPoint(event->position());
    setCursorForAreaOfInterest(area);
    return area;
}

void TPDFView::setCursorForAreaOfInterest(int64_t area)
{
    if (area & (kAreaText | kAreaTextField))
        setCursor(Qt::IBeamCursor);
    else if (area & (kAreaLink | kAreaControl))
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

// --- the mouse ---

void TPDFView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton)) {
        areaOfInterestForMouse(event);
        return;
    }
    // A drag.
    event->accept();
    m_isDragging = true;
    const auto downPage = m_mouseDownPage.lock();
    if (!downPage || !m_document)
        return;
    const auto page = pageForPoint(event->position(), true);
    if (!page)
        return;
    const QPointF onPage = convertPointToPage(event->position(), page);
    if (page == downPage) {
        if (auto selection = page->selectionFromPoint(m_mouseDownPagePoint, onPage)) {
            QGuiApplication::restoreOverrideCursor();
            QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
            setCurrentSelection(selection);
        }
        return;
    }
    const uint64_t from = m_document->indexForPage(downPage);
    const uint64_t to = m_document->indexForPage(page);
    if (from >= m_document->pageCount() || to >= m_document->pageCount() || to < from)
        return;
    TPDFSelection::List parts;
    auto add = [&](std::shared_ptr<TPDFSelection> part) {
        if (part)
            parts.push_back(std::move(part));
    };
    add(downPage->selectionFromPoint(m_mouseDownPagePoint, QPointF(downPage->bounds().width(), 0)));
    for (uint64_t i = from + 1; i < to; ++i)
        add(wholePage(m_document->pageAtIndex(i)));
    add(page->selectionFromPoint(QPointF(0, page->bounds().height()), onPage));
    if (auto selection = joined(std::move(parts)))
        setCurrentSelection(selection);
}

void TPDFView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The platform counts clicks; here the view does: a press soon after the last one and near
    // it counts on.
    const QPointF at = event->globalPosition();
    const bool follows = m_clickCount > 0 &&
                         qint64(event->timestamp()) - m_lastPressTime <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                         (at - m_lastPressPoint).manhattanLength() <= QGuiApplication::styleHints()->startDragDistance();
    m_clickCount = follows ? m_clickCount + 1 : 1;
    m_lastPressTime = qint64(event->timestamp());
    m_lastPressPoint = at;
    mouseDown(event, m_clickCount);
}

// The platform sends the second press of a double click as its own event.
void TPDFView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TPDFView::mouseDown(QMouseEvent* event, int clickCount)
{
    // Clicks are handled while pages are still rendering: the text and the annotations under
    // the pointer do not wait for the tiles.
    setFocus(Qt::MouseFocusReason);
    focusFormField(nullptr);
    m_isDragging = false;
    if (freeTextView()) {
        commitEditAnnotationFreeText(nullptr);
        return;
    }
    if (dismissAVPlayerView())
        return;
    // A click on another field commits the one being edited and starts editing the other at
    // once; a click anywhere else only commits.
    const bool wasEditing = isEditFormText();
    if (wasEditing)
        commitEditFormText();
    const QPointF point = event->position();
    const auto page = pageForPoint(point, true);
    if (!page) {
        if (!wasEditing)
            setCurrentSelection(nullptr);
        return;
    }
    const QPointF onPage = convertPointToPage(point, page);
    m_mouseDownPage = page;
    m_mouseDownPagePoint = onPage;
    const bool mayClick = mouseDownIsClickAnnotationWithPoint(onPage, page);
    if (!page->annotations())
        page->reloadAnnotations();
    const auto annotation = page->annotationAtPoint(onPage);
    if (wasEditing && !std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation))
        return;
    if (annotation && mayClick && clickAnnotation(annotation, page))
        return;
    std::shared_ptr<TPDFSelection> selection;
    switch (clickCount) {
    case 2:
        if ((selection = page->selectionForWordAtPoint(onPage)))
            setCurrentSelection(selection);
        break;
    case 3:
        if ((selection = page->selectionForLineAtPoint(onPage)))
            setCurrentSelection(selection);
        break;
    default: setCurrentSelection(nullptr); break;
    }
}

bool TPDFView::clickAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page)
{
    const auto delegate = m_delegate.lock();
    if (auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(annotation)) {
        if (link->isHidden() || link->isAnnotationHidden())
            return false;
        if (const auto url = link->URL()) {
            if (!(delegate && delegate->PDFViewDidClickOnLink(this, *url)))
                openURL(QUrl(*url, QUrl::StrictMode));
        } else if (const auto destination = link->destination()) {
            goToPageIndex(destination->pageIndex(), true);
            if (m_document && uint64_t(destination->pageIndex()) < m_document->pageCount())
                goToTargetPoint(destination->point(), m_document->pageAtIndex(uint64_t(destination->pageIndex())), 1);
        }
        return true;
    }
    if (auto movie = std::dynamic_pointer_cast<TPDFMovieAnnotation>(annotation))
        return playMovie(movie, page);
    auto widget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation);
    if (!widget)
        return false;
    const bool drawHidden = isSuportDrawHidenWidget();
    const bool operable = widget->isHidden() ? drawHidden : (!widget->isAnnotationHidden() || drawHidden);
    if (!operable)
        return false;
    if (auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(widget)) {
        const int64_t type = button->controlType();
        if (type == 1 || type == 2) {
            toggleButtonWidget(button);
            // The keys go on from the button clicked: Space, Tab and, in a radio group, the arrows.
            focusFormField(button);
        } else if (type == 0) {
            const auto action = button->action();
            const int64_t count = m_document ? int64_t(m_document->pageCount()) : 0;
            const int64_t here = m_document ? int64_t(m_document->indexForPage(page)) : 0;
            if (auto goTo = std::dynamic_pointer_cast<TPDFGoToAction>(action)) {
                if (const auto destination = goTo->destination())
                    goToPageIndex(destination->pageIndex(), true);
            } else if (auto address = std::dynamic_pointer_cast<TPDFURLAction>(action)) {
                if (delegate)
                    delegate->PDFViewPerformURL(this, address->url().value_or(QString()));
            } else if (auto named = std::dynamic_pointer_cast<TPDFNamedAction>(action)) {
                switch (named->name()) {
                case TPDFNamedActionNextPage: goToPageIndex(here + 1, true); break;
                case TPDFNamedActionPreviousPage: goToPageIndex(here - 1, true); break;
                case TPDFNamedActionFirstPage: goToPageIndex(0, true); break;
                case TPDFNamedActionLastPage: goToPageIndex(count - 1, true); break;
                case TPDFNamedActionPrint:
                    if (delegate)
                        delegate->PDFViewPerformPrint(this);
                    break;
                default: break;
                }
            } else if (std::dynamic_pointer_cast<TPDFResetFormAction>(action)) {
                if (delegate)
                    delegate->PDFViewPerformReset(this);
            }
        }
        return true;
    }
    if (auto text = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(widget)) {
        commitEditFormText();
        editAnnotationTextWidget(text);
        return true;
    }
    if (auto choice = std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(widget)) {
        editAnnotationChoiceWidget(choice);
        // The click that opens a list box lands on the list it opens: it chooses that row, so
        // that one click chooses as on a list shown all the time.
        if (choice->isListChoice())
            if (TPDFChoiceWidgetView* editor = m_choiceWidgetView)
                editor->chooseRowAtGlobalPoint(m_lastPressPoint);
        return true;
    }
    return true;
}

void TPDFView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (!m_isDragging && isSupportSelSelectionWithEvent(event))
        if (auto image = creatImageCurrentSelectionForPoint(event->position()))
            setCurrentSelection(image);
    offerSelectionAsPrimary();
    QGuiApplication::restoreOverrideCursor();
    m_mouseDownPage.reset();
}

// As on any X11 desktop, text selected with the pointer or by select-all can be pasted with
// the middle button elsewhere. Only a new text selection takes the PRIMARY selection over.
void TPDFView::offerSelectionAsPrimary()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!m_currentSelection || m_currentSelection->selectionType() == kImageSelection || !clipboard->supportsSelection() ||
        !m_document || !m_document->allowsCopying() || m_primarySelection.lock() == m_currentSelection)
        return;
    m_primarySelection = m_currentSelection;
    clipboard->setMimeData(new orlo::ClipboardText(textWhenAsked(m_currentSelection)), QClipboard::Selection);
}

// --- commands ---

bool TPDFView::validateMenuItem(const orlo::MenuItemRef& item)
{
    if (item.action == QLatin1String("copy:"))
        return m_currentSelection && m_document && m_document->allowsCopying();
    return true;
}

void TPDFView::copy()
{
    // A document that forbids copying gives nothing to the clipboard, whatever is selected.
    if (!m_currentSelection || !m_document || !m_document->allowsCopying())
        return;
    // The clipboard offers the text; it goes over when a program pastes.
    const std::shared_ptr<TPDFSelection> selection = m_currentSelection;
    QGuiApplication::clipboard()->setMimeData(new orlo::ClipboardText(selection->heldTextLength() < kCopyInBackgroundLength
                                                                        ? textWhenAsked(selection)
                                                                        : textMadeInBackground(selection)));
}

void TPDFView::selectAll()
{
    cancelSelectAll();
    if (!m_document || m_document->pageCount() == 0) {
        QApplication::beep();
        return;
    }
    // Each page's entry is made from its count and text alone: its lines are worked out when the
    // page is drawn, and its page object when it is asked for.
    const std::weak_ptr<TPDFDocument> weak = m_document;
    m_selectAllReader = TPDFDocumentTextReader::start(m_document, this, [this, weak](auto pages) {
        m_selectAllReader.reset();
        const std::shared_ptr<TPDFDocument> document = weak.lock();
        if (!document || document != m_document)
            return;
        TPDFSelection::List parts;
        parts.reserve(pages.size());
        for (auto& page : pages)
            parts.push_back(TPDFSelection::createForPageAtIndex(document, page.index, TPDFRange{0, page.count},
                                                                std::move(page.text)));
        if (auto selection = joined(std::move(parts))) {
            setCurrentSelection(selection);
            offerSelectionAsPrimary();
        } else {
            QApplication::beep();
        }
    });
}

void TPDFView::cancelSelectAll()
{
    if (m_selectAllReader)
        m_selectAllReader->cancel();
    m_selectAllReader.reset();
}

bool TPDFView::focusNextPrevChild(bool next)
{
    // Tab on the field that has the keyboard goes on through the form, as it does in an editor.
    if (const auto field = keyboardField()) {
        editNextField(field, next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TPDFView::keyPressEvent(QKeyEvent* event)
{
    if (keyboardFieldKeyPress(event))
        return;
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    // Keys the view has no use for scroll the pages as in any scrolled view of the platform.
    if (m_scrollView && m_scrollView->scrollWithKey(event))
        return;
    QWidget::keyPressEvent(event);
}
