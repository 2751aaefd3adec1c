// The loupe of the magnifying tool: while the button is held a rounded window follows the
// pointer and shows the pages under it magnified. Alt, Ctrl, Meta and Shift change its size and
// power while it is shown; outside the visible pages it hides and the view scrolls.
#include "pdfview/TPDFListView.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFAnnotationGestureRules.h"
#include "pdfview/TPDFListViewAnimatedBorderlessWindow.h"
#include "view/TPDFScrollView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

#include <cmath>

namespace rules = TPDFAnnotationGestureRules;

namespace {

// The view's background, laid over black when it is see-through.
QColor loupeBackground(const QColor& color)
{
    // An opaque colour is returned as it is. Otherwise each channel is multiplied by alpha, which
    // is the same as painting over black: white at half alpha gives an opaque mid grey.
    if (color.alpha() == 255)
        return color;
    const double a = color.alphaF();
    return QColor::fromRgbF(float(color.redF() * a), float(color.greenF() * a), float(color.blueF() * a));
}

// Shows a finished picture inside a rounded outline; LoupeGesture draws the picture and decides
// place, size and visibility.
class LoupeWindow : public TPDFListViewAnimatedBorderlessWindow {
public:
    LoupeWindow(QWidget* parent, const QColor& background)
        : TPDFListViewAnimatedBorderlessWindow(parent, parent->rect()), m_background(background)
    {
        setObjectName(QStringLiteral("TPDFListViewLoupe"));
    }
    void setContents(const QImage& image)
    {
        m_contents = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // The outline is inset by 1 because a pen 2 wide reaches 1 to each side of its path;
        // without the inset its outer half would fall outside the window.
        outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
        painter.setClipPath(outline);
        // Painted under the picture, so the view's background shows wherever the picture has no
        // page.
        painter.fillRect(rect(), m_background);
        painter.drawImage(QRectF(rect()), m_contents);
        // The clip follows the middle of the outline, so it has to go before the outline is drawn
        // or it would cut the pen's outer half.
        painter.setClipping(false);
        painter.setPen(QPen(QColor::fromRgbF(0.2f, 0.2f, 0.2f), 2));
        painter.drawPath(outline);
    }

private:
    QColor m_background;
    QImage m_contents;
};

// One press of the magnifying tool. The constructor already shows the loupe, moves and modifier
// changes go through place(), and release, abandon and the destructor all end in finish().
class LoupeGesture : public TPDFListViewGesture {
public:
    LoupeGesture(TPDFListView& view, QMouseEvent* event, int clickCount)
        : TPDFListViewGesture(view),
          m_pressLevel(event->modifiers() & Qt::AltModifier ? 2 : clickCount),
          m_point(event->position()),
          m_cursor(view.cursor())
    {
        m_window = new LoupeWindow(&view, loupeBackground(view.backgroundColor()));
        // place() brings the window to the front only if it is hidden, so it has to start hidden.
        m_window->hide();
        // Must come before place(), which uses the level and power set here.
        applyModifiers(event->modifiers());
        place();
    }
    ~LoupeGesture() override { finish(); }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        // Skipped for unchanged modifiers, because applyModifiers goes through setMagnification
        // and would call the delegate and post a notification for each mouse move.
        if (modifiers != m_modifiers)
            applyModifiers(modifiers);
        m_point = point;
        place();
    }
    void modifiersChanged(Qt::KeyboardModifiers modifiers) override
    {
        // The pointer has not moved, so the loupe is placed again at the last known point with the
        // new size and power.
        applyModifiers(modifiers);
        place();
    }
    void release(const QPointF&, Qt::KeyboardModifiers) override { finish(); }
    void abandon() override { finish(); }

private:
    enum class Pointer { Unknown, Inside, Outside };

    // Alt, together with the level of the press, gives the loupe's size; Ctrl, Meta and Shift give
    // its power.
    void applyModifiers(Qt::KeyboardModifiers modifiers)
    {
        m_modifiers = modifiers;
        m_level = rules::loupeLevel(m_pressLevel, modifiers & Qt::AltModifier);
        m_power = rules::loupeMagnification(modifiers & Qt::ControlModifier, modifiers & Qt::MetaModifier,
                                            modifiers & Qt::ShiftModifier);
        m_view.setMagnification(m_power);
    }

    // The scroll view's viewport in the view's own coordinates. It leaves out the scroll bars, so
    // the loupe counts as outside when the pointer is over them.
    QRectF visibleContent() const
    {
        TPDFScrollView* scroll = m_view.documentView();
        if (!scroll)
            return QRectF(m_view.rect());
        const QWidget* port = scroll->viewport();
        return QRectF(QRect(port->mapTo(&m_view, QPoint(0, 0)), port->size()));
    }

    void place()
    {
        if (m_finished)
            return;
        const QRectF content = visibleContent();
        if (!content.contains(m_point)) {
            // The cursor and window change only on the step from inside to outside; further moves
            // outside find the state already set.
            if (m_state == Pointer::Inside) {
                m_view.setCursor(m_cursor);
                m_window->orderOut();
            }
            m_state = Pointer::Outside;
            return;
        }
        if (m_state != Pointer::Inside)
            m_view.setCursor(Qt::BlankCursor);
        m_state = Pointer::Inside;
        // The picture is drawn for the exact rectangle, while the window takes the whole-pixel
        // rectangle around it; paintEvent stretches the picture over the small difference.
        const QRectF loupe = rules::loupeRect(m_point, m_level, content);
        m_window->setContents(render(loupe));
        m_window->setGeometry(loupe.toAlignedRect());
        if (m_window->isHidden())
            m_window->orderFront();
    }

