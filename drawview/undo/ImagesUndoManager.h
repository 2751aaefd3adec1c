#pragma once

#include "undo/UndoManager.h"

#include <QByteArray>
#include <QImage>
#include <QMap>

#include <memory>

class QObject;
class QTemporaryDir;

namespace orlo {
class DispatchQueue;
}

namespace zqdraw {

// An undo manager whose every name stands for one snapshot of the canvas. Recent snapshots are
// kept in memory; older ones are written to files of their name in a private folder, in the
// background, farthest from the current state first. Each manager has a folder of its own
// (mode 0700), removed when the manager goes and emptied when the application quits.
class ImagesUndoManager : public UndoManager {
public:
    ImagesUndoManager();
    ~ImagesUndoManager() override;

    void setUndoStepCount(uint64_t count) override;

    QString pathWithName(const QString& name) const;
    QString currentPathOfItem() const { return pathWithName(m_selectItem); }
    int curCacheCount() const { return int(m_cache.size()); }
    uint64_t maxCacheCount() const { return m_maxCacheCount; }
    bool isCached(const QString& name) const { return m_cache.contains(name); }

    void setCurrentItemWithImageData(const QByteArray& data);
    void setCurrentItemWithImage(const QImage& image);
    // The current snapshot's bytes: from memory, else from its file; null when there is none.
    QByteArray currentImageDataOfItem();
    QImage currentImageItem();

    bool addItemWithImageData(const QByteArray& data);
    bool addItemWithImage(const QImage& image);
    void resetWithImageDataOfCurrentItem(const QByteArray& data);
    void resetWithImageOfCurrentItem(const QImage& image);

    void clearUndoItems() override;
    void clearRedoItems() override;

    void removeImageWithNames(const QStringList& names);
    // Writes the bytes to the path in the background (a null array deletes the file). Undo
    // and redo are refused until it is done.
    void writeData(const QByteArray& data, const QString& path);
    void writeImage(const QImage& image, const QString& path);
    void removeOneObjectFromCache();
    void didReceiveMemoryWarning();

    QString tempDirectory() const { return m_tempDirectory; }
    // Removes the folder in use (with its files) and takes the new one, creating it when missing.
    void setTempDirectory(const QString& path);
    void clearAllTempFiles();

    QString filePathExtension() const { return m_pathExtension; }
    void setFilePathExtension(const QString& extension) { m_pathExtension = extension; }

    // The queue that writes and deletes the files; waits for what was queued before.
    orlo::DispatchQueue& backgroundQueue() { return *m_queue; }
    void waitForBackgroundWork();

private:
    void cacheUnderName(const QString& name, const QByteArray& data);

    std::unique_ptr<orlo::DispatchQueue> m_queue;
    std::unique_ptr<QTemporaryDir> m_ownFolder;
    std::unique_ptr<QObject> m_quitWatch;
    QString m_tempDirectory;
    QString m_pathExtension = QStringLiteral("png");
    QMap<QString, QByteArray> m_cache;
    uint64_t m_maxCacheCount = 50;
};

}  // namespace zqdraw
