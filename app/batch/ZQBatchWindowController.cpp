/*
 * Drives batch work from one window: rows listed in the file view go, with the options of the
 * settings view, to ZQBatchManager or, for images to PDF, to the window's own ZQImageToPDFManager.
 * The views call back through delegate methods, and the managers answer through two small relays
 * that hold or free the controls and refresh single rows. Rows are shared objects, so a mark set
 * here is seen by views and managers alike. Files given before the views exist wait in members
 * until initContentView builds the views and delivers them.
 */
#include "batch/ZQBatchWindowController.h"

#include "conversion/ZQConversionLibrary.h"
#include "document/TPDFDocument.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQOCRModel.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"
#include "tools/extensions/ZQInterfaceExtensions.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTableView>

#include <charconv>

namespace {

// An image has one page: a custom range must name exactly page 1, written as a whole number.
bool imageRangeIsOne(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return false;
    const QByteArray digits = text.toLatin1();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+1" is
    // read from its second character and gives 1.
    const char* begin = digits.constData() + (digits.startsWith('+') ? 1 : 0);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(begin, digits.constData() + digits.size(), value);
    // Too many digits for int64_t match the pattern but return an error code, so they count as a
    // wrong range. "001" passes as 1.
    return error == std::errc() && end == digits.constData() + digits.size() && value == 1;
}

// The usage event of a pick in the tool column.
QString toolEventValue(ZQBatchCollectionViewType type)
{
    using Type = ZQBatchCollectionViewType;
    // Tools without an event of their own fall to the default; didSelectWithIndex takes the empty
    // string as nothing to track.
    switch (type) {
    case Type::convertPDF:
        return QStringLiteral("Tools_BatchConvert");
    case Type::OCR:
        return QStringLiteral("Tools_BatchOCR");
    case Type::compress:
        return QStringLiteral("Tools_BatchCompress");
    case Type::security:
        return QStringLiteral("Tools_BatchSecurity");
    case Type::watermark:
        return QStringLiteral("Tools_BatchWatermark");
    case Type::background:
        return QStringLiteral("Tools_BatchBackground");
    case Type::headerAndFooter:
        return QStringLiteral("Tools_BatchHeader&Footer");
    case Type::batesNumber:
        return QStringLiteral("Tools_BatchBates");
    case Type::batchRemove:
        return QStringLiteral("Tools_BatchRemove");
    default:
        return QString();
    }
}

}  // namespace

// Hands the batch manager's reports to the window.
class ZQBatchWindowController::ManagerRelay : public ZQBatchManagerDelegate {
public:
    explicit ManagerRelay(ZQBatchWindowController* window) : ZQBatchManagerDelegate(window), m_window(window) {}
    void batchManagerDidStart(ZQBatchManager*) override { m_window->bacthProcessingNotification(); }
    void batchManagerProgress(ZQBatchManager*, int, const ZQBatchRow&) override { m_window->bacthProcessingNotification(); }
    void batchManagerDidFinish(ZQBatchManager*) override { m_window->bacthProcessingNotification(); }
    void batchManagerDidFailure(ZQBatchManager*, int, const ZQBatchRow&) override { m_window->bacthProcessingNotification(); }
    void batchManagerItemDidStart(ZQBatchManager*, int, const ZQBatchRow& row) override { refresh(row); }
    void batchManagerItemProgress(ZQBatchManager*, int, const ZQBatchRow& row, float) override { refresh(row); }
    void batchManagerItemDidFinishItem(ZQBatchManager*, int, const ZQBatchRow& row) override { refresh(row); }
    void batchManagerItemDidFailure(ZQBatchManager*, int, const ZQBatchRow& row) override { refresh(row); }

private:
    void refresh(const ZQBatchRow& row)
    {
        if (m_window->m_files)
            m_window->m_files->refreshUIWithModel(row);
    }
    ZQBatchWindowController* m_window;
};

