// The tab's keyboard and pointer input before its page view: the zoom commands, the key table the
// page view asks about every key, and the monitors that see clicks, scrolls and Escape first.
#include "document/ZQMainViewController.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "editing/model/TPDFEditArea.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "pdfview/TPDFListViewPressDispatch.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "platform/NotificationCenter.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "search/ZQBotaSearchViewController.h"
#include "shell/ZQInteractionModeProtocol.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "toolbar/ZQRightSideController.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// These are the page view's own modifier bits, the form standardPDFListViewModifierFlags gives for
// a Qt event. The rows of the table and the key's flags must both use them, or held() compares
// unlike bits.
constexpr uint64_t kCommand = kPDFListViewCommandKeyMask;
constexpr uint64_t kControl = kPDFListViewControlKeyMask;
constexpr uint64_t kOption = kPDFListViewOptionKeyMask;
constexpr uint64_t kShift = kPDFListViewShiftKeyMask;

// The caret moves of content editing.
enum CaretMove : int64_t { lineBegin = 0, lineEnd = 1, paragraphBegin = 2, paragraphEnd = 3, previousWord = 4,
                           // The numbers go to jumpEditingLoction as they stand, and the
                           // Command-arrow methods further down pass 0 to 3 as plain literals, so
                           // renumbering here alone would change what those mean.
                           nextWord = 5, lineAbove = 8, lineBelow = 9 };

// True when all bits of the mask are set; further modifiers do no harm. Command+Shift passes a
// mask of Command, and a mask of 0 passes for any key, which the rows without modifiers rely on.
bool held(uint64_t flags, uint64_t mask) { return (flags & mask) == mask; }

// The areas are selected as wholes, not edited inside.
bool areasSelectedAsWholes(TPDFListView& view) { return view.isSelecteditAreaNotEdit() && view.editStatus() != 3; }

// Sends one caret move to each text area being edited. Image and other areas fail the cast and are
// skipped, so a mixed selection still moves the carets it has.
void jumpInTextAreas(TPDFListView& view, int64_t move)
{
    // The list is held here for the whole loop, so the walk doesn't lean on the view's own list
    // while the jumps run.
    const TPDFEditAreaList areas = view.editingAreas();
    for (const auto& area : areas)
        if (std::dynamic_pointer_cast<TPDFEditTextArea>(area))
            view.jumpEditingLoction(move, area, false);
}

// The caret move of an arrow with its modifiers while editing inside a text area; none when the
// arrow moves nothing.
std::optional<int64_t> caretMoveFor(int key, uint64_t flags)
{
    const bool command = held(flags, kCommand), option = held(flags, kOption), shift = held(flags, kShift);
    switch (key) {
    case Qt::Key_Left:
        // Option is tested before Command, so Option+Command+Left moves by a word and not to the
        // start of the line.
        if (option)
            return previousWord;
        // A plain arrow gives none. arrowInEditing then jumps nowhere but still ends the key.
        return command ? std::optional<int64_t>(lineBegin) : std::nullopt;
    case Qt::Key_Right:
        if (option)
            return nextWord;
        return command ? std::optional<int64_t>(lineEnd) : std::nullopt;
    case Qt::Key_Up:
        if (!command)
            return std::nullopt;
        // Command+Up gives lineBegin, Command+Shift+Up gives lineAbove, and
        // Option+Command+Shift+Up gives paragraphBegin. Option counts here only together with
        // Shift.
        return !shift ? lineBegin : option ? paragraphBegin : lineAbove;
    case Qt::Key_Down:
        if (!command)
            return std::nullopt;
        // Mirrors Key_Up: Command+Down gives lineEnd, with Shift lineBelow, and with Shift and
        // Option paragraphEnd.
        return !shift ? lineEnd : option ? paragraphEnd : lineBelow;
    default: return std::nullopt;
    }
}

// Ink, shapes and lines take a border width from = and -.
bool takesLineWidth(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // The cast is tried type by type, and a null annotation fails all of them, so it counts as
    // taking no width.
    return std::dynamic_pointer_cast<TPDFInkAnnotation>(annotation) ||
           std::dynamic_pointer_cast<TPDFSquareAnnotation>(annotation) ||
           std::dynamic_pointer_cast<TPDFCircleAnnotation>(annotation) ||
           std::dynamic_pointer_cast<TPDFLineAnnotation>(annotation) ||
           std::dynamic_pointer_cast<TPDFPolygonAnnotation>(annotation) ||
           std::dynamic_pointer_cast<TPDFPolylineAnnotation>(annotation);
}

// Built afresh for one key press and passed to the row's functions. The rows' lambdas capture
// nothing, so whatever they need has to come from here.
struct KeyContext {
    ZQMainViewController& tab;
    TPDFListView& view;
    int key;
    uint64_t flags;
    bool has(uint64_t mask) const { return held(flags, mask); }
};

// One row of the key table: the key (0 any), the modifiers that must be held, those that must
// not, a further condition, and the action, whose answer ends the walk (none goes on).
struct KeyRow {
    // An empty list matches any key; otherwise one match is enough.
    std::vector<int> keys;
    // All of these must be held. Other modifiers may be held too unless `without` names them, so a
    // row with 0 here also takes the key with Command or Shift.
    uint64_t modifiers = 0;
    // One of these bits being held is enough to rule the row out.
    uint64_t without = 0;
    // Null means no further condition.
    bool (*when)(const KeyContext&) = nullptr;
    // Must be set in each row, since the walk calls it without a check. True lets the page view go
    // on with the key, false ends it here, and none tries the rows below.
    std::optional<bool> (*act)(KeyContext&) = nullptr;
};

