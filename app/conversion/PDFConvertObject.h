#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFDocument;
class PDFConvertObject;

// Told how an image extraction goes; every method is optional.
class PDFConvertObjectDelegate {
public:
    virtual ~PDFConvertObjectDelegate() = default;
    virtual void PDFConvertObjectDidStartConversion(PDFConvertObject&, const std::optional<QString>&) {}
    virtual void PDFConvertObjectDidPdfPage(PDFConvertObject&, int64_t, int64_t) {}
    virtual void PDFConvertObjectDidEndConversion(PDFConvertObject&, const std::optional<QString>&) {}
};

// Names the image files of a document's pages when they are extracted into a folder.
class PDFConvertObject {
public:
    std::shared_ptr<PDFConvertObjectDelegate> delegate;
    std::shared_ptr<TPDFDocument> document;

    // "{file name without extension}_Page{pageIndex + 1}_{imageIndex + 1}".
    QString imageFileName(int64_t pageIndex, int64_t imageIndex) const;
};
