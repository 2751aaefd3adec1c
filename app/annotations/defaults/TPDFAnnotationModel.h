#pragma once

#include "annotations/defaults/CAnnotationType.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;

// The visual properties of a tool kind or of held annotations through one set of accessors.
// A tool-kind model reads and writes the remembered defaults of its kind. A model of held
// annotations answers from the first one when it holds exactly one (from the kind's defaults
// otherwise), and its setters change every held annotation of a fitting class before they store
// the default by the write rule of the defaults. Main thread; the model observes nothing.
class TPDFAnnotationModel {
public:
    explicit TPDFAnnotationModel(CAnnotationType type);
    // The first annotation decides the kind; an empty list holds nothing.
    explicit TPDFAnnotationModel(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations);

    CAnnotationType annotationType() const { return m_annotationType; }
    void setAnnotationType(CAnnotationType type) { m_annotationType = type; }
    const std::shared_ptr<TPDFAnnotation>& annotation() const { return m_annotation; }
    const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations() const { return m_annotations; }

    // The kind of the first annotation; 3 for none and for classes no kind names.
    CAnnotationType convertAnnotationType() const;
    static CAnnotationType convertAnnotationType(const TPDFAnnotation* annotation);
    bool isMultiAnnottation() const;
    // The tool preview of the kind, drawn from this model; null for kinds without one.
    QImage annotationImage() const;
    QRectF annotationImageBounds() const;
    QPointF annotationImageStartPoint() const;
    QPointF annotationImageEndPoint() const { return {50, 50}; }

    std::optional<QColor> color() const;
    void setColor(const std::optional<QColor>& color);
    double opacity() const;
    void setOpacity(double opacity);
    int64_t style() const;
    void setStyle(int64_t style);
    std::vector<double> dashPattern() const;
    double lineWidth() const;
    void setLineWidth(double width);
    bool shouldDisplay() const;
    void setShouldDisplay(bool display);
    bool shouldPrint() const;
    void setShouldPrint(bool print);
    QString contents() const;
    void setContents(const std::optional<QString>& contents);
    double noteWidth() const;
    void setNoteWidth(double width);
    double noteHeight() const;
    void setNoteHeight(double height);
    int64_t anchoredIconType() const;
    void setAnchoredIconType(int64_t type);
    int64_t startLineStyle() const;
    void setStartLineStyle(int64_t style);
    int64_t endLineStyle() const;
    void setEndLineStyle(int64_t style);
    std::optional<QColor> fontColor() const;
    void setFontColor(const std::optional<QColor>& color);
    double fontSize() const;
    void setFontSize(double size);
    std::optional<QString> fontName() const;
    void setFontName(const std::optional<QString>& name);
    int64_t alignment() const;
    void setAlignment(int64_t alignment);
    std::optional<QColor> interiorColor() const;
    void setInteriorColor(const std::optional<QColor>& color);
    double interiorOpacity() const;
    void setInteriorOpacity(double opacity);
    std::optional<QColor> backgroundColor() const;
    void setBackgroundColor(const std::optional<QColor>& color);
    double backgroundOpacity() const;
    void setBackgroundOpacity(double opacity);
    bool isMultiline() const;
    void setIsMultiline(bool multiline);
    QString stringValue() const;
    void setStringValue(const std::optional<QString>& value);
    bool isOverlayText() const;
    void setIsOverlayText(bool overlay);
    std::optional<QString> overlayText() const;
    void setOverlayText(const std::optional<QString>& text);
    int64_t dateFormatIndex() const;
    void setDateFormatIndex(int64_t index);
    bool includeTime() const;
    void setIncludeTime(bool include);
    int64_t stampAnnotationType() const;
    void setStampAnnotationType(int64_t type);

    std::optional<QColor> measureBorderColor() const;
    void setMeasureBorderColor(const std::optional<QColor>& color);
    std::optional<QColor> measureLineColor() const;
    void setMeasureLineColor(const std::optional<QColor>& color);
    double measureOpacity() const;
    void setMeasureOpacity(double opacity);
    double measureLineWidth() const;
    void setMeasureLineWidth(double width);
    int64_t measureLineStyle() const;
    void setMeasureLineStyle(int64_t style);
    std::vector<double> measureDashPattern() const;
    void setMeasureDashPattern(const std::optional<std::vector<double>>& pattern);
    int64_t measureStartLineStyle() const;
    void setMeasureStartLineStyle(int64_t style);
    int64_t measureEndLineStyle() const;
    void setMeasureEndLineStyle(int64_t style);
    std::optional<QColor> measureFontColor() const;
    void setMeasureFontColor(const std::optional<QColor>& color);
    double measureFontSize() const;
    void setMeasureFontSize(double size);
    std::optional<QString> measureFontName() const;
    void setMeasureFontName(const std::optional<QString>& name);

    // A preview's pen dashed as the model's border: its pattern when the style is dashed (1) and
    // there is one, else solid.
    void applyDash(QPen& pen) const;

    // "yyyy-MM-dd hh:mm:ss" of now, a space, a number below 10000 and a space.
    static QString tagString();
    // Courier, Helvetica and Times, each with its four style names.
    static std::vector<std::pair<QString, QStringList>> supportFonts();
    // The fixed "Helvetica" "12" preset and the six stored presets ("fontName", "fontSize").
    static std::vector<QVariantMap> defaultFreeTextPropert();
    static QString timeStringWithTimeDate(const QDateTime& date);

private:
    bool holds() const { return m_annotation != nullptr; }
    TPDFAnnotation* single() const;
    QVariant defaultOf(const QString& property) const;
    void storeDefault(const QString& property, const QVariant& value) const;
    template <class Change>
    void forEach(Change change) const;

    CAnnotationType m_annotationType = kCAnnotationTypeFreeText;
    std::shared_ptr<TPDFAnnotation> m_annotation;
    std::vector<std::shared_ptr<TPDFAnnotation>> m_annotations;
};
