#pragma once

#include <QString>

// The folders, list files, entry keys, appearance labels and step values of the digital-ID
// screens and stores. The folders lie in the app's data folder; tests point it elsewhere through
// QStandardPaths' test mode.
namespace DSignatureConstants {

// Labels of the appearance lines, localised.
QString VERSION_KEY();
QString NAME_KEY();
QString DN_KEY();
QString REASON_KEY();
QString LOCATION_KEY();
QString DATE_KEY();

// The app's data folder, made on first use.
QString applicationSupportFolder();
QString kDSignatureFolderPath();
QString kDSignaturePlistPath();
QString kDigitalSignatureFolderPath();
QString kDigitalSignaturePlistPath();

inline const QString SAVEFILEPATH_KEY = QStringLiteral("FilePathKey");
inline const QString PASSWORD_KEY = QStringLiteral("PassWordKey");

// The keyring service of the digital IDs' passwords; the account is the file's path.
inline const QString kDigitalSignaturePasswordService = QStringLiteral("org.orlopdf.OrloPDF.DigitalID");

}  // namespace DSignatureConstants

// The step the digital-ID wizard shows.
enum class DSignatureViewType : int {
    none = 0,
    fileList = 1,
    certifyDetail = 2,
    create = 3,
    fromFile = 4,
    saveType = 5,
    createInfo = 6,
    saveFolder = 7,
    unnamed = 8,
    certificateCustom = 9,
    addFileList = 10,
};

// What a step of the wizard reports.
enum class DSignatureActionType : int {
    none = 0,
    cancel = 1,
    confirm = 2,
    createNew = 3,
    previousStep = 4,
    addAppearance = 5,
    editAppearance = 6,
};

// How a new digital ID is made: from a file or anew.
enum class CDSignatureCreatType : int { file = 0, create = 1 };
// Where a new digital ID is kept.
enum class CDSignatureSaveType : int { none = 0, file = 1, keychain = 2 };
