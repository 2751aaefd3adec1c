#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The promotion pictures' file cache in the per-user temporary folder. A picture's file is named
// by the SHA-256 of its whole address (with the address's extension when it is a plain picture
// one), so two pictures of the same name on different paths stay apart and no address names a
// file outside the folder. Files stay until the system clears the folder.
class ZQAdvertisementImageCache {
public:
    static QString folderPath();
    // The cache file's name for a web address.
    static QString fileName(const QUrl& url);
    // The cache file of that address when it exists, else empty text. A file address names its
    // own file: the one a download reports.
    static QString cachedPath(const QUrl& url);
    // A picture read with a pixel-size cap and an allocation limit; the empty picture when the
    // file holds no picture or a larger one.
    static QImage readImage(const QString& path);

    static inline constexpr int kMaxSide = 4096;
    static inline constexpr qint64 kMaxDownloadBytes = 16 * 1024 * 1024;
};

class ZQAdvertisementImage {
public:
    // The cached picture at once, with the completion called before the return; otherwise the
    // empty picture, a download into the cache, and the completion on the main thread when it
    // ends (with the empty picture when it failed). Nothing for no address.
    static QImage imageWithURLWithUrl(const std::optional<QUrl>& url, std::function<void(const QImage&)> completion);
};
