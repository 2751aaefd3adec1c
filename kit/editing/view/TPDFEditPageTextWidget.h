#pragma once

#include "editing/view/TPDFCurorLayer.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditMouseDrag.h"
#include "view/TPDFEditPageView.h"

#include "platform/ResponderChain.h"

#include "edit/VTQPDFEditCharItem.h"
#include "edit/VTQPDFEditCharPlace.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QTextCharFormat>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CEditAttributes;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class TPDFEditImageArea;
class TPDFEditTextArea;
class QContextMenuEvent;
class QMenu;
class TPDFEditAddBlockOverlay;
class TPDFEditPageCell;
class TPDFEditingConfig;
class TPDFSelection;
struct VTQPDFEditSelection;
class VTQPDFEditArea;
class VTQPDFEditImageArea;
class VTQPDFEditPage;

// The page editing view: a transparent widget over the whole edit cell that draws the editing
// overlay and keeps the caret and the text selection of the first selected area. No text lives
// in Qt. Its own space is y down (the page seen from the top left); page space is reached
// through the page's transform for the view's display box into the widget's rectangle.
class TPDFEditPageTextWidget : public QWidget, public TPDFEditPageTextView, public orlo::Responder {
    Q_OBJECT
public:
    static constexpr int kBlinkInterval = 500;  // milliseconds

    explicit TPDFEditPageTextWidget(QWidget* parent = nullptr);
    ~TPDFEditPageTextWidget() override;

    TPDFEditPageCell* pageView() const { return m_pageView; }
    void setPageView(TPDFEditPageCell* cell) { m_pageView = cell; }
    TPDFView* pdfView() const;
    std::shared_ptr<TPDFPage> page() const;

    // --- caret and character state ---
    const std::optional<VTQPDFEditCharItem>& selectCharItem() const { return m_selectCharItem; }
    // Puts the caret there; typing after it is a new undo step.
    void setSelectCharItem(const VTQPDFEditCharItem& item);
    void clearSelectCharItem() override;
    const std::optional<VTQPDFEditCharRange>& selectCharRange() const { return m_selectCharRange; }
    // Stores the range as given and, for a text area, one line selection per engine line frame.
    void setSelectCharRange(const VTQPDFEditCharRange& range);
    void setSelectSelection(const VTQPDFEditSelection& selection);
    void clearSelectCharRange() override;
    void endEditing();
    bool isEditable() const override { return m_editable; }
    bool shouldDrawInsertionPoint() const;
    QPointF insertionPoint() const { return m_insertionPoint; }
    void setInsertionPoint(const QPointF& point) { m_insertionPoint = point; }
    QPointF textContainerOrigin() const { return m_insertionPoint; }
    QFont textFont() const { return m_font; }
    // Clear until a caller gives one: the page's text is drawn by the engine, not by this view.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    // What typed text would take (font, text and background colour); the input method's font.
    const QTextCharFormat& typingAttributes() const { return m_typingAttributes; }
    // Passes the new attributes through textViewShouldChangeTypingAttributes and keeps the answer.
    void setTypingAttributes(const QTextCharFormat& attributes);
    // The new attributes, with the page view's editing text colour, background colour and font
    // size (when above 0, the same font at that size) put over them where set.
    QTextCharFormat textViewShouldChangeTypingAttributes(const QTextCharFormat& oldAttributes,
                                                         const QTextCharFormat& newAttributes) const;
    TPDFCurorLayer* cursorLayer() const { return m_cursorLayer; }
    const QTimer& debounceTimer() const { return m_debounceTimer; }
    void debounceUpdateInsertionPointStateAndRestartTimer();
    void updateInsertionPointStateAndRestartTimerInternal();
    void textViewCursorRefresh();
    void stopCursorBlinking();
    // Losing the keyboard stops and hides the caret; the caret item stays, and the caret blinks
    // there again when the keyboard comes back.
    void resignFirstResponder();
    // A length that looks the same on screen at every zoom, in page units.
    double relativeFloat(double length) const;

