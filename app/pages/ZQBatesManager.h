#pragma once

#include "tools/marks/ZQMarkTemplateStore.h"
#include "tools/marks/ZQPageTextsModel.h"

#include <QVariantMap>

#include <memory>
#include <vector>

class TPDFBates;

// The settings of one Bates numbering template: the shared page texts (which carry the Bates
// token "<<#digits#start#prefix#suffix>>") and the parts of the Bates number. Shared by
// reference; two models are the same only as one object.
struct ZQBatesModel : ZQPageTextsModel {
    ZQBatesModel() { name = QStringLiteral("Bates Number"); }

    QString prefixString, suffixString;
    int64_t digits = 1;
};

// Posted with no object after every change the store tried to write, and after a restore.
inline const QString ZQBatesDatasUpdateNotiName = QStringLiteral("ZQBatesDatasUpdateNotiName");

// The user's Bates numbering templates, kept in "bates.plist" in the app's data folder under
// "bates", newest first.
class ZQBatesManager {
public:
    using Model = std::shared_ptr<ZQBatesModel>;
    static inline const char* kMigrationKey = "ZQBatesDataMigrationKey";

    // The store of the running program, built on first use.
    static ZQBatesManager& manager();

    // A store over the given template folder (the shared one uses the app's data folder); an
    // empty path leaves it without folder and file.
    explicit ZQBatesManager(const QString& folderPath);

    QString kBatesFolderPath() const { return m_store.folderPath(); }
    QString kBatesPlistPath() const { return m_store.plistPath(); }

    const std::vector<Model>& datas() const { return m_store.items; }
    Model defaultModel = std::make_shared<ZQBatesModel>();

    // One template of "bates.plist"; none when a key it needs is missing or of another kind.
    static Model parseModel(const QVariantMap& dict);
    static QVariantMap templateDictionary(const ZQBatesModel& model);
    // "Bates-" and one more than the largest N of the templates named "Bates-N" (at least 1).
    QString nextTemplateName() const;

    // The model goes first; a tag another template holds already steps on to a free second.
    bool addTemplate(const Model& model) { return m_store.add(model); }
    bool updateTemplate(const Model& model) { return m_store.update(model, true); }
    bool deleteTemplate(const Model& model) { return m_store.remove(model); }
    bool deleteAllTemplates() { return m_store.removeAll(); }
    // Puts the entry's values back into the model (a value of another kind leaves its field)
    // and notifies; the file is not written.
    void restore(ZQBatesModel& model, const QVariantMap& entry);
    // Name, tag and page range never count; a value of another kind is a difference.
    static bool differsFromTemplate(const ZQBatesModel& model, const QVariantMap& entry);

    static const QStringList& getDateFormats() { return ZQPageTexts::dateFormats(); }
    static QString replacingDateTokens(const QString& text) { return ZQPageTexts::replacingDateTokens(text); }
    static QString replacingPageTokens(const QString& text, const QString& start, const QString& pageCount)
    {
        return ZQPageTexts::replacingPageTokens(text, start, pageCount);
    }
    static std::array<QString, 6> resolvedTexts(const ZQBatesModel& model, int64_t pageCount)
    {
        return model.resolvedTexts(pageCount);
    }
    // Margins and the six resolved texts (the Bates token left for the kit); neither the page
    // string nor update().
    static void configBates(TPDFBates& kit, const ZQBatesModel& model, int64_t pageCount);

    // Copies an older version's templates in. This platform has had no older version, so there
    // is nothing to copy.
    void migrateOldTemplates() {}

    // Only for tests that lay out a list by hand.
    std::vector<Model>& editableDatas() { return m_store.items; }

private:
    void load();

    ZQMarkTemplateStore<ZQBatesModel> m_store;
};
