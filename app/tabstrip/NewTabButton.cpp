/*
 * Draws an image button whose clickable area is a slanted shape rather than its rectangle. One
 * path, built on first need, serves both hit tests and the centring of the image.
 */
#include "tabstrip/NewTabButton.h"

#include <QPainter>

NewTabButton::NewTabButton(QWidget* parent) : QAbstractButton(parent)
{
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
}

const QPainterPath& NewTabButton::pathForButton()
{
    // An empty path means not built yet. With a height of 28, (9, 7) becomes (9, 21) in Qt's
    // y-down coordinates.
    if (m_path.isEmpty()) {
        // The parallelogram is given y-up: (9, 7), (26, 7), (33, 23), (14, 23).
        auto up = [](double x, double y) { return QPointF(x, kHeight - y); };
        m_path.moveTo(up(9, 7));
        m_path.lineTo(up(26, 7));
        m_path.lineTo(up(33, 23));
        m_path.lineTo(up(14, 23));
        m_path.lineTo(up(9, 7));
        m_path.closeSubpath();
    }
    return m_path;
}

bool NewTabButton::pointIsOverButton(const QPoint& point)
{
    // Subtracting pos() turns the superview point into the button's own coordinates, which the
    // path uses.
    return pathForButton().contains(QPointF(point - pos()));
}

bool NewTabButton::hitButton(const QPoint& pos) const
{
    return const_cast<NewTabButton*>(this)->pathForButton().contains(QPointF(pos));
}

void NewTabButton::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void NewTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull())
        return;
    // The image sits in the middle of the slanted shape.
    const QPointF centre = pathForButton().boundingRect().center();
    const QSizeF size = m_image.size();
    // The shape's centre is (21, 13), not the widget's (18, 14).
    painter.drawImage(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                             size.height()),
                      m_image);
}
