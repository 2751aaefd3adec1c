/*
 * Works on a redaction mark whose state lives mostly in the engine's annotation: getters read it
 * afresh, and setters write it and rebuild the appearance when the write succeeds. Engine calls go
 * through onEngine, with results handed back in locals that the lambdas capture. Font, size and
 * text colour share one default appearance record, edited through writeDefaultAppearance. Drawing
 * either leaves the mark to the base or previews the applied result, and applyRedaction has the
 * engine carry it out.
 */
#include "annotations/TPDFRedactAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "page/TPDFPage.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Reduces a colour to what the mark can store. Red at alpha 0.5 becomes plain red, while red at
// alpha 0.005 is under the 0.01 limit and counts as no colour, which writeColor turns into a
// removal.
std::optional<QColor> opaqueOrNone(const std::optional<QColor>& color)
{
    if (!color)
        return std::nullopt;
    const QColor rgb = color->toRgb();
    if (rgb.alphaF() < 0.01)
        return std::nullopt;
    return QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF());
}

}  // namespace

bool TPDFRedactAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    m_drawRedactionsAsRedacted = false;
    // setFont writes name and size to the default appearance but leaves the held members alone, so
    // setFontSize follows to fill m_fontSize and m_cFont is set directly.
    setFont(platformFont(QStringLiteral("Helvetica"), 12));
    setFontSize(12);
    m_cFont = TPDFFont(QStringLiteral("Helvetica"), QString());
    return true;
}

void TPDFRedactAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFAnnotation::initWithAnnotation(annotation);
    // Cleared before the read, so that without an annotation or a readable default appearance the
    // mark reports no kit font and size 0, not values from an earlier one.
    m_cFont.reset();
    m_fontSize = 0;
    if (!annotation)
        return;
    VTQ_FREETEXT_DA da;
    int ok = 0;
    onEngine([&] { ok = annotation->GetFreetextDa(&da); });
    if (ok) {
        m_cFont = da.fontName.empty() ? TPDFFont(QStringLiteral("Helvetica"), QString())
                                      : TPDFFont::mappingFontWithFontString(QString::fromStdString(da.fontName));
        m_fontSize = da.fontSize;
    }
}

void TPDFRedactAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    // Size and font go through the setters so that they reach this mark's own default appearance.
    // A source without a kit font leaves the font here as it was.
    if (const auto* mark = dynamic_cast<const TPDFRedactAnnotation*>(&source)) {
        setFontSize(mark->m_fontSize);
        setCFont(mark->m_cFont);
    }
}

std::vector<QPointF> TPDFRedactAnnotation::quadrilateralPoints() const
{
    if (!m_annotation)
        return {};
    std::vector<_VTQ_POINT> stored;
    onEngine([&] { stored = m_annotation->GetQuadPoints(); });
    std::vector<QPointF> points;
    if (stored.empty()) {
        // The mark is its rectangle.
        const QRectF r = bounds().normalized();
        if (r.isEmpty())
            return {};
        // With y running up the page, QRectF's top is the lower edge: a rectangle from (10, 20) to
        // (110, 40) gives (10, 20), (110, 20), (10, 40), (110, 40).
        return {r.topLeft(), QPointF(r.right(), r.top()), QPointF(r.left(), r.bottom()), r.bottomRight()};
    }
    // Whole groups of four count: ten stored points give eight here, and the last two are dropped.
    for (size_t i = 0; i + 4 <= stored.size(); i += 4)
        for (size_t k = i; k < i + 4; ++k)
            points.emplace_back(stored[k].x, stored[k].y);
    return points;
}

void TPDFRedactAnnotation::setQuadrilateralPoints(const std::vector<QPointF>& points)
{
    if (!m_annotation || points.empty())
        return;
    std::vector<_VTQ_POINT> stored;
    // The box grows from the first point, so the list must not be empty by now.
    float x0 = float(points.front().x()), x1 = x0, y0 = float(points.front().y()), y1 = y0;
    for (const QPointF& p : points) {
        stored.push_back(_VTQ_POINT{float(p.x()), float(p.y())});
        x0 = std::min(x0, float(p.x()));
        x1 = std::max(x1, float(p.x()));
        y0 = std::min(y0, float(p.y()));
        y1 = std::max(y1, float(p.y()));
    }
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetQuadPoints(stored); });
    // The rectangle follows once the points are stored; after a refused write it still matches the
    // old ones.
    if (!ok)
        return;
    onEngine([&] { m_annotation->SetRect(_VTQ_RECT{x0, y0, x1, y1}); });
    updateAppearanceStream();
}

