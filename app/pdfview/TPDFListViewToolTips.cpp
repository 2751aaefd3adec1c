/*
 * Draws the small pictures shown as tool tips, either wrapped text on a light ground or a piece of
 * a page with its label in a pill. A destination is first turned into a region of its page, then
 * the page's thumbnail is cut to that region. Annotations show their destination's picture or fall
 * back to text, and bookmarks show their whole page scaled down. Regions are in page space with y
 * up while images have y down, so the cutting step flips them. An empty optional means that there
 * is nothing to show.
 */
#include "pdfview/TPDFListViewToolTips.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFBookmark.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewCursors.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "theme/ComponentLibrary.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {

constexpr QSizeF kRegionSize(400, 120);
constexpr QSizeF kBookmarkSize(164, 224);

QFont toolTipFont()
{
    QFont font = QToolTip::font();
    font.setPointSizeF(11);
    return font;
}

// Shared by measuring and drawing, so that the text wraps in the same places in both.
constexpr int kToolTipFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

QString pageLabel(const TPDFPage& page)
{
    QString label = page.label().value_or(QString());
    if (label.isEmpty()) {
        const auto document = page.document();
        const uint64_t index = document ? document->indexForPage(std::const_pointer_cast<TPDFPage>(page.shared_from_this())) : 0;
        // A page without a label of its own shows its number counted from 1: index 4 gives "Page
        // 5". Without a document the index is taken as 0.
        label = QString::number(index + 1);
    }
    return appLocalizedString(QStringLiteral("Page %@")).replace(QStringLiteral("%@"), label);
}

// The page picture cut to the region (page space, y up), with the label's pill.
QImage previewOf(const QImage& picture, const QSizeF& pictureSize, const QRectF& region, const QString& label,
                 bool fixedLabelHeight)
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    const QFont font = theme->getFontFromKey(QStringLiteral("mac/body-s-regular"));
    const QFontMetricsF metrics(font);
    const QSizeF measured = metrics.size(Qt::TextSingleLine, label);
    // The measured height is rounded down to an even number before 8 is added, so 15 gives 2 * 7 +
    // 8 = 22.
    const double height = fixedLabelHeight ? 20 : 2 * std::floor(measured.height() / 2) + 8;
    const QRectF labelRect = QRectF(18, 8, std::floor(measured.width()) + 10, height).toAlignedRect();
    return TPDFListViewCursors::bitmapImageWithSize(region.size(), [&](QPainter* p, const QRectF& rect) {
        // The picture is y down: the region's top edge is its maximum y.
        const double sx = picture.width() / std::max(1.0, pictureSize.width());
        // Picture pixels per page unit, as the thumbnail may differ from the size asked for. The
        // lower bound of 1 avoids a division by zero on an empty page size.
        const double sy = picture.height() / std::max(1.0, pictureSize.height());
        // In page space bottom() is the region's highest y. On a page 792 high, a region reaching
        // up to 700 starts 92 units below the picture's top.
        const QRectF source(region.left() * sx, (pictureSize.height() - region.bottom()) * sy, region.width() * sx,
                            region.height() * sy);
        // Source mode copies the pixels, alpha included, instead of blending them. The normal mode
        // is restored for the translucent pill.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(rect, picture, source);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The label's pill, from the lower-left corner.
        const QRectF pill(labelRect.left(), rect.height() - labelRect.bottom(), labelRect.width(), labelRect.height());
        const double r = pill.height() / 2;
        QPainterPath path;
        path.moveTo(pill.left(), pill.top());
        // The half circles are centred on the rectangle's short sides, so the pill extends r
        // beyond each. With height 20 it starts at 18 - 10 = 8 from the left, matching the 8 left
        // free below it.
        path.arcTo(QRectF(pill.left() - r, pill.top(), 2 * r, 2 * r), 90, 180);
        path.lineTo(pill.right(), pill.bottom());
        path.arcTo(QRectF(pill.right() - r, pill.top(), 2 * r, 2 * r), -90, 180);
        path.closeSubpath();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillPath(path, theme->getComponentColorFromKey(QStringLiteral("colorFill/black40")));
        p->setFont(font);
        p->setPen(theme->getComponentColorFromKey(QStringLiteral("colorText/white1")));
        p->drawText(pill.adjusted(5, 2, 0, -2), Qt::AlignLeft | Qt::AlignVCenter, label);
    });
}

}  // namespace

