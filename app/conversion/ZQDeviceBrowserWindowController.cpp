/*
 * Runs the import window: it lists scanners and cameras, and hands each scanned page or copied
 * camera file to a callback as a local path. Slow device calls go through runOffThread, one at a
 * time, and their results come back on the main queue. showWindow starts refreshDevices, which
 * picks the first row; selectDevice then reads that device's options or files, and scan or
 * importCameraFiles uses them. List rows hold the scanners first and the cameras after them. Steps
 * record their outcome in fields such as m_status, and updateState brings the widgets into line.
 */
#include "conversion/ZQDeviceBrowserWindowController.h"

#include "security/ZQSheetParts.h"
#include "widgets/ZQThemeFill.h"

#include "controls/ComponentButton.h"
#include "platform/MainQueue.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryFile>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Keys are read as UTF-8 because some of them, such as "Scanning…", hold a character outside
// Latin-1.
QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

constexpr int kListMinimum = 200;
constexpr int kListMaximum = 300;

}  // namespace

ZQDeviceBrowserWindowController::ZQDeviceBrowserWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQDeviceBrowserWindowController::~ZQDeviceBrowserWindowController() = default;

// The QPointer turns null when the controller is deleted, so a later call makes a new one instead
// of returning a dangling reference.
ZQDeviceBrowserWindowController& ZQDeviceBrowserWindowController::shared()
{
    static QPointer<ZQDeviceBrowserWindowController> instance;
    if (!instance) {
        instance = new ZQDeviceBrowserWindowController;
        // Its window goes while the application still exists, not with the application's children.
        qAddPostRoutine([] { delete instance.data(); });
    }
    return *instance;
}

// Both callbacks are replaced before the window is shown, so a file from a scanner or a camera
// goes to the latest caller.
void ZQDeviceBrowserWindowController::openForScanner(std::function<void(const QString&)> imported)
{
    shared().type = kScanners;
    shared().importCameraFileCallback = imported;
    shared().importScannerFileCallback = std::move(imported);
    shared().showWindow();
}

// Runs work on a new thread and done on the main queue with its result. A call made while another
// run is active is dropped, not queued. The work function must capture copies of what it needs and
// leave the controller and its widgets alone, since it runs off the GUI thread.
template <class Result>
void ZQDeviceBrowserWindowController::runOffThread(std::function<Result()> work, std::function<void(const Result&)> done)
{
    if (m_working)
        return;
    m_working = true;
    // Disables the list and the buttons and shows the m_status text the caller has just set, so
    // callers set that text before calling.
    updateState();
    QPointer<ZQDeviceBrowserWindowController> self = this;
    QThread* thread = QThread::create([self, work = std::move(work), done = std::move(done)] {
        Result result = work();
        orlo::MainQueue::async([self, result = std::move(result), done] {
            // The controller may have been deleted during the work; the result is then discarded
            // without calling done, whose captured this would dangle.
            if (!self)
                return;
            // Cleared before done, so that done may start a further run; the updateState after it
            // shows whatever done left in the fields.
            self->m_working = false;
            done(result);
            self->updateState();
        });
    });
    // The thread has no parent and deletes itself when finished, so deleting the controller does
    // not destroy a thread that is still running.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// Builds the widgets once for the window and leaves the form labels and button texts empty;
// updateUILanguage fills them. A non-null splitView is the sign, tested by the other methods, that
// the widgets exist.
void ZQDeviceBrowserWindowController::initContentView()
{
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQDeviceBrowserWindowController"));
    m_listedType = type;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    splitView = new QSplitter(Qt::Horizontal, host);
    splitView->setChildrenCollapsible(false);
    layout->addWidget(splitView);
    deviceBrowserView = new QListWidget(splitView);
    deviceBrowserView->setMinimumWidth(kListMinimum);
    deviceBrowserView->setMaximumWidth(kListMaximum);
    auto* right = new QWidget(splitView);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(20, 20, 20, 20);
    emptyLabel = new QLabel(right);
    emptyLabel->setWordWrap(true);
    emptyLabel->setAlignment(Qt::AlignCenter);
    scannerDeviceView = new QWidget(right);
    auto* form = new QFormLayout(scannerDeviceView);
    modeBox = new QComboBox(scannerDeviceView);
    resolutionBox = new QComboBox(scannerDeviceView);
    sourceBox = new QComboBox(scannerDeviceView);
    // The labels are created blank and kept only by the form; updateUILanguage finds them again
    // through labelForField.
    for (QComboBox* box : {modeBox, resolutionBox, sourceBox})
        form->addRow(new QLabel(scannerDeviceView), box);
    scanButton = ZQSheetParts::makeButton(scannerDeviceView, componentButtonType::primary, 90);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(scanButton);
    form->addRow(buttons);
    cameraDeviceView = new QWidget(right);
    auto* cameraLayout = new QVBoxLayout(cameraDeviceView);
    cameraLayout->setContentsMargins(0, 0, 0, 0);
    cameraFilesView = new QListWidget(cameraDeviceView);
    cameraFilesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cameraLayout->addWidget(cameraFilesView, 1);
    importButton = ZQSheetParts::makeButton(cameraDeviceView, componentButtonType::primary, 90);
    importAllButton = ZQSheetParts::makeButton(cameraDeviceView, componentButtonType::default_, 90);
    auto* cameraButtons = new QHBoxLayout;
    cameraButtons->addStretch();
    cameraButtons->addWidget(importAllButton);
    cameraButtons->addWidget(importButton);
    cameraLayout->addLayout(cameraButtons);
    statusLabel = new QLabel(right);
    statusLabel->setWordWrap(true);
    rightLayout->addWidget(emptyLabel);
    rightLayout->addWidget(scannerDeviceView);
    rightLayout->addWidget(cameraDeviceView, 1);
    rightLayout->addStretch();
    rightLayout->addWidget(statusLabel);
    // Only the right-hand pane stretches when the window grows; the device list stays between its
    // minimum and maximum widths.
    splitView->setStretchFactor(1, 1);
    host->resize(720, 440);

    QPointer<ZQDeviceBrowserWindowController> self = this;
    connect(deviceBrowserView, &QListWidget::currentRowChanged, this, [self](int row) {
        if (self)
            self->selectDevice(row);
    });
    scanButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->scan();
    });
    importButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->importCameraFiles(false);
    });
    importAllButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->importCameraFiles(true);
    });
    // The Import button depends on the selection, so each change of it has to refresh the button.
    connect(cameraFilesView, &QListWidget::itemSelectionChanged, this, [self] {
        if (self)
            self->updateState();
    });
}

