#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;
class TPDFDocument;
class VTQPDFPage;

namespace orlo {
class PDFPage;
}

inline constexpr char TPDFPageDidLoadAnnotationNotification[] = "TPDFPageDidLoadAnnotationNotification";
inline constexpr char TPDFPageDidAddAnnotationNotification[] = "TPDFPageDidAddAnnotationNotification";
inline constexpr char TPDFPageDidRemoveAnnotationNotification[] = "TPDFPageDidRemoveAnnotationNotification";

// TPDFDisplayBox: 0 MediaBox, 1 CropBox, 2 BleedBox, 3 TrimBox, 4 ArtBox, -1 the page bounds,
// -2 the content crop once computed (else the page bounds).
using TPDFDisplayBox = int64_t;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxMediaBox = 0;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxCropBox = 1;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxBleedBox = 2;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxTrimBox = 3;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxArtBox = 4;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxPageBounds = -1;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxContentCrop = -2;

// One page of a TPDFDocument. It refers to its document without owning it: a page that outlives
// its document answers neutral values. Page space is PDF points, y up, unrotated.
class TPDFPage : public std::enable_shared_from_this<TPDFPage> {
public:
    TPDFPage();
    virtual ~TPDFPage();
    TPDFPage(const TPDFPage&) = delete;
    TPDFPage& operator=(const TPDFPage&) = delete;

    // Two-phase construction: the document's page class, then its load of page `index`.
    static std::shared_ptr<TPDFPage> create(const std::shared_ptr<TPDFDocument>& document, uint64_t index);
    virtual void initWithDocument(const std::shared_ptr<TPDFDocument>& document, uint64_t index);

    std::shared_ptr<TPDFDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }
    // Called by the document's teardown, on the engine queue: page engine objects go before
    // the engine document.
    virtual void releaseEngineObjects();
    // The engine page; use it only on the engine queue.
    VTQPDFPage* page() const { return m_page; }
    bool hasEnginePage() const { return m_page != nullptr; }
    // The same page in the document's platform page list.
    std::shared_ptr<orlo::PDFPage> pdfPage() const;
    void setPdfPage(const std::shared_ptr<orlo::PDFPage>& page) { m_pdfPage = page; }

    void cancelDrawImage() { m_isCancelDrawImage = true; }
    bool isCancelDrawImage() const { return m_isCancelDrawImage; }
    void setIsCancelDrawImage(bool cancel) { m_isCancelDrawImage = cancel; }
    bool isEdited() const { return m_isEdited; }
    bool isHaveCommitEditing() const { return m_isHaveCommitEditing; }
    void setIsHaveCommitEditing(bool committed) { m_isHaveCommitEditing = committed; }

    // The page's index in its document; 0 without document or engine page.
    uint64_t pageIndexInteger() const;

    int64_t rotation() const { return m_rotation; }
    // Any angle; the engine keeps it in quarter turns. Marks the document changed.
    void setRotation(int64_t degrees);

    // Zero values without an engine page.
    QRectF boundsForBox(TPDFDisplayBox box) const;
    void setBoundsForBox(const QRectF& bounds, TPDFDisplayBox box);
    QRectF bounds() const;
    QSizeF size() const;
    // The box of what the page shows, computed once.
    QRectF cropBounds();
    bool flagCropBounds() const { return m_flagCropBounds; }
    void setCropBounds(const QRectF& bounds) { m_cropBounds = bounds; }
    QSizeF cropSize() const;

    // --- annotations ---
    // Absent until first loaded; every change replaces the whole list.
    const std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>>& annotations() const { return m_annotations; }
    void setAnnotations(std::vector<std::shared_ptr<TPDFAnnotation>> annotations) { m_annotations = std::move(annotations); }
    // A new object for that entry of the page's annotation array; none for entries without one.
    std::shared_ptr<TPDFAnnotation> annotationAtIndex(int64_t index);
    void reloadAnnotations();
    // Both take their own reference: the caller may pass an entry of the list they replace.
    void addAnnotation(std::shared_ptr<TPDFAnnotation> annotation);
    void removeAnnotation(std::shared_ptr<TPDFAnnotation> annotation);
    void removeAllAnnotations();
    // The annotation drawn on top at the point (page space).
    std::shared_ptr<TPDFAnnotation> annotationAtPoint(const QPointF& point);
    bool annotation(const std::shared_ptr<TPDFAnnotation>& annotation, const QPointF& point);
    // Editable text fields, top to bottom, then left to right.
    std::vector<std::shared_ptr<TPDFAnnotation>> textWidgets() const;
    void refreshModifiedState();

    QTransform transform() const { return transformForBox(kTPDFDisplayBoxPageBounds); }
    QTransform transformForBox(TPDFDisplayBox box) const;
    QTransform transformForBox(TPDFDisplayBox box, const QRectF& rect) const;
    QPointF convertPointFromPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const;
    QRectF convertRectFromPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const;
    QPointF convertPointToPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const;
    QRectF convertRectToPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const;

    // The two transforms over a box (left, bottom, width, height) and a rotation in degrees:
    // page space into the rotated box, and page space into `rect` flipped so that the page's
    // top lies on the rectangle's minimum y.
    static QTransform rotatedBoxTransform(const QRectF& box, int64_t rotation);
    static QTransform boxInRectTransform(const QRectF& box, int64_t rotation, const QRectF& rect);

protected:
    QRectF displayRect(TPDFDisplayBox box) const;
    std::vector<std::shared_ptr<TPDFAnnotation>> loadAnnotationList();
    void markDocumentChanged();

    std::weak_ptr<TPDFDocument> m_document;
    VTQPDFPage* m_page = nullptr;  // owned; deleted on the engine queue
    mutable std::shared_ptr<orlo::PDFPage> m_pdfPage;
    std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>> m_annotations;
    int64_t m_rotation = 0;
    bool m_flagCropBounds = false;
    bool m_isHaveCommitEditing = false;
    bool m_isCancelDrawImage = false;
    bool m_isEdited = false;
    QRectF m_cropBounds;
};