    // The pages under the loupe, drawn magnified about the pointer into a picture of its size.
    QImage render(const QRectF& loupe)
    {
        const auto document = m_view.document();
        const QPointF p = m_point;
        const double power = m_power;
        // View point → loupe picture point: about the pointer, by the power.
        QTransform toLoupe;
        // QTransform applies the last call first: pointer to origin, scale, then to the pointer's
        // place in the loupe. With the pointer at (100, 100), the loupe at (40, 60) and power 2,
        // the view point (110, 100) becomes (10, 0), (20, 0) and then (80, 40), while the pointer
        // itself lands on (60, 40).
        toLoupe.translate(p.x() - loupe.x(), p.y() - loupe.y());
        toLoupe.scale(power, power);
        toLoupe.translate(-p.x(), -p.y());
        // The way back, from a loupe corner to the view point shown there. With the same numbers
        // the corner (40, 60) shows (70, 80).
        const auto unmagnified = [&](const QPointF& corner) { return p + (corner - p) / power; };
        const double scale = m_view.scaleFactor();
        const bool shadow = m_view.displaysPageBreaks();
        // The shadow grows with power and zoom as the page does: at zoom 1 and power 2.5 it
        // spreads 10 and drops 2.5.
        const double blur = shadow ? 4 * power * scale : 0;
        const double drop = shadow ? power * scale : 0;
        const double backing = m_view.window() && m_view.window()->windowHandle()
                                   ? m_view.window()->windowHandle()->devicePixelRatio()
                                   : m_view.devicePixelRatioF();
        return TPDFListViewCursors::bitmapPDFListViewImageWithSize(loupe.size(), backing, [&](QPainter* painter, const QRectF& area) {
            if (!document)
                return;
            const auto first = m_view.pageForPoint(unmagnified(loupe.topLeft()), true);
            const auto last = m_view.pageForPoint(unmagnified(loupe.bottomRight()), true);
            if (!first || !last)
                return;
            // The pages at the two corners bound the loop, and the test against pageCount keeps it
            // inside the document whatever the indexes are.
            const uint64_t from = document->indexForPage(first), to = document->indexForPage(last);
            // Widened by the shadow's spread and moved up by its drop, so a page just outside the
            // loupe is still drawn when its shadow falls inside.
            const QRectF reach = area.adjusted(-blur, -blur, blur, blur).translated(0, -drop);
            for (uint64_t index = from; index <= to && index < document->pageCount(); ++index) {
                const auto page = document->pageAtIndex(index);
                if (!page)
                    continue;
                const QRectF onView = m_view.convertRectFromPage(page->boundsForBox(m_view.displayBox()), page).normalized();
                const QRectF r = toLoupe.mapRect(onView).normalized();
                if (!r.intersects(reach))
                    continue;
                // Shrunk to whole units so the paper's edges are sharp: 10.3 to 50.7 becomes 11 to
                // 50.
                const QRectF paper(std::ceil(r.left()), std::ceil(r.top()), std::floor(r.right()) - std::ceil(r.left()),
                                   std::floor(r.bottom()) - std::ceil(r.top()));
                if (paper.width() > 0 && paper.height() > 0) {
                    if (shadow)
                        for (int ring = 3; ring >= 1; --ring) {
                            // Three faint layers from the widest to the narrowest, so they add up
                            // and darken towards the page. A spread of 10 gives 10, 6.7 and 3.3.
                            const double grow = blur * ring / 3;
                            painter->fillRect(paper.adjusted(-grow, -grow, grow, grow).translated(0, drop),
                                              QColor(0, 0, 0, 18));
                        }
                    painter->fillRect(paper, Qt::white);
                }
                painter->save();
                // Combined with the painter's present transform, not put in its place. The clip on
                // the next line is therefore given in view coordinates.
                painter->setTransform(toLoupe, true);
                painter->setClipRect(onView, Qt::IntersectClip);
                // Moves to the page's corner and scales by the zoom, after which the page draws
                // itself at the magnified size and is not an enlarged screen picture.
                painter->translate(onView.topLeft());
                painter->scale(scale, scale);
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
                page->drawWithBox(m_view.displayBox(), painter);
                painter->restore();
            }
        });
    }

    // Can be reached several times, as release is followed by the destructor; m_finished lets the
    // work happen once and also stops a late place().
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        // Zero is what the view reports while no loupe is shown.
        m_view.setMagnification(0);
        if (m_window) {
            m_window->orderOut();
            m_window->deleteLater();
        }
        m_view.setCursor(m_cursor);
    }

    int m_pressLevel;
    int m_level = 1;
    double m_power = 2.5;
    QPointF m_point;
    QCursor m_cursor;
    Qt::KeyboardModifiers m_modifiers;
    // Unknown lets the first place() hide the cursor when inside, and leave it alone when outside.
    Pointer m_state = Pointer::Unknown;
    // The window is a child of the view, which may delete it first; the pointer then turns null
    // and finish() skips it.
    QPointer<LoupeWindow> m_window;
    bool m_finished = false;
};

}  // namespace

// The value is stored before the delegate is called, so a delegate that asks for the magnification
// gets the new one.
void TPDFListView::setMagnification(double value)
{
    m_magnification = value;
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewChangedMagnification(this);
    postToMain(kMagnificationChangedNotification);
}

void TPDFListView::doMagnifyWithEvent(QMouseEvent* event, int clickCount)
{
    // The old gesture has to end before the new one is built. Otherwise the new one could save the
    // blank cursor as the one to restore, and the old one's finish() would set the magnification
    // back to 0 under the new loupe.
    finishGesture();
    m_gesture = std::make_unique<LoupeGesture>(*this, event, std::max(1, clickCount));
}
