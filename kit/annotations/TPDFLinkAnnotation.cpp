#include "annotations/TPDFLinkAnnotation.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"

namespace {

void onEngineQueue(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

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
    std::unique_ptr<VTQPDFDestination> dest;
    onEngineQueue([&] {
        VTQPDFDestination direct = m_annotation->GetLinkDest();
        if (direct.IsValid()) {
            dest = std::make_unique<VTQPDFDestination>(direct);
            return;
        }
        VTQPDFAction action = m_annotation->GetLinkAction();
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
