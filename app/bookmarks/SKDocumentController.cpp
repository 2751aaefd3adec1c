/*
 * Turns the setup kept with a bookmark back into an open document. openDocumentWithSetup settles
 * on one path, refuses it if it is missing or trashed, and hands it to the app's own controller
 * when there is one, else to the shared platform controller. Nothing is remembered between calls.
 */
#include "bookmarks/SKDocumentController.h"

#include "shell/SKAlias.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

bool liesInside(const QString& path, const QString& folder)
{
    // A folder that does not exist has an empty canonical path; without the check the prefix would
    // be "/" and match every absolute path. The added slash keeps "/a/Trash2/x" from counting as
    // inside "/a/Trash".
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && path.startsWith(canonical + QLatin1Char('/'));
}

}  // namespace

bool SKDocumentController::isTrashedFileURL(const QString& path)
{
    // Symbolic links are resolved here, so a link is judged by where its target lies.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return false;
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    if (liesInside(file, home))
        return true;
    // A volume's trash folders at any level above the file.
    const QString uid = QString::number(::getuid());
    QDir folder = QFileInfo(file).dir();
    // For "/mnt/d/.Trash/1000/files/a.pdf" and uid 1000 the walk passes "files", then stops at
    // "1000" because its parent is ".Trash".
    while (!folder.isRoot()) {
        const QString name = folder.dirName();
        if (name == QStringLiteral(".Trash-") + uid)
            return true;
        QDir parent = folder;
        if (!parent.cdUp())
            break;
        if (name == uid && parent.dirName() == QStringLiteral(".Trash"))
            return true;
        folder = parent;
    }
    return false;
}

std::optional<QString> SKDocumentController::documentClassForContentsOfURL(const QString& path)
{
    // By the file's name: the app's controller reads every file it is asked to open as a PDF.
    const QString type = orlo::DocumentController::shared().orlo::DocumentController::typeForContentsOfURL(path);
    if (type == QLatin1String(orlo::kPDFDocumentType))
        return QStringLiteral("ZQMainDocument");
    return std::nullopt;
}

bool SKDocumentController::openDocumentWithSetup(const QVariantMap& setup, orlo::DocumentError* error,
                                                 orlo::DocumentController::OpenCompletion completion)
{
    std::optional<QString> url;
    if (const std::shared_ptr<SKAlias> alias = SKAlias::aliasWithData(setup.value(QStringLiteral("_BDAlias")).toByteArray()))
        url = alias->fileURL();
    // Tried when the alias gave no path; an alias path that no longer exists does not fall back to
    // this.
    if (!url && setup.value(QStringLiteral("fileName")).typeId() == QMetaType::QString)
        url = setup.value(QStringLiteral("fileName")).toString();
    if (!url || url->isEmpty() || !QFileInfo::exists(*url) || isTrashedFileURL(*url)) {
        if (error)
            *error = {QString::fromLatin1(kErrorDomain), kUnableToLoadFileCode, appLocalizedString(QStringLiteral("Unable to load file"))};
        return false;
    }
    if (ZQDocumentController* controller = ZQDocumentController::shared()) {
        controller->openDocumentChecked(*url, true, false, std::move(completion));
        return true;
    }
    orlo::DocumentController::shared().openDocumentWithContentsOfURL(*url, true, std::move(completion));
    return true;
}