// The edit commands call this after changing the text or the crop, so that the right panel reads
// the new values. Without a right side there is nothing to reload.
void reloadEditPanel(ZQMainViewController& tab)
{
    if (ZQRightSideController* right = tab.rightSideController())
        right->reloadEditTextProperty();
}

// Goes through the toolbar, as a click would, so that the tool and its button change together.
// Does nothing before the toolbar exists.
void selectToolbarItem(ZQMainViewController& tab, const char* identifier)
{
    if (ZQPDFToolbarController* toolbar = tab.pdfToolbarController())
        toolbar->selectItem(QString::fromLatin1(identifier));
}

bool editing(const KeyContext& c) { return c.view.isEditing(); }

// Turns the page by arrow where the page has no room to scroll in that direction, and leaves the
// key to the page view otherwise.
std::optional<bool> pageByArrowOutsideEditing(KeyContext& c)
{
    const bool horizontal = c.key == Qt::Key_Left || c.key == Qt::Key_Right;
    const bool back = c.key == Qt::Key_Left || c.key == Qt::Key_Up;
    // Left and Right look at the horizontal bar alone; Up and Down also give way when pages run
    // on, since scrolling then reaches the next page by itself. With single pages and no bars,
    // Down goes to the next page and answers false.
    if (horizontal ? c.tab.pdfViewCanHorizontalScroll()
                   : (c.view.isPageContinuous() || c.tab.pdfViewCanVerticalScroll()))
        return true;
    if (back ? c.view.canGoToPreviousPage() : c.view.canGoToNextPage()) {
        back ? c.view.goToPreviousPage() : c.view.goToNextPage();
        return false;
    }
    // At the first or last page nothing was turned, so the page view still gets the key.
    return true;
}

