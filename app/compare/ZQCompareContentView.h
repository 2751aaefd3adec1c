#pragma once

#include "compare/ZQCompareManager.h"
#include "compare/ZQCompareThumbView.h"
#include "selects/ComponentSelect.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/NotificationCenter.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QBoxLayout>
#include <QPushButton>

class ComponentCheckBox;
class QLabel;
class QTimer;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TPDFView;

// The page and zoom bar under a compare pane: previous and next page, the page number, and the
// zoom choice with the presets of the app's toolbars.
class ZQCompareToolbar : public QWidget, public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit ZQCompareToolbar(TPDFView* view, QWidget* parent = nullptr);
    void reloadData();
    QLabel* pageLabel() const { return m_pageLabel; }
    ComponentSelect* selectPercentageView() const { return m_selectPercentageView; }
    TPDFView* pdfView() const { return m_view; }
    // The page the user asked for (previous or next); when set, the owner moves the panes,
    // otherwise the toolbar moves its own view.
    std::function<void(ZQCompareToolbar*, int pageIndex)> didGotoPage;
    void gotoPage(int pageIndex);
    // The zoom preset the user picked; the owner zooms the pane. Without it nothing zooms.
    std::function<void(ZQCompareToolbar*, std::shared_ptr<ComponentMenuitemProperty>)> didUpdateScales;

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;

private:
    TPDFView* m_view;
    QLabel* m_pageLabel;
    ComponentSelect* m_selectPercentageView;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<orlo::ObserverToken>> m_observers;
};

// The result of a content compare: the difference list or the page thumbnails on the left, the
// old and the new document side by side with their toolbars. With "Scroll Sync" on, a vertical
// scroll of one pane moves the other by the same distance through the ratio of their zooms, and
// page jumps move both; each pane keeps its own zoom. A difference takes the panes to its place.
class ZQCompareContentView : public QWidget, public ZQCompareThumbViewDelegate {
    Q_OBJECT
public:
    explicit ZQCompareContentView(std::shared_ptr<ZQCompareManager> manager, QWidget* parent = nullptr);
    ~ZQCompareContentView() override;

    std::shared_ptr<ZQCompareManager> compareManager() const { return m_manager; }
    TPDFView* oldPDFView() const { return m_oldView; }
    TPDFView* newPDFView() const { return m_newView; }
    QTreeWidget* differenceList() const { return m_list; }
    ZQCompareThumbView* thumbnails() const { return m_thumbs; }
    ComponentCheckBox* syncCheckBox() const { return m_syncCheckBox; }
    ComponentCheckBox* toolbarCheckBox() const { return m_toolbarCheckBox; }
    ZQCompareToolbar* toolbar(bool isNew) const { return isNew ? m_newToolbar : m_oldToolbar; }
    QLabel* totalLabel() const { return m_totalLabel; }

    // Both panes to the difference's rectangles (to the page where one side has none).
    void selectDifference(int pair, int item);
    // Both panes to the pair's pages.
    void selectPair(int pair);
    void showThumbnails(bool show);
    void setSyncScroll(bool on);
    // Both page toolbars shown while "Bottom Toolbar" holds and the view is wide enough; both
    // check boxes as the state says.
    void refreshToolbarInfoState();
    // Below this width the legend, the check boxes and the page toolbars are hidden.
    static constexpr int kNarrowWidth = 950;
    void adaptToWidth(int width);

    // The page-toolbar jump: both panes with "Scroll Sync" (the last page where a document is
    // shorter), else only the sender's pane when it has the page.
    void compareToolbarDidGotoPage(ZQCompareToolbar* toolbar, int pageIndex);
    void compareThumbViewDidItemClicked(ZQCompareThumbView*) override;
    // A zoom preset from a page toolbar: the pane of that toolbar takes it; the other pane keeps
    // its zoom.
    void compareToolbarDidUpdateScales(ZQCompareToolbar* toolbar, std::shared_ptr<ComponentMenuitemProperty> item);

    // While true no scroll is mirrored; set for a page-toolbar jump and cleared 1 s after it.
    bool isToolbarAction = false;
    // The old pane's scale over the new pane's.
    double oldToNewPDFScale() const { return m_oldToNewPDFScale; }

    std::function<void(ZQCompareContentView*)> saveHandle;
    std::function<void(ZQCompareContentView*)> closeHandle;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reloadList();
    void reloadThumbnails();
    // A vertical scroll of one pane, mirrored into the other while Scroll Sync holds.
    void boundsDidChange(bool fromNew);
    void scrollFinishEvent();
    void scaleDidChange();
    void currentPageDidChange(bool fromNew);
    // Moves a pane to the page, or to its last page when `clamp` and the document is shorter;
    // false when it did not move.
    bool jump(TPDFView* view, int pageIndex, bool clamp);

    std::shared_ptr<ZQCompareManager> m_manager;
    TPDFView* m_oldView;
    TPDFView* m_newView;
    ZQCompareToolbar* m_oldToolbar;
    ZQCompareToolbar* m_newToolbar;
    QTreeWidget* m_list;
    ZQCompareThumbView* m_thumbs;
    QStackedWidget* m_left;
    QLabel* m_totalLabel;
    ComponentCheckBox* m_toolbarCheckBox;
    ComponentCheckBox* m_syncCheckBox;
    QList<QWidget*> m_legendItems;
    bool m_narrow = false;
    bool m_syncing = false;
    // The mirrored scroll under way: who leads and where both panes stood when it began.
    QPoint m_oldStart;
    QPoint m_newStart;
    // Each pane's visible origin as last seen, old first.
    QPoint m_lastOrigin[2];
    bool m_isOldFileFirst = false;
    bool m_isNewFileFirst = false;
    double m_oldToNewPDFScale = 1.0;
    QTimer* m_scrollFinish;
    QTimer* m_toolbarActionEnd;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<orlo::ObserverToken>> m_observers;
};

// Save and Close at the end of a result view's top bar; each calls the view's handler when set.
template <class View>
void ZQCompareAddResultButtons(QBoxLayout* bar, View* view)
{
    auto* save = new QPushButton(appLocalizedString(QStringLiteral("Save")), view);
    save->setObjectName(QStringLiteral("compareSaveButton"));
    auto* close = new QPushButton(appLocalizedString(QStringLiteral("Close")), view);
    QObject::connect(save, &QPushButton::clicked, view, [view] {
        if (view->saveHandle)
            view->saveHandle(view);
    });
    QObject::connect(close, &QPushButton::clicked, view, [view] {
        if (view->closeHandle)
            view->closeHandle(view);
    });
    bar->addWidget(save);
    bar->addWidget(close);
}

// A check box of the result views' top bars, with the text's translation; `toggled` hears each
// click with whether the box is now checked.
ComponentCheckBox* ZQCompareMakeCheckBox(QWidget* parent, const char* text, bool checked, std::function<void(bool)> toggled);
void ZQCompareSetChecked(ComponentCheckBox* box, bool checked);
bool ZQCompareIsChecked(const ComponentCheckBox* box);

// Makes `window` a window of its own around the result view, removed when closed.
void ZQCompareFrameResultWindow(QWidget& window, const QString& name, const QString& title, QWidget* view);

// The content-compare result in a window of its own, for openers without a document tab.
class ZQCompareContentWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompareContentWindow(std::shared_ptr<ZQCompareManager> manager, QWidget* parent = nullptr);
    ZQCompareContentView* contentView() const { return m_view; }

private:
    ZQCompareContentView* m_view;
};
