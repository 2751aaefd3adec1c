#pragma once

#include "conversion/ZQCameraDevices.h"
#include "conversion/ZQSaneScanner.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class ComponentButton;
class QComboBox;
class QLabel;
class QListWidget;
class QSplitter;

// The window through which the user scans a page: the scanners SANE finds on the left, the
// chosen scanner's mode, resolution, source and Scan on the right. A scan is written as a PNG in
// the app's temporary folder and handed to the callback of the command that opened the window
// last; then the window closes. One window for the whole app.
class ZQDeviceBrowserWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQDeviceBrowserWindowController(QObject* parent = nullptr);
    ~ZQDeviceBrowserWindowController() override;

    static ZQDeviceBrowserWindowController& shared();
    // The kinds of device the list shows; the value `type` holds when the window is first built
    // stays (any other value shows both).
    static constexpr int kCameras = 1;
    static constexpr int kScanners = 2;
    int type = kCameras;
    // What every opener does: the type becomes scanners, its callback replaces the one before
    // for scans and for camera files alike, then the window shows.
    static void openForScanner(std::function<void(const QString& path)> imported);

    // Shows the window centred, with the divider at 200, and looks for scanners again.
    void showWindow();
    void refreshDevices();
    void selectDevice(int row);
    void scan();
    // Copies the camera files chosen in the list (all of them) and hands each to the camera
    // callback.
    void importCameraFiles(bool all);

    QSplitter* splitView = nullptr;
    QListWidget* deviceBrowserView = nullptr;
    QWidget* scannerDeviceView = nullptr;
    QLabel* emptyLabel = nullptr;
    QComboBox* modeBox = nullptr;
    QComboBox* resolutionBox = nullptr;
    QComboBox* sourceBox = nullptr;
    ComponentButton* scanButton = nullptr;
    QLabel* statusLabel = nullptr;
    QWidget* cameraDeviceView = nullptr;
    QListWidget* cameraFilesView = nullptr;
    ComponentButton* importButton = nullptr;
    ComponentButton* importAllButton = nullptr;

    std::function<void(const QString& path)> importScannerFileCallback;
    std::function<void(const QString& path)> importCameraFileCallback;
    // The list's rows: the scanners first, then the cameras.
    QList<ZQScannerDevice> devices;
    QList<ZQCameraDevice> cameras;
    QList<ZQCameraFile> cameraFiles;
    bool isWorking() const { return m_working; }

    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

private:
    // Runs `work` on a thread of its own and `done` with its result on the GUI thread, while this
    // window still exists; one at a time.
    template <class Result>
    void runOffThread(std::function<Result()> work, std::function<void(const Result&)> done);
    void scanned(const QImage& image, const QString& failure);
    void updateState();
    bool listsScanners() const { return m_listedType != kCameras; }
    bool listsCameras() const { return m_listedType != kScanners; }
    // The camera of a row of the list; none for a scanner's row.
    std::optional<ZQCameraDevice> cameraAt(int row) const;

    int m_listedType = kCameras;
    bool m_working = false;
    QString m_status;
};