// The language pass also fills the background and, through updateState, restyles the labels, so it
// serves a theme change as well.
void ZQDeviceBrowserWindowController::updateUIThemeColor()
{
    updateUILanguage();
}

void ZQDeviceBrowserWindowController::updateUILanguage()
{
    // Before initContentView has run there are no widgets to update.
    if (!splitView)
        return;
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    window()->setWindowTitle(localized("Import"));
    auto* form = static_cast<QFormLayout*>(scannerDeviceView->layout());
    for (const auto& [box, text] : {std::pair{modeBox, "Mode"}, std::pair{resolutionBox, "Resolution"}, std::pair{sourceBox, "Source"}})
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(box)))
            label->setText(localized(text));
    scanButton->properties()->buttonText = localized("Scan");
    scanButton->configProperty(true);
    importButton->properties()->buttonText = localized("Import");
    importButton->configProperty(true);
    importAllButton->properties()->buttonText = localized("Import All");
    importAllButton->configProperty(true);
    updateState();
}

// Every showing resets the splitter, centres the window on the primary screen and looks for
// devices again. With a width of 720 the panes get 200 and 520; the lower bound of 1 keeps the
// second size positive in a very narrow window.
void ZQDeviceBrowserWindowController::showWindow()
{
    QWidget* shown = window();
    if (splitView)
        splitView->setSizes({kListMinimum, std::max(1, shown->width() - kListMinimum)});
    if (QScreen* screen = QGuiApplication::primaryScreen())
        shown->move(screen->availableGeometry().center() - shown->rect().center());
    shown->show();
    shown->raise();
    shown->activateWindow();
    refreshDevices();
}

void ZQDeviceBrowserWindowController::refreshDevices()
{
    m_status = localized(!listsCameras() ? "Looking for scanners…" : !listsScanners() ? "Looking for cameras…"
                                                                                          : "Looking for cameras and scanners…");
    using Found = std::pair<QList<ZQScannerDevice>, QList<ZQCameraDevice>>;
    // Read here on the GUI thread and copied into the worker, which then need not touch the
    // controller.
    const bool scanners = listsScanners();
    const bool cams = listsCameras();
    runOffThread<Found>([scanners, cams] {
        return Found{scanners ? ZQSaneScanner::devices() : QList<ZQScannerDevice>{},
                     cams ? ZQCameraDevices::devices() : QList<ZQCameraDevice>{}};
    }, [this](const Found& found) {
        devices = found.first;
        cameras = found.second;
        // The file list belongs to the device selected before the search, so it goes together with
        // the old rows.
        cameraFiles.clear();
        cameraFilesView->clear();
        m_status.clear();
        // Holds back currentRowChanged while the list is emptied and refilled. m_working is
        // already false here, so the signal would otherwise start selectDevice in the middle of
        // this step.
        const QSignalBlocker quiet(deviceBrowserView);
        deviceBrowserView->clear();
        // Two devices of one model are told apart by their names for them.
        QStringList titles;
        for (const ZQScannerDevice& device : devices)
            titles << device.title;
        // Both kinds share one list of titles, so a scanner and a camera with the same title get
        // their suffixes too. Two cameras "Canon EOS 500D" appear as "Canon EOS 500D
        // (usb:001,004)" and the like.
        for (const ZQCameraDevice& camera : cameras)
            titles << camera.model;
        for (const ZQScannerDevice& device : devices)
            deviceBrowserView->addItem(titles.count(device.title) > 1 ? QStringLiteral("%1 (%2)").arg(device.title, device.name) : device.title);
        for (const ZQCameraDevice& camera : cameras)
            deviceBrowserView->addItem(titles.count(camera.model) > 1 ? QStringLiteral("%1 (%2)").arg(camera.model, camera.port) : camera.model);
        if (deviceBrowserView->count() > 0) {
            deviceBrowserView->setCurrentRow(0);
            // Its options or files are read once this run has ended.
            orlo::MainQueue::async([self = QPointer<ZQDeviceBrowserWindowController>(this)] {
                if (self)
                    self->selectDevice(0);
            });
        }
    });
}