// Turns each group of four points into its upright bounding box, whatever order the four come in.
// A slanted group (0, 0), (10, 5), (0, 10), (10, 15) becomes a box 10 wide and 15 high, so the
// preview can cover more than the slanted shape.
std::vector<QRectF> TPDFRedactAnnotation::areas() const
{
    const std::vector<QPointF> points = quadrilateralPoints();
    std::vector<QRectF> out;
    for (size_t i = 0; i + 4 <= points.size(); i += 4) {
        double x0 = points[i].x(), x1 = x0, y0 = points[i].y(), y1 = y0;
        for (size_t k = i; k < i + 4; ++k) {
            x0 = std::min(x0, points[k].x());
            x1 = std::max(x1, points[k].x());
            y0 = std::min(y0, points[k].y());
            y1 = std::max(y1, points[k].y());
        }
        out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    return out;
}

std::optional<QColor> TPDFRedactAnnotation::readColor(bool outline) const
{
    float rgb[3];
    int ok = 0;
    if (m_annotation)
        onEngine([&] {
            ok = outline ? m_annotation->GetOCColor(&rgb[0], &rgb[1], &rgb[2])
                         : m_annotation->GetFilledRGBColor(&rgb[0], &rgb[1], &rgb[2]);
        });
    return colorFrom(ok != 0, rgb);
}

// One path for both colours: outline picks the outline entry, otherwise the fill's. A colour that
// opaqueOrNone rejects clears the entry, so setting and removing share the same success check and
// rebuild.
bool TPDFRedactAnnotation::writeColor(bool outline, const std::optional<QColor>& color)
{
    if (!m_annotation)
        return false;
    const auto stored = opaqueOrNone(color);
    int ok = 0;
    onEngine([&] {
        if (stored) {
            const float r = float(stored->redF()), g = float(stored->greenF()), b = float(stored->blueF());
            ok = outline ? m_annotation->SetOCColor(r, g, b) : m_annotation->SetFilledRGBColor(r, g, b);
        } else {
            ok = outline ? m_annotation->ClearOCColor() : m_annotation->ClearFilledRGBColor();
        }
    });
    if (ok)
        updateAppearanceStream();
    return ok != 0;
}

std::optional<QColor> TPDFRedactAnnotation::interiorColor() const { return readColor(false); }

void TPDFRedactAnnotation::setInteriorColor(const std::optional<QColor>& color) { writeColor(false, color); }

bool TPDFRedactAnnotation::removeInteriorColor() { return writeColor(false, std::nullopt); }

std::optional<QColor> TPDFRedactAnnotation::borderColor() const { return readColor(true); }

void TPDFRedactAnnotation::setBorderColor(const std::optional<QColor>& color) { writeColor(true, color); }

QString TPDFRedactAnnotation::overlayText() const
{
    std::string text;
    if (m_annotation)
        onEngine([&] { text = m_annotation->GetOverLayText(); });
    return QString::fromStdString(text);
}

void TPDFRedactAnnotation::setOverlayText(const QString& text)
{
    if (!m_annotation)
        return;
    // Held in a local so that the pointer from c_str stays valid while the engine reads it.
    const std::string utf8 = text.toStdString();
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetOverLayText(utf8.c_str()); });
    if (ok)
        updateAppearanceStream();
}

// The font setters pass a function that alters just their own fields of the record. The appearance
// is rebuilt after a successful edit, and the result tells setCFont and setFontSize whether to
// update their held values.
bool TPDFRedactAnnotation::writeDefaultAppearance(const std::function<void(VTQ_FREETEXT_DA&)>& change)
{
    if (!editDefaultAppearance(change))
        return false;
    updateAppearanceStream();
    return true;
}

bool TPDFRedactAnnotation::readDefaultAppearance(VTQ_FREETEXT_DA& da) const
{
    int ok = 0;
    if (m_annotation)
        onEngine([&] { ok = m_annotation->GetFreetextDa(&da); });
    return ok != 0;
}

std::optional<QFont> TPDFRedactAnnotation::font() const
{
    VTQ_FREETEXT_DA da;
    if (!readDefaultAppearance(da))
        return std::nullopt;
    return platformFont(QString::fromStdString(da.fontName), da.fontSize);
}

