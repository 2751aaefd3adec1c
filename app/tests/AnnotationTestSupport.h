#pragma once

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStringList>

namespace annotest {

inline orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// What a new process reads: the settings file is written out, read back by a fresh reader, and
// the values it gives replace the ones held in memory.
inline void reopenStore(const QStringList& keys)
{
    store().synchronize();
    QSettings fresh(store().fileName(), QSettings::IniFormat);
    for (const QString& key : keys)
        store().setValue(key, fresh.value(key));
}

inline QStringList defaultKeys()
{
    QStringList keys;
    for (const auto& row : TPDFAnnotationDefaults::table())
        if (!keys.contains(row.key))
            keys.append(row.key);
    return keys;
}

inline void clearKeys(const QStringList& keys)
{
    for (const QString& key : keys)
        store().remove(key);
}

}  // namespace annotest
