#pragma once

#include <QImage>
#include <QString>

// Pictures the kit reads with the engine where the platform has no reader: JPEG 2000 files (JP2
// or a bare codestream), as RGB. Null when the file cannot be read or is larger than Qt's image
// allocation limit allows.
QImage TPDFImageWithJPEG2000File(const QString& path);
