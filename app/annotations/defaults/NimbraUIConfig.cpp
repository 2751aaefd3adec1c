/*
 * Prepares the settings at launch from a property list compiled into the program. The list is
 * fully checked before the first setting changes; its defaults are registered, then the view and
 * form settings are applied, and last the markup colours are filled in through the annotation
 * defaults table.
 */
#include "annotations/defaults/NimbraUIConfig.h"

#include "annotations/defaults/TPDFAnnotationConfig.h"
#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "config/TPDFKitConfig.h"
#include "preferences/TPDFListViewConfig.h"
#include "platform/SettingsStore.h"
#include "shell/PropertyList.h"
#include "theme/Appearance.h"

#include <QColor>
#include <QFile>
#include <QVariantMap>

// Q_INIT_RESOURCE has to be used outside any namespace, hence this free function at global scope.
static void loadPreferenceResources()
{
    Q_INIT_RESOURCE(preferences);
}

bool NimbraUIConfig::registerInitialDefaults(const QString& resource)
{
    loadPreferenceResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto list = readPropertyList(file.readAll());
    if (!list || list->typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant registered = list->toMap().value(QStringLiteral("RegisteredDefaults"));
    if (registered.typeId() != QMetaType::QVariantMap)
        return false;
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.registerDefaults(registered.toMap());

    TPDFListViewConfig::defaultManager().applyLaunchValues(ComponentAppearance::isDark());
    TPDFKitConfig::sharedInstance().setIsShowFormRequiredFlagColor(false);

    for (const CAnnotationType type : {kCAnnotationTypeHighlight, kCAnnotationTypeStrikeOut, kCAnnotationTypeUnderline,
                                       kCAnnotationTypeSquiggly}) {
        const auto key = TPDFAnnotationDefaults::key(type, QStringLiteral("color"));
        // A kind without a key is skipped, and so is a key that holds any valid value, even one
        // that does not read as a colour.
        if (!key || store.value(*key).isValid())
            continue;
        // With nothing stored the markup class's reader gives its built-in colour.
        const QColor color = TPDFAnnotationDefaults::read(type, QStringLiteral("color"), TPDFDefaultReader::Kind).value<QColor>();
        TPDFAnnotationConfig::shared().updateDefaultColor(color, type);
    }
    return true;
}