// Maps a list row to a camera by taking off the scanners above it. With two scanners and one
// camera, row 2 gives index 0 and so the camera, while row 1 gives -1 and row 3 gives 1, both
// answered with none. A row of -1, no selection, gives none as well.
std::optional<ZQCameraDevice> ZQDeviceBrowserWindowController::cameraAt(int row) const
{
    const int index = row - int(devices.size());
    if (row < 0 || index < 0 || index >= cameras.size())
        return std::nullopt;
    return cameras.at(index);
}

// Reads what the selected device offers: the files of a camera or the options of a scanner. It
// does nothing without a selection or during a run; the list is disabled during a run, so the user
// cannot move to another row meanwhile.
void ZQDeviceBrowserWindowController::selectDevice(int row)
{
    if (row < 0 || m_working)
        return;
    if (const auto camera = cameraAt(row)) {
        // Emptied before the listing starts, so files of the camera shown before are not listed
        // under the new one, and stay absent if it cannot be opened.
        cameraFiles.clear();
        cameraFilesView->clear();
        using Listing = std::pair<std::optional<QList<ZQCameraFile>>, QString>;
        runOffThread<Listing>([camera = *camera] {
            QString failure;
            auto files = ZQCameraDevices::files(camera, &failure);
            return Listing{std::move(files), failure};
        }, [this](const Listing& listing) {
            m_status = listing.first ? QString() : localized("The camera could not be opened.") + u' ' + listing.second;
            if (!listing.first)
                return;
            // The rows are added in the order of cameraFiles; importCameraFiles relies on this to
            // find a file by its row number.
            cameraFiles = *listing.first;
            for (const ZQCameraFile& file : cameraFiles) {
                auto* item = new QListWidgetItem(file.name, cameraFilesView);
                item->setToolTip(file.folder);
            }
        });
        return;
    }
    if (row >= devices.size())
        return;
    const QString name = devices.at(row).name;
    runOffThread<std::optional<ZQScannerOptions>>([name] { return ZQSaneScanner::options(name); },
                                                 [this](const std::optional<ZQScannerOptions>& options) {
        // The boxes are emptied even when the scanner fails to open, so they never keep the values
        // of another device.
        modeBox->clear();
        resolutionBox->clear();
        sourceBox->clear();
        m_status = options ? QString() : localized("The scanner could not be opened.");
        if (!options)
            return;
        modeBox->addItems(options->modes);
        // The text is formatted for the locale, while the plain number is stored as item data. The
        // search for 300 and scan both use that data, so neither has to parse the text.
        for (const int dpi : options->resolutions)
            resolutionBox->addItem(QStringLiteral("%1 dpi").arg(QLocale().toString(dpi)), dpi);
        // A page is read well at 300 dpi where the device offers it.
        if (const int at = resolutionBox->findData(300); at >= 0)
            resolutionBox->setCurrentIndex(at);
        sourceBox->addItems(options->sources);
    });
}

// Takes the settings from the boxes on the GUI thread and passes copies to the worker. An empty
// resolution box yields 0, since its missing item data converts to that.
void ZQDeviceBrowserWindowController::scan()
{
    const int row = deviceBrowserView->currentRow();
    if (row < 0 || row >= devices.size())
        return;
    const QString name = devices.at(row).name;
    const ZQScanSettings settings{modeBox->currentText(), resolutionBox->currentData().toInt(), sourceBox->currentText()};
    m_status = localized("Scanning…");
    using Scan = std::pair<QImage, QString>;
    runOffThread<Scan>([name, settings] {
        QString failure;
        QImage image = ZQSaneScanner::scan(name, settings, &failure);
        return Scan{std::move(image), failure};
    }, [this](const Scan& result) { scanned(result.first, result.second); });
}

