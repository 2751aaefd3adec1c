#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QImage>
#include <QPointF>

enum TPDFStampType : int64_t {
    TPDFStampTypeNone = -1,
    TPDFStampTypeStandard = 0,
    TPDFStampTypeText = 1,
    TPDFStampTypeImage = 2,
    TPDFStampTypeDigital = 3,
};

// The colour scheme of a text stamp (0: black, no scheme).
enum TPDFStampStyle : int64_t {
    TPDFStampStyleNone = 0,
    TPDFStampStyleRed = 1,
    TPDFStampStyleGreen = 2,
    TPDFStampStyleBlue = 3,
};

// The outline of a text stamp.
enum TPDFStampShape : int64_t {
    TPDFStampShapeRoundedRect = 0,
    TPDFStampShapeArrowLeft = 1,
    TPDFStampShapeArrowRight = 2,
    TPDFStampShapeNone = 3,
};

// A rubber stamp: a standard one by number, a picture, a text with a detail line, or three
// lines of a digital stamp. The kind lives in the file; setting it neither marks the document
// changed nor builds the appearance, which is made when the page adds the stamp.
class TPDFStampAnnotation : public TPDFAnnotation {
public:
    using TPDFAnnotation::initWithDocument;
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document, const QImage& image);
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document, int64_t standardType);
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document, const QString& text, const QString& detailText,
                          TPDFStampStyle style, TPDFStampShape shape);
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document, const QString& text, const QString& detailText,
                          const QString& dateText, const std::optional<QColor>& color);

    // The kind as the file records it; none when unbound or unrecorded.
    TPDFStampType stampType() const;
    // 1 to 21, by the kit's numbering: the name and its default size at the page origin; other
    // numbers do nothing.
    void setStandardType(int64_t type);
    // Keeps the picture for the appearance; the rectangle takes its size, at most 240 points a
    // side. A null image does nothing. `jpeg`, the bytes of the JPEG file the picture was read
    // from (shown as read, no turn of its own), goes into the file as it is.
    void setImage(const QImage& image, const QByteArray& jpeg = {});
    // A text stamp: the text, the detail line under it, the colour scheme and the outline.
    void setText(const QString& text, const QString& detailText, TPDFStampStyle style, TPDFStampShape shape);
    // A digital stamp of three lines in a colour (opaque red without one).
    void setText(const QString& text, const QString& detailText, const QString& dateText,
                 const std::optional<QColor>& color);
    // Writes the rectangle as it is: no turn, no new appearance.
    void setRect(const QRectF& rect);
    // The appearance of another engine annotation rendered at this stamp's size becomes this
    // stamp's picture and cached image.
    void updateImage(VTQPDFAnnotation* annotation);
    // The cached appearance image, rendered first when there is none.
    QImage stampImage();

    // A stamp that keeps upright on a page turned a quarter has its box turned once, when it
    // gets its first appearance; then the picture, or the engine's appearance of its kind.
    void createAppearanceStream() override;
    // The first appearance as above; later ones through the engine.
    using TPDFAnnotation::updateAppearanceStream;
    void updateAppearanceStream() override;
    // The copy keeps the turn, the source rectangle and the rotation points, not the picture.
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    const QImage& createImage() const { return m_createImage; }
    void setCreateImage(const QImage& image)
    {
        m_createImage = image;
        m_createJPEG.clear();
    }
    QPointF draggedStartPoint() const { return m_draggedStartPoint; }
    void setDraggedStartPoint(const QPointF& point) { m_draggedStartPoint = point; }

private:
    QImage m_createImage;
    QByteArray m_createJPEG;
    QPointF m_draggedStartPoint;
};
