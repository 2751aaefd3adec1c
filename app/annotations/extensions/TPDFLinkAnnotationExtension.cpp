/*
 * Builds link annotations from the stored link defaults, keeps a per-link flag outside the
 * annotation, and paints the link's selection frame. New links pass through
 * initWithPDFListViewNoteWith, which reads each default by property name and picks a target and a
 * border. The flag lives in one process-wide table, guarded by a mutex and shared by originalOpen
 * and setOriginalOpen. Drawing depends on the selection context, which decides whether a frame and
 * handles appear.
 */
#include "annotations/extensions/TPDFLinkAnnotationExtension.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewDrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <map>
#include <mutex>

namespace {

QVariant linkDefault(const char* property)
{
    return TPDFAnnotationDefaults::read(kCAnnotationTypeLink, QLatin1String(property), TPDFDefaultReader::Kind);
}

std::vector<double> dashOf(const QVariant& value)
{
    std::vector<double> pattern;
    for (const QVariant& length : value.toList())
        pattern.push_back(length.toDouble());
    return pattern;
}

// Entries are keyed by address, but an address can be reused once a link is destroyed. The weak
// pointer beside each flag lets a reader tell the original owner from a newcomer at the same
// address, without keeping the link alive.
struct OpenFlags {
    std::mutex lock;
    std::map<const TPDFAnnotation*, std::pair<std::weak_ptr<const TPDFAnnotation>, QString>> byLink;
};

OpenFlags& openFlags()
{
    static OpenFlags table;
    return table;
}

}  // namespace

std::shared_ptr<TPDFLinkAnnotation>
TPDFLinkAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                         const std::shared_ptr<TPDFPage>& page)
{
    auto link = std::make_shared<TPDFLinkAnnotation>();
    if (!link->initWithDocument(document))
        return nullptr;
    const qlonglong kind = linkDefault("linkType").toLongLong();
    if (kind == 0) {
        if (page) {
            const QRectF crop = page->boundsForBox(kTPDFDisplayBoxCropBox);
            // Page space grows upwards, so the top edge is the largest y: a crop box 612 by 792
            // gives the point (0, 792). Without a page the link is still returned, only with no
            // destination set.
            link->setDestination(std::make_shared<TPDFDestination>(page, QPointF(0, crop.height())));
        }
    } else {
        link->setURL(QString());
    }
    link->setColor(linkDefault("color").value<QColor>());
    if (linkDefault("isBorderOpen").toBool()) {
        link->setBorder(defaultBorder());
    } else {
        // Width 0 hides the border while style and dash stay on the link, so giving it a width
        // later brings back the stored look.
        link->setBorder(TPDFBorder{linkDefault("lineStyle").toLongLong(), 0, dashOf(linkDefault("dashPattern"))});
    }
    return link;
}

TPDFBorder TPDFLinkAnnotationExtension::defaultBorder()
{
    return TPDFBorder{linkDefault("lineStyle").toLongLong(), linkDefault("lineWidth").toDouble(),
                      dashOf(linkDefault("dashPattern"))};
}

QString TPDFLinkAnnotationExtension::originalOpen(const TPDFAnnotation& annotation)
{
    auto& table = openFlags();
    std::lock_guard guard(table.lock);
    const auto found = table.byLink.find(&annotation);
    // An entry counts only if its weak pointer still leads to this very object; a leftover from a
    // destroyed link at the same address reads as "0".
    if (found == table.byLink.end() || found->second.first.lock().get() != &annotation)
        return QStringLiteral("0");
    return found->second.second;
}

void TPDFLinkAnnotationExtension::setOriginalOpen(TPDFAnnotation& annotation, const QString& flag)
{
    auto& table = openFlags();
    std::lock_guard guard(table.lock);
    // Dropping dead entries on each write keeps the table from growing with every link ever
    // flagged. The mutex must cover both this sweep and the insertion below.
    std::erase_if(table.byLink, [](const auto& entry) { return entry.second.first.expired(); });
    table.byLink[&annotation] = {annotation.weak_from_this(), flag};
}

QString TPDFLinkAnnotationExtension::toolTipsString(const TPDFAnnotation& annotation)
{
    const auto* link = dynamic_cast<const TPDFLinkAnnotation*>(&annotation);
    if (!link || link->destination())
        return {};
    return link->URL().value_or(QString());
}

QStringList TPDFLinkAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    static std::optional<QStringList> cached;
    if (!cached)
        cached = keys() + QStringList{"destination", "URL"};
    return *cached;
}

void TPDFLinkAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                const TPDFSelectionContext& selection, QPainter* context,
                                                                bool isHover) const
{
    if (!context || annotation.bounds().isEmpty() || selection.annotationType != kCAnnotationTypeLink)
        return;
    const QRectF frame = borderRecctFor(annotation, selection);
    const double w = selection.unitWidth;
    context->save();
    drawFrame(annotation, frame, w, context, isHover || selection.activeCount >= 2, selection.clipBox);
    context->restore();
    context->save();
    // Handles are drawn over the frame, and only where a resize can start: not on hover, and not
    // with several links active unless a rubber band is present.
    if (!isHover && (selection.activeCount == 1 || selection.rubberBandNonEmpty))
        drawResizeHandles(context, frame, 4 * w);
    context->restore();
}
