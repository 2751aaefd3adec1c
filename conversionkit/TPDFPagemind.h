#pragma once

// Document AI on one image: layout analysis, stamp detection, text recognition, table
// recognition, colour enhancement (magic colour) and straightening (dewarp). The image is a
// file path or an image, encoded as PNG for the library; anything else answers 80, an image
// that does not encode 8. Each method runs on the calling thread with the model and languages
// given to LibraryManager, and answers 0 or the library's code (100 when the model is not
// loaded, 2 when the file cannot be read). Results are appended to the caller's lists; on a
// failure the result argument is left as it was. Do not run two of these, or one of them and a
// conversion that recognises text, at the same time.

#include "conversionkit/PagemindResults.h"

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

struct pm_image;

// The image of a document-AI call; the empty state stands for an input of any other kind.
using PagemindInput = std::variant<std::monostate, QString, QImage>;

class TPDFPagemind {
public:
    TPDFPagemind() = delete;

    static int64_t LayoutAnalysis(const PagemindInput& input, QList<LayoutAnalysisResult>& results);
    static int64_t StampDetection(const PagemindInput& input, QList<StampDetectionResult>& results);
    static int64_t Ocr(const PagemindInput& input, QList<COCRResult>& results);
    // Finds the tables in the whole image; 40 when it holds none that reads as a grid.
    static int64_t TableRec(const PagemindInput& input, QList<CTABResult>& results);
    // Whether the model package at the path (the one to give LibraryManager) holds the
    // colour-enhancement network, read from its index without loading it: MagicColor answers
    // "no model" otherwise. Waits while a conversion holds the library.
    static bool HasMagicColor(const QString& packagePath);
    // 89 when the enhanced image cannot be made into an image.
    static int64_t MagicColor(const PagemindInput& input, CMAGICCOLORResult& result);
    // The result's points are the page corners to use when there are exactly eight of them;
    // otherwise the library finds the corners. 89 as for MagicColor.
    static int64_t Dewarp(const PagemindInput& input, CDEWARPResult& result);
};

// A library image as an image: grey, RGB (from blue, green, red) or premultiplied ARGB; null for
// a missing record, no pixels, a size that is not positive or channels other than 1, 3 and 4.
// A grey or four-channel image uses the record's pixels without copying them: it is valid only
// while those pixels are (QImage::copy detaches it).
QImage pm_image_to_qimage(const pm_image* image);
