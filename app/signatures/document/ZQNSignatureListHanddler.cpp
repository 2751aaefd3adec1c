#include "signatures/document/ZQNSignatureListHanddler.h"

#include "signatures/document/ZQNSignatureState.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "signature/TPDFSignature.h"

#include <algorithm>

bool ZQNSignatureListHanddler::removeSignature(const std::shared_ptr<TPDFSignature>& signature)
{
    TPDFListView* view = listView;
    const auto document = view ? view->document() : nullptr;
    if (!signature || !document)
        return false;
    const auto widget = signature->signatureWidgetAnnotationWithDocument(document);
    if (!widget || !widget->signature())
        return false;
    widget->removeSignature();
    // The field counts as signed while the document's list says so: read it again.
    document->signatures();
    if (widget->signature())
        return false;
    // The row goes at once; the verification that the notification starts replaces the list.
    auto list = view->signatures();
    list.erase(std::remove(list.begin(), list.end(), signature), list.end());
    view->setSignatures(list);
    orlo::NotificationCenter::defaultCenter().post(kSignatureTrustCerDidChangeNotification, view);
    view->layoutDocumentView();
    view->setNeedsDisplayForVisiblePages();
    if (didRemove)
        didRemove();
    return true;
}
