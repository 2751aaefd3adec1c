#pragma once

#include "platform/DispatchQueue.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// One PNG picture of the first page of each recent document, kept in a folder of the user's
// data folder and named by the SHA-256 of the document's path. Every write and read runs on one
// serial queue of its own, in the order asked; the GUI thread only queues work. While a launch
// waits for its first page, the pictures asked for wait too: each parses and draws a file.
class ZQFileThumbManager {
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    // The size every writer asks for, in points.
    static constexpr QSizeF default_IconSize{378, 504};

    // The shared store, in "thumb" of the app's data folder; made on first use. It writes the
    // picture of every closing document tab and of every file the app opens.
    static ZQFileThumbManager& manager();
    // A store in the folder (none: no folder, nothing is written or read).
    explicit ZQFileThumbManager(std::optional<QString> folder);
    ~ZQFileThumbManager();
    ZQFileThumbManager(const ZQFileThumbManager&) = delete;
    ZQFileThumbManager& operator=(const ZQFileThumbManager&) = delete;

    const std::optional<QString>& thumbFolderPath() const { return m_folder; }

    // Queues the picture of the document at the size; returns at once. A picture of the same
    // document and size already waiting in the queue is not asked for twice.
    void saveThumbnail(const QString& path, QSizeF size = default_IconSize);
    // Queues the picture when the document has none yet; returns at once.
    void saveThumbnailIfMissing(const QString& path);
    // Queues a read; the completion runs once, later, on the GUI thread, with the stored picture
    // or none.
    void loadThumbnail(const QString& path, Completion completion);
    // Queues the start-up pass: pictures made for recent documents that have none, every other
    // file of the folder deleted.
    void syncThumbnailsWithRecentDocuments();

    // "<sha-256 hex of the path>.png".
    static QString thumbnailFileName(const QString& path);
    // The first page fitted into the size, without annotations; the "file_lock" picture for a
    // locked document; none for a file that is no PDF or has no page.
    static std::optional<QImage> thumbnailImage(const QString& path, QSizeF size);

    // The queue, for callers that must order their own work after the pictures (tests).
    orlo::DispatchQueue& queue() { return m_queue; }

private:
    void writeThumbnail(const QString& path, QSizeF size);
    void queueSave(const QString& path, QSizeF size);
    void queueSync();
    void queueLoad(const QString& path, Completion completion);

    // What waits for the launch is given up with the store.
    QObject m_launchWait;

    std::optional<QString> m_folder;
    // The writes queued and not yet started, by path and size.
    std::mutex m_pendingMutex;
    QSet<QString> m_pending;
    orlo::DispatchQueue m_queue;
    orlo::ObserverToken m_tabClosing;
    orlo::ObserverToken m_notedAsRecent;
};
