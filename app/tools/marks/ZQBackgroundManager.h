#pragma once

#include "tools/marks/ZQMarkTemplateStore.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFBackground;

// The settings of one page background, a colour or a picture, in points and degrees. Shared by
// reference; two models are the same only as one object. Setting a field checks nothing.
struct ZQBackgroundModel {
    ZQBackgroundModel();

    int64_t type = 0;  // 0 colour, 1 picture
    std::optional<QColor> color = QColor(247, 247, 247);
    std::optional<QString> imagePath;
    double rotation = 0;  // clockwise
    double opacity = 1;
    bool isScale = false;
    double scale = 1;
    int64_t verticalMode = 1;  // 0 top, 1 middle, 2 bottom
    double verticalSpace = 0;
    int64_t horizontalMode = 1;  // 0 left, 1 centre, 2 right
    double horizontalSpace = 0;
    // The local time of creation, "yyyyMMddHHmmss": the template's key and folder name.
    QString backgroundID;
    QString name = QStringLiteral("Background-1");
    int64_t pageRangeType = 1;
    std::optional<QString> pageRangeString;

    // The picture at `imagePath`, read anew each time; null when there is none.
    QImage image() const;
    // The preview, 128 × 160 for a colour, 384 × 480 for a picture; null for a picture that
    // cannot be read or another type. The rectangle changes nothing.
    QImage drawImageWithRect(const QRectF& rect = {}) const;
    // <image folder>/<ID>/<ID>.png: the shared store's image folder, or the given one.
    QImage modelPreviewImage() const;
    QImage modelPreviewImage(const QString& imageFolder) const;
    void updatePreviewImage() const;
    void updatePreviewImage(const QString& imageFolder) const;
    // Deletes the template's picture and its folder, but only inside the image folder.
    void removeModelCacheInfo() const;
    void removeModelCacheInfo(const QString& imageFolder) const;
};

// Posted with no object after every change the store tried to write, and after a restore.
inline const QString ZQBackgroundDatasUpdateNotiName = QStringLiteral("ZQBackgroundDatasUpdateNotiName");

// The user's background templates, kept in "background.plist" in the app's data folder under
// "background", each with a folder of its own under "background/image"; ordered by identifier.
class ZQBackgroundManager {
public:
    using Model = std::shared_ptr<ZQBackgroundModel>;
    static inline const char* kMigrationKey = "ZQBackgroundDataMigrationKey";

    static ZQBackgroundManager& manager();
    explicit ZQBackgroundManager(const QString& folderPath);

    QString kBackgroundFolderPath() const { return m_store.folderPath(); }
    QString kBackgroundPlistPath() const { return m_store.plistPath(); }
    const QString& kBackgroundImageFolder() const { return m_imageFolder; }

    const std::vector<Model>& datas() const { return m_store.items; }
    Model defaultModel = std::make_shared<ZQBackgroundModel>();

    bool addTemplate(const Model& model) { return m_store.add(model); }
    bool updateTemplate(const Model& model) { return m_store.update(model, true); }
    bool deleteTemplate(const Model& model) { return m_store.remove(model); }
    bool deleteAllTemplates() { return m_store.removeAll(); }
    // "Background-" and one more than the largest N of the templates named so.
    QString nextTemplateName() const;

    static QVariantMap templateDictionary(const ZQBackgroundModel& model);
    Model model(const QVariantMap& entry) const;
    // Name, identifier and isScale never count; numbers are compared exactly.
    static bool differsFromTemplate(const ZQBackgroundModel& model, const QVariantMap& entry);
    void restore(ZQBackgroundModel& model, const QVariantMap& entry);
    // Type, colour, picture, rotation, opacity, scale and the alignments with their offsets;
    // neither the page string nor update().
    static void configBackground(TPDFBackground& kit, const ZQBackgroundModel& model);

    // This platform has had no older version: there is nothing to copy.
    void migrateOlderTemplates() {}

private:
    QString m_imageFolder;
    ZQMarkTemplateStore<ZQBackgroundModel> m_store;
};
