/*
 * Shows one page record as a card, with its texts first and its picture once that arrives.
 * reloadCardFileView reads the page's facts, fills the card and asks the record for an image of
 * the card's size; the answer comes through takeImage or showImage. The cell may have moved on to
 * another record by then, so each answer is matched against the current one. The last picture is
 * kept with its record, so refilling the same record shows no placeholder. Methods change the
 * card's properties object in place, then call reloadData.
 */
#include "pages/ZQNThumbnailCollectionViewItem.h"

#include "widgets/ZQSidebarImages.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"
#include "tools/ZQLocalNumbers.h"

#include <QMouseEvent>
#include <QPointer>

#include <cmath>

ZQNThumbnailCollectionViewItem::ZQNThumbnailCollectionViewItem(QWidget* parent)
    : QWidget(parent)
{
    cardFileView = new ComponentCardFile(this);
    cardFileView->setProperties(std::make_shared<ComponentCardFileProperty>(false, ComponentState::normal, std::nullopt,
                                                                            std::nullopt, std::nullopt, std::nullopt));
    // The card covers the whole cell and would take the clicks; this lets them through to the
    // cell, where mouseDoubleClickEvent handles them.
    cardFileView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Scales down only. A size of 100 by 140 at ratio 2 allows 200 by 280 pixels: an image of 400 by
// 560 is reduced to that, and one of 150 by 210 comes back as it is. An empty size also returns
// the image unchanged.
QImage ZQNThumbnailCollectionViewItem::shownPicture(const QImage& image, const QSizeF& size, double devicePixelRatio)
{
    const QSize pixels = (size * devicePixelRatio).toSize();
    if (pixels.isEmpty() || (image.width() <= pixels.width() && image.height() <= pixels.height()))
        return image;
    return image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString ZQNThumbnailCollectionViewItem::pageSizeText(const QSizeF& cropBox)
{
    // Each side is scaled by A4, 595 by 842 points being 210 by 297 mm: 612 by 792 points give 216
    // and about 279.4. fillCard passes the crop box unturned, so rotation does not swap the two
    // numbers.
    return localNumberText(cropBox.width() / 595.0 * 210.0, 0) + QStringLiteral(" x ") +
           localNumberText(cropBox.height() / 842.0 * 297.0, 0) + QStringLiteral(" mm");
}

// Fits the page into what the margins and labels leave, keeping its shape. With 120 by 192 left, a
// page of 600 by 800 has scales 0.2 and 0.24; the smaller wins and gives 120 by 160.
QSizeF ZQNThumbnailCollectionViewItem::imageSize(const QSizeF& displayed, const QSizeF& cellSize,
                                                 const CardFilePropertyInfo& info)
{
    const double aw = cellSize.width() - 32;
    const double ah = cellSize.height() - info.infoLabelHeight - info.subLabelHeight - info.topLabelOffset -
                      info.topIconOffset - info.bottomOffset;
    const double scale = std::min(aw / displayed.width(), ah / displayed.height());
    // A page without size leads to a division by zero, and a cell smaller than its margins to a
    // negative scale; both end as 0, which callers see as an empty size.
    auto positive = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    return {positive(displayed.width() * scale), positive(displayed.height() * scale)};
}

std::optional<ZQNThumbnailCollectionViewItem::CardPage> ZQNThumbnailCollectionViewItem::readCardPage() const
{
    if (!thumbnailMode)
        return std::nullopt;
    const auto document = thumbnailMode->thumbnailDocument.lock();
    const int64_t index = thumbnailMode->pageIndex;
    // The facts read in the background answer without the page object.
    const auto& facts = thumbnailMode->facts;
    // The index is checked for being negative before the cast, which would turn -1 into a huge
    // number. The bookmark is asked of the document on both paths, so it is current even when the
    // size and rotation come from the facts.
    if (facts && document && index >= 0 && uint64_t(index) < document->pageCount())
        return CardPage{facts->cropBoxSize, facts->rotation, document->bookmarkForPageIndex(uint64_t(index)) != nullptr};
    const auto page = document && index >= 0 && uint64_t(index) < document->pageCount()
                          ? document->pageAtIndex(uint64_t(index))
                          : nullptr;
    if (!page)
        return std::nullopt;
    return CardPage{page->boundsForBox(kTPDFDisplayBoxCropBox).size(), page->rotation(),
                    document->bookmarkForPageIndex(uint64_t(index)) != nullptr};
}

// Looks up the page and both pictures here, so that the longer overload needs neither the document
// nor ZQSidebarImages.
QSizeF ZQNThumbnailCollectionViewItem::fillCard(bool selected, const QImage& image)
{
    return fillCard(selected, image, readCardPage(),
                    ZQSidebarImages::named(QStringLiteral("ZQNImageNameThumbnailPlaceImage")),
                    ZQSidebarImages::named(QStringLiteral("Sidebar_bookmark")));
}

// Returns the size the page's picture should have, also while only the placeholder shows. The size
// is empty when there is no record or the page is not known, and reloadCardFileView then asks for
// nothing.
QSizeF ZQNThumbnailCollectionViewItem::fillCard(bool selected, const QImage& image, const std::optional<CardPage>& page,
                                                const std::optional<QImage>& placeholder,
                                                const std::optional<QImage>& bookmarkMark)
{
    if (!thumbnailMode)
        return {0, 0};
    QSizeF crop(0, 0);
    QSizeF displayed(0, 0);
    if (page) {
        crop = page->cropBox;
        // At 90 or 270 degrees the sides swap: 595 by 842 is shown as 842 by 595.
        displayed = page->rotation % 180 != 0 ? crop.transposed() : crop;
    }
    const auto properties = cardFileView->properties();
    properties->folder = false;
    properties->state = selected ? ComponentState::pressed : ComponentState::normal;
    properties->icon = image.isNull() ? placeholder : std::optional<QImage>(image);
    properties->text = QString::asprintf("%d", int(thumbnailMode->pageIndex + 1));
    // A page not known yet has no size to tell; the line keeps its place.
    properties->subText = page ? pageSizeText(crop) : QString();
    properties->markIcon = bookmarkMark;
    properties->isShowSubText = isShowFileSize;
    // Must be set before imageSize, which subtracts it from the height left for the picture.
    properties->propertyInfo->infoLabelHeight = 16;
    properties->isShowMarkIcon = page && page->bookmarked;
    const QSizeF size = page ? imageSize(displayed, QSizeF(cardFileView->size()), *properties->propertyInfo) : QSizeF();
    // The placeholder leaves the icon measures as they are; only a real picture sets them.
    if (!image.isNull()) {
        properties->propertyInfo->iconImageWidth = size.width();
        properties->propertyInfo->iconImageHeight = size.height();
    }
    cardFileView->reloadData();
    return size;
}

void ZQNThumbnailCollectionViewItem::reloadCardFileView()
{
    // A card made larger or smaller shows its picture until the one of its new size comes.
    const bool shown = !m_picture.isNull() && m_pictureOf.lock() == thumbnailMode;
    // The kept picture is used only if it belongs to the current record; a cell given another page
    // shows the placeholder, not the former page.
    const QSizeF size = fillCard(m_selected, shown ? m_picture : QImage());
    if (!thumbnailMode || size.isEmpty())
        return;
    // The answer may come after the cell is gone; the QPointer then reads as null and the callback
    // stops.
    QPointer<ZQNThumbnailCollectionViewItem> self(this);
    // Held strongly by the callback, so no new record can take its address meanwhile and pass the
    // comparison below.
    const std::shared_ptr<ZQNThumbnail> record = thumbnailMode;
    // Asked at the card's own size: the cache keeps that much of the page and no more.
    const QSize pixels = (size * cardFileView->devicePixelRatioF()).toSize();
    thumbnailMode->generateImage(
        false,
        [self, size, record](const QImage& image, const std::shared_ptr<TPDFPage>& page) {
            if (!self)
                return;
            if (page)
                self->takeImage(page, image, size);
            // A picture read from its file comes without a page object when none was made: it
            // belongs here while the cell still shows the record it was asked for.
            else if (self->thumbnailMode == record && record->facts)
                self->showImage(image, size);
        },
        pixels);
}

bool ZQNThumbnailCollectionViewItem::acceptsImageForPage(const std::shared_ptr<TPDFPage>& page) const
{
    // Without a record the cell stands for no page, so only a null page matches.
    if (!thumbnailMode)
        return !page;
    const auto document = thumbnailMode->thumbnailDocument.lock();
    const auto current = document && thumbnailMode->pageIndex >= 0
                             ? document->loadedPageAtIndex(uint64_t(thumbnailMode->pageIndex))
                             : nullptr;
    // Compares page objects, not indexes: if another page has come to this index since the
    // request, the late picture is refused. With the document gone, current is null and a real
    // page is refused too.
    return current == page;
}

void ZQNThumbnailCollectionViewItem::takeImage(const std::shared_ptr<TPDFPage>& page, const QImage& image,
                                               const QSizeF& size)
{
    // The cell may show another page by now.
    if (acceptsImageForPage(page))
        showImage(image, size);
}

// Size is the one worked out at the request. A null image updates the measures but leaves the icon
// already on the card.
void ZQNThumbnailCollectionViewItem::showImage(const QImage& image, const QSizeF& size)
{
    const auto properties = cardFileView->properties();
    properties->propertyInfo->iconImageWidth = size.width();
    properties->propertyInfo->iconImageHeight = size.height();
    // Kept at the size the card shows it: the drawing is made for the organiser's largest cells,
    // several times the pane's, and the pane keeps the cells of some ninety rows around the view.
    if (!image.isNull()) {
        m_picture = shownPicture(image, size, cardFileView->devicePixelRatioF());
        // Held weakly, so the kept picture does not keep its record alive.
        m_pictureOf = thumbnailMode;
        properties->icon = m_picture;
    }
    cardFileView->reloadData();
}

void ZQNThumbnailCollectionViewItem::setSelected(bool selected)
{
    // Stored at once, on the calling thread, so that the next reloadCardFileView fills the card
    // with the right state.
    m_selected = selected;
    QPointer<ZQNThumbnailCollectionViewItem> self(this);
    auto show = [self, selected] {
        if (!self)
            return;
        self->cardFileView->properties()->state = selected ? ComponentState::pressed : ComponentState::normal;
        self->cardFileView->reloadData();
    };
    // Widgets may be touched only on the main thread. There the state shows at once; from another
    // thread it is queued, and show checks that the cell still exists when it runs.
    if (orlo::MainQueue::isMainThread())
        show();
    else
        orlo::MainQueue::async(show);
}

void ZQNThumbnailCollectionViewItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Called last, so nothing of the cell is used after the callback returns.
    if (doubleClickBack)
        doubleClickBack();
}

void ZQNThumbnailCollectionViewItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // imageSize works from the card's size, so the card must follow the cell. No new picture is
    // asked for here; that takes a call to reloadCardFileView.
    cardFileView->setGeometry(rect());
}
