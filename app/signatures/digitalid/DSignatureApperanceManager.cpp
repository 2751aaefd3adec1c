/*
 * Stores signature appearances and turns them into drawing settings and back. entryOf flattens an
 * appearance into a map and appearanceOf rebuilds it; readList and writeList move the map of all
 * entries, keyed by tag, from and to one property list, while images are separate PNG files.
 * `signatures` is the list in memory: loadAllAppearances fills it, and adding or removing changes
 * it only after the file has been written. The appearance used last is a copy of its own in the
 * settings store.
 */
#include "signatures/digitalid/DSignatureApperanceManager.h"

#include "signatures/digitalid/DSignatureConstants.h"
#include "signatures/digitalid/ZQDSignatureManager.h"

#include "shell/PropertyList.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSaveFile>

namespace {
// These names are part of the stored data: after renaming one, values saved under the old name are
// no longer found. kLastKey belongs to the settings store, the others to an appearance's entry.
const QString kNameKey = QStringLiteral("DSignatureOfAppearanceKey");
const QString kDrawTypeKey = QStringLiteral("DSignatureOfDrawTypeKey");
const QString kIsTextKey = QStringLiteral("DSignatureOfNameISTextKey");
const QString kTextKey = QStringLiteral("DSignatureOfNameTextKey");
const QString kImageKey = QStringLiteral("DSignatureOfImagePathKey");
const QString kLastKey = QStringLiteral("CAddLastDSignatureDatasKey");

// The app's own icon stands behind the appearance's lines.
QImage signLogo()
{
    const QIcon icon = QGuiApplication::windowIcon();
    return icon.isNull() ? QImage() : icon.pixmap(128, 128).toImage();
}
}  // namespace

DSignatureApperanceManager& DSignatureApperanceManager::manager()
{
    // Made on first use and not deleted, so no destructor runs at exit while other static objects
    // may still use it.
    static DSignatureApperanceManager* shared = new DSignatureApperanceManager;
    return *shared;
}

QString DSignatureApperanceManager::tagString() { return ZQDSignatureManager::makeTag(); }

QList<TPDFSignatureConfigItem> DSignatureApperanceManager::sortedConfigItems(const QList<TPDFSignatureConfigItem>& items)
{
    using namespace DSignatureConstants;
    return ZQDSignatureManager::itemsInLabelOrder(
        items, {NAME_KEY(), DN_KEY(), REASON_KEY(), LOCATION_KEY(), DATE_KEY(), VERSION_KEY()});
}

TPDFSignatureConfig DSignatureApperanceManager::signatureConfig(const QVariantMap& entry)
{
    TPDFSignatureConfig config;
    QList<TPDFSignatureConfigItem> lines;
    for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("isDrawLogo"))
            config.isDrawLogo = it.value().toInt() != 0;
        else if (key == QLatin1String("isDrawKey"))
            config.isDrawKey = it.value().toInt() != 0;
        else if (key == QLatin1String("isContentAlginLeft"))
            config.isContentAlginLeft = it.value().toInt() != 0;
        else if (key == kTextKey)
            config.text = it.value().typeId() == QMetaType::QString ? std::optional(it.value().toString()) : std::nullopt;
        else if (key == kImageKey) {
            // Only a plain file name of the appearance folder.
            const QString name = QFileInfo(it.value().toString()).fileName();
            // Directories in the stored value are dropped: "x/y.png" is looked up as "y.png". If
            // there is no such file, the image stays null.
            const QString path = DSignatureConstants::kDSignatureFolderPath() + QLatin1Char('/') + name;
            if (!name.isEmpty() && QFileInfo(path).isFile())
                config.image = QImage(path);
        } else
            lines.append({appLocalizedString(key), it.value().toString()});
    }
    // The picture itself is not stored, only isDrawLogo, so it is taken from the application again
    // on each read.
    config.logo = signLogo();
    // A QVariantMap runs in the order of its keys, so the order of the lines is not kept in the
    // entry and has to be restored here.
    config.contents = sortedConfigItems(lines);
    return config;
}

QVariantMap DSignatureApperanceManager::appearanceDictionary(const TPDFSignatureConfig& config)
{
    QVariantMap entry{{QStringLiteral("isDrawLogo"), int(config.isDrawLogo)},
                      {QStringLiteral("isDrawKey"), int(config.isDrawKey)},
                      {QStringLiteral("isContentAlginLeft"), int(config.isContentAlginLeft)}};
    if (config.text)
        entry.insert(kTextKey, *config.text);
    // With an image, each call writes a new PNG under a fresh tag, so this is more than a
    // conversion. The entry holds just the file name, which signatureConfig resolves against the
    // same folder.
    if (!config.image.isNull()) {
        const QString name = tagString() + QStringLiteral(".png");
        QSaveFile file(DSignatureConstants::kDSignatureFolderPath() + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly) && config.image.save(&file, "PNG"))
            file.commit();
        entry.insert(kImageKey, name);
    }
    for (const auto& line : config.contents)
        if (!line.key.isEmpty())
            entry.insert(line.key, line.value);
    return entry;
}

