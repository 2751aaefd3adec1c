#pragma once

#include "tools/marks/ZQMarkTemplateStore.h"
#include "tools/marks/ZQPageTextsModel.h"

#include <memory>
#include <vector>

// The settings of one header and footer: the shared page texts and the date and page formats
// last chosen in the panel. Shared by reference; two models are the same only as one object.
struct ZQHeaderFooterModel : ZQPageTextsModel {
    QString dateFormatString = QStringLiteral("m/d");
    QString pageFormatString = QStringLiteral("1");
};

// Posted with no object after every change the store tried to write, and after a restore.
inline const QString ZQHeaderFooterDatasUpdateNotiName = QStringLiteral("ZQHeaderFooterDatasUpdateNotiName");

// The user's header-footer templates, kept in "headerFooter2025.plist" in the app's data folder
// under "headerFooter", ordered by tag.
class ZQHeaderFooterManager {
public:
    using Model = std::shared_ptr<ZQHeaderFooterModel>;
    static inline const char* kMigrationKey = "ZQHeaderFooterDataMigrationKey";

    // The store of the running program, built on first use.
    static ZQHeaderFooterManager& manager();
    // A store over the given folder (the shared one uses the app's data folder).
    explicit ZQHeaderFooterManager(const QString& folderPath);

    QString kHeaderFooterFolderPath() const { return m_store.folderPath(); }
    QString kHeaderFooterPlistPath() const { return m_store.plistPath(); }

    const std::vector<Model>& headFooterObjects() const { return m_store.items; }
    Model defaultHeaderFooter = std::make_shared<ZQHeaderFooterModel>();

    bool addTemplate(const Model& model) { return m_store.add(model); }
    bool updateTemplate(const Model& model) { return m_store.update(model, false); }
    bool deleteTemplate(const Model& model) { return m_store.remove(model); }
    bool deleteAllTemplates() { return m_store.removeAll(); }
    // "HeaderFooter-" and one more than the largest N of the templates named so.
    QString nextTemplateName() const;

    static QVariantMap templateDictionary(const ZQHeaderFooterModel& model);
    // None when a key the entry needs is missing or of another kind.
    static Model model(const QVariantMap& entry);
    // Puts the entry's values back into the model (a value of another kind leaves its field)
    // and notifies.
    void restore(ZQHeaderFooterModel& model, const QVariantMap& entry);
    // Name, tag and page range never count.
    static bool differsFromTemplate(const ZQHeaderFooterModel& model, const QVariantMap& entry);
    // Margins and the six resolved texts for a document of `pageCount` pages.
    static void configHeaderFooter(TPDFHeaderFooter& kit, const ZQHeaderFooterModel& model, int64_t pageCount);

    // This platform has had no older version: there is nothing to copy.
    void migrateOlderTemplates() {}

private:
    ZQMarkTemplateStore<ZQHeaderFooterModel> m_store;
};
