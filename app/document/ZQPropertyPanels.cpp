/*
 * Maps a panel kind to a newly made panel through one switch, with the plain panel as the
 * fallback. Nothing is cached: asking twice for the same kind gives two separate panels, so any
 * reuse is up to the caller.
 */
#include "document/ZQPropertyPanels.h"

#include "fillsign/FillDateController.h"
#include "fillsign/FillTickController.h"
#include "formfields/FormsButtonController.h"
#include "formfields/FormsDigitalSignController.h"
#include "formfields/FormsListController.h"
#include "formfields/FormsTextFieldController.h"
#include "formfields/ZQFormMarkPanel.h"

#include "ocr/panels/ZQExtractTextController.h"

#include "panels/ZQEraserController.h"
#include "panels/ZQHighlightController.h"
#include "panels/ZQLineController.h"
#include "panels/ZQMeasureController.h"
#include "panels/ZQNAlignmentController.h"
#include "panels/ZQNoteController.h"
#include "panels/ZQPenController.h"
#include "panels/ZQRectangleController.h"
#include "panels/ZQTextBoxController.h"
#include "panels/link/ZQLinkViewController.h"

// Panels are made without a parent, so the caller has to take ownership of the returned pointer,
// by giving it a parent or deleting it. The result is not null, whatever the kind.
ZQRightSidePanel* makePropertyPanel(ZQRightPanelKind kind)
{
    switch (kind) {
    case ZQRightPanelKind::markup: return new ZQHighlightController;
    case ZQRightPanelKind::pen: return new ZQPenController;
    case ZQRightPanelKind::eraser: return new ZQEraserController;
    case ZQRightPanelKind::line: return new ZQLineController;
    case ZQRightPanelKind::shape: return new ZQRectangleController;
    case ZQRightPanelKind::alignment: return new ZQNAlignmentController;
    case ZQRightPanelKind::note: return new ZQNoteController;
    case ZQRightPanelKind::textBox: return new ZQTextBoxController;
    case ZQRightPanelKind::fillTick: return new FillTickController;
    case ZQRightPanelKind::fillDate: return new FillDateController;
    case ZQRightPanelKind::formText: return new FormsTextFieldController;
    case ZQRightPanelKind::formList: return new FormsListController;
    case ZQRightPanelKind::formCheckBox: return new FormsCheckBoxController;
    case ZQRightPanelKind::formRadio: return new FormsRadioController;
    case ZQRightPanelKind::formButton: return new FormsButtonController;
    case ZQRightPanelKind::formDigitalSign: return new FormsDigitalSignController;
    case ZQRightPanelKind::link: return new ZQLinkViewController;
    case ZQRightPanelKind::measure: return new ZQMeasureController;
    case ZQRightPanelKind::extractText: return new ZQExtractTextController;
    // The kind is passed on because this one class stands in for several kinds, while the panels
    // above are made without it. A new enumerator without a case of its own also lands here, and
    // the default keeps the compiler's usual unhandled-case warning from pointing it out.
    default: return new ZQRightSidePanel(kind);
    }
}
