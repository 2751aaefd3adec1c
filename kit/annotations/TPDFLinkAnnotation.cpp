/*
 * Reads, writes and paints a link whose target the engine annotation holds as a destination or an
 * action. The getters ask the engine afresh on every call, so no target is cached here; the
 * setters write or remove one of the two entries and then mark the document changed. Calls on the
 * engine annotation go through onEngineQueue, whose lambdas fill locals by reference that are read
 * right after, so the task must have finished when it returns.
 */
#include "annotations/TPDFLinkAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "config/TPDFKitConfig.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"

#include <QPainter>

namespace {

void onEngineQueue(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Null while the annotation is on no page, so callers must check before using it.
std::shared_ptr<TPDFDocument> documentOf(const TPDFAnnotation& annotation)
{
    auto page = annotation.page();
    return page ? page->document() : nullptr;
}

}  // namespace

std::optional<QString> TPDFLinkAnnotation::URL() const
{
    if (!m_annotation)
        return std::nullopt;
    std::string uri;
    onEngineQueue([&] {
        VTQPDFAction action = m_annotation->GetLinkAction();
        if (action.IsValid() && action.GetType() == VTQPDFActionType_URI)
            uri = action.GetURIPath();
    });
    if (uri.empty())
        return std::nullopt;
    return QString::fromUtf8(uri.data(), qsizetype(uri.size()));
}

std::shared_ptr<TPDFDestination> TPDFLinkAnnotation::destination() const
{
    if (!m_annotation)
        return nullptr;
    auto document = documentOf(*this);
    // Stays empty unless a valid target turns up; the return statements inside the task leave only
    // the lambda, not the method.
    std::unique_ptr<VTQPDFDestination> dest;
    onEngineQueue([&] {
        VTQPDFDestination direct = m_annotation->GetLinkDest();
        if (direct.IsValid()) {
            dest = std::make_unique<VTQPDFDestination>(direct);
            return;
        }
        VTQPDFAction action = m_annotation->GetLinkAction();
        // A go-to action is resolved against the engine document, so this path needs it open; the
        // direct destination above is taken without that check.
        if (!action.IsValid() || action.GetType() != VTQPDFActionType_GoTo || !document || !document->document())
            return;
        VTQPDFDestination target = action.GetDest(document->document());
        if (target.IsValid())
            dest = std::make_unique<VTQPDFDestination>(target);
    });
    if (!dest)
        return nullptr;
    return std::make_shared<TPDFDestination>(document, *dest);
}

bool TPDFLinkAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    setBorderWidth(0);
    return true;
}

void TPDFLinkAnnotation::setDestination(const std::shared_ptr<TPDFDestination>& destination)
{
    if (!m_annotation)
        return;
    if (destination) {
        VTQPDFDestination* handle = nullptr;
        onEngineQueue([&] { handle = destination->destination(); });
        if (!handle)
            return;
        onEngineQueue([&] { m_annotation->SetLinkDest(*handle); });
    } else {
        onEngineQueue([&] { m_annotation->RemoveLinkDest(); });
    }
    markDocumentChanged();
}

void TPDFLinkAnnotation::setURL(const std::optional<QString>& url)
{
    if (!m_annotation)
        return;
    if (url) {
        // This local must outlive the task below, which dereferences its engine action on the
        // queue.
        TPDFURLAction action(url);
        if (!action.action())
            return;
        onEngineQueue([&] { m_annotation->SetLinkAction(*action.action()); });
    } else {
        // The action's type is not looked at, so this is not limited to web addresses.
        onEngineQueue([&] { m_annotation->RemoveLinkAction(); });
    }
    markDocumentChanged();
}

void TPDFLinkAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    const QRectF bounds = facts.bounds;
    const double bw = m_borderWidth;
    // A pen paints half its width on each side of the path, so the inset keeps the border within
    // the bounds: 100 by 20 with width 2 gives a 98 by 18 frame starting 1 in.
    const QRectF frame(bounds.x() + bw / 2, bounds.y() + bw / 2, bounds.width() - bw, bounds.height() - bw);
    QColor stroke = context->pen().color();
    if (auto paint = paintColor()) {
        stroke = *paint;
        // The lower alpha wins, they are not multiplied: 0.5 with opacity 0.8 stays 0.5.
        stroke.setAlphaF(float(std::min(paint->alphaF(), float(m_opacity))));
    }
    // Width 0 means no border (a cosmetic pen would draw a hairline box round every link).
    if (bw > 0) {
        QPen pen = TPDFAnnotationPainting::strokePen(stroke, bw);
        if (const auto* dashes = borderDashes())
            TPDFAnnotationPainting::setDash(pen, *dashes);
        context->setPen(pen);
        context->setBrush(Qt::NoBrush);
        context->drawRect(frame);
    }
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    if (config.enableLinkFieldHighlight()) {
        const QColor highlight =
            config.enableLinkFieldHighlightColor().value_or(QColor::fromRgbF(0.9f, 0.9f, 0.98f, 0.4f)).toRgb();
        // Multiply tints what is already painted instead of covering it, so text under the link
        // stays readable.
        context->setCompositionMode(QPainter::CompositionMode_Multiply);
        context->fillRect(bounds, highlight);
        context->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    context->restore();
}
