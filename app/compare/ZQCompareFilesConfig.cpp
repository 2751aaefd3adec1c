/*
 * Keeps the compare settings in the app's settings store and offers an editable copy of them. The
 * static getters read the store on each call and fall back to a built-in default when a value is
 * missing or cannot be read. ZQNCompareFilesTempConfig takes a snapshot of those values on
 * construction, and nothing edited in it reaches the store until save() or reset() runs. The page
 * ranges travel another way: they live in the old and new file entries of the shared() object,
 * which load() reads and save() updates in memory.
 */
#include "compare/ZQCompareFilesConfig.h"

#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QVariantList>

#include <optional>

namespace {
orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// A stored "0.25" gives 0.25; a missing key or text such as "abc" gives the fallback.
double storedNumber(const QString& key, double fallback)
{
    const QVariant value = store().value(key);
    bool ok = false;
    // Strings are read the C way (QString::toDouble ignores the locale).
    const double number = value.toDouble(&ok);
    return value.isValid() && ok ? number : fallback;
}

// Only a missing key gives the fallback. A stored value follows QVariant::toBool, so the strings
// "false", "0" and "" read as false and other text as true.
bool storedFlag(const QString& key, bool fallback)
{
    const QVariant value = store().value(key);
    return value.isValid() ? value.toBool() : fallback;
}

std::optional<double> unitNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number < 0 || number > 1)
        return std::nullopt;
    return number;
}
}  // namespace

ZQCompareFilesConfig& ZQCompareFilesConfig::shared()
{
    // Built on the first call and kept until the program ends, so references to it stay valid
    // between calls.
    static ZQCompareFilesConfig config;
    return config;
}

