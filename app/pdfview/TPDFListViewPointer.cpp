// Geometry edits of the page view: turning, moving, handle dragging, page resizing and zooming
// to a rectangle, each with its undo.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "view/TPDFScrollView.h"

#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include <cmath>
#include <set>
#include <utility>

namespace {

// The test is a dynamic_cast, so an annotation of a class derived from Kind matches as well as one
// of Kind itself.
template <class Kind>
bool is(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const Kind*>(&annotation) != nullptr;
}

// Two tests count as a form: the widget class, or the word of the annotation's extension, which
// can claim one of another class.
bool isForm(const TPDFAnnotation& annotation)
{
    return is<TPDFWidgetAnnotation>(annotation) || TPDFAnnotationExtension::extensionFor(annotation).isForm(annotation);
}

// Runs on the main queue after the delay while the view lives.
void after(TPDFListView* view, int ms, std::function<void(TPDFListView&)> work)
{
    // The weak pointer is checked again when the timer fires, and the view is also the timer's
    // context, so the work is dropped if the view is destroyed during the delay.
    QPointer<TPDFListView> alive(view);
    QTimer::singleShot(ms, view, [alive, work = std::move(work)] {
        if (alive)
            work(*alive);
    });
}

}  // namespace

// Has to run before the first handle drag, because dragAnnotation() starts the timer made here
// without testing it for null.
void TPDFListView::setUpPointerHandling()
{
    setAcceptDrops(true);
    m_dragFinishTimer = new QTimer(this);
    m_dragFinishTimer->setSingleShot(true);
    // Each drag step restarts this single shot, so the finish runs once, 150 ms after the last
    // step, and not between steps that follow faster than that.
    m_dragFinishTimer->setInterval(150);
    connect(m_dragFinishTimer, &QTimer::timeout, this, [this] { dragAnnotationFinish(); });
    m_pointerObservers.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFViewPageChangedNotification), this,
        [this](const orlo::Notification&) { handlePageChangedNotification(); }));
}

// Turns to an absolute angle and registers a call of itself with the former one. Run as an undo,
// that call registers the opposite turn, which becomes the redo. The fraction is cut toward zero:
// 89.9 is stored as 89 and -89.9 as -89.
void TPDFListView::rotateAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, double rotateAngle)
{
    if (!annotation)
        return;
    // Has to be read before the update below overwrites it, or the undo would turn to the new
    // angle.
    const int64_t old = annotation->annotationRotation();
    annotation->updateAnnotationRotation(int64_t(std::trunc(rotateAngle)));
    // The undo step keeps the annotation alive through its shared pointer but holds the view
    // weakly, so a step that outlives the view does nothing.
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, annotation, old] {
        if (self)
            self->rotateAnnotation(annotation, double(old));
    });
    undoManager().setActionName(appLocalizedString(kRotateAnnotationActionName));
    setNeedsDisplayAnnotation(annotation);
}

// Registers the same move with the offset negated: a move by (10, -4) is followed on undo by one
// of (-10, 4), and that call registers the redo in turn.
void TPDFListView::moveAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation,
                                  const std::shared_ptr<TPDFPage>& newActivePage, const QPointF& offset)
{
    if (!annotation)
        return;
    annotation->moveAnnotationWithActivePage(newActivePage, offset);
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, annotation, newActivePage, offset] {
        if (self)
            self->moveAnnotation(annotation, newActivePage, -offset);
    });
    setNeedsDisplayAnnotation(annotation);
}

// Moves a group as one undo step. The annotations may lie on different pages, so each is moved
// against its own page, and null entries are passed over here.
void TPDFListView::moveAnnotations(const AnnotationList& annotations, const QPointF& offset)
{
    for (const auto& annotation : annotations)
        if (annotation)
            annotation->moveAnnotationWithActivePage(annotation->page(), offset);
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, annotations, offset] {
        if (self)
            self->moveAnnotations(annotations, -offset);
    });
    setNeedsDisplayMultiAnnotations(annotations);
}