// Ends a scan on the main queue. On failure the window stays open with the reason in m_status,
// which runOffThread displays afterwards; on success the page is saved as a PNG, the window closes
// and the callback gets the path.
void ZQDeviceBrowserWindowController::scanned(const QImage& image, const QString& failure)
{
    m_status.clear();
    if (image.isNull()) {
        m_status = localized("The page could not be scanned.") + QLatin1Char(' ') + failure;
        return;
    }
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Scan-XXXXXX.png")));
    // The file must outlive this object because the callback receives its path; the failure branch
    // below therefore removes it by hand.
    file.setAutoRemove(false);
    if (!file.open() || !image.save(&file, "PNG")) {
        file.remove();
        m_status = localized("The scanned page could not be saved.");
        return;
    }
    // Closing writes out buffered data before anyone else opens the file by its path.
    file.close();
    const QString path = file.fileName();
    // Calling a copy keeps the running function intact even if it sets a new callback through
    // openForScanner.
    const auto imported = importScannerFileCallback;
    window()->close();
    if (imported)
        imported(path);
}

// Copies the selected files, or all of them, from the current camera into the temporary folder. It
// does nothing when a scanner is selected or no file is chosen.
void ZQDeviceBrowserWindowController::importCameraFiles(bool all)
{
    const auto camera = cameraAt(deviceBrowserView->currentRow());
    if (!camera)
        return;
    QList<ZQCameraFile> chosen;
    for (int i = 0; i < cameraFilesView->count() && i < cameraFiles.size(); ++i)
        if (all || cameraFilesView->item(i)->isSelected())
            chosen.append(cameraFiles.at(i));
    if (chosen.isEmpty())
        return;
    m_status = localized("Importing…");
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    struct Copied {
        QStringList paths;
        QStringList failures;
    };
    runOffThread<Copied>([camera = *camera, chosen, folder] {
        Copied copied;
        for (const ZQCameraFile& file : chosen) {
            QString failure;
            const QString path = ZQCameraDevices::download(camera, file, folder, &failure);
            // A failed file is noted with its name and reason and the loop goes on, so one bad
            // file does not hold back the rest.
            if (path.isEmpty())
                copied.failures << QStringLiteral("%1: %2").arg(file.name, failure);
            else
                copied.paths << path;
        }
        return copied;
    }, [this](const Copied& copied) {
        // The status is set before the callbacks run, and files that did arrive are still
        // delivered when others failed. Unlike after a scan, the window stays open.
        m_status = copied.failures.isEmpty() ? QString()
                                             : localized("These files could not be imported:") + u' ' + copied.failures.join(QStringLiteral("; "));
        // Each file goes to the callback of the command that opened the window, read per file:
        // a callback may open the window anew for another command.
        for (const QString& path : copied.paths)
            if (const auto imported = importCameraFileCallback)
                imported(path);
    });
}

// Derives visibility, enabled states and texts from the current row, m_working, m_status and the
// camera's files. runOffThread calls it at the start and end of every run, so code inside a run
// only has to set the fields.
void ZQDeviceBrowserWindowController::updateState()
{
    if (!splitView)
        return;
    const int row = deviceBrowserView->currentRow();
    const bool isCamera = cameraAt(row).has_value();
    const bool isScanner = row >= 0 && row < devices.size();
    // Hidden during a run, because an empty list means nothing until the search has ended.
    emptyLabel->setVisible(row < 0 && !m_working);
    emptyLabel->setText(localized(!listsCameras() ? "No scanner was found. Connect a scanner and open this window again."
                                  : !listsScanners() ? "No camera was found. Connect a camera and open this window again."
                                                     : "No camera or scanner was found. Connect one and open this window again."));
    // Row ranges do not overlap, so at most one of the two panes shows; with no row selected both
    // are hidden.
    scannerDeviceView->setVisible(isScanner);
    cameraDeviceView->setVisible(isCamera);
    deviceBrowserView->setEnabled(!m_working);
    scanButton->properties()->isDisabled = m_working || !isScanner;
    scanButton->configProperty(true);
    // Import needs at least one selected file, whereas Import All below only needs the camera to
    // have files.
    importButton->properties()->isDisabled = m_working || !isCamera || cameraFilesView->selectedItems().isEmpty();
    importButton->configProperty(true);
    importAllButton->properties()->isDisabled = m_working || !isCamera || cameraFiles.isEmpty();
    importAllButton->configProperty(true);
    statusLabel->setText(m_status);
    styleThemeLabel(statusLabel, "mac/body-s-regular", "colorText/2");
    styleThemeLabel(emptyLabel, "mac/body-m-regular", "colorText/2");
}
