/*
 * Looks up the appearance labels and builds the store paths afresh on each call, every path
 * growing from the one application data folder.
 */
#include "signatures/digitalid/DSignatureConstants.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QDir>
#include <QStandardPaths>

namespace DSignatureConstants {

QString VERSION_KEY() { return appLocalizedString(QStringLiteral("OrloPDF Version")); }
QString NAME_KEY() { return appLocalizedString(QStringLiteral("Signed by")); }
QString DN_KEY() { return appLocalizedString(QStringLiteral("DN")); }
// Signing finds the reason, location and date lines by comparing their keys with these localised
// texts, so a line stored under another translation would not match.
QString REASON_KEY() { return appLocalizedString(QStringLiteral("Reason")); }
QString LOCATION_KEY() { return appLocalizedString(QStringLiteral("Location")); }
QString DATE_KEY() { return appLocalizedString(QStringLiteral("Date")); }

QString applicationSupportFolder()
{
    // The path includes the application's name, so that must be set before the first call.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString kDSignatureFolderPath() { return applicationSupportFolder() + QStringLiteral("/CDSignaturesAppearance"); }
QString kDSignaturePlistPath() { return kDSignatureFolderPath() + QStringLiteral("/CDSignaturesAppearance.plist"); }
QString kDigitalSignatureFolderPath() { return applicationSupportFolder() + QStringLiteral("/DigitalSignature"); }
QString kDigitalSignaturePlistPath() { return kDigitalSignatureFolderPath() + QStringLiteral("/DigitalSignature.plist"); }

}  // namespace DSignatureConstants