// One step of a handle drag, called repeatedly while the pointer moves. Each step registers an
// undo that drags the handle back to where the gesture began, not to the step before. Points and
// index are also kept in members so that dragAnnotationFinish() can repeat the last step.
void TPDFListView::dragAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const QPointF& currentPagePoint,
                                  int64_t draggedIndex)
{
    if (!annotation)
        return;
    // The handle's position is copied out before the annotation is dragged further down, since the
    // points held here describe the shape as it was before this step.
    const auto& points = annotation->saveRectRotationPoints();
    QPointF handle;
    if (points && draggedIndex >= 0 && size_t(draggedIndex) < points->size())
        handle = (*points)[size_t(draggedIndex)];
    // A gesture clears the finish flag at its press, so it marks its start apart.
    if (m_isResizeFinish || std::exchange(m_handleDragStarts, false)) {
        // Set on the first step of a gesture and left alone by the later ones. A handle dragged
        // from (100, 100) through (120, 110) to (150, 130) thus registers (100, 100) as the point
        // to return to in all its steps.
        m_resizeStartPoint = handle;
        m_isResizeFinish = false;
    }
    m_resizeAnnotation = annotation;
    m_resizePoint = currentPagePoint;
    m_resizeAnnotationHandleIndex = draggedIndex;
    annotation->dragAnnotationWithCurrentPagePoint(currentPagePoint, draggedIndex);
    QPointer<TPDFListView> self(this);
    // Copied into a local so the undo keeps this gesture's start; the member is overwritten by the
    // next gesture.
    const QPointF start = m_resizeStartPoint;
    undoManager().registerUndo(this, [self, annotation, start, draggedIndex] {
        if (self)
            self->dragAnnotation(annotation, start, draggedIndex);
    });
    // Only this drag's own finish is put off; other delayed work of the view keeps its time.
    m_dragFinishTimer->start();
}

// Ends a handle drag by applying its last point once more. It is reached from the timer, and
// stopping the timer first means a direct call is not followed by a second finish.
void TPDFListView::dragAnnotationFinish()
{
    m_dragFinishTimer->stop();
    // The flag goes up 200 ms late. Until then a further drag step still counts as part of the
    // same gesture and keeps its start point, unless m_handleDragStarts marks a new one.
    after(this, 200, [](TPDFListView& view) { view.m_isResizeFinish = true; });
    // The annotation is held weakly between steps. If it has gone by now the last step is skipped,
    // while the flag above is still raised.
    if (auto annotation = m_resizeAnnotation.lock()) {
        annotation->dragAnnotationWithCurrentPagePoint(m_resizePoint, m_resizeAnnotationHandleIndex);
        setNeedsDisplayAnnotation(activeAnnotation());
    }
}

namespace {

// The order is relied on: resizePage() treats entry 0 as the media box, entry 1 as the crop box
// and the rest as boxes to clip, and setPageBoxes() writes them in this sequence.
constexpr TPDFDisplayBox kPageBoxes[] = {kTPDFDisplayBoxMediaBox, kTPDFDisplayBoxCropBox, kTPDFDisplayBoxBleedBox,
                                         kTPDFDisplayBoxTrimBox, kTPDFDisplayBoxArtBox};

// An undo step keeps page numbers, not page objects: the document may have let go of the
// objects by the time the step is undone, and a page it makes again is another object.
std::vector<uint64_t> indexesOf(const std::shared_ptr<TPDFDocument>& document,
                                const std::vector<std::shared_ptr<TPDFPage>>& pages)
{
    // A missing page or document yields UINT64_MAX instead of being dropped, so that entry i here
    // still belongs to entry i of the box and size lists.
    std::vector<uint64_t> indexes;
    for (const auto& page : pages)
        indexes.push_back(document && page ? document->indexForPage(page) : UINT64_MAX);
    return indexes;
}

std::vector<std::shared_ptr<TPDFPage>> pagesAt(const std::shared_ptr<TPDFDocument>& document,
                                               const std::vector<uint64_t>& indexes)
{
    // An index past the end, UINT64_MAX included, gives a null page in its place. setPageBoxes()
    // skips nulls, so a page removed since the edit does not shift the others.
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (const uint64_t index : indexes)
        pages.push_back(document && index < document->pageCount() ? document->pageAtIndex(index) : nullptr);
    return pages;
}

}  // namespace