QVariantMap DSignatureApperanceManager::entryOf(const DSignatureAppearanceData& appearance)
{
    QVariantMap entry = appearanceDictionary(appearance.signatureConfig);
    entry.insert(kNameKey, appearance.appearanceName);
    entry.insert(kDrawTypeKey, int(appearance.drawType));
    entry.insert(kIsTextKey, int(appearance.isInputDSignatureText));
    return entry;
}

DSignatureAppearancePtr DSignatureApperanceManager::appearanceOf(const QString& tag, const QVariantMap& entry)
{
    auto made = std::make_shared<DSignatureAppearanceData>();
    made->tag = tag;
    made->appearanceName = entry.value(kNameKey).toString();
    // An entry without a type counts as 3. A number outside 0 to 3, such as 7, becomes none, so
    // the cast sees only numbers in range.
    const int type = entry.value(kDrawTypeKey, 3).toInt();
    made->drawType = type >= 0 && type <= 3 ? CDSignatureCustomType(type) : CDSignatureCustomType::none;
    made->signatureConfig = signatureConfig(entry);
    made->isInputDSignatureText = entry.value(kIsTextKey).toInt() == 1;
    return made;
}

QVariantMap DSignatureApperanceManager::readList()
{
    // A file that cannot be opened and content that cannot be parsed both give an empty map.
    QFile file(DSignatureConstants::kDSignaturePlistPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto value = readPropertyList(file.readAll());
    return value ? value->toMap() : QVariantMap();
}

bool DSignatureApperanceManager::writeList(const QVariantMap& root)
{
    if (!QDir().mkpath(DSignatureConstants::kDSignatureFolderPath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the list on commit, so a failure leaves
    // the old list whole. commit also fails after an earlier write error, so its result is enough.
    QSaveFile file(DSignatureConstants::kDSignaturePlistPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(writePropertyList(root));
    return file.commit();
}

QList<DSignatureAppearancePtr> DSignatureApperanceManager::loadAllAppearances()
{
    signatures.clear();
    const QVariantMap root = readList();
    for (auto it = root.cbegin(); it != root.cend(); ++it)
        signatures.append(appearanceOf(it.key(), it.value().toMap()));
    if (signatures.isEmpty()) {
        // addAppearance both saves the standard entry and appends it to `signatures`. If saving
        // fails the list stays empty, which lastAppearance allows for.
        auto standard = defaultAppearance();
        standard->tag = tagString();
        standard->appearanceName = appLocalizedString(QStringLiteral("Standard Text"));
        addAppearance(standard);
    }
    return signatures;
}

bool DSignatureApperanceManager::addAppearance(const DSignatureAppearancePtr& appearance)
{
    // The folder has to exist before entryOf runs, since that may save an image into it.
    if (!appearance || !QDir().mkpath(DSignatureConstants::kDSignatureFolderPath()))
        return false;
    QVariantMap root = readList();
    root.insert(appearance->tag, entryOf(*appearance));
    if (!writeList(root))
        return false;
    // An appearance with a known tag takes the old one's place, so its position stays; a new tag
    // goes to the end.
    for (int i = 0; i < signatures.size(); ++i) {
        if (signatures[i]->tag == appearance->tag) {
            signatures[i] = appearance;
            return true;
        }
    }
    signatures.append(appearance);
    return true;
}

bool DSignatureApperanceManager::removeAppearance(const DSignatureAppearancePtr& appearance)
{
    if (!appearance)
        return false;
    QVariantMap root = readList();
    // The tag decides, not the object: another object with the same tag removes the entry too. A
    // tag absent from the file still counts as success once the list is written.
    root.remove(appearance->tag);
    if (!writeList(root))
        return false;
    signatures.removeIf([&](const DSignatureAppearancePtr& kept) { return kept->tag == appearance->tag; });
    return true;
}

DSignatureAppearancePtr DSignatureApperanceManager::defaultAppearance()
{
    using namespace DSignatureConstants;
    // The result has neither tag nor name and is not saved; loadAllAppearances adds both before
    // storing it.
    auto made = std::make_shared<DSignatureAppearanceData>();
    made->drawType = CDSignatureCustomType::text;
    made->signatureConfig.isDrawLogo = true;
    made->signatureConfig.isDrawKey = true;
    made->signatureConfig.logo = signLogo();
    made->signatureConfig.contents = sortedConfigItems(
        {{NAME_KEY(), appLocalizedString(QStringLiteral("<your common name here>"))},
         {DATE_KEY(), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    return made;
}

DSignatureAppearancePtr DSignatureApperanceManager::lastAppearance()
{
    const QVariantMap record = orlo::SettingsStore::standard().value(kLastKey).toMap();
    // saveLastAppearance stores a map of exactly one tag and its entry. With nothing saved the
    // size is 0, and the first appearance of the list is used instead, or an unsaved default when
    // the list is empty.
    if (record.size() == 1)
        return appearanceOf(record.firstKey(), record.first().toMap());
    const auto all = loadAllAppearances();
    return all.isEmpty() ? defaultAppearance() : all.first();
}

void DSignatureApperanceManager::saveLastAppearance(const DSignatureAppearancePtr& appearance)
{
    if (!appearance)
        return;
    auto& store = orlo::SettingsStore::standard();
    // The whole entry is stored, not just the tag, so the last appearance can be rebuilt after it
    // has been removed from the list.
    store.setValue(kLastKey, QVariantMap{{appearance->tag, entryOf(*appearance)}});
    store.synchronize();
}
