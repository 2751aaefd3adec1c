#pragma once

#include "annotations/TPDFAnnotationReference.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListViewAnnotating.h"
#include "preferences/TPDFListViewConfig.h"
#include "pdfview/TPDFListViewCursors.h"
#include "pdfview/TPDFListViewPressTracker.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "view/TPDFView.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QFont>
#include <QLineF>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <QVariantMap>

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QTimer;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class QAction;
class TPDFListStampAnnotation;
class CStampSignatureObject;
class ZQAnnotationStamp;
class ZQSignature;
class TPDFSignature;
class TPDFWidgetAnnotation;
class QContextMenuEvent;
class QMenu;
class TPDFAnnotation;
class TPDFOutline;
class TPDFDestination;
class TPDFPage;
class TPDFSelection;
class TPDFRedactAnnotation;
class ZQTableAnnotation;
struct ZQTableCellData;
class QLabel;

// The length in page units of one view point on the page (the view rectangle (0, 0, 1, 1)
// converted to it): frames and handles drawn with it keep their screen size at every zoom. 0
// when the page is not laid out in the view.
double unitWidthOnPage(TPDFView& view, const std::shared_ptr<TPDFPage>& page);
// The page rectangle taken to the view and back, unrounded.
QRectF integralRect(TPDFView& view, const QRectF& rect, const std::shared_ptr<TPDFPage>& page);

// The app's page view of one document tab: the kit's page view with the display settings the
// tab keeps (page colour modes, split mode, hidden notes, form-field names) and the tool state
// the annotation tools will work on.
class TPDFListView : public TPDFView, public TPDFAnnotationEditingView {
    Q_OBJECT
public:
    static inline const QString kToolModeChangeNotification = QStringLiteral("TPDFListViewToolModeChangeNotification");
    static inline const QString kAnnotationTypeChangeNotification =
        QStringLiteral("TPDFListViewAnnotationTypeChangeNotification");
    static inline const QString kActiveAnnotationsChangeNotification =
        QStringLiteral("TPDFListViewActiveAnnotationsChangeNotification");
    static inline const QString kDidAddAnnotationNotification = QStringLiteral("TPDFListViewDidAddAnnotationNotification");
    static inline const QString kDidRemoveAnnotationNotification =
        QStringLiteral("TPDFListViewDidRemoveAnnotationNotification");
    static inline const QString kAnnotationsAttributeHasChangeNotification =
        QStringLiteral("TPDFListViewAnnotationsAttributeHasChangeNotification");
    static inline const QString kSelectionChangedNotification = QStringLiteral("TPDFViewSelectionChangedNotification");
    static inline const QString kHighlightFormFiledKey = QStringLiteral("kPDFViewHighlightFormFiledKey");
    static inline const QString kEditNoteActionName = QStringLiteral("Edit Note");
    static inline const QString kAddNoteActionName = QStringLiteral("Add Note");
    static inline const QString kViewModeKey = QStringLiteral("kPDFViewModeKey");
    static inline const QString kViewModeThemesKey = QStringLiteral("kZQPDFViewModeThemesArray");
    static inline const QString kViewModeColorKey = QStringLiteral("kPDFViewModeColorKey");
    static inline const QString kShowFormFieldNameKey = QStringLiteral("kPDFViewShowFormFieldNameKey");

