/*
 * Fills the widget with a vertical grey gradient placed by the window's top edge, then draws an
 * optional divider one pixel high. drawBackground() works on the painter its caller passes and
 * picks the colours afresh on each call, from whether the window is active.
 */
#include "tabstrip/BackgroundGradientView.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

struct Gradients {
    QLinearGradient active;
    QLinearGradient inactive;
    QColor activeStroke = Qt::black;
    QColor inactiveStroke = Qt::black;
};

// The four light styles (highlight, midtone, shadow, penumbra) lighten the 20 % grey base; the
// faded forms of an inactive window lighten it less.
const Gradients& gradients()
{
    static const Gradients built = [] {
        Gradients g;
        const qreal base = 0.2;
        const qreal plain[4] = {0.30, 0.20, 0.12, 0.06};
        const qreal faded[4] = {0.18, 0.12, 0.07, 0.03};
        for (int i = 0; i < 4; ++i) {
            // Stops stand at 0, 0.25, 0.5 and 0.75; the last colour holds from there on. The first
            // active grey is 0.2 + 0.30 = 0.5.
            const qreal stop = i * 0.25;
            g.active.setColorAt(stop, QColor::fromRgbF(base + plain[i], base + plain[i], base + plain[i]));
            g.inactive.setColorAt(stop, QColor::fromRgbF(base + faded[i], base + faded[i], base + faded[i]));
        }
        g.active.setSpread(QGradient::PadSpread);
        g.inactive.setSpread(QGradient::PadSpread);
        return g;
    }();
    return built;
}

}  // namespace

BackgroundGradientView::BackgroundGradientView(QWidget* parent) : QWidget(parent) {}

void BackgroundGradientView::setShowsDivider(bool shows)
{
    m_showsDivider = shows;
    update();
}

bool BackgroundGradientView::isWindowKey() const
{
    return window() && window()->isActiveWindow();
}

QColor BackgroundGradientView::strokeColor() const
{
    return isWindowKey() ? gradients().activeStroke : gradients().inactiveStroke;
}

void BackgroundGradientView::drawBackground(QPainter& painter)
{
    // A copy, because the end points differ for each widget while the colours are shared.
    QLinearGradient gradient = isWindowKey() ? gradients().active : gradients().inactive;
    // Window y-up: from 12 below the window's top to 100 further down.
    const QWidget* top = window();
    // A widget 40 below the window's top gets an origin y of -40, so its gradient runs from -28 to
    // 72 and joins that of the widget above.
    const QPoint origin = top ? mapFrom(top, QPoint(0, 0)) : QPoint(0, 0);
    gradient.setStart(0, origin.y() + 12);
    gradient.setFinalStop(0, origin.y() + 112);
    painter.fillRect(rect(), gradient);
    if (m_showsDivider) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(QRect(0, height() - 1, width(), 1), strokeColor());
    }
}
