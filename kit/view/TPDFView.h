#pragma once

#include "page/TPDFPage.h"
#include "page/TPDFPageState.h"
#include "view/TPDFEditPageView.h"
#include "view/TPDFPageView.h"
#include "view/TPDFScrollView.h"

#include "platform/MenuValidation.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QProgressBar;
class TPDFAnnotation;
class TPDFButtonWidgetAnnotation;
class TPDFChoiceWidgetAnnotation;
class TPDFChoiceWidgetComboxView;
class TPDFChoiceWidgetView;
class TPDFFreeTextAnnotation;
class TPDFFreeTextView;
class TPDFMovieAnnotation;
class TPDFMoviePlayerView;
class TPDFTextFieldView;
class TPDFTextView;
class TPDFTextWidgetAnnotation;
class TPDFWidgetAnnotation;
struct TPDFBorder;
class TPDFDocument;
class TPDFUnlockViewController;
class TPDFAction;
class TPDFButtonWidgetAnnotation;
class TPDFChoiceWidgetAnnotation;
class TPDFDestination;
class TPDFEditArea;
class TPDFFreeTextView;
class TPDFSelection;
class TPDFTextWidgetAnnotation;
class TPDFViewHighlightedSelectionView;
class QKeyEvent;
class QMouseEvent;
class QUrl;
class VTQPDFFieldState;
namespace orlo {
class DelayedTask;
class UndoManager;
class ObserverToken;
class PDFDocument;
}

inline constexpr char TPDFViewDocumentChangedNotification[] = "TPDFViewDocumentChangedNotification";
inline constexpr char TPDFViewDisplayModeChangedNotification[] = "TPDFViewDisplayModeChangedNotification";
inline constexpr char TPDFViewDisplayBoxChangedNotification[] = "TPDFViewDisplayBoxChangedNotification";
inline constexpr char TPDFViewPageChangedNotification[] = "TPDFViewPageChangedNotification";
inline constexpr char TPDFViewScaleChangedNotification[] = "TPDFViewScaleChangedNotification";
inline constexpr char TPDFViewChangedHistoryNotification[] = "TPDFViewChangedHistoryNotification";
inline constexpr char TPDFViewPageAnnotationDidBeginRenderingNotification[] = "TPDFViewPageAnnotationDidBeginRenderingNotification";
inline constexpr char TPDFViewPageAnnotationDidEndRenderingNotification[] = "TPDFViewPageAnnotationDidEndRenderingNotification";
inline constexpr char TPDFViewPageContentDidBeginRenderingNotification[] = "TPDFViewPageContentDidBeginRenderingNotification";
inline constexpr char TPDFViewPageContentDidEndRenderingNotification[] = "TPDFViewPageContentDidEndRenderingNotification";
inline constexpr char TPDFViewEditingPageContentDidBeginRenderingNotification[] = "TPDFViewEditingPageContentDidBeginRenderingNotification";
inline constexpr char TPDFViewEditingPageContentDidEndRenderingNotification[] = "TPDFViewEditingPageContentDidEndRenderingNotification";
inline constexpr char TPDFViewSelectionChangedNotification[] = "TPDFViewSelectionChangedNotification";

class TPDFView;

// The distance from the point to the nearest point of the rectangle; 0 inside.
double CPointToRectDistance(const QPointF& point, const QRectF& rect);
// The same for content editing: the rectangle is taken in its standard form first.
double CPointToRectEditDistance(const QPointF& point, const QRectF& rect);

using TPDFEditAreaList = std::vector<std::shared_ptr<TPDFEditArea>>;

class TPDFViewDelegate {
public:
    virtual ~TPDFViewDelegate() = default;
    virtual void PDFViewDocumentDidLoaded(TPDFView*) {}
    virtual void PDFViewCurrentPageDidChanged(TPDFView*) {}
    virtual void PDFViewScaleDidChanged(TPDFView*) {}
    virtual void PDFViewPageAnnotationDidBeginRendering(TPDFView*) {}
    virtual void PDFViewPageAnnotationDidEndRendering(TPDFView*) {}
    virtual void PDFViewPageContentDidBeginRendering(TPDFView*) {}
    virtual void PDFViewPageContentDidEndRendering(TPDFView*) {}
    virtual void PDFViewEditingPageContentDidBeginRendering(TPDFView*) {}
    virtual void PDFViewEditingPageContentDidEndRendering(TPDFView*) {}
    // The bookmark badge image; nullopt keeps the kit's own.
    virtual std::optional<QImage> PDFViewAsBookBookmark() { return std::nullopt; }
    // Link clicks and actions: true when the delegate took the address (the view then opens
    // nothing itself).
    virtual bool PDFViewDidClickOnLink(TPDFView*, const QString&) { return false; }
    virtual bool PDFViewPerformURL(TPDFView*, const QString&) { return false; }
    virtual void PDFViewPerformPrint(TPDFView*) {}
    virtual void PDFViewPerformReset(TPDFView*) {}
    // Asked before an address of a scheme other than http, https and mailto is opened (a local
    // file, another program's scheme); nullopt lets the view ask the user.
    virtual std::optional<bool> PDFViewShouldOpenURL(TPDFView*, const QUrl&) { return std::nullopt; }
    // The undo manager that edits made in the view (typed fields, choices, turned buttons,
    // edited text boxes) register with, one step an edit; none keeps no undo for them.
    virtual orlo::UndoManager* PDFViewUndoManager(TPDFView*) { return nullptr; }

