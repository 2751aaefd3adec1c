/*
 * Turns a menu command, given by name with one optional argument, into a call on the window's
 * controller, its document or its list view. perform() drops calls that hasTarget() denies, then
 * tries the names in order: first those that need no view, then, past a null check, those that do.
 * Each branch reads the argument in its own way, as a tag, a page index or a mode. The object
 * doing this is reached through shared() and can be replaced with setShared().
 */
#include "shell/ZQMenuTargets.h"

#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFViewHistory.h"
#include "tools/ZQTools.h"

#include <QColor>

namespace {
// A function-local static, so the slot exists whenever it is first used, even during static
// initialisation.
std::shared_ptr<ZQMenuTargets>& installed()
{
    static std::shared_ptr<ZQMenuTargets> targets;
    return targets;
}
}  // namespace

// An installed object wins over the built-in one. Ask again for each use instead of keeping the
// reference: setShared() may destroy the object it refers to.
ZQMenuTargets& ZQMenuTargets::shared()
{
    static ZQMenuTargets own;
    return installed() ? *installed() : own;
}

// Passing null brings the built-in object back.
void ZQMenuTargets::setShared(std::shared_ptr<ZQMenuTargets> targets)
{
    installed() = std::move(targets);
}

const QStringList& ZQMenuTargets::missingCalls()
{
    // Sorted by the part of the app that brings each target.
    static const QStringList calls{
        // account, sign-in, preferences, feedback, newsletter, beta
        "logout", "revokeCancel", "showBetaInvitation", "showFeedbackWindow",
        "showLoginWindow", "showPreferenceWindow", "showSubscribeWindow",
        // batch window and conversions
        "showBatchWindow", "showCompressControllerWithModel", "showConvertWindow",
        // go-to-page sheet
        "gotoPage",
        // merge windows and home screen
        "mergeAllWindows", "openMergeWindow", "showMergeWindow",
        // new documents from a web page and a scanner; area and window screenshots
        "importFromScanner", "newFromWebPage", "screenShot_SelectArea", "screenShot_Window",
        // print layouts
        "showBookletPrintWindow", "showMultiplePrintWindow", "showPosterPrintWindow",
        // security, flattening and document information
        "menuItemClick_saveAsOtherPDF", "saveAsFlattenedPDFAction", "showFileInfo", "showRemoveSecureWindow",
        "showSecureWindow",
    };
    // The list is built once, on the first call, and handed out by reference.
    return calls;
}

