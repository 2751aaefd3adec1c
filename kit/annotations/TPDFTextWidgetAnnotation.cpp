#include "annotations/TPDFTextWidgetAnnotation.h"

#include "core/annots/VTQPDFAnnotation.h"

namespace {
constexpr int kFlagMultiline = 1 << 12;
constexpr int kFlagPassword = 1 << 13;
constexpr int kFlagDoNotScroll = 1 << 23;
}

QString TPDFTextWidgetAnnotation::stringValue() const
{
    std::string value;
    if (m_annotation)
        onEngine([&] { value = m_annotation->GetFieldText(); });
    return QString::fromStdString(value);
}

void TPDFTextWidgetAnnotation::setStringValue(const QString& value)
{
    if (!m_annotation)
        return;
    const std::string text = value.toStdString();
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetFieldText(text); });
    if (ok)
        markDocumentChanged();
}

bool TPDFTextWidgetAnnotation::isMultiline() const { return (fieldFlags() & kFlagMultiline) != 0; }

bool TPDFTextWidgetAnnotation::isPassword() const { return (fieldFlags() & kFlagPassword) != 0; }

bool TPDFTextWidgetAnnotation::isScrollFlag() const { return m_annotation && (fieldFlags() & kFlagDoNotScroll) == 0; }

void TPDFTextWidgetAnnotation::reset()
{
    if (!m_annotation)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->ResetField(); });
    if (ok)
        updateAppearanceStream();
}