QImage toolTipImage(const QString& text)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The 4 taken off leaves a border of 2 on each side. A limit of 4 or less has no room for text
    // and yields a null image.
    const double limitW = store.doubleForKey(QStringLiteral("SKToolTipWidth")) - 4;
    const double limitH = store.doubleForKey(QStringLiteral("SKToolTipHeight")) - 4;
    if (limitW <= 0 || limitH <= 0)
        return {};
    const QFont font = toolTipFont();
    const QRectF measured = QFontMetricsF(font).boundingRect(QRectF(0, 0, limitW, limitH), kToolTipFlags, text);
    // Text taller than the limit is cut to it. The rectangle is rounded out to whole pixels and
    // then grown by the border: text of 100 by 30 gives a picture of 104 by 34.
    const QRectF textRect =
        QRectF(2, 2, measured.width(), std::min(measured.height(), limitH)).toAlignedRect().adjusted(-2, -2, 2, 2);
    return TPDFListViewCursors::bitmapImageWithSize(textRect.size(), [&](QPainter* p, const QRectF& rect) {
        p->fillRect(rect, QColor::fromRgbF(0.95f, 0.95f, 0.95f));
        p->setFont(font);
        p->setPen(Qt::black);
        p->setClipRect(rect.adjusted(2, 2, -2, -2));
        p->drawText(rect.adjusted(2, 2, -2, -2), kToolTipFlags, text);
    });
}

std::optional<QRectF> toolTipRegionWithOffset(const TPDFDestination& destination, const QPointF& offset)
{
    const auto page = destination.page();
    if (!page)
        return std::nullopt;
    const QRectF crop = page->boundsForBox(1);
    QPointF origin = PDFListViewRotationTransform(*page).map(destination.point()) + offset;
    // With y up, the origin is the region's lower-left corner, so its height is subtracted to make
    // it hang down from the point.
    origin.ry() -= kRegionSize.height();
    if (const auto all = page->selectionForRect(crop); all && hasCharacters(*all)) {
        const QRectF b = all->boundsForPage(page);
        // Keeps the region within the page's text: not above its top, nor left of its left edge.
        // For text from y 100 to 700, the origin is at most 580. Text lower than the region's 120
        // aligns the bottoms instead, and text narrower than 400 aligns the right edges.
        const double top = std::ceil(std::max(b.top() + kRegionSize.height(), b.bottom()));
        const double left = std::floor(std::min(b.left(), b.right() - kRegionSize.width()));
        origin.setY(std::min(origin.y(), top - kRegionSize.height()));
        origin.setX(std::max(origin.x(), left));
    }
    // Applied last, since the limits taken from the text can themselves reach outside the page.
    return TPDFListView::fitRectInsideRect(QRectF(origin, kRegionSize), QRectF(0, 0, crop.width(), crop.height()));
}

std::optional<QImage> toolTipImageWithOffset(const TPDFDestination& destination, const QPointF& offset)
{
    const auto region = toolTipRegionWithOffset(destination, offset);
    const auto page = destination.page();
    if (!region || !page)
        return std::nullopt;
    const QSizeF size = page->boundsForBox(1).size();
    const QImage picture = page->thumbnailOfSize(size);
    return previewOf(picture, size, *region, pageLabel(*page), false);
}

std::optional<QImage> toolTipImage(const TPDFDestination& destination)
{
    // The region starts 50 to the left of the target and 20 above it, so some of the surroundings
    // show as well.
    return toolTipImageWithOffset(destination, QPointF(-50, 20));
}

std::optional<QImage> toolTipImage(const TPDFAnnotation& annotation)
{
    if (const auto* link = dynamic_cast<const TPDFLinkAnnotation*>(&annotation)) {
        const auto destination = link->destination();
        if (!destination)
            return std::nullopt;
        // Fails only when the destination has no page. The link's URL is tried next, then its
        // contents as for other annotations.
        if (auto image = toolTipImageWithOffset(*destination, QPointF(0, 0)))
            return image;
        if (const auto url = link->URL(); url && !url->isEmpty())
            return toolTipImage(*url);
    }
    const QString text = annotation.contents().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The optional is set here even if the size settings leave no room, in which case it holds a
    // null image.
    return toolTipImage(text);
}

std::optional<QImage> toolTipImage(const TPDFBookmark& bookmark)
{
    const auto document = bookmark.document();
    // The sign is tested before the conversion to unsigned, where a negative index would turn into
    // a huge one.
    if (!document || bookmark.pageIndex() < 0 || uint64_t(bookmark.pageIndex()) >= document->pageCount())
        return std::nullopt;
    const auto page = document->pageAtIndex(uint64_t(bookmark.pageIndex()));
    if (!page)
        return std::nullopt;
    // After scaling, picture and region are both 164 by 224, so previewOf() cuts nothing away. The
    // fixed label height of 20 puts the pill between y 196 and 216.
    const QSizeF size = page->bounds().size();
    const QImage picture = page->thumbnailOfSize(size);
    // The whole page, squeezed into the bookmark preview's size.
    return previewOf(picture.scaled(kBookmarkSize.toSize()), kBookmarkSize, QRectF(QPointF(0, 0), kBookmarkSize),
                     pageLabel(*page), true);
}
