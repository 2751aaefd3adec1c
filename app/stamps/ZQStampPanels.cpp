/*
 * Lets the host create, connect and configure the stamp panels through the common ZQRightSidePanel
 * type, with qobject_cast picking out the concrete panel.
 */
#include "stamps/ZQStampPanels.h"

#include "stamps/ZQStampController.h"
#include "stamps/ZQSignatureListController.h"
#include "stamps/ZQStampListController.h"

ZQRightSidePanel* makeStampPanel(ZQRightPanelKind kind)
{
    switch (kind) {
    case ZQRightPanelKind::stampList: return new ZQStampListController;
    case ZQRightPanelKind::stamp: return new ZQStampController;
    case ZQRightPanelKind::signatureList: return new ZQSignatureListController;
    // Other kinds yield null, so the caller has to check. The panels are made without a parent,
    // and the caller takes them over.
    default: return nullptr;
    }
}

void connectStampPanel(ZQRightSidePanel* panel, ZQStampPanelHooks hooks)
{
    // Each panel takes just its own hook; others are ignored.
    if (auto* list = qobject_cast<ZQStampListController*>(panel)) {
        auto updated = std::move(hooks.stampTypeUpdated);
        list->stampTypeUpdated = [updated](ZQStampListController*) {
            if (updated)
                updated();
        };
    } else if (auto* stamps = qobject_cast<ZQStampController*>(panel)) {
        stamps->rotateRequested = std::move(hooks.rotate);
    }
}

void openStampSettingWindow(ZQRightSidePanel* panel)
{
    if (auto* list = qobject_cast<ZQStampListController*>(panel))
        list->openStampSettingWindow();
}
