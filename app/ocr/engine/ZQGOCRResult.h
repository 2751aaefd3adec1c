#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// One recognised text run: its text, its language code (empty unless the recogniser gives one)
// and its box in the recognised image, origin at the top left, y down. The box is in points of
// the image's size for the on-device recogniser and in pixels of the image file for the cloud
// and document-AI recognisers.
struct ZQGOCRResult {
    QString text;
    QString locale;
    QRectF textBounds;
};

// The runs of one image. With more than one run, element 0 is the whole text of the image and
// the others are the lines to place.
using ZQGOCRResultList = QList<ZQGOCRResult>;

// A failure a recogniser passes on; none stands for "no text found" or "image not prepared".
struct ZQGOCRError {
    QString domain;
    int code = 0;
    QString message;
};
