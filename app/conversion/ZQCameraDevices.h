#pragma once

#include <QList>
#include <QString>

#include <optional>

// One camera that libgphoto2 finds: a USB camera, or a mounted card whose DCIM folder its
// "Directory Browse" driver serves as one.
struct ZQCameraDevice {
    QString model;  // libgphoto2's model name ("Mass Storage Camera", "Canon EOS 500D")
    QString port;   // its port ("usb:001,004", "disk:/media/card")
    bool operator==(const ZQCameraDevice&) const = default;
};

// A file on a camera: its folder there and its name.
struct ZQCameraFile {
    QString folder;  // "/DCIM/100CANON"
    QString name;    // "IMG_0001.JPG"
    bool operator==(const ZQCameraFile&) const = default;
};

// The cameras through libgphoto2. Each call opens what it needs and closes it again, so that a
// camera is not held while the window waits for the user. The calls block: run them off the GUI
// thread, one at a time.
namespace ZQCameraDevices {

QList<ZQCameraDevice> devices();
// Every file in the camera's folders, folder by folder; none, with the reason, when the camera
// cannot be opened.
std::optional<QList<ZQCameraFile>> files(const ZQCameraDevice& camera, QString* failure);
// The file copied into `folder` under a new name that keeps the camera's name and extension; its
// path, or empty with the reason.
QString download(const ZQCameraDevice& camera, const ZQCameraFile& file, const QString& folder, QString* failure);

}  // namespace ZQCameraDevices
