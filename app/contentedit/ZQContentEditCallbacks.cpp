/*
 * Connects one tab's page view with content editing: it enters and leaves the mode, places new
 * text and pictures, and keeps the edit panel and the floating toolbar in step with the selection.
 * The page view's reports arrive in the PDFView methods, which reach the panel through the host's
 * callbacks and the toolbar through reloadPopUIWindow. That method checks whether the selection is
 * in view, then reloadPopUIContentEditsWithEditAreas fills and shows the toolbar. The toolbar is
 * one shared window, so each tab checks that it is on its own window before closing or moving it.
 * isShowQuickBar lets the toolbar appear although the user's setting is off.
 */
#include "contentedit/ZQContentEditCallbacks.h"

#include "contentedit/ZQAnalyticsManager.h"
#include "contentedit/ZQEditTextDefaults.h"
#include "contentedit/ZQImageOptimization.h"
#include "contentedit/ZQNContentEditPopToolbarWindow.h"
#include "contentedit/ZQNPopContentEditViewController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "preferences/UserDefaults.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/ZQSharedPanels.h"

#include "cards/ComponentCSelector.h"
#include "document/TPDFDocument.h"
#include "menus/ComponentGroup.h"
#include "editing/model/CEditAttributes.h"
#include "editing/model/TPDFEditArea.h"
#include "page/TPDFPage.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The content-editing tool mode and the kinds it edits (text, pictures and paths).
constexpr int64_t kToolContentEditing = 7;
// A mask of three bits. Its value is 7 like the tool mode above, but the two are not
// interchangeable.
constexpr int64_t kEditAllKinds = 1 | 2 | 4;
constexpr qreal kNewTextHeight = 12;
constexpr qreal kNewTextWidth = 20;
constexpr qreal kSmallestImage = 10;
constexpr qreal kSmallImageSide = 72;
constexpr qreal kPageInset = 5;
constexpr int kReloadedDelayMs = 500;

// The floating toolbar and the panel take no keyboard focus, but their selects drop the focus of
// their window when they are set up again, and that window is the tab's, where the text being
// edited holds it. Kept across a reload: the focus of the page view comes back when the reload
// left it with no widget at all.
class PageFocusKeeper {
public:
    // Focus outside the page view is not remembered, and the destructor then does nothing.
    explicit PageFocusKeeper(const QWidget* view)
    {
        QWidget* focused = QApplication::focusWidget();
        if (view && focused && (focused == view || view->isAncestorOf(focused)))
            m_focused = focused;
    }
    ~PageFocusKeeper()
    {
        // Focus that the reload gave to another widget is left there; only a complete loss is
        // repaired.
        if (m_focused && !QApplication::focusWidget() && m_focused->isVisible())
            m_focused->setFocus(Qt::OtherFocusReason);
    }
    PageFocusKeeper(const PageFocusKeeper&) = delete;
    PageFocusKeeper& operator=(const PageFocusKeeper&) = delete;

private:
    // A guarded pointer, as the reload may delete the widget before the focus is given back.
    QPointer<QWidget> m_focused;
};

const QString kShowQuickActionBarKey = QStringLiteral("settingsShowQuickActionBarKey");
const QString kPanelOpenTypeKey = QStringLiteral("settingsPanelOpenTypeKey");

// A setting that was never stored counts as on, here and for the panel below.
bool showQuickActionBar() { return userDefaultsBool(kShowQuickActionBarKey).value_or(true); }
bool autoExpandPropertyPanel() { return userDefaultsBool(kPanelOpenTypeKey).value_or(true); }

// The toolbar belongs to the top window, not to the page view, so tabs in one window share the
// same host.
QWidget* toolbarHost(TPDFListView* view) { return view ? view->window() : nullptr; }

}  // namespace

// Tells the tab's side when its page view is hidden or shown with the tab.
class ZQContentEditCallbacks::TabWatch : public QObject {
public:
    explicit TabWatch(ZQContentEditCallbacks& owner) : m_owner(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_owner.tabHidden();
        else if (event->type() == QEvent::Show)
            m_owner.tabShown();
        // The event is only watched: the base class answers false, so the page view still handles
        // it.
        return QObject::eventFilter(watched, event);
    }

private:
    // A plain reference is enough, because the owner holds this object and destroys it with
    // itself.
    ZQContentEditCallbacks& m_owner;
};

