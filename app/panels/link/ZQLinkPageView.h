#pragma once

#include "navigation/ComponentPagination.h"
#include "widgets/base/BaseXibView.h"

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <memory>

class TPDFLinkAnnotation;
class TPDFListView;
class ZQLinkPageView;

class ZQLinkPageViewDelegate {
public:
    virtual ~ZQLinkPageViewDelegate() = default;
    // After the user picked a page and the link's destination moved there.
    virtual void zqLinkPageViewDidGoRefreshGoButton(ZQLinkPageView*) {}
    // The panel's own Go to a 1-based page; the view never sends it.
    virtual void zqLinkPageViewDidGoToPage(ZQLinkPageView*, int64_t page) { (void)page; }
};

// The page target of a link: a thumbnail of the page it leads to over a page picker. Picking a
// page points the link at that page's top left corner.
class ZQLinkPageView : public BaseXibView, public ComponentPaginationDelegate {
    Q_OBJECT
public:
    static constexpr qreal kTallHeight = 266;
    static constexpr qreal kWideWidth = 200;

    explicit ZQLinkPageView(QWidget* parent = nullptr);

    // An object that is also a ZQLinkPageViewDelegate; held weakly.
    QPointer<QObject> delegate;
    QWidget* infoContendView = nullptr;
    QWidget* imageBGView = nullptr;
    QLabel* pageImage = nullptr;
    qreal pageImageWidthConst = kWideWidth;
    qreal pageImageHeightConst = kTallHeight;
    ComponentPagination* paginationView = nullptr;
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<TPDFLinkAnnotation> annotation;
    // The chosen page, from 1; 0 until the first reloadData.
    int64_t choosedIndex = 0;

    void setup() override;
    void setUpUI();
    // The page the link leads to, else the page on screen; then its thumbnail.
    void reloadData();
    // Asks for the thumbnail of the chosen page; it may come later, on the main queue.
    void refreshPage();
    // Switches the page view's Go/Back state off.
    void clearData();
    void refreshGoButton() {}
    void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination) override;
    // The thumbnail's size for an image of that size; the last size for an image without one.
    void fitImage(const QSizeF& imageSize);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyImageSize();
};
