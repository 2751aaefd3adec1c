/*
 * Keeps the bytes of canvas snapshots in step with the name lists of the base class. A new
 * snapshot gets a time-based name, becomes the current item and goes into m_cache; when the cache
 * is over its limit, one entry is handed to writeData and dropped. Writes and the deletion of
 * single snapshots run on one serial queue, so they happen in the order requested. A name is both
 * cache key and file name, so the lists, the cache and the folder have to change together.
 */
#include "undo/ImagesUndoManager.h"

#include "platform/DispatchQueue.h"
#include "undo/Tools.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace zqdraw {

namespace {

// A null image gives a null array, which writeData takes as a request to delete the file.
QByteArray pngData(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void removeFileIfPlain(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        QFile::remove(path);
}

void makePrivateFolder(const QString& path)
{
    if (QDir(path).exists())
        return;
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

ImagesUndoManager::ImagesUndoManager() : m_queue(std::make_unique<orlo::DispatchQueue>(QStringLiteral("drawview.undo")))
{
    m_undoStepCount = 100;
    QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (caches.isEmpty())
        caches = QDir::tempPath();
    QDir().mkpath(caches);
    // A folder of this manager's own: two views, or two running copies, never share one.
    m_ownFolder = std::make_unique<QTemporaryDir>(QDir(caches).filePath(QStringLiteral("TempDirectoryXXXXXX")));
    if (m_ownFolder->isValid()) {
        m_ownFolder->setAutoRemove(false);
        m_tempDirectory = m_ownFolder->path();
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The watcher is the connection's context object: destroying it disconnects the lambda,
        // which holds this.
        m_quitWatch = std::make_unique<QObject>();
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_quitWatch.get(), [this] { clearAllTempFiles(); });
    }
}

ImagesUndoManager::~ImagesUndoManager()
{
    // The order matters: the quit handler goes first, then the queue finishes jobs that still use
    // this object, and after that no job can write into the folder being removed.
    m_quitWatch.reset();
    reset();
    m_queue.reset();  // runs what is still queued
    if (!m_tempDirectory.isEmpty())
        QDir(m_tempDirectory).removeRecursively();
    m_cache.clear();
    clearListsQuietly();
}

void ImagesUndoManager::setUndoStepCount(uint64_t count)
{
    // Neither figure falls below 1: a count of 10 gives a cache limit of 5, 3 gives 1, and 0 gives
    // one step and one cached entry.
    m_undoStepCount = count < 2 ? 1 : count;
    m_maxCacheCount = count < 2 ? 1 : count / 2;
}

QString ImagesUndoManager::pathWithName(const QString& name) const
{
    if (m_tempDirectory.isEmpty() || name.isEmpty())
        return QString();
    QString path = QDir(m_tempDirectory).filePath(name);
    if (!m_pathExtension.isNull())
        path += QLatin1Char('.') + m_pathExtension;
    return path;
}

void ImagesUndoManager::cacheUnderName(const QString& name, const QByteArray& data)
{
    // The size is tested before the insert, so a limit of 5 lets the cache grow to 6 entries; from
    // then on a new name pushes one out to its file.
    if (uint64_t(m_cache.size()) > m_maxCacheCount)
        removeOneObjectFromCache();
    m_cache.insert(name, data);
}

void ImagesUndoManager::setCurrentItemWithImageData(const QByteArray& data)
{
    if (m_maxCacheCount > 0)
        cacheUnderName(m_selectItem, data);
    else
        writeData(data, currentPathOfItem());
}

void ImagesUndoManager::setCurrentItemWithImage(const QImage& image)
{
    writeImage(image, currentPathOfItem());
}

QByteArray ImagesUndoManager::currentImageDataOfItem()
{
    const auto cached = m_cache.constFind(m_selectItem);
    if (cached != m_cache.constEnd())
        return *cached;
    const QString path = currentPathOfItem();
    if (path.isEmpty())
        return QByteArray();
    QByteArray data;
    // The serial queue also finishes any write of this file that is still under way.
    m_queue->sync([&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    });
    if (!data.isNull() && m_maxCacheCount > 0)
        cacheUnderName(m_selectItem, data);
    return data;
}

QImage ImagesUndoManager::currentImageItem()
{
    const QString path = currentPathOfItem();
    QImage image;
    if (!path.isEmpty())
        m_queue->sync([&] { image.load(path); });
    return image;
}

bool ImagesUndoManager::addItemWithImageData(const QByteArray& data)
{
    // The oldest entry is dropped here, while its name is still known, so that its bytes and file
    // go too. With 100 steps and a full list, 99 remain and the previous current item makes it 100
    // again.
    if (!m_undoItems.isEmpty() && uint64_t(m_undoItems.size()) >= m_undoStepCount) {
        removeImageWithNames({m_undoItems.first()});
        m_undoItems.removeFirst();
    }
    const QString name = Tools::dateString();
    // Updating the lists first means that an eviction below measures distances from the new
    // current item.
    addItemWithString(name);
    if (m_maxCacheCount > 0)
        cacheUnderName(name, data);
    else
        writeData(data, pathWithName(name));
    return true;
}

bool ImagesUndoManager::addItemWithImage(const QImage& image)
{
    return addItemWithImageData(pngData(image));
}

void ImagesUndoManager::resetWithImageDataOfCurrentItem(const QByteArray& data)
{
    reset();
    setCurrentItemWithImageData(data);
}

void ImagesUndoManager::resetWithImageOfCurrentItem(const QImage& image)
{
    reset();
    setCurrentItemWithImage(image);
}

void ImagesUndoManager::clearUndoItems()
{
    // The names are needed to find the files, so this comes before the base class empties the
    // list.
    removeImageWithNames(m_undoItems);
    UndoManager::clearUndoItems();
}

void ImagesUndoManager::clearRedoItems()
{
    removeImageWithNames(m_redoItems);
    UndoManager::clearRedoItems();
}

void ImagesUndoManager::removeImageWithNames(const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names) {
        m_cache.remove(name);
        const QString path = pathWithName(name);
        if (!path.isEmpty())
            paths.append(path);
    }
    if (paths.isEmpty() || !m_queue)
        return;
    // Queued behind earlier writes, so a pending write cannot bring a deleted file back.
    m_queue->async([paths] {
        for (const QString& path : paths)
            removeFileIfPlain(path);
    });
}

void ImagesUndoManager::writeData(const QByteArray& data, const QString& path)
{
    if (path.isEmpty() || !m_queue)
        return;
    // Called before queuing, so undo and redo are refused from this moment; the job calls endWrite
    // on success and failure alike.
    beginWrite();
    m_queue->async([this, data, path] {
        if (data.isNull()) {
            removeFileIfPlain(path);
        } else {
            // QSaveFile replaces the target on commit, so a failed write leaves the earlier file
            // as it was.
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush()
                && file.error() == QFileDevice::NoError)
                file.commit();
            else
                file.cancelWriting();
        }
        endWrite();
    });
}

