#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// A record that finds a file again: its path, the device and inode it had, its name and size.
// It resolves to the recorded path while the file there is the same file, else to the file of
// that inode in the same folder (the file was renamed), else to a file that took the recorded
// path (a save replaces a file by renaming a new one over it), else to nothing. A file moved to
// another folder is found only through its path. Resolving never asks the user anything, so
// `fileURL` and `fileURLNoUI` answer alike.
class SKAlias {
public:
    // None for missing or empty bytes, or bytes that are no record.
    static std::shared_ptr<SKAlias> aliasWithData(const QByteArray& data);
    // None for an empty path or one that names nothing on disk.
    static std::shared_ptr<SKAlias> aliasWithURL(const QString& path);

    QByteArray data() const;
    // 1 forbids user interaction; no resolution here ever needs it.
    std::optional<QString> fileURLWithMountFlags(uint32_t flags) const;
    std::optional<QString> fileURL() const { return fileURLWithMountFlags(0); }
    std::optional<QString> fileURLNoUI() const { return fileURLWithMountFlags(1); }

    const QString& path() const { return m_path; }
    const QString& name() const { return m_name; }

private:
    QString m_path;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    QString m_name;
    int64_t m_size = 0;
};