// Accepts a list or a space-separated string of three or four components from 0 to 1. "1 0.5 0"
// gives an opaque orange; "1 0.5" has too few parts and gives the fallback.
QColor ZQCompareFilesConfig::storedColor(const QString& key, const QColor& fallback)
{
    const QVariant value = store().value(key);
    QVariantList parts;
    // Strings are split here because toList() would not break them at the spaces; repeated spaces
    // add no empty parts.
    if (value.typeId() != QMetaType::QString)
        parts = value.toList();
    else
        for (const QString& part : value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            parts.append(part);
    if (parts.size() != 3 && parts.size() != 4)
        return fallback;
    // Alpha starts at 1, so a three-part colour comes out opaque.
    double components[4] = {0, 0, 0, 1};
    for (int i = 0; i < parts.size(); ++i) {
        const std::optional<double> number = unitNumber(parts.at(i));
        // One unreadable or out-of-range component rejects the whole colour, so stored and default
        // parts are never mixed.
        if (!number)
            return fallback;
        components[i] = *number;
    }
    return QColor::fromRgbF(float(components[0]), float(components[1]), float(components[2]), float(components[3]));
}

// Writes the four-part list that storedColor() reads back, with alpha last.
void ZQCompareFilesConfig::setStoredColor(const QString& key, const QColor& color)
{
    const QColor rgb = color.toRgb();
    store().setValue(key, QVariantList{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()});
}

double ZQCompareFilesConfig::replaceOpacity() { return storedNumber(kReplaceOpacityKey, 0.4); }
double ZQCompareFilesConfig::insertOpacity() { return storedNumber(kInsertOpacityKey, 0.4); }
double ZQCompareFilesConfig::deleteOpacity() { return storedNumber(kDeleteOpacityKey, 0.4); }
double ZQCompareFilesConfig::oldStrokeOpacity() { return storedNumber(kOldStrokeOpacityKey, 0.4); }
double ZQCompareFilesConfig::newStrokeOpacity() { return storedNumber(kNewStrokeOpacityKey, 0.4); }
double ZQCompareFilesConfig::oldFillOpacity() { return storedNumber(kOldFillOpacityKey, 0.4); }
double ZQCompareFilesConfig::newFillOpacity() { return storedNumber(kNewFillOpacityKey, 1); }
// The cast drops any fraction: a stored 4.7 gives 4.
int ZQCompareFilesConfig::blendMode() { return int(storedNumber(kBlendModeKey, 4)); }
bool ZQCompareFilesConfig::isNoFill() { return storedFlag(kNoFillKey, false); }
bool ZQCompareFilesConfig::isCompareText() { return storedFlag(kCompareTextKey, true); }
bool ZQCompareFilesConfig::isCompareImage() { return storedFlag(kCompareImageKey, true); }

// Gives 0 for text alone and 1 for images alone. The last return takes both remaining cases, both
// flags on and both off.
unsigned ZQCompareFilesConfig::contentCompareType()
{
    const bool text = isCompareText();
    const bool image = isCompareImage();
    if (text && !image)
        return 0;
    if (image && !text)
        return 1;
    return 2;
}

QColor ZQCompareFilesConfig::defaultReplaceColor() { return QColor(65, 197, 136); }
QColor ZQCompareFilesConfig::defaultInsertColor() { return QColor(48, 145, 255); }
QColor ZQCompareFilesConfig::defaultDeleteColor() { return QColor(243, 105, 96); }
QColor ZQCompareFilesConfig::defaultOldStrokeColor() { return QColor(245, 40, 27); }
QColor ZQCompareFilesConfig::defaultNewStrokeColor() { return QColor(49, 193, 255); }

QStringList ZQCompareFilesConfig::recentPaths(bool isNew)
{
    QStringList paths;
    // Vanished files are skipped in the result but stay in the store, so a path shows up again
    // once its file is back.
    for (const QString& path : store().value(isNew ? kNewRecentKey : kOldRecentKey).toStringList())
        if (QFileInfo(path).isFile())
            paths.append(path);
    return paths;
}

void ZQCompareFilesConfig::addRecentPath(const QString& path, bool isNew)
{
    const QString& key = isNew ? kNewRecentKey : kOldRecentKey;
    QStringList paths = store().value(key).toStringList();
    // A path already listed keeps its place instead of moving to the front. The check uses the
    // stored list, including paths that recentPaths() currently hides.
    if (path.isEmpty() || paths.contains(path))
        return;
    paths.prepend(path);
    store().setValue(key, paths);
}

ZQNCompareFilesTempConfig::ZQNCompareFilesTempConfig(ZQCompareFilesType type) : m_type(type)
{
    load();
}

void ZQNCompareFilesTempConfig::load()
{
    using C = ZQCompareFilesConfig;
    replaceColor = C::replaceColor();
    insertColor = C::insertColor();
    deleteColor = C::deleteColor();
    replaceOpacity = C::replaceOpacity();
    insertOpacity = C::insertOpacity();
    deleteOpacity = C::deleteOpacity();
    oldStrokeColor = C::oldStrokeColor();
    newStrokeColor = C::newStrokeColor();
    oldStrokeOpacity = C::oldStrokeOpacity();
    newStrokeOpacity = C::newStrokeOpacity();
    oldFillOpacity = C::oldFillOpacity();
    newFillOpacity = C::newFillOpacity();
    blendMode = C::blendMode();
    isNoFill = C::isNoFill();
    const ZQCompareFilesConfig& shared = C::shared();
    oldPagesString = shared.fileOldAttribute->pagesString;
    newPagesString = shared.fileNewAttribute->pagesString;
    // An entry's range as the sheets show it: odd or even pages, a typed range, else all pages.
    const auto kind = [](const ZQNFileAttribute& entry) -> int64_t {
        // The all-pages flag wins over whatever type or text the entry still holds.
        if (entry.bAllPage)
            return ZQNFileAttribute::allPage;
        if (entry.pagesType == ZQNFileAttribute::oddPage || entry.pagesType == ZQNFileAttribute::evenPage)
            return entry.pagesType;
        // With the flag off and neither odd nor even chosen, the text decides: "1-3" gives custom,
        // an empty string gives all pages.
        return entry.pagesString.isEmpty() ? ZQNFileAttribute::allPage : ZQNFileAttribute::custom;
    };
    oldPagesType = kind(*shared.fileOldAttribute);
    newPagesType = kind(*shared.fileNewAttribute);
    oldAllPages = oldPagesType == ZQNFileAttribute::allPage;
    newAllPages = newPagesType == ZQNFileAttribute::allPage;
}

void ZQNCompareFilesTempConfig::save() const
{
    using C = ZQCompareFilesConfig;
    // Only the settings group of this object's type is written; edits to the other group stay in
    // this copy.
    if (m_type == ZQCompareFilesType::content) {
        C::setStoredColor(C::kReplaceColorKey, replaceColor);
        C::setStoredColor(C::kInsertColorKey, insertColor);
        C::setStoredColor(C::kDeleteColorKey, deleteColor);
        store().setValue(C::kReplaceOpacityKey, replaceOpacity);
        store().setValue(C::kInsertOpacityKey, insertOpacity);
        store().setValue(C::kDeleteOpacityKey, deleteOpacity);
    } else {
        C::setStoredColor(C::kOldStrokeColorKey, oldStrokeColor);
        C::setStoredColor(C::kNewStrokeColorKey, newStrokeColor);
        store().setValue(C::kOldStrokeOpacityKey, oldStrokeOpacity);
        store().setValue(C::kNewStrokeOpacityKey, newStrokeOpacity);
        store().setValue(C::kOldFillOpacityKey, oldFillOpacity);
        store().setValue(C::kNewFillOpacityKey, newFillOpacity);
        store().setValue(C::kBlendModeKey, blendMode);
        store().setValue(C::kNoFillKey, isNoFill);
    }
    ZQCompareFilesConfig& shared = C::shared();
    const auto apply = [](ZQNFileAttribute& entry, bool all, int64_t kind, const QString& pages) {
        entry.bAllPage = all;
        // With all pages chosen the type is forced to match, while the typed range is kept, so a
        // later load() still brings the text back.
        entry.pagesType = all ? ZQNFileAttribute::allPage : kind;
        entry.pagesString = pages;
    };
    apply(*shared.fileOldAttribute, oldAllPages, oldPagesType, oldPagesString);
    apply(*shared.fileNewAttribute, newAllPages, newPagesType, newPagesString);
}

// Restores both settings groups and both page ranges in this copy, then saves at once. As save()
// writes one group, the stored values of the other compare type remain as they were.
void ZQNCompareFilesTempConfig::reset()
{
    using C = ZQCompareFilesConfig;
    replaceColor = C::defaultReplaceColor();
    insertColor = C::defaultInsertColor();
    deleteColor = C::defaultDeleteColor();
    replaceOpacity = insertOpacity = deleteOpacity = 0.4;
    oldStrokeColor = C::defaultOldStrokeColor();
    newStrokeColor = C::defaultNewStrokeColor();
    oldStrokeOpacity = newStrokeOpacity = 0.4;
    oldFillOpacity = newFillOpacity = 1;
    blendMode = 4;
    isNoFill = false;
    oldAllPages = newAllPages = true;
    oldPagesType = newPagesType = ZQNFileAttribute::allPage;
    oldPagesString.clear();
    newPagesString.clear();
    save();
}
