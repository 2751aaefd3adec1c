#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace orlo {
class DispatchQueue;
class SettingsStore;
}

// The kit's process-wide settings. The look of new annotations and the search queue live in
// memory for the life of the process; the rest is kept in the per-user settings store.
class TPDFKitConfig {
public:
    static TPDFKitConfig& sharedInstance();

    // --- in memory ---
    double textmarkOpcity = 0.6;
    double shapeOpcity = 1.0;
    double shapeFillOpcity = 0.7;
    double shapeThickness = 2.0;
    bool drawFillColor = false;
    bool drawBorderColor = true;
    int64_t freehandPenType = 0;
    QColor typeWriteColor = QColor(0, 0, 0);
    QString typeWriteFontName = QStringLiteral("Helvetica");
    double typeWriteFontSize = 12;
    double typeWriteOpacity = 1.0;
    bool isShowReadOnlySignatureAnnotation = false;

    double markupAnnotationOpacity() const { return textmarkOpcity; }
    void setMarkupAnnotationOpacity(double value) { textmarkOpcity = value; }
    double shapeAnnotationOpacity() const { return shapeOpcity; }
    void setShapeAnnotationOpacity(double value) { shapeOpcity = value; }
    double shapeAnnotationInteriorOpacity() const { return shapeFillOpcity; }
    void setShapeAnnotationInteriorOpacity(double value) { shapeFillOpcity = value; }
    double shapeAnnotationBorderWidth() const { return shapeThickness; }
    void setShapeAnnotationBorderWidth(double value) { shapeThickness = value; }
    double freehandAnnotationOpacity() const { return pencilOpcity(); }
    void setFreehandAnnotationOpacity(double value) { setPencilOpcity(value); }
    double freehandAnnotationBorderWidth() const { return pencilSize(); }
    void setFreehandAnnotationBorderWidth(double value) { setPencilSize(value); }

    // The serial queue of document searches, made on first use.
    std::shared_ptr<orlo::DispatchQueue> searchQueue();

    // --- persisted ---
    int64_t displayDirection() const;
    void setDisplayDirection(int64_t value);
    int64_t displayMode() const;
    void setDisplayMode(int64_t value);
    std::optional<QColor> displayModeCustomColor() const;
    void setDisplayModeCustomColor(const std::optional<QColor>& color);
    bool enableLinkFieldHighlight() const;
    void setEnableLinkFieldHighlight(bool value);
    std::optional<QColor> enableLinkFieldHighlightColor() const;
    void setEnableLinkFieldHighlightColor(const std::optional<QColor>& color);
    bool enableFormFieldHighlight() const;
    void setEnableFormFieldHighlight(bool value);
    std::optional<QColor> enableFormFieldHighlightColor() const;
    void setEnableFormFieldHighlightColor(const std::optional<QColor>& color);
    bool enableFreeTextAnnotationAutoresizingMaskWidth() const;
    void setEnableFreeTextAnnotationAutoresizingMaskWidth(bool value);
    bool enableAnnotationNoRotate() const;
    void setEnableAnnotationNoRotate(bool value);
    // Whatever was stored; an invalid value when nothing was.
    QVariant annotationAuthor() const;
    // An invalid value leaves the stored author in place.
    void setAnnotationAuthor(const QVariant& author);
    bool enableFreehandPencilKit() const;
    void setEnableFreehandPencilKit(bool value);

    QColor highlightAnnotationColor() const;
    void setHighlightAnnotationColor(const std::optional<QColor>& color);
    QColor underlineAnnotationColor() const;
    void setUnderlineAnnotationColor(const std::optional<QColor>& color);
    QColor strikeoutAnnotationColor() const;
    void setStrikeoutAnnotationColor(const std::optional<QColor>& color);
    QColor squigglyAnnotationColor() const;
    void setSquigglyAnnotationColor(const std::optional<QColor>& color);
    // Also turns drawBorderColor on or off by the colour's alpha; none leaves the flag.
    QColor shapeAnnotationColor() const;
    void setShapeAnnotationColor(const std::optional<QColor>& color);
    // Also turns drawFillColor on or off by the colour's alpha; none leaves the flag.
    QColor shapeAnnotationInteriorColor() const;
    void setShapeAnnotationInteriorColor(const std::optional<QColor>& color);
    QColor freehandAnnotationColor() const;
    void setFreehandAnnotationColor(const std::optional<QColor>& color);
    QColor formRequiredFlagColor() const;
    void setFormRequiredFlagColor(const std::optional<QColor>& color);

    // Pen opacities are percentages, 0 to 100.
    double pencilOpcity() const;
    void setPencilOpcity(double value);
    double micPenOpcity() const;
    void setMicPenOpcity(double value);
    double pencilSize() const;
    void setPencilSize(double value);
    double micPenSize() const;
    void setMicPenSize(double value);

    bool isShowFormRequiredFlagColor() const;
    void setIsShowFormRequiredFlagColor(bool value);
    bool isEnableContentEditNotDrawAnnotation() const;
    void setIsEnableContentEditNotDrawAnnotation(bool value);
    double pdfViewDisplayAccuracy() const;
    void setPDFViewDisplayAccuracy(double value);

    // The kit's cache folder ("TPDFKitCache" in the user's caches folder), its size in bytes
    // and its removal.
    static QString cacheFolder();
    uint64_t cacheSize() const;
    void clearCache();

    // A config over another store, for tests; the shared one uses the standard store.
    explicit TPDFKitConfig(orlo::SettingsStore& store);
    TPDFKitConfig(const TPDFKitConfig&) = delete;
    TPDFKitConfig& operator=(const TPDFKitConfig&) = delete;

private:
    int64_t integerValue(const char* key, int64_t absent) const;
    void setIntegerValue(const char* key, int64_t value);
    bool boolValue(const char* key, bool absent) const;
    void setBoolValue(const char* key, bool value);
    double floatValue(const char* key, double absent) const;
    void setFloatValue(const char* key, double value);
    QColor archivedColor(const char* key, const QColor& absent) const;
    void setArchivedColor(const char* key, const std::optional<QColor>& color);
    std::optional<QColor> componentColor(const char* key) const;
    void setComponentColor(const char* key, const std::optional<QColor>& color);

    orlo::SettingsStore& m_store;
    std::once_flag m_searchQueueOnce;
    std::shared_ptr<orlo::DispatchQueue> m_searchQueue;
};
