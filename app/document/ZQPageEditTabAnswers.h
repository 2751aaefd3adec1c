#pragma once

#include "pages/ZQNThumbnailBaseViewController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <set>

class ZQMainViewController;

// The document tab's answers to its page organiser, and entering the organiser from the sidebar.
class ZQPageEditTabAnswers : public ZQNThumbnailBaseViewDelegate {
public:
    explicit ZQPageEditTabAnswers(ZQMainViewController& tab);

    QPointer<ZQNThumbnailBaseViewController> pageEditViewController;
    std::set<std::shared_ptr<TPDFDocument>> insertDocuments;
    // The selected pages as a page range, as the toolbar's page-range field shows them.
    QString pageSelectionText;
    std::function<void(const QString&)> showPageSelectionText;

    void clickThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*, int64_t currentIndex) override;
    void insertPDFThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                       const std::shared_ptr<TPDFDocument>& document) override;
    void changeIndexPathsThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                              const std::set<int64_t>& selectionIndexPaths,
                                                              const QString& selectionStrings) override;
    void thumbnailViewControlleDidPageResizeFinishWithPageEditVC(ZQNThumbnailBaseViewController*) override;
    // Pages changed by a command the sidebar ran on the hidden organiser: the page view and the
    // sidebar follow. While the organiser is shown they follow when it is left.
    void thumbnailViewControlleHaveChangeWithPageEditVC(ZQNThumbnailBaseViewController*) override;

    // Back to the page view at the page, through the tab.
    void leavePageEdit(int64_t pageIndex);
    void enterPageEditFromSidebar();
    // The organiser given here, else the tab's own.
    ZQNThumbnailBaseViewController* grid() const;

private:
    ZQMainViewController& m_tab;
};
