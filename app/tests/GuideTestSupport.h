#pragma once

#include "platform/SettingsStore.h"

#include <QStringList>

// The settings keys under which the feature tips (the one-time guides over the document window)
// are recorded as seen, as a user's settings file holds them.
inline const QStringList& featureGuideKeys()
{
    static const QStringList keys = {
        QStringLiteral("kZQGuideInfoTools_AIToolsKey"),
        QStringLiteral("kZQGuideInfoOpenFileNormalKey"),     QStringLiteral("kZQGuideInfoConvertGuideKey"),
        QStringLiteral("kZQGuideInfoCustomColorKey"),        QStringLiteral("kZQGuideInfoAiTipIconInfoKey"),
        QStringLiteral("kZQGuideInfoEditPDFPopWindowKey"),   QStringLiteral("kZQGuideInfoCropPopWindowKey"),
        QStringLiteral("kZQGuideInfoSidebarSearchKey"),      QStringLiteral("kZQGuideInfoProtect_DigitalSignKey"),
        QStringLiteral("kZQGuideInfoTools_CompareKey"),      QStringLiteral("kZQGuideInfoPdfview_PopupKey"),
    };
    return keys;
}

// No one-time guide lies over the windows of a test unless the test asks for one: every guide is
// recorded as seen, as it is for a user who has gone through them all.
inline void markEveryGuideShown()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    for (const QString& key : featureGuideKeys())
        store.setValue(key, QStringLiteral("Show"));
    store.synchronize();
}