// Space pages down and Shift+Space up: a screenful while the pages run on, a page otherwise,
// and the next page once the last screenful is reached.
void pageBySpace(TPDFListView& view, bool back)
{
    TPDFScrollView* scroll = view.documentView();
    QScrollBar* bar = scroll ? scroll->verticalScrollBar() : nullptr;
    if (view.isPageContinuous() && bar && bar->maximum() > 0) {
        // The bar stops at its ends, so an unchanged value means there was nothing left to scroll.
        // With a range of 0 to 1000, a page step of 400 and the value at 800, the first Space goes
        // to 1000 and the second, finding no change, turns the page.
        const int before = bar->value();
        bar->triggerAction(back ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
        if (bar->value() != before)
            return;
    }
    if (back ? view.canGoToPreviousPage() : view.canGoToNextPage())
        back ? view.goToPreviousPage() : view.goToNextPage();
}

// Three cases in order: no areas, so arrows turn pages; areas selected as wholes, so arrows move
// them; a caret in text, so arrows with modifiers jump.
std::optional<bool> arrowInEditing(KeyContext& c)
{
    TPDFListView& v = c.view;
    if (v.editingAreaList().empty()) {
        switch (c.key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (!c.tab.pdfViewCanHorizontalScroll()) {
                if (c.key == Qt::Key_Left && v.canGoToPreviousPage())
                    v.goToPreviousPage();
                else if (c.key == Qt::Key_Right && v.canGoToNextPage())
                    v.goToNextPage();
            }
            return false;
        case Qt::Key_Up:
            if (v.isPageContinuous() || c.tab.pdfViewCanVerticalScroll())
                return true;
            if (!v.canGoToPreviousPage())
                return true;
            v.goToPreviousPage();
            return false;
        // Down is the one key left, because the row that calls this lists just the four arrows.
        default:
            if (v.isPageContinuous())
                return true;
            if (!c.tab.pdfViewCanVerticalScroll() && v.canGoToNextPage())
                v.goToNextPage();
            return false;
        }
    }
    if (areasSelectedAsWholes(v)) {
        // Each press moves by 5 units. Up adds to y, because page space grows upwards, unlike
        // widget coordinates.
        const QPointF step = c.key == Qt::Key_Left ? QPointF(-5, 0) : c.key == Qt::Key_Right ? QPointF(5, 0)
                           : c.key == Qt::Key_Up   ? QPointF(0, 5)
                                                   : QPointF(0, -5);
        // Taken once before the moves, so that each area selected at the key press moves exactly
        // one step even if the view's list changes meanwhile.
        const TPDFEditAreaList areas = v.editingAreas();
        for (const auto& area : areas)
            v.moveEditArea(area, step);
        return false;
    }
    // Reached with areas present and not selected as wholes, so the arrow belongs to the text. The
    // key ends here whether or not a caret move was found.
    if (const std::optional<int64_t> move = caretMoveFor(c.key, c.flags))
        jumpInTextAreas(v, *move);
    return false;
}

// The tools Escape leaves by clicking their toolbar item again.
struct EscapeTool {
    // Both modes must match before the identifier is used. A new entry needs the identifier of the
    // very item that started the tool, since selecting another one would switch tools instead.
    ZQPDFToolsMode mode;
    ZQPDFSubToolMode subTool;
    const char* identifier;
};
constexpr EscapeTool kEscapeTools[] = {
    {ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop, "ZQPDFToolbar_edit_crop_Identifier"},
    {ZQPDFToolsMode::scan, ZQPDFSubToolMode::scanImageCorrection, "ZQPDFToolbar_scan_imageCorrection_Identifier"},
    {ZQPDFToolsMode::scan, ZQPDFSubToolMode::scanExtractText, "ZQPDFToolbar_scan_extractText_Identifier"},
    {ZQPDFToolsMode::tools, ZQPDFSubToolMode::toolsExtractText, "ZQPDFToolbar_tools_ExtractText_Identifier"},
};

// The last Escape row, after those for cropping and area selection. Its steps don't exclude each
// other: one press can leave the slide show, close an edit pop-up, leave read mode and drop a text
// selection.
std::optional<bool> escapeChain(KeyContext& c)
{
    ZQMainViewController& tab = c.tab;
    if (ZQInteractionModeProtocol::viewCanExitPresentation(&c.view))
        tab.exitFullScreen();
    if (ZQContentEditCallbacks* edit = tab.contentEditing())
        edit->toggleClosePopUIWindow();
    if (tab.viewManager()->isPDFReadMode())
        tab.exitPDFReadMode();
    tab.leftSideViewCancelSelect();
    // A reference, not a copy, so the loop compares the modes as they are after the steps above,
    // which may have changed them.
    const ZQPDFViewManager& state = *tab.viewManager();
    for (const EscapeTool& tool : kEscapeTools)
        if (state.toolMode() == tool.mode && state.subToolMode() == tool.subTool) {
            // Leaving a tool uses up the key. With no tool to leave, the page view gets Escape as
            // well, whatever was closed above.
            selectToolbarItem(tab, tool.identifier);
            return false;
        }
    return true;
}

// Control+Command with a tool key: the markup tool of the toolbar manager's item.
ZQPDFToolbarManager::Button markupToolFor(const ZQPDFToolbarManager& m, int key)
{
    switch (key) {
    case Qt::Key_H: return m.highlightProperty;
    case Qt::Key_U: return m.UnderlineProperty;
    case Qt::Key_V: return m.wavelineProperty;
    case Qt::Key_S: return m.strikethroughProperty;
    case Qt::Key_T: return m.textProperty;
    case Qt::Key_N: return m.noteProperty;
    case Qt::Key_P: return m.penProperty;
    case Qt::Key_E: return m.eraserProperty;
    case Qt::Key_R: return m.rectangleProperty;
    case Qt::Key_O: return m.circleProperty;
    case Qt::Key_A: return m.arrowProperty;
    case Qt::Key_L: return m.lineProperty;
    default: return nullptr;
    }
}

void enterMarkup(ZQMainViewController& tab)
{
    // Selects the item only from another mode, so a tool key pressed inside markup doesn't select
    // it a second time.
    if (tab.viewManager()->toolMode() != ZQPDFToolsMode::markup)
        selectToolbarItem(tab, "ZQPDFToolbar_Markup_Identifier");
}

// Runs after enterMarkup in the markup rows, because the item belongs to the second bar, which has
// to be the markup one by then.
void clickSecondaryItem(ZQMainViewController& tab, const ZQToolbarItem& item)
{
    if (ZQPDFToolbarController* toolbar = tab.pdfToolbarController())
        toolbar->secondToolBar.itemClicked(item);
}

// Decides whether the page view may go on and delete. True leaves the removal to it; false means
// the owner's permission was asked for or an unfinished click was handled.
std::optional<bool> deleteKey(KeyContext& c)
{
    ZQMainViewController& tab = c.tab;
    TPDFListView& view = c.view;
    const std::shared_ptr<TPDFDocument> pdf = view.document();
    const std::shared_ptr<TPDFAnnotation> active = view.activeAnnotation();
    // The answer about the permission may come after the view is gone. The guarded pointer turns
    // null then, and the callback does nothing.
    QPointer<TPDFListView> target = &view;
    const auto askOwner = [&tab, pdf, target] {
        // A document that isn't there yields no URL, hence the nullopt. Only a granted permission
        // empties the active annotations.
        tab.openPermissWithUrl(pdf ? pdf->documentURL() : std::nullopt, [target](bool granted, const QString&) {
            if (granted && target)
                target->updateActiveAnnotations({});
        });
    };
    if (std::dynamic_pointer_cast<TPDFWidgetAnnotation>(active)) {
        // Removing a field changes the document, not only what is typed into it.
        if (!pdf || (pdf->allowsFormFieldEntry() && pdf->allowsDocumentChanges()))
            return true;
        askOwner();
        return false;
    }
    // Other annotations need the commenting right. This stands before the polygon step so that a
    // locked document asks first.
    if (pdf && !pdf->allowsCommenting()) {
        askOwner();
        return false;
    }
    // The cast stands before the click, so each click function runs just for its own kind. Its
    // true answer means the key was used there.
    if ((std::dynamic_pointer_cast<TPDFPolylineAnnotation>(active) && view.clickPolylineAnnotation()) ||
        (std::dynamic_pointer_cast<TPDFPolygonAnnotation>(active) && view.clickPolygonAnnotation()))
        return false;
    return true;
}

// The steps of the table, walked in order; the first row that applies answers.
const std::vector<KeyRow>& keyTable()
{
    // Built on the first call and kept. Order is part of the meaning: the guide row must come
    // first, and the narrow rows for Return and Escape must come before the general ones, which
    // would otherwise take these keys.
    static const std::vector<KeyRow> rows = {
        // No key reaches the document while a feature guide shows.
        {{}, 0, 0, [](const KeyContext& c) { const auto& shown = c.tab.keyHooks().isGuideWindowShown; return shown && shown(); },
         [](KeyContext&) -> std::optional<bool> { return false; }},
        // Content editing.
        {{Qt::Key_B}, kControl, 0, editing, [](KeyContext& c) -> std::optional<bool> {
             // The panel is reloaded after the change, so it shows the new weight and not the old
             // one.
             c.view.toggleSelectionBold();
             reloadEditPanel(c.tab);
             return false;
         }},
        {{Qt::Key_I}, kControl, 0, editing, [](KeyContext& c) -> std::optional<bool> {
             c.view.toggleSelectionItalic();
             reloadEditPanel(c.tab);
             return false;
         }},
        {{Qt::Key_Return, Qt::Key_Enter}, 0, 0, [](const KeyContext& c) { return editing(c) && c.view.isCropMode(); },
         [](KeyContext& c) -> std::optional<bool> {
             // Return applies the crop here, before the later Return rows could start a text
             // extraction or the slide show.
             c.view.applyCrop();
             reloadEditPanel(c.tab);
             return false;
         }},
        {{Qt::Key_Escape}, 0, 0, [](const KeyContext& c) { return editing(c) && c.view.isCropMode(); },
         [](KeyContext& c) -> std::optional<bool> {
             // Escape leaves the crop and ends, so the same press doesn't run escapeChain too.
             c.view.exitCropMode();
             reloadEditPanel(c.tab);
             return false;
         }},
        {{Qt::Key_C}, kOption | kCommand, 0, editing, [](KeyContext& c) -> std::optional<bool> {
             // With no area or several selected the walk goes on. No later row takes C, so the
             // page view gets the key in the end.
             if (c.view.selectedEditTextAreas().size() != 1)
                 return std::nullopt;
             // With the caret inside the one text area nothing is copied, yet the key still ends
             // here.
             if (c.view.isSelecteditAreaNotEdit())
                 c.view.copyEditAreaAction();
             return false;
         }},
        {{Qt::Key_V}, kOption | kCommand, 0, editing, [](KeyContext& c) -> std::optional<bool> {
             if (c.view.isSupportPastMatchStyle())
                 c.view.pasteEditAreaMatchStyleActionWith(std::nullopt);
             return false;
         }},
        // Area selection for text extraction.
        {{Qt::Key_Escape}, 0, 0,
         [](const KeyContext& c) { return c.view.toolMode() == 12 && c.view.selectionRect() != QRectF(); },
         [](KeyContext& c) -> std::optional<bool> {
             // The row needs a selection, so the first Escape clears it and a second one finds it
             // empty and reaches escapeChain, which leaves the tool.
             c.view.setAreaSelection(QRectF(), TPDFListView::kNotFound);
             if (const auto& close = c.tab.keyHooks().closePopOperationWindow)
                 close();
             // Repaints after the rectangle is gone; the old outline would stay on the pages
             // otherwise.
             c.view.setNeedsDisplayForVisiblePages();
             return false;
         }},
        {{Qt::Key_Return, Qt::Key_Enter}, 0, 0, [](const KeyContext& c) { return c.view.toolMode() == 12; },
         [](KeyContext& c) -> std::optional<bool> {
             // Hooks are optional throughout the table. Without this one Return still ends here
             // and so can't start the slide show.
             if (const auto& ocr = c.tab.keyHooks().startSelectionRectOCRWithRect)
                 ocr(c.view.currentSelectionRect());
             return false;
         }},
        {{Qt::Key_B}, kCommand, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             // The hook takes the place of the tab's own method. One of the two runs, never both,
             // so a page isn't bookmarked twice.
             if (const auto& add = c.tab.keyHooks().addBookmarkForCurrentPage)
                 add();
             else
                 c.tab.addBookmarkForCurrentPage();
             return false;
         }},
        {{Qt::Key_A}, kOption | kCommand, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             const int64_t mode = c.view.toolMode();
             // Other modes, or a view with no current page, select nothing, but the shortcut is
             // still used up.
             if ((mode == 0 || mode == 4 || mode == 6 || mode == 9) && c.view.currentPage()) {
                 if (const auto& select = c.tab.keyHooks().selectAllAnnotationsOfCurrentPage)
                     select(mode);
                 else if (mode == 6)
                     c.tab.selectAllFormAnnotationWithCurrentPage(c.view.currentPage());
                 else if (mode == 9)
                     c.tab.selectAllRedactAnnotationWithCurrentPage(c.view.currentPage());
                 else
                     c.tab.selectAllNomerAnnotationWithCurrentPage(c.view.currentPage());
                 // The repaint is needed on either path, the hook's or the tab's, to show the new
                 // selection.
                 c.view.setNeedsDisplayAnnotationViewForVisiblePages();
             }
             return false;
         }},
        {{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}, 0, 0,
         [](const KeyContext& c) { return !editing(c); }, pageByArrowOutsideEditing},
        {{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}, 0, 0, editing, arrowInEditing},
        {{Qt::Key_Return, Qt::Key_Enter}, 0, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             // Return in these two states never starts the slide show: it crops the selected
             // images if there are any being edited and then goes on to the page view.
             const int64_t adding = c.view.shouAddEditAreaType();
             if (adding == 1 || adding == 2) {
                 if (c.view.isEditImage())
                     c.tab.menuItemEditingClick_CropImageWithSender();
                 return true;
             }
             // The jump to page index 0 comes before the toggle, so the slide show opens on the
             // first page. Plain Return starts from the current one.
             if (c.has(kCommand) && c.has(kShift))
                 c.view.goToPageIndex(0, false);
             c.tab.togglePresentation();
             return true;
         }},
        {{Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5}, kOption, 0, nullptr,
         [](KeyContext& c) -> std::optional<bool> {
             // Qt's digit keys are consecutive, so the difference is an index from 0: Option+3
             // gives 2.
             c.tab.updatePDFViewToolsType(c.key - Qt::Key_1);
             return true;
         }},
        {{Qt::Key_Escape}, 0, 0, nullptr, escapeChain},
        {{Qt::Key_Space}, 0, kCommand | kOption | kControl, nullptr, [](KeyContext& c) -> std::optional<bool> {
             // With the caret in an area Space is a character to type, so it goes on to the page
             // view. With areas selected as wholes, or none, it pages.
             if (editing(c) && !areasSelectedAsWholes(c.view) && !c.view.editingAreas().empty())
                 return true;
             pageBySpace(c.view, c.has(kShift));
             return false;
         }},
        {{Qt::Key_Home, Qt::Key_End}, 0, kOption | kControl | kShift, [](const KeyContext& c) { return !editing(c); },
         [](KeyContext& c) -> std::optional<bool> {
             // Already being at the end asked for turns no page, but the key still counts as used.
             if (c.key == Qt::Key_Home ? c.view.canGoToFirstPage() : c.view.canGoToLastPage())
                 c.key == Qt::Key_Home ? c.view.goToFirstPage() : c.view.goToLastPage();
             return false;
         }},
        {{Qt::Key_H, Qt::Key_U, Qt::Key_V, Qt::Key_S, Qt::Key_T, Qt::Key_N, Qt::Key_P, Qt::Key_E, Qt::Key_R,
          Qt::Key_O, Qt::Key_A, Qt::Key_L},
         kControl | kCommand, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             // Markup mode has to be on before the tool's item is clicked.
             enterMarkup(c.tab);
             clickSecondaryItem(c.tab, markupToolFor(*c.tab.toolbarManager(), c.key));
             return true;
         }},
        {{Qt::Key_Comma, Qt::Key_Period, Qt::Key_Slash}, kControl | kCommand, 0, nullptr,
         [](KeyContext& c) -> std::optional<bool> {
             enterMarkup(c.tab);
             // Clicks the measure item just when measuring is off, so that moving from Comma to
             // Period changes the kind of measurement without clicking the tool again.
             if (c.tab.viewManager()->subToolMode() != ZQPDFSubToolMode::measure)
                 clickSecondaryItem(c.tab, c.tab.toolbarManager()->measureProperty);
             // Runs after the tool is on. Comma passes 0, Period 1 and Slash 2.
             if (const auto& measure = c.tab.keyHooks().selectMeasureType)
                 measure(c.key == Qt::Key_Comma ? 0 : c.key == Qt::Key_Period ? 1 : 2);
             return true;
         }},
        {{Qt::Key_T, Qt::Key_I, Qt::Key_L}, kCommand | kShift, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             // With Control held as well, T and L match the markup row above first and never get
             // here.
             selectToolbarItem(c.tab, c.key == Qt::Key_T   ? "ZQPDFToolbar_edit_text_Identifier"
                                      : c.key == Qt::Key_I ? "ZQPDFToolbar_edit_image_Identifier"
                                                           : "ZQPDFToolbar_edit_link_Identifier");
             return true;
         }},
        // The other platform's Fn+G has no key here: F4 alone toggles the right panel.
        {{Qt::Key_F4}, 0, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             // The flag is flipped before the refresh, so the toolbar is updated with the new
             // value in place.
             c.tab.viewManager()->setShowRightSide(!c.tab.viewManager()->showRightSide());
             c.tab.refreshToolbarRightViewInfo();
             return true;
         }},
        {{Qt::Key_F}, kCommand | kShift, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             ZQMainViewController& tab = c.tab;
             // The search item is clicked only when another side bar is open, so pressing the
             // shortcut again doesn't click it away.
             if (tab.viewManager()->pdfSideBarType() != ZQPDFSidebarType::search)
                 if (ZQPDFSideBarController* strip = tab.sideBarController(); strip && strip->searchItem)
                     strip->sidebarItemClicked(strip->searchItem);
             // Looked up after the click above, which may be what brings the search pane up. Each
             // pointer is checked, as the pane or its handler may not exist yet.
             if (ZQNLeftSideViewController* left = tab.botaViewController())
                 if (ZQBotaSearchViewController* pane = left->searchViewC(); pane && pane->handdler()) {
                     // The type is set before refreshMode, which would otherwise lay the pane out
                     // for the previous one.
                     pane->handdler()->type = ZQNBotaSearchType::replace;
                     pane->refreshMode();
                 }
             return true;
         }},
        {{Qt::Key_Equal, Qt::Key_Plus, Qt::Key_Minus}, 0, 0, nullptr, [](KeyContext& c) -> std::optional<bool> {
             const auto annotations = c.view.activeAnnotations();
             // One annotation that takes no width stops the change for the whole selection. The
             // empty test is needed because all_of is true for an empty list.
             if (annotations.empty() || !std::all_of(annotations.begin(), annotations.end(), takesLineWidth))
                 return true;
             const double step = c.key == Qt::Key_Minus ? -1 : 1;
             for (const auto& annotation : annotations)
                 annotation->setBorderWidth(std::clamp(annotation->borderWidth() + step, 1.0, 18.0));
             c.view.setNeedsDisplayForVisiblePages();
             return true;
         }},
        {{Qt::Key_Backspace, Qt::Key_Delete}, 0, 0, nullptr, deleteKey},
    };
    return rows;
}

