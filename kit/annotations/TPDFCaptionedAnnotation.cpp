#include "annotations/TPDFCaptionedAnnotation.h"

#include "annotations/TPDFPolygonAnnotation.h"

#include "config/TPDFKitConfig.h"
#include "page/TPDFPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/measures/VTQPDFRuler.h"

namespace {

TPDFFont fontOfName(const QString& name)
{
    if (!name.isEmpty()) {
        const TPDFFont font = TPDFFont::mappingFontWithFontString(name);
        if (font.familyName() && !font.familyName()->isEmpty())
            return font;
    }
    return TPDFFont(QStringLiteral("Helvetica"), QStringLiteral(""));
}

}  // namespace

void TPDFCaptionedAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFAnnotation::initWithAnnotation(annotation);
    m_measureInfo.reset();
    m_fontSize = 0;
    m_fontColor = QColor();
    if (!annotation)
        return;
    if (isMeasure()) {
        MeasureInfo info;
        onEngine([&] {
            if (auto ruler = makeRuler())
                info = ruler->GetMeasureInfo();
        });
        m_measureInfo = makeMeasureInfo();
        m_measureInfo->takeEngineRecord(info);
    }
    VTQ_FREETEXT_DA da;
    int found = 0;
    onEngine([&] { found = annotation->GetFreetextDa(&da); });
    if (!found)
        return;
    m_cFont = fontOfName(QString::fromStdString(da.fontName));
    m_fontSize = da.fontSize;
    const float* c = da.color;
    switch (da.colorComponents) {
    case 4: m_fontColor = QColor::fromCmykF(c[0], c[1], c[2], c[3]); break;
    case 3: m_fontColor = QColor::fromRgbF(c[0], c[1], c[2]); break;
    case 1: m_fontColor = QColor::fromRgbF(c[0], c[0], c[0]); break;
    default: break;
    }
}

void TPDFCaptionedAnnotation::setContents(const QString& contents)
{
    TPDFAnnotation::setContents(contents);
    updateAppearanceStream();
}

bool TPDFCaptionedAnnotation::isMeasure() const
{
    if (!m_annotation)
        return false;
    int measured = 0;
    onEngine([&] { measured = m_annotation->IsMeasured(); });
    return measured != 0;
}

void TPDFCaptionedAnnotation::setCFont(const std::optional<TPDFFont>& font)
{
    if (!m_annotation || !font)
        return;
    const std::string name = TPDFFont::getMappingStringWithPDFFont(*font).toStdString();
    if (!editDefaultAppearance([&](VTQ_FREETEXT_DA& da) { da.fontName = name; }))
        return;
    const QString before = TPDFFont::getMappingStringWithPDFFont(m_cFont);
    m_cFont = *font;
    updateAppearanceStream();
    reportChange(QStringLiteral("cFont"), before, QString::fromStdString(name));
}

void TPDFCaptionedAnnotation::setFontSize(double size)
{
    if (!m_annotation)
        return;
    if (!editDefaultAppearance([&](VTQ_FREETEXT_DA& da) { da.fontSize = float(size); }))
        return;
    const double before = m_fontSize;
    m_fontSize = size;
    updateAppearanceStream();
    reportChange(QStringLiteral("fontSize"), before, m_fontSize);
}

void TPDFCaptionedAnnotation::setFontColor(const std::optional<QColor>& color)
{
    if (!m_annotation || !color)
        return;
    const QColor rgb = color->toRgb();
    if (!editDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
            da.color[0] = float(rgb.redF());
            da.color[1] = float(rgb.greenF());
            da.color[2] = float(rgb.blueF());
            da.color[3] = 0;
            da.colorComponents = 3;
        }))
        return;
    const QColor before = m_fontColor;
    m_fontColor = QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF());
    updateAppearanceStream();
    reportChange(QStringLiteral("fontColor"), before, m_fontColor);
}

QVariant TPDFCaptionedAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("cFont"))
        return TPDFFont::getMappingStringWithPDFFont(m_cFont);
    if (key == QLatin1String("fontSize"))
        return m_fontSize;
    if (key == QLatin1String("fontColor"))
        return m_fontColor;
    if (key == QLatin1String("interiorColor"))
        return m_interiorColor ? QVariant(*m_interiorColor) : QVariant();
    return TPDFAnnotation::value(key);
}

