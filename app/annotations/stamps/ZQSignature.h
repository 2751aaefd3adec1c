#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

// A saved hand signature: drawn with the pointer (0), typed (1) or taken from a picture (2).
// Every kind has its picture, which is what lists show and pages receive; a drawn one also keeps
// its strokes, in points relative to the picture's lower-left corner (y up), each with the width
// it was drawn with, and its ink colour. Records are shared by identity: they have no equality.
class ZQSignature {
public:
    enum Type : int64_t { Drawn = 0, Typed = 1, Image = 2 };

    struct Path {
        QPainterPath path;
        double lineWidth = 1;
    };

    int64_t signatureType() const { return m_signatureType; }
    void setSignatureType(int64_t type) { m_signatureType = type; }
    const QImage& pathsImage() const { return m_pathsImage; }
    void setPathsImage(const QImage& image) { m_pathsImage = image; }
    const QList<Path>& paths() const { return m_paths; }
    void setPaths(const QList<Path>& paths) { m_paths = paths; }
    const QColor& signatureColor() const { return m_signatureColor; }
    void setSignatureColor(const QColor& color) { m_signatureColor = color; }

    // The record's four keyed values, "Paths", "Color", "Image" (PNG) and "Type", and "Scale"
    // (the picture's pixel ratio) for a picture finer than a pixel a point.
    QVariantMap encodeWithCoder() const;
    // A record from its keyed values: all four present and of their kinds, else the defaults
    // throughout; a "Scale" past 1 sets the picture's pixel ratio. A kind other than 0, 1 or 2 reads as typed.
    static std::shared_ptr<ZQSignature> initWithCoder(const QVariantMap& values);

    // A path's elements (move, line, cubic) with its width, as the list file keeps them;
    // nullopt for bytes that are no such path.
    static QByteArray encodePath(const Path& path);
    static std::optional<Path> decodePath(const QByteArray& bytes);

private:
    int64_t m_signatureType = Typed;
    QImage m_pathsImage;
    QList<Path> m_paths;
    QColor m_signatureColor = Qt::black;
};
