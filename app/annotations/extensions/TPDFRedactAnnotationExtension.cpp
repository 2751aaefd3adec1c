/*
 * Builds new redaction marks from the stored settings, with a fixed value wherever a setting is
 * absent, and holds two pieces of process-wide state. One is a table of white-out markers, keyed
 * by annotation address and guarded by its own mutex. The other is the list of property names
 * watched for undo, built on first request and replaceable from outside.
 */
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"

#include "annotations/TPDFRedactAnnotation.h"
#include "fonts/TPDFFont.h"
#include "preferences/UserDefaults.h"

#include <map>
#include <mutex>

namespace {

std::optional<QStringList>& rKeysStore()
{
    static std::optional<QStringList> keys;
    return keys;
}

// The markers by annotation object; an entry whose object went is dropped when met, so a new
// object at the same address never inherits one.
struct Markers {
    std::mutex lock;
    std::map<const TPDFAnnotation*, std::pair<std::weak_ptr<const TPDFAnnotation>, QString>> byObject;
};

Markers& markers()
{
    static Markers table;
    return table;
}

// A stored colour that is not a valid QColor counts as missing, so the fallback is used for it
// too.
QColor storedColor(const char* key, const QColor& fallback)
{
    const auto color = userDefaultsColor(QString::fromLatin1(key));
    return color && color->isValid() ? *color : fallback;
}

}  // namespace

QColor TPDFRedactAnnotationExtension::defaultOutlineColor()
{
    return storedColor("CAnnotationRedactBorderColor", QColor::fromRgbF(0.98824f, 0.12157f, 0.12157f, 1));
}

QColor TPDFRedactAnnotationExtension::defaultFillColor()
{
    return storedColor("ZQPDFAnnotationRedactFillColor", QColor(0, 0, 0));
}

QColor TPDFRedactAnnotationExtension::defaultTextColor()
{
    return storedColor("ZQPDFAnnotationRedactFontColor", QColor(255, 0, 0));
}

QString TPDFRedactAnnotationExtension::defaultOverlayText()
{
    return userDefaultsString(QStringLiteral("CAnnotationRedactOverlayString")).value_or(QString());
}

double TPDFRedactAnnotationExtension::defaultFontSize()
{
    return userDefaultsCGFloat(QStringLiteral("ZQPDFAnnotationRedactFontSize")).value_or(12);
}

int64_t TPDFRedactAnnotationExtension::defaultFontAlignment()
{
    return userDefaultsInt(QStringLiteral("ZQPDFAnnotationRedactTextAlignment")).value_or(0);
}

std::shared_ptr<TPDFRedactAnnotation>
TPDFRedactAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto mark = std::make_shared<TPDFRedactAnnotation>();
    if (!mark->initWithDocument(document))
        return nullptr;
    mark->setBorderColor(defaultOutlineColor());
    mark->setInteriorColor(defaultFillColor());
    mark->setOverlayText(defaultOverlayText());
    mark->setFontColor(defaultTextColor());
    mark->setAlignment(defaultFontAlignment());
    mark->setCFont(TPDFFont(QStringLiteral("Helvetica"), QStringLiteral("Regular")));
    mark->setFontSize(defaultFontSize());
    return mark;
}

QString TPDFRedactAnnotationExtension::isWhiteType(const TPDFAnnotation& annotation)
{
    auto& table = markers();
    std::lock_guard guard(table.lock);
    const auto found = table.byObject.find(&annotation);
    if (found == table.byObject.end())
        return QStringLiteral("0");
    // lock() gives null once the marked object is gone, so the comparison fails for a leftover
    // entry even though the address matched.
    if (found->second.first.lock().get() != &annotation) {
        table.byObject.erase(found);
        return QStringLiteral("0");
    }
    return found->second.second;
}

// The annotation must be owned by a shared_ptr: without an owner weak_from_this is empty, and the
// next isWhiteType drops the entry and answers "0". A second call for the same object replaces its
// marker.
void TPDFRedactAnnotationExtension::setIsWhiteType(TPDFAnnotation& annotation, const QString& marker)
{
    auto& table = markers();
    std::lock_guard guard(table.lock);
    // Without this sweep, entries of annotations that are gone and never asked about again would
    // stay in the map.
    for (auto it = table.byObject.begin(); it != table.byObject.end();)
        it = it->second.first.expired() ? table.byObject.erase(it) : std::next(it);
    table.byObject[&annotation] = {annotation.weak_from_this(), marker};
}

// The reference leads into the shared store, so it must not be held across set_r_keys, which
// replaces or empties the list.
const QStringList& TPDFRedactAnnotationExtension::r_keys()
{
    if (!rKeysStore()) {
        QStringList keys = TPDFAnnotationExtension::keys();
        for (const char* key : {"font", "fontColor", "alignment", "overlayText", "interiorOpacity", "borderColor"})
            if (!keys.contains(QLatin1String(key)))
                keys.append(QLatin1String(key));
        rKeysStore() = keys;
    }
    return *rKeysStore();
}

// nullopt empties the store, and the next r_keys builds the standard list again. A given list is
// used as it stands, without the base keys being added.
void TPDFRedactAnnotationExtension::set_r_keys(std::optional<QStringList> keys)
{
    rKeysStore() = std::move(keys);
}