    // --- drag state, read by the overlay ---
    const std::vector<std::shared_ptr<TPDFEditArea>>& selectEditAreas() const { return m_selectEditAreas; }
    void setSelectEditAreas(const std::vector<std::shared_ptr<TPDFEditArea>>& areas) { m_selectEditAreas = areas; }
    QRectF selectBounds() const { return m_selectBounds; }
    void setSelectBounds(const QRectF& bounds) { m_selectBounds = bounds; }
    const std::vector<QPointF>& dragHoverPoints() const { return m_dragHoverPoints; }
    void setDragHoverPoints(const std::vector<QPointF>& points) { m_dragHoverPoints = points; }
    QRectF dragHoverRect() const { return m_dragHoverRect; }
    void setDragHoverRect(const QRectF& rect) { m_dragHoverRect = rect; }
    int64_t copyCount() const { return m_copyCount; }
    void setCopyCount(int64_t count) { m_copyCount = count; }

    // --- redraws ---
    void setNeedsDisplayPageRect(const QRectF& cellRect);
    void setNeedsDisplayPage() override;
    void changeDocuemnt();
    // The region to redraw after an area went from `last` to `bounds` (page space): the union
    // of both in cell space, grown by 5 screen points; the area's bounds become `bounds`.
    QRectF transformWithLastBounds(const QRectF& last, const QRectF& bounds, const std::shared_ptr<TPDFEditArea>& area);

    // --- overlay geometry ---
    double editAreaOffset() const;
    QRectF editingAreaSelectionBounds() const;
    static QRectF boundingBoxForPoints(const QList<QPointF>& points);
    // Page space into widget space, for the view's display box.
    QTransform pageTransform() const;

