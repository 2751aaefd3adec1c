/*
 * Keeps an in-memory list of stamps in step with a property-list file and a folder of images.
 * load() puts the built-in stamps first, then the stored ones. Adding a record goes through
 * beginAdd, which makes the list file if needed, reads its records and picks a free key; the file
 * is written before the new entry enters m_stamps, so a failed write leaves the list as it was.
 * Removal also writes the file before it touches the list. The key links a record to its entry.
 */
#include "annotations/stamps/ZQStampManager.h"

#include "shell/PropertyList.h"

#include "document/TPDFKitUtilities.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString kStampFolderName = QStringLiteral("OrloPDFEditorStamp");
const QString kStampListName = QStringLiteral("Stamp.plist");

// The standard stamps in the order the list shows them.
constexpr int64_t kStandardOrder[] = {2, 1, 5, 4, 3, 6, 8, 7, 9, 10, 11, 12, 16, 22,
                                      23, 24, 25, 26, 27, 28, 13, 14, 15, 21, 17, 18, 19, 20};

struct DynamicStamp {
    const char* text;
    int64_t style;
    bool exchange;
};
constexpr DynamicStamp kDynamicStamps[] = {
    {"REVISED", 1, false}, {"REVIEWED", 2, false}, {"RECEIVED", 2, false},
    {"APPROVED", 2, false}, {"CONFIDENTIAL", 1, true},
};

// The colour index's style and shape, by index 0 to 13 (above 13: style 0, shape 3).
constexpr int64_t kIndexStyle[] = {1, 2, 3, 0, 1, 1, 0, 2, 1, 2, 3, 1, 2, 3};
// Both tables are indexed alike and must stay 14 long, the bound that styleForColorIndex and
// shapeForColorIndex check. Index 9 gives style 2 and shape 1, the pair for which
// colorIndexForStyle returns 2 + 7 = 9.
constexpr int64_t kIndexShape[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2};

bool isString(const QVariant& value) { return value.typeId() == QMetaType::QString; }
bool isInteger(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
}
QString stringOf(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    return isString(value) ? value.toString() : QString();
}

// QSaveFile writes to a temporary file and commit() renames it over the target. The && chain stops
// before commit() on a failed open or a short write, which leaves an earlier file untouched.
bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, format, quality))
        return {};
    return bytes;
}

// The file a record names: only its last path component, inside the stamp folder.
QString recordImageName(const QVariantMap& record)
{
    const QVariant value = record.value(ZQStampManager::kStampImagePathKey);
    return isString(value) ? QFileInfo(value.toString()).fileName() : QString();
}

}  // namespace

ZQStampManager& ZQStampManager::defaultManager()
{
    // Allocated once and not deleted, so the store stays usable while other static objects are
    // destroyed at exit.
    static ZQStampManager* manager = new ZQStampManager(defaultStampFolder());
    return *manager;
}

QString ZQStampManager::defaultStampFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no Documents folder the path is empty: the built-in stamps still load, but
    // ensureListFile refuses, so nothing can be added.
    return documents.isEmpty() ? QString() : QDir(documents).filePath(kStampFolderName);
}

ZQStampManager::ZQStampManager(const QString& stampFolder) : m_stampFolder(stampFolder)
{
    load();
}

QString ZQStampManager::stampListFile() const
{
    return m_stampFolder.isEmpty() ? QString() : QDir(m_stampFolder).filePath(kStampListName);
}

// Packs style and shape into one number. Styles 1 to 3 take 0 to 2 for shape 0, 8 to 10 for shape
// 1 and 11 to 13 for shape 2; style 0 is 3 with shape 0 and 14 with shape 3. Some pairs share a
// number: style 0 with shape 1 gives 0, which reads back as style 1, shape 0.
int64_t ZQStampManager::colorIndexForStyle(int64_t style, int64_t shape)
{
    if (style == 0)
        return shape == 0 ? 3 : shape == 1 || shape == 2 ? 0 : 14;
    if (style >= 1 && style <= 3) {
        switch (shape) {
        case 0: return style - 1;
        case 1: return style + 7;
        case 2: return style + 10;
        default: return 0;
        }
    }
    return 14;
}

int64_t ZQStampManager::styleForColorIndex(int64_t index)
{
    return index >= 0 && index <= 13 ? kIndexStyle[index] : 0;
}

