#pragma once

#include "pages/ZQNThumbnailBaseViewController.h"

#include "menus/ComponentGroup.h"

#include <QPointer>

#include <functional>

// The page organiser as the user sees it: the page grid in place of the page view, its right-click
// rows in a pop-up list with their usage events, sharing the selected pages and three cell sizes.
class ZQNPageEditViewController : public ZQNThumbnailBaseViewController, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit ZQNPageEditViewController(const std::shared_ptr<TPDFDocument>& document, QObject* parent = nullptr);
    ~ZQNPageEditViewController() override;

    ComponentGroup* groupView() const { return m_groupView; }
    // Hands the written file of shared pages on; mails it unless replaced (the sidebar's share).
    std::function<void(const QString& path)> shareLauncher;

    void viewDidLoad() override;
    // Shows the rows at a point in window coordinates; the menu for the platform is always empty.
    std::unique_ptr<QMenu> showPageMenu(const QPointF& windowPoint);
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup*) override {}
    // The Delete and Backspace keys delete the selected pages as the Delete command does.
    bool collectionViewDeleteKeyPressed(ZQNThumbnailCollectionView*) override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    bool canZoomIn() const;
    bool canZoomOut() const;
    void zoomIn();
    void zoomOut();

private:
    void share(ComponentGroup* group, const std::shared_ptr<ComponentMenuitemProperty>& item);
    void setCellSize(const QSizeF& size);
    QPointer<ComponentGroup> m_groupView;
};
