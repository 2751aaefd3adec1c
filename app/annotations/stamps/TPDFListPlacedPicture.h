#pragma once

#include <QImage>
#include <QRectF>

#include <cstdint>
#include <memory>

class CStampSignatureObject;

// What a stamp or a saved signature placed from a list keeps besides its annotation: the list
// entry it came from, the picture it shows and the rectangle that picture fills unturned, and
// its quarter turn.
class TPDFListPlacedPicture {
public:
    const std::shared_ptr<CStampSignatureObject>& stamp() const { return m_stamp; }
    void setStamp(const std::shared_ptr<CStampSignatureObject>& stamp) { m_stamp = stamp; }
    QRectF borderBounds() const { return m_borderBounds; }
    void setBorderBounds(const QRectF& bounds) { m_borderBounds = bounds; }
    // Null for none.
    const QImage& pImage() const { return m_pImage; }
    void setPImage(const QImage& image) { m_pImage = image; }

    int64_t rotation() const { return m_rotation; }
    // Stores the quarter turn only.
    void set_rotation(int64_t degrees) { m_rotation = degrees; }

protected:
    // The size of the rectangle at the picture's proportions inside `bounds`.
    static QSizeF fittedSize(const QSizeF& bounds, const QImage& image)
    {
        const double r = double(image.width()) / image.height();
        const double w = bounds.width(), h = bounds.height();
        return w / h > r ? QSizeF(h * r, h) : QSizeF(w, w / r);
    }
    // That rectangle about the centre of `bounds`.
    static QRectF fittedAboutCentre(const QRectF& bounds, const QImage& image)
    {
        QRectF fitted(QPointF(), fittedSize(bounds.size(), image));
        fitted.moveCenter(bounds.center());
        return fitted;
    }
    static bool isQuarterTurn(int64_t degrees)
    {
        return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
    }

    std::shared_ptr<CStampSignatureObject> m_stamp;
    int64_t m_rotation = 0;
    QRectF m_borderBounds;
    QImage m_pImage;
};
