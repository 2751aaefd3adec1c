#pragma once

#include "annotations/TPDFAnnotation.h"
#include "fonts/TPDFFont.h"

#include <QFont>
#include <QPointF>

struct VTQ_FREETEXT_DA;

// A redaction mark: the areas of a page to be removed, each four points, with the outline (/OC)
// and fill (/IC) colours and the overlay text left in their place once applied. Only the kit font,
// its size and how the mark draws are held; everything else is read from the file on each call.
// Wrapping a mark only reads it.
class TPDFRedactAnnotation : public TPDFAnnotation {
public:
    // A new mark in Helvetica 12, without colours or overlay text.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // Four points an area, in stored order; a mark without /QuadPoints is its rectangle (lower
    // left, lower right, upper left, upper right). Empty when unbound.
    std::vector<QPointF> quadrilateralPoints() const;
    // Stores the points and their bounding box as the rectangle, and rebuilds the appearance. An
    // empty list changes nothing.
    void setQuadrilateralPoints(const std::vector<QPointF>& points);
    // Fill and outline colours; none or a colour below 1% alpha removes them; alpha is not kept.
    std::optional<QColor> interiorColor() const;
    void setInteriorColor(const std::optional<QColor>& color);
    bool removeInteriorColor();
    std::optional<QColor> borderColor() const;
    void setBorderColor(const std::optional<QColor>& color);
    QString overlayText() const;
    void setOverlayText(const QString& text);
    // The overlay text's font, colour and alignment, through the default appearance.
    std::optional<QFont> font() const;
    void setFont(const std::optional<QFont>& font);
    std::optional<TPDFFont> cFont() const { return m_cFont; }
    void setCFont(const std::optional<TPDFFont>& font);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    std::optional<QColor> fontColor() const;
    void setFontColor(const std::optional<QColor>& color);
    // 0 left, 1 right, 2 centre; other values change nothing.
    int64_t alignment() const;
    void setAlignment(int64_t alignment);
    bool drawRedactionsAsRedacted() const { return m_drawRedactionsAsRedacted; }
    void setDrawRedactionsAsRedacted(bool redacted) { m_drawRedactionsAsRedacted = redacted; }

    // Removes the page content under the areas, as the mark says, and has the page read its text
    // and annotations again. Whether the engine applied the mark; the document's edited state is
    // left to the caller.
    bool applyRedaction();

    // The outline in the outline colour, stroked round each area.
    using TPDFAnnotation::updateAppearanceStream;
    void updateAppearanceStream() override;
    // Marked, or, with drawRedactionsAsRedacted, as it will look once applied: the areas filled
    // (black without a fill colour) and the overlay text over them.
    void drawWithBox(int64_t box, QPainter* context) override;

private:
    bool writeDefaultAppearance(const std::function<void(VTQ_FREETEXT_DA&)>& change);
    bool readDefaultAppearance(VTQ_FREETEXT_DA& da) const;
    std::vector<QRectF> areas() const;
    // The outline (/OC) or fill (/IC) colour.
    std::optional<QColor> readColor(bool outline) const;
    bool writeColor(bool outline, const std::optional<QColor>& color);

    std::optional<TPDFFont> m_cFont;
    double m_fontSize = 0;
    bool m_drawRedactionsAsRedacted = false;
};