// The same service for the images run. This relay is made in the constructor, before the file view
// exists, so refresh has to test for the view.
class ZQBatchWindowController::ImageRelay : public ZQImageToPDFManagerDelegate {
public:
    explicit ImageRelay(ZQBatchWindowController* window) : m_window(window) {}
    void imageToPDFManagerDidStart(ZQImageToPDFManager*) override { m_window->bacthProcessingNotification(); }
    void imageToPDFManagerDidFinish(ZQImageToPDFManager*) override { m_window->bacthProcessingNotification(); }
    void imageToPDFManagerDidFailure(ZQImageToPDFManager*, int, const ZQBatchRow&) override
    {
        m_window->bacthProcessingNotification();
    }
    void imageToPDFManagerProgress(ZQImageToPDFManager*, int, const ZQBatchRow&) override { m_window->bacthProcessingNotification(); }
    // A failed image comes through this report too: the row's own state tells success from error.
    void imageToPDFManagerItemDidFinishItem(ZQImageToPDFManager*, int, const ZQBatchRow& row) override { refresh(row); }
    void imageToPDFManagerItemProgress(ZQImageToPDFManager*, int, const ZQBatchRow& row, float) override { refresh(row); }

private:
    void refresh(const ZQBatchRow& row)
    {
        if (m_window->m_files)
            m_window->m_files->refreshUIWithModel(row);
    }
    ZQBatchWindowController* m_window;
};

ZQBatchWindowController& ZQBatchWindowController::manager()
{
    // Made on the first call and never deleted, so its destructor cannot run during static
    // teardown, when QApplication is already gone.
    static auto* controller = new ZQBatchWindowController;
    return *controller;
}

ZQBatchWindowController::ZQBatchWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), m_imageRelay(std::make_unique<ImageRelay>(this))
{
    // The image manager is declared after the relay in the class, so it is destroyed first and its
    // delegate pointer does not outlive the relay.
    m_images.delegate = m_imageRelay.get();
}

// Defined here because unique_ptr needs the full ImageRelay to delete it, and the header just
// declares that class.
ZQBatchWindowController::~ZQBatchWindowController() = default;

void ZQBatchWindowController::initContentView()
{
    QWidget* shown = window();
    shown->setWindowTitle(QString());
    auto* root = new QWidget;
    if (auto* frame = qobject_cast<ZQBaseWindow*>(shown))
        frame->setContentView(root);
    else
        pinToEdges(shown, root);
    auto* layout = new QHBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tools = new ZQBatchCollectionView(root);
    m_tools->setFixedWidth(kToolColumnWidth);
    m_tools->delegate = this;
    layout->addWidget(m_tools);
    m_files = new ZQBatchProcessingView(root);
    m_files->delegate = this;
    // The stretch of 1 gives the file list what the fixed columns leave: 1080 - 240 - 280 = 560
    // pixels with the tool column, 880 - 280 = 600 without it.
    layout->addWidget(m_files, 1);
    m_settings = new ZQBatchSettingView(root);
    m_settings->setFixedWidth(280);
    m_settings->delegate = this;
    layout->addWidget(m_settings);
    m_relay = new ManagerRelay(this);
    ZQBatchManager::shared().delegate = m_relay;
    m_settings->setType(ZQBatchCollectionViewType::convertPDF);
    reloadData();
    initializeConversionLibraryOnce();
}

