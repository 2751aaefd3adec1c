#include "annotations/TPDFAnnotation.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/navigation/VTQPDFAction.h"

std::shared_ptr<TPDFAction> TPDFAnnotation::action() const
{
    if (!m_annotation)
        return nullptr;
    std::unique_ptr<VTQPDFAction> handle;
    VTQPDFActionType type = VTQPDFActionType_None;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFAction found = m_annotation->GetLinkAction();
        if (found.IsValid()) {
            type = found.GetType();
            handle = std::make_unique<VTQPDFAction>(found);
        }
    });
    if (!handle)
        return nullptr;
    switch (type) {
    case VTQPDFActionType_GoTo: {
        const auto page = this->page();
        const auto document = page ? page->document() : nullptr;
        if (!document || !document->document())
            return nullptr;
        auto goTo = std::make_shared<TPDFGoToAction>(*handle);
        goTo->setDocument(document);
        return goTo;
    }
    case VTQPDFActionType_URI: return std::make_shared<TPDFURLAction>(*handle);
    case VTQPDFActionType_Named: return std::make_shared<TPDFNamedAction>(*handle);
    case VTQPDFActionType_ResetForm: return std::make_shared<TPDFResetFormAction>(*handle);
    default: return std::make_shared<TPDFAction>(*handle);
    }
}