// An application-wide filter that hands events of the tab's window to the tab while the tab is
// shown; anything else passes untouched.
class ZQTabEventMonitor : public QObject {
public:
    using Body = std::function<bool(QObject*, QEvent*)>;
    ZQTabEventMonitor(QList<QEvent::Type> types, Body body) : m_types(std::move(types)), m_body(std::move(body))
    {
        // On the application, the filter sees an event before the widget it is meant for,
        // whichever widget of the process that is.
        qApp->installEventFilter(this);
    }
    ~ZQTabEventMonitor() override
    {
        // qApp is null once the application object is gone, which can come before the last tab is
        // destroyed.
        if (qApp)
            qApp->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The widget test must stay: isTabEvent casts the watched object to QWidget without a
        // check, and Qt also sends input to window objects that aren't widgets.
        if (m_busy || !watched->isWidgetType() || !m_types.contains(event->type()))
            return false;
        m_busy = true;
        const bool swallowed = m_body(watched, event);
        m_busy = false;
        return swallowed;
    }

private:
    QList<QEvent::Type> m_types;
    Body m_body;
    // An event the body sends on is not seen again.
    bool m_busy = false;
};

}  // namespace

// --- zoom commands ---------------------------------------------------------------------------------

void ZQMainViewController::selectZoom(ZQPDFZoomType type)
{
    // Without a page view nothing runs, zoomIn and zoomOut included, even if an editor's preview
    // could be zoomed.
    TPDFListView* view = listView();
    if (!view)
        return;
    switch (type) {
    case ZQPDFZoomType::autoFit: view->setAutoScales(true); break;
    case ZQPDFZoomType::fitPage: fitCurrentPageScale(*view); break;
    case ZQPDFZoomType::actualSize: refreshPDFViewZoomInfo(*view, 2); break;
    case ZQPDFZoomType::zoomIn: doZoomIn(); break;
    case ZQPDFZoomType::zoomOut: doZoomOut(); break;
    }
}