    // Content editing. Areas and points are in page space.
    virtual void PDFViewEditingAreaDidChanged(TPDFView*) {}
    virtual void PDFViewEditingSelectionDidChanged(TPDFView*) {}
    virtual void PDFViewEditingSelectCharDidChanged(TPDFView*) {}
    virtual void PDFViewEditingOperationDidChanged(TPDFView*) {}
    virtual void PDFViewPDFSelectionAttributeDidChanged(TPDFView*) {}
    virtual void PDFViewEditingCropBoundsDidChanged(TPDFView*, const std::shared_ptr<TPDFEditArea>&) {}
    virtual void PDFViewEditingExitCropModeForEditingArea(TPDFView*, const std::shared_ptr<TPDFEditArea>&) {}
    virtual void PDFViewEditingExitCropModeForPathEditingArea(TPDFView*, const std::shared_ptr<TPDFEditArea>&) {}
    virtual void PDFViewEditingDoubleClick(TPDFView*, const std::shared_ptr<TPDFEditArea>&) {}
    // Whether a press outside the crop rectangle leaves crop mode; nullopt: not answered.
    virtual std::optional<bool> PDFViewEditClickBlankAreaIsExitCropImage(TPDFView*, const QPointF&) { return std::nullopt; }
    virtual void PDFViewEditingAddTextArea(TPDFView*, const std::shared_ptr<TPDFPage>&, const QRectF&) {}
    virtual void PDFViewEditingAddImageArea(TPDFView*, const std::shared_ptr<TPDFPage>&, const QRectF&) {}
    // true pastes without matching style, false matches it when areas were copied; nullopt:
    // not answered.
    virtual std::optional<bool> PDFViewEditingPasteAction() { return std::nullopt; }
    virtual void PDFViewMobileEditingBegan(const QPointF&, TPDFView*, const TPDFEditAreaList&) {}
    virtual void PDFViewMobileEditingMove(const QPointF&, TPDFView*, const TPDFEditAreaList&) {}
    virtual void PDFViewMobileEditingEnd(const QPointF&, TPDFView*, const TPDFEditAreaList&) {}
};

