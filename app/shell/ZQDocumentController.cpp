#include "shell/ZQDocumentController.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "platform/Document.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQAppStandIns.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "tabs/HBBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
void trackOpen(const QString& action)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("File"), QStringLiteral("File_Open"), action, 1);
}
}  // namespace

ZQDocumentController::ZQDocumentController()
{
    setDocumentFactory([](const QString& type) -> std::shared_ptr<orlo::Document> {
        if (type != QLatin1String(orlo::kPDFDocumentType))
            return nullptr;
        return ZQMainDocument::create();
    });
}

bool ZQDocumentController::install()
{
    auto controller = std::make_unique<ZQDocumentController>();
    controller->setPrompts(std::make_shared<ZQWidgetDocumentPrompts>());
    return orlo::DocumentController::setShared(std::move(controller));
}

ZQDocumentController* ZQDocumentController::shared()
{
    return dynamic_cast<ZQDocumentController*>(&orlo::DocumentController::shared());
}

int ZQDocumentController::maximumRecentDocumentCount() const
{
    return SettingsManager::fileListCount();
}

void ZQDocumentController::openDocumentChecked(const QString& path, bool display, bool alert,
                                               OpenCompletion completion)
{
    if (!orlo::PDFDocument::open(path)) {
        trackOpen(QStringLiteral("File_Open_fail"));
        trackOpen(QStringLiteral("File_Open_All"));
        if (alert) {
            orlo::AlertRequest request;
            request.style = orlo::AlertRequest::Style::Critical;
            request.message = appLocalizedString(QStringLiteral(
                "An error occurred while opening this document. The file is damaged and could not be repaired."));
            request.buttons = {appLocalizedString(QStringLiteral("OK"))};
            prompts().runAlert(nullptr, request, [](int) {});
        }
        if (completion)
            completion(nullptr, false, std::nullopt);
        return;
    }
    if (selectOpenDocumentTab(path))
        return;
    trackOpen(QStringLiteral("File_Open_All"));
    openDocumentWithContentsOfURL(
        path, display,
        [this, path, alert, completion](std::shared_ptr<orlo::Document> document, bool alreadyOpen,
                                        std::optional<orlo::DocumentError> error) {
            if (error) {
                if (alert)
                    prompts().presentError(nullptr, *error);
                trackOpen(QStringLiteral("File_Open_fail"));
            } else {
                HistoryFolderManager::shared().addRecentFolder(QFileInfo(path).absolutePath());
                trackOpen(QStringLiteral("File_Open_Success"));
            }
            if (completion)
                completion(document, alreadyOpen, error);
        });
}

bool ZQDocumentController::selectOpenDocumentTab(const QString& path)
{
    {
        const std::shared_ptr<TPDFDocument> test = TPDFDocument::createWithURL(path);
        if (test->error() && test->error()->code != TPDFDocumentErrorPassword)
            return false;
    }
    const std::shared_ptr<orlo::Document> open = documentForURL(path);
    if (!open || !documents().contains(open))
        return false;
    const auto document = std::dynamic_pointer_cast<ZQMainDocument>(open);
    const std::shared_ptr<HBBrowser> browser = document ? document->browser() : nullptr;
    if (!browser)
        return true;
    browser->selectTabContentsAtIndex(browser->indexOfTabContents(document.get()), true);
    QWidget* window = browser->window();
    if (window && (window->isVisible() || window->isMinimized())) {
        QPointer<QWidget> guard(window);
        QTimer::singleShot(100, [guard] {
            if (guard)
                guard->raise();
        });
    }
    return true;
}

void ZQDocumentController::openBlankPage()
{
    const QString name = QStringLiteral("%1.pdf").arg(appLocalizedString(QStringLiteral("Untitled")));
    const QString path = uniqueFilePath(applicationSupportFilePath(name));
    const std::shared_ptr<orlo::PDFDocument> blank = orlo::PDFDocument::create();
    if (!path.isEmpty() && blank->insertPage(orlo::PDFPage::blankPage(QSizeF(595, 842)), 0))
        blank->writeToFile(path);
    openDocumentWithContentsOfURL(path, true,
                                  [this](std::shared_ptr<orlo::Document> document, bool,
                                         std::optional<orlo::DocumentError> error) {
                                      if (error) {
                                          prompts().presentError(nullptr, *error);
                                          return;
                                      }
                                      if (const auto main = std::dynamic_pointer_cast<ZQMainDocument>(document))
                                          main->setIsNewCreated(false);
                                  });
}

QString ZQDocumentController::uniqueFilePath(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (!info.exists())
        return dot >= 0 ? path : path + QStringLiteral(".pdf");
    const QString folder = info.path();
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    for (qlonglong n = 1;; ++n) {
        const QString candidate = QDir(folder).filePath(QStringLiteral("%1%2%3").arg(base).arg(n).arg(extension));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString ZQDocumentController::applicationSupportFilePath(const QString& fileName)
{
    const QString folder = ZQDataManager::appSupportFolderURL(true).toLocalFile();
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    return QDir(folder).filePath(fileName);
}
