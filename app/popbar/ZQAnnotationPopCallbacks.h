#pragma once

#include "pdfview/TPDFListViewDelegate.h"
#include "widgets/ZQRightSideToggleHost.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TPDFAnnotation;
class TPDFListView;

// What the tab does for the floating annotation toolbar beyond the page view. Unset hooks do
// nothing (a missing permission check lets every change go on).
struct ZQAnnotationPopHost : ZQRightSideToggleHost {
    // The owner-password check of commenting (see ZQNPopAnnotationViewController).
    std::function<bool(std::function<void()>)> hasPermission;
    // A pop-over or the right-click menu of the page is open: every floating toolbar goes.
    std::function<bool()> isMenuShown;
    // The tab's feature guide for the toolbar, which decides itself whether it is due.
    std::function<void()> showGuide;
};

// The tab's side of the floating annotation toolbar: it shows, fills, places and hides the one
// toolbar of the app for the page view's selection, and answers the toolbar's callbacks. Made
// with make_shared: the toolbar reaches it weakly, so a closed tab is never called.
class ZQAnnotationPopCallbacks : public TPDFListViewDelegate, public std::enable_shared_from_this<ZQAnnotationPopCallbacks> {
public:
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;
    ZQAnnotationPopCallbacks(TPDFListView* view, ZQAnnotationPopHost host);

    QPointer<TPDFListView> listView;
    ZQAnnotationPopHost host;
    // Set after a quick action asked for a refresh: the next reload shows the toolbar even with
    // the quick-bar setting off.
    bool isShowQuickBar = false;

    // Shows the toolbar for the view's selection when it meets the view, else hides it; an open
    // menu hides it in any case.
    void reloadPopUIWindow();
    void reloadPopUIActiveAnnotationsWithActiveAnnotations(const List& annotations);
    void closeAnnotationPopWindow();
    void updateAnnotationsPopWinodwFrame();
    // Whether the toolbar is shown over this tab's window.
    bool isShown() const;

    // --- the page view's reports ---
    void PDFListViewChangeatioActiveAnnotations(TPDFListView*, const List&, bool) override { reloadPopUIWindow(); }
    void PDFListViewChangedMagnification(TPDFListView*) override { updateAnnotationsPopWinodwFrame(); }
    void PDFListViewChangedSelectionOrMagnification(TPDFListView*) override { reloadPopUIWindow(); }
    bool PDFListViewShowTipView() override { return isShown(); }
    // Dragging annotations hides the toolbar; it comes back where they were dropped.
    void PDFListViewMobileAnnotationBegan(const QPointF&, TPDFListView*, const List&) override { closeAnnotationPopWindow(); }
    void PDFListViewMobileAnnotationEnd(const QPointF&, TPDFListView*, const List&) override { reloadPopUIWindow(); }

private:
    void refreshAfterQuickAction(const List& annotations);
    // Re-places the toolbar when the view scrolls, zooms or is resized (a pane opened beside it).
    std::unique_ptr<QObject> m_follower;
};
