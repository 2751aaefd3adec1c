/*
 * Opens one of three page-layout print windows for a document and hands back the window, or null
 * when none was opened. The chosen window class takes the document in its constructor, and this
 * function then asks the window whether it got a working copy. Only a window that has one is made
 * modal and opened without blocking; otherwise the user gets an alert.
 */
#include "print/ZQPrintLayoutWindows.h"

#include "document/TPDFDocument.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPDFMultiplePrintWindowController.h"
#include "print/ZQPDFPosterPrintWindowController.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"

ZQPrintLayoutWindow* showPrintLayoutWindow(ZQPrintLayoutKind kind, const std::shared_ptr<TPDFDocument>& document,
                                           const QString& documentName, QWidget* parent)
{
    if (!document || document->isLocked() || document->pageCount() == 0)
        return nullptr;
    ZQPrintLayoutWindow* window = nullptr;
    switch (kind) {
    case ZQPrintLayoutKind::poster: window = new ZQPDFPosterPrintWindowController(document, documentName, parent); break;
    case ZQPrintLayoutKind::multiple: window = new ZQPDFMultiplePrintWindowController(document, documentName, parent); break;
    case ZQPrintLayoutKind::booklet: window = new ZQPDFBookletWindowController(document, documentName, parent); break;
    }
    // A window without a working copy was never opened, so closing cannot free it; it is deleted
    // by hand before the alert.
    if (!window->hasWorkingCopy()) {
        delete window;
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = appLocalizedString(QStringLiteral("The document could not be prepared for printing."));
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    window->open();
    return window;
}
