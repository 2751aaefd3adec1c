#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QList>
#include <QPointF>

#include <optional>

enum TPDFMarkupType : int64_t {
    TPDFMarkupTypeHighlight = 0,
    TPDFMarkupTypeStrikeOut = 1,
    TPDFMarkupTypeUnderline = 2,
    TPDFMarkupTypeSquiggly = 3,
};

// A text markup: highlight, strikeout, underline or squiggly, over quadrilaterals of four points
// each (upper left, upper right, lower left, lower right).
class TPDFMarkupAnnotation : public TPDFAnnotation {
public:
    // A highlight.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    // Made with the kind's colour from the kit settings and the markup opacity; a kind outside
    // 0..3 is a highlight without colour.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document, int64_t markupType);
    // A markup without quadrilaterals has none to draw: it is drawn from its appearance, as other
    // readers draw it, and stays on the page's list so that it can be deleted.
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // 0 Highlight, 1 StrikeOut, 2 Underline, 3 Squiggly; -1 when unbound or another kind.
    int64_t markupType() const;
    // Whole quadrilaterals as read or last written; none before.
    const std::optional<QList<QPointF>>& quadrilateralPoints() const { return m_quadrilateralPoints; }
    // Writes every point and the rectangle round them; nothing for an empty list.
    void setQuadrilateralPoints(const QList<QPointF>& points);
    // The marked text kept with the markup; empty when none, none when unbound.
    std::optional<QString> markupText() const;
    void setMarkupText(const std::optional<QString>& text);

    void drawWithBox(int64_t box, QPainter* context) override;

private:
    std::optional<QList<QPointF>> m_quadrilateralPoints;
};
