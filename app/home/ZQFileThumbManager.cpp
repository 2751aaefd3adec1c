/*
 * Draws the first page of a document, stores it as a PNG named by the digest of the path, and
 * hands it back on request. A request first passes ZQLaunchIdle, then joins the serial queue,
 * where the drawing, writing, reading and clean-up happen one after another; a loaded picture
 * returns through the main queue. Because of that order, a load asked for after a save finds the
 * result of that save. Closing a tab or noting a document as recent starts a save without a
 * caller.
 */
#include "home/ZQFileThumbManager.h"

#include "home/ZQHomeImages.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQDocumentController.h"
#include "shell/ZQLaunchIdle.h"
#include "tabs/HBTabNotifications.h"
#include "tools/ZQFileUtilities.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <cmath>

namespace {

std::optional<QString> defaultFolder()
{
    // The location is built from the application and organisation names, so these must be set
    // before manager() is first called: the folder is worked out once there and kept.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return std::nullopt;
    return QDir(data).filePath(QStringLiteral("thumb"));
}

}  // namespace

ZQFileThumbManager& ZQFileThumbManager::manager()
{
    static ZQFileThumbManager shared(defaultFolder());
    return shared;
}

ZQFileThumbManager::ZQFileThumbManager(std::optional<QString> folder)
    : m_folder(std::move(folder)), m_queue(QStringLiteral("org.orlopdf.fileThumbManager.serialQueue"))
{
    m_tabClosing = orlo::NotificationCenter::defaultCenter().addObserver(
        HBTabNotifications::HBTabClosingNotification, nullptr, [this](const orlo::Notification& notification) {
            const QVariant path = notification.userInfo.value(HBTabNotifications::HBTabContentsFilePathKey);
            if (path.typeId() == QMetaType::QString && !path.toString().isEmpty())
                saveThumbnail(path.toString(), default_IconSize);
        });
    m_notedAsRecent = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQDocumentNotedAsRecentNotification, nullptr, [this](const orlo::Notification& notification) {
            const QVariant path = notification.userInfo.value(ZQDocumentFilePathKey);
            if (path.typeId() == QMetaType::QString && !path.toString().isEmpty())
                saveThumbnail(path.toString(), default_IconSize);
        });
}

ZQFileThumbManager::~ZQFileThumbManager()
{
    // The observers capture this, so they go first, before the members their saves use are
    // destroyed.
    m_tabClosing.reset();
    m_notedAsRecent.reset();
}

QString ZQFileThumbManager::thumbnailFileName(const QString& path)
{
    return pathDigest(path) + QLatin1String(".png");
}

std::optional<QImage> ZQFileThumbManager::thumbnailImage(const QString& path, QSizeF size)
{
    const std::shared_ptr<orlo::PDFDocument> document = orlo::PDFDocument::open(path);
    if (!document)
        return std::nullopt;
    // The lock picture is stored like a page. saveThumbnailIfMissing then finds a file and leaves
    // it; saveThumbnail replaces it.
    if (document->isLocked())
        return homeImage(QStringLiteral("file_lock"), size);
    const std::shared_ptr<orlo::PDFPage> page = document->pageAtIndex(0);
    if (!page)
        return std::nullopt;
    // The page as shown (its crop box, turned by its rotation) fitted into the size.
    QSizeF shown = page->boundsForBox(orlo::PDFDisplayBox::CropBox).size();
    // A quarter turn swaps the sides: a 612 × 792 page rotated by 90 is shown as 792 × 612.
    if (page->rotation() % 180 != 0)
        shown.transpose();
    // Written as a negated test so that a NaN side is refused along with zero and negative ones,
    // before the division below.
    if (!(shown.width() > 0) || !(shown.height() > 0))
        return std::nullopt;
    // The smaller ratio keeps both sides inside the box. For 612 × 792 in 378 × 504 it is
    // min(0.618, 0.636) = 0.618, giving about 378 × 489. A page smaller than the box is enlarged.
    const double scale = std::min(size.width() / shown.width(), size.height() / shown.height());
    // As a reader of the file sees it, with its notes, stamps and filled fields.
    QImage image = page->imageForBoxWithAnnotations(orlo::PDFDisplayBox::CropBox, scale);
    if (image.isNull())
        return std::nullopt;
    return image;
}