ZQContentEditCallbacks::ZQContentEditCallbacks(TPDFListView* view, ZQContentEditHost owner)
    : listView(view), host(std::move(owner))
{
    if (view) {
        m_tabWatch = std::make_unique<TabWatch>(*this);
        view->installEventFilter(m_tabWatch.get());
    }
}

ZQContentEditCallbacks::~ZQContentEditCallbacks()
{
    // The shared toolbar goes on living after this tab's side, so it has to be taken off the view
    // here.
    ZQNContentEditPopToolbarWindow::detachFrom(listView);
}

QRectF ZQContentEditCallbacks::newTextAreaFrame(const QRectF& rect, int64_t rotation)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // A click without a drag gives a box of 20 by 12 that ends at the clicked y: a click at (100,
    // 200) gives x 100, y 188. The page's rotation plays no part in this case.
    if (w == 0 && h == 0)
        return {x, y - kNewTextHeight, kNewTextWidth, kNewTextHeight};
    switch (rotation) {
    case 90:
        return {x, y + kNewTextHeight, h, kNewTextHeight};
    case 270:
        return {x + w - kNewTextHeight, y, h, kNewTextHeight};
    case 180:
        return {x, y + kNewTextHeight, w, kNewTextHeight};
    default:
        return rect;
    }
}

QRectF ZQContentEditCallbacks::newImageAreaTarget(const QRectF& rect)
{
    // One short side is enough to drop the dragged box: (100, 200, 4, 50) becomes (100, 190, 10,
    // 10).
    if (rect.width() < kSmallestImage || rect.height() < kSmallestImage)
        return {rect.x(), rect.y() - kSmallestImage, kSmallestImage, kSmallestImage};
    return rect;
}

QRectF ZQContentEditCallbacks::placedImageRect(const QSizeF& imageSize, const QRectF& target, const QSizeF& pageSize)
{
    const qreal iw = imageSize.width(), ih = imageSize.height();
    // An image without a size gives an empty rectangle, which also keeps the divisions below from
    // dividing by zero.
    if (iw <= 0 || ih <= 0)
        return {};
    // The image keeps its proportions and fits inside the target: 400 by 200 in a target of 100 by
    // 100 gets the scale 0.25, so 100 by 50, centred there.
    qreal scale = std::min(target.width() / iw, target.height() / ih);
    // An image that would fit without shrinking is not stretched to the target. With a side of 72
    // or more it keeps its size; a smaller one grows until its longer side is 72, so 36 by 18
    // becomes 72 by 36.
    if (scale >= 1)
        scale = std::max(iw, ih) >= kSmallImageSide ? 1 : std::min(kSmallImageSide / ih, kSmallImageSide / iw);
    qreal w = iw * scale, h = ih * scale;
    qreal x = target.center().x() - w / 2, y = target.center().y() - h / 2;
    const qreal pw = pageSize.width(), ph = pageSize.height();
    if (pw < w || ph < h) {
        const qreal k = std::min(ph / ih, pw / iw);
        w *= k;
        h *= k;
    }
    // A negative position is moved to 5 inside the page, so x -20 becomes 5.
    if (x < 0)
        x = kPageInset;
    if (y < 0)
        y = kPageInset;
    if (x + w > pw || y + h > ph) {
        x = pw - w - kPageInset;
        y = ph - h - kPageInset;
    }
    return {x, y, w, h};
}

// --- the floating edit toolbar ---

