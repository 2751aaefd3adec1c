/*
 * Builds the panel for a given side-panel kind. The alignment panel also gets a relay as its
 * delegate, which sends each alignment click through the owner-password gate to the page view that
 * panel holds.
 */
#include "contentedit/ZQContentEditPanels.h"

#include "contentedit/ZQEditImageController.h"
#include "contentedit/ZQEditPDFTextPropertyViewController.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"

ZQRightSidePanel* makeContentEditPanel(ZQRightPanelKind kind)
{
    switch (kind) {
    case ZQRightPanelKind::editText:
        return new ZQEditPDFTextPropertyViewController;
    case ZQRightPanelKind::editImage:
        return new ZQEditImageController;
    case ZQRightPanelKind::alignment: {
        auto* panel = new ZQNAlignmentController;
        // The panel is also the relay's QObject parent, so it deletes the relay; nothing here has
        // to.
        panel->delegate = new ZQEditAreaAlignmentRelay(panel);
        return panel;
    }
    default:
        return nullptr;
    }
}

ZQEditAreaAlignmentRelay::ZQEditAreaAlignmentRelay(ZQNAlignmentController* panel) : QObject(panel) {}

void ZQEditAreaAlignmentRelay::alignmentControllerDidClick(ZQNAlignmentController* controller, int64_t code)
{
    if (!controller || !controller->pdfView)
        return;
    // align tests this guarded pointer and the view again when it runs, so it does nothing if
    // either has gone by then.
    const QPointer<ZQNAlignmentController> panel = controller;
    const auto align = [panel, code] {
        if (!panel || !panel->pdfView)
            return;
        panel->pdfView->alignEditAreas(code);
    };
    const std::shared_ptr<TPDFDocument> document = controller->pdfView->document();
    m_gate.performWithOwnerRights(document, [](const TPDFDocument& shown) { return shown.allowsDocumentChanges(); },
                                  align);
}