bool TPDFCaptionedAnnotation::setValue(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("cFont")) {
        if (value.canConvert<TPDFFont>() && value.typeId() != QMetaType::QString)
            setCFont(value.value<TPDFFont>());
        else
            setCFont(TPDFFont::mappingFontWithFontString(value.toString()));
    } else if (key == QLatin1String("fontSize")) {
        setFontSize(value.toDouble());
    } else if (key == QLatin1String("fontColor")) {
        if (value.isValid())
            setFontColor(value.value<QColor>());
    } else if (key == QLatin1String("interiorColor")) {
        const auto color = value.isValid() ? std::optional<QColor>(value.value<QColor>()) : std::nullopt;
        // Polygons take the colour's alpha as their fill opacity, as their own setter does.
        writeFill(color, dynamic_cast<const TPDFPolygonAnnotation*>(this) != nullptr);
    } else {
        return TPDFAnnotation::setValue(key, value);
    }
    return true;
}

std::optional<QString> TPDFCaptionedAnnotation::measureFormatValue() const
{
    if (!m_annotation)
        return std::nullopt;
    std::string text;
    onEngine([&] {
        if (auto ruler = makeRuler())
            ruler->GetFormatValue(text);
    });
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void TPDFCaptionedAnnotation::setInteriorOpacity(double opacity)
{
    if (!writeInteriorOpacity(opacity))
        return;
    m_interiorOpacity = opacity;
    updateAppearanceStream();
}

bool TPDFCaptionedAnnotation::removeInteriorColor()
{
    if (!writeInteriorColor(std::nullopt, false, m_interiorColor))
        return false;
    updateAppearanceStream();
    return true;
}

bool TPDFCaptionedAnnotation::writeFill(const std::optional<QColor>& color, bool alphaAsOpacity)
{
    if (!writeInteriorColor(color, alphaAsOpacity, m_interiorColor))
        return false;
    updateAppearanceStream();
    return true;
}

void TPDFCaptionedAnnotation::applyMeasureInfo(const std::shared_ptr<TPDFMeasureInfo>& record,
                                               const std::function<void(VTQPDFRuler&)>& extra)
{
    if (!m_annotation || !record || !m_page.lock())
        return;
    MeasureInfo info = record->engineRecord(engineCaptionType(*record));
    bool written = false;
    onEngine([&] {
        std::unique_ptr<VTQPDFRuler> ruler = makeRuler();
        if (!ruler)
            return;
        // A scale without length says nothing: the one the annotation has stays in force.
        if (double(info.rulerBase) < 1e-6 || double(info.rulerTranslate) < 1e-6) {
            const MeasureInfo current = ruler->GetMeasureInfo();
            info.factor = current.factor;
            info.unit = current.unit;
            info.rulerBase = current.rulerBase;
            info.rulerBaseUnit = current.rulerBaseUnit;
            info.rulerTranslate = current.rulerTranslate;
            info.rulerTranslateUnit = current.rulerTranslateUnit;
        }
        ruler->SetMeasureInfo(info);
        if (extra)
            extra(*ruler);
        written = ruler->UpdateAnnotMeasure();
    });
    if (!written)
        return;
    updateAppearanceStream();
    m_measureInfo = record;
    record->formatValue = measureFormatValue();
}

void TPDFCaptionedAnnotation::takeDefaultCaptionFont()
{
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    setFontSize(config.typeWriteFontSize);
    setCFont(fontOfName(config.typeWriteFontName));
    setFontColor(config.typeWriteColor);
}

void TPDFCaptionedAnnotation::copyCaption(const TPDFCaptionedAnnotation& source)
{
    setFontSize(source.m_fontSize);
    if (source.m_fontColor.isValid())
        setFontColor(source.m_fontColor);
    setCFont(source.m_cFont);
    if (!source.isMeasure() || !source.m_measureInfo)
        return;
    // The copied dictionary carries the measurement already; the record is the copy's own.
    const auto own = source.m_measureInfo->duplicate();
    m_measureInfo = own;
    applyMeasureInfo(own);
}