void ZQBatchWindowController::open(ZQBatchCollectionViewType tool, const QVariant& subType, const QList<QUrl>& files,
                                   const QList<ZQBatchRow>& rows)
{
    QWidget* shown = window();
    // Images to PDF and the document tools take different files: a switch between them empties the list.
    if ((type == ZQBatchCollectionViewType::imageToPDF) != (tool == ZQBatchCollectionViewType::imageToPDF))
        clearData();
    // Set after the comparison above, which needs the previous tool: from convertPDF to OCR the
    // list stays, from convertPDF to imageToPDF it is emptied.
    type = tool;
    m_inputData = files;
    m_inputDataModel = rows;
    m_inputSubType = subType;
    updateWindowFrame();
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void ZQBatchWindowController::setInputData(const QList<QUrl>& files)
{
    m_inputData = files;
    reloadData();
}

void ZQBatchWindowController::setInputDataModel(const QList<ZQBatchRow>& rows)
{
    m_inputDataModel = rows;
    reloadData();
}

// Unlike the files, the sub-type is kept after delivery and applied again on each reload.
void ZQBatchWindowController::setInputSubType(const QVariant& subType)
{
    m_inputSubType = subType;
    reloadData();
}

void ZQBatchWindowController::updateWindowFrame()
{
    QWidget* shown = window();
    const int width = type == ZQBatchCollectionViewType::imageToPDF ? 880 : 1080;
    // The minimum goes first: QWidget clamps a resize to it, so with the old 1080 still in force
    // the window could not shrink to 880.
    shown->setMinimumSize(width, 600);
    shown->resize(width, 600);
    ZQInterfaceExtensions::windowCenterDisplay(shown, true, false);
    reloadData();
}

void ZQBatchWindowController::reloadData()
{
    // Without views nothing is consumed: the stored files stay put until the reloadData call in
    // initContentView delivers them.
    if (!m_files)
        return;
    m_tools->setVisible(type != ZQBatchCollectionViewType::imageToPDF);
    m_files->setInputType(type);
    m_tools->setInputType(type);
    m_settings->setType(type);
    m_settings->setSubType(m_inputSubType);
    if (!m_inputData.isEmpty())
        m_files->setInputData(m_inputData);
    if (!m_inputDataModel.isEmpty())
        m_files->setInputDataModel(m_inputDataModel);
    // Handed in once: the files are listed now (a later reload would only meet them as duplicates).
    m_inputData.clear();
    m_inputDataModel.clear();
}

void ZQBatchWindowController::clearData()
{
    if (m_files)
        m_files->clearData();
}

// A new tool starts the rows afresh, with the page range back to all pages and no error mark, so a
// range typed for one tool is not carried into the next. The loop comes before the views are told,
// so they read rows already reset. The index is not used, and a null model changes nothing.
void ZQBatchWindowController::didSelectWithIndex(int, const std::shared_ptr<ZQBatchCollectionViewModel>& data)
{
    if (!data)
        return;
    for (const ZQBatchRow& row : batchData.value_or(QList<ZQBatchRow>())) {
        row->resetForRun();
        row->lockForTool(data->type);
        row->pageRange = ZQPageRange::allPages;
        row->pageRangeString.clear();
        row->pageRangeError = false;
    }
    m_settings->setType(data->type);
    m_settings->setFilesData(batchData.value_or(QList<ZQBatchRow>()));
    m_files->setInputType(data->type);
    m_files->setInputData({});
    if (const QString value = toolEventValue(data->type); !value.isEmpty())
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("Tools"), value, 2);
}

// Keeps three holders on the same rows: batchData serves the images run and the reset at a run's
// start, the manager's filesData serves the range check and the document tools, and the settings
// view gets the list too. Updating one alone would let a run work on other files than those
// listed.
void ZQBatchWindowController::reloadDataWithData(const QList<ZQBatchRow>& rows)
{
    batchData = rows;
    ZQBatchManager::shared().filesData = rows;
    m_settings->setFilesData(rows);
}

void ZQBatchWindowController::batchSettingViewDidExport(ZQBatchCollectionViewType tool,
                                                        const std::shared_ptr<ZQBatchSettingItemViewModel>& data)
{
    startBatch(tool, data);
}

bool ZQBatchWindowController::markInvalidPageRanges(const QList<ZQBatchRow>& rows)
{
    bool anyError = false;
    for (const ZQBatchRow& row : rows) {
        // Stays false for a file that cannot be opened: this check marks wrong ranges, not damaged
        // files.
        bool error = false;
        const bool custom = row->pageRange == ZQPageRange::custom;
        if (row->pageRange == ZQPageRange::evenPages || custom) {
            // An image counts as one page, so even pages cannot match and a custom range has to
            // name page 1. Lowercasing lets PNG and png be found alike.
            if (ZQBatchProcessingTableViewPresenter::ocrImageExtensions().contains(row->exn.toLower())) {
                error = custom ? !imageRangeIsOne(row->pageRangeString) : true;
            } else if (const auto document = TPDFDocument::createWithURL(row->filePath); document && !document->error()) {
                if (document->isLocked() && !row->password.isEmpty())
                    document->unlockWithPassword(row->password);
                if (!custom) {
                    // Page 2 is the first even page: a one-page document fails, a two-page
                    // document passes.
                    error = document->pageCount() < 2;
                } else {
                    // The page parser of the OCR manager is borrowed for the check; an empty
                    // result means that the text selects no page of this document.
                    ZQOCRModel model;
                    model.pageRangeType = ZQPageRange::custom;
                    model.pageRangeString = row->pageRangeString;
                    error = row->pageRangeString.isEmpty() || ZQOCRManager::pageIndexes(*document, model).isEmpty();
                }
            }
        }
        // Every row the check passes loses its mark, also one corrected to all or odd pages.
        row->pageRangeError = error;
        anyError = anyError || error;
    }
    return anyError;
}

