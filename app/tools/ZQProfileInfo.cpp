/*
 * Holds the user's profile, a set of text fields and a list of label and value pairs, and mirrors
 * it in the settings store. The shared profile is loaded once, on first use, and that load also
 * settles the default full name. Afterwards each change that goes through set() or the list
 * methods writes the whole profile back at once. A replacement source for the system name must be
 * set before the first use, because the load compares against that name.
 */
#include "tools/ZQProfileInfo.h"

#include "platform/SettingsStore.h"
#include "tools/ZQTools.h"

namespace {

// The key every save writes to. The older key below is only read, when this one holds no profile,
// so a profile found there moves over with its next save.
const QString kProfileKey = QStringLiteral("ZQProfileUnarchiveOrlqPDFKeyTemp1");
const QString kOlderProfileKey = QStringLiteral("ZQProfileUnarchiveKeyTemp1");
// Set once an empty full name has been filled with the app's name. After that, a user who clears
// the name keeps it empty.
const QString kDidSetFullNameKey = QStringLiteral("didSetFullNameKey");
// The system name is replaced at the first launch only: a user who types their own name
// afterwards keeps it.
const QString kDidReplaceSystemFullNameKey = QStringLiteral("didReplaceSystemFullNameKey");
const QString kAppName = QStringLiteral("OrloPDF");
// Stands in the same map as the keys of ZQProfileFields::table, so it must differ from all of
// them.
const QString kCustomInfoKey = QStringLiteral("ZQProfileSaveInfoCustomInfoKey");

orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }

ZQProfileInfo::FullNameSource& fullNameSource()
{
    // A static inside the function is built on first use, so the source can be set at any time,
    // even during static initialization.
    static ZQProfileInfo::FullNameSource source;
    return source;
}

}  // namespace

// encode() and decode() both walk this table, so one new row is enough to save and read another
// field. The strings are the stored format: after a key is changed, values saved under the old one
// read back as empty.
struct ZQProfileFields {
    // Coder key and member of every text field.
    static constexpr std::pair<const char*, QString ZQProfileInfo::*> table[] = {
        {"ZQProfileSaveInfoFullNameKey", &ZQProfileInfo::m_fullName},
        {"ZQProfileSaveInfoFirstNameKey", &ZQProfileInfo::m_firstName},
        {"ZQProfileSaveInfoMiddleNameKey", &ZQProfileInfo::m_middleName},
        {"ZQProfileSaveInfoLastNameKey", &ZQProfileInfo::m_lastName},
        {"ZQProfileSaveInfoStreet1Key", &ZQProfileInfo::m_street1},
        {"ZQProfileSaveInfoStreet2Key", &ZQProfileInfo::m_street2},
        {"ZQProfileSaveInfoCityKey", &ZQProfileInfo::m_city},
        {"ZQProfileSaveInfoStateKey", &ZQProfileInfo::m_state},
        {"ZQProfileSaveInfoZipKey", &ZQProfileInfo::m_zip},
        {"ZQProfileSaveInfoCountryKey", &ZQProfileInfo::m_country},
        {"ZQProfileSaveInfoEmailKey", &ZQProfileInfo::m_email},
        {"ZQProfileSaveInfoTelKey", &ZQProfileInfo::m_tel},
        {"ZQProfileSaveInfoBirthDateKey", &ZQProfileInfo::m_birthDate},
        {"ZQProfileSaveInfoHeadNameKey", &ZQProfileInfo::m_headName},
        {"ZQProfileSaveInfoOrganizeNameKey", &ZQProfileInfo::m_organizeName},
        {"ZQProfileSaveInfoOrganizePartKey", &ZQProfileInfo::m_organizePart},
    };
};

ZQProfileInfo& ZQProfileInfo::sharedInstance()
{
    // Initialized once, even with several threads calling, and kept until the program ends, so the
    // returned reference stays valid.
    static const std::unique_ptr<ZQProfileInfo> shared = load();
    return *shared;
}

