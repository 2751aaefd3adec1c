#pragma once

#include "platform/UndoManager.h"
#include "view/TPDFView.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class TPDFAnnotation;
class TPDFPage;
class TPDFWidgetAnnotation;
class ZQSignTaskPDFView;

class CSignTaskPDFViewDelegate {
public:
    virtual ~CSignTaskPDFViewDelegate() = default;
    // A field was placed by a single click (not by a drag).
    virtual void signTaskPDFViewDidAddAnnotation(ZQSignTaskPDFView*, const std::shared_ptr<TPDFAnnotation>&) {}
};

// The page view of a signing request's prepare step: it shows the request's first document and
// lets the owner place form fields on its pages, select, move and resize them, with undo. It
// replaces the kit view's pointer handling: links are not followed and no text is selected.
// Fields are drawn as tinted boxes with their selection frame over the pages, never into them.
class ZQSignTaskPDFView : public TPDFView {
    Q_OBJECT
public:
    using AnnotationList = std::vector<std::shared_ptr<TPDFAnnotation>>;
    // What happened to a field: it joined a page (also by redo), left it (also by undo), or
    // its bounds changed.
    enum class FieldChange { added, removed, bounds };

    explicit ZQSignTaskPDFView(QWidget* parent = nullptr);
    ~ZQSignTaskPDFView() override;

    // The armed field kind (ZQSignFormFieldType's raw value); 0 places nothing.
    int64_t formFieldType = 0;
    // Held by the step's controller, which outlives the view's use of it.
    CSignTaskPDFViewDelegate* pdfviewDelegate = nullptr;
    // Told at once of every change to a field; the step keeps its table of fields with it.
    std::function<void(const std::shared_ptr<TPDFAnnotation>&, FieldChange)> fieldChangeHandle;
    // A double click on a field.
    std::function<void(const std::shared_ptr<TPDFAnnotation>&)> fieldDoubleClickHandle;

    const AnnotationList& activeAnnotations() const { return m_activeAnnotations; }
    std::shared_ptr<TPDFAnnotation> activeAnnotation() const;
    std::shared_ptr<TPDFAnnotation> hoverAnnotation() const { return m_hoverAnnotation; }
    orlo::UndoManager& undoManager() { return m_undoManager; }

    // Binds a document: the selection, the hover field and the undo steps of the last one go.
    void setDocument(const std::shared_ptr<TPDFDocument>& document);

    // A new field over the bounds (the type's least size about the origin for a zero size);
    // only text fields (102) are made here, none for any other code.
    std::shared_ptr<TPDFWidgetAnnotation> addFormAnnotationWithType(int64_t type, const std::shared_ptr<TPDFPage>& page,
                                                                    QRectF bounds);
    // The undoable pair: each registers the other.
    void addAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page);
    void removeAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation);
    // Sets a field's bounds as one undo step.
    void setFieldBounds(const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& bounds);

    void updateActiveAnnotations(const AnnotationList& annotations);
    // The union of the bounds grown by the border offset; zero for none.
    static QRectF selectionMultipleBoundsWithAnnotations(const AnnotationList& annotations);
    void setNeedsDisplayAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation);

    // The page under the view point (or the nearest) and the point on it.
    std::shared_ptr<TPDFPage> pageAndPoint(const QPointF& viewPoint, QPointF* pagePoint);
    // The field's handle under the page point: the handle mask with a margin of 8 view units.
    int64_t handleAt(const std::shared_ptr<TPDFAnnotation>& annotation, const QPointF& pagePoint) const;

    void drawPage(const std::shared_ptr<TPDFPage>& page, QPainter* context) override;
    void drawAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, QPainter* context) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Tracking { none, field, band, form };
    struct Track {
        Tracking kind = Tracking::none;
        std::shared_ptr<TPDFPage> page;
        std::shared_ptr<TPDFAnnotation> field;
        bool isNew = false;
        bool stepped = false;
        QRectF startBounds;
        QPointF press;
        QPointF last;
        QPointF offset;
        int64_t handle = 0;
    };

    std::shared_ptr<TPDFAnnotation> fieldAt(const std::shared_ptr<TPDFPage>& page, const QPointF& point) const;
    void dragField(QMouseEvent* event, const QPointF& point);
    // Scrolls the pages towards a pointer that has left the visible part, by as much as it is out.
    void autoscroll(const QPointF& viewPoint);
    void dragForm(QMouseEvent* event, const QPointF& point);
    void finishForm();
    void moveField(const std::shared_ptr<TPDFAnnotation>& field, const std::shared_ptr<TPDFPage>& eventPage,
                   const QPointF& point, const QPointF& offset);
    // The resized rectangle of the drag from `from` to `to` out of `start` by the handle; the
    // handle of a field being drawn is chosen from the first step.
    QRectF resized(const QRectF& start, const QPointF& from, const QPointF& to, int64_t& handle, bool create,
                   bool keepRatio, const QRectF& pageBox) const;
    void setBoundsNow(const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& bounds);
    void changed(const std::shared_ptr<TPDFAnnotation>& annotation, FieldChange change);
    QRectF pageBox(const std::shared_ptr<TPDFPage>& page) const;
    double unitWidth(const std::shared_ptr<TPDFPage>& page);
    void updateHover(const std::shared_ptr<TPDFPage>& page, const QPointF& point);

    AnnotationList m_activeAnnotations;
    std::shared_ptr<TPDFAnnotation> m_hoverAnnotation;
    orlo::UndoManager m_undoManager;
    Track m_track;
};
