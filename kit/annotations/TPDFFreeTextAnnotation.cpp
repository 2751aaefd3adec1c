#include "annotations/TPDFFreeTextAnnotation.h"

#include "core/annots/VTQPDFAnnotation.h"

QFont TPDFFreeTextAnnotation::font() const
{
    VTQPDFAnnotation::DefaultAppearance da;
    int ok = 0;
    if (m_annotation)
        onEngine([&] { ok = m_annotation->GetDefaultAppearance(&da); });
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(ok && da.fontSize > 0 ? da.fontSize : 12.0);
    return font;
}

std::optional<QColor> TPDFFreeTextAnnotation::fontColor() const
{
    float rgb[3];
    bool found = false;
    if (m_annotation)
        onEngine([&] { found = m_annotation->GetDefaultAppearanceRGB(rgb); });
    return colorFrom(found, rgb);
}

void TPDFFreeTextAnnotation::setBorderColor(const std::optional<QColor>& color)
{
    // A transparent border colour leaves the text colour as it is.
    if (!m_annotation || !color || color->alphaF() < 0.01)
        return;
    int ok = 0;
    const float rgb[3] = {float(color->redF()), float(color->greenF()), float(color->blueF())};
    onEngine([&] { ok = m_annotation->SetDefaultAppearanceRGB(rgb); });
    if (ok)
        markDocumentChanged();
}

int64_t TPDFFreeTextAnnotation::alignment() const
{
    int q = 0;
    if (m_annotation)
        onEngine([&] { q = m_annotation->GetAlignment(); });
    return alignmentFromQuadding(q);
}

void TPDFFreeTextAnnotation::setAlignment(int64_t alignment)
{
    if (!m_annotation)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetAlignment(quaddingFromAlignment(alignment)); });
    if (ok)
        markDocumentChanged();
}
