// The pen: while the button is held the pointer's track is drawn over the page, smoothed as it
// comes; at release it becomes one ink annotation in the pen's look. Alt draws straight
// segments in the feedback.
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "page/TPDFPage.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

using Ink = TPDFInkAnnotationExtension;

// The stroke being drawn, in page space, painted through the view's conversion of its page.
class FreehandFeedback : public QWidget {
public:
    // Lies over the whole view but lets the mouse through, so the view keeps getting the moves
    // that extend the stroke. The pen's look is read once here and holds for the whole stroke.
    FreehandFeedback(TPDFListView& view, const std::shared_ptr<TPDFPage>& page)
        : QWidget(&view), m_view(&view), m_page(page)
    {
        setObjectName(QStringLiteral("TPDFListViewFreehandFeedback"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(view.rect());
        QColor color = Ink::defaultColor().toRgb();
        color.setAlphaF(float(Ink::defaultOpacity()));
        m_pen = QPen(color, Ink::defaultLineWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (Ink::defaultLineStyle() == 1) {
            QList<qreal> dashes;
            // Qt measures dashes in pen widths, so lengths are divided by the width: a dash of 6
            // with width 2 becomes 3. A width of 0 cannot be divided by and leaves them unchanged.
            for (double d : Ink::defaultDashPattern())
                dashes << (Ink::defaultLineWidth() > 0 ? d / Ink::defaultLineWidth() : d);
            m_pen.setDashPattern(dashes);
            // Round caps would reach into the gaps and make them look shorter.
            m_pen.setCapStyle(Qt::FlatCap);
        }
        // A child created after its parent is on screen stays hidden until it is shown.
        show();
        raise();
    }
    void setPath(const QPainterPath& path)
    {
        m_path = path;
        update();
    }
    const QPainterPath& path() const { return m_path; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_view || !m_page)
            return;
        // Page space → view space from three points of the view's own conversion.
        const QPointF o = m_view->convertPointFromPage(QPointF(0, 0), m_page);
        const QPointF x = m_view->convertPointFromPage(QPointF(1, 0), m_page) - o;
        const QPointF y = m_view->convertPointFromPage(QPointF(0, 1), m_page) - o;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The images of the page's origin and unit steps give the whole matrix. With o (10,800), x
        // (2,0) and y (0,-2), page point (5,5) is drawn at (20,790). The pen width is scaled along
        // with the path, so it is in page units as well.
        painter.setTransform(QTransform(x.x(), x.y(), y.x(), y.y(), o.x(), o.y()));
        painter.setPen(m_pen);
        painter.drawPath(m_path);
    }

private:
    QPointer<TPDFListView> m_view;
    std::shared_ptr<TPDFPage> m_page;
    QPainterPath m_path;
    QPen m_pen;
};

// Keeps two records of one stroke: m_path, smoothed or straightened, is what the feedback shows,
// and m_points, the plain positions, is what the annotation receives. A press that found no page
// makes the moves do nothing.
class FreehandGesture : public TPDFListViewGesture {
public:
    FreehandGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view)
    {
        std::tie(m_page, m_point) = view.pageAndPointForViewPoint(event->position(), true);
        m_optionHeld = event->modifiers() & Qt::AltModifier;
        m_breakRequested = m_optionHeld;
        // Every pointer position reaches the stroke: no compression of moves while drawing.
        m_compressed = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
        // This switch holds for the whole application. Every way the gesture ends goes through
        // removeFeedback, which turns it back on if it was on before.
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
        if (m_page)
            m_feedback = new FreehandFeedback(view, m_page);
    }
    ~FreehandGesture() override { removeFeedback(); }

    void move(const QPointF& pointer, Qt::KeyboardModifiers modifiers) override
    {
        if (!m_page)
            return;
        // Each move brings its own modifiers, so a change of Alt is noticed even without a
        // separate call.
        if ((modifiers & Qt::AltModifier) != m_optionHeld)
            modifiersChanged(modifiers);
        if (m_path.elementCount() == 0) {
            // The path starts at the press position, which m_point still holds on the first move.
            m_path.moveTo(m_point);
        } else if (m_breakRequested && m_path.elementCount() >= 2 &&
                   QPointF(m_path.elementAt(m_path.elementCount() - 2)) != m_point) {
            // Alt has changed: the last position is added once more before the new one, unless the
            // element before the last is already there, so the new segment starts from where the
            // pointer was.
            Ink::addPoint(m_point, m_path);
        }
        const QRectF bounds = m_page->bounds();
        const QPointF onPage = m_view.convertPointToPage(pointer, m_page);
        // A pointer beyond the page is held at its edge, so the stroke cannot leave the page.
        m_point = QPointF(std::clamp(onPage.x(), bounds.left(), bounds.right()),
                          std::clamp(onPage.y(), bounds.top(), bounds.bottom()));
        // While Alt stays down, the last element is stretched to the pointer. The first move after
        // a change adds an element instead, and that is the one later moves stretch.
        if (m_optionHeld && !m_breakRequested)
            straightenLastElement();
        else
            Ink::addPoint(m_point, m_path);
        m_points.push_back(m_point);
        if (m_feedback)
            m_feedback->setPath(m_path);
        m_previousOption = m_optionHeld;
        m_breakRequested = false;
    }
    void modifiersChanged(Qt::KeyboardModifiers modifiers) override
    {
        const bool held = modifiers & Qt::AltModifier;
        if (held == m_optionHeld)
            return;
        m_optionHeld = held;
        // Letting go of Alt asks for a break just when the last move was drawn with it held. The
        // next move clears the request.
        if (held || m_previousOption)
            m_breakRequested = true;
    }
    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        removeFeedback();
        // The pen goes back to selecting unless it keeps adding.
        m_view.resetMarkupAnnotationType();
        // A click without movement has no points and adds no annotation, though the tool has been
        // reset by then.
        if (!m_page || m_points.isEmpty())
            return;
        auto ink = Ink::initWithPDFListViewNoteWith(m_view.document());
        if (!ink) {
            if (!m_view.activeAnnotations().empty()) {
                m_view.updateActiveAnnotations({});
                m_view.setNeedsDisplayAnnotationViewForPage(m_page);
            }
            return;
        }
        ink->setPaths({m_points});
        m_view.addAnnotation(ink, m_page);
        m_view.setNeedsDisplayAnnotation(ink);
    }
    void abandon() override { removeFeedback(); }

private:
    // The last element's points all become the pointer; a curve keeps its first handle a third
    // of the way from the point before it towards the pointer.
    void straightenLastElement()
    {
        const int count = m_path.elementCount();
        if (count < 2) {
            m_path.lineTo(m_point);
            return;
        }
        const QPainterPath::Element last = m_path.elementAt(count - 1);
        // A curve takes three elements in a painter path: the first handle, the second handle and
        // the end, with the point before it at count - 4. From (0,0) to a pointer at (9,3) the
        // first handle becomes (3,1); all four points are in line, so the curve looks straight.
        if (last.type == QPainterPath::CurveToDataElement && count >= 4 &&
            m_path.elementAt(count - 3).type == QPainterPath::CurveToElement) {
            const QPointF before = m_path.elementAt(count - 4);
            const QPointF handle = before + (m_point - before) / 3;
            m_path.setElementPositionAt(count - 3, handle.x(), handle.y());
            m_path.setElementPositionAt(count - 2, m_point.x(), m_point.y());
            m_path.setElementPositionAt(count - 1, m_point.x(), m_point.y());
            return;
        }
        m_path.setElementPositionAt(count - 1, m_point.x(), m_point.y());
    }
    // May be called more than once, as release and then the destructor do: the flag and the
    // pointer are cleared the first time, so the second call has no effect.
    void removeFeedback()
    {
        if (m_compressed) {
            QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, true);
            m_compressed = false;
        }
        if (!m_feedback)
            return;
        QPointer<FreehandFeedback> feedback = m_feedback;
        m_feedback = nullptr;
        // The drawn stroke stays visible for 300 ms after the gesture. The timer has its own
        // guarded pointer, because the gesture may be gone by then, and the view may have deleted
        // the widget as its child.
        QTimer::singleShot(300, feedback, [feedback] {
            if (feedback)
                feedback->deleteLater();
        });
    }

    std::shared_ptr<TPDFPage> m_page;
    QPointF m_point;
    QPainterPath m_path;
    QList<QPointF> m_points;
    bool m_optionHeld = false, m_previousOption = false, m_breakRequested = false;
    bool m_compressed = false;
    QPointer<FreehandFeedback> m_feedback;
};

}  // namespace

void TPDFListView::doDrawFreehandNoteWithEvent(QMouseEvent* event)
{
    // Finishing comes first: if a running stroke were destroyed just by the assignment, its
    // destructor would turn move compression back on after the new gesture had turned it off.
    finishGesture();
    m_gesture = std::make_unique<FreehandGesture>(*this, event);
}
