// Lining several annotations up, spreading them evenly, and the guides shown while one is
// dragged against the others.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "page/TPDFPage.h"
#include "annotations/drawing/TPDFListViewGeometry.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

template <class Kind>
bool is(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const Kind*>(&annotation) != nullptr;
}

bool near(double rotation, double target)
{
    return std::abs(rotation - target) < 0.1;
}

// Paints the guides over the pages; the pointer passes through it.
class GuideLayer : public QWidget {
public:
    explicit GuideLayer(TPDFListView* view) : QWidget(view), m_view(view)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_view)
            return;
        QPainter painter(this);
        QPen pen(TPDFListViewConfig::defaultManager().dragHoverColor, m_view->shapeLayerLineWidth());
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        for (const QLineF& line : m_view->shapeLayers())
            painter.drawLine(line);
    }

private:
    QPointer<TPDFListView> m_view;
};

// Candidates for lining up with A: links with links only, and neither links nor form fields
// otherwise.
bool isCandidate(const TPDFAnnotation& a, const TPDFAnnotation& c)
{
    // Compared by address: the dragged annotation sits in its own page's list and would otherwise
    // line up with itself.
    if (&a == &c)
        return false;
    if (is<TPDFLinkAnnotation>(a))
        return is<TPDFLinkAnnotation>(c);
    // A dragged form field ends up here as well, so it is compared with plain annotations and not
    // with other fields.
    return !is<TPDFLinkAnnotation>(c) && !is<TPDFWidgetAnnotation>(c);
}

// In page units, as annotation bounds are, and compared with a strict less-than: edges 0.4 apart
// line up, edges 0.5 apart do not.
constexpr double kAlignTolerance = 0.5;

}  // namespace

// --- aligning ---

int64_t TPDFListView::alignmentTypeForRotation(int64_t alignmentType, double pageRotation)
{
    double r = std::fmod(pageRotation, 360);
    if (r < 0)
        r += 360;
    // Each table is indexed by the requested type and gives the type to apply in page coordinates.
    // At 90, 0 (left edges) becomes 5 (top edges) and spreading swaps its axis, 6 for 7; at 180, 0
    // and 2 trade places, as do 3 and 5.
    static constexpr int64_t at90[] = {5, 1, 3, 0, 4, 2, 7, 6};
    static constexpr int64_t at180[] = {2, 1, 0, 5, 4, 3, 6, 7};
    static constexpr int64_t at270[] = {3, 1, 5, 2, 4, 0, 7, 6};
    // Must come before the lookups, since the tables have eight entries and a type outside 0 to 7
    // would index past them.
    if (alignmentType < 0 || alignmentType > 7)
        return alignmentType;
    if (near(r, 90))
        return at90[alignmentType];
    if (near(r, 180))
        return at180[alignmentType];
    if (near(r, 270))
        return at270[alignmentType];
    return alignmentType;
}

void TPDFListView::changeAnnotations(const AnnotationList& annotations, int64_t alignmentType)
{
    if (annotations.empty() || !annotations.front())
        return;
    const auto page = annotations.front()->page();
    changeAnnotations(annotations, alignmentType, page ? double(page->rotation()) : 0.0);
}

void TPDFListView::changeAnnotations(const AnnotationList& annotations, int64_t alignmentType, double pageRotation)
{
    if (annotations.empty())
        return;
    // One null entry cancels the whole command before anything is changed, so the code below can
    // use the entries unchecked.
    for (const auto& annotation : annotations)
        if (!annotation)
            return;
    const int64_t type = alignmentTypeForRotation(alignmentType, pageRotation);
    std::vector<QRectF> newBounds;
    if (type == 6 || type == 7) {
        applyDistributionWithRotation(annotations, type, pageRotation, newBounds);
        changeAnnotationsAlign(annotations, newBounds);
        return;
    }
    // The box around the whole selection supplies the target edges and centres, so when edges are
    // aligned the outermost annotation stays where it is.
    QRectF u = annotations.front()->bounds();
    for (const auto& annotation : annotations)
        u = rectUnion(u, annotation->bounds());
    for (const auto& annotation : annotations) {
        QRectF r = annotation->bounds();
        switch (type) {
        case 0: r.moveLeft(u.left()); break;
        // moveTop and moveLeft shift the rectangle without resizing it, so a centre is reached by
        // backing off half the size: with the union's centre at y 50 and a height of 20, the top
        // goes to 40.
        case 1: r.moveTop(u.center().y() - r.height() / 2); break;
        case 2: r.moveLeft(u.right() - r.width()); break;
        case 3: r.moveTop(u.bottom() - r.height()); break;
        case 4: r.moveLeft(u.center().x() - r.width() / 2); break;
        case 5: r.moveTop(u.top()); break;
        default: break;
        }
        newBounds.push_back(r);
    }
    changeAnnotationsAlign(annotations, newBounds);
}

