#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One scanner that SANE knows.
struct ZQScannerDevice {
    QString name;  // SANE's device name ("test:0", "genesys:libusb:001:004")
    QString title;  // vendor and model, for the list
};

// What a scan of a device can be set to; empty lists where the device offers no choice.
struct ZQScannerOptions {
    QStringList modes;
    QList<int> resolutions;  // dots per inch
    QStringList sources;
};

struct ZQScanSettings {
    QString mode;
    int resolution = 0;  // 0: the device's own
    QString source;
};

// The scanners through SANE. Each call opens what it needs and closes it again, so that a
// device is not held while the window waits for the user. The calls block: run them off the GUI
// thread, one at a time.
namespace ZQSaneScanner {

QList<ZQScannerDevice> devices();
// None when the device cannot be opened.
std::optional<ZQScannerOptions> options(const QString& device);
// The scanned page, or the reason it could not be scanned.
QImage scan(const QString& device, const ZQScanSettings& settings, QString* failure);

}  // namespace ZQSaneScanner