void ZQBatchWindowController::startBatch(ZQBatchCollectionViewType tool, const std::shared_ptr<ZQBatchSettingItemViewModel>& data)
{
    using Type = ZQBatchCollectionViewType;
    if (tool == Type::imageToPDF) {
        // The run sets what each row waits for (its PDF, and with recognised text the text too).
        m_images.startTaskWithModel(data, batchData.value_or(QList<ZQBatchRow>()));
        return;
    }
    ZQBatchManager& batch = ZQBatchManager::shared();
    if (tool != Type::compress && tool != Type::security) {
        // Taking the focus away lets an editor that is still open commit its text before the
        // ranges are read.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        if (markInvalidPageRanges(batch.filesData)) {
            ZQAlertTool::runModel(ZQAlertTool::Warning, appLocalizedString(QStringLiteral("Invalid page range")), QString(),
                                  {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
            // The marks sit in plain row data, so the table has to be told to repaint. The guarded
            // pointer covers a view destroyed before the main queue gets there.
            QPointer<ZQBatchProcessingView> files = m_files;
            orlo::MainQueue::async([files] {
                if (files)
                    files->tableView()->viewport()->update();
            });
            return;
        }
    }
    batch.startBatch(tool, data);
}

void ZQBatchWindowController::cancelBatch(ZQBatchCollectionViewType tool)
{
    if (tool == ZQBatchCollectionViewType::imageToPDF)
        m_images.cancelTask();
    else
        ZQBatchManager::shared().cancel(tool);
}

// Called for each batch report of either manager. The window's type chooses whose state counts;
// begin and processing hold the controls, and the other states free them.
void ZQBatchWindowController::bacthProcessingNotification()
{
    const ZQBatchManagerSate state =
        type == ZQBatchCollectionViewType::imageToPDF ? m_images.state : ZQBatchManager::shared().state;
    const bool busy = state == ZQBatchManagerSate::begin || state == ZQBatchManagerSate::processing;
    // Rows are reset at begin, before progress arrives, because the image manager ignores progress
    // for rows still marked finished from an earlier run.
    if (state == ZQBatchManagerSate::begin && batchData) {
        for (const ZQBatchRow& row : *batchData)
            row->resetForRun();
        m_files->tableView()->viewport()->update();
    }
    setIsDisable(busy);
}

void ZQBatchWindowController::setIsDisable(bool disable)
{
    m_disable = disable;
    if (!m_files)
        return;
    m_tools->setIsDisable(disable);
    m_settings->setIsDisable(disable);
    m_files->setIsDisable(disable);
}

void ZQBatchWindowController::windowWillClose()
{
    if (m_files)
        m_files->cleanAll();
}

// Sees the close before the window does and cleans the file view; the event is then passed on, so
// the closing itself is not stopped here.
bool ZQBatchWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::Close)
        windowWillClose();
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void ZQBatchWindowController::updateUIThemeColor()
{
    QWidget* shown = window();
    QPalette palette = shown->palette();
    if (const QColor background = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle"));
        background.isValid())
        palette.setColor(QPalette::Window, background);
    shown->setPalette(palette);
    shown->setAutoFillBackground(true);
    if (m_files)
        m_files->updateUIThemeColor();
    if (m_tools)
        m_tools->updateUIThemeColor();
}

void ZQBatchWindowController::updateUILanguage()
{
    if (m_files)
        m_files->updateUILanguage();
    for (ZQBatchSettingItemView* panel : m_settings ? m_settings->itemViewArray() : QList<ZQBatchSettingItemView*>())
        panel->updateUILanguage();
}
