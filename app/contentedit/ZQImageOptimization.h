#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// A smaller copy of a large picture before it goes onto a page: JPEG within a pixel box and a
// byte limit, written to a new file of the user's own temporary folder, so that two reductions
// never share a file.
class ZQImageOptimization {
public:
    // The picture as JPEG, shrunk into `box` when it is larger and made smaller until it fits in
    // `byteLimit`; none for a null picture or one that cannot be encoded.
    static std::optional<QByteArray> compressedImageData(const QImage& image, QSize box, qint64 byteLimit);
    // Reduces the picture file at `path` into a new file and answers its path; the caller removes
    // the file once the picture is placed. Empty when the picture cannot be read or the copy
    // cannot be written (nothing is placed then, and no file is left).
    static QString optimizedImagePath(const QString& path, QSize box, qint64 byteLimit);
};