int64_t ZQStampManager::shapeForColorIndex(int64_t index)
{
    return index >= 0 && index <= 13 ? kIndexShape[index] : 3;
}

// --- the list file ---

ZQStampManager::ListRead ZQStampManager::readList(QVariantMap& records) const
{
    // records stays empty for any result but Dictionary. Missing and Empty let an add start a new
    // list, while Unreadable must stop it, or the write would replace a file whose contents were
    // not understood.
    records.clear();
    QFile file(stampListFile());
    if (!file.exists())
        return ListRead::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ListRead::Unreadable;
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        return ListRead::Empty;
    const std::optional<QVariant> list = readPropertyList(bytes);
    if (!list || list->typeId() != QMetaType::QVariantMap)
        return ListRead::Unreadable;
    records = list->toMap();
    return ListRead::Dictionary;
}

// Replaces the whole file, so records has to be the full map from readList with the change
// applied, not just the new record.
bool ZQStampManager::writeList(const QVariantMap& records) const
{
    return writeAtomically(stampListFile(), writePropertyList(records));
}

bool ZQStampManager::ensureListFile() const
{
    if (m_stampFolder.isEmpty() || !QDir().mkpath(m_stampFolder))
        return false;
    // The check has to come before open(): WriteOnly truncates, and an existing list would be
    // emptied.
    QFile file(stampListFile());
    if (file.exists())
        return true;
    return file.open(QIODevice::WriteOnly);
}

QString ZQStampManager::newStampKey(const QVariantMap& records) const
{
    // Two stamps made in one second may draw the same number: draw again until the key is
    // free both in the list and among the folder's files. After many draws the numbers are
    // tried in turn; a second whose every key is taken gives none.
    const QString second = now().toString(QStringLiteral("yyMMddHHmmss"));
    // The folder is checked as well because addStampToFolderWithImage leaves .png files that no
    // record names.
    const auto isFree = [&](const QString& key) {
        return !records.contains(key) && !QFileInfo::exists(QDir(m_stampFolder).filePath(key + QStringLiteral(".png")));
    };
    constexpr int kNumbers = 10000;
    for (int draw = 0; draw < kNumbers; ++draw) {
        // The number is not padded, so a key has 13 to 16 digits: twelve of time, then 0 to 9999.
        const QString key = second + QString::number(QRandomGenerator::global()->bounded(kNumbers));
        if (isFree(key))
            return key;
    }
    for (int number = 0; number < kNumbers; ++number)
        if (const QString key = second + QString::number(number); isFree(key))
            return key;
    return {};
}

bool ZQStampManager::beginAdd(QVariantMap& records, QString& key) const
{
    if (!ensureListFile() || readList(records) == ListRead::Unreadable)
        return false;
    // The key is found, not reserved: the caller has to write its record or file before another
    // key is drawn.
    key = newStampKey(records);
    return !key.isEmpty();
}

// --- loading ---