std::unique_ptr<ZQProfileInfo> ZQProfileInfo::load()
{
    std::unique_ptr<ZQProfileInfo> profile = decode(store().value(kProfileKey));
    if (!profile)
        profile = decode(store().value(kOlderProfileKey));
    // Neither key held a map: start empty and store that at once, so the next launch finds a
    // profile.
    if (!profile) {
        profile = std::make_unique<ZQProfileInfo>();
        profile->save();
    }
    if (!store().contains(kDidReplaceSystemFullNameKey)) {
        const QString system = systemFullName();
        if (!system.isEmpty() && profile->fullName() == system)
            profile->setFullName(kAppName);
        // Set whether or not the name was replaced. The comparison thus runs at one launch only,
        // and a user who later types the account's name keeps it.
        store().setValue(kDidReplaceSystemFullNameKey, QStringLiteral("didSet"));
        store().synchronize();
    }
    // Runs after the step above, so a name already replaced there is not empty and leaves this
    // flag unset.
    if (!store().contains(kDidSetFullNameKey) && profile->fullName().isEmpty()) {
        profile->setFullName(kAppName);
        store().setValue(kDidSetFullNameKey, QStringLiteral("didSet"));
        store().synchronize();
    }
    return profile;
}

void ZQProfileInfo::setSystemFullNameSource(FullNameSource source) { fullNameSource() = std::move(source); }

QString ZQProfileInfo::systemFullName()
{
    // An empty std::function tests false. A source that is set has the last word: even an empty
    // name from it does not fall back to the account's.
    if (fullNameSource())
        return fullNameSource()();
    return ZQTools::accountFullName();
}

void ZQProfileInfo::set(QString& field, const QString& value)
{
    // An unchanged value costs no write to the store.
    if (field == value)
        return;
    field = value;
    save();
}

void ZQProfileInfo::setCustomInfoArray(const QList<Item>& items)
{
    if (items == m_customInfoArray)
        return;
    m_customInfoArray = items;
    save();
}

void ZQProfileInfo::insertObject(const Item& item, qsizetype index)
{
    // An index equal to the size is allowed and appends. Anything outside is ignored without
    // saving.
    if (index < 0 || index > m_customInfoArray.size())
        return;
    m_customInfoArray.insert(index, item);
    save();
}

void ZQProfileInfo::replaceObjectInCustomInfoArrayAt(qsizetype index, const Item& item)
{
    // Unlike insertion, the index must name an existing item, so the size itself is refused.
    if (index < 0 || index >= m_customInfoArray.size())
        return;
    m_customInfoArray[index] = item;
    save();
}

void ZQProfileInfo::removeObjectFromCustomInfoArrayAt(qsizetype index)
{
    if (index < 0 || index >= m_customInfoArray.size())
        return;
    m_customInfoArray.removeAt(index);
    save();
}

void ZQProfileInfo::save() const
{
    store().setValue(kProfileKey, encode());
    // Synchronized straight away, so a change does not wait for a later write.
    store().synchronize();
}

QVariantMap ZQProfileInfo::encode() const
{
    QVariantMap map;
    for (const auto& [key, member] : ZQProfileFields::table)
        map.insert(QString::fromLatin1(key), this->*member);
    QVariantList items;
    // The explicit QVariant keeps each pair together as one element. Appending the bare list would
    // join its two strings to `items` as separate entries.
    for (const Item& item : m_customInfoArray)
        items.append(QVariant(QVariantList{item.first, item.second}));
    map.insert(kCustomInfoKey, items);
    return map;
}

std::unique_ptr<ZQProfileInfo> ZQProfileInfo::decode(const QVariant& stored)
{
    // Null tells load() to try the next key.
    if (stored.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = stored.toMap();
    auto profile = std::make_unique<ZQProfileInfo>();
    for (const auto& [key, member] : ZQProfileFields::table) {
        const QVariant value = map.value(QString::fromLatin1(key));
        // Fields are assigned directly, not through set(), which would save a half-read profile
        // over the stored one. A missing key or a value that is no string gives an empty field.
        profile.get()->*member = value.typeId() == QMetaType::QString ? value.toString() : QString();
    }
    const QVariant items = map.value(kCustomInfoKey);
    if (items.typeId() == QMetaType::QVariantList)
        for (const QVariant& entry : items.toList()) {
            // For an entry that is no list the type test below decides. The size is tested before
            // pair[0] is touched, and only the label must be a string; the value is converted to
            // text.
            const QVariantList pair = entry.toList();
            // An item that is not a label and a value is not one.
            if (entry.typeId() == QMetaType::QVariantList && pair.size() == 2 &&
                pair[0].typeId() == QMetaType::QString)
                profile->m_customInfoArray.append({pair[0].toString(), pair[1].toString()});
        }
    return profile;
}
