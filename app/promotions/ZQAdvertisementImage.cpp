/*
 * Fetches promotion pictures through a file cache: a request first looks for the address's file on
 * disk and, when there is none, downloads the body, stores it and reads it back. Both paths decode
 * through readImage, so its size limits hold for cached and fresh pictures alike. The reply
 * handler does the file writing, then leaves the decoding and the completion to the main queue.
 */
#include "promotions/ZQAdvertisementImage.h"

#include "platform/MainQueue.h"
#include "promotions/ZQAdvertisementRequestServer.h"
#include "shell/ZQDataManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

QString ZQAdvertisementImageCache::folderPath()
{
    static const QString path =
        QDir(ZQDataManager::tempFolderURL(false).toLocalFile()).filePath(QStringLiteral("Advertisement/ImageCache"));
    return path;
}

QString ZQAdvertisementImageCache::fileName(const QUrl& url)
{
    static const QStringList pictureExtensions{"png", "jpg", "jpeg", "gif", "webp", "bmp", "svg"};
    // The query is part of the hashed text, so addresses differing only there get separate files.
    // A path ending in .PNG gives 64 hex digits followed by .png.
    QString name = QString::fromLatin1(
        QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString extension = QFileInfo(url.path()).suffix().toLower();
    if (pictureExtensions.contains(extension))
        name += QLatin1Char('.') + extension;
    return name;
}

QString ZQAdvertisementImageCache::cachedPath(const QUrl& url)
{
    // The app's temporary folder first: it is the user's own (mode 0700).
    ZQDataManager::tempFolderURL(true);
    QDir().mkpath(folderPath());
    // A finished download passes its file as a local address whose name is already the hashed one;
    // hashing it again would miss the file.
    const QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : fileName(url);
    if (name.isEmpty())
        return {};
    const QString path = QDir(folderPath()).filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

QImage ZQAdvertisementImageCache::readImage(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAllocationLimit(64);
    // The size is asked before any pixels are decoded, so an oversized picture is turned away
    // early, as is one that reports no size. 4096 by 4096 passes this test, 4097 by 1 does not.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    return reader.read();
}

QImage ZQAdvertisementImage::imageWithURLWithUrl(const std::optional<QUrl>& url,
                                                 std::function<void(const QImage&)> completion)
{
    if (!url)
        return {};
    // This call also creates the cache folder, which the file written after a download needs.
    const QString cached = ZQAdvertisementImageCache::cachedPath(*url);
    if (!cached.isEmpty()) {
        const QImage image = ZQAdvertisementImageCache::readImage(cached);
        if (completion)
            completion(image);
        return image;
    }
    const QString destination =
        QDir(ZQAdvertisementImageCache::folderPath()).filePath(ZQAdvertisementImageCache::fileName(*url));
    ZQAdvertisementRequestServer::shared().get(
        *url, {}, 60000, ZQAdvertisementImageCache::kMaxDownloadBytes,
        [destination, completion = std::move(completion)](const ZQPromotionHttpReply& reply) {
            // Another request for the same address may have stored the file meanwhile; it is then
            // used even when this reply failed.
            bool stored = QFileInfo(destination).isFile();
            // A download that failed leaves no file; a file already there stays as it is.
            if (!stored && !reply.transportFailed && reply.status >= 200 && reply.status <= 299) {
                // QSaveFile puts the file under its final name only on commit, so a short write
                // leaves no partial picture for later lookups.
                QSaveFile file(destination);
                stored = file.open(QIODevice::WriteOnly) && file.write(reply.body) == reply.body.size() && file.commit();
            }
            if (!completion)
                return;
            orlo::MainQueue::async([destination, stored, completion] {
                const QString path = stored ? ZQAdvertisementImageCache::cachedPath(QUrl::fromLocalFile(destination)) : QString();
                completion(ZQAdvertisementImageCache::readImage(path));
            });
        });
    return {};
}