// A name that matches no branch does nothing and gives no sign of it, so a new command needs its
// branch here with exactly the same spelling. An argument that is absent or cannot be converted
// reads as 0.
void ZQMenuTargets::perform(const QString& call, ZQMainViewController* controller, const QVariant& argument)
{
    if (!hasTarget(call) || !controller)
        return;
    TPDFListView* view = controller->listView();
    // Holding the shared pointer keeps the document alive until the call ends, even if the action
    // makes the controller let go of it. The list view is a plain pointer and has no such hold.
    const std::shared_ptr<ZQMainDocument> document = controller->myDocument();
    if (call == QLatin1String("printDocument")) {
        if (document)
            document->runPrintPanel();
        return;
    }
    // Three names share one document method, so only the argument can tell them apart there.
    if (call == QLatin1String("addBookmark") || call == QLatin1String("addBookmarksForTabs")
        || call == QLatin1String("editBookmarks")) {
        if (document)
            document->addBookmark(argument.toInt());
        return;
    }
    if (call == QLatin1String("showInFinder")) {
        // A document with an empty file URL has no file to point at, so the command is skipped.
        if (document && !document->fileURL().isEmpty())
            ZQTools::viewFileAt(document->fileURL());
        return;
    }
    if (call == QLatin1String("searchPDF")) {
        controller->searchPDF();
        return;
    }
    if (call == QLatin1String("menuItemAction_performFindPanelAction")) {
        controller->menuItemAction_performFindPanelAction(argument.toInt());
        return;
    }
    if (call == QLatin1String("useSelectionForFind")) {
        controller->useSelectionForFind();
        return;
    }
    if (call == QLatin1String("openPDFReadMode")) {
        ZQPDFViewManager& state = *controller->viewManager();
        // The flag is flipped first and then read back to choose the call: from false it becomes
        // true and openPDFReadMode() runs. Choosing before the flip would run the opposite one.
        state.setIsPDFReadMode(!state.isPDFReadMode());
        state.isPDFReadMode() ? controller->openPDFReadMode() : controller->exitPDFReadMode();
        return;
    }
    if (call == QLatin1String("togglePresentation")) {
        controller->togglePresentation();
        return;
    }
    if (call == QLatin1String("resetForm")) {
        controller->resetForm();
        return;
    }
    if (call == QLatin1String("unlockPDFDocument")) {
        controller->unlockPDFDocument();
        return;
    }
    if (call == QLatin1String("reloadPDFSplitInfo")) {
        controller->reloadPDFSplitInfo();
        return;
    }
    if (call == QLatin1String("toggleOpenLeftSideWithPdfSideBarType")) {
        const int64_t type = argument.toLongLong();
        // 0 is no side bar type here but the request to close the pane. An argument of 2 toggles
        // the pane with type 2, while 0 or no argument closes it.
        type != 0 ? controller->toggleOpenLeftSideWithPdfSideBarType(type) : controller->closeLeftSidePane();
        return;
    }
    if (call == QLatin1String("reloadSideBar")) {
        controller->reloadSideBar();
        return;
    }
    if (call == QLatin1String("toggleAutoFlow")) {
        controller->toggleAutoFlow();
        return;
    }
    if (call == QLatin1String("menuItemAction_FontAction")) {
        controller->menuItemAction_FontAction(argument.toInt());
        return;
    }
    if (call == QLatin1String("menuItemAction_FontAlign")) {
        controller->menuItemAction_FontAlign(argument.toInt());
        return;
    }
    if (call == QLatin1String("menuItemAction_CustomFont")) {
        controller->menuItemAction_CustomFont(argument.toInt());
        return;
    }
    if (call == QLatin1String("menuItemAction_FontPanel")) {
        controller->menuItemAction_FontPanel();
        return;
    }
    // Every branch below uses the view, some through a reference, so this check must stay ahead of
    // them. A command that works without a view belongs above it.
    if (!view)
        return;
    if (call == QLatin1String("pasteEditAreaAction")) {
        // Pasting needs both a view in editing state and its consent; otherwise the command ends
        // here.
        if (view->isEditing() && view->isSupportPast())
            view->pasteEditAreaAction();
        return;
    }
    // The argument is a page index, read as 64 bits, and the view is passed along with it.
    if (call == QLatin1String("rotateLeftWithPageIndex") || call == QLatin1String("rotateRightWithPageIndex")) {
        call == QLatin1String("rotateLeftWithPageIndex") ? controller->rotateLeftWithPageIndex(argument.toLongLong(), view)
                                                         : controller->rotateRightWithPageIndex(argument.toLongLong(), view);
        return;
    }
    const int value = argument.toInt();
    if (call == QLatin1String("selectZoom")) {
        // The number is checked against the known zoom types first; one that matches none leaves
        // the zoom as it was.
        if (const std::optional<ZQPDFZoomType> type = zqPDFZoomTypeFromRawValue(value))
            controller->selectZoom(*type);
    } else if (call == QLatin1String("setDisplayViewMode")) {
        // Book display is a flag beside the view mode, so it is cleared before another mode is
        // set; otherwise it would stay on from an earlier displayAsBook. One layout follows once
        // both are set.
        view->setDisplaysAsBook(false);
        view->setDisplayViewMode(value);
        view->layoutDocumentView();
    } else if (call == QLatin1String("displayAsBook")) {
        view->setDisplaysAsBook(true);
        view->setDisplayTwoUp(true);
        view->layoutDocumentView();
    } else if (call == QLatin1String("setPageBackgroundColor")) {
        // The colour passed is always transparent; what varies is the number. It is widened to
        // unsigned, so -1 would arrive as 18446744073709551615.
        view->setPageBackgroundColorWithColor(QColor(Qt::transparent), uint64_t(value));
    } else if (call == QLatin1String("toggleFormFieldHighlight")) {
        // The new state is the opposite of the shared configuration's, not of anything this view
        // remembers: with the setting off, true is passed. The link toggle below works the same
        // way.
        TPDFAnnotationBulkSetters::updateHighlightFormFiled(view, !TPDFKitConfig::sharedInstance().enableFormFieldHighlight());
    } else if (call == QLatin1String("toggleLinkHighlight")) {
        TPDFAnnotationBulkSetters::updateLinkFieldHighlight(view, !TPDFKitConfig::sharedInstance().enableLinkFieldHighlight());
    } else if (call == QLatin1String("goToNextPage")) {
        view->goToNextPage();
    } else if (call == QLatin1String("goToPreviousPage")) {
        view->goToPreviousPage();
    } else if (call == QLatin1String("goToFirstPage")) {
        view->goToFirstPage();
    } else if (call == QLatin1String("goToLastPage")) {
        view->goToLastPage();
    } else if (call == QLatin1String("zq_goForward")) {
        zq_goForward(*view);
    } else if (call == QLatin1String("zq_goBack")) {
        zq_goBack(*view);
    }
}