// Takes one rectangle per page in the same order; if the counts differ, nothing changes and no
// undo is registered. Its undo is putPageBoxes() with the old boxes, whose own undo is this method
// with the same sizes, so undo and redo alternate between the two.
void TPDFListView::resizePage(const std::vector<std::shared_ptr<TPDFPage>>& pages, const QVariantList& newPageSize)
{
    if (pages.size() != size_t(newPageSize.size()))
        return;
    // All five boxes of each page are saved before the first write, because the new media box
    // alone could not tell where the others had been. A null page contributes five null rectangles
    // to keep the lists parallel.
    std::vector<std::vector<QRectF>> old;
    for (const auto& page : pages) {
        std::vector<QRectF> boxes;
        for (const TPDFDisplayBox box : kPageBoxes)
            boxes.push_back(page ? page->boundsForBox(box) : QRectF());
        old.push_back(std::move(boxes));
    }
    std::vector<std::vector<QRectF>> resized = old;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QVariant& value = newPageSize[qsizetype(i)];
        if (!pages[i] || value.typeId() != QMetaType::QRectF) {
            // An empty list tells setPageBoxes() to leave the page alone. The variant must hold
            // exactly a QRectF; a QRect or a QSizeF is not converted.
            resized[i].clear();
            continue;
        }
        // The size asked for is what the page shows: a crop gives way to it. What the other
        // boxes mark on the content stays where it is, inside the new page.
        const QRectF media = value.toRectF().normalized();
        resized[i][0] = media;
        resized[i][1] = media;
        // With a new media box of (0, 0, 400, 400), a trim box of (10, 10, 580, 780) is clipped to
        // (10, 10, 390, 390). A box with nothing left inside the new page, or one that equalled
        // the old crop box and so marked nothing of its own, becomes the new media box.
        for (size_t box = 2; box < resized[i].size(); ++box) {
            const QRectF clipped = resized[i][box].intersected(media);
            resized[i][box] = clipped.isEmpty() || resized[i][box] == old[i][1] ? media : clipped;
        }
    }
    QPointer<TPDFListView> self(this);
    const std::vector<uint64_t> indexes = indexesOf(document(), pages);
    setPageBoxes(pages, resized, [self, indexes, old, newPageSize] {
        if (self)
            self->putPageBoxes(pagesAt(self->document(), indexes), old, newPageSize);
    });
}

// Writes saved boxes back exactly as they were, without the clipping of resizePage(). Redo then
// computes the new boxes afresh from these restored ones.
void TPDFListView::putPageBoxes(const std::vector<std::shared_ptr<TPDFPage>>& pages,
                                const std::vector<std::vector<QRectF>>& boxes, const QVariantList& sizes)
{
    QPointer<TPDFListView> self(this);
    const std::vector<uint64_t> indexes = indexesOf(document(), pages);
    setPageBoxes(pages, boxes, [self, indexes, sizes] {
        if (self)
            self->resizePage(pagesAt(self->document(), indexes), sizes);
    });
}

// The shared write path of resizing and its undo. The caller supplies the step that reverses it,
// already holding the boxes or sizes it needs, so it can be registered before the pages change.
void TPDFListView::setPageBoxes(const std::vector<std::shared_ptr<TPDFPage>>& pages,
                                const std::vector<std::vector<QRectF>>& boxes, std::function<void()> undo)
{
    undoManager().registerUndo(this, std::move(undo));
    undoManager().setActionName(appLocalizedString(kResizePageActionName));
    QList<uint64_t> changed;
    const auto document = this->document();
    for (size_t i = 0; i < pages.size() && i < boxes.size(); ++i) {
        if (!pages[i] || boxes[i].empty())
            continue;
        // The media box goes first and is set even when unchanged. The others are compared with
        // what the page reports after that, and set where they differ.
        for (size_t box = 0; box < boxes[i].size() && box < std::size(kPageBoxes); ++box)
            if (box == 0 || pages[i]->boundsForBox(kPageBoxes[box]) != boxes[i][box])
                pages[i]->setBoundsForBox(boxes[i][box], kPageBoxes[box]);
        if (document) {
            const uint64_t index = document->indexForPage(pages[i]);
            // The list may name a page twice, and its thumbnail needs one reload; an index outside
            // the document is left out.
            if (index < document->pageCount() && !changed.contains(index))
                changed << index;
        }
    }
    // Posted once per call, after the loop, so an observer that reads several pages finds all
    // their new boxes in place.
    orlo::NotificationCenter::defaultCenter().post(kPageResizeFinishedNotification, this);
    // The delayed reload must not keep a closed document alive. It also goes to the document that
    // was resized, even if the view shows another one half a second later.
    std::weak_ptr<TPDFDocument> weakDocument = document;
    after(this, 500, [changed, weakDocument](TPDFListView& view) {
        if (auto doc = weakDocument.lock(); doc && view.m_thumbnailReloader)
            view.m_thumbnailReloader(doc, changed);
    });
}