void ZQContentEditCallbacks::reloadPopUIContentEditsWithEditAreas()
{
    TPDFListView* view = listView;
    const ZQNEditContentPopMode mode(view ? view->editingAreas() : TPDFEditAreaList{});
    // The toolbar serves text and pictures, not paths or an empty selection. With the setting off
    // it still comes when isShowQuickBar asks for it.
    const bool wanted = view && mode.popType != EditContentPopType::none && mode.popType != EditContentPopType::path &&
                        (showQuickActionBar() || isShowQuickBar);
    if (!wanted) {
        toggleClosePopUIWindow();
        return;
    }
    ZQNContentEditPopToolbarWindow* window = ZQNContentEditPopToolbarWindow::shared();
    window->editContentPopMode = mode;
    window->attachTo(toolbarHost(view));
    // The request holds for one reload only. With the setting off, the next reload closes the
    // toolbar unless noteQuickBar or tabShown asks again.
    isShowQuickBar = false;
    ZQNPopContentEditViewController* bar = ZQNPopContentEditViewController::shared();
    bar->listView = view;
    bar->editContentPopMode = mode;
    bar->reloadData();
    bar->isOpenPane = host.isRightSideShown && host.isRightSideShown();
    if (bar->paneSelectorItem) {
        bar->paneSelectorItem->properties()->state = ComponentState::normal;
        bar->paneSelectorItem->reloadData();
    }
    bar->editContentPopMode = mode;
    bar->reloadData();
    // Whatever the size hint says, the toolbar is at least 1 wide and the default height high. The
    // size is settled before the position is updated.
    window->resize(window->sizeHint().expandedTo(QSize(1, ZQNContentEditPopToolbarWindow::kDefaultHeight)));
    window->updatePosition(view);
    // The toolbar outlives every tab: its callbacks hold this tab's side weakly.
    const std::weak_ptr<ZQContentEditCallbacks> weak = weak_from_this();
    bar->paneCallback = [weak](bool open) {
        if (const auto self = weak.lock(); self && self->host.setRightSideShown)
            self->host.setRightSideShown(open);
    };
    bar->updatePDFViewCallback = [weak] {
        if (const auto self = weak.lock())
            self->reloadEditPanel();
    };
    bar->hasPermissionCallback = [weak](std::function<void()> continuation) {
        const auto self = weak.lock();
        // No tab or no permission callback counts as a refusal. Otherwise the host gets the
        // continuation and its answer is passed back.
        if (!self || !self->host.hasPermission)
            return false;
        return self->host.hasPermission(std::move(continuation));
    };
}

void ZQContentEditCallbacks::reloadPopUIWindow()
{
    TPDFListView* view = listView;
    if (!view || !view->isEditing()) {
        toggleClosePopUIWindow();
        return;
    }
    const TPDFEditAreaList& areas = view->editingAreas();
    const std::shared_ptr<TPDFPage> page = areas.empty() || !areas.front() ? nullptr : areas.front()->page();
    const QRectF inView =
        page ? view->convertRectFromPage(TPDFListView::selectionMultipleBoundsWithEditArea(areas), page) : QRectF();
    // The selection's bounds are compared with the visible part of the view, so a selection
    // scrolled out completely takes the toolbar away. The first area's page stands for the whole
    // selection.
    if (!page || !inView.intersects(QRectF(view->rect()))) {
        toggleClosePopUIWindow();
        return;
    }
    reloadPopUIContentEditsWithEditAreas();
}

void ZQContentEditCallbacks::toggleClosePopUIWindow()
{
    // Only closes, despite its name, and only on this tab's window; otherwise it would take the
    // toolbar from another window.
    if (ZQNContentEditPopToolbarWindow::isShownOn(toolbarHost(listView)))
        ZQNContentEditPopToolbarWindow::shared()->detach();
}

void ZQContentEditCallbacks::tabHidden()
{
    ZQNContentEditPopToolbarWindow* window = ZQNContentEditPopToolbarWindow::isShownOn(toolbarHost(listView))
                                                 ? ZQNContentEditPopToolbarWindow::shared()
                                                 : nullptr;
    // Another tab of the same window may own the toolbar now. The bar's listView tells whose it
    // is, and only the owner takes it down.
    if (!window || ZQNPopContentEditViewController::shared()->listView != listView)
        return;
    m_toolbarLeftWithTab = true;
    window->detach();
}

void ZQContentEditCallbacks::tabShown()
{
    // The flag is read and cleared in one step, so the toolbar returns once and only if hiding the
    // tab had removed it.
    if (!std::exchange(m_toolbarLeftWithTab, false) || !listView || !listView->isEditing())
        return;
    // Back as it was, also when only a text change had asked for it.
    isShowQuickBar = true;
    reloadPopUIWindow();
    // Cleared here as well, because reloadPopUIWindow may return before the toolbar is filled, and
    // the leftover request would then open it at a later reload.
    isShowQuickBar = false;
}

void ZQContentEditCallbacks::updateContentEditPopWindowFrame()
{
    // Only moves a toolbar that is already shown; opening one is left to reloadPopUIWindow.
    if (listView && listView->isEditing() && ZQNContentEditPopToolbarWindow::isShownOn(toolbarHost(listView)))
        ZQNContentEditPopToolbarWindow::shared()->updatePosition(listView);
}

// --- entering, committing and leaving ---

