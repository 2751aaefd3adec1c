#pragma once

#include "compare/ZQCompareManager.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/NotificationCenter.h"
#include "shell/ZQAppStandIns.h"

#include <QBoxLayout>
#include <QPushButton>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TPDFView;

// The page and zoom bar under a compare pane: previous and next page, the page number, zoom out
// and in, and the scale.
class ZQCompareToolbar : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompareToolbar(TPDFView* view, QWidget* parent = nullptr);
    void reloadData();
    QLabel* pageLabel() const { return m_pageLabel; }
    QLabel* zoomLabel() const { return m_zoomLabel; }

private:
    TPDFView* m_view;
    QLabel* m_pageLabel;
    QLabel* m_zoomLabel;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<orlo::ObserverToken>> m_observers;
};

// The result of a content compare: the difference list or the page-pair thumbnails on the left,
// the old and the new document side by side with their toolbars. The panes scroll and zoom
// together; a difference or a thumbnail takes both panes to its place.
class ZQCompareContentView : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompareContentView(std::shared_ptr<ZQCompareManager> manager, QWidget* parent = nullptr);
    ~ZQCompareContentView() override;

    std::shared_ptr<ZQCompareManager> compareManager() const { return m_manager; }
    TPDFView* oldPDFView() const { return m_oldView; }
    TPDFView* newPDFView() const { return m_newView; }
    QTreeWidget* differenceList() const { return m_list; }
    QListWidget* thumbnails() const { return m_thumbs; }
    ZQCompareToolbar* toolbar(bool isNew) const { return isNew ? m_newToolbar : m_oldToolbar; }
    QLabel* totalLabel() const { return m_totalLabel; }

    // Both panes to the difference's rectangles (to the page where one side has none).
    void selectDifference(int pair, int item);
    // Both panes to the pair's pages.
    void selectPair(int pair);
    void showThumbnails(bool show);

    std::function<void(ZQCompareContentView*)> saveHandle;
    std::function<void(ZQCompareContentView*)> closeHandle;

private:
    void reloadList();
    void reloadThumbnails();
    void syncScroll(bool fromNew);
    void syncScale(bool fromNew);

    std::shared_ptr<ZQCompareManager> m_manager;
    TPDFView* m_oldView;
    TPDFView* m_newView;
    ZQCompareToolbar* m_oldToolbar;
    ZQCompareToolbar* m_newToolbar;
    QTreeWidget* m_list;
    QListWidget* m_thumbs;
    QStackedWidget* m_left;
    QLabel* m_totalLabel;
    bool m_syncing = false;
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
