/*
 * Loads the saved templates into a list at construction, and converts each between its model and
 * the dictionary form kept in the file. Reading, writing, comparing and restoring all work in two
 * halves: the shared page text code handles the common fields, then the code here adds the prefix,
 * suffix and digits. The store is given the serializer when it is built and the parser when the
 * file is loaded, so both must agree on the keys.
 */
#include "pages/ZQBatesManager.h"

#include "marks/TPDFBates.h"

#include <QDir>

#include <algorithm>

using namespace ZQMarkTemplateFile;

namespace {

struct TextKey {
    const char* key;
    QString ZQBatesModel::*field;
};
// The loops that read, write and compare all walk this table, so a text field added here is
// covered by all three. The keys are also the file format: parseModel rejects a saved entry that
// lacks one of them.
constexpr TextKey kBatesTexts[] = {
    {"prefixString", &ZQBatesModel::prefixString},
    {"suffixString", &ZQBatesModel::suffixString},
};

}  // namespace

ZQBatesManager& ZQBatesManager::manager()
{
    static ZQBatesManager* store = new ZQBatesManager(appDataFolder(QStringLiteral("bates")));  // for the process
    return *store;
}

ZQBatesManager::ZQBatesManager(const QString& folderPath)
    : m_store({folderPath.isEmpty() ? QString() : QDir::cleanPath(folderPath), inFolder(folderPath, QStringLiteral("bates.plist")),
               ZQBatesDatasUpdateNotiName, &ZQPageTextsModel::tag,
               [](const ZQBatesModel& m) { return templateDictionary(m); }, nullptr, nullptr, nullptr})
{
    load();
}

void ZQBatesManager::load()
{
    // The parents too: on a fresh install the app's data folder does not exist yet.
    makeFolder(kBatesFolderPath(), true);
    // This comes before the file is read, so that anything a migration wrote would be part of the
    // load below.
    if (takeMigrationTurn(QString::fromLatin1(kMigrationKey)))
        migrateOldTemplates();

    if (kBatesPlistPath().isEmpty() || !QFileInfo::exists(kBatesPlistPath())) {
        // With no file the list is empty, which makes this "Bates-1".
        defaultModel->name = nextTemplateName();
        return;
    }
    const auto root = readTemplates(kBatesPlistPath());
    if (!root)
        return;
    m_store.load(*root, &ZQBatesManager::parseModel, true);
    // The sort is stable, so templates with equal tags keep the order they had in the file.
    std::stable_sort(m_store.items.begin(), m_store.items.end(),
                     [](const Model& a, const Model& b) { return a->tag > b->tag; });
    // Named only now, because the next free number depends on the templates just loaded.
    defaultModel->name = nextTemplateName();
}

namespace {

// A missing or mistyped value leaves its field alone and does not stop the reading. The result
// tells parseModel to reject the entry, while restore ignores it and keeps what could be read.
bool readBatesFields(const QVariantMap& dict, ZQBatesModel& model)
{
    bool complete = true;
    for (const TextKey& k : kBatesTexts) {
        const QVariant v = dict.value(QString::fromLatin1(k.key));
        if (isText(v))
            model.*k.field = v.toString();
        else
            complete = false;
    }
    const QVariant digits = dict.value(QStringLiteral("digits"));
    if (isInteger(digits))
        model.digits = digits.toLongLong();
    else
        complete = false;
    return complete;
}

}  // namespace

ZQBatesManager::Model ZQBatesManager::parseModel(const QVariantMap& dict)
{
    auto model = std::make_shared<ZQBatesModel>();
    const bool texts = ZQPageTexts::readEntry(dict, *model);
    const bool bates = readBatesFields(dict, *model);
    return texts && bates ? model : nullptr;
}

QVariantMap ZQBatesManager::templateDictionary(const ZQBatesModel& model)
{
    QVariantMap entry;
    ZQPageTexts::writeEntry(model, entry);
    for (const TextKey& k : kBatesTexts)
        entry.insert(QString::fromLatin1(k.key), model.*k.field);
    entry.insert(QStringLiteral("digits"), qlonglong(model.digits));
    return entry;
}

void ZQBatesManager::restore(ZQBatesModel& model, const QVariantMap& entry)
{
    ZQPageTexts::readEntry(entry, model);
    readBatesFields(entry, model);
    m_store.notify();
}

// A key the entry lacks is no difference. With digits 3 in the model, an entry holding 5 differs,
// and an entry without "digits" does not.
bool ZQBatesManager::differsFromTemplate(const ZQBatesModel& model, const QVariantMap& entry)
{
    if (ZQPageTexts::differs(model, entry))
        return true;
    for (const TextKey& k : kBatesTexts) {
        const QString key = QString::fromLatin1(k.key);
        if (entry.contains(key) && (!isText(entry[key]) || entry[key].toString() != model.*k.field))
            return true;
    }
    const QString digits = QStringLiteral("digits");
    return entry.contains(digits) && (!isInteger(entry[digits]) || entry[digits].toLongLong() != model.digits);
}

QString ZQBatesManager::nextTemplateName() const
{
    return m_store.nextName(QStringLiteral("Bates-"), &ZQBatesModel::name);
}

void ZQBatesManager::configBates(TPDFBates& kit, const ZQBatesModel& model, int64_t pageCount)
{
    ZQPageTexts::configure(kit, model, pageCount);
}