// Scales so the whole rectangle fits the view, then scrolls to it. An empty rectangle is refused
// because its width and height are divisors below.
void TPDFListView::zoomToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    if (rect.isEmpty())
        return;
    double w = width(), h = height();
    // Scroll bars that stay on screen take their width from the view; overlay ones do not.
    const bool legacy = !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
    const double scroller = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (legacy) {
        w -= scroller;
        h -= scroller;
    }
    // Picks the smaller of the two ratios, comparing by cross multiplication. For a 200 by 100
    // rectangle in an 800 by 600 view, 200 * 600 is not below 800 * 100, so the width decides and
    // the scale is 4; the height's ratio of 6 would cut off the sides.
    const auto scaleFor = [&rect](double width, double height) {
        return rect.width() * height < width * rect.height() ? height / rect.height() : width / rect.width();
    };
    setScaleFactor(scaleFor(w, h));
    if (legacy) {
        if (TPDFScrollView* scroll = documentView()) {
            const bool vertical = scroll->verticalScrollBar() && scroll->verticalScrollBar()->isVisible();
            const bool horizontal = scroll->horizontalScrollBar() && scroll->horizontalScrollBar()->isVisible();
            if (!(vertical && horizontal)) {
                if (vertical)
                    w -= scroller;
                if (horizontal)
                    h -= scroller;
                setScaleFactor(scaleFor(w, h));
            }
        }
    }
    goToRect(rect, page, false);
    // QRectF::bottom() is the larger y. With y running up the page, as in PDF, the point is the
    // rectangle's upper left corner.
    after(this, 100, [rect, page](TPDFListView& view) {
        view.goToTargetPoint(QPointF(rect.left(), rect.bottom()), page, 1);
    });
}

// Tells whether the current tool may work on this annotation. Modes 6, 8 and 9 accept one kind
// each, mode 4 depends on the chosen type, and modes not listed accept anything but null.
bool TPDFListView::consistentTypeWithAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation) const
{
    if (!annotation)
        return false;
    const TPDFAnnotation& a = *annotation;
    switch (m_toolMode) {
    case 6: return isForm(a);
    case 9: return is<TPDFRedactAnnotation>(a);
    case 4:
        // Markup goes with a markup type or with no type chosen; the last return of this case
        // turns that round for the remaining annotations, which are refused while a markup type is
        // chosen.
        if (is<TPDFMarkupAnnotation>(a))
            return isMarkupAnnotationType(m_annotationType) || m_annotationType == 0;
        if (isForm(a) || is<TPDFLinkAnnotation>(a))
            return false;
        return !isMarkupAnnotationType(m_annotationType);
    case 8: return is<TPDFLinkAnnotation>(a);
    // In these modes no annotation matches, whatever its kind.
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 10:
    case 11:
    case 12:
    case 13: return false;
    default: return true;
    }
}

void TPDFListView::handlePageChangedNotification()
{
    const int64_t mode = displayViewMode();
    // The single-page and two-page layouts, continuous or not.
    if (mode >= 0 && mode <= 3)
        resetPDFToolTipRectsForAfterDelay();
    // Reset on a page change in any display mode, unlike the tool tips above.
    m_copyCount = 0;
}

// Starting a running timer restarts it, so a burst of page changes costs one rebuild. Changes at
// 0, 400 and 900 ms lead to a single rebuild at about 1900 ms.
void TPDFListView::resetPDFToolTipRectsForAfterDelay()
{
    if (!m_toolTipRebuildTimer) {
        m_toolTipRebuildTimer = new QTimer(this);
        m_toolTipRebuildTimer->setSingleShot(true);
        m_toolTipRebuildTimer->setInterval(1000);
        connect(m_toolTipRebuildTimer, &QTimer::timeout, this, [this] { resetPDFToolTipRects(); });
    }
    m_toolTipRebuildTimer->start();
}
