#pragma once

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMeasureInfo.h"
#include "fonts/TPDFFont.h"

#include <functional>
#include <memory>

class VTQPDFRuler;

// What lines, polylines and polygons share: the caption font of a measurement kept in the
// default appearance, the measurement record, and the fill of lines and polygons.
class TPDFCaptionedAnnotation : public TPDFAnnotation {
public:
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    // Rebuilds the appearance, which shows the contents as a caption.
    void setContents(const QString& contents) override;

    // Whether the annotation carries a measure dictionary, asked of the engine each time; false
    // off a page.
    bool isMeasure() const;
    TPDFFont cFont() const { return m_cFont; }
    void setCFont(const std::optional<TPDFFont>& font);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const std::optional<QColor>& color);
    // The measurement text the engine formats now; none when unbound.
    std::optional<QString> measureFormatValue() const;

    // The fill (lines and polygons): /ca, 0 for a new line and 1 when a file has none, and /IC.
    double interiorOpacity() const { return m_interiorOpacity; }
    void setInteriorOpacity(double opacity);
    std::optional<QColor> interiorColor() const { return m_interiorColor; }
    bool removeInteriorColor();

    // Beside the base's keys: "cFont" (its PostScript name), "fontSize", "fontColor",
    // "interiorColor".
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;

protected:
    // The engine measure of the kind, over the engine annotation; used on the engine queue only.
    virtual std::unique_ptr<VTQPDFRuler> makeRuler() const = 0;
    // A new record of the kind.
    virtual std::shared_ptr<TPDFMeasureInfo> makeMeasureInfo() const = 0;
    // The caption type handed to the engine for a record.
    virtual int engineCaptionType(const TPDFMeasureInfo& record) const = 0;
    // Gives the record to the engine and keeps it once the engine wrote the measurement: the
    // annotation must be on a page. `extra` runs with the measure before it writes (on the engine
    // queue); false from `ready` skips the write.
    void applyMeasureInfo(const std::shared_ptr<TPDFMeasureInfo>& record,
                          const std::function<void(VTQPDFRuler&)>& extra = nullptr);
    // The font of the kit's settings for a new caption, with its size and colour.
    void takeDefaultCaptionFont();
    // The copy's caption values and, for a measurement, a record of its own with the source's
    // values: the source keeps showing its own measurement.
    void copyCaption(const TPDFCaptionedAnnotation& source);
    bool writeFill(const std::optional<QColor>& color, bool alphaAsOpacity);

    TPDFFont m_cFont;
    double m_fontSize = 0;
    QColor m_fontColor;
    std::shared_ptr<TPDFMeasureInfo> m_measureInfo;
    double m_interiorOpacity = 0;
    std::optional<QColor> m_interiorColor;
};