void ZQContentEditCallbacks::beginContentEditing()
{
    TPDFListView* view = listView;
    // A second call while editing does nothing, so the areas being edited are not loaded again.
    if (!view || view->isEditing())
        return;
    if (view->toolMode() != kToolContentEditing)
        view->setToolMode(kToolContentEditing);
    view->beginEditingLoadType(kEditAllKinds);
    view->setupEditingConfig();
}

void ZQContentEditCallbacks::commitContentEditing()
{
    if (TPDFListView* view = listView)
        view->commitEditing();
}

void ZQContentEditCallbacks::endContentEditing()
{
    TPDFListView* view = listView;
    if (!view || !view->isEditing())
        return;
    toggleClosePopUIWindow();
    // Leaving the mode rebuilds an uncommitted page from the file: its edits go in first.
    view->commitEditing();
    // The returned page states go to the host before the reload starts, while the view still holds
    // the document that was edited.
    const TPDFPageStates before = view->endOfEditing();
    if (host.editsEnded)
        host.editsEnded(*view, before);
    ZQViewExtensions::beginLoadingWithBackgroundColor(view, QColor(0, 0, 0, 128));
    // The reload may end after the tab is gone. The callbacks therefore hold the view weakly and a
    // copy of the host's function, and do not touch this object.
    QPointer<TPDFListView> target = view;
    std::function<void()> reloaded = host.editingReloaded;
    view->reloadPDFDocumentWithIsSaveFontSubset(false, [target, reloaded](bool) {
        // The loading cover stays another 500 ms after the reload. The view is also the timer's
        // context, so the timer is dropped when the view is destroyed.
        QTimer::singleShot(kReloadedDelayMs, target, [target, reloaded] {
            if (!target)
                return;
            ZQViewExtensions::endLoading(target);
            // The pages' pictures changed: every thumbnail is drawn anew when next shown.
            if (const std::shared_ptr<TPDFDocument> document = target->document())
                for (uint64_t index = 0; index < document->pageCount(); ++index)
                    ZQNThumbnail(document, int64_t(index)).removeCacheImage(false);
            if (reloaded)
                reloaded();
        });
    });
}

void ZQContentEditCallbacks::PDFListViewAddEditAreaTypeChanged(TPDFListView* sender)
{
    TPDFListView* view = sender ? sender : listView.data();
    if (!view)
        return;
    // While kind 1 or 2 is set for adding, the host's sub tool stays. Any other value lets it be
    // reset, unless it is 0 already.
    if (const int64_t adding = view->shouAddEditAreaType(); adding == 1 || adding == 2)
        return;
    if (host.subToolMode && host.subToolMode() != 0 && host.resetSubToolMode)
        host.resetSubToolMode();
}

// --- the page view's reports ---

void ZQContentEditCallbacks::refreshWhileEditing()
{
    // Unlike a direct call of reloadPopUIWindow, this leaves the toolbar alone when the view is
    // not editing.
    if (listView && listView->isEditing())
        reloadPopUIWindow();
}

void ZQContentEditCallbacks::reloadEditPanel()
{
    if (host.reloadEditPanel)
        host.reloadEditPanel();
}

void ZQContentEditCallbacks::noteQuickBar()
{
    // Called before a reload, so a toolbar already on screen survives it even with the setting
    // off. It does not open one that is closed.
    if (ZQNContentEditPopToolbarWindow::isShownOn(toolbarHost(listView)))
        isShowQuickBar = true;
}

void ZQContentEditCallbacks::PDFViewEditingAreaDidChanged(TPDFView*)
{
    TPDFListView* view = listView;
    if (!view)
        return;
    // Lives to the end of the method and so covers the side panel's reload as well as the
    // toolbar's.
    const PageFocusKeeper keeper(view);
    if (host.reloadRightSide)
        host.reloadRightSide();
    // PDFViewEditingAddImageArea refuses to work while this is set, so a changed selection makes
    // adding pictures possible again.
    view->setIsEditImage(false);
    const bool shown = host.isRightSideShown && host.isRightSideShown();
    // A selection opens the side panel if it is closed; an empty one closes it only while no sub
    // tool is chosen. With automatic opening off, the panel stays as the user left it.
    if (!view->editingAreas().empty()) {
        if (!shown && autoExpandPropertyPanel() && host.setRightSideShown)
            host.setRightSideShown(true);
    } else if (!host.subToolMode || host.subToolMode() == 0) {
        if (autoExpandPropertyPanel() && host.setRightSideShown)
            host.setRightSideShown(false);
    }
    // Comes after the side panel was opened or closed, because the toolbar reads that state for
    // its own panel button.
    reloadPopUIWindow();
    if (groupListMenuGroup && groupListMenuGroup->isShown())
        groupListMenuGroup->removeGroupView();
}

