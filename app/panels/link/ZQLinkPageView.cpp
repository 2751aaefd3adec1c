/*
 * Shows the page a link leads to and lets the user choose another. reloadData works out the page
 * from the link or the view, and refreshPage then requests its thumbnail, whose arrival resizes
 * the picture. A pick in the pagination control rewrites the link's destination, requests the new
 * thumbnail and tells the delegate. Page numbers count from 1 in choosedIndex and the pagination
 * control, but from 0 in the document and thumbnail calls. setup has to run first, since it
 * creates the widgets.
 */
#include "panels/link/ZQLinkPageView.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQNThumbnail.h"
#include "panels/link/ZQLinkTargets.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

#include <QVBoxLayout>

namespace {

// Layer-like styling of a framed box: rounded corners, a one-point border and a fill.
void frame(QWidget* view, const QString& radiusKey)
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    const qreal radius = theme->numberFromKey(radiusKey).value_or(0);
    const QColor border = theme->getComponentColorFromKey(QStringLiteral("colorBorder/4"));
    const QColor fill = theme->getComponentColorFromKey(QStringLiteral("colorFill/4"));
    // A plain QWidget paints a style sheet background only with this attribute.
    view->setAttribute(Qt::WA_StyledBackground, true);
    // The rule selects by object name, so the name must be set before this call; it also keeps the
    // border off child widgets.
    view->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: %3px; background: %4; }")
                            .arg(view->objectName(), border.name(QColor::HexArgb), QString::number(radius),
                                 fill.name(QColor::HexArgb)));
}

}  // namespace

ZQLinkPageView::ZQLinkPageView(QWidget* parent) : BaseXibView(parent) {}

void ZQLinkPageView::setup()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    infoContendView = new QWidget(this);
    infoContendView->setObjectName(QStringLiteral("linkPageFrame"));
    // The tallest picture plus the 12-point margins above and below: 266 + 24 = 290.
    infoContendView->setFixedHeight(int(kTallHeight) + 24);
    auto* frameLayout = new QVBoxLayout(infoContendView);
    frameLayout->setContentsMargins(12, 12, 12, 12);
    imageBGView = new QWidget(infoContendView);
    auto* imageLayout = new QVBoxLayout(imageBGView);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    pageImage = new QLabel(imageBGView);
    pageImage->setObjectName(QStringLiteral("linkPageImage"));
    pageImage->setScaledContents(true);
    imageLayout->addWidget(pageImage, 0, Qt::AlignCenter);
    frameLayout->addWidget(imageBGView);
    layout->addWidget(infoContendView);
    paginationView = new ComponentPagination(this);
    paginationView->setFixedSize(200, 32);
    layout->addWidget(paginationView, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Gives the label its starting size of 200 by 266, before any thumbnail has come.
    applyImageSize();
    setUpUI();
}

void ZQLinkPageView::setUpUI()
{
    frame(infoContendView, QStringLiteral("radius/m"));
    frame(pageImage, QStringLiteral("comp-field/radius"));
    paginationView->setProperties(std::make_shared<ComponentPaginationProperty>(false, 0, 1));
    paginationView->delegate = this;
}

void ZQLinkPageView::reloadData()
{
    if (!pdfView)
        return;
    ComponentPaginationProperty& pages = *paginationView->properties();
    // Starts from the page on screen, which stays the answer when the link has no destination or
    // its destination has no page.
    pages.currentIndex = pdfView->currentPageIndex() + 1;
    if (const auto destination = annotation ? annotation->destination() : nullptr) {
        if (const auto page = destination->page()) {
            const auto owner = page->document();
            // A page that belongs to no document falls back to page 1. A page its document cannot
            // find (UINT64_MAX) keeps the page on screen, and one found at index 4 becomes 5.
            if (!owner) {
                pages.currentIndex = 1;
            } else if (const uint64_t index = owner->indexForPage(page); index != UINT64_MAX) {
                pages.currentIndex = int64_t(index) + 1;
            }
        }
    }
    const auto document = pdfView->document();
    pages.totalCount = document ? int64_t(document->pageCount()) : 0;
    paginationView->reloadData();
    // Must be set before refreshPage, which reads it to choose the thumbnail.
    choosedIndex = pages.currentIndex;
    refreshPage();
}

void ZQLinkPageView::refreshPage()
{
    const auto document = pdfView ? pdfView->document() : nullptr;
    // Page 0 means nothing has been chosen yet and would give the thumbnail an index of -1.
    if (!document || choosedIndex < 1)
        return;
    ZQNThumbnail thumbnail(document, choosedIndex - 1);
    // The image may arrive after this view is gone, so the callback holds it weakly. A null image
    // leaves the former picture and size in place.
    QPointer<ZQLinkPageView> self = this;
    thumbnail.generateImage(false, [self](const QImage& image, const std::shared_ptr<TPDFPage>&) {
        if (!self || image.isNull())
            return;
        self->pageImage->setPixmap(QPixmap::fromImage(image));
        self->fitImage(image.size());
    });
}

void ZQLinkPageView::fitImage(const QSizeF& imageSize)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return;
    const qreal aspect = imageSize.width() / imageSize.height();
    // Portrait images fix the height and others the width. An image of 300 by 400 has aspect 0.75
    // and becomes 199.5 by 266, rounded to 200 by 266; one of 400 by 300 becomes 200 by 150.
    if (aspect < 1) {
        pageImageHeightConst = kTallHeight;
        pageImageWidthConst = aspect * kTallHeight;
    } else {
        pageImageWidthConst = kWideWidth;
        pageImageHeightConst = kWideWidth / aspect;
    }
    applyImageSize();
}

void ZQLinkPageView::applyImageSize()
{
    pageImage->setFixedSize(qRound(pageImageWidthConst), qRound(pageImageHeightConst));
}

void ZQLinkPageView::clearData()
{
    // The chosen page, the thumbnail and the link stay as they are.
    ZQLinkTargets::setIsLinkAnnotGo(pdfView, false);
}

void ZQLinkPageView::componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination)
{
    const int64_t index = pagination->properties()->currentIndex;
    // A report of the page already chosen must not rewrite the destination, which may point
    // elsewhere on that page than its top left corner.
    if (index == choosedIndex)
        return;
    choosedIndex = index;
    const auto document = pdfView ? pdfView->document() : nullptr;
    if (document && annotation && choosedIndex >= 1) {
        if (const auto page = document->pageAtIndex(uint64_t(choosedIndex - 1)))
            annotation->setDestination(ZQLinkTargets::topLeftDestination(page));
    }
    refreshPage();
    // Sent after the destination is written, so the delegate can read the new one from the link.
    // It is sent without a link too.
    if (auto* target = dynamic_cast<ZQLinkPageViewDelegate*>(delegate.data()))
        target->zqLinkPageViewDidGoRefreshGoButton(this);
}

void ZQLinkPageView::mousePressEvent(QMouseEvent* event)
{
    BaseXibView::mousePressEvent(event);
    if (pdfView && window())
        pdfView->setFocus(Qt::OtherFocusReason);
}