// Evens out the gaps between neighbours along one axis, x for type 6 and y otherwise, while both
// ends of the union stay put. Widths of 10 at x 0, 12 and 90 total 30 in a span of 100; the gap is
// (100 - 30) / 2 = 35, so they land at 0, 45 and 90.
void TPDFListView::applyDistributionWithRotation(const AnnotationList& annotations, int64_t type, double,
                                                 std::vector<QRectF>& newBoundsArray)
{
    newBoundsArray.clear();
    for (const auto& annotation : annotations)
        newBoundsArray.push_back(annotation ? annotation->bounds() : QRectF());
    // With two or fewer there is no inner one to move, and leaving here also keeps a single one
    // from dividing by zero below.
    if (annotations.size() <= 2)
        return;
    const bool alongX = type == 6;
    const auto start = [alongX](const QRectF& r) { return alongX ? r.left() : r.top(); };
    const auto extent = [alongX](const QRectF& r) { return alongX ? r.width() : r.height(); };
    // Indexes are sorted, not rectangles, because changeAnnotationsAlign pairs bounds with
    // annotations by their place in the list.
    std::vector<size_t> order(annotations.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A strict order, ties kept in list order: sorting needs one that can say "equal".
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return start(newBoundsArray[a]) < start(newBoundsArray[b]);
    });
    QRectF u = newBoundsArray.front();
    double total = 0;
    for (const QRectF& r : newBoundsArray) {
        u = rectUnion(u, r);
        total += extent(r);
    }
    // Negative when the extents add up to more than the span; neighbours then overlap by equal
    // amounts.
    const double gap = (extent(u) - total) / double(annotations.size() - 1);
    double p = start(u);
    std::vector<QRectF> spread = newBoundsArray;
    for (const size_t i : order) {
        QRectF r = newBoundsArray[i];
        if (alongX)
            r.moveLeft(p);
        else
            r.moveTop(p);
        spread[i] = r;
        p += extent(r) + gap;
    }
    newBoundsArray = std::move(spread);
}

// Applies the bounds and registers its own inverse: undo calls this same method with the old
// bounds, and that call registers the redo.
void TPDFListView::changeAnnotationsAlign(const AnnotationList& annotations, const std::vector<QRectF>& newBounds)
{
    std::vector<QRectF> old;
    old.reserve(annotations.size());
    for (size_t i = 0; i < annotations.size(); ++i) {
        const auto& annotation = annotations[i];
        old.push_back(annotation ? annotation->bounds() : QRectF());
        if (annotation && i < newBounds.size())
            annotation->setBounds(newBounds[i]);
    }
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, annotations, old] {
        if (self)
            self->changeAnnotationsAlign(annotations, old);
    });
    setNeedsDisplayMultiAnnotations(annotations);
    update();
}

// --- guides ---

int64_t TPDFListView::isAlignedWithOtherForms(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // The dragged annotation's own page: on another visible page than the current one, the
    // current page's annotations are not its neighbours.
    const auto page = annotation ? annotation->page() : nullptr;
    if (!page || !page->annotations())
        return 0;
    const QRectF a = annotation->bounds();
    for (const auto& candidate : *page->annotations()) {
        if (!candidate || !isCandidate(*annotation, *candidate))
            continue;
        const QRectF c = candidate->bounds();
        // Page order decides between candidates and, within one, left comes before right, top and
        // bottom. The first match ends the search, so one number comes back even when several
        // edges line up.
        if (std::abs(a.left() - c.left()) < kAlignTolerance)
            return 2;
        if (std::abs(a.right() - c.right()) < kAlignTolerance)
            return 4;
        if (std::abs(a.top() - c.top()) < kAlignTolerance)
            return 1;
        if (std::abs(a.bottom() - c.bottom()) < kAlignTolerance)
            return 3;
    }
    return 0;
}

