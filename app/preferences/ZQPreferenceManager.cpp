/*
 * Answers from the standard settings store at the moment of the call, so the object has no state
 * to keep in step. Readers accept both forms a value can take, the type it was set with and the
 * text the store's file gives back, and lean on the userDefaults functions for parsing. Page, zoom
 * and path writes are synchronised at once, whereas removing a page or a zoom is not.
 */
#include "preferences/ZQPreferenceManager.h"

#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <cmath>

namespace {
orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}
}  // namespace

ZQPreferenceManager& ZQPreferenceManager::shared()
{
    static ZQPreferenceManager manager;
    return manager;
}

void ZQPreferenceManager::setPageNumber(int64_t page, const QString& key)
{
    store().setValue(pageNumberKey(key), qlonglong(page));
    store().synchronize();
}

std::optional<int64_t> ZQPreferenceManager::pageNumber(const QString& key) const
{
    // A number the store's file gives back as text still counts; other text does not.
    const QVariant value = store().value(pageNumberKey(key));
    // A Boolean is turned away by its type, and one read back as "true" fails the integer parse,
    // so both forms give none.
    if (value.typeId() == QMetaType::Bool)
        return std::nullopt;
    return userDefaultsInt(pageNumberKey(key));
}

void ZQPreferenceManager::removePageNumber(const QString& key)
{
    store().remove(pageNumberKey(key));
}

void ZQPreferenceManager::setPageScale(float scale, const QString& key)
{
    // Widening to double is exact, so the conversion back in pageScale restores the same float.
    store().setValue(pageScaleKey(key), double(scale));
    store().synchronize();
}

std::optional<float> ZQPreferenceManager::pageScale(const QString& key) const
{
    if (store().value(pageScaleKey(key)).typeId() == QMetaType::Bool)
        return std::nullopt;
    const std::optional<double> scale = userDefaultsCGFloat(pageScaleKey(key));
    if (!scale)
        return std::nullopt;
    return float(*scale);
}

void ZQPreferenceManager::removePageScale(const QString& key)
{
    store().remove(pageScaleKey(key));
}

std::optional<QStringList> ZQPreferenceManager::lastOpenFilepaths() const
{
    const QVariant value = store().value(kLastOpenFilepathsKey);
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QVariantList: {
        QStringList paths;
        for (const QVariant& item : value.toList()) {
            // One element that is not text rejects the whole list instead of giving a partial one.
            if (item.typeId() != QMetaType::QString)
                return std::nullopt;
            paths.append(item.toString());
        }
        return paths;
    }
    case QMetaType::QString:
        // The store's file gives a one-element list back as its text.
        return QStringList{value.toString()};
    default:
        return std::nullopt;
    }
}

void ZQPreferenceManager::setLastOpenFilepaths(const std::optional<QStringList>& paths)
{
    if (paths)
        store().setValue(kLastOpenFilepathsKey, *paths);
    else
        store().remove(kLastOpenFilepathsKey);
    store().synchronize();
}

bool ZQPreferenceManager::openDocumentInTab() const
{
    const QVariant value = store().value(kOpenDocumentInTabKey);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Numbers come back from the store's file as text.
    const std::optional<int64_t> number = userDefaultsInt(kOpenDocumentInTabKey);
    // A stored 1 answers true and a 2 false; 1.5 is no whole number and falls through to the
    // boolean test, which gives false.
    if (number)
        return *number == 1;
    return userDefaultsBool(kOpenDocumentInTabKey).value_or(false);
}
