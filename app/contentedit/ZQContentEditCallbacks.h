#pragma once

#include "view/TPDFView.h"
#include "widgets/ZQRightSideToggleHost.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <set>

class ComponentGroup;
class TPDFListView;

// What the tab does for content editing beyond the page view: the owner's side of the floating
// edit toolbar and of the right-side panel, and its edited flag. Unset hooks do nothing.
struct ZQContentEditHost : ZQRightSideToggleHost {
    std::function<void()> recordIsPDFDocumentEdited;
    std::function<void()> updateUndoRedoState;
    // The text or image panel of content editing reloads when it is the right-side content.
    std::function<void()> reloadEditPanel;
    std::function<int64_t()> subToolMode;
    // The owner-password check of the toolbar's commands (see ZQNPopContentEditViewController).
    std::function<bool(std::function<void()>)> hasPermission;
    // After an edit mode ended, the view reloaded its copy and the page thumbnails went: the
    // left side bar's panes.
    std::function<void()> editingReloaded;
    // An edit in the mode changed what these pages draw: their thumbnails are drawn again.
    std::function<void(const std::set<uint64_t>&)> pagesRedrawn;
    // The mode ended, and `before` holds the pages its edits changed as they were.
    std::function<void(TPDFListView&, const TPDFPageStates&)> editsEnded;
    // No area is to be added any more: the sub-tool goes back to none and the second toolbar
    // shows the mode's own items.
    std::function<void()> resetSubToolMode;
};

// The tab's answers to the page view's content-editing reports: new text areas with the stored
// text defaults, new pictures from an image file, the right-side panel and the floating edit
// toolbar kept in step with the selection, the document marked edited; and the order of
// committing and leaving the mode, so that no edit is lost. Made with make_shared: the toolbar
// and the open panel reach it weakly.
class ZQContentEditCallbacks : public TPDFViewDelegate, public std::enable_shared_from_this<ZQContentEditCallbacks> {
public:
    ZQContentEditCallbacks(TPDFListView* view, ZQContentEditHost host);
    // The floating toolbar is shared by every tab: the tab's own leaves with it.
    ~ZQContentEditCallbacks() override;

    QPointer<TPDFListView> listView;
    ZQContentEditHost host;
    // Asks the next toolbar refresh to show the toolbar even with the quick-bar setting off.
    bool isShowQuickBar = false;
    // The tab's open right-click menu, closed when the selected areas change.
    QPointer<ComponentGroup> groupListMenuGroup;

    // The frame of a new text area for a click (zero size) or a drag on a page of `rotation`.
    static QRectF newTextAreaFrame(const QRectF& rect, int64_t rotation);
    // The rectangle a new picture is fitted into: at least 10 by 10.
    static QRectF newImageAreaTarget(const QRectF& rect);
    // Where a picture of `imageSize` goes in `target` on a page of `pageSize`: scaled to fit, small
    // pictures grown to 72 points on their longer side, kept on the page.
    static QRectF placedImageRect(const QSizeF& imageSize, const QRectF& target, const QSizeF& pageSize);
    // Pictures wider or taller than this many pixels go in as a smaller copy.
    static constexpr int kLargestPicturePixels = 1920;
    static constexpr qint64 kLargestPictureBytes = 5242880;

    // --- the floating edit toolbar ---
    // Shows, refreshes or hides the toolbar for the view's selection.
    void reloadPopUIContentEditsWithEditAreas();
    // The same, but hides the toolbar when the selection is out of the view.
    void reloadPopUIWindow();
    void toggleClosePopUIWindow();
    void updateContentEditPopWindowFrame();

    // --- entering, committing and leaving ---
    // The page view edits text, pictures and paths with the editing look.
    void beginContentEditing();
    // Writes every page's pending edits into the document (before saving, printing, exporting,
    // closing and leaving the mode).
    void commitContentEditing();
    // Commits, leaves the mode and reloads the view's copy of the document under a loading
    // overlay; half a second after the reload the overlay goes, and with it every page's cached
    // thumbnail, and the host reloads its side bar.
    void endContentEditing();
    // The page view stopped adding text or picture areas (Escape).
    void PDFListViewAddEditAreaTypeChanged(TPDFListView* sender);

    // --- the page view's reports ---
    // Zooming and paging move the selection: the toolbar follows it, or goes when it left the view.
    void PDFViewScaleDidChanged(TPDFView*) override { refreshWhileEditing(); }
    void PDFViewCurrentPageDidChanged(TPDFView*) override { refreshWhileEditing(); }
    void PDFViewEditingAreaDidChanged(TPDFView* sender) override;
    void PDFViewEditingSelectionDidChanged(TPDFView*) override;
    void PDFViewEditingSelectCharDidChanged(TPDFView*) override;
    void PDFViewPDFSelectionAttributeDidChanged(TPDFView*) override;
    void PDFViewEditingOperationDidChanged(TPDFView*) override;
    void PDFViewEditingCropBoundsDidChanged(TPDFView*, const std::shared_ptr<TPDFEditArea>& area) override;
    void PDFViewEditingExitCropModeForEditingArea(TPDFView*, const std::shared_ptr<TPDFEditArea>&) override;
    void PDFViewEditingDoubleClick(TPDFView*, const std::shared_ptr<TPDFEditArea>& area) override;
    std::optional<bool> PDFViewEditClickBlankAreaIsExitCropImage(TPDFView*, const QPointF&) override { return false; }
    void PDFViewEditingAddTextArea(TPDFView*, const std::shared_ptr<TPDFPage>& page, const QRectF& rect) override;
    void PDFViewEditingAddImageArea(TPDFView*, const std::shared_ptr<TPDFPage>& page, const QRectF& rect) override;
    void PDFViewMobileEditingBegan(const QPointF&, TPDFView*, const TPDFEditAreaList&) override;
    void PDFViewMobileEditingMove(const QPointF&, TPDFView*, const TPDFEditAreaList&) override;
    void PDFViewMobileEditingEnd(const QPointF&, TPDFView*, const TPDFEditAreaList& areas) override;

private:
    class TabWatch;
    // The tab was hidden (another tab shown) or shown again: the toolbar it showed goes with it
    // and comes back with it.
    void tabHidden();
    void tabShown();
    void refreshWhileEditing();
    void reloadEditPanel();
    void noteQuickBar();
    void placeImage(const QString& path, const QRectF& target);

    std::unique_ptr<QObject> m_tabWatch;
    // The toolbar was shown for this tab when the tab was hidden.
    bool m_toolbarLeftWithTab = false;
};