// The kit's page view: a scroll view of page cells for one document.
class TPDFView : public QWidget,
                 public TPDFScrollViewDataSource,
                 public TPDFScrollViewDelegate,
                 public TPDFPageViewLayerLoadingDelegate {
    Q_OBJECT
public:
    explicit TPDFView(QWidget* parent = nullptr);
    ~TPDFView() override;

    // --- binding ---
    std::shared_ptr<TPDFDocument> document() const { return m_document; }
    // Whether a page of the document has been drawn since it was set (its first page is on the
    // screen): what can wait for that, a pane's page pictures, does.
    bool hasDrawnPageContent() const { return m_drewPageContent; }
    // Whether a page in view still has tiles of its content on the way.
    bool isDrawingPageContent();
    void setDocument(const std::shared_ptr<TPDFDocument>& document);
    // Drawing asked for while a document is being bound starts when the binding ends, tiles
    // before previews: by then the zoom it opens at is chosen (the delegate's load report), and
    // the tiles of its first layout are cancelled before they take a thread. Otherwise `start`
    // runs now.
    enum class Drawing { Tile, Preview };
    void startDrawing(std::function<void()> start, Drawing kind = Drawing::Tile);
    std::shared_ptr<orlo::PDFDocument> pdfDocument() const { return m_pdfDocument; }
    std::shared_ptr<TPDFViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TPDFViewDelegate>& delegate) { m_delegate = delegate; }
    TPDFScrollView* pdfScrollView();
    TPDFScrollView* documentView() const { return m_scrollView; }
    TPDFUnlockViewController* unlockViewController();
    QProgressBar* progressIndicator();
    bool isUnlockViewShown() const;
    void documentDidLoaded();
    bool unlockDocumentViewWithPassWord(const QString& password);
    void layoutDocumentView();
    // Per binding: what the tile cache files this binding's tiles under.
    uint64_t cacheToken() const { return m_cacheToken; }

    // --- display settings ---
    int64_t displayDirection() const { return m_displayDirection; }
    void setDisplayDirection(int64_t direction);
    bool displayTwoUp() const { return m_displayTwoUp; }
    void setDisplayTwoUp(bool value);
    bool displaysAsBook() const { return m_displaysAsBook; }
    void setDisplaysAsBook(bool value);
    bool displaysPageBreaks() const { return m_displaysPageBreaks; }
    void setDisplaysPageBreaks(bool value) { m_displaysPageBreaks = value; }
    TPDFEdgeInsets pageBreakMargins() const { return m_displaysPageBreaks ? m_pageBreakMargins : TPDFEdgeInsets{}; }
    void setPageBreakMargins(const TPDFEdgeInsets& margins);
    TPDFDisplayBox displayBox() const { return m_displayBox; }
    void setDisplayBox(TPDFDisplayBox box);
    bool displayCrop() const { return m_displayCrop; }
    void setDisplayCrop(bool value);
    int64_t displayMode() const { return m_displayMode; }
    void setDisplayMode(int64_t mode) { m_displayMode = mode; }
    QColor displayModeCustomColor() const { return m_displayModeCustomColor; }
    void setDisplayModeCustomColor(const QColor& color) { m_displayModeCustomColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    int64_t renderMode() const { return m_renderMode; }
    void setRenderMode(int64_t mode) { m_renderMode = mode; }
    bool isPageContinuous() const { return m_isPageContinuous; }
    void setIsPageContinuous(bool value) { m_isPageContinuous = value; }
    // A turn of the view alone, clockwise in quarter turns (0, 90, 180 or 270): every page is
    // shown turned by it on top of its own rotation. No page changes; other angles are rounded to
    // the nearest quarter.
    int64_t viewRotation() const { return m_viewRotation; }
    void setViewRotation(int64_t degrees);
    // The rectangle of a page's space in the page's cell of the given frame, as the cell shows
    // it (the page's rotation and the view's).
    QRectF pageRectInCell(const std::shared_ptr<TPDFPage>& page, const QRectF& rect, const QRectF& cell) const;
    bool isEditing() const { return m_isEditing; }
    void setIsEditing(bool value) { m_isEditing = value; }
    const std::shared_ptr<TPDFEditingConfig>& editingConfig() const { return m_editingConfig; }
    void setEditingConfig(const std::shared_ptr<TPDFEditingConfig>& config) { m_editingConfig = config; }
    // The kinds editing offers: 1 text, 2 images, 4 paths.
    int64_t editingLoadType() const { return m_editingLoadType; }
    void setEditingLoadType(int64_t type) { m_editingLoadType = type; }
    bool isDrawHighLightWigetAnnotation() const { return m_isDrawHighLightWigetAnnotation; }
    void setIsDrawHighLightWigetAnnotation(bool value) { m_isDrawHighLightWigetAnnotation = value; }
    bool isDrawHighlightedImageSelection() const { return m_isDrawHighlightedImageSelection; }
    void setIsDrawHighlightedImageSelection(bool value) { m_isDrawHighlightedImageSelection = value; }
    int64_t currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(int64_t index) { m_currentPageIndex = index; }

    // --- scale and zoom ---
    bool autoScales() const;
    void setAutoScales(bool value);
    double scaleFactor() const;
    void setScaleFactor(double factor) { setScaleFactor(factor, false); }
    void setScaleFactor(double factor, bool animated);
    double minimumScaleFactor() const;
    double maximumScaleFactor() const;
    bool canZoomIn() const;
    bool canZoomOut() const;
    void zoomIn();
    void zoomOut();
    int64_t scaleState() const { return m_scaleState; }
    void setScaleState(int64_t state);
    int64_t scrollState() const { return m_scrollState; }
    void setScrollState(int64_t state);
    void updateScaleEndTimer();
    void scaleEnd();

    // --- redraw requests ---
    void setNeedsDisplayForVisiblePages();
    void setNeedsDisplayPageViewForVisiblePages();
    // A view that is not shown (a hidden tab) gives back the drawn tiles of its pages, here and
    // in the shared tile cache; shown again, it draws them anew. The tiles it holds now.
    void releaseDrawnTiles();
    void drawReleasedTiles();
    size_t drawnTileCount();
    void setNeedsDisplayAnnotationViewForVisiblePages();
    void updateHighLightAnnotationView();
    void setNeedsDisplayForPage(const std::shared_ptr<TPDFPage>& page);
    void setNeedsDisplayPageViewForPage(const std::shared_ptr<TPDFPage>& page);
    void setNeedsDisplayAnnotationViewForPage(const std::shared_ptr<TPDFPage>& page);
    void setNeedsDisplayAnnotationViewForPage(const std::shared_ptr<TPDFPage>& page,
                                              const std::shared_ptr<TPDFAnnotation>& annotation);
    void updateHighLightAnnotationViewForPage(const std::shared_ptr<TPDFPage>& page);
    void setNeedsDisplayDrawPage(const std::shared_ptr<TPDFPage>& page);
    void updateRender(bool reset);
    void updateRenderVisibleRect();
    void updateRenderItemVisibleCell(bool reset);
    void editNeedsDisplayPageLayer();
    bool isFinshedDisplay();
    void clearScrollCache();

    // --- drawing hooks for subclasses ---
    virtual void drawAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, QPainter* context);
    virtual void drawTopAnnotation(const std::shared_ptr<TPDFAnnotation>&, QPainter*) {}
    virtual void drawPage(const std::shared_ptr<TPDFPage>&, QPainter*) {}
    virtual bool isSuportDrawHidenWidget() const { return false; }
    // Makes the cell of content editing (reuse identifier "edit").
    virtual TPDFEditPageView* makeEditPageView();

    // --- navigation and display utilities ---
    std::shared_ptr<TPDFPage> currentPage() const;
    double minScaleFactor() const { return minimumScaleFactor(); }
    double maxScaleFactor() const { return maximumScaleFactor(); }
    std::vector<std::shared_ptr<TPDFPage>> visiblePages();
    int64_t displayViewMode() const { return (m_displayTwoUp ? 2 : 0) + (m_displayDirection == 0 ? 1 : 0); }
    void setDisplayViewMode(int64_t mode);
    bool canGoToNextPage() const;
    bool canGoToPreviousPage() const;
    bool canGoToFirstPage() const { return canGoToPreviousPage(); }
    bool canGoToLastPage() const;
    bool canGoBack();
    bool canGoForward();
    void goToNextPage();
    void goToPreviousPage();
    void goToFirstPage();
    void goToLastPage();
    void goBack();
    void goForward();
    // The moves to another place are virtual so that a view keeping a history of the places left
    // sees also the ones the kit makes itself (a link followed, an outline entry, Next Page).
    virtual void goToPageIndex(int64_t index, bool animated);
    void goToPage(const std::shared_ptr<TPDFPage>& page);
    virtual void goToTargetPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page, int64_t position);
    QList<QVariantMap>& historyPageIndexs();
    int64_t minHistoryIndex() const { return m_minHistoryIndex; }
    void setMinHistoryIndex(int64_t index) { m_minHistoryIndex = index; }
    void annotationsChangedOnPage(const std::shared_ptr<TPDFPage>& page) { setNeedsDisplayAnnotationViewForPage(page); }

    // --- scroll-view data source and delegate ---
    int64_t numberOfItemsInPDFScrollView(TPDFScrollView*) override;
    QSizeF pdfScrollViewSizeForItemAtIndex(TPDFScrollView*, int64_t index) override;
    TPDFScrollViewCell* pdfScrollViewCellForItemAtIndex(TPDFScrollView*, int64_t index, const QRectF& frame) override;
    void pdfScrollViewWillStartLiveMagnify(TPDFScrollView*) override;
    void pdfScrollViewLiveMagnifying(TPDFScrollView*) override;
    void pdfScrollViewDidEndLiveMagnify(TPDFScrollView*) override;
    void pdfScrollViewVisibleCellsDidChanged(TPDFScrollView*) override;
    void pdfScrollViewMagnificationDidChanged(TPDFScrollView*) override;
    void pdfScrollViewScrollDidEnd(TPDFScrollView*) override;
    void pdfScrollViewScrollDidBegin(TPDFScrollView*) override;
    void pdfScrollViewScrollDidScrolling(TPDFScrollView*) override;

    // --- rendering progress of the cells ---
    void PDFViewPageAnnotationLayerDidBeginRendering(TPDFPageView*) override;
    void PDFViewPageAnnotationLayerDidEndRendering(TPDFPageView*) override;
    void PDFViewPageContentLayerDidBeginRendering(TPDFPageView*) override;
    void PDFViewPageContentLayerDidEndRendering(TPDFPageView*) override;
    void PDFViewEditPageContentLayerDidBeginRendering(TPDFScrollViewCell*);
    void PDFViewEditPageContentLayerDidEndRendering(TPDFScrollViewCell*);

    // In-place editors
    // At most one free-text editor and one form-field editor of each kind; null when closed.
    TPDFFreeTextView* freeTextView() const;
    TPDFTextView* textWidgetView() const;
    TPDFTextFieldView* textWidgetField() const;
    TPDFChoiceWidgetView* choiceWidgetView() const;
    TPDFChoiceWidgetComboxView* choiceWidgetDavBoxView() const;
    // The player of the movie annotation being played, inside its page view; null when none.
    TPDFMoviePlayerView* avPlayerView() const;
    void setAVPlayerView(TPDFMoviePlayerView* view);
    // The page view showing the page, scrolled into view when it has no cell yet; null when none.
    TPDFPageView* editorPageViewForPage(const std::shared_ptr<TPDFPage>& page);
    void editAnnotationFreeText(const std::shared_ptr<TPDFFreeTextAnnotation>& annotation);
    bool isEditWithCurrentFreeText(const std::shared_ptr<TPDFAnnotation>& annotation) const;
    // Closes the open free-text editor, whichever annotation it edits.
    void commitEditAnnotationFreeText(const std::shared_ptr<TPDFAnnotation>& annotation);
    void updateAnnotationFreeTextBounds(const std::shared_ptr<TPDFAnnotation>& annotation);
    void updateAnnotationFreeTextFont(const std::shared_ptr<TPDFAnnotation>& annotation);
    void setEditAnnotationFreeTextBackgroundColor(const std::optional<QColor>& color,
                                                  const std::shared_ptr<TPDFAnnotation>& freeText);
    void setEditAnnotationFreeTextColor(const std::optional<QColor>& color, const std::shared_ptr<TPDFAnnotation>& freeText);
    void setEditAnnotationFreeTextBorderColor(const std::optional<QColor>& color,
                                              const std::shared_ptr<TPDFAnnotation>& freeText);
    void setEditAnnotationFreeTextBorder(const TPDFBorder& border, const std::shared_ptr<TPDFAnnotation>& freeText);
    void setEditAnnotationFreeAlignment(int64_t alignment, const std::shared_ptr<TPDFAnnotation>& freeText);
    // Opening a form-field editor commits the open ones first (the pointer input calls these).
    void editAnnotationTextWidget(const std::shared_ptr<TPDFTextWidgetAnnotation>& widget);
    // A list over a list box, a drop-down list under a combo box.
    void editAnnotationChoiceWidget(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget);
    // A combo box over a combo-box field.
    void editAnnotationChoiceWidgetInComboBox(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget);
    bool isEditFormText() const;
    void commitEditFormText();
    // The action of a menu of a field's options: selects option `tag`.
    void choiceWidgetMenuItemClick(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget, int64_t tag);
    // Turns the radio button on and the other buttons of its field as its flag says.
    void updateStateWithRadioButton(const std::shared_ptr<TPDFButtonWidgetAnnotation>& button);
    // An edit of the annotation made from the state `before`: when the annotation differs now,
    // one undo step of the delegate's undo manager that puts `before` back (its undo puts the
    // edit back again). The step is closed at once, so the document counts it before any
    // close question is asked.
    void recordAnnotationEdit(const std::shared_ptr<TPDFAnnotation>& annotation,
                              const std::shared_ptr<const VTQPDFFieldState>& before);
    // Every edit that `edits` records through recordAnnotationEdit is one undo step, closed at
    // once as each of them is (a change to several fields at once).
    void recordAnnotationEdits(const std::function<void()>& edits);
    // Commits whatever editor is open (form field or text box), so that its text counts, and
    // in content editing writes every page's edits into its content.
    void commitEditing();
    // Tab and Shift+Tab in a field's editor or on a check box or radio button: commits the editor
    // and goes to the next (previous) field widget in the pages' tab order, across pages and
    // round from the last to the first: a text or choice field opens its editor, a check box or
    // radio button takes the keyboard (Space turns it). False when there is no other field.
    bool editNextField(const std::shared_ptr<TPDFAnnotation>& from, bool forward);
    // The field that has the keyboard without an editor open, if any: a check box or radio
    // button that Tab or a click went to, or a combo box whose list closed with a choice.
    std::shared_ptr<TPDFWidgetAnnotation> keyboardField() const { return m_keyboardField.lock(); }
    // The keyboard field when it is a check box or radio button.
    std::shared_ptr<TPDFButtonWidgetAnnotation> focusedButtonWidget() const;
    // Gives the keyboard to the field (none takes it away); its page shows a focus ring on it.
    void focusFormField(const std::shared_ptr<TPDFWidgetAnnotation>& field);
    // The keys of the keyboard field: Space turns a check box or radio button; an arrow moves a
    // radio group's choice to its next (Right, Down) or previous (Left, Up) button; on a combo
    // box an arrow chooses the next or previous option, and Space, Return, F4 or Alt+Down open
    // its list. False for every other key, which the view handles as before.
    bool keyboardFieldKeyPress(QKeyEvent* event);
    // Turns a check box, or a radio button on, as a click does: one undo step.
    void toggleButtonWidget(const std::shared_ptr<TPDFButtonWidgetAnnotation>& button);

    // --- the platform copy after edits ---
    // Saves a copy of the document, or of its visible pages, into the view's own temporary
    // file and puts that in place of the stale platform copy. The document's file, change flag
    // and modification date stay as they are. The completion runs on the main queue.
    void reloadPDFDocumentWithIsSaveFontSubset(bool isSaveFontSubset, std::function<void(bool)> completion);
    void reloadPDFVisiblePagesWithIsSaveFontSubset(bool isSaveFontSubset, std::function<void(bool)> completion);

    // --- navigation, actions and selections ---
    // The visible cell of the page; else the first visible cell when it is of that kind.
    TPDFPageView* pageViewForPage(const std::shared_ptr<TPDFPage>& page);
    TPDFEditPageView* pageEditViewForPage(const std::shared_ptr<TPDFPage>& page);
    bool textSelectionMode() const { return m_textSelectionMode; }
    void setTextSelectionMode(bool value);
    std::shared_ptr<TPDFSelection> currentSelection() const { return m_currentSelection; }
    void setCurrentSelection(const std::shared_ptr<TPDFSelection>& selection);
    void clearSelection() { setCurrentSelection(nullptr); }
    const std::vector<std::shared_ptr<TPDFSelection>>& highlightedSelections() const { return m_highlightedSelections; }
    void setHighlightedSelections(const std::vector<std::shared_ptr<TPDFSelection>>& selections);
    std::shared_ptr<TPDFDestination> currentDestination();
    void goToDestination(const std::shared_ptr<TPDFDestination>& destination);
    void performAction(const std::shared_ptr<TPDFAction>& action);
    virtual void goToSelection(const std::shared_ptr<TPDFSelection>& selection, bool animated);
    // Page-space rectangles; goToRect centres the rectangle's origin, scrollToRect puts it at the
    // top left of the visible area.
    virtual void goToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, bool animated);
    void scrollToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, bool animated);
    void setHighlightedSelection(const std::shared_ptr<TPDFSelection>& selection, bool animated);
    void setHighlightSelection(const std::shared_ptr<TPDFSelection>& selection, const std::optional<QColor>& borderColor,
                               const std::optional<QColor>& fillColor, bool animated);
    TPDFViewHighlightedSelectionView* highlightedSelectionView() const;
    // The topmost image object within 5 points of the view point, as an image selection; the
    // view does not keep it.
    std::shared_ptr<TPDFSelection> creatImageCurrentSelectionForPoint(const QPointF& point);
    void setIsDrawHighlightedWhenImageSelection(bool value) { m_isDrawHighlightedImageSelection = value; }
    // Every address a link or an action opens goes through here: http, https and mailto open at
    // once, any other scheme only after the delegate or the user agreed.
    bool openURL(const QUrl& url);
    // What opens an address outside the program; the desktop's handler unless replaced.
    void setURLOpener(std::function<bool(const QUrl&)> opener) { m_urlOpener = std::move(opener); }

    // --- content editing (TPDFViewEditing.cpp) ---
    // The mode: entering shows every page through an editing cell, whose page opens its
    // engine editor when shown; leaving closes them.
    void beginEditingLoadType(int64_t type);
    void changeEditingLoadType(int64_t type);
    int64_t editingPDFLoadType() const { return m_editingLoadType; }
    void discardEditing();
    void discardEditingForPage(const std::shared_ptr<TPDFPage>& page);
    void endEditing();
    // Leaves the mode. The pages that content editing changed in it, each with what it drew and
    // carried before, so that the mode's edits can be undone together; none when none changed.
    TPDFPageStates endOfEditing();
    // Whether a page was changed by content editing.
    bool isEdited() const;
    void clearVisiblePages();
    // The selection, in selection order; its first area holds the caret.
    const TPDFEditAreaList& editingAreas() const { return m_editingAreas; }
    std::shared_ptr<TPDFEditArea> editingArea() const;
    void updateEditingAreas(const TPDFEditAreaList& areas);
    void updateEditingArea(const std::shared_ptr<TPDFEditArea>& area);
    std::shared_ptr<TPDFEditArea> mouseHoverEditArea() const { return m_mouseHoverEditArea; }
    void setMouseHoverEditArea(const std::shared_ptr<TPDFEditArea>& area) { m_mouseHoverEditArea = area; }
    // The areas last copied or cut, each with its engine copy record.
    TPDFEditAreaList& editCopyAreas() { return m_editCopyAreas; }
    // 1 a press on empty page draws a text block, 2 an image block, else neither.
    int64_t shouAddEditAreaType() const { return m_shouAddEditAreaType; }
    void setShouAddEditAreaType(int64_t type) { m_shouAddEditAreaType = type; }
    const std::optional<QColor>& editingTextColor() const { return m_editingTextColor; }
    void setEditingTextColor(const std::optional<QColor>& color) { m_editingTextColor = color; }
    const std::optional<QColor>& editingTextBackgroudColor() const { return m_editingTextBackgroudColor; }
    void setEditingTextBackgroudColor(const std::optional<QColor>& color) { m_editingTextBackgroudColor = color; }
    // 0: none imposed.
    double editingTextFontSize() const { return m_editingTextFontSize; }
    void setEditingTextFontSize(double size) { m_editingTextFontSize = size; }
    // The visible editing cell of the area's page; null when none.
    TPDFEditPageView* currentEditPageViewWithEditingArea(const std::shared_ptr<TPDFEditArea>& area);
    void removeWithEditAreas(const TPDFEditAreaList& areas);
    void removeWithEditArea(const std::shared_ptr<TPDFEditArea>& area);
    void endEditIsRemoveBlockWithEditArea(const std::shared_ptr<TPDFEditArea>& area);
    // The offset is in the page as shown; it reaches the page turned back by its rotation.
    void moveEditArea(const std::shared_ptr<TPDFEditArea>& area, const QPointF& offset);
    void setBoundsEditArea(const std::shared_ptr<TPDFEditArea>& area, const QRectF& bounds);
    double opacityForEditArea(const std::shared_ptr<TPDFEditArea>& area);
    double opacityByRangeForEditArea(const std::shared_ptr<TPDFEditArea>& area);
    void setOpacityEditArea(const std::shared_ptr<TPDFEditArea>& area, double opacity);
    void moveToplevelWitheEditingArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isEditable();
    bool isSelecteditAreaNotEdit();
    // 0 nothing (or off screen), 1 a whole area, 2 an image or a caret, 3 characters.
    int64_t editStatus();
    bool isSelecteditAreaWithPoint(const QPointF& point);
    bool isSelectEditCharRange();
    QString editingSelectionString();
    void clearEditingSelectCharItem();
    void clearEditingSelectCharRange();
    // --- pictures in content editing (TPDFViewEditImages.cpp) ---
    // Each reaches the page editing view of the visible cell of the page (or of the area's
    // page); without one, or for no area, nothing happens and the default is answered.
    bool createImagePath(const QString& path, const QRectF& rect, const std::shared_ptr<TPDFPage>& page);
    bool createEmptyImage(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, const QImage& image);
    bool replaceEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QString& path);
    bool replaceEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QString& path, const QRectF& rect);
    bool replaceEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QImage& image, const QRectF& rect);
    void enterCropWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area);
    void exitCropWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area);
    bool resetCropWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area);
    void cropEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QRectF& bounds);
    bool extractImageWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QString& path);
    bool horizontalMirrorWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area);
    bool verticalMirrorWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area);
    // 2^63 when there is no rotation to report.
    double getRotateWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area);
    bool rotateWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area, double degrees);
    // Beeps for no area.
    void scaleWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area, double scaleX, double scaleY);
    // --- text attributes in content editing (TPDFViewTextAttributes.cpp) ---
    // Each reaches the page editing view of the area's visible cell; without one, or for no
    // area, the readers answer no value and the changes do nothing.
    double editingSelectionFontSizeWithTextArea(const std::shared_ptr<TPDFEditArea>& area);
    double editingSelectionFontSizeByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    std::optional<QColor> editingSelectionFontColorWithTextArea(const std::shared_ptr<TPDFEditArea>& area);
    std::optional<QColor> editingSelectionFontColorByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    std::optional<QString> editingSelectionFontNameWithTextArea(const std::shared_ptr<TPDFEditArea>& area);
    std::optional<QString> editingSelectionFontNameByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    std::optional<TPDFFont> editingSelectionCFontWithTextArea(const std::shared_ptr<TPDFEditArea>& area);
    std::optional<TPDFFont> editingSelectionCFontByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isBoldCurrentSelectionWithTextArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isBoldCurrentSelectionByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isItalicCurrentSelectionWithTextArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isItalicCurrentSelectionByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isUnderlineCurrentSelectionByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isStrikeoutCurrentSelectionByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    int64_t editingSelectionAlignmentWithTextArea(const std::shared_ptr<TPDFEditArea>& area);
    int64_t currentSelectionAlignmentByRangeEditArea(const std::shared_ptr<TPDFEditArea>& area);
    void setEditingSelectionFontSize(double size, const std::shared_ptr<TPDFEditArea>& area, bool isAutoSize);
    void setEditingSelectionFontColor(const std::optional<QColor>& color, const std::shared_ptr<TPDFEditArea>& area);
    // A null area stands for the first selected area.
    bool setEditSelectionCFont(const std::optional<TPDFFont>& font, const std::shared_ptr<TPDFEditArea>& area);
    void setEditingSelectionFontName(const std::optional<QString>& name, const std::shared_ptr<TPDFEditArea>& area);
    bool setCurrentSelectionIsBold(bool bold, const std::shared_ptr<TPDFEditArea>& area);
    bool setCurrentSelectionIsItalic(bool italic, const std::shared_ptr<TPDFEditArea>& area);
    bool setCurrentSelectionShowUnderline(bool underline, const std::shared_ptr<TPDFEditArea>& area);
    bool setCurrentSelectionShowStrikeout(bool strikeout, const std::shared_ptr<TPDFEditArea>& area);
    void setCurrentSelectionAlignment(int64_t alignment, const std::shared_ptr<TPDFEditArea>& area);
    void jumpEditingLoction(int64_t location, const std::shared_ptr<TPDFEditArea>& area, bool isSelectRanage);
    bool createStringBounds(const QRectF& rect, const CEditAttributes& attributes, const std::shared_ptr<TPDFPage>& page);
    bool createEmptyStringBounds(const QRectF& rect, const std::shared_ptr<TPDFPage>& page);
    bool createEmptyStringBounds(const QRectF& rect, const QVariantMap& attributes, const std::shared_ptr<TPDFPage>& page);
    // The fonts of the current page's engine editor, sorted, built once for the view's life.
    std::optional<QStringList> getEditFontList();
    const std::optional<QStringList>& editFontLists() const { return m_editFontLists; }
    // The older members: they work on the first selected area when it is a text area.
    double editingSelectionFontSize();
    void setEditingSelectionFontSize(double size);
    std::optional<QColor> editingSelectionFontColor();
    void setEditingSelectionFontColor(const std::optional<QColor>& color);
    std::optional<QString> editingSelectionFontName();
    void setEditingSelectionFontName(const std::optional<QString>& name);
    void setCurrentSelectionIsBold(bool bold);
    bool isBoldCurrentSelection();
    void setCurrentSelectionIsItalic(bool italic);
    bool isItalicCurrentSelection();
    int64_t editingSelectionAlignment();
    void setCurrentSelectionAlignment(int64_t alignment);
    // Every key typed into a page in content editing reaches here first; the typing goes on
    // whatever an application subclass does with it.
    virtual void editingKeyDown(QKeyEvent*) {}
    // The session's edits are taken back last first, whatever page is shown (the page is
    // brought into view), and redone in the order they were undone.
    bool canEditTextUndo();
    bool canEditTextRedo();
    void editTextUndo();
    void editTextRedo();
    // Whether every page's edits stand where they stood when the document was last saved in the
    // session, or where the session began when it has not been saved: undo and redo have led
    // back there, and no edit since has dropped the way back.
    bool isEditingAtSavedState();
    // The document was written with the pages' edits as they stand.
    void editingSaved();
    void cutEditAreaAction();
    void copyEditAreaAction();
    void deleteEditAreaAction();
    void pasteEditAreaAction();
    void pasteEditAreaMatchStyleAction();
    void pasteEditAreaActionWith(const std::optional<QPointF>& point);
    void pasteEditAreaMatchStyleActionWith(const std::optional<QPointF>& point);
    void selectAllAreaAction();
    void selectAllActionWithEditArea(const std::shared_ptr<TPDFEditArea>& area);
    bool isSupportPast();
    bool isSupportPastMatchStyle() const { return !m_editCopyAreas.empty(); }
    virtual QList<QAction*> menuItemsEditingAtPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page);
    // The older border-colour members.
    QColor editingBorderColor() const;
    void setEditingBorderColor(const std::optional<QColor>& color) { m_editingAreaBorderColor = color; }
    std::optional<QColor> editingSelectionBorderColor() const;
    void setEditingSelectionBorderColor(const std::optional<QColor>& color) { m_editingAreaSelectionBorderColor = color; }

    // --- hit testing and pointer input ---
    // Area bits: 1 page, 2 text, 4 annotation, 8 link, 16 control, 32 text field, 64 icon,
    // 128 pop-up, 256 image. The kit sets 1, 2 and 256.
    int64_t areaOfInterestForPoint(const QPointF& point);
    int64_t areaOfInterestForMouse(QMouseEvent* event);
    void setCursorForAreaOfInterest(int64_t area);
    std::shared_ptr<TPDFPage> pageForPoint(const QPointF& point, bool nearest);
    // View coordinates (y down) to the page's space (points, y up) and back.
    QPointF convertPointToPage(const QPointF& point, const std::shared_ptr<TPDFPage>& page);
    QRectF convertRectToPage(const QRectF& rect, const std::shared_ptr<TPDFPage>& page);
    QPointF convertPointFromPage(const QPointF& point, const std::shared_ptr<TPDFPage>& page);
    QRectF convertRectFromPage(const QRectF& rect, const std::shared_ptr<TPDFPage>& page);
    std::shared_ptr<TPDFPage> mouseDownPage() const { return m_mouseDownPage.lock(); }
    QPointF mouseDownPagePoint() const { return m_mouseDownPagePoint; }
    bool isDragging() const { return m_isDragging; }
    // "copy:" is enabled with a selection in a document that allows copying; the rest always.
    bool validateMenuItem(const orlo::MenuItemRef& item);
    void copy();
    // Reads the pages' text on the engine queue and makes the selection when every page is read;
    // returns at once. Another selection made meanwhile (a click, a drag) cancels it.
    void selectAll();
    bool isSelectingAll() const { return m_selectAllReader != nullptr; }
    virtual bool mouseDownIsClickAnnotationWithPoint(const QPointF&, const std::shared_ptr<TPDFPage>&) { return true; }
    virtual bool isSupportSelSelectionWithEvent(QMouseEvent*) { return true; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    // The current selection goes to the X primary selection (middle-click paste).
    void offerSelectionAsPrimary();

private:
    void pdfDocumentDidUnlock(const void* object);
    void pdfDocumentPageBoundsSizesDidChange(const void* object);
    void loadUnlockedDocument();
    void removeUnlockView();
    void dropCachesForDocument();
    void postAsync(const char* name);
    void scheduleEditRedraw();
    void recordMove(int64_t target);
    template <class F>
    void forVisiblePageViews(F f);

    std::shared_ptr<TPDFDocument> m_document;
    std::optional<QStringList> m_editFontLists;
    std::shared_ptr<orlo::PDFDocument> m_pdfDocument;
    std::weak_ptr<TPDFViewDelegate> m_delegate;
    QPointer<TPDFScrollView> m_scrollView;
    QPointer<TPDFUnlockViewController> m_unlockViewController;
    QPointer<QProgressBar> m_progressIndicator;
    int64_t m_displayDirection = 0;
    bool m_displayTwoUp = false;
    bool m_drewPageContent = false;
    bool m_displaysAsBook = true;
    bool m_displaysPageBreaks = true;
    TPDFEdgeInsets m_pageBreakMargins{10, 10, 10, 10};
    QColor m_backgroundColor{224, 224, 224};
    TPDFDisplayBox m_displayBox = kTPDFDisplayBoxPageBounds;
    bool m_displayCrop = false;
    int64_t m_displayMode = 0;
    QColor m_displayModeCustomColor = Qt::white;
    int64_t m_renderMode = 0;
    bool m_isPageContinuous = false;
    // How the pages stood at the last layout (-1 before the first): see layoutDocumentView.
    int m_laidOutArrangement = -1;
    int64_t m_viewRotation = 0;
    bool m_isEditing = false;
    std::shared_ptr<TPDFEditingConfig> m_editingConfig = std::make_shared<TPDFEditingConfig>();
    int64_t m_editingLoadType = 1;
    TPDFEditAreaList m_editingAreas;
    TPDFEditAreaList m_editCopyAreas;
    std::shared_ptr<TPDFEditArea> m_mouseHoverEditArea;
    int64_t m_shouAddEditAreaType = 0;
    std::optional<QColor> m_editingTextColor;
    std::optional<QColor> m_editingTextBackgroudColor;
    double m_editingTextFontSize = 0;
    std::optional<QColor> m_editingAreaBorderColor;
    std::optional<QColor> m_editingAreaSelectionBorderColor;
    // Content editing: the exact cell of a page, the page the editing calls act on, and the
    // wrappers of a page whose engine editor is about to go.
    TPDFEditPageView* editPageViewShowingPage(const std::shared_ptr<TPDFPage>& page);
    std::shared_ptr<TPDFPage> pageInEditingFocus() const;
    TPDFEditPageTextView* focusedPageTextView();
    TPDFEditPageTextView* firstAreaTextView();
    std::shared_ptr<TPDFPage> pageToStep(bool back);
    void stepEditHistory(bool back);
    void forgetEditAreasOfPage(const std::shared_ptr<TPDFPage>& page);
    void commitContentEditing();
    bool m_isDrawHighLightWigetAnnotation = true;
    bool m_isDrawHighlightedImageSelection = true;
    int64_t m_currentPageIndex = 0;
    int64_t m_scaleState = 2;
    int64_t m_scrollState = 2;
    std::optional<QList<QVariantMap>> m_history;
    int64_t m_minHistoryIndex = 0;
    // The binding: locked documents wait for their unlock, and a binding loads exactly once.
    enum class Load { Empty, Locked, Cropping, Loaded };
    Load m_load = Load::Empty;
    uint64_t m_binding = 0;
    // The binding whose platform copy is being opened in the background.
    uint64_t m_pdfDocumentOpening = 0;
    int m_bindingDepth = 0;
    std::vector<std::function<void()>> m_heldTiles;
    // The previews a binding asked for, started once it has ended and the screen's pages are drawn.
    std::vector<std::function<void()>> m_heldPreviews;
    void startPreviewsOnceScreenDrawn();
    // Paging through a long file leaves the objects each drawn page parsed (its dictionary, links,
    // fonts) held by the platform copy, and the pieces the drawings freed kept by the allocator:
    // once the pages have rested after enough new ones were drawn, both go (see
    // releaseParsedObjects), so that what a tab holds does not grow with the pages visited.
    void handBackPagedMemoryOnceRested();
    int64_t m_pagesDrawnSinceHandBack = 0;
    uint64_t m_handBackGeneration = 0;
    uint64_t m_laidOutBinding = 0;
    // The binding whose page data is still as made, until its first render.
    uint64_t m_freshBinding = 0;
    std::vector<QSizeF> m_pageSizes;
    uint64_t m_cacheToken = 0;
    std::unique_ptr<orlo::DelayedTask> m_scaleEndTimer;
    std::unique_ptr<orlo::DelayedTask> m_editRedraw;
    std::unique_ptr<orlo::ObserverToken> m_unlockObserver;
    std::unique_ptr<orlo::ObserverToken> m_pageSizesObserver;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<TPDFFreeTextView> m_freeTextView;
    QPointer<TPDFTextView> m_textWidgetView;
    QPointer<TPDFTextFieldView> m_textWidgetField;
    QPointer<TPDFChoiceWidgetView> m_choiceWidgetView;
    QPointer<TPDFChoiceWidgetComboxView> m_choiceWidgetDavBoxView;
    QPointer<TPDFMoviePlayerView> m_avPlayerView;
    // Plays the movie over its bounds in its page view; true when the click is taken.
    bool playMovie(const std::shared_ptr<TPDFMovieAnnotation>& movie, const std::shared_ptr<TPDFPage>& page);
    // Pauses, removes and forgets the movie player; false when none was shown.
    bool dismissAVPlayerView();

    // Navigation and pointer input.
    void mouseDown(QMouseEvent* event, int clickCount);
    bool clickAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page);
    void markSelection(const std::shared_ptr<TPDFSelection>& selection, QWidget* host, const QRectF& start,
                       const QRectF& end, const QColor& fill, const QColor& border, bool animated);
    QPointF toDocument(const QPointF& viewPoint) const;
    std::vector<TPDFPageView*> visiblePageViews();
    bool m_textSelectionMode = false;
    std::shared_ptr<TPDFSelection> m_currentSelection;
    std::weak_ptr<TPDFSelection> m_primarySelection;  // the selection last offered as X11's PRIMARY
    std::shared_ptr<class TPDFDocumentTextReader> m_selectAllReader;  // a Select All under way
    void cancelSelectAll();
    std::vector<std::shared_ptr<TPDFSelection>> m_highlightedSelections;
    QPointer<TPDFViewHighlightedSelectionView> m_highlightedSelectionView;
    std::weak_ptr<TPDFPage> m_highlightHostPage;
    void dropReusedHighlightBox();
    std::function<bool(const QUrl&)> m_urlOpener;
    std::weak_ptr<TPDFPage> m_mouseDownPage;
    std::weak_ptr<TPDFWidgetAnnotation> m_keyboardField;
    // The fields that take input (those with an editor, check boxes and radio buttons) in the
    // pages' tab order; `from` is among them even when it is read-only or hidden.
    std::vector<std::shared_ptr<TPDFWidgetAnnotation>> inputFieldsInTabOrder(const std::shared_ptr<TPDFAnnotation>& from) const;
    // The next (previous) button of the radio button's group, round from the last to the first,
    // turned on and given the keyboard.
    void chooseNextRadioButton(const std::shared_ptr<TPDFButtonWidgetAnnotation>& button, bool forward);
    QPointF m_mouseDownPagePoint;
    bool m_isDragging = false;
    // Clicks counted by the view itself: a press soon after the previous one, near it, counts on.
    int m_clickCount = 0;
    qint64 m_lastPressTime = 0;
    QPointF m_lastPressPoint;
};