void ZQStampManager::load()
{
    if (!m_stampFolder.isEmpty())
        QDir().mkpath(m_stampFolder);
    loadDynamicSettings();

    for (int64_t type : kStandardOrder)
        m_stamps.push_back(CStampObject::initWithStandardStampType(type));
    const QString line = dynamicLine();
    for (const DynamicStamp& d : kDynamicStamps)
        m_stamps.push_back(CStampObject::initWithDynamicText(QString::fromLatin1(d.text), line, d.style, d.exchange, 0));

    QVariantMap records;
    if (readList(records) != ListRead::Dictionary)
        return;
    QStringList gone;
    // Newest first, as adding puts them: keys begin with their creation time.
    QStringList keys = records.keys();
    // QMap returns its keys in ascending order. Keys of the same second are ordered by their
    // random number as text, not by creation.
    std::reverse(keys.begin(), keys.end());
    for (const QString& key : keys) {
        const QVariant value = records.value(key);
        // Values that are not dictionaries give no entry but stay in records, so the rewrite below
        // keeps them.
        if (value.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap record = value.toMap();
        const QVariant color = record.value(kStampColorKey);
        const int64_t index = isInteger(color) ? color.toLongLong() : 0;
        const QVariant category = record.value(kStampOfCategoryKey);
        const bool dynamic = isInteger(category) && category.toLongLong() == kStampCategoryDynamic;
        // An image path decides first: such a record loads as an image whatever its category. The
        // folder part of the stored path is replaced by the current stamp folder, so records still
        // work after the folder has moved.
        if (isString(record.value(kStampImagePathKey))) {
            const QString path = QDir(m_stampFolder).filePath(recordImageName(record));
            if (recordImageName(record).isEmpty() || !QFileInfo(path).isFile()) {
                gone.append(key);
                continue;
            }
            auto entry = CStampObject::initWithImageStampFilePath(path);
            entry->setStampKey(key);
            m_stamps.push_back(entry);
            continue;
        }
        if (dynamic)
            continue;
        auto entry = CStampObject::initWithText(stringOf(record, kStampStringKey), stringOf(record, kStampSubStringKey),
                                                styleForColorIndex(index), shapeForColorIndex(index));
        entry->setDateString(stringOf(record, kStampDateKey));
        entry->setTimeString(stringOf(record, kStampTimeKey));
        entry->setStampKey(key);
        m_stamps.push_back(entry);
    }
    if (gone.isEmpty())
        return;
    for (const QString& key : gone)
        records.remove(key);
    // One rewrite drops the records whose image is gone. If it fails, the next load finds the same
    // files missing and tries again.
    writeList(records);
}

// --- adding and removing ---

QImage ZQStampManager::fetchStampImageWithString(const std::optional<QString>& text, int64_t category,
                                                 const std::optional<QString>& detail, int64_t style, int64_t shape,
                                                 const std::optional<QString>& date, const std::optional<QString>& time)
{
    if (category != kStampCategoryText)
        return {};
    auto entry = CStampObject::initWithText(text.value_or(QString()), detail.value_or(QString()), style, shape);
    entry->setDateString(date.value_or(QString()));
    entry->setTimeString(time.value_or(QString()));
    return entry->stampPreImageWithSelfText();
}

bool ZQStampManager::addStampWithString(const std::optional<QString>& text, int64_t category,
                                        const std::optional<QString>& name, const std::optional<QString>& detail,
                                        bool needExchangeFontSize, int64_t style, int64_t shape,
                                        const std::optional<QString>& date, const std::optional<QString>& time)
{
    QVariantMap records;
    QString key;
    if (!beginAdd(records, key))
        return false;
    // An absent value leaves its key out of the record, while an empty string is stored; load()
    // reads both back as empty text.
    QVariantMap record;
    if (text)
        record.insert(kStampStringKey, *text);
    if (detail)
        record.insert(kStampSubStringKey, *detail);
    if (date)
        record.insert(kStampDateKey, *date);
    if (time)
        record.insert(kStampTimeKey, *time);
    record.insert(kStampOfCategoryKey, qlonglong(category));
    if (name)
        record.insert(kStampOfNameKey, *name);
    // Only the index is stored, so after a reload the style and shape are whatever the index maps
    // to.
    record.insert(kStampColorKey, qlonglong(colorIndexForStyle(style, shape)));
    record.insert(kStampOfDateKey, now());
    record.insert(kStampNeedExchangKey, needExchangeFontSize ? QStringLiteral("1") : QStringLiteral("0"));
    records.insert(key, record);

    std::shared_ptr<CStampObject> entry;
    if (category == kStampCategoryText) {
        entry = CStampObject::initWithText(text.value_or(QString()), detail.value_or(QString()), style, shape);
        entry->setDateString(date.value_or(QString()));
        entry->setTimeString(time.value_or(QString()));
    }
    if (!writeList(records) || !entry)
        return false;
    entry->setStampKey(key);
    m_stamps.insert(m_stamps.begin(), entry);
    return true;
}

// The image has to lie in the stamp folder because addImageRecord stores just its file name, and
// load() looks for it there.
bool ZQStampManager::addStampWithImagePath(const QString& path, int64_t category, const QString& name)
{
    QVariantMap records;
    QString key;
    return beginAdd(records, key) && addImageRecord(path, category, name, records, key);
}

bool ZQStampManager::addImageRecord(const QString& path, int64_t category, const QString& name, QVariantMap records,
                                    const QString& key)
{
    auto entry = CStampObject::initWithImageStampFilePath(path);
    entry->setNameString(name);
    QVariantMap record;
    record.insert(kStampImagePathKey, QFileInfo(path).fileName());
    record.insert(kStampOfDateKey, now());
    record.insert(kStampOfCategoryKey, qlonglong(category));
    if (!name.isEmpty())
        record.insert(kStampOfNameKey, name);
    records.insert(key, record);
    if (!writeList(records))
        return false;
    entry->setStampKey(key);
    m_stamps.insert(m_stamps.begin(), entry);
    return true;
}

bool ZQStampManager::addCustomStampWithImagePath(const QString& path, int64_t category, const QString& name)
{
    QVariantMap records;
    QString key;
    if (!beginAdd(records, key))
        return false;
    // The copy is named by its record's key.
    const QByteArray jpeg = nimbraKit_ownJPEGBytes(path);
    const QString destination =
        QDir(m_stampFolder).filePath(key + (jpeg.isEmpty() ? QStringLiteral(".png") : QStringLiteral(".jpg")));
    if (!jpeg.isEmpty()) {
        if (!writeAtomically(destination, jpeg))
            return false;
    } else {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull())
            return false;
        const QByteArray png = encoded(image.convertToFormat(QImage::Format_ARGB32), "PNG", -1);
        if (png.isEmpty() || !writeAtomically(destination, png))
            return false;
    }
    if (addImageRecord(destination, category, name, records, key))
        return true;
    // No record names the copy: it goes again.
    QFile::remove(destination);
    return false;
}