namespace {
// The view the zoom acts on: the preview of the open editor, or the page view when none is open.
// An editor without a preview gives null, and callers then do nothing rather than zoom the pages
// behind it.
TPDFView* zoomTarget(ZQMainViewController& tab)
{
    const ZQPDFEditModeType editor = tab.viewManager()->editType();
    if (editor != ZQPDFEditModeType::none) {
        const auto& preview = tab.keyHooks().editorPreview;
        return preview ? preview(editor) : nullptr;
    }
    return tab.listView();
}
}  // namespace

void ZQMainViewController::doZoomIn()
{
    // The limit is asked of the same view that gets zoomed, so a preview keeps its own range.
    if (TPDFView* view = zoomTarget(*this); view && view->canZoomIn())
        view->zoomIn();
}

void ZQMainViewController::doZoomOut()
{
    if (TPDFView* view = zoomTarget(*this); view && view->canZoomOut())
        view->zoomOut();
}

// --- small operations ------------------------------------------------------------------------------

namespace {
// Text editing: the caret is in an area, or characters are selected.
bool inTextEditing(TPDFListView& view)
{
    // The opposite of areasSelectedAsWholes, plus the test that there are areas at all. The two
    // should change together, or the table and the Command-arrow methods would disagree on what
    // counts as editing text.
    return !view.editingAreas().empty() && (!view.isSelecteditAreaNotEdit() || view.editStatus() == 3);
}
}  // namespace

