#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The one road for text, paths and passwords into the engine: the string's UTF-8 form. The
// bytes are NUL-terminated (QByteArray keeps a terminator behind its data).
QByteArray nimbraKit_UTF8String(const QString& text);

// A fresh UUID in its 36-character text form, to name image files the kit writes.
QString randomImageName();

// The bytes of a JPEG file that is shown as it is read (no turn recorded in it), which a PDF
// can hold as they are; empty for any other file. The one test of whether a picture the user
// gives keeps its own bytes.
QByteArray nimbraKit_ownJPEGBytes(const QString& path);

// An image's pixels as 32-bit words with alpha first (in memory blue, green, red, alpha),
// premultiplied, ready to be handed to the engine as a bitmap.
struct TPDFPixelBuffer {
    QByteArray bytes;
    qsizetype bytesPerRow = 0;
    int width = 0;
    int height = 0;
    // false when the image's own pixels are served as they were, true when they were redrawn.
    bool redrawn = false;
};

// None for an image without colour and alpha together (a JPEG photograph, a mask alone).
std::optional<TPDFPixelBuffer> pixelARGBBytes(const QImage& image);
