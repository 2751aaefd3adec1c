#include "page/TPDFPage.h"

#include "document/TPDFDocument.h"

TPDFPage::TPDFPage() = default;

TPDFPage::~TPDFPage()
{
    cancelDrawImage();
    m_document.reset();
}

std::shared_ptr<TPDFPage> TPDFPage::create(const std::shared_ptr<TPDFDocument>& document, uint64_t index)
{
    std::shared_ptr<TPDFPage> page = document ? document->pageClass() : std::make_shared<TPDFPage>();
    if (!page)
        return nullptr;
    page->initWithDocument(document, index);
    return page;
}

void TPDFPage::initWithDocument(const std::shared_ptr<TPDFDocument>& document, uint64_t)
{
    if (!document)
        return;
    m_document = document;
}

void TPDFPage::releaseEngineObjects()
{
    cancelDrawImage();
    m_hasEnginePage = false;
    m_document.reset();
}

QRectF TPDFPage::boundsForBox(TPDFDisplayBox) const { return {}; }

QRectF TPDFPage::bounds() const { return {}; }

QSizeF TPDFPage::size() const { return {}; }

QSizeF TPDFPage::cropSize() const
{
    if (!m_flagCropBounds)
        return size();
    if (m_rotation == 90 || m_rotation == 270)
        return {m_cropBounds.height(), m_cropBounds.width()};
    return m_cropBounds.size();
}

QRectF TPDFPage::displayRect(TPDFDisplayBox box) const
{
    if (box == kTPDFDisplayBoxContentCrop)
        return m_flagCropBounds ? m_cropBounds : bounds();
    if (box == kTPDFDisplayBoxPageBounds)
        return bounds();
    return boundsForBox(box);
}

QTransform TPDFPage::rotatedBoxTransform(const QRectF& box, int64_t rotation)
{
    const double l = box.left(), b = box.top(), r = box.left() + box.width(), t = box.top() + box.height();
    // QTransform(m11, m12, m21, m22, dx, dy) maps (x, y) to (m11 x + m21 y + dx, m12 x + m22 y + dy).
    switch (rotation) {
    case 0: return QTransform(1, 0, 0, 1, -l, -b);
    case 90: return QTransform(0, -1, 1, 0, -b, r);
    case 180: return QTransform(-1, 0, 0, -1, r, t);
    case 270: return QTransform(0, 1, -1, 0, t, -l);
    default: return {};
    }
}

QTransform TPDFPage::boxInRectTransform(const QRectF& box, int64_t rotation, const QRectF& rect)
{
    float w = static_cast<float>(box.width());
    float h = static_cast<float>(box.height());
    if (w == 0 || h == 0)
        return {};
    const QTransform rotate = rotatedBoxTransform(box, rotation);
    if (rotation == 90 || rotation == 270)
        std::swap(w, h);
    const float minX = static_cast<float>(rect.x()), maxX = static_cast<float>(rect.x() + rect.width());
    const float minY = static_cast<float>(rect.y()), maxY = static_cast<float>(rect.y() + rect.height());
    const double sx = (maxX - minX) / w;
    const double sy = (minY - maxY) / h;
    const QTransform scale(sx, 0, 0, sy, rect.x(), rect.y() + rect.height());
    return rotate * scale;  // rotation first, then the scale into the rectangle
}

QTransform TPDFPage::transformForBox(TPDFDisplayBox box) const
{
    if (!m_hasEnginePage)
        return {};
    return rotatedBoxTransform(displayRect(box), m_rotation);
}

QTransform TPDFPage::transformForBox(TPDFDisplayBox box, const QRectF& rect) const
{
    if (!m_hasEnginePage)
        return {};
    return boxInRectTransform(displayRect(box), m_rotation, rect);
}

QPointF TPDFPage::convertPointFromPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const
{
    return transformForBox(box, rect).map(point);
}

QRectF TPDFPage::convertRectFromPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const
{
    return transformForBox(box, rect).mapRect(bounds);
}

namespace {
QTransform inverseOrSame(const QTransform& transform)
{
    bool invertible = false;
    const QTransform inverse = transform.inverted(&invertible);
    return invertible ? inverse : transform;
}
}  // namespace

QPointF TPDFPage::convertPointToPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const
{
    return inverseOrSame(transformForBox(box, rect)).map(point);
}

QRectF TPDFPage::convertRectToPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const
{
    return inverseOrSame(transformForBox(box, rect)).mapRect(bounds);
}