// 2 is paragraphBegin in CaretMove. Outside text the same command goes to the first page.
void ZQMainViewController::keyDownEditCmdUp()
{
    if (TPDFListView* view = listView())
        inTextEditing(*view) ? jumpInTextAreas(*view, 2) : view->goToFirstPage();
}

// 3 is paragraphEnd; outside text the last page is shown.
void ZQMainViewController::keyDownEditCmdDown()
{
    if (TPDFListView* view = listView())
        inTextEditing(*view) ? jumpInTextAreas(*view, 3) : view->goToLastPage();
}

void ZQMainViewController::keyDownEditCmdLeft()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    if (inTextEditing(*view))
        jumpInTextAreas(*view, 0);
    else if (view->canGoToPreviousPage())
        view->goToPreviousPage();
}

void ZQMainViewController::keyDownEditCmdRight()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    if (inTextEditing(*view))
        jumpInTextAreas(*view, 1);
    else if (view->canGoToNextPage())
        view->goToNextPage();
}

bool ZQMainViewController::pdfViewCanHorizontalScroll() const
{
    TPDFListView* view = listView();
    TPDFScrollView* scroll = view ? view->documentView() : nullptr;
    // Judges by the bar on screen: a policy of always off rules scrolling out, and otherwise the
    // bar has to be visible. While the tab is hidden the bar isn't visible either, so the answer
    // is false.
    return scroll && scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
           scroll->horizontalScrollBar()->isVisible();
}

