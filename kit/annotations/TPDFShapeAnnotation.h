#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QPen>

// What rectangles and ellipses share: the fill with its own opacity and the border effect.
class TPDFShapeAnnotation : public TPDFAnnotation {
public:
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;
    // Made with the kit's shape settings: colour and opacity when borders are drawn, fill and its
    // opacity when fills are, the thickness, and a solid border effect.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);

    // Regenerates the appearance only when the size changes by 0.001 or more.
    void setBounds(const QRectF& bounds) override;
    // /ca, the fill's opacity; 1 when the file has none.
    double interiorOpacity() const { return m_interiorOpacity; }
    void setInteriorOpacity(double opacity);
    // /IC, held opaque; none without a fill. A colour below 1% alpha removes the fill.
    std::optional<QColor> interiorColor() const { return m_interiorColor; }
    void setInteriorColor(const std::optional<QColor>& color);
    // Beside the base's keys: "interiorColor".
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;
    bool removeInteriorColor();
    TPDFBorderEffect borderEffect() const { return m_borderEffect; }
    // An intensity outside 0..2 is written as 0, any type but 1 as no effect.
    bool setBorderEffect(const TPDFBorderEffect& effect);

protected:
    // The fill colour with the fill opacity, when there is a fill to paint.
    std::optional<QColor> fillColor() const;
    // The outline's pen: the colour at the annotation's opacity (the painter's own colour without
    // one) and the border width; dashed as a dashed border is, unless the outline is cloudy.
    QPen outlinePen(QPainter* context) const;
    bool isCloudy() const { return m_borderEffect.borderEffectType == 1; }
    static QRectF insetBy(const QRectF& r, double d)
    {
        return QRectF(r.x() + d, r.y() + d, r.width() - 2 * d, r.height() - 2 * d);
    }

    double m_interiorOpacity = 1;
    std::optional<QColor> m_interiorColor;
    TPDFBorderEffect m_borderEffect;
};