void ImagesUndoManager::writeImage(const QImage& image, const QString& path)
{
    writeData(pngData(image), path);
}

// Evicts the entry farthest from the current item, taking index 0 of either list as the far end.
// With three undo and four redo names cached, the first undo name scores 3 and the first redo name
// 4, so the redo name goes. Once a redo name leads, undo names are skipped. The current item goes
// when no listed name is cached.
void ImagesUndoManager::removeOneObjectFromCache()
{
    std::optional<QString> chosen;
    qsizetype best = -1;
    bool redoMode = false;
    for (auto it = m_cache.constBegin(); it != m_cache.constEnd(); ++it) {
        const QString& name = it.key();
        const qsizetype undoIndex = redoMode ? -1 : m_undoItems.indexOf(name);
        if (undoIndex >= 0) {
            const qsizetype distance = m_undoItems.size() - undoIndex;
            if (distance > best) {
                best = distance;
                chosen = name;
            }
            continue;
        }
        const qsizetype redoIndex = m_redoItems.indexOf(name);
        if (redoIndex >= 0) {
            const qsizetype distance = m_redoItems.size() - redoIndex;
            if (distance > best) {
                best = distance;
                chosen = name;
                redoMode = true;
            }
            continue;
        }
        if (name == m_selectItem && !chosen) {
            best = 0;
            chosen = name;
        }
    }
    if (!chosen)
        return;
    writeData(m_cache.value(*chosen), pathWithName(*chosen));
    m_cache.remove(*chosen);
}

void ImagesUndoManager::didReceiveMemoryWarning()
{
    removeOneObjectFromCache();
    removeOneObjectFromCache();
    const uint64_t remaining = uint64_t(m_cache.size());
    // With 12 entries, 10 remain and the limit becomes 8; treating fewer than 4 as 3 keeps the
    // limit at 1 or more and the unsigned subtraction from wrapping.
    m_maxCacheCount = (remaining < 4 ? 3 : remaining) - 2;
}

void ImagesUndoManager::setTempDirectory(const QString& path)
{
    if (!m_tempDirectory.isEmpty() && m_tempDirectory != path && QDir(m_tempDirectory).exists())
        QDir(m_tempDirectory).removeRecursively();
    m_tempDirectory = path;
    if (!path.isEmpty())
        makePrivateFolder(path);
}

void ImagesUndoManager::clearAllTempFiles()
{
    const QString folder = m_tempDirectory;
    if (!folder.isEmpty()) {
        // The folder is made again at once because later saves need it to exist; the job holds its
        // own copy of the path, so a change of folder does not redirect it.
        m_queue->async([folder] {
            QDir(folder).removeRecursively();
            makePrivateFolder(folder);
        });
    }
    reset();
}

void ImagesUndoManager::waitForBackgroundWork()
{
    m_queue->drain();
}

}  // namespace zqdraw