bool ZQMainViewController::pdfViewCanVerticalScroll() const
{
    TPDFListView* view = listView();
    TPDFScrollView* scroll = view ? view->documentView() : nullptr;
    // The same test for the vertical bar. The arrow handlers use it to choose between scrolling
    // and turning a page.
    return scroll && scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
           scroll->verticalScrollBar()->isVisible();
}

void ZQMainViewController::leftSideViewCancelSelect()
{
    TPDFListView* view = listView();
    // The empty test must stand before front(), which is undefined on an empty list. The first
    // area alone decides whether this is a text selection.
    if (!view || !view->isEditing() || view->editingAreas().empty() ||
        !std::dynamic_pointer_cast<TPDFEditTextArea>(view->editingAreas().front()))
        return;
    // The selected characters are cleared while their areas are still the editing ones; emptying
    // the areas first would leave nothing to clear them in.
    view->clearEditingSelectCharItem();
    view->updateEditingAreas({});
}

void ZQMainViewController::menuItemEditingClick_CropImageWithSender()
{
    TPDFListView* view = listView();
    // The cast also fails on a null area, so no view, no crop area and an area of another type all
    // end in the return below.
    const auto crop = view ? std::dynamic_pointer_cast<TPDFEditCropArea>(view->cropAreas()) : nullptr;
    if (!crop)
        return;
    // The one crop rectangle is applied to each selected image.
    for (const auto& area : view->selectedEditImageAreas())
        view->cropEditImageArea(area, crop->cropRect());
}

const QStringList& ZQMainViewController::fontSizes()
{
    // Built once and handed out by reference, in rising order and as text.
    static const QStringList sizes{"6",  "7",  "8",  "9",  "10", "11", "12", "13",  "14",  "15",
                                   "16", "17", "18", "24", "36", "48", "72", "96", "144", "288"};
    return sizes;
}

// --- the key table ---------------------------------------------------------------------------------

bool ZQMainViewController::PDFListViewKeyDownIsContinue(TPDFListView* view, QKeyEvent* event)
{
    // With nothing to judge, the page view is left to go on as usual.
    if (!view || !event)
        return true;
    // The modifiers are turned into the page view's bits once, and each row is compared with the
    // result.
    KeyContext context{*this, *view, event->key(), standardPDFListViewModifierFlags(event->modifiers())};
    for (const KeyRow& row : keyTable()) {
        if (!row.keys.empty() && std::find(row.keys.begin(), row.keys.end(), context.key) == row.keys.end())
            continue;
        if (!held(context.flags, row.modifiers) || (context.flags & row.without) != 0)
            continue;
        // Asked last, after the key and modifiers fit, so the conditions may call into the view
        // without running for each unrelated key.
        if (row.when && !row.when(context))
            continue;
        // A row that answers none has passed the key on. The first real answer, true or false,
        // ends the walk.
        if (const std::optional<bool> answer = row.act(context))
            return *answer;
    }
    // No row took the key, so ordinary typing and unlisted shortcuts reach the page view.
    return true;
}

void ZQMainViewController::PDFListViewCancelKeyDownContinue(TPDFListView* view)
{
    if (view && ZQInteractionModeProtocol::viewCanExitPresentation(view))
        exitFullScreen();
    // The hook toggles, so the state has to be asked first; otherwise Escape in a normal window
    // would put it into full screen. Both hooks must be set.
    if (m_keyHooks.isWindowFullScreen && m_keyHooks.isWindowFullScreen() && m_keyHooks.toggleWindowFullScreen)
        m_keyHooks.toggleWindowFullScreen();
    // Keyed by the sub-tool alone, unlike the Escape tools of the key table, which also compare
    // the main mode.
    static const QMap<ZQPDFSubToolMode, const char*> tools{
        {ZQPDFSubToolMode::toolsOCR, "ZQPDFToolbar_tools_OCR_Identifier"},
        {ZQPDFSubToolMode::toolsExtractText, "ZQPDFToolbar_tools_ExtractText_Identifier"},
        {ZQPDFSubToolMode::scanExtractText, "ZQPDFToolbar_scan_extractText_Identifier"},
        {ZQPDFSubToolMode::scanOCR, "ZQPDFToolbar_scan_OCR_Identifier"},
    };
    // A sub-tool not in the map gives null, and nothing is clicked.
    if (const char* identifier = tools.value(m_viewManager->subToolMode(), nullptr))
        selectToolbarItem(*this, identifier);
}

namespace {
// Tells the tab each time its view is shown in a window. It has no meta-object of its own, so it
// is found again by its object name.
constexpr const char* kAppearWatcherName = "ZQAppearWatcher";
class ZQAppearWatcher : public QObject {
public:
    // The view is the parent, so the watcher is destroyed with it and needs no other owner.
    ZQAppearWatcher(QWidget* view, std::function<void()> appeared, std::function<void()> disappeared)
        : QObject(view), m_appeared(std::move(appeared)), m_disappeared(std::move(disappeared))
    {
        setObjectName(QString::fromLatin1(kAppearWatcherName));
        view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_appeared();
        else if (event->type() == QEvent::Hide)
            m_disappeared();
        // Only listens: the view has to receive its show and hide events as usual.
        return false;
    }

private:
    std::function<void()> m_appeared;
    std::function<void()> m_disappeared;
};
}  // namespace

