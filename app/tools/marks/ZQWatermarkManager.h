#pragma once

#include "tools/marks/ZQMarkTemplateStore.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class TPDFWatermark;

// The settings of one watermark, a text or a picture, in points and degrees. Shared by
// reference; two models are the same only as one object.
struct ZQWatermarkModel {
    int64_t watermarkType = 0;  // 0 text, 1 picture
    std::optional<QString> text;
    QString fontName;
    std::optional<QString> fontStyle = QString();
    double fontSize = 48;  // when isScale is off
    QColor textColor = QColor(0, 0, 0, 0);
    std::optional<QString> imagePath;
    // On: `scale` sizes the mark relative to the page (text: automatic size; picture: share).
    bool isScale = false;
    double scale = 0.5;
    double rotation = 0;
    double opacity = 1;
    int64_t verticalPosition = 1;    // 0 top, 1 centre, 2 bottom
    int64_t horizontalPosition = 1;  // 0 left, 1 centre, 2 right
    double tx = 0, ty = 0;           // offsets from that position
    bool isFront = true;
    bool isTilePage = false;
    double verticalSpacing = 10, horizontalSpacing = 10;  // gaps between tiles
    QString tag;  // the template's key and the name of its preview
    QString watermarkName;
    int64_t pageRangeType = 1;
    std::optional<QString> pageRangeString;
    // A kit watermark the batch run keeps with the model.
    std::shared_ptr<TPDFWatermark> tPDFWatermark;

    // A new default watermark: the app's name in grey Helvetica 48, centred, tagged now.
    static std::shared_ptr<ZQWatermarkModel> defaultWDData();
    // The kit's watermark for the document, without a page string; a type that is neither text
    // nor picture gives one tied to no document.
    static std::shared_ptr<TPDFWatermark> returnWaterMarkWith(const ZQWatermarkModel& model,
                                                              const std::shared_ptr<TPDFDocument>& document);

    // The picture at `imagePath`, read anew each time; null when there is none.
    QImage image() const;
    // <image folder>/<tag>/<tag>.png of the shared store, or of the given image folder.
    QImage modelPreviewImage() const;
    QImage modelPreviewImage(const QString& imageFolder) const;
    // Draws and writes the preview; a model without a tag gets one first.
    void updatePreviewImage();
    void updatePreviewImage(const QString& imageFolder);
    // Whether the settings differ in any way that shows from the store's default record (or the
    // given one).
    bool isWatermarkModelChanged() const;
    bool isWatermarkModelChanged(const ZQWatermarkModel& defaults) const;
};

// Posted with no object after every change the store tried to write, and after a restore.
inline const QString ZQWaterMarkDatasUpdateNotiName = QStringLiteral("ZQWaterMarkDatasUpdateNotiName");

// The user's watermark templates, kept in "watermark.plist" in the app's data folder under
// "watermark", with their previews under "watermark/image"; newest first.
class ZQWatermarkManager {
public:
    using Model = std::shared_ptr<ZQWatermarkModel>;
    static inline const char* kMigrationKey = "ZQWatermarkDataMigrationKey";

    static ZQWatermarkManager& manager();
    explicit ZQWatermarkManager(const QString& folderPath);

    QString watermarkFolderPath() const { return m_store.folderPath(); }
    QString watermarkPlistPath() const { return m_store.plistPath(); }
    const QString& watermarkImageFolder() const { return m_imageFolder; }

    const std::vector<Model>& watermarks() const { return m_store.items; }
    Model defaultWatermarkData = ZQWatermarkModel::defaultWDData();

    bool addTemplate(const Model& model) { return m_store.add(model); }
    bool updateTemplate(const Model& model) { return m_store.update(model, true); }
    // Also deletes the template's preview folder (only inside the image folder).
    bool deleteTemplate(const Model& model) { return m_store.remove(model); }
    // The previews stay on disk.
    bool deleteAllTemplates() { return m_store.removeAll(); }

    Model model(const QVariantMap& entry) const;
    static QVariantMap templateDictionary(const ZQWatermarkModel& model);
    void restore(ZQWatermarkModel& model, const QVariantMap& entry);
    // Type, tag and name never count; the colour counts without its alpha.
    static bool differsFromTemplate(const ZQWatermarkModel& model, const QVariantMap& entry);
    // The 531 × 756 preview: null for a text mark without text or a picture that cannot be read.
    static QImage previewImage(const ZQWatermarkModel& model);

    // This platform has had no older version: there is nothing to copy.
    void migrateOlderTemplates() {}

private:
    QString m_imageFolder;
    ZQMarkTemplateStore<ZQWatermarkModel> m_store;
};