// A word or paragraph picked with a double or triple click: the text keeps the keys, so what is
// typed next replaces it.
void ZQContentEditCallbacks::PDFViewEditingSelectionDidChanged(TPDFView*)
{
    const PageFocusKeeper keeper(listView);
    // noteQuickBar is not called here, so with the setting off this reload closes the toolbar
    // unless isShowQuickBar is already set.
    reloadPopUIWindow();
}

void ZQContentEditCallbacks::PDFViewEditingSelectCharDidChanged(TPDFView*)
{
    const PageFocusKeeper keeper(listView);
    reloadEditPanel();
    // Typing and moving the caret must not close an open toolbar, so it is noted before the
    // reload.
    noteQuickBar();
    reloadPopUIWindow();
}

void ZQContentEditCallbacks::PDFViewPDFSelectionAttributeDidChanged(TPDFView*)
{
    const PageFocusKeeper keeper(listView);
    noteQuickBar();
    reloadPopUIWindow();
}

void ZQContentEditCallbacks::PDFViewEditingOperationDidChanged(TPDFView*)
{
    if (host.recordIsPDFDocumentEdited)
        host.recordIsPDFDocumentEdited();
    if (TPDFListView* view = listView; view && view->selectedEditImageAreas().size() == 1 && view->editAreaBoundUpdating())
        view->setEditAreaBoundUpdating(false);
    if (host.updateUndoRedoState)
        host.updateUndoRedoState();
    reloadEditPanel();
    // The edited pages' thumbnails showed them as they were.
    const std::shared_ptr<TPDFDocument> document = listView ? listView->document() : nullptr;
    // Without a listener for redrawn pages the walk over the pages is skipped.
    if (!host.pagesRedrawn || !document)
        return;
    std::set<uint64_t> edited;
    // Looks at all pages made so far, not just the one of this operation, and reports each edited
    // one once by its index.
    for (const std::shared_ptr<TPDFPage>& page : document->madePages())
        if (page && page->isEdited())
            edited.insert(document->indexForPage(page));
    if (!edited.empty())
        host.pagesRedrawn(edited);
}

void ZQContentEditCallbacks::PDFViewEditingCropBoundsDidChanged(TPDFView*, const std::shared_ptr<TPDFEditArea>& area)
{
    // The crop area is set only when there is none yet, so a later report does not replace the one
    // in use. Areas other than pictures are ignored.
    if (TPDFListView* view = listView; view && !view->cropAreas() && area && area->IsImageArea())
        view->setCropAreas(area);
    reloadPopUIWindow();
}

void ZQContentEditCallbacks::PDFViewEditingExitCropModeForEditingArea(TPDFView*, const std::shared_ptr<TPDFEditArea>&)
{
    reloadEditPanel();
    // The toolbar is closed rather than reloaded; a later report of the page view can bring it
    // back.
    toggleClosePopUIWindow();
}

void ZQContentEditCallbacks::PDFViewEditingDoubleClick(TPDFView*, const std::shared_ptr<TPDFEditArea>& area)
{
    // Only a picture can be cropped; a double click on text is left to the page view.
    if (!area || !area->IsImageArea() || !listView)
        return;
    listView->enterCropMode();
    reloadEditPanel();
}

void ZQContentEditCallbacks::PDFViewEditingAddTextArea(TPDFView*, const std::shared_ptr<TPDFPage>& page, const QRectF& rect)
{
    TPDFListView* view = listView;
    if (!view || !page)
        return;
    if (const TPDFEditAreaList& areas = view->editingAreas(); !areas.empty() && areas.back() && areas.back()->IsTextArea()) {
        const std::shared_ptr<TPDFEditArea> last = areas.back();
        const auto* text = dynamic_cast<const TPDFEditTextArea*>(last.get());
        // The first click only ends the edit of a paragraph with text; an empty new one is
        // replaced by the next.
        if (!text || !text->editTextAreaString().isEmpty()) {
            view->updateEditingAreas({});
            return;
        }
        view->removeWithEditAreas({last});
    }
    // The page's rotation decides which way the dragged box is read, as a line of text runs across
    // it on a quarter turn.
    const QRectF frame = newTextAreaFrame(rect, page->rotation());
    const ZQEditTextDefaults::Values defaults = ZQEditTextDefaults::read();
    // The shared colour panel gets the same colour as the new text, so the two agree from the
    // start.
    ZQSharedColorPanel::shared().setColor(defaults.color);
    CEditAttributes attributes;
    attributes.setCFont(TPDFFont(defaults.family, defaults.style));
    attributes.setFontColor(defaults.color);
    attributes.setAlignment(defaults.alignment);
    attributes.setFontSize(defaults.size);
    attributes.setIsBold(defaults.bold);
    attributes.setIsItalic(defaults.italic);
    view->createStringBounds(frame, attributes, page);
}

