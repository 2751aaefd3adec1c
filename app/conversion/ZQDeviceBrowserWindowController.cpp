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

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

constexpr int kListMinimum = 200;
constexpr int kListMaximum = 300;

}  // namespace

ZQDeviceBrowserWindowController::ZQDeviceBrowserWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQDeviceBrowserWindowController::~ZQDeviceBrowserWindowController() = default;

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

void ZQDeviceBrowserWindowController::openForScanner(std::function<void(const QString&)> imported)
{
    shared().importScannerFileCallback = std::move(imported);
    shared().showWindow();
}

template <class Result>
void ZQDeviceBrowserWindowController::runOffThread(std::function<Result()> work, std::function<void(const Result&)> done)
{
    if (m_working)
        return;
    m_working = true;
    updateState();
    QPointer<ZQDeviceBrowserWindowController> self = this;
    QThread* thread = QThread::create([self, work = std::move(work), done = std::move(done)] {
        Result result = work();
        orlo::MainQueue::async([self, result = std::move(result), done] {
            if (!self)
                return;
            self->m_working = false;
            done(result);
            self->updateState();
        });
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ZQDeviceBrowserWindowController::initContentView()
{
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQDeviceBrowserWindowController"));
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
    for (QComboBox* box : {modeBox, resolutionBox, sourceBox})
        form->addRow(new QLabel(scannerDeviceView), box);
    scanButton = ZQSheetParts::makeButton(scannerDeviceView, componentButtonType::primary, 90);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(scanButton);
    form->addRow(buttons);
    statusLabel = new QLabel(right);
    statusLabel->setWordWrap(true);
    rightLayout->addWidget(emptyLabel);
    rightLayout->addWidget(scannerDeviceView);
    rightLayout->addStretch();
    rightLayout->addWidget(statusLabel);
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
}

void ZQDeviceBrowserWindowController::updateUIThemeColor()
{
    updateUILanguage();
}

void ZQDeviceBrowserWindowController::updateUILanguage()
{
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
    updateState();
}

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
    m_status = localized("Looking for scanners…");
    runOffThread<QList<ZQScannerDevice>>(&ZQSaneScanner::devices, [this](const QList<ZQScannerDevice>& found) {
        devices = found;
        m_status.clear();
        const QSignalBlocker quiet(deviceBrowserView);
        deviceBrowserView->clear();
        // Two devices of one model are told apart by SANE's names for them.
        QStringList titles;
        for (const ZQScannerDevice& device : devices)
            titles << device.title;
        for (const ZQScannerDevice& device : devices)
            deviceBrowserView->addItem(titles.count(device.title) > 1 ? QStringLiteral("%1 (%2)").arg(device.title, device.name) : device.title);
        if (!devices.isEmpty()) {
            deviceBrowserView->setCurrentRow(0);
            // Its options are read once this run has ended.
            orlo::MainQueue::async([self = QPointer<ZQDeviceBrowserWindowController>(this)] {
                if (self)
                    self->selectDevice(0);
            });
        }
    });
}

void ZQDeviceBrowserWindowController::selectDevice(int row)
{
    if (row < 0 || row >= devices.size() || m_working)
        return;
    const QString name = devices.at(row).name;
    runOffThread<std::optional<ZQScannerOptions>>([name] { return ZQSaneScanner::options(name); },
                                                 [this](const std::optional<ZQScannerOptions>& options) {
        modeBox->clear();
        resolutionBox->clear();
        sourceBox->clear();
        m_status = options ? QString() : localized("The scanner could not be opened.");
        if (!options)
            return;
        modeBox->addItems(options->modes);
        for (const int dpi : options->resolutions)
            resolutionBox->addItem(QStringLiteral("%1 dpi").arg(QLocale().toString(dpi)), dpi);
        // A page is read well at 300 dpi where the device offers it.
        if (const int at = resolutionBox->findData(300); at >= 0)
            resolutionBox->setCurrentIndex(at);
        sourceBox->addItems(options->sources);
    });
}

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

void ZQDeviceBrowserWindowController::scanned(const QImage& image, const QString& failure)
{
    m_status.clear();
    if (image.isNull()) {
        m_status = localized("The page could not be scanned.") + QLatin1Char(' ') + failure;
        return;
    }
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Scan-XXXXXX.png")));
    file.setAutoRemove(false);
    if (!file.open() || !image.save(&file, "PNG")) {
        file.remove();
        m_status = localized("The scanned page could not be saved.");
        return;
    }
    file.close();
    const QString path = file.fileName();
    const auto imported = importScannerFileCallback;
    window()->close();
    if (imported)
        imported(path);
}

void ZQDeviceBrowserWindowController::updateState()
{
    if (!splitView)
        return;
    const bool hasDevice = deviceBrowserView->currentRow() >= 0;
    emptyLabel->setVisible(!hasDevice && !m_working);
    emptyLabel->setText(localized("No scanner was found. Connect a scanner and open this window again."));
    scannerDeviceView->setVisible(hasDevice);
    deviceBrowserView->setEnabled(!m_working);
    scanButton->properties()->isDisabled = m_working || !hasDevice;
    scanButton->configProperty(true);
    statusLabel->setText(m_status);
    styleThemeLabel(statusLabel, "mac/body-s-regular", "colorText/2");
    styleThemeLabel(emptyLabel, "mac/body-m-regular", "colorText/2");
}