void TPDFListView::dragAnnotationReferenceLine(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    removeShapeLayer();
    if (!annotation || isAlignedWithOtherForms(annotation) == 0)
        return;
    const auto page = annotation->page();
    m_guideLineWidth = unitWidthOnPage(*this, page);
    // The guides follow all four sides of the dragged annotation, whichever edge matched; the
    // result of isAlignedWithOtherForms serves just as a yes or no.
    drawLineOfDashByCAShapeLayer(convertRectFromPage(annotation->bounds(), page));
}

void TPDFListView::drawLineOfDashByCAShapeLayer(const QRectF& rect)
{
    const double W = width(), H = height();
    const double x = rect.left(), y = rect.top(), w = rect.width(), h = rect.height();
    // Each line reaches one view size before the corner and two after it, enough to cross the
    // whole view: at x 100 in a view 800 wide it runs from -700 to 1700.
    m_guideLines = {
        QLineF(x - W, y, x + 2 * W, y),          // top
        QLineF(x - W, y + h, x + 2 * W, y + h),  // bottom
        QLineF(x, y - H, x, y + 2 * H),          // left
        QLineF(x + w, y - H, x + w, y + 2 * H),  // right
    };
    // Made on first use and owned by the view as its child; removeShapeLayer just hides it, ready
    // for the next drag.
    if (!m_guideLayer)
        m_guideLayer = new GuideLayer(this);
    // Must be set before the shift below, which reads the layer's final position in whole pixels.
    m_guideLayer->setGeometry(rect.adjusted(-W, -H, W, H).toAlignedRect().united(this->rect()));
    // The layer paints in its own coordinates.
    const QPointF shift = -QPointF(m_guideLayer->geometry().topLeft());
    for (QLineF& line : m_guideLines)
        line.translate(shift);
    m_guideLayer->raise();
    m_guideLayer->show();
    m_guideLayer->update();
}

void TPDFListView::removeShapeLayer()
{
    m_guideLines.clear();
    if (m_guideLayer)
        m_guideLayer->hide();
}

// Tests the active annotation against the given page, with left and bottom edges alone counting.
bool TPDFListView::isAlignedOtherAnnotationWithPage(const std::shared_ptr<TPDFPage>& page)
{
    const auto active = activeAnnotation();
    if (!active || !page || !page->annotations())
        return false;
    const QRectF a = active->bounds();
    for (const auto& candidate : *page->annotations()) {
        if (!candidate || !isCandidate(*active, *candidate))
            continue;
        const QRectF c = candidate->bounds();
        if (std::abs(a.left() - c.left()) < kAlignTolerance || std::abs(a.bottom() - c.bottom()) < kAlignTolerance)
            return true;
    }
    return false;
}

// Gives the guide lines as a flat list, two points per line. A body drag yields all four sides,
// eight points; a handle is a bit mask, so a corner such as MinX with MinY yields the left
// vertical and then the top horizontal, four points.
std::vector<QPointF> TPDFListView::dragHoverPointsForRect(const QRectF& r, const std::shared_ptr<TPDFPage>& page,
                                                          int64_t resizeHandle)
{
    const QRectF bounds = page ? page->bounds() : QRectF();
    const double X = bounds.right(), Y = bounds.bottom();
    const auto horizontal = [X](double y) { return std::pair{QPointF(0, y), QPointF(X, y)}; };
    const auto vertical = [Y](double x) { return std::pair{QPointF(x, 0), QPointF(x, Y)}; };
    std::vector<std::pair<QPointF, QPointF>> segments;
    if (resizeHandle == kTPDFResizeHandleBody) {
        segments = {horizontal(r.top()), horizontal(r.bottom()), vertical(r.left()), vertical(r.right())};
    } else {
        if (resizeHandle & kTPDFResizeHandleMinX)
            segments.push_back(vertical(r.left()));
        if (resizeHandle & kTPDFResizeHandleMaxX)
            segments.push_back(vertical(r.right()));
        if (resizeHandle & kTPDFResizeHandleMinY)
            segments.push_back(horizontal(r.top()));
        if (resizeHandle & kTPDFResizeHandleMaxY)
            segments.push_back(horizontal(r.bottom()));
    }
    std::vector<QPointF> points;
    for (const auto& [a, b] : segments) {
        points.push_back(a);
        points.push_back(b);
    }
    return points;
}

QImage TPDFListView::dotImageWithColor(const QColor& color, const QSizeF& size)
{
    return TPDFListViewCursors::bitmapImageWithSize(size, [&](QPainter* p, const QRectF& rect) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(color);
        p->drawEllipse(rect);
    });
}
