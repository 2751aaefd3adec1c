#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <memory>
#include <mutex>

namespace orlo {

namespace pdf {
struct Source;
// A page's five boxes (in PDFDisplayBox order) and rotation, as stored.
struct PageGeometry {
    QRectF boxes[5];
    bool present[5] = {};
    int rotation = 0;
};
}

// The page boxes, numbered as the callers number them.
enum class PDFDisplayBox : int { MediaBox = 0, CropBox = 1, BleedBox = 2, TrimBox = 3, ArtBox = 4 };

// One page of a platform PDF document. A page shows one page of a MuPDF document (its source,
// which is never changed) with a rotation and boxes of its own: setting them changes this page
// object only, and a document writes them into the file it writes, with the page's annotations.
// The same page object may sit in several documents, or twice in one; copy() makes an
// independent page.
//
// Geometry is page space: PDF points, y up, unrotated, as the page's content is laid out.
// All calls are safe from any thread.
class PDFPage {
public:
    // A page with no content and no page reference (all boxes empty until set).
    PDFPage();
    virtual ~PDFPage();
    PDFPage(const PDFPage&) = delete;
    PDFPage& operator=(const PDFPage&) = delete;

    // A white page of the given size in points; null when the size is empty or absurd.
    static std::shared_ptr<PDFPage> blankPage(const QSizeF& size);
    // A page that shows the image, one pixel per point; null for a null image.
    static std::shared_ptr<PDFPage> fromImage(const QImage& image);

    // A page of the given media box that shows the content (no annotations) of `shown`'s crop
    // box, carried into this page's space by `transform` (from page space to page space), the
    // way a page is drawn scaled onto another. Null for a page without content, a page that
    // itself shows another, or an empty media box.
    static std::shared_ptr<PDFPage> showingPage(const std::shared_ptr<PDFPage>& shown, const QRectF& mediaBox,
                                                const QTransform& transform);

    // A new page object showing the same page, with this page's rotation and boxes.
    std::shared_ptr<PDFPage> copy() const;

    // False for a page made without content (the plain constructor).
    bool hasPageRef() const;

    // Media box; crop box limited to the media box (the media box when absent); bleed, trim and
    // art boxes limited to the media box (the crop box when absent). Empty for a page without a
    // page reference whose box was never set.
    QRectF boundsForBox(PDFDisplayBox box) const;
    // Sets the box of this page object, normalised (left <= right, bottom <= top).
    void setBoundsForBox(const QRectF& bounds, PDFDisplayBox box);

    // Degrees clockwise, 0, 90, 180 or 270.
    int rotation() const;
    // Takes any multiple of 90, negative too; any other value is refused (false, unchanged).
    bool setRotation(int degrees);

    // The page's content without annotations, as displayed: the box, turned by the page's
    // rotation, at `scale` pixels per point, over `background` (transparent allowed). Null when
    // the page has no content, the box is empty, the image would be too large, or MuPDF fails.
    QImage imageForBox(PDFDisplayBox box, double scale, const QColor& background = Qt::white) const;
    // As imageForBox, with the annotations and fields a reader of the file sees drawn over the
    // content by their appearances (not those hidden or not to be viewed): a picture of a file
    // for people to recognise it by.
    QImage imageForBoxWithAnnotations(PDFDisplayBox box, double scale, const QColor& background = Qt::white) const;
    // The area `pageRect` of page space, unrotated, at `scale` pixels per point; the image's top
    // row is the top of the rectangle.
    QImage imageOfRect(const QRectF& pageRect, double scale, const QColor& background = Qt::white) const;
    // Loads the fonts of the page's resources ahead of its first picture, which would otherwise
    // wait for them (most of a text page's first drawing). Pictures of the page drawn later
    // find them loaded.
    void loadFonts() const;

private:
    friend class PDFDocument;

    using Geometry = pdf::PageGeometry;

    PDFPage(std::shared_ptr<pdf::Source> source, int sourceIndex, const Geometry& geometry);
    // A page of a file whose boxes and rotation are read from it when first asked for: opening a
    // long file reads none of its page dictionaries.
    PDFPage(std::shared_ptr<pdf::Source> source, int sourceIndex);
    PDFPage(std::shared_ptr<PDFPage> shown, const QTransform& transform, const Geometry& geometry);
    static std::shared_ptr<PDFPage> fromSinglePageSource(std::shared_ptr<pdf::Source> source);

    Geometry geometry() const;
    Geometry keptGeometry(const Geometry& read) const;
    QImage render(const QRectF& pageRect, int quarterTurns, double scale, const QColor& background,
                  bool annotations = false) const;

    const std::shared_ptr<pdf::Source> m_source;  // null without a page reference
    const int m_sourceIndex = -1;
    const std::shared_ptr<PDFPage> m_shown;  // set instead of a source for a page showing another
    const QTransform m_transform;
    mutable std::mutex m_mutex;
    // Guarded by m_mutex; read once, on first use, for a page made unread.
    mutable Geometry m_geometry;
    mutable bool m_geometryRead = true;
};

}  // namespace orlo