    // --- overlay drawing, in page space ---
    void drawOverlay(QPainter* painter);
    void drawRotatedSelection(const std::shared_ptr<TPDFSelection>& line, QPainter* painter);
    void drawMoveRectWithContent(QPainter* painter);
    void drawOuterFrameLineWithBounds(const QRectF& bounds, QPainter* painter, bool isIncludeText, bool supptLineDash);
    void drawDotWithBounds(const QRectF& bounds, QPainter* painter, bool isIncludeText, int64_t rotation);
    void drawDotWithContent(QPainter* painter, const QRectF& square);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // --- areas by call (TPDFEditPageAreas.cpp) ---
    void moveEditArea(const Area& area, const QPointF& offset) override;
    void setBoundsEditArea(const Area& area, const QRectF& bounds) override;
    void removeWithEditArea(const Area& area) override;
    void moveToplevelWitheEditingArea(const Area& area) override;
    void endEditIsRemoveBlock() override;
    static QString randomString();
    static QSizeF getSizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize);

    // --- hit testing (TPDFEditPageHitTest.cpp); points and rectangles in page space ---
    // A point of the widget in page space, and in unzoomed view points (y down).
    QPointF pagePointForWidgetPoint(const QPointF& point) const;
    QPointF viewPointForWidgetPoint(const QPointF& point) const;
    TPDFEditResizeHandle resizeHandleForPoint(const QPointF& point, const QRectF& bounds, double scale,
                                              bool isTextArea) const;
    QRectF editingAreaSelectionWithOutOffSetBounds() const;
    std::vector<QPointF> dragHoverPointsForRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page,
                                                TPDFEditResizeHandle handle) const;
    // The area a press or the hover finds; a new wrapper unless it is a selected area in crop mode.
    Area editAreAtPoint(const QPointF& point);
    // The area the context menu finds.
    Area geteditAreaWithPoint(const QPointF& point);

    // --- the mouse (TPDFEditPageMouse.cpp) ---
    // Shift, Ctrl, Alt and Meta of the modifiers as the mask 0x1E0000 keeps them (Ctrl in the
    // place of Command).
    static uint64_t standardModifierFlags(Qt::KeyboardModifiers modifiers);
    Area doSelectEditAreaWithPoint(const QPointF& point);
    bool doSelectMultipleEditAreaWithPoint(const QPointF& point);
    void doMutResizeDragOffsetPoint(const QPointF& offset, TPDFEditResizeHandle handle);
    // The rectangle of a move or resize of the area from the press point (unzoomed view points).
    QRectF doResizeEditingAreaWithEvent(const QPointF& viewPoint, const QPointF& fromPoint, const QRectF& originalBounds,
                                        const Area& area, TPDFEditResizeHandle handle);
    // Drags of the first selected area by a handle the caller chose, from its press; the moves
    // and the release that follow reach this view.
    void mouseBlockDragged(const QMouseEvent& press, TPDFEditResizeHandle handle);
    void cropMouseBlockDragged(const QMouseEvent& press, TPDFEditResizeHandle handle);
    // Characters from the caret to the pointer, in a text area with a caret.
    void doMouseSelectDragged(const QMouseEvent& press, const Area& area);
    // Waits for the release and tells whether the mouse was dragged before it.
    void doDragMouseWithEvent(std::function<void(bool dragged)> done);
    bool isDragging() const { return m_drag != nullptr; }
    // Ends a drag as a release would, but changes nothing: areas, crops and the band go back.
    void cancelDrag();

    // --- keys and typed text (TPDFEditPageKeys.cpp) ---
    static bool isSelectAllShortcut(const QKeyEvent& event);
    // Typed at the caret, or over the range; what is typed on from there is the same undo step.
    void insertText(const QString& text);
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();
    void deleteBackward();
    // Deletes the range, or the character after the caret.
    void deleteForward();

    // --- selection queries and new text areas (TPDFEditPageNewText.cpp); page space ---
    bool isSelecteditAreaWithPoint(const QPointF& point) const override;
    bool isSelectEditCharRange() const override;
    bool isSelecteditAreaNotEdit() const override;
    QString editingSelectionString() const override;
    std::shared_ptr<TPDFEditTextArea> addEditTextWithRect(const QRectF& rect, const QFont& font,
                                                          const std::optional<QColor>& color);
    std::shared_ptr<TPDFEditTextArea> addEditTextWithRect(const QRectF& rect, const CEditAttributes& attributes);
    bool createEmptyStringBounds(const QRectF& rect) override;
    bool createEmptyStringBounds(const QRectF& rect, const QVariantMap& attributes) override;
    bool createStringBounds(const QRectF& rect, const CEditAttributes& attributes) override;
    void jumpLoction(int64_t location, bool isSelectRanage) override;
    // Ctrl+Home and Ctrl+End: the caret to the start or end of the whole text, or the selection
    // extended there.
    void jumpToTextEnd(bool end, bool extend);

    // --- text attributes and opacity (TPDFEditPageAttributes.cpp) ---
    double currentSelectionFontSizeWithTextArea(const Area& area) override;
    double currentSelectionFontSizeByRangeEditArea(const Area& area) override;
    void setCurrentSelectionFontSize(double size, const Area& area, bool isAutoSize) override;
    std::optional<QColor> currentSelectionFontColorWithTextArea(const Area& area) override;
    std::optional<QColor> currentSelectionFontColorByRangeEditArea(const Area& area) override;
    void setCurrentSelectionFontColor(const std::optional<QColor>& color, const Area& area) override;
    std::optional<QString> currentSelectionFontNameWithTextArea(const Area& area) override;
    std::optional<QString> currentSelectionFontNameByRangeEditArea(const Area& area) override;
    void setCurrentSelectionFontName(const std::optional<QString>& name, const Area& area) override;
    bool setEditSelectionCFont(const std::optional<TPDFFont>& font, const Area& area) override;
    bool setCurrentSelectionIsItalic(bool italic, const Area& area) override;
    bool isItalicCurrentSelectionWithTextArea(const Area& area) override;
    bool isItalicCurrentSelectionByRangeArea(const Area& area) override;
    bool isItalicCurrentSelectionByRangeEditArea(const Area& area) override;
    bool setCurrentSelectionIsBold(bool bold, const Area& area) override;
    bool isBoldCurrentSelectionWithTextArea(const Area& area) override;
    bool isBoldCurrentSelectionByRangeTextArea(const Area& area) override;
    bool setCurrentSelectionShowUnderline(bool underline, const Area& area) override;
    bool isUnderlineCurrentSelectionByRangeEditArea(const Area& area) override;
    bool setCurrentSelectionIsShowStrikeout(bool strikeout, const Area& area) override;
    bool isStrikeoutCurrentSelectionByRangeEditArea(const Area& area) override;
    int64_t currentSelectionAlignmentWithTextArea(const Area& area) override;
    int64_t currentSelectionAlignmentByRangeEditArea(const Area& area) override;
    void setCurrentSelectionAlignment(int64_t alignment, const Area& area) override;
    double opacityForEditArea(const Area& area) override;
    double opacityByRangeForEditArea(const Area& area) override;
    void setOpacityEditArea(const Area& area, double opacity) override;

    // --- pictures (TPDFEditPageImages.cpp); rectangles in page space ---
    bool createImagePath(const QString& path, const QRectF& rect) override;
    bool createImage(const QImage& image, const QRectF& rect) override;
    std::shared_ptr<TPDFEditImageArea> addEditBlockImagetWithRect(const QRectF& rect, const QString& path);
    bool replaceEditImageArea(const Area& area, const QString& path) override;
    bool replaceEditImageArea(const Area& area, const QString& path, const QRectF& rect) override;
    bool replaceNewImageArea(const Area& area, const QString& path, const QRectF& rect);
    std::shared_ptr<TPDFEditImageArea> replaceEditBlockImaget(const Area& area, const QRectF& rect, const QString& path);
    bool replaceEditImageArea(const Area& area, const QImage& image, const QRectF& rect) override;

    // --- crop, extraction and transforms (TPDFEditPageImageTransforms.cpp) ---
    void enterCropWithEditImageArea(const Area& area) override;
    void enterCropWithEditPathArea(const Area& area);
    void exitCropWithEditImageArea(const Area& area) override;
    void exitCropWithEditPathArea(const Area& area);
    // Leaves crop mode of an area and tells the delegate, with no check of the selection: a
    // press on another area leaves the crop of the area it replaces as first.
    void exitCrop(const Area& area);
    bool resetCropWithEditImageArea(const Area& area) override;
    bool resetCropWithEditPathArea(const Area& area);
    void cropEditImageArea(const Area& area, const QRectF& bounds) override;
    void cropEditPathArea(const Area& area, const QRectF& bounds);
    // Never overwrites a file: a path where one exists is refused.
    bool extractImageWithEditImageArea(const Area& area, const QString& path) override;
    bool horizontalMirrorWithEditImageArea(const Area& area) override;
    bool verticalMirrorWithEditImageArea(const Area& area) override;
    // The angle goes to the engine truncated toward zero to whole degrees.
    bool rotateWithEditImageArea(const Area& area, double degrees) override;
    double getRotateWithEditImageArea(const Area& area) override;
    void scaleWithEditImageArea(const Area& area, double scaleX, double scaleY) override;

    // --- undo, redo and delete (TPDFEditPageHistory.cpp) ---
    // One undo takes back the engine steps of the last action on this page, however many
    // areas are selected; with nothing to undo it beeps and changes nothing.
    void undo() override;
    void redo() override;
    void deleteSelection();
    void deleteEditTextItemAction() override { deleteSelection(); }

    // --- copy, cut, paste and select all (TPDFEditPageClipboard.cpp) ---
    void copy() override;
    void cut();
    void cutEditTextItemAction() override { cut(); }
    void selectAll() override;
    void selectAllWithEditingArea(const Area& area) override;
    // A point (page space) other than (0, 0) is where the paste lands; otherwise the visible
    // centre of the view, shifted by 5 for every paste there since the last copy.
    void paste(const std::optional<QPointF>& point) override;
    void pasteMatchStyle(const std::optional<QPointF>& point) override;
    void pasteNoMatchStyle(const std::optional<QPointF>& point) override;

    // --- the context menu and validation (TPDFEditPageMenu.cpp) ---
    // The actions are children of this view until a menu takes them.
    QList<QAction*> menuItemsEditingAtPoint(const QPointF& point) override;
    // A menu of the items at the event's page point; empty without an engine page. Owned by
    // the caller.
    QMenu* menuForEvent(const QPointF& widgetPoint);
    // By action name ("copy:", "undo:" …): whether the view performs it now.
    bool validateMenuItem(const orlo::MenuItemRef& item);
    bool respondsToAction(const orlo::MenuItemRef& item) const override;
    bool validateAction(QAction& action) override;
    void performAction(QAction& action) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Tab is typed while there is a caret, not a move of the keyboard focus.
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // A move by a row of the table of location codes and text ends.
    void jumpBy(size_t location, bool isSelectRanage);
    std::shared_ptr<TPDFEditingConfig> config() const;
    double zoom() const;
    std::shared_ptr<TPDFEditArea> firstEditingArea() const;
    void tellSelectCharChanged();
    // The view's font, and with it the typing attributes' font.
    void setTextFontSize(double size);
    void releaseColorPanel();
    void drawAreaFrames(QPainter* painter);
    void drawCropSelection(QPainter* painter, const QRectF& crop, const QRectF& bounds);
    void drawSingleSelection(QPainter* painter, const std::shared_ptr<TPDFEditArea>& area);
    void drawSeveralSelections(QPainter* painter);
    void drawRubberBand(QPainter* painter);
    // The mouse.
    void mouseMoved(QMouseEvent* event);
    void mouseDown(QMouseEvent* event, int clickCount);
    void doubleOrTripleClick(const Area& pressed, const Area& first, const QPointF& point, int clickCount);
    void beginAreaDrag(QMouseEvent* press, const Area& area, TPDFEditResizeHandle handle);
    void beginCropDrag(QMouseEvent* press, const Area& area, TPDFEditResizeHandle handle);
    void beginMultipleDrag(QMouseEvent* press);
    void beginRubberBand(QMouseEvent* press);
    void beginAddBlock(QMouseEvent* press, int64_t type);
    void dragMoved(QMouseEvent* event);
    void dragEnded(bool commit);
    void areaDragMoved(QMouseEvent* event);
    void areaDragEnded(bool commit);
    void multipleDragEnded(bool commit);
    void rubberBandEnded(bool commit);
    void addBlockEnded(bool commit);
    void firstResizeEnded(bool commit);
    void commitAreaBounds(const Area& area, const QRectF& original, bool move);
    void tellMobile(int stage, const QPointF& point, const std::vector<Area>& areas);
    void setCropRectOf(const Area& area, const QRectF& rect);
    void setHandleCursor(double x, double y, const QRectF& rect);
    int textRotationOf(const Area& area) const;
    // Typing and attributes.
    void refreshTextAreaBounds(const Area& area, const QRectF& last);
    bool prepareNewTextArea(const std::shared_ptr<TPDFEditTextArea>& area, const QRectF& rect, bool turnAtZero);
    void finishNewTextArea(const std::shared_ptr<TPDFEditTextArea>& area, std::optional<int64_t> alignment);
    // Pictures and history.
    bool imagesEdited() const;
    bool acceptsPictureFile(VTQPDFEditPage* edit, const QRectF& rect, const std::optional<_VTQ_RECT>& engineRect,
                            const QString& path) const;
    std::shared_ptr<TPDFEditImageArea> placeImage(VTQPDFEditImageArea* made, const QRectF& rect, bool markPage);
    bool placePictureFile(VTQPDFEditArea* replaced, const QString& path, const QRectF& rect);
    std::shared_ptr<TPDFEditImageArea> placeJpegOf(VTQPDFEditArea* replaced, const QRectF& rect, const QString& path);
    void turnForPageRotation(const Area& area);
    void step(bool back);
    // The caret drawn at the item, leaving the run of typing open (typing moved it there).
    void showCaret(const VTQPDFEditCharItem& item);
    void endTypingRun();
    // The menu's Undo and Redo step the session's history, not only this page's.
    void stepSession(bool back);
    // Paste.
    QPointF pastePoint(const std::optional<QPointF>& given, bool* isGiven);
    Area wrapPasted(VTQPDFEditArea* made, int64_t loaded, bool checkLoaded);

    TPDFEditPageCell* m_pageView = nullptr;
    std::optional<VTQPDFEditCharItem> m_selectCharItem;
    std::optional<VTQPDFEditCharRange> m_selectCharRange;
    QPointF m_insertionPoint{-1, 0};
    TPDFCurorLayer* m_cursorLayer = nullptr;  // a child widget
    QTimer m_debounceTimer;
    bool m_editable = false;
    QFont m_font;
    QColor m_textColor = Qt::transparent;
    QTextCharFormat m_typingAttributes;
    std::vector<std::shared_ptr<TPDFEditArea>> m_selectEditAreas;
    QRectF m_selectBounds;
    std::vector<QPointF> m_dragHoverPoints;
    QRectF m_dragHoverRect;
    int64_t m_copyCount = 0;
    std::unique_ptr<TPDFEditMouseDrag> m_drag;
    TPDFEditAddBlockOverlay* m_addBlockOverlay = nullptr;  // a child widget while a block is drawn
    qint64 m_lastPressTime = -1;
    QPointF m_lastPressPoint;
    int m_clickCount = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
