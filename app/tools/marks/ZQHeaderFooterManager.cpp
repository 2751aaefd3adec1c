/*
 * Turns header-footer models into property-list entries and back, and fills the template store
 * from its file when the manager is built. The page texts' own keys are left to ZQPageTexts; this
 * code adds the two format strings, so a new format field has to be added to the writing, the
 * reading and the comparing alike. Loading refuses an incomplete entry with a null model, whereas
 * restoring takes over the values it can use.
 */
#include "tools/marks/ZQHeaderFooterManager.h"

#include <QDir>

using namespace ZQMarkTemplateFile;

ZQHeaderFooterManager& ZQHeaderFooterManager::manager()
{
    static ZQHeaderFooterManager* store = new ZQHeaderFooterManager(appDataFolder(QStringLiteral("headerFooter")));
    return *store;  // lives as long as the process
}

ZQHeaderFooterManager::ZQHeaderFooterManager(const QString& folderPath)
    : m_store({QDir::cleanPath(folderPath), inFolder(folderPath, QStringLiteral("headerFooter2025.plist")),
               ZQHeaderFooterDatasUpdateNotiName, &ZQPageTextsModel::tag,
               [](const ZQHeaderFooterModel& m) { return templateDictionary(m); }, nullptr, nullptr, nullptr})
{
    // The migration step stands before the read, so that templates it put in the file would be
    // loaded in the same start.
    makeFolder(kHeaderFooterFolderPath(), true);
    if (takeMigrationTurn(QString::fromLatin1(kMigrationKey)))
        migrateOlderTemplates();
    const auto root = readTemplates(kHeaderFooterPlistPath());
    if (!root)
        return;
    m_store.load(*root, &ZQHeaderFooterManager::model, true);
    // The default model's name must not repeat a loaded one: beside HeaderFooter-1 and
    // HeaderFooter-4 it becomes HeaderFooter-5. With nothing loaded it keeps its initial name.
    if (!m_store.items.empty())
        defaultHeaderFooter->name = nextTemplateName();
}

QString ZQHeaderFooterManager::nextTemplateName() const
{
    return m_store.nextName(QStringLiteral("HeaderFooter-"), &ZQHeaderFooterModel::name);
}

QVariantMap ZQHeaderFooterManager::templateDictionary(const ZQHeaderFooterModel& model)
{
    QVariantMap entry;
    ZQPageTexts::writeEntry(model, entry);
    entry.insert(QStringLiteral("dateFormatString"), model.dateFormatString);
    entry.insert(QStringLiteral("pageFormatString"), model.pageFormatString);
    return entry;
}

namespace {

// Goes on past a missing or mistyped value and leaves that field as it was. model() refuses the
// entry on false, while restore() ignores the result.
bool readFormats(const QVariantMap& entry, ZQHeaderFooterModel& model)
{
    bool complete = true;
    for (auto [key, field] : {std::pair{"dateFormatString", &ZQHeaderFooterModel::dateFormatString},
                              std::pair{"pageFormatString", &ZQHeaderFooterModel::pageFormatString}}) {
        const QVariant v = entry.value(QString::fromLatin1(key));
        if (isText(v))
            model.*field = v.toString();
        else
            complete = false;
    }
    return complete;
}

}  // namespace

ZQHeaderFooterManager::Model ZQHeaderFooterManager::model(const QVariantMap& entry)
{
    auto result = std::make_shared<ZQHeaderFooterModel>();
    const bool texts = ZQPageTexts::readEntry(entry, *result);
    const bool formats = readFormats(entry, *result);
    const bool named = isText(entry.value(QStringLiteral("name")));
    return texts && formats && named ? result : nullptr;
}

void ZQHeaderFooterManager::restore(ZQHeaderFooterModel& model, const QVariantMap& entry)
{
    ZQPageTexts::readEntry(entry, model);
    readFormats(entry, model);
    m_store.notify();
}

bool ZQHeaderFooterManager::differsFromTemplate(const ZQHeaderFooterModel& model, const QVariantMap& entry)
{
    if (ZQPageTexts::differs(model, entry))
        return true;
    for (auto [key, field] : {std::pair{"dateFormatString", &model.dateFormatString},
                              std::pair{"pageFormatString", &model.pageFormatString}}) {
        const QString k = QString::fromLatin1(key);
        // A key the entry lacks counts as no difference; a key holding something other than text
        // does count.
        if (entry.contains(k) && (!isText(entry[k]) || entry[k].toString() != *field))
            return true;
    }
    return false;
}

void ZQHeaderFooterManager::configHeaderFooter(TPDFHeaderFooter& kit, const ZQHeaderFooterModel& model,
                                               int64_t pageCount)
{
    ZQPageTexts::configure(kit, model, pageCount);
}
