/*
 * Hands mails to the desktop's xdg-email, builds the extra data of a page drag, and offers small
 * helpers for previews, folders, blank documents, null filtering and byte text. The mail methods
 * build an argument list and pass it to ZQTools, which runs the tool. Drag data comes from one
 * user-info map: the list of types drives the lookups, and a type without data is left out. The
 * free functions keep no state between calls, except that the base temporary folder is looked up
 * once.
 */
#include "tools/ZQSmallUtilities.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/DocumentPrompts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQDocumentController.h"
#include "shell/ZQStoredSettings.h"
#include "tools/ZQTools.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QUrl>
#include <QUuid>

void ZQMailHelper::sendFileWithPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // One subject, then an option and a file URL per path: two paths give six arguments.
    QStringList arguments{QStringLiteral("--subject"), subjectForPaths(paths)};
    for (const QString& path : paths)
        arguments << QStringLiteral("--attach") << QUrl::fromLocalFile(path).toString();
    ZQTools::runDesktopTool(QStringLiteral("xdg-email"), arguments);
}

void ZQMailHelper::newEmailWithContacts(const QString& recipient, const QString& subject)
{
    // The recipient comes last because xdg-email takes addresses as plain arguments after its
    // options.
    ZQTools::runDesktopTool(QStringLiteral("xdg-email"),
                            {QStringLiteral("--subject"), subject, QStringLiteral("--body"), QString(), recipient});
}

QString ZQMailHelper::subjectForPaths(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names.join(QStringLiteral("   "));
}

QStringList ZQFilePromiseProvider::zqSupportTypes()
{
    return {QStringLiteral("text/uri-list"), kDraggedType};
}

std::optional<QByteArray> ZQFilePromiseProvider::pasteboardPropertyListForType(const QString& type) const
{
    // User info that is not a map gives no data for either type.
    if (m_userInfo.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap info = m_userInfo.toMap();
    if (type == QLatin1String("text/uri-list")) {
        const QVariant url = info.value(QStringLiteral("url"));
        // The stored type must be a URL; an address kept as text is not converted and gives no
        // data.
        if (url.typeId() != QMetaType::QUrl)
            return std::nullopt;
        // The uri-list format ends each line with CR LF and wants the URL percent-encoded, a space
        // as %20.
        return url.toUrl().toEncoded() + "\r\n";
    }
    if (type == kDraggedType) {
        // Presence is tested, not content: an entry that is there but empty still puts empty data
        // on the drag.
        if (!info.contains(QStringLiteral("indexPath")))
            return std::nullopt;
        return info.value(QStringLiteral("indexPath")).toByteArray();
    }
    return std::nullopt;
}

QMimeData* ZQFilePromiseProvider::mimeData() const
{
    // It has no parent, so the caller, or the drag it is given to, owns it.
    auto* data = new QMimeData;
    for (const QString& type : writableTypes())
        if (const std::optional<QByteArray> bytes = pasteboardPropertyListForType(type))
            data->setData(type, *bytes);
    return data;
}

namespace ZQSmallUtilities {

QImage previewForFileWithPath(const QString& path, const QSizeF& size, bool)
{
    const QFileInfo info(path);
    if (info.exists() && info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
        // A locked or empty document, or a null thumbnail, falls through to the icon below.
        if (document && !document->isLocked() && document->pageCount() > 0)
            if (std::shared_ptr<TPDFPage> page = document->pageAtIndex(0)) {
                const QImage thumbnail = page->thumbnailOfSize(size);
                if (!thumbnail.isNull())
                    return thumbnail;
            }
    }
    QFileIconProvider icons;
    const QIcon icon = info.exists() ? icons.icon(info) : icons.icon(QFileIconProvider::File);
    // An icon can come smaller than asked, so it is scaled to fit with its proportions kept: a 48
    // × 48 icon for 100 × 60 becomes 60 × 60.
    return icon.pixmap(size.toSize()).toImage().scaled(size.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString uniqueFolderURL()
{
    static const QString base = ZQDataManager::tempFolderURL(true).toLocalFile();
    const QString folder = base + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkdir(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

void createBlankPDFDocument()
{
    ZQDocumentController* controller = ZQDocumentController::shared();
    if (!controller)
        return;
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("pdf")};
    // The panel answers through the callback; no path means nothing was chosen, and nothing is
    // created.
    controller->prompts().runFileSavePanel(request, [controller](const std::optional<QString>& path) {
        if (!path)
            return;
        std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
        document->insertPage(QSizeF(595, 842), 0);
        // A failed write stops here, so the app does not try to open a file that was not written.
        if (!document->writeToURL(*path, ZQStoredSettings::embedFonts()))
            return;
        controller->openDocumentChecked(*path, true, true, nullptr);
    });
}

bool isNSNULL(const QVariant& value)
{
    // Only a variant holding a null pointer counts; an invalid, default-made variant does not.
    return value.typeId() == QMetaType::Nullptr;
}

QVariant filterNullObject(const QVariant& value)
{
    // Nulls are dropped before the recursion, and a container emptied by it stays: {a: null, b:
    // [1, {c: null}]} becomes {b: [1, {}]}.
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList filtered;
        for (const QVariant& element : value.toList())
            if (!isNSNULL(element))
                filtered << filterNullObject(element);
        return filtered;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap filtered;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            if (!isNSNULL(it.value()))
                filtered.insert(it.key(), filterNullObject(it.value()));
        return filtered;
    }
    return value;
}

void subArrayWithType(QVariantList& list, int type)
{
    if ((type != 0 && type != 1) || list.isEmpty())
        return;
    QVariantList kept;
    // The type doubles as the first index: from a, b, c, d, e type 0 keeps a, c, e and type 1
    // keeps b, d. A single element with type 1 leaves an empty list.
    for (qsizetype i = type; i < list.size(); i += 2)
        kept << list[i];
    list = kept;
}

bool currentisLanguageHans(const QStringList& preferredLanguages)
{
    if (preferredLanguages.isEmpty())
        return false;
    // Later entries do not count: "en" before "zh-Hans" answers false.
    return preferredLanguages.first() == QLatin1String("zh_CN") || preferredLanguages.first() == QLatin1String("zh-Hans");
}

bool currentisLanguageHans()
{
    return currentisLanguageHans(QLocale().uiLanguages());
}

QStringList hexStrings(const QByteArray& data)
{
    QStringList hex;
    // The cast to unsigned matters where char is signed: byte 0xFF would otherwise be formatted as
    // -1 instead of "ff".
    for (char byte : data)
        hex << QStringLiteral("%1").arg(uchar(byte), 2, 16, QLatin1Char('0'));
    return hex;
}

}  // namespace ZQSmallUtilities