void TPDFRedactAnnotation::setFont(const std::optional<QFont>& font)
{
    if (!font)
        return;
    const std::string name = faceName(*font).toStdString();
    const float size = float(font->pointSizeF());
    writeDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
        da.fontName = name;
        da.fontSize = size;
    });
}

void TPDFRedactAnnotation::setCFont(const std::optional<TPDFFont>& font)
{
    if (!font)
        return;
    const std::string name = TPDFFont::getMappingStringWithPDFFont(*font).toStdString();
    if (writeDefaultAppearance([&](VTQ_FREETEXT_DA& da) { da.fontName = name; }))
        m_cFont = *font;
}

void TPDFRedactAnnotation::setFontSize(double size)
{
    if (writeDefaultAppearance([&](VTQ_FREETEXT_DA& da) { da.fontSize = float(size); }))
        m_fontSize = size;
}

std::optional<QColor> TPDFRedactAnnotation::fontColor() const
{
    VTQ_FREETEXT_DA da;
    if (!readDefaultAppearance(da))
        return std::nullopt;
    return appearanceColor(da);
}

void TPDFRedactAnnotation::setFontColor(const std::optional<QColor>& color)
{
    if (!color)
        return;
    // Converted first because the record takes red, green and blue, whatever colour model the
    // caller used; the component count of 3 marks it so.
    const QColor rgb = color->toRgb();
    writeDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
        da.color[0] = float(rgb.redF());
        da.color[1] = float(rgb.greenF());
        da.color[2] = float(rgb.blueF());
        da.colorComponents = 3;
    });
}

int64_t TPDFRedactAnnotation::alignment() const
{
    int q = 0;
    if (m_annotation)
        onEngine([&] { q = m_annotation->GetFreetextAlignment(); });
    // PDF quadding numbers centre 1 and right 2, the reverse of the order used here, so values are
    // converted both on reading and on writing.
    return alignmentFromQuadding(q);
}

void TPDFRedactAnnotation::setAlignment(int64_t alignment)
{
    if (!m_annotation || alignment < 0 || alignment > 2)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetFreetextAlignment(VTQ_ALIGNMENT(quaddingFromAlignment(alignment))); });
    if (ok)
        updateAppearanceStream();
}

bool TPDFRedactAnnotation::applyRedaction()
{
    if (!m_annotation)
        return false;
    int applied = 0;
    onEngine([&] { applied = m_annotation->ApplyRedaction(); });
    // The page's text and annotations are not what they were; the document's edited state is
    // the caller's to set.
    if (applied)
        if (const auto shown = page())
            shown->reloadAfterRedaction();
    return applied != 0;
}

void TPDFRedactAnnotation::updateAppearanceStream()
{
    if (!m_annotation)
        return;
    // Without an outline colour or a real rectangle there is nothing to stroke, so the held image
    // is dropped. The document is still marked as changed, because changes to fill, text and font
    // come through here too.
    const auto outline = borderColor();
    const QRectF box = bounds().normalized();
    if (!outline || box.isEmpty()) {
        setApImage({}, 0);
        markDocumentChanged();
        return;
    }
    // Other readers show the mark by its appearance; its outline is the outline colour.
    updateAppearanceStreamWithRect(box, 1, outline, std::nullopt);
    markDocumentChanged();
}

void TPDFRedactAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    // The preview needs the flag, a bound and visible mark and a painter; the base handles the
    // other cases, hidden marks included.
    if (!m_drawRedactionsAsRedacted || isHidden() || isAnnotationHidden() || !m_annotation || !context) {
        TPDFAnnotation::drawWithBox(box, context);
        return;
    }
    context->save();
    const QColor fill = interiorColor().value_or(QColor(Qt::black));
    const QString text = overlayText();
    const QFont shown = font().value_or(platformFont(QStringLiteral("Helvetica"), 12));
    const QColor textColor = fontColor().value_or(QColor(Qt::white));
    const Qt::Alignment flags = TPDFAnnotationPainting::textAlignment(alignment());
    // The whole overlay text is repeated in each area, wrapped and aligned to that area, and drawn
    // after the fill so that it stays on top.
    for (const QRectF& area : areas()) {
        context->fillRect(area, fill);
        TPDFAnnotationPainting::drawWrappedText(context, text, shown, textColor, flags, area);
    }
    context->restore();
}