void ZQFileThumbManager::saveThumbnail(const QString& path, QSizeF size)
{
    ZQLaunchIdle::run(&m_launchWait, [this, path, size] { queueSave(path, size); });
}

void ZQFileThumbManager::queueSave(const QString& path, QSizeF size)
{
    // The path is put in last, so a percent sign in a file name is not taken for a placeholder by
    // a later arg().
    const QString key = QStringLiteral("%1 %2 %3").arg(size.width()).arg(size.height()).arg(path);
    {
        std::lock_guard lock(m_pendingMutex);
        if (m_pending.contains(key))
            return;
        m_pending.insert(key);
    }
    m_queue.async([this, key, path, size] {
        {
            std::lock_guard lock(m_pendingMutex);
            // Taken out before the drawing starts, not after it: a save asked for while this one
            // runs is queued again and so catches a change to the file that this pass may have
            // missed.
            m_pending.remove(key);
        }
        writeThumbnail(path, size);
    });
}

void ZQFileThumbManager::saveThumbnailIfMissing(const QString& path)
{
    ZQLaunchIdle::run(&m_launchWait, [this, path] {
        m_queue.async([this, path] {
            // Checked on the queue, not when asked, so that a picture written by an earlier job
            // counts and two requests in a row draw the page once.
            if (m_folder && !QFileInfo::exists(QDir(*m_folder).filePath(thumbnailFileName(path))))
                writeThumbnail(path, default_IconSize);
        });
    });
}

void ZQFileThumbManager::writeThumbnail(const QString& path, QSizeF size)
{
    if (!m_folder || path.isEmpty())
        return;
    // A document that can't be opened or drawn ends here, and a picture stored for it earlier
    // stays.
    const std::optional<QImage> image = thumbnailImage(path, size);
    if (!image)
        return;
    // Encoded in memory first, so a failing encoder leaves the folder untouched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image->save(&buffer, "PNG") || png.isEmpty())
        return;
    QDir().mkpath(*m_folder);
    // Written aside and renamed, so a reader never sees half a picture and a failure keeps the
    // picture before.
    QSaveFile file(QDir(*m_folder).filePath(thumbnailFileName(path)));
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

void ZQFileThumbManager::loadThumbnail(const QString& path, Completion completion)
{
    // After the pictures asked for before it, which may wait for the launch.
    ZQLaunchIdle::run(&m_launchWait, [this, path, completion = std::move(completion)]() mutable {
        queueLoad(path, std::move(completion));
    });
}

void ZQFileThumbManager::queueLoad(const QString& path, Completion completion)
{
    m_queue.async([this, path, completion = std::move(completion)] {
        std::optional<QImage> image;
        if (m_folder) {
            // A missing or unreadable file gives a null image, which is passed on as none. Without
            // a folder the completion still runs, also with none.
            QImage read(QDir(*m_folder).filePath(thumbnailFileName(path)));
            if (!read.isNull())
                image = std::move(read);
        }
        orlo::MainQueue::async([completion, image = std::move(image)] {
            if (completion)
                completion(image);
        });
    });
}

void ZQFileThumbManager::syncThumbnailsWithRecentDocuments()
{
    ZQLaunchIdle::run(&m_launchWait, [this] { queueSync(); });
}

void ZQFileThumbManager::queueSync()
{
    // The list is taken before queueing, so the pass works on a copy from the moment it was asked
    // for and does not touch the document controller from the queue.
    const QStringList recent = orlo::DocumentController::shared().recentDocumentURLs();
    m_queue.async([this, recent] {
        if (!m_folder)
            return;
        const QDir folder(*m_folder);
        if (!folder.exists())
            QDir().mkpath(*m_folder);
        QSet<QString> keep;
        for (const QString& path : recent) {
            const QString name = thumbnailFileName(path);
            // Kept even if the drawing below fails. With no recent documents the set stays empty
            // and the clean-up empties the folder of its files, save for .DS_Store.
            keep.insert(name);
            if (!QFileInfo::exists(folder.filePath(name)))
                writeThumbnail(path, default_IconSize);
        }
        // Everything else goes: pictures of documents no longer recent, names of earlier
        // schemes and what an interrupted write left.
        const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& entry : entries)
            if (!keep.contains(entry) && entry != QLatin1String(".DS_Store"))
                QFile::remove(folder.filePath(entry));
    });
}