void ZQMainViewController::setupKeyHandling(TPDFListView&)
{
    // The page view's keys reach the table through the tab's page-view answers.
    // The monitors act only while the tab is shown, so they may go in now; each later showing of
    // the tab puts them in again.
    if (QWidget* own = this->view(); own && !own->findChild<QObject*>(QString::fromLatin1(kAppearWatcherName), Qt::FindDirectChildrenOnly))
        new ZQAppearWatcher(own, [this] { viewDidAppear(); }, [this] { hideBetaInvitationPopWindow(); });
    // Called at once too, because a view that is already shown sends no further Show event for the
    // new watcher to see.
    viewDidAppear();
}

// --- the monitors ----------------------------------------------------------------------------------

namespace {
// The event belongs to the tab: to its window, or to the window its page view is shown in (the
// slide show's), and the tab is the one shown there. A hidden tab keeps its window.
bool isTabEvent(ZQMainViewController& tab, QObject* watched)
{
    // The monitor has already dropped objects that aren't widgets, so this cast holds.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* window = widget->window();
    QWidget* view = tab.view();
    TPDFListView* pages = tab.listView();
    // Tabs can share a window, so the same window isn't enough: the visible test picks out the tab
    // in front.
    if (view && view->window() == window && view->isVisible())
        return true;
    return pages && pages->window() == window && pages->isVisible();
}
}  // namespace

void ZQMainViewController::addEventMonitor()
{
    // The old monitor goes before the new one is made, so two are never installed together and no
    // click turns two pages.
    removeEventMonitor();
    m_eventMonitor = std::make_unique<ZQTabEventMonitor>(
        QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::Wheel},
        [this](QObject* watched, QEvent* event) {

            if (!isTabEvent(*this, watched))
                return false;
            if (event->type() == QEvent::Wheel) {
                auto* wheel = static_cast<QWheelEvent*>(event);
                // A wheel without Alt is ordinary scrolling and passes on.
                if (!(wheel->modifiers() & Qt::AltModifier))
                    return false;
                // While the crop tool is on, or with no view to zoom, nothing is magnified. The
                // event is swallowed all the same, so Alt and wheel never scroll the pages.
                if (m_viewManager->subToolMode() != ZQPDFSubToolMode::editCrop)
                    if (TPDFView* target = zoomTarget(*this))
                        magnifyWheel(*target, wheel);
                return true;
            }
            TPDFListView* pages = listView();
            // The wheel has returned above and the monitor's list holds just press and release
            // besides, so this is a mouse event.
            auto* mouse = static_cast<QMouseEvent*>(event);

            if (event->type() != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton || !pages ||
                ZQInteractionModeProtocol::viewInteractionMode(pages) != ZQInteractionMode::presentation)
                return false;
            // Mapped from the screen, since the widget that was clicked may be a child or sibling
            // with coordinates of its own.
            const QPointF at = pages->mapFromGlobal(mouse->globalPosition());
            if (!pages->rect().contains(at.toPoint()))
                return false;
            // The pen draws; pop-up lists take their own clicks.
            const ZQDrawView* pen = presentationDrawView(*pages);
            if (!pen || isEnterPresentationDrawMode(*pages) || static_cast<QWidget*>(watched)->window()->inherits("ComponentGroupWindow"))
                return false;
            // The right half goes forward and the left half back. On a view 1000 wide, x of 500
            // goes on and 499 goes back.
            if (at.x() >= pages->width() / 2.0) {
                if (pages->canGoToNextPage())
                    presentationGoToNextPage(*pages);
            } else if (pages->canGoToPreviousPage()) {
                presentationGoToPreviousPage(*pages);
            }
            // Swallowed at the first or last page too, so a click in the slide show never reaches
            // the annotations below it.
            return true;
        });
}

void ZQMainViewController::removeEventMonitor() { m_eventMonitor.reset(); }

void ZQMainViewController::addKeyEventMonitor()
{
    removeKeyEventMonitor();
    m_keyEventMonitor = std::make_unique<ZQTabEventMonitor>(
        QList<QEvent::Type>{QEvent::KeyPress}, [this](QObject* watched, QEvent* event) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Other keys go their normal way and meet the table when the page view asks.
            if (key->key() != Qt::Key_Escape || !isTabEvent(*this, watched))
                return false;
            if (TPDFListView* pages = listView())
                QCoreApplication::sendEvent(pages, key);
            // Posted after the page view has dealt with the key, and also when there is no page
            // view.
            orlo::NotificationCenter::defaultCenter().post(kEscNotification, nullptr);
            // The original delivery stops here; a focused page view would otherwise get the same
            // Escape twice.
            return true;
        });
}

void ZQMainViewController::removeKeyEventMonitor() { m_keyEventMonitor.reset(); }

void ZQMainViewController::viewDidAppear()
{

    // Both monitors replace their earlier ones, so repeated showings don't pile up filters.
    addEventMonitor();
    addKeyEventMonitor();
    loadFunctionGuide();
    showBetaInvitationPopWindow();
}