void ZQContentEditCallbacks::PDFViewEditingAddImageArea(TPDFView*, const std::shared_ptr<TPDFPage>&, const QRectF& rect)
{
    TPDFListView* view = listView;
    if (!view || view->isEditImage())
        return;
    // With something selected, the click only clears the selection; the next one opens the file
    // panel.
    if (!view->editingAreas().empty()) {
        view->updateEditingAreas({});
        return;
    }
    // Worked out before the panel opens and copied into its callback, since the rectangle passed
    // in is gone by the time the user answers.
    const QRectF target = newImageAreaTarget(rect);
    QWidget* main = QApplication::activeWindow() ? QApplication::activeWindow() : view->window();
    if (!main)
        return;
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("png"), QStringLiteral("jpg")};
    request.window = main;
    // The tab may be closed while the file panel is open, so its answer must not keep this object
    // alive or rely on it.
    const std::weak_ptr<ZQContentEditCallbacks> weak = weak_from_this();
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [weak, target](std::optional<QStringList> files) {
        if (const auto self = weak.lock(); self && files && !files->isEmpty())
            self->placeImage(files->first(), target);
    });
}

void ZQContentEditCallbacks::placeImage(const QString& path, const QRectF& target)
{
    TPDFListView* view = listView;
    // Asks the reader for the size without decoding the whole picture. A file whose size cannot be
    // read is not placed.
    const QSize imageSize = QImageReader(path).size();
    if (!view || !imageSize.isValid() || imageSize.isEmpty())
        return;
    const std::shared_ptr<TPDFPage> page = view->currentPage();
    if (!page)
        return;
    // Uses the size of the original, so a picture that is reduced below takes the same room on the
    // page as the original would.
    const QRectF rect = placedImageRect(QSizeF(imageSize), target, page->bounds().size());
    // Both sides must be within the limit for the file to be used as it is; a long, narrow picture
    // with one side over it is reduced.
    if (imageSize.width() <= kLargestPicturePixels && imageSize.height() <= kLargestPicturePixels) {
        view->createImagePath(path, rect, page);
        return;
    }
    const QString reduced = ZQImageOptimization::optimizedImagePath(path, QSize(kLargestPicturePixels, kLargestPicturePixels),
                                                                    kLargestPictureBytes);
    // An empty path means there is no reduced copy, so nothing is placed and there is no file to
    // remove.
    if (reduced.isEmpty())
        return;
    // The page holds the picture's data once it is placed; the reduced copy has done its work.
    view->createImagePath(reduced, rect, page);
    QFile::remove(reduced);
}

void ZQContentEditCallbacks::PDFViewMobileEditingBegan(const QPointF&, TPDFView*, const TPDFEditAreaList&)
{
    reloadEditPanel();
    // The toolbar stays away while areas are being dragged and comes back in
    // PDFViewMobileEditingEnd.
    toggleClosePopUIWindow();
}

void ZQContentEditCallbacks::PDFViewMobileEditingMove(const QPointF&, TPDFView*, const TPDFEditAreaList&)
{
    reloadEditPanel();
    toggleClosePopUIWindow();
}

void ZQContentEditCallbacks::PDFViewMobileEditingEnd(const QPointF&, TPDFView*, const TPDFEditAreaList& areas)
{
    reloadEditPanel();
    // One picture among the moved areas is enough for the event, and empty entries are skipped.
    // The manager records only the first such edit.
    if (std::any_of(areas.begin(), areas.end(), [](const auto& area) { return area && area->IsImageArea(); }))
        ZQAnalyticsManager::manager().trackEditImageEvent();
    // The areas are at their final place now, so the toolbar can be shown beside them again.
    reloadPopUIWindow();
}