QString ZQStampManager::addStampToFolderWithImage(const QImage& image)
{
    if (!ensureListFile())
        return {};
    QVariantMap records;
    // The result is ignored because the list is only read here: with an unreadable one, records is
    // empty and the key is checked against the folder alone.
    readList(records);
    const QString key = newStampKey(records);
    if (key.isEmpty())
        return {};
    const QString destination = QDir(m_stampFolder).filePath(key + QStringLiteral(".png"));
    // RGB32 drops the alpha channel, which JPEG cannot store. A null image stays null, and
    // encoded() then returns empty bytes.
    const QByteArray jpeg = encoded(image.convertToFormat(QImage::Format_RGB32), "JPEG", 50);
    if (jpeg.isEmpty() || !writeAtomically(destination, jpeg))
        return {};
    return QFileInfo::exists(destination) ? destination : QString();
}

bool ZQStampManager::removeStamp(const std::shared_ptr<CStampObject>& stamp)
{
    // Entries are compared by pointer, so an equal-looking copy is not found.
    const auto it = std::find(m_stamps.begin(), m_stamps.end(), stamp);
    if (!stamp || it == m_stamps.end())
        return false;
    QVariantMap records;
    if (readList(records) != ListRead::Dictionary)
        return false;
    records.remove(stamp->stampKey());
    // The record goes before the file. If the run ends in between, an image without a record is
    // left, not a record that names a missing file.
    if (!writeList(records))
        return false;
    if (!stamp->imagePath().isEmpty()) {
        // A file that another record still names (an entry stored again) stays.
        const QString name = QFileInfo(stamp->imagePath()).fileName();
        // This stamp's record is already out of the map, so a match means another one. Two records
        // share a file after addStamp stores an image entry again; removing the first keeps the
        // file and removing the second deletes it.
        const bool named = std::any_of(records.cbegin(), records.cend(), [&](const QVariant& value) {
            return value.typeId() == QMetaType::QVariantMap && recordImageName(value.toMap()) == name;
        });
        if (!named)
            QFile::remove(stamp->imagePath());
    }
    m_stamps.erase(std::find(m_stamps.begin(), m_stamps.end(), stamp));
    return true;
}

void ZQStampManager::removeStampsWithArray(const StampList& stamps)
{
    // The array has to be separate from the list stamps() returns, since each removal erases from
    // m_stamps during the walk.
    for (const auto& stamp : stamps)
        removeStamp(stamp);
}

void ZQStampManager::addStamp(const std::shared_ptr<CStampObject>& stamp)
{
    if (!stamp)
        return;
    switch (stamp->stampCategoryType()) {
    case kStampCategoryImage: addStampWithImagePath(stamp->imagePath(), kStampCategoryImage, QString()); break;
    case kStampCategoryText:
        addStampWithString(stamp->text(), kStampCategoryText, QString(), stamp->detailText(), false, stamp->style(),
                           stamp->shape(), stamp->dateString(), stamp->timeString());
        break;
    default: break;
    }
}

void ZQStampManager::addStampsWithArray(const StampList& stamps)
{
    // Each new entry goes to the front, so {A, B} ends up as B, A, then the old list. An add that
    // fails does not stop the rest.
    for (const auto& stamp : stamps)
        addStamp(stamp);
}