    // No page index; the platform's "not found".
    static constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());

    explicit TPDFListView(QWidget* parent = nullptr);
    ~TPDFListView() override;

    // --- owner and undo ---
    std::shared_ptr<TPDFListViewDelegate> pdfListViewDelegate() const { return m_pdfListViewDelegate.lock(); }
    void setPdfListViewDelegate(const std::shared_ptr<TPDFListViewDelegate>& owner) { m_pdfListViewDelegate = owner; }
    // The tab document's undo manager, through the kit delegate; the view's own without one.
    orlo::UndoManager& undoManager();

    // Binds the document and watches the annotations of the pages already loaded; later pages
    // are watched as their lists load.
    void setDocument(const std::shared_ptr<TPDFDocument>& document);

    // --- tool modes and annotation types ---
    // What a switch commits, clears and announces: the owner is told first, the notification
    // follows on the main queue.
    void setToolMode(int64_t mode);
    void setAnnotationType(int64_t type);
    // Stores and announces a new type; clears nothing.
    void setAnnotationTypeWithNoSetter(int64_t type);
    // After a placement: back to no type unless adding goes on (notes, boxes, lines, shapes,
    // markups, stamps, ink and measurements only).
    void resetMarkupAnnotationType();
    void setIsSetLinkDestinationArea(bool value);
    // The area selection in modes 3 and 12, else the zero rectangle.
    QRectF currentSelectionRect() const;
    std::shared_ptr<TPDFPage> currentSelectionPage();

    // --- the active annotations ---
    using AnnotationList = std::vector<std::shared_ptr<TPDFAnnotation>>;
    // Asks the owner first (clearing, and a single note, are never refused); the same set in
    // any order is no change.
    void updateActiveAnnotations(const AnnotationList& annotations);
    void updateIsRightActiveAnnotations(const AnnotationList& annotations);
    void updateActiveAnnotationsWithoutDelegate(const AnnotationList& annotations);
    void refreshActiveAnnotations(const std::optional<AnnotationList>& annotations, bool isRight);
    void addActiveAnnotations(const AnnotationList& annotations);
    void removeActiveAnnotations(const AnnotationList& annotations);
    // Text boxes are edited in place, form fields and redaction marks by the owner, any other
    // annotation but a link in the note editor.
    void editAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation);

    // The note editor is another part of the app: the view asks it to show over an annotation
    // and is told when it closes, with the text typed into it.
    using NoteEditorPresenter = std::function<void(TPDFListView&, const std::shared_ptr<TPDFAnnotation>&, const QRectF&)>;
    void setNoteEditorPresenter(NoteEditorPresenter presenter) { m_noteEditorPresenter = std::move(presenter); }
    bool isNoteEditorShown() const { return m_noteEditorShown; }
    // A note keeps a non-empty text; emptied, it is taken away undoably. Other kinds keep the
    // text as their contents.
    void noteEditorWillClose(const std::shared_ptr<TPDFAnnotation>& annotation, const QString& text);

    // With the highlight tool, a new text selection shows in the highlight colour at 70 %.
    void setCurrentSelection(const std::shared_ptr<TPDFSelection>& selection);
    // Highlighting search results drops the active annotations.
    void setHighlightedSelections(const std::vector<std::shared_ptr<TPDFSelection>>& selections);

    // --- tool-tip areas over notes and links ---
    // Notes always, links with a target only in modes 0, 1 and 4: their visible rectangles in
    // view coordinates, rebuilt on request.
    void resetPDFToolTipRects();
    void removePDFToolTipRects() { m_toolTipAreas.clear(); }
    // The annotation whose area holds the view point; null when none.
    std::shared_ptr<TPDFAnnotation> toolTipAnnotationAtPoint(const QPointF& point) const;

    // --- the hover hint ---
    // The annotation's text in a hint beside it; not while the note editor is up, when the
    // owner shows its own, or for an annotation with no area on screen.
    void showHUDHint(const std::shared_ptr<TPDFAnnotation>& annotation);
    void hidenHUDHint();
    QWidget* hoverPopOver() const { return m_hoverPopOver; }

    // --- annotations built click by click ---
    std::shared_ptr<TPDFAnnotation> clickPolylineAnnotation() const { return m_clickPolylineAnnotation; }
    std::shared_ptr<TPDFAnnotation> clickPolygonAnnotation() const { return m_clickPolygonAnnotation; }
    void setClickPolylineAnnotation(const std::shared_ptr<TPDFAnnotation>& a, uint64_t clicks)
    {
        m_clickPolylineAnnotation = a;
        m_polylineClickNumber = clicks;
    }
    void setClickPolygonAnnotation(const std::shared_ptr<TPDFAnnotation>& a, uint64_t clicks)
    {
        m_clickPolygonAnnotation = a;
        m_polygonClickNumber = clicks;
    }
    void setClickSquareFronPolygonAnnotation(const std::shared_ptr<TPDFAnnotation>& a) { m_clickSquareFronPolygonAnnotation = a; }
    void setClickLineAnnotation(const std::shared_ptr<TPDFAnnotation>& a, bool byDoubleClick)
    {
        m_clickLineAnnotation = a;
        m_isClickDoubleCreatLine = byDoubleClick;
    }
    // Finishes what is being built: a polyline (kept with any number of points), a polygon (taken
    // away with fewer than 3), a rectangle measurement, a line started by a double click; with
    // select it becomes the only active annotation.
    void endMeasureModeAddAnnotation(bool select);

    // --- hooks the kit view asks ---
    // Hidden form fields are drawn (and can be clicked) in form mode.
    bool isSuportDrawHidenWidget() const override { return m_toolMode == 6; }
    // A click follows a link only while no annotation tool is chosen.
    bool mouseDownIsClickAnnotationWithPoint(const QPointF&, const std::shared_ptr<TPDFPage>&) override
    {
        return m_annotationType == 0;
    }
    bool isSupportSelSelectionWithEvent(QMouseEvent*) override;


    // --- areas of interest and cursors ---
    // The kit's areas (page 1, text 2, link 8, text field 32, image 256) and the view's own.
    enum : uint64_t {
        TPDFNoArea = 0,
        TPDFPageArea = 1ull << 0,
        TPDFTextArea = 1ull << 1,
        TPDFLinkArea = 1ull << 3,
        TPDFTextFieldArea = 1ull << 5,
        TPDFImageArea = 1ull << 8,
        TPDFListViewDragArea = 1ull << 16,
        TPDFListViewResizeUpDownArea = 1ull << 17,
        TPDFListViewTableCornerArea = 1ull << 18,
        TPDFListViewCommandKeyArea = 1ull << 19,
        TPDFListViewResizeMinXMinYArea = 1ull << 20,
        TPDFListViewResizeMidXMinYArea = 1ull << 21,
        TPDFListViewResizeMaxXMinYArea = 1ull << 22,
        TPDFListViewResizeMinXMidYArea = 1ull << 23,
        TPDFListViewResizeMaxXMaxYArea = 1ull << 24,
        TPDFListViewResizeMidXMaxYArea = 1ull << 25,
        TPDFListViewResizeMinXMaxYArea = 1ull << 26,
        TPDFListViewResizeMaxXMidYArea = 1ull << 27,
    };
    static bool isMarkupAnnotationType(int64_t type) { return type >= 8 && type <= 11; }
    static bool isMeasureAnnotationType(int64_t type) { return type >= 17 && type <= 20; }
    static bool isFormAnnotationType(int64_t type) { return type >= 100 && type <= 106; }
    static bool isSelfSignAnnotationType(int64_t type) { return type >= 200 && type <= 207; }
    // What lies under the pointer, the cursor set for the kit's part of it first.
    uint64_t areaOfInterestForMouse(QMouseEvent* event);
    uint64_t areaOfInterestForPoint(const QPointF& point, Qt::KeyboardModifiers modifiers);
    // The area bit of a handle mask; a table's four controls map on their own.
    static uint64_t areaForHandleMask(int64_t mask, bool isTable, int64_t pageRotation);
    // The cursor for the area (none: leave the current one), and setting it.
    std::optional<QCursor> cursorForAreaOfInterest(uint64_t area, double rotationAngle, double annotationAngle,
                                                   bool turned);
    void setCursorForAreaOfInterest(uint64_t area);
    void setCursorForAreaOfInterest(uint64_t area, double rotationAngle);
    void setCursorForAreaOfInterest(uint64_t area, double rotationAngle, double annotationAngle);
    QCursor cursorForNoteToolMode();
    QCursor cursorForFormToolMode();
    QCursor cursorForSelfSignToolMode();
    bool isSupportSelectAnnotation() const;
    void resetPDFViewAnnotation();
    // The page under the event (the nearest one with `nearest`) and the point on it.
    std::shared_ptr<TPDFPage> pageAndPoint(QPointF* point, QMouseEvent* event, bool nearest);
    // The stamp or signature the stamp tool places; held weakly by no one but the view.
    const TPDFListViewStampSource* stampObject() const { return m_stampObject.get(); }
    void setStampObject(std::shared_ptr<TPDFListViewStampSource> stamp) { m_stampObject = std::move(stamp); }
    // The press being tracked: a drag once the pointer passes the drag distance, a click at the
    // release.
    TPDFListViewPressTracker& pressTracker() { return m_pressTracker; }
    bool willDragMouse() const { return m_pressTracker.decision() == TPDFListViewPressTracker::Decision::Drag; }

    // --- moving, turning, handle dragging and page resizing, with undo ---
    // The angle is applied in whole degrees, cut toward zero.
    void rotateAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, double rotateAngle) override;
    void moveAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& newActivePage,
                        const QPointF& offset);
    void moveAnnotations(const AnnotationList& annotations, const QPointF& offset);
    // One step of a handle drag; every step registers the way back to where the drag began, and
    // the drag finishes 0.15 s after its last step.
    void dragAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const QPointF& currentPagePoint,
                        int64_t draggedIndex);
    void dragAnnotationFinish();
    // Media boxes, one rectangle per page (other elements are skipped); lists of different
    // lengths change nothing. The new size is the page's visible size: the crop box becomes the
    // new media box, and the bleed, trim and art boxes, which stay where the content is, are
    // clipped to it. One undo step puts every box back.
    void resizePage(const std::vector<std::shared_ptr<TPDFPage>>& pages, const QVariantList& newPageSize);
    // Asked to rebuild the thumbnails of the pages whose size changed.
    using ThumbnailReloader = std::function<void(const std::shared_ptr<TPDFDocument>&, const QList<uint64_t>&)>;
    void setThumbnailReloader(ThumbnailReloader reloader) { m_thumbnailReloader = std::move(reloader); }
    static inline const QString kPageResizeFinishedNotification =
        QStringLiteral("TPDFListViewPageResizeFinishedNotification");
    static inline const QString kRotateAnnotationActionName = QStringLiteral("Rotate Annotation");
    static inline const QString kResizePageActionName = QStringLiteral("Resize Page");
    void zoomToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page);
    bool consistentTypeWithAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation) const;
    void handlePageChangedNotification();
    // A burst of changes rebuilds the tool-tip areas once, a second after the last.
    void resetPDFToolTipRectsForAfterDelay();
    bool isToolTipRebuildPending() const { return m_toolTipRebuildTimer && m_toolTipRebuildTimer->isActive(); }
    bool isDragFinishPending() const { return m_dragFinishTimer && m_dragFinishTimer->isActive(); }


    // --- aligning and spreading several annotations ---
    // Types in screen terms, turned through the rotation of the first annotation's page: 0 left,
    // 1 middle, 2 right, 3 top, 4 centre, 5 bottom, 6 and 7 spread along x and y.
    void changeAnnotations(const AnnotationList& annotations, int64_t alignmentType);
    void changeAnnotations(const AnnotationList& annotations, int64_t alignmentType, double pageRotation);
    static int64_t alignmentTypeForRotation(int64_t alignmentType, double pageRotation);
    // Equal gaps along the axis (6 x, 7 y), the rectangles in the order of the list.
    static void applyDistributionWithRotation(const AnnotationList& annotations, int64_t type, double rotation,
                                              std::vector<QRectF>& newBoundsArray);
    // Sets every annotation's bounds at once; one undo puts the old ones back.
    void changeAnnotationsAlign(const AnnotationList& annotations, const std::vector<QRectF>& newBounds);

    // --- alignment guides ---
    // 0 none, 1 bottom, 2 left, 3 top, 4 right edges line up (within 0.5) with another annotation
    // of the annotation's own page.
    int64_t isAlignedWithOtherForms(const std::shared_ptr<TPDFAnnotation>& annotation);
    // Guides through the dragged annotation's edges while one lines up; null only removes them.
    void dragAnnotationReferenceLine(const std::shared_ptr<TPDFAnnotation>& annotation);
    // Four guides through the edges of the view rectangle, each reaching a view size beyond it.
    void drawLineOfDashByCAShapeLayer(const QRectF& rect);
    void removeShapeLayer();
    // The guides on show, in view coordinates: top, bottom, left, right; empty when none.
    const std::vector<QLineF>& shapeLayers() const { return m_guideLines; }
    double shapeLayerLineWidth() const { return m_guideLineWidth; }
    bool isAlignedOtherAnnotationWithPage(const std::shared_ptr<TPDFPage>& page);
    // Page-wide lines through the edges a handle moves, as pairs of points.
    static std::vector<QPointF> dragHoverPointsForRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page,
                                                       int64_t resizeHandle);
    static QImage dotImageWithColor(const QColor& color, const QSizeF& size);


    // --- navigation with history ---
    // Leaving a page for another records it in the view's history first, also when the kit moves
    // (a link followed, an outline entry, Next Page).
    void goToPageIndex(int64_t index, bool animated) override;
    void goToSelection(const std::shared_ptr<TPDFSelection>& selection, bool animated) override;
    void goToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, bool animated) override;
    void goToTargetPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page, int64_t position) override;
    // To the point of the page, recording nothing; an index outside the document does nothing.
    void goToPageAtIndex(int64_t index, const QPointF& point);
    // The current page's index and the view's top-left corner on it.
    int64_t currentPageIndexAndPoint(QPointF* point, bool* rotated);
    // Both ask first through the confirmation presenter (true: go on); without one nothing
    // happens. Removing keeps form fields and ink drawings, each removal its own undo step.
    void resetFormAnnotation();
    // Whether the document's form lists any field; no page is loaded to tell.
    bool hasFormFields() const;
    void removeAllAnnotation();
    using ConfirmPresenter = std::function<bool(const QString& message)>;
    void setConfirmPresenter(ConfirmPresenter presenter) { m_confirmPresenter = std::move(presenter); }


    // --- dropping files, colours and line styles ---
    // The drag operations answered: none, copy, generic.
    enum : int64_t { kDragOperationNone = 0, kDragOperationCopy = 1, kDragOperationGeneric = 4 };
    // The line-style drags of the app's own panels.
    static inline const QString ZQPasteboardTypeLineStyle = QStringLiteral("application/x-orlopdf-line-style");
    // The extensions a dropped file may have (compared in lower case); the app reads each of them.
    static const QStringList& acceptedDropExtensions();
    // One readable local file: copy; anything else none.
    int64_t draggingEntered(const QMimeData* data);
    // Colours and line styles over an annotation that takes them: generic; an accepted file stays
    // accepted.
    int64_t draggingUpdated(const QMimeData* data, const QPointF& location);
    void draggingExited(const QMimeData* data);
    // A dropped image (or an open PDF's first page) becomes a selected image stamp on the page
    // nearest the drop, one undo step "Add Note"; false when nothing was placed.
    bool performDragOperation(const QMimeData* data, const QPointF& location, const QObject* source);
    bool annoHitTest(const QPointF& pagePoint, const std::shared_ptr<TPDFAnnotation>& annotation) const;
    // The picture of a file as a drop reads it: Qt's readers, a PDF's first page; null when
    // unreadable or locked.
    static QImage imageForDroppedFile(const QString& path);


    // --- placing at a view point, and copies on other pages ---
    // An image stamp centred on the view point (or, outside the visible part, the view's middle),
    // half the image's size, fitted into the page; a run of placements steps 3 right and 3 down.
    // Beeps without a page.
    void addAnnotationWithImage(const QImage& image, const QPointF& center);
    // The rectangle shrunk to the image's shape, from its origin.
    static QRectF borderBoundsWithImage(const QRectF& rect, const QImage& image);
    // With isRemoveBGColor the near-white background (red, green and blue above 240) becomes
    // transparent first; the select tool is taken either way. Beeps for a picture it cannot read.
    void addAnnotationWithImage(const QImage& image, const QPointF& center, bool isRemoveBGColor);
    // At the pointer's place in the view.
    void addAnnotationWithImage(const QImage& image, bool isRemoveBGColor);
    static QImage imageWithoutNearWhiteBackground(const QImage& image);
    // A text markup of the tool type over the selection's lines, with the tool's defaults and the
    // selected text; not on any page yet.
    std::shared_ptr<TPDFAnnotation> addPDFSelection(const std::shared_ptr<TPDFSelection>& selection,
                                                    int64_t annotationType);
    // The custom stamp editor's marks on its canvas view; "0" until set.
    QString customStampAnnotationType() const { return m_customStampAnnotationType; }
    void setCustomStampAnnotationType(const QString& value) { m_customStampAnnotationType = value; }
    QString customStampTextValue() const { return m_customStampTextValue; }
    void setCustomStampTextValue(const QString& value) { m_customStampTextValue = value; }
    // The names of the three marks ("isCustomStampType", ...), for callers that name them; a
    // new value changes nothing about where the marks are kept.
    static QString& _isCustomStampType();
    static QString& _customStampAnnotationType();
    static QString& _customStampTextValue();
    // The rectangle fitted to the text box's text (one space when it has none) laid out in the
    // rectangle's width: its width and height measured, its top edge kept.
    QRectF getValidFreetText(const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& rect) const;
    // The automatic scaling of the kit view; switching it also records the open documents for
    // the next launch ("SKLastOpenFileNames", front window first).
    void setAutoScales(bool value);
    // Copies of a stamp (with a picture) or a signature on the pages of the one-based numbers,
    // its own page and numbers outside the document skipped; each page one undo step.
    void zq_applyAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const QVariantList& pages);

    // --- adding and removing, with undo ---
    // Undoable; stamps the date and (widgets aside) the author; keeps the annotation's opacity.
    void addAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page);
    // Undoable; nothing for an annotation on no page. The undo puts the annotation back as it
    // was, in its place among the page's annotations, with its replies and pop-up.
    void removeAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation);
    // A plain reply to the annotation, of the text and by the author, added undoably; null when
    // the annotation is on no page or takes no reply.
    std::shared_ptr<TPDFAnnotation> addReplyAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation,
                                                       const QString& contents);
    // A reply's new text, undoably; nothing when the text is the same.
    void setReplyContents(const std::shared_ptr<TPDFAnnotation>& reply, const QString& contents);
    // A new annotation of the tool type over the selection or the rectangle, added undoably;
    // null for the types placed elsewhere (stamps, ink, tables) and for text markups without a
    // selection. A rectangle of no size takes the type's default size, centred on its origin.
    std::shared_ptr<TPDFAnnotation> addAnnotationWithType(int64_t type, const std::shared_ptr<TPDFSelection>& selection,
                                                          const std::shared_ptr<TPDFPage>& page, QRectF bounds);
    // The rectangle cut to the boundary's size and moved inside it.
    static QRectF fitRectInsideRect(const QRectF& rect, const QRectF& boundary);

    // --- keys ---
    // The selected annotation a step in the arrow key's direction on its page as turned, kept
    // inside the page; a line moves both ends.
    void doMoveActiveAnnotationForKey(int key, double amount);
    // The edges that are the bottom and right ones on screen move; a line moves its end.
    void doResizeActiveAnnotationForKey(int key, double amount);
    // Every selected annotation removed with undo ("Remove Note"); a beep when none is selected.
    void deleteActiveAnnotations();

    // --- the clipboard ---
    // Each asks the owner's leave ({"type": "copy"}, "cut", "paste") first and beeps without it.
    // Copy remembers the selected movable annotations in the view (never on the clipboard) and
    // puts the selected text, the marked text of selected markups or a picture of the selected
    // area there; Cut removes what was copied, with undo.
    void copy();
    void cut();
    // At the middle of what the view shows, 3 points further right and down on each paste on
    // one page.
    void paste();
    // Remembered annotations first, else clipboard text as a text box; at the point (the context
    // menu's) or, plain, cascading.
    void menuPointPaste(const QPointF& point, const std::shared_ptr<TPDFPage>& page, bool atPoint);
    // The current page's whole text.
    void selectAll();

    // --- text markup and redaction ---
    // One redaction mark in the default look over the selection's lines, on the selection's
    // page with undo; the white one grows each line by 2 left and right and 3 above and below
    // and takes red, white and white for outline, fill and text (its caller sets the marker).
    std::shared_ptr<TPDFRedactAnnotation> addRedactPDFSelection(const std::shared_ptr<TPDFSelection>& selection);
    std::shared_ptr<TPDFRedactAnnotation> addWhiteRedactPDFSelection(const std::shared_ptr<TPDFSelection>& selection);
    // New redaction marks are white-out marks.
    bool isRedactWhite() const { return m_isRedactWhite; }
    void setIsRedactWhite(bool value) { m_isRedactWhite = value; }
    // The rectangle being dragged out on the page from `start` to the view point, by the shared
    // rule of the rectangle tools (see rectangleDragRule).
    QRectF doResizeLinkWithEvent(const QPointF& viewPoint, Qt::KeyboardModifiers modifiers, const QPointF& start,
                                 const QRectF& originalBounds, const std::shared_ptr<TPDFPage>& page,
                                 int64_t& resizeHandle);
    // The shape a rectangle gesture shows while it runs, in the page's space; none clears it.
    struct FeedbackShape {
        std::weak_ptr<TPDFPage> page;
        QRectF rect;
        QColor fill;
        std::optional<QColor> stroke;
    };
    void setFeedbackShape(std::optional<FeedbackShape> shape);
    const std::optional<FeedbackShape>& feedbackShape() const { return m_feedbackShape; }

    // Copies of the redaction marks on the pages of the one-based numbers (a mark is not copied
    // onto its own page, nor where it would not fit), undoably; redo makes them again once.
    void redactAddAnnotationPages(const std::vector<int64_t>& pages, const AnnotationList& redactAnnotations);
    void removeRedactAnnotations(const AnnotationList& marks, const std::vector<int64_t>& pages,
                                 const AnnotationList& redactAnnotations);

    // The stacking order, undoably: one up, one down, to the top, to the bottom. The /Annots
    // entry moves in place, so replies and pop-ups stay with their annotation.
    void bringAnnotationForward(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page);
    void sendAnnotationBackward(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page);
    void bringAnnotationFront(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page);
    void sendAnnotationBack(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page);
    // Nothing for a negative place or an annotation not on the page; a place past the end moves
    // nothing, but its undo step is registered all the same.
    void moveAnnotationOnPage(const std::shared_ptr<TPDFPage>& page, const std::shared_ptr<TPDFAnnotation>& annotation,
                              int64_t newIndex);
    // The author written into new annotations: "settingsAuthorKey", else the account's full
    // name.
    static QString authorName();

    // --- watching properties for undo ---
    void startObservingNotes(const AnnotationList& annotations);
    void stopObservingNotes(const AnnotationList& annotations);
    // The values an undo puts back, per annotation and key.
    using NoteProperties = std::vector<std::pair<TPDFAnnotationReference, QVariantMap>>;
    void setNoteProperties(const NoteProperties& properties);
    bool isObserving(const TPDFAnnotation& annotation) const;

    // --- redisplay and geometry ---
    void setNeedsDisplayMultiAnnotations(const AnnotationList& annotations) override;
    bool isEditWithCurrentFreeText(const std::shared_ptr<TPDFAnnotation>& annotation) const override
    {
        return TPDFView::isEditWithCurrentFreeText(annotation);
    }
    void commitEditAnnotationFreeText(const std::shared_ptr<TPDFAnnotation>& annotation) override
    {
        TPDFView::commitEditAnnotationFreeText(annotation);
    }
    void updateAnnotationFreeTextFont(const std::shared_ptr<TPDFAnnotation>& annotation) override
    {
        TPDFView::updateAnnotationFreeTextFont(annotation);
    }
    void updateAnnotationFreeTextBounds(const std::shared_ptr<TPDFAnnotation>& annotation) override
    {
        TPDFView::updateAnnotationFreeTextBounds(annotation);
    }
    void setNeedsDisplayAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation);
    void updateHighLightAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation);
    // The union of the bounds, grown by the border offset.
    static QRectF selectionMultipleBoundsWithAnnotations(const AnnotationList& annotations);
    static QRectF borderRecctForSavePoints(const std::vector<QPointF>& points);
    // Location and length of the page indexes on show.
    std::pair<uint64_t, uint64_t> displayedPageIndexRange();

    // --- default sizes, permissions and radio groups ---
    // The size of an annotation of the type placed with one click on the page, turned with the
    // page; text boxes are one line of the default font size high.
    QSizeF defaultSizeWithAnnotationType(int64_t type, const std::shared_ptr<TPDFPage>& page) const;
    // The number the next radio-button group is named with ("Group%d"): one past the groups
    // already named in page order.
    void reloadRadioButtonIndex();
    // Whether notes may be added: a document that is unlocked and allows commenting.
    bool allowsNotes() const;
    // Inserts a blank page; with ownerLimit, a document that forbids assembling gets none, and
    // with ownerAlert the user is told (queued, through the alert presenter).
    bool insertPage(const QSizeF& size, int64_t index, bool ownerLimit, bool ownerAlert);
    void setAlertPresenter(std::function<void(const QString& message)> presenter) { m_alertPresenter = std::move(presenter); }
    // No image of content editing is being cropped here.
    bool isCropMode() const { return false; }

    // --- overlays ---
    void drawPage(const std::shared_ptr<TPDFPage>& page, QPainter* context) override;
    // Form-field names in form mode and link targets while links are edited, over each
    // annotation, turned with it.
    void drawTopAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, QPainter* context) override;
    void drawSelectionForPage(const std::shared_ptr<TPDFPage>& page, QPainter* context);
    // What annotations need to draw their selection on the page.
    TPDFSelectionContext selectionContextForPage(const std::shared_ptr<TPDFPage>& page, QPainter* context);

    // --- annotations under work ---
    // The selected annotations in selection order; the view holds them weakly, so one that is
    // gone drops out.
    std::vector<std::shared_ptr<TPDFAnnotation>> activeAnnotations() const;
    // The last of them; null when none.
    std::shared_ptr<TPDFAnnotation> activeAnnotation() const;
    // Caught by a rubber-band selection.
    const std::vector<std::shared_ptr<TPDFAnnotation>>& selectAnnotations() const { return m_selectAnnotations; }
    void setSelectAnnotations(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations)
    {
        m_selectAnnotations = annotations;
    }
    std::shared_ptr<TPDFAnnotation> hoverAnnotation() const { return m_hoverAnnotation.lock(); }
    void setHoverAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation) { m_hoverAnnotation = annotation; }
    std::shared_ptr<TPDFAnnotation> editAnnotation() const { return m_editAnnotation.lock(); }
    const std::vector<std::shared_ptr<TPDFAnnotation>>& aCopyAnnotations() const { return m_aCopyAnnotations; }
    void clearCopyAnnotation() { m_aCopyAnnotations.clear(); }
    int64_t copyCount() const { return m_copyCount; }

    // --- the area selection, read and written under the view's lock ---
    struct AreaSelection {
        QRectF rect;
        uint64_t pageIndex = kNotFound;
    };
    AreaSelection areaSelection() const;
    void setAreaSelection(const QRectF& rect, uint64_t pageIndex);
    QRectF selectionRect() const { return areaSelection().rect; }
    // Tells the owner and, on the next turn, the notification's observers.
    void areaSelectionChanged();
    uint64_t selectionPageIndex() const { return areaSelection().pageIndex; }

    // --- a rubber band and a group drag in progress ---
    QRectF multiplSelectBounds() const;
    std::shared_ptr<TPDFPage> multiplSelectPage() const { return m_multiplSelectPage.lock(); }
    void setMultiplSelect(const QRectF& bounds, const std::shared_ptr<TPDFPage>& page);
    const std::optional<TPDFListViewDragObject>& multiplAnnotationObject() const { return m_multiplAnnotationObject; }
    void setMultiplAnnotationObject(const std::optional<TPDFListViewDragObject>& object)
    {
        m_multiplAnnotationObject = object;
    }
    QPointF lastAddAnnotationPoint() const { return m_lastAddAnnotationPoint; }
    bool isResizeFinish() const { return m_isResizeFinish; }
    bool isClickNotSelection() const { return m_isClickNotSelection; }
    // Kept across a click: while set, the next click makes no image selection.
    std::shared_ptr<TPDFSelection> lastSelection() const { return m_lastSelection; }
    void setLastSelection(const std::shared_ptr<TPDFSelection>& selection) { m_lastSelection = selection; }
    void setIsClickNotSelection(bool value) { m_isClickNotSelection = value; }
    bool isSetLinkDestinationArea() const { return m_isSetLinkDestinationArea; }
    // While set, the next press picks the region of a snapshot instead of what the tool does.
    bool isTakeSnapeSelectConetent() const { return m_isTakeSnapeSelectConetent; }
    void setIsTakeSnapeSelectConetent(bool value) { m_isTakeSnapeSelectConetent = value; }
    bool isStampModel() const { return m_isStampModel; }
    void setIsStampModel(bool value) { m_isStampModel = value; }
    bool selectZoomToolModeZoomOut() const { return m_selectZoomToolModeZoomOut; }
    double magnification() const { return m_magnification; }
    // The loupe's magnification while it is shown, 0 after; each change is told to the
    // delegate and, on the next turn, to the notification's observers.
    void setMagnification(double value);
    // The number of the next radio group ("Group<n>"): one past the run of groups numbered from
    // 1 found in the document at the last change of annotation type. Counted on first use after
    // that change, so that changing tools in a long document loads no page.
    int64_t radioButtonGroupIndex() const;

    int64_t toolMode() const { return m_toolMode; }
    int64_t annotationType() const { return m_annotationType; }
    bool continueAddAnnotation() const { return m_continueAddAnnotation; }
    void setContinueAddAnnotation(bool value) { m_continueAddAnnotation = value; }

    // The app's page colour mode: 0 normal, 1 and 2 the kit's modes 2 and 1, 3 the kit's 3,
    // anything else the given colour.
    uint64_t viewMode() const { return m_viewMode; }
    void setPageBackgroundColorWithColor(const QColor& color, uint64_t viewMode);
    // The colour a stored mode stands for: the themes' colour for it (white past their end); mode
    // 8 takes the stored custom colour when there is one.
    static QColor pageColorForStoredMode(int64_t mode);
    static QList<QColor> defaultModeThemes();
    // The kit's display mode for an app mode.
    static int64_t kitDisplayModeFor(uint64_t viewMode);

    int64_t viewSplitMode() const { return m_viewSplitMode; }
    void setViewSplitMode(int64_t mode);

    bool hideNotes() const { return m_hideNotes; }
    // Hides or shows the annotations of the showable kinds with the kit's own flag: the file's
    // flags stay as they are.
    void setHideNotes(bool value);
    bool showFormFieldName() const { return m_showFormFieldName; }
    // Field labels start with the field's place in the tab order.
    bool showHopnumber() const { return m_showHopnumber; }
    void setShowHopnumber(bool value)
    {
        m_showHopnumber = value;
        setNeedsDisplayAnnotationViewForVisiblePages();
    }
    // Kept in the settings store at once; the next tab starts with it.
    void setShowFormFieldName(bool value);

    // Custom stamp editors mark their preview views with "1"; those do not store their mode.
    QString isCustomStampType() const { return m_isCustomStampType; }
    void setIsCustomStampType(const QString& value) { m_isCustomStampType = value; }

    // --- the page's context menu and its commands (TPDFListViewMenu.cpp) ---
    // The texts of the font-size list, in order; an item built from it carries its index.
    static const QStringList& fontSizes();
    // The kit's content-editing items for the point, then what the owner makes of them.
    QList<QAction*> menuItemsEditingAtPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page) override;
    // "Font Size" with one "N pt" item a size (tag: its index), the selection's size checked;
    // "Text Color". The items belong to `parent`.
    QAction* fontSizeMenuItem(QObject* parent);
    QAction* fontColorMenuItem(QObject* parent);
    // These act on the first editing area's selection; with none they change nothing.
    void menuItemEditingClick_FontSize(QAction* item);
    void menuItemEditingClick_alignment(QAction* item);
    void menuItemEditingClick_FontColor();
    void fontColorChangeAction(const QColor& color);
    // Prepares a right click and hands it to the owner, which shows the menu: always null.
    QMenu* menuForEvent(QMouseEvent* event);
    bool validateMenuItem(QAction* item);
    using TPDFView::validateMenuItem;
    // Stacking items carry {"page", "annotation"}; style items the annotation they apply to.
    void menuItemClick_BringForward(QAction* sender);
    void menuItemClick_SendBackward(QAction* sender);
    void menuItemClick_BringFront(QAction* sender);
    void menuItemClick_SendBack(QAction* sender);
    void menuItemClick_EditNote();
    void menuItemClick_LineStyle(QAction* sender);
    void menuItemClick_ChangeColor();
    // A colour from the shared panel: its alpha becomes the opacity.
    void colorPanelAction(const QColor& color);
    void fontColorPanelAction(const QColor& color);
    void menuItemClick_LineHorizontal();
    void menuItemClick_LineVertical();
    void menuItemClick_Alignment(QAction* sender);
    void menuItemClick_ChangeFontName();
    void menuItemClick_ChangeFont(QAction* sender);
    void changeFontPanel(const class ZQSharedFontPanel& panel);
    void updateAnnotation();
    // Each selected text box fitted to its text: never wider, its top edge kept.
    void adjustFreeText();
    // The line turned level or upright about its start, keeping its length and its side.
    static QLineF straightenedLine(const QLineF& line, bool horizontal);
    static QRectF fittedFreeTextBounds(const QRectF& bounds, const QFont& font, const QString& text, int64_t alignment);

    // --- exporting a picture or a stamp from the context menu (TPDFListViewExport.cpp) ---
    // "Export" with "PNG" (tag 0), "JPG" (tag 1) and "PDF" (tag 2) below it.
    QAction* creatExportItem(QObject* parent);
    // The picture of the current image selection as a PNG file.
    void menuItemClick_ExportImage();
    // The active stamp, else the current image selection, as the tag's format.
    void menuItemClick_StampExport(QAction* sender);
    void exportPDF(const QImage& image);
    // What the stamp export saves: a stamp's own picture, a stamp drawn at its size, or the
    // picture of the current image selection; null with none of them.
    QImage stampOrImageForExport();
    // The suggested file name of a picture export: "<file name>-Page(<page number>)".
    QString exportImageName() const;
    // The folder the save panel of an export opens in: the document's.
    QString exportFolder() const;
    // Turning the active stamp from the context menu: a placed stamp with a picture turns by the
    // picture (left 90, right −90), any other placed stamp a quarter step; others not at all.
    void rotateLeftStampAnnotation();
    void rotateRightStampAnnotation();
    // One quarter step of the stamp's rotation (0, 90, 180, 270; any other value stays), with
    // the opposite step registered for undo.
    void rotateRightForStampAnnotation(const std::shared_ptr<TPDFListStampAnnotation>& stamp);
    void rotateLeftForStampAnnotation(const std::shared_ptr<TPDFListStampAnnotation>& stamp);
    // A stamp with a picture turned by the angle (its rotation less the angle, within 0 to 359),
    // its appearance made again from the picture, with the opposite turn registered for undo.
    void rotateImageStampAnnotation(const std::shared_ptr<TPDFListStampAnnotation>& stamp, int64_t angle);
    // The document's digital signatures as the tab's last verification left them, in document
    // order; empty until the first verification.
    const std::vector<std::shared_ptr<TPDFSignature>>& signatures() const { return m_signatures; }
    void setSignatures(std::vector<std::shared_ptr<TPDFSignature>> signatures) { m_signatures = std::move(signatures); }
    // --- stamps and signatures (TPDFListViewStamps.cpp) ---
    // Arms the stamp (type 12) or signature (type 13) tool with the entry a click places; with
    // keepToolModel it stays armed after each placement. Any other type keeps what it has. The
    // stamp cursor is drawn again from the new entry.
    void setAddStampObject(const std::shared_ptr<CStampSignatureObject>& stamp, bool keepToolModel);
    const std::shared_ptr<CStampSignatureObject>& addStampObject() const { return m_addStampObject; }
    // A new annotation of the armed entry at the page point (rounded), laid out for the page's
    // turn; not on the page yet. Null without an entry, a document or a kind to make.
    std::shared_ptr<TPDFAnnotation> addPDFStampAnotationWithPagePoint(const QPointF& point,
                                                                      const std::shared_ptr<TPDFPage>& page);
    // The same for a given entry, whatever the page's turn (repeating a stamp on other pages).
    std::shared_ptr<TPDFAnnotation> addPDFStampAnotationWithObject(const std::shared_ptr<CStampSignatureObject>& stamp,
                                                                   const QPointF& point,
                                                                   const std::shared_ptr<TPDFPage>& page);
    // A pasted picture as an image stamp at the page point: 360 × 90 (90 × 360 on a page turned
    // a quarter) about the point, kept inside the page by the border offset, then shrunk to the
    // picture's shape; added with undo and made the only active annotation. Beeps without a page
    // or a picture.
    void addAnnotationWithImage(const QImage& image, const std::shared_ptr<TPDFPage>& page, const QPointF& point);
    // A placed stamp (signature) turned: its rotation less the angle, within 0 … 359, the
    // appearance made for it and the opposite turn registered for undo. Other kinds: nothing.
    void rotateStampAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t rotateAngle);
    void rotateSignatureAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t rotateAngle);
    // The same, the appearance drawn from the picture faded to the annotation's opacity.
    void rotateImageSignatureAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t rotateAngle);
    // After a placed saved signature was moved or resized by dragging: its border rectangle, the
    // frame its quarter turns start from, becomes its frame as it is now, unturned, with undo.
    // Other kinds: nothing.
    void recordSignatureFrame(const std::shared_ptr<TPDFAnnotation>& annotation);
    // The opacity of an image stamp or signature with undo, its appearance drawn again from the
    // picture faded to it. A signature fades the view's origin image when one is set.
    void setStampAnnotationForImageAlpha(const std::shared_ptr<TPDFAnnotation>& annotation, double alpha);
    void setSignatureAnnotationForImageAlpha(const std::shared_ptr<TPDFAnnotation>& annotation, double alpha);
    const QImage& originImage() const { return m_originImage; }
    void setOriginImage(const QImage& image) { m_originImage = image; }
    // The signature replaced by a new one of the armed entry's picture, at its place and
    // opacity, selected; the entry is then disarmed. Without a picture the selection is cleared.
    void updateAlphaAnnotation(const std::shared_ptr<TPDFAnnotation>& signature);
    // The picture of an image selection saved as PNG (0) or JPEG (1) through the save panel, or
    // handed to the PDF export (2). Nothing for any other selection.
    void exprotSelection(const std::shared_ptr<TPDFSelection>& selection, int64_t type);
    // Placing at a view point (the pointer's place for the plain forms), in the select tool: a
    // 4 × 4 table of 200 × 100, or a stamp like the template (360 × 90 for a custom image,
    // 160 × 40 else), fitted into the page; stamps follow the cascade of placements. Beeps
    // without a page.
    void addAnnotationWithTableCenter(const QPointF& center);
    void addAnnotationWithTable();
    void addAnnotationWithStamp(const std::shared_ptr<ZQAnnotationStamp>& stampTemplate, const QPointF& center);
    void addAnnotationWithStamp(const std::shared_ptr<ZQAnnotationStamp>& stampTemplate);
    // A saved hand signature placed like a stamp template but at its picture's size: a drawn
    // one as one freehand drawing in its colour, a typed or image one as an image stamp. Not
    // selected.
    void addAnnotationWithSignature(const std::shared_ptr<ZQSignature>& signature, const QPointF& center);
    void addAnnotationWithSignature(const std::shared_ptr<ZQSignature>& signature);
    // A click with the armed stamp or signature tool: the entry placed at the page point, not
    // selected; the entry stays armed only in the stamp model. False when nothing is armed.
    bool placeArmedStampAtPagePoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page);

    // --- form fields (TPDFListViewFormFields.cpp) ---
    // A new field of the form tool's type (100 to 106, 209) over the bounds (the type's least
    // size about the origin for a zero rectangle without a selection), named for its page, added
    // with undo and made the only active annotation. Null for any other type or without a page.
    std::shared_ptr<TPDFWidgetAnnotation> addFormAnnotationWithType(int64_t type,
                                                                    const std::shared_ptr<TPDFSelection>& selection,
                                                                    const std::shared_ptr<TPDFPage>& page, QRectF bounds);
    // Whether one of them is a stamp, a hand signature or a signature field.
    static bool isContainStampAnnotation(const AnnotationList& annotations);

    // --- tables (TPDFListViewTables.cpp) ---
    static inline const QString kTableAnnotationDidChangeNotification =
        QStringLiteral("ZQPDFViewTableAnnotationDidChangeNotification");
    // A new 4 × 4 table over the bounds in the table colour, added with undo and made active,
    // its top-left cell highlighted; null without a page.
    std::shared_ptr<ZQTableAnnotation> addTableAnnotation(const QRectF& bounds, const std::shared_ptr<TPDFPage>& page);
    // A press on a table: a double click in a cell edits it; anything else runs the table's
    // drag until the release, one undo step, and a click on the add grips adds a row or column.
    void doDragTableAnnotationWithEvent(QMouseEvent* event, const std::shared_ptr<ZQTableAnnotation>& table,
                                        int clickCount);
    // One step of the drag, the pointer at the view point: the picked line moves, or the grip
    // pressed (9 move, 3 rows, 12 columns, 6 size) acts. Limits keep 16 from the page box's edges.
    void doResizeTabelAnnotationWithEvent(const QPointF& viewPoint, const QPointF& pressPoint,
                                          const QRectF& originalBounds, int64_t& resizeHandle,
                                          const std::shared_ptr<ZQTableAnnotation>& table);
    // A row below the last or a column right of the last when it still fits on the page, else a beep.
    void addTableRowAtBottom(const std::shared_ptr<ZQTableAnnotation>& table);
    void addTableColumnAtRight(const std::shared_ptr<ZQTableAnnotation>& table);
    // The table-cell items above what the menu holds; the page menu shows them for a pressed
    // table that is active.
    QMenu* tableMenu(QMenu* menu, const std::shared_ptr<ZQTableAnnotation>& table, const QPointF& point);
    void insertTableMenuItems(QMenu* menu, const std::shared_ptr<TPDFPage>& page, const QPointF& point);
    // The cell commands on the active table's current cell; each stores the cell list.
    void formAnnotTextEdit(QAction* sender);
    void addRowAbove(QAction* sender);
    void addRowBelow(QAction* sender);
    void addColumnBefore(QAction* sender);
    void addColumnAfter(QAction* sender);
    void deleteRow(QAction* sender);
    void deleteColumn(QAction* sender);
    void deleteTabel();
    void cutCell(QAction* sender);
    // Keeps the cell itself, not a copy: a later edit of it is what a paste brings.
    void copyCell(QAction* sender);
    void pasteCell(QAction* sender);
    void pasteAndMatchStyle(QAction* sender);
    void deleteCellContents(QAction* sender);
    void clearAll(QAction* sender);
    std::shared_ptr<ZQTableCellData> cellCopyData() const { return m_cellCopyData; }
    QPointF dragTablePoint() const { return m_dragTablePoint; }
    void setDragTablePoint(const QPointF& point) { m_dragTablePoint = point; }
    // "Column:%ld Row:%ld" while rows or columns are dragged; empty when not shown.
    QString tableTextFieldText() const;
    void removeTableTextField();

    // --- display and zoom commands (TPDFListViewDisplay.cpp) ---
    static inline const QString kDisplayModeChangeNotification =
        QStringLiteral("TPDFListViewDisplayModeChangeNotification");
    void PreviousPageAction(QAction* sender);
    void NextPageAction(QAction* sender);
    void menuItemClick_SinglePage();
    void menuItemClick_SinglePagesContinuous();
    void menuItemClick_TwoPages();
    void menuItemClick_TwoPagesContinuous();
    void menuItemClick_BookMode();
    void menuItemClick_FitWidth();
    void menuItemClick_AutomaticallyResize();
    void menuItemClick_ActualSize();
    void menuItemClick_FitPage();
    void menuItemClick_ZoomIn();
    void menuItemClick_ZoomOut();
    void doZoomToAutoSelection();
    void zoomToPhysicalSize();
    // The zoom at which a page point shows as a typographic point on the view's screen.
    void setPhysicalScaleFactor(double factor);
    double physicalScaleFactor() const;
    // How large a screen point is against a typographic point: 1 without a physical size.
    static double screenRatio(double physicalWidthMm, double resolution, double backingScale, double pointsWide);
    double screenRatio() const;
    void menuItemClick_HidenorShowNote();

    // --- spelling, copy and paste checks, snapshots, the selection for other programs
    // (TPDFListViewSpelling.cpp) ---
    static constexpr double kSnapshotBandHeight = 200;
    static inline const QString kPasteboardTypePDF = QStringLiteral("application/pdf");
    static inline const QString kPasteboardTypeTIFF = QStringLiteral("image/tiff");
    static inline const QString kPasteboardTypeRTF = QStringLiteral("text/html");
    static inline const QString kPasteboardTypeString = QStringLiteral("text/plain");
    // The next misspelled word from the end of the selection (or the current page's start),
    // page after page and round to the start once; a beep when there is none.
    void checkSpelling();
    void showGuessPanel();
    void ignoreSpelling(const QString& word);
    int64_t spellingTag() const { return m_spellingTag; }
    void setSpellingTag(int64_t tag) { m_spellingTag = tag; }
    bool canCopy();
    bool canPaste();
    // The area selection, or a band 200 high across the page at the view point (the pointer's
    // when none), asked of the owner.
    void takeSnapshot(const std::optional<QPointF>& at = std::nullopt);
    void takeSnapshotSelectContent(const std::optional<QPointF>& at = std::nullopt);
    // The area selection grown to the current page's drawn content.
    void autoSelectContent();
    // Whether the view can give the type to another program (it takes nothing back).
    bool validRequestorForSendType(const QString& sendType, const QString& returnType);
    bool writeSelectionToPasteboard(QMimeData& pasteboard, const QStringList& types);
    // What a beep does (tests count them); the system beep when unset.
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }
    void beep();

    // --- content editing: commands and values over the selected areas
    //     (TPDFListViewContentEditing.cpp). Each command walks the selected areas of its kind in
    //     selection order and does nothing without one; none checks the document's permissions.
    TPDFEditAreaList editingAreaList() const { return editingAreas(); }
    TPDFEditAreaList selectedEditTextAreas() const;
    TPDFEditAreaList selectedEditImageAreas() const;
    TPDFEditAreaList selectedEditPathAreas() const;
    // The view's editing look, set on each entry into content editing.
    void setupEditingConfig();

    void setSelectionFontColor(const std::optional<QColor>& color);
    void setSelectionFont(const TPDFFont& font);
    void setSelectionAlignment(int64_t alignment);
    void setSelectionBold(bool bold);
    void setSelectionItalic(bool italic);
    // Each area flips on its own.
    void toggleSelectionBold();
    void toggleSelectionItalic();
    void underlineSelection();
    void strikeoutSelection();
    // One point up or down, auto-size off; down only from above 1.
    void increaseSelectionFontSize();
    void decreaseSelectionFontSize();

    void enterCropMode();
    // Crops the first selected image to the recorded crop rectangle, then leaves crop mode.
    void applyCrop();
    void exitCropMode();
    void resetCrop();
    void rotateSelectedImages(double degrees);
    void rotateSelectedImagesBy90() { rotateSelectedImages(90); }
    void rotateSelectedImagesByMinus90() { rotateSelectedImages(-90); }
    // Turns each image to the absolute kit angle.
    void setSelectedImagesRotation(double angle);
    void flipSelectedImagesHorizontally();
    void flipSelectedImagesVertically();
    // Align or distribute (codes 0 to 7, ZQEditAreaAlignmentCode) every selected area.
    void alignEditAreas(int64_t code);

    // Replaces every selected picture with one image file the user picks.
    void replaceSelectedImages();
    // Saves the selected pictures: "pdf" exactly as one-page PDF files, anything else as image
    // files of that extension. One picture goes where the user says; several go into a new
    // folder beside one the user picks.
    void extractSelectedImages(const QString& fileType);
    // What shows written files to the user; the file manager when unset (tests record them).
    void setRevealFilesHandler(std::function<void(const QStringList&)> handler) { m_revealFiles = std::move(handler); }

    bool isEditImage() const { return m_isEditImage; }
    void setIsEditImage(bool value) { m_isEditImage = value; }
    std::shared_ptr<TPDFEditArea> cropAreas() const { return m_cropAreas; }
    void setCropAreas(const std::shared_ptr<TPDFEditArea>& area) { m_cropAreas = area; }
    bool editAreaBoundUpdating() const { return m_editAreaBoundUpdating; }
    void setEditAreaBoundUpdating(bool value) { m_editAreaBoundUpdating = value; }
    // The union of the areas' bounds grown by the configured border offset.
    static QRectF selectionMultipleBoundsWithEditArea(const TPDFEditAreaList& areas);

    // One value per area, in order; an area the kit has no value for adds nothing. The optional
    // lists are none when they would be empty.
    std::optional<std::vector<double>> imageRotations(const TPDFEditAreaList& areas);
    std::optional<std::vector<double>> opacities(const TPDFEditAreaList& areas);
    std::vector<bool> boldStates(const TPDFEditAreaList& areas);
    std::vector<bool> italicStates(const TPDFEditAreaList& areas);
    std::vector<int64_t> alignments(const TPDFEditAreaList& areas);
    std::optional<std::vector<TPDFFont>> fonts(const TPDFEditAreaList& areas);
    std::optional<std::vector<double>> fontSizes(const TPDFEditAreaList& areas);
    // The selected characters' colour where characters are selected, else the area's.
    std::optional<std::vector<QColor>> fontColors(const TPDFEditAreaList& areas);
    std::optional<QStringList> fontStyleNames(const TPDFEditAreaList& areas);
    std::optional<QStringList> fontFamilyNames(const TPDFEditAreaList& areas);
    std::vector<bool> underlineStates(const TPDFEditAreaList& areas) const { return std::vector<bool>(areas.size(), false); }
    std::vector<bool> strikeoutStates(const TPDFEditAreaList& areas) const { return std::vector<bool>(areas.size(), false); }
    // The opacity of one area as the panels show it: of the selected range, else of the area.
    double opacityOfEditArea(const std::shared_ptr<TPDFEditArea>& area);

    // --- the loupe (TPDFListViewLoupe.cpp) ---
    static inline const QString kMagnificationChangedNotification =
        QStringLiteral("TPDFListViewMagnificationChangedNotification");
    // While the button is held a rounded loupe follows the pointer and shows the pages under it
    // magnified; the modifiers set its size and power.
    void doMagnifyWithEvent(QMouseEvent* event, int clickCount);

    // --- the pen (TPDFListViewFreehand.cpp) ---
    // While the button is held the track is drawn over the start page (held inside it); at
    // release it becomes one ink annotation in the pen's look. Alt draws straight segments.
    void doDrawFreehandNoteWithEvent(QMouseEvent* event);

    // --- the eraser (TPDFListViewEraser.cpp) ---
    // A drag cuts away the parts of ink strokes under a circle of the eraser's width; an ink
    // annotation left without strokes goes. The whole drag is one undo step.
    void doEraseAnnotationsWithEvent(QMouseEvent* event);
    // One pass of the eraser at `centre` over the page's ink annotations.
    void eraseInkAt(const std::shared_ptr<TPDFPage>& page, const QPointF& centre, double radius);
    // The strokes of a stroke list cut by the circle: what lies outside it, in pieces of at least
    // two points. `changed` tells whether the circle touched anything.
    static QList<QList<QPointF>> strokesErasedBy(const QList<QList<QPointF>>& strokes, const QPointF& centre,
                                                 double radius, bool* changed);
    static double distanceFromPoint(const QPointF& p, const QPointF& a, const QPointF& b);
    // Where the segment a–b crosses the circle, nearest to a first.
    static std::vector<QPointF> preciseIntersectionsBetweenLineFrom(const QPointF& a, const QPointF& b,
                                                                    const QPointF& centre, double radius);
    static double distanceBetweenPoint(const QPointF& a, const QPointF& b);
    static bool isPointBetween(const QPointF& p, const QPointF& a, const QPointF& b);
    // Points on the circle count as inside.
    static bool isPointInEraser(const QPointF& p, const QPointF& centre, double radius);

    // --- annotating on the page (TPDFListViewAnnotating.cpp) ---
    // The same for a view point (a gesture's pointer while it autoscrolls); null page outside
    // every page.
    std::pair<std::shared_ptr<TPDFPage>, QPointF> pageAndPointForViewPoint(const QPointF& point, bool nearest);
    // The annotation a press at the page point selects: the topmost hit, filtered by the tool.
    // `drawsInstead` is set when the press may rather start a text selection or a stroke; the
    // gesture decides that at the first move past the threshold or at the release.
    std::shared_ptr<TPDFAnnotation> doSelectAnnotationAt(const std::shared_ptr<TPDFPage>& page, const QPointF& point,
                                                         bool* drawsInstead = nullptr);
    // What a press belongs to, preferring the active annotation's handles and a multi-selection.
    bool doClickAnnotationAt(const std::shared_ptr<TPDFPage>& page, const QPointF& point,
                             std::shared_ptr<TPDFAnnotation>& annotation, bool* drawsInstead = nullptr);
    // The active annotations on the page that are neither text markups nor notes.
    AnnotationList groupableActiveAnnotations(const std::shared_ptr<TPDFPage>& page) const;
    // A press is taken by a gesture until the release; true while one runs.
    bool hasGesture() const { return m_gesture != nullptr; }
    // The resize, move or plain cursor for a handle, turned with the page.
    void setCursorForHandle(int64_t handle, int64_t rotation);
    // Geometry changed by a gesture is one undo step, whatever number of events it took.
    struct GestureGeometry {
        std::weak_ptr<TPDFAnnotation> annotation;
        QRectF bounds;
        QPointF start, end;
        std::optional<QList<QPointF>> points;
        int64_t rotation = 0;
    };
    static GestureGeometry gestureGeometryOf(const std::shared_ptr<TPDFAnnotation>& annotation);
    void applyGestureGeometry(const std::vector<GestureGeometry>& geometry);
    void registerGestureUndo(const std::vector<GestureGeometry>& before);
    void setIsResizeFinish(bool value) { m_isResizeFinish = value; }
    // A gesture begins: its first handle drag takes its own start point for undo.
    void beginHandleDrag() { m_handleDragStarts = true; }
    // The hover point of shapes built click by click, and the rectangle area's first click.
    uint64_t polylineClickNumber() const { return m_polylineClickNumber; }
    uint64_t polygonClickNumber() const { return m_polygonClickNumber; }
    std::shared_ptr<TPDFAnnotation> clickLineAnnotation() const { return m_clickLineAnnotation; }
    bool isClickDoubleCreatLine() const { return m_isClickDoubleCreatLine; }
    std::shared_ptr<TPDFAnnotation> clickSquareFronPolygonAnnotation() const { return m_clickSquareFronPolygonAnnotation; }
    QPointF clickSquareFronPolygonOriginalPagePoint() const { return m_clickSquareFronPolygonOriginalPagePoint; }
    QRectF clickSquareFronPolygonOriginalBounds() const { return m_clickSquareFronPolygonOriginalBounds; }
    void setClickSquareFronPolygonOrigin(const QPointF& point, const QRectF& bounds)
    {
        m_clickSquareFronPolygonOriginalPagePoint = point;
        m_clickSquareFronPolygonOriginalBounds = bounds;
    }
    // The label beside a turning stamp or signature with its angle; the view rectangle is the
    // annotation's unturned rectangle.
    void updateRotateTipViewPositionForAngle(double angle, const QRectF& viewRect, const std::shared_ptr<TPDFPage>& page);
    void removeRotateTipView();
    // Removes the tip a while after the last turn.
    void scheduleRemoveRotateTipView(int milliseconds);
    QWidget* rotateTipView() const;
    QString rotateTipText() const;
    // While a gesture runs and the pointer is outside, the view scrolls towards it this often.
    void setAutoscrollInterval(int milliseconds);
    // Ends the gesture and forgets it.
    void finishGesture();
    // Dragging the selected text out of the view: only from a press inside the selection, once
    // the pointer moves, and never from a document that forbids copying.
    bool mayDragTextOutAt(const std::shared_ptr<TPDFPage>& page, const QPointF& point);
    // What starts the drag of the text (the platform's drag and drop unless replaced).
    using TextDragStarter = std::function<void(TPDFListView&, const QString& text)>;
    void setTextDragStarter(TextDragStarter starter) { m_textDragStarter = std::move(starter); }
    void startTextDrag(const QString& text);
    // A press held back by a gesture that turned out to be a plain click: the kit's own click.
    void deliverClickToKit(const QPointF& press, const QPointF& release, Qt::KeyboardModifiers modifiers);

    // A modifier key went down or up: in area zoom Alt chooses zooming out, elsewhere the cursor
    // is chosen again for what lies under the pointer.
    void flagsChanged(Qt::KeyboardModifiers modifiers);

    // --- outline editing, each edit one undo step; reported to the delegate with "outline" and
    // the edit's key, and "undo" from the undo steps ---
    static QString outlineKey() { return QStringLiteral("outline"); }
    static QString outlineUndoKey() { return QStringLiteral("undo"); }
    static QString outlineAddKey() { return QStringLiteral("add"); }
    static QString outlineRemoveKey() { return QStringLiteral("remove"); }
    static QString outlineDemoteKey() { return QStringLiteral("demote"); }
    static QString outlinePromoteKey() { return QStringLiteral("promote"); }
    // Under the outline root, made first when the document has none; null when nothing was added.
    std::shared_ptr<TPDFOutline> addOutlineForRootWithLabel(const QString& label,
                                                           const std::shared_ptr<TPDFDestination>& destination,
                                                           uint64_t index);
    std::shared_ptr<TPDFOutline> addOutlineFor(const std::shared_ptr<TPDFOutline>& parent, const QString& label,
                                               const std::shared_ptr<TPDFDestination>& destination, uint64_t index);
    // Undo puts the item itself back, with its children and its target.
    void removeWithOutline(const std::shared_ptr<TPDFOutline>& outline);
    // Right after its parent, one level up / to the end of its previous sibling; a move that is
    // not possible only beeps.
    void promoteWithOutline(const std::shared_ptr<TPDFOutline>& outline);
    void demoteWithOutline(const std::shared_ptr<TPDFOutline>& outline);
    bool canPromoteWithOutline(const std::shared_ptr<TPDFOutline>& outline) const;
    bool canDemoteWithOutline(const std::shared_ptr<TPDFOutline>& outline) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    std::vector<std::weak_ptr<TPDFAnnotation>> m_activeAnnotations;
    std::vector<std::shared_ptr<TPDFAnnotation>> m_selectAnnotations;
    std::vector<std::shared_ptr<TPDFAnnotation>> m_aCopyAnnotations;
    std::weak_ptr<TPDFAnnotation> m_hoverAnnotation;
    std::weak_ptr<TPDFAnnotation> m_editAnnotation;
    int64_t m_copyCount = 0;

