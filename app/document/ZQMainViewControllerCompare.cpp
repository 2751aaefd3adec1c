/*
 * Runs a comparison from the tab: a window collects the files, and its result is laid over the
 * tab's view until it is closed. The window reports back through one of two callbacks, for content
 * or for overlay results; each closes the window and builds a result view, which showCompareResult
 * puts in a host widget. Opening a result switches the sub tool mode to compare, and closing it
 * restores the mode noted before. Callbacks that may outlive the controller hold a weak token and
 * test it before using the controller.
 */
#include "document/ZQMainViewController.h"

#include "compare/ZQCompareContentView.h"
#include "compare/ZQCompareManager.h"
#include "compare/ZQCompareOverlayView.h"
#include "compare/ZQCompareSaveWindow.h"
#include "compare/ZQCompareWindowController.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQSmallUtilities.h"
#include "tools/ZQTools.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The private folder of the copy that carries the unsaved changes into a compare; it goes once
// neither the compare window nor the result that read from it is left.
struct CompareCopyFolder {
    // Stays empty when the document had no unsaved changes, and then there is nothing to remove.
    QString path;
    ~CompareCopyFolder()
    {
        // An empty path would make QDir mean the current directory, and the recursive removal
        // would then empty that.
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

// Lays a compare result over the whole tab, its toolbar included, and follows the tab's size.
class ZQCompareResultHost : public QWidget {
public:
    ZQCompareResultHost(QWidget& over, QWidget* result) : QWidget(&over)
    {
        setObjectName(QStringLiteral("compareResultHost"));
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        result->setParent(this);
        column->addWidget(result);
        setGeometry(over.rect());
        // No layout of the tab manages this host, so it learns of size changes only by watching
        // its parent's events.
        over.installEventFilter(this);
        // A child added to a parent that is already visible stays hidden until it is shown;
        // raising it then puts it above its siblings.
        show();
        raise();
    }

    // The private copy the result reads from, if any.
    std::shared_ptr<CompareCopyFolder> copy;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget*>(watched)->rect());
        // The resize is only observed, never swallowed, so the parent still handles it.
        return QWidget::eventFilter(watched, event);
    }
};

}  // namespace

void ZQMainViewController::showCompareWindow(int type)
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown || !m_view || m_compareWindow)
        return;
    const QString file = shown->documentURL().value_or(QString());
    // A document without a URL gives an empty path, which is no file either, so it ends in this
    // alert too.
    if (!QFileInfo(file).isFile()) {
        ZQAlertTool::runModel(ZQAlertTool::Critical,
                              QStringLiteral("%1 %2").arg(QFileInfo(file).fileName(), appLocalizedString(QStringLiteral("File Not Exist"))),
                              QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        return;
    }
    QString path = file;
    auto folder = std::make_shared<CompareCopyFolder>();
    // Unsaved changes are compared too, from a copy; without the copy, the file as saved.
    if (needSaveDocument() || shown->isModified()) {
        folder->path = ZQSmallUtilities::uniqueFolderURL();
        const QString copy = QDir(folder->path).filePath(QFileInfo(file).fileName());
        // The path changes only once the copy is written, under the file's own name in its own
        // folder.
        if (!folder->path.isEmpty() && shown->writeCopyToURL(copy))
            path = copy;
    }
    auto* window = new ZQCompareWindowController(view()->window());
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_compareWindow = window;
    window->setPassword(shown->password().value_or(QString()));
    window->setFilePath(path);
    // Type 1 compares by overlay; every other value compares content.
    window->setFileType(type == 1 ? ZQCompareFilesType::coverting : ZQCompareFilesType::content);
    // The copy's folder goes with the window unless a result takes it over.
    const std::weak_ptr<bool> alive = m_alive;
    // The captured pointer shares ownership of the folder: the window's callbacks hold it, and the
    // host takes a share here. It must run after the result is opened, since before that there is
    // no new host to take it.
    const auto keepCopy = [this, folder] {
        if (auto* host = dynamic_cast<ZQCompareResultHost*>(m_compareResult.data()))
            host->copy = folder;
    };
    window->contentComplete = [this, alive, keepCopy](ZQCompareWindowController* sheet, std::shared_ptr<TPDFCompareContent> content,
                                            const std::vector<std::shared_ptr<TPDFCompareResults>>& results,
                                            std::shared_ptr<TPDFDocument> oldDocument,
                                            std::shared_ptr<TPDFDocument> newDocument) {
        // The window is closed before the token is tested, so it goes away even when the
        // controller is already gone.
        sheet->accept();
        if (alive.expired())
            return;
        openContentCompareVCWith(std::make_shared<ZQCompareManager>(std::move(content), results, std::move(oldDocument),
                                                                    std::move(newDocument)));
        keepCopy();
    };
    window->coveringComplete = [this, alive, keepCopy](ZQCompareWindowController* sheet,
                                                       std::shared_ptr<TPDFDocument> overlay) {
        sheet->accept();
        if (alive.expired())
            return;
        openCoveringCompareVCWith(std::move(overlay));
        keepCopy();
    };
    window->open();
}

