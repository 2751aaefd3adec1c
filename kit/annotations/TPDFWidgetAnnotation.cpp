#include "annotations/TPDFWidgetAnnotation.h"

#include "core/annots/VTQPDFAnnotation.h"

bool TPDFWidgetAnnotation::isReadOnly() const { return !m_annotation || TPDFAnnotation::isReadOnly(); }

QString TPDFWidgetAnnotation::fieldName() const
{
    std::string name;
    if (m_annotation)
        onEngine([&] { name = m_annotation->GetFieldFullName(); });
    return QString::fromStdString(name);
}

int TPDFWidgetAnnotation::fieldFlags() const
{
    int flags = 0;
    if (m_annotation)
        onEngine([&] { flags = m_annotation->GetFieldFlags(); });
    return flags;
}

double TPDFWidgetAnnotation::fontSize() const
{
    VTQPDFAnnotation::DefaultAppearance da;
    int ok = 0;
    if (m_annotation)
        onEngine([&] { ok = m_annotation->GetDefaultAppearance(&da); });
    return ok && da.fontSize > 0 ? da.fontSize : 12.0;
}

QFont TPDFWidgetAnnotation::font() const
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(fontSize());
    return font;
}

std::optional<QColor> TPDFWidgetAnnotation::fontColor() const
{
    float rgb[3];
    bool found = false;
    if (m_annotation)
        onEngine([&] { found = m_annotation->GetDefaultAppearanceRGB(rgb); });
    return colorFrom(found, rgb);
}

std::optional<QColor> TPDFWidgetAnnotation::backgroundColor() const
{
    float rgb[3];
    bool found = false;
    if (m_annotation)
        onEngine([&] { found = m_annotation->GetColorEntry("BG", rgb); });
    return colorFrom(found, rgb);
}

std::optional<QColor> TPDFWidgetAnnotation::borderColor() const
{
    float rgb[3];
    bool found = false;
    if (m_annotation)
        onEngine([&] { found = m_annotation->GetColorEntry("BC", rgb); });
    return colorFrom(found, rgb);
}

int64_t TPDFWidgetAnnotation::alignment() const
{
    int q = 0;
    if (m_annotation)
        onEngine([&] { q = m_annotation->GetAlignment(); });
    return alignmentFromQuadding(q);
}

void TPDFWidgetAnnotation::updateAppearanceStream() { TPDFAnnotation::updateAppearanceStream(); }