private:
    // The five boxes of each page as they were, from MediaBox to ArtBox; undone, the resize to
    // `sizes` is done again.
    void putPageBoxes(const std::vector<std::shared_ptr<TPDFPage>>& pages, const std::vector<std::vector<QRectF>>& boxes,
                      const QVariantList& sizes);
    // Sets each page's boxes (a page without boxes is left), as one undo step taken back by `undo`,
    // and has the pages' thumbnails drawn again.
    void setPageBoxes(const std::vector<std::shared_ptr<TPDFPage>>& pages, const std::vector<std::vector<QRectF>>& boxes,
                      std::function<void()> undo);
    // The undo of a removal: puts the annotation back where it stood on the page; undoable.
    void restoreAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page,
                           const TPDFPage::AnnotationPlaces& places);
    // The page a placement at the view point goes to: the one under it inside the view, else the
    // one nearest the view's middle, else the current page; `center` moves with the fallbacks.
    std::shared_ptr<TPDFPage> placementPage(QPointF& center);
    void _undo_addOutline(const std::shared_ptr<TPDFOutline>& outline, const std::shared_ptr<TPDFOutline>& parent,
                          uint64_t index);
    void _undo_removeWithOutline(const std::shared_ptr<TPDFOutline>& outline, bool undo);
    void _undo_demoteWithOutline(const std::shared_ptr<TPDFOutline>& outline, uint64_t index);
    void _undo_promoteWithOutline(const std::shared_ptr<TPDFOutline>& outline, uint64_t index);
    void reportOutlineChange(const std::shared_ptr<TPDFOutline>& outline, const QString& key, bool undo);
    void postToMain(const QString& name, const QVariantMap& userInfo = {});
    void tellActiveChanged(bool isRight);
    void clearActiveAnnotations();
    void annotationChanged(TPDFAnnotation& annotation, const QString& key, const QVariant& oldValue);
    void pageAnnotationNotification(const orlo::Notification& notification, int kind);
    std::shared_ptr<TPDFAnnotation> liveAnnotation(const void* object) const;

    std::weak_ptr<TPDFListViewDelegate> m_pdfListViewDelegate;
    std::function<void(const QString&)> m_alertPresenter;
    NoteEditorPresenter m_noteEditorPresenter;
    QPointer<QWidget> m_hoverPopOver;
    std::shared_ptr<TPDFAnnotation> m_clickPolylineAnnotation, m_clickPolygonAnnotation;
    std::shared_ptr<TPDFAnnotation> m_clickSquareFronPolygonAnnotation, m_clickLineAnnotation;
    uint64_t m_polylineClickNumber = 0, m_polygonClickNumber = 0;
    bool m_isClickDoubleCreatLine = false;
    std::vector<std::pair<QRectF, std::weak_ptr<TPDFAnnotation>>> m_toolTipAreas;
    bool m_noteEditorShown = false;
    std::unique_ptr<orlo::UndoManager> m_ownUndoManager;
    std::vector<std::weak_ptr<TPDFAnnotation>> m_notes;
    std::vector<orlo::ObserverToken> m_observers;
    // Guards the area selection and the rubber band, which drawing reads together.
    mutable std::mutex m_lock;
    AreaSelection m_areaSelection;
    QRectF m_multiplSelectBounds;
    std::weak_ptr<TPDFPage> m_multiplSelectPage;
    std::optional<TPDFListViewDragObject> m_multiplAnnotationObject;
    QPointF m_lastAddAnnotationPoint;
    bool m_isResizeFinish = true;
    bool m_handleDragStarts = false;
    bool m_isClickNotSelection = false;
    std::shared_ptr<TPDFSelection> m_lastSelection;
    bool m_isSetLinkDestinationArea = false;
    bool m_isStampModel = false;
    bool m_selectZoomToolModeZoomOut = false;
    double m_magnification = 1;
    bool m_isTakeSnapeSelectConetent = false;
    int64_t m_spellingTag = 0;
    std::function<void()> m_beeper;
    std::function<void(const QStringList&)> m_revealFiles;
    bool m_isEditImage = false;
    std::shared_ptr<TPDFEditArea> m_cropAreas;
    bool m_editAreaBoundUpdating = false;
    mutable int64_t m_radioButtonGroupIndex = 1;
    mutable bool m_radioButtonGroupIndexStale = false;
    int64_t m_toolMode = 0;
    int64_t m_annotationType = 0;
    bool m_continueAddAnnotation = true;
    uint64_t m_viewMode = 0;
    int64_t m_viewSplitMode = 0;
    bool m_hideNotes = false;
    bool m_showFormFieldName = false;
    bool m_showHopnumber = false;
    QString m_isCustomStampType = QStringLiteral("0");
    QPointF m_clickSquareFronPolygonOriginalPagePoint;
    QRectF m_clickSquareFronPolygonOriginalBounds;
    std::unique_ptr<TPDFListViewGesture> m_gesture;
    // A press that began a text selection for a markup, a link or a redaction: the release
    // turns the selection into the annotation.
    bool m_markupPending = false;
    bool m_isRedactWhite = false;
    std::optional<FeedbackShape> m_feedbackShape;
    void doMarkUpWithSelection();
    void presentationKeyDown(QKeyEvent* event);
    bool mayEdit(const char* what);
    void normalKeyDown(QKeyEvent* event);
    std::unique_ptr<TPDFListViewGesture> makeRedactAreaGesture(QMouseEvent* event);
    std::unique_ptr<TPDFListViewGesture> makeLinkDrawGesture(QMouseEvent* event);
    std::unique_ptr<TPDFListViewGesture> makeAreaSelectGesture(QMouseEvent* event);
    std::unique_ptr<TPDFListViewGesture> makeZoomRectGesture(QMouseEvent* event, bool out);
    std::unique_ptr<TPDFListViewGesture> makeLinkDestinationGesture(QMouseEvent* event);
    std::unique_ptr<TPDFListViewGesture> makeEraserGesture(QMouseEvent* event);
    std::unique_ptr<TPDFListViewGesture> makeSnapshotGesture(QMouseEvent* event);
    std::shared_ptr<TPDFAnnotation> rightClickedAnnotation(const std::shared_ptr<TPDFPage>& page,
                                                           const QPointF& point) const;
    void selectOnlyCarried(const QAction* sender);
    void straightenActiveLine(bool horizontal);
    TextDragStarter m_textDragStarter;
    // A press on a text markup (or, while drawing, on a shape) went to the kit: a click without
    // a drag selects it after all.
    std::weak_ptr<TPDFAnnotation> m_pendingClickAnnotation;
    bool m_pressWentToKit = false;
    QPointer<TPDFListViewRotateTip> m_rotateTipView;
    QTimer* m_rotateTipTimer = nullptr;
    QTimer* m_autoscrollTimer = nullptr;
    QTimer* m_hintTimer = nullptr;
    std::weak_ptr<TPDFAnnotation> m_hintAnnotation;
    QPointF m_lastGesturePoint;
    Qt::KeyboardModifiers m_lastGestureModifiers;
    void autoscrollStep();
    void hoverMoved(QMouseEvent* event);
    // The pen cursor of a slide show over the view; false when it is not shown.
    bool setPresentationPenCursor(const QPointF& at);
    // The preview of the hovered link's target, or its fading when the pointer left it.
    void showLinkToolTip(const std::shared_ptr<TPDFAnnotation>& link);
    void fadeLinkToolTip();
    // The hovered redaction shows as it will look applied while the pointer stays on it.
    void setRedactionPreview(const std::shared_ptr<TPDFAnnotation>& redaction, bool redacted);
    bool startGestureFor(QMouseEvent* event, int clickCount);
    // Pointer handling, moving and the history.
    void setUpPointerHandling();
    void recordLeavingPageFor(int64_t targetIndex);
    ConfirmPresenter m_confirmPresenter;
    bool m_fileDragAccepted = false;
    QString m_customStampAnnotationType = QStringLiteral("0");
    QString m_customStampTextValue = QStringLiteral("0");
    std::shared_ptr<TPDFListViewStampSource> m_stampObject;
    std::shared_ptr<CStampSignatureObject> m_addStampObject;
    std::vector<std::shared_ptr<TPDFSignature>> m_signatures;
    QImage m_originImage;
    TPDFListViewPressTracker m_pressTracker;
    QPointF m_resizeStartPoint, m_resizePoint;
    std::weak_ptr<TPDFAnnotation> m_resizeAnnotation;
    int64_t m_resizeAnnotationHandleIndex = -1;
    QTimer* m_dragFinishTimer = nullptr;
    QTimer* m_toolTipRebuildTimer = nullptr;
    ThumbnailReloader m_thumbnailReloader;
    std::vector<orlo::ObserverToken> m_pointerObservers;
    std::vector<QLineF> m_guideLines;
    // Tables.
    std::shared_ptr<ZQTableAnnotation> activeTable() const;
    void redrawTable(const std::shared_ptr<ZQTableAnnotation>& table);
    void tableCellsChanged(const std::shared_ptr<ZQTableAnnotation>& table);
    std::shared_ptr<ZQTableCellData> currentTableCell(const std::shared_ptr<ZQTableAnnotation>& table);
    void pasteTableCell(QAction* sender, bool matchStyle);
    void showTableTextField(const ZQTableAnnotation& table, const QPointF& origin);
    QPointF m_dragTablePoint;
    QPointer<QLabel> m_tableTextField;
    std::shared_ptr<ZQTableCellData> m_cellCopyData;
    double m_guideLineWidth = 1;
    QPointer<QWidget> m_guideLayer;
};
