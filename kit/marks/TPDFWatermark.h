#pragma once

#include "fonts/TPDFFont.h"
#include "page/TPDFPage.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFDocument;
class VTQPDFWatermark;
struct VTQBitmap;

// The settings of one watermark, a text or a picture stamped on a range of pages. Made fresh
// (not yet on any page) or read from a mark already in the file; the document's mark calls
// (TPDFDocumentMarks.h) stamp, restamp and remove it. The properties touch only the settings
// object; set them on one thread before handing the watermark to the document.
class TPDFWatermark {
public:
    enum Type : int { Text = 0, Image = 1 };

    // A new watermark over every page, in front of the content, Helvetica 24, centred.
    TPDFWatermark(const std::shared_ptr<TPDFDocument>& document, Type type);
    // The index-th watermark of the file, as TPDFDocumentMarks::watermarks counts them.
    TPDFWatermark(const std::shared_ptr<TPDFDocument>& document, int index);
    ~TPDFWatermark();
    TPDFWatermark(const TPDFWatermark&) = delete;
    TPDFWatermark& operator=(const TPDFWatermark&) = delete;

    int type() const;
    std::optional<QString> text() const;
    void setText(const std::optional<QString>& text);
    std::optional<QFont> textFont() const;
    void setTextFont(const QFont& font);
    TPDFFont cFont() const;
    void setCFont(const TPDFFont& font);
    double cFontSize() const;
    double fontSize() const;
    // Also switches automatic sizing off.
    void setFontSize(double size);
    // The colour with the watermark's opacity as alpha; its own alpha is not stored.
    std::optional<QColor> textColor() const;
    void setTextColor(const QColor& color);
    // The picture of a mark read from the file, or of one already stamped.
    QImage image() const;
    // A picture with alpha goes in as pixels, an opaque one as a JPEG file of its own.
    void setImage(const QImage& image);
    double scale() const;
    void setScale(double scale);
    // Degrees, counter-clockwise.
    double rotation() const;
    void setRotation(double degrees);
    double opacity() const;
    void setOpacity(double opacity);
    // Pages as (first index, count). Only a page string of the form "a-b" reads back as a
    // range, anything else as (0, 0); a range of no pages or at kTPDFNotFound is not stored.
    TPDFRange pageRange() const;
    void setPageRange(const TPDFRange& range);
    std::optional<QString> pageString() const;
    void setPageString(const std::optional<QString>& pages);
    int verticalPosition() const;
    void setVerticalPosition(int position);
    int horizontalPosition() const;
    void setHorizontalPosition(int position);
    double tx() const;
    void setTx(double offset);
    double ty() const;
    void setTy(double offset);
    bool isFront() const;
    void setIsFront(bool front);
    bool isTilePage() const;
    void setIsTilePage(bool tile);
    double verticalSpacing() const;
    void setVerticalSpacing(double spacing);
    double horizontalSpacing() const;
    void setHorizontalSpacing(double spacing);
    // A fraction of the page (0 to 1) the picture is fitted into; other values are ignored.
    void setImageSizeWithPercentage(double percentage);
    // Text size as a fraction of the page width; -1 without an engine watermark.
    double autoSizePercentage() const;
    void setAutoSizeWithPercentage(double percentage);

    std::shared_ptr<TPDFDocument> document() const { return m_document; }
    // The engine object; use it on the engine queue only.
    VTQPDFWatermark* watermark() const { return m_watermark.get(); }
    // Gives an image watermark read from the file its own picture again, so that a restamp
    // keeps it; on the engine queue.
    void keepLoadedPicture();

private:
    void releasePicture();

    std::shared_ptr<TPDFDocument> m_document;
    std::unique_ptr<VTQPDFWatermark> m_watermark;
    // The pixels handed to the engine, which keeps using them until the next picture.
    VTQBitmap* m_bitmap = nullptr;
    VTQBitmap* m_mask = nullptr;
    QString m_jpegPath;
};