ZQCompareWindowController* ZQMainViewController::compareWindowController() const
{
    return m_compareWindow;
}

QWidget* ZQMainViewController::compareResultView() const
{
    if (!m_compareResult)
        return nullptr;
    if (auto* content = m_compareResult->findChild<ZQCompareContentView*>())
        return content;
    return m_compareResult->findChild<ZQCompareOverlayView*>();
}

ZQCompareSaveWindow* ZQMainViewController::compareSaveWindow() const
{
    return m_compareSaveWindow;
}

void ZQMainViewController::showCompareResult(QWidget* result)
{
    // The earlier result is closed first so that its mode is restored before the current one is
    // noted. Otherwise a second result would note compare itself, and closing it would leave the
    // tab in that mode.
    if (m_compareResult)
        closeCompareResult();
    m_subToolBeforeCompare = m_viewManager->subToolMode();
    m_viewManager->setSubToolMode(ZQPDFSubToolMode::compare);
    toggleClosePopUIWindow();
    reloadSideBar();
    m_compareResult = new ZQCompareResultHost(*m_view, result);
    result->setFocus();
}

void ZQMainViewController::openContentCompareVCWith(std::shared_ptr<ZQCompareManager> manager)
{
    if (!m_view || !manager)
        return;
    auto* result = new ZQCompareContentView(std::move(manager));
    const std::weak_ptr<bool> alive = m_alive;
    result->closeHandle = [this, alive](ZQCompareContentView*) {
        if (!alive.expired())
            closeCompareResult();
    };
    result->saveHandle = [this, alive](ZQCompareContentView* view) {
        const std::shared_ptr<ZQCompareManager> compare = view->compareManager();
        // The sheet opens 250 ms later and takes the manager, not the view, as the result may be
        // closed by then. The checks are made again inside, so two quick requests open one sheet.
        QTimer::singleShot(250, m_deferred.get(), [this, alive, compare] {
            if (alive.expired() || !m_view || m_compareSaveWindow)
                return;
            auto* sheet = new ZQCompareSaveWindow(compare, m_view->window());
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            m_compareSaveWindow = sheet;
            sheet->open();
        });
    };
    showCompareResult(result);
}

void ZQMainViewController::openCoveringCompareVCWith(std::shared_ptr<TPDFDocument> overlay)
{
    if (!m_view || !overlay)
        return;
    auto* result = new ZQCompareOverlayView(std::move(overlay));
    const std::weak_ptr<bool> alive = m_alive;
    result->closeHandle = [this, alive](ZQCompareOverlayView*) {
        if (!alive.expired())
            closeCompareResult();
    };
    result->saveHandle = [this, alive](ZQCompareOverlayView* view) {
        if (alive.expired() || !m_view)
            return;
        QWidget* over = m_view->window();
        const QString proposed =
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("untitled.pdf"));
        const std::optional<QString> target = chooseSaveFile(chooseCompareOverlayFile, over, appLocalizedString(QStringLiteral("Save")),
                                                             proposed, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        // No chosen file means the dialog was cancelled, which ends the save without a message.
        if (!target)
            return;
        if (!view->saveToPath(*target)) {
            ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("The file could not be saved.")),
                                  QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
            return;
        }
        ZQTools::viewFileAt(*target);
    };
    showCompareResult(result);
}

void ZQMainViewController::closeCompareResult()
{
    if (m_compareSaveWindow)
        m_compareSaveWindow->reject();
    if (QWidget* host = m_compareResult) {
        // The pointer is cleared at once, so the tab counts as having no result while the widget
        // awaits deletion. Deletion is deferred because this call can come from the result's own
        // close callback, which must return first.
        m_compareResult = nullptr;
        host->hide();
        host->deleteLater();
    }
    // If another mode was chosen while the result was open, that choice stands.
    if (m_viewManager->subToolMode() == ZQPDFSubToolMode::compare)
        m_viewManager->setSubToolMode(m_subToolBeforeCompare);
    reloadSideBar();
    if (TPDFListView* view = listView())
        view->setFocus();
}
