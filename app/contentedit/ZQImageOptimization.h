#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// A smaller copy of a large picture before it goes onto a page: JPEG within a pixel box and a
// byte limit, kept in one file of the user's cache folder that every reduction overwrites.
class ZQImageOptimization {
public:
    // The copy's file: "optimization.png" in "ZQImageOptimizationCache" of the user's cache
    // folder (it holds JPEG data; readers go by the content).
    static QString cachePath();
    // The picture as JPEG, shrunk into `box` when it is larger and made smaller until it fits in
    // `byteLimit`; none for a null picture or one that cannot be encoded.
    static std::optional<QByteArray> compressedImageData(const QImage& image, QSize box, qint64 byteLimit);
    // Reduces the picture file at `path` into the cache file and answers that file's path; empty
    // when the picture cannot be read or the copy cannot be written (nothing is placed then).
    static QString optimizedImagePath(const QString& path, QSize box, qint64 byteLimit);
};
