#include "contentedit/ZQContentEditPanels.h"

#include "contentedit/ZQEditImageController.h"
#include "contentedit/ZQEditPDFTextPropertyViewController.h"

ZQRightSidePanel* makeContentEditPanel(ZQRightPanelKind kind)
{
    switch (kind) {
    case ZQRightPanelKind::editText:
        return new ZQEditPDFTextPropertyViewController;
    case ZQRightPanelKind::editImage:
        return new ZQEditImageController;
    default:
        return nullptr;
    }
}
