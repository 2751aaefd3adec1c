/*
 * Turns the name of a menu or toolbar command into a call on the controller, view, document or
 * window that carries it out. toolbarCall() maps the middle part of a toolbar identifier to a call
 * name; perform() takes a call name, the tab's controller and an argument. It works in stages:
 * calls that need no controller come first, then those that need one, then those that also need
 * its page view. A name that matches nothing has no effect. The object that answers comes from
 * shared(), which gives a built-in one unless setShared() has put another in its place.
 */
#include "document/ZQMenuTargets.h"

#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "batch/ZQBatchWindowController.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "userfeedback/ZQBetaInvitation.h"
#include "userfeedback/ZQEmailSubWindowController.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"
#include "userfeedback/ZQWhatsNewWindowController.h"
#include "home/ZQNHomeViewController.h"
#include "shell/AppLocalizedString.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFViewHistory.h"
#include "preferences/SettingsWindowController.h"
#include "print/ZQPrintLayoutWindows.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "tools/ZQTools.h"

#include <QColor>

#include <utility>

namespace {
// Holds the replacement set by setShared(). An empty pointer means that none is installed and
// shared() falls back to its own object.
std::shared_ptr<ZQMenuTargets>& installed()
{
    // A static inside the function is built on first use, so code that runs during static
    // initialisation elsewhere can still call shared() or setShared().
    static std::shared_ptr<ZQMenuTargets> targets;
    return targets;
}
}  // namespace

// Looks the replacement up afresh on each call. A caller that keeps the reference across a
// setShared() goes on talking to the earlier object, so it is better to ask again than to store
// it.
ZQMenuTargets& ZQMenuTargets::shared()
{
    static ZQMenuTargets own;
    return installed() ? *installed() : own;
}

// Takes shared ownership of the replacement and lets go of the previous one, which is destroyed
// here if nobody else holds it.
void ZQMenuTargets::setShared(std::shared_ptr<ZQMenuTargets> targets)
{
    installed() = std::move(targets);
}

// While this list is empty, hasTarget() answers true for every string, even one that perform()
// does not know. A name added here is refused by perform() and reported as missing to whoever asks
// hasTarget().
const QStringList& ZQMenuTargets::missingCalls()
{
    // Targets the menus and toolbars name but the app does not bring: none now.
    static const QStringList calls;
    return calls;
}

// Searches the table from the top for an exact, case-sensitive match. Several items share one
// call: "convert_word" and "convert_excel" both give "showConvertWindow", so the caller has to
// tell them apart through the argument it passes to perform().
QString ZQMenuTargets::toolbarCall(const QString& middle)
{
    // Sorted by toolbar tab, in the tab's order.
    static const std::pair<const char*, const char*> calls[] = {
        {"batch", "showBatchWindow"},
        {"tts", "showTextToSpeech"},
        {"fileInfo", "showFileInfo"},
        {"share_PDF", "shareDocument"},
        {"share_Flattened", "shareDocument"},
        {"share_Original", "shareDocument"},
        {"edit_addWatermark", "showWatermarkWindow"},
        {"edit_removeWatermark", "removeWatermark"},
        {"edit_batch_AddWatermark", "showBatchWindow"},
        {"edit_batchRemoveWatermark", "showBatchWindow"},
        {"edit_addBG", "showBackgroundWindow"},
        {"edit_removeBG", "removeBackground"},
        {"edit_batch_AddBG", "showBatchWindow"},
        {"edit_batchRemoveBG", "showBatchWindow"},
        {"edit_addHF", "showHeaderFooterWindow"},
        {"edit_removeHF", "removeHeaderFooter"},
        {"edit_batch_AddHF", "showBatchWindow"},
        {"edit_batchRemoveHF", "showBatchWindow"},
        {"edit_addBates", "showBatesWindow"},
        {"edit_removeBates", "removeBates"},
        {"edit_batch_AddBates", "showBatchWindow"},
        {"edit_batchRemoveBates", "showBatchWindow"},
        {"convert_word", "showConvertWindow"},
        {"convert_excel", "showConvertWindow"},
        {"convert_ppt", "showConvertWindow"},
        {"convert_image", "showConvertWindow"},
        {"convert_imageToPDF", "showBatchWindow"},
        {"convert_RTF", "showConvertWindow"},
        {"convert_CSV", "showConvertWindow"},
        {"convert_HTML", "showConvertWindow"},
        {"convert_Text", "showConvertWindow"},
        {"convert_Json", "showConvertWindow"},
        {"convert_Markdown", "showConvertWindow"},
        {"protect_security", "showSecureWindow"},
        {"protect_removeSecurity", "showRemoveSecureWindow"},
        {"protect_validate_signatures", "showSignatureValidation"},
        {"tools_OCR", "showOCRWindow"},
        {"tools_compress", "showCompressControllerWithModel"},
        {"tools_batch_compress", "showBatchWindow"},
        {"tools_compare_side", "showCompareWindow"},
        {"tools_compare_Overlay", "showCompareWindow"},
        {"tools_extractImage", "extractImages"},
        {"tools_TTS", "showTextToSpeech"},
        {"tools_batch", "showBatchWindow"},
        {"tools_AITools", "showAITools"},
        {"scan_OCR", "showOCRWindow"},
        {"scan_imageEnhancement", "showImageEnhancement"},
    };
    for (const auto& [item, call] : calls)
        if (middle == QLatin1String(item))
            return QString::fromLatin1(call);
    return QString();
}

namespace {
// The calls that are one call of the tab's controller, without an argument or with the item's tag.
using ControllerCall = void (ZQMainViewController::*)();
using ControllerTagCall = void (ZQMainViewController::*)(int);
using ViewCall = void (TPDFView::*)();

// Only methods without parameters fit this table; a call that needs its argument converted has its
// own branch in perform(). The name is the menu's and may differ from the method:
// "menuItemClick_saveAsOtherPDF" runs saveAsOtherPDF().
const std::pair<QLatin1String, ControllerCall> kControllerCalls[] = {
    {QLatin1String("searchPDF"), &ZQMainViewController::searchPDF},
    {QLatin1String("showSignatureValidation"), &ZQMainViewController::showSignatureValidation},
    {QLatin1String("showTextToSpeech"), &ZQMainViewController::showTextToSpeech},
    {QLatin1String("startSpeaking"), &ZQMainViewController::startSpeaking},
    {QLatin1String("stopSpeaking"), &ZQMainViewController::stopSpeaking},
    {QLatin1String("shareSelectionByMail"), &ZQMainViewController::shareSelectionByMail},
    {QLatin1String("showAITools"), &ZQMainViewController::showAITools},
    {QLatin1String("gotoPage"), &ZQMainViewController::gotoPage},
    {QLatin1String("useSelectionForFind"), &ZQMainViewController::useSelectionForFind},
    {QLatin1String("togglePresentation"), &ZQMainViewController::togglePresentation},
    {QLatin1String("resetForm"), &ZQMainViewController::resetForm},
    {QLatin1String("unlockPDFDocument"), &ZQMainViewController::unlockPDFDocument},
    {QLatin1String("reloadPDFSplitInfo"), &ZQMainViewController::reloadPDFSplitInfo},
    {QLatin1String("reloadSideBar"), &ZQMainViewController::reloadSideBar},
    {QLatin1String("toggleAutoFlow"), &ZQMainViewController::toggleAutoFlow},
    {QLatin1String("menuItemAction_FontPanel"), &ZQMainViewController::menuItemAction_FontPanel},
    {QLatin1String("showSecureWindow"), &ZQMainViewController::showSecureWindow},
    {QLatin1String("showRemoveSecureWindow"), &ZQMainViewController::showRemoveSecureWindow},
    {QLatin1String("showFileInfo"), &ZQMainViewController::showFileInfo},
    {QLatin1String("extractImages"), &ZQMainViewController::extractImages},
    {QLatin1String("extractAllImages"), &ZQMainViewController::extractAllImages},
    {QLatin1String("menuItemClick_saveAsOtherPDF"), &ZQMainViewController::saveAsOtherPDF},
    {QLatin1String("saveAsFlattenedPDFAction"), &ZQMainViewController::saveAsFlattenedPDFAction},
    {QLatin1String("showWatermarkWindow"), &ZQMainViewController::showWatermarkWindow},
    {QLatin1String("showBackgroundWindow"), &ZQMainViewController::showBackgroundWindow},
    {QLatin1String("showHeaderFooterWindow"), &ZQMainViewController::showHeaderFooterWindow},
    {QLatin1String("showBatesWindow"), &ZQMainViewController::showBatesWindow},
    {QLatin1String("removeHeaderFooter"), &ZQMainViewController::removeHeaderFooter},
    {QLatin1String("removeBates"), &ZQMainViewController::removeBates},
    {QLatin1String("removeWatermark"), &ZQMainViewController::removeWatermark},
    {QLatin1String("removeBackground"), &ZQMainViewController::removeBackground},
    {QLatin1String("showImageEnhancement"), &ZQMainViewController::showImageEnhancement},
};

// These methods receive the argument as an int. A missing or non-numeric argument reaches them as
// 0, because that is what QVariant::toInt() gives.
const std::pair<QLatin1String, ControllerTagCall> kControllerTagCalls[] = {
    {QLatin1String("menuItemAction_performFindPanelAction"), &ZQMainViewController::menuItemAction_performFindPanelAction},
    {QLatin1String("menuItemAction_FontAction"), &ZQMainViewController::menuItemAction_FontAction},
    {QLatin1String("menuItemAction_FontAlign"), &ZQMainViewController::menuItemAction_FontAlign},
    {QLatin1String("menuItemAction_CustomFont"), &ZQMainViewController::menuItemAction_CustomFont},
};

// Calls on the tab's page view.
const std::pair<QLatin1String, ViewCall> kViewCalls[] = {
    {QLatin1String("goToNextPage"), &TPDFView::goToNextPage},
    {QLatin1String("goToPreviousPage"), &TPDFView::goToPreviousPage},
    {QLatin1String("goToFirstPage"), &TPDFView::goToFirstPage},
    {QLatin1String("goToLastPage"), &TPDFView::goToLastPage},
};

// Works for each of the three tables: the member type and the table's length are deduced from the
// array. Without a match it returns a null member pointer, which tests as false, so callers can
// look up and check in one if statement.
template <class Member, size_t N>
Member lookUp(const std::pair<QLatin1String, Member> (&table)[N], const QString& call)
{
    for (const auto& [name, member] : table)
        if (call == name)
            return member;
    return nullptr;
}
}  // namespace

// The order of the branches matters. Application-wide calls stand before the controller check, and
// calls that can do without a page view stand before the view check; a branch moved below a check
// it does not need would stop working where that object is absent.
void ZQMenuTargets::perform(const QString& call, ZQMainViewController* controller, const QVariant& argument)
{
    // hasTarget() is virtual, so a subclass can refuse calls here without overriding perform()
    // itself.
    if (!hasTarget(call))
        return;
    // The app's own window: it needs no document.
    if (call == QLatin1String("showPreferenceWindow")) {
        SettingsWindowController::shared().showWindow();
        return;
    }
    // The merge window of the frontmost home tab (the menu asks for it while a home tab is in front).
    if (call == QLatin1String("openMergeWindow")) {
        // Each step may come up empty: no main window, no browser, or an active tab that is not a
        // ZQMainDocument, for which the cast gives null. In all these cases home stays null and
        // the fallback below decides.
        ZQNHomeViewController* home = nullptr;
        if (HBBrowserWindowControllerProtocol* main = HBBrowserWindowControllerProtocol::mainController())
            if (const std::shared_ptr<HBBrowser>& browser = main->browser())
                if (const auto document = std::dynamic_pointer_cast<ZQMainDocument>(browser->activeTabContents()))
                    home = document->homeViewController();
        // Without a home controller from the active tab, the last one in the list is used. With an
        // empty list the command ends quietly.
        if (!home && !ZQNHomeViewController::controllers().isEmpty())
            home = ZQNHomeViewController::controllers().last();
        if (home)
            home->showMergeWindow();
        return;
    }
    // The feedback window, with the front document (when the menu passes one) attached.
    if (call == QLatin1String("showFeedbackWindow")) {
        // An argument that is missing or not convertible to text becomes an empty string, which is
        // passed on as "no attachment" rather than as an empty path.
        const QString attachment = argument.toString();
        ZQUserFeekbackHanddler::showFeedbackWindow(appLocalizedString(QStringLiteral("Feedback")),
                                                   attachment.isEmpty() ? std::nullopt : std::optional<QString>(attachment));
        return;
    }
    if (call == QLatin1String("showBetaInvitation")) {
        ZQBetaInvitationWindowController::shared().showInvitation();
        return;
    }
    if (call == QLatin1String("showSubscribeWindow")) {
        ZQEmailSubWindowController::windowController().showWindow();
        return;
    }
    if (call == QLatin1String("showWhatsNewWindow")) {
        HBBrowserWindowControllerProtocol* main = HBBrowserWindowControllerProtocol::mainController();
        // Without a main window the What's New window gets a null parent.
        ZQWhatsNewWindowController::show(main ? main->window() : nullptr);
        return;
    }
    if (call == QLatin1String("showBatchWindow")) {
        // The argument is a map with the optional keys "type", "subType" and "files". An argument
        // that is no map reads as an empty one, giving type 1, an invalid subType and no files.
        const QVariantMap request = argument.toMap();
        const int type = request.value(QStringLiteral("type"), 1).toInt();
        const QVariant subType = request.value(QStringLiteral("subType"));
        const QStringList files = request.value(QStringLiteral("files")).toStringList();
        // With a tab, its controller opens the window and gets the plain paths. Without one, the
        // batch manager is opened directly, and it takes URLs and a batch type instead of paths
        // and a number.
        if (controller) {
            controller->showBatchWindow(type, subType, files);
        } else {
            QList<QUrl> urls;
            for (const QString& path : files)
                urls << QUrl::fromLocalFile(path);
            // The source of the open-document rows is handed over before open(), so that it is in
            // place when the window comes up.
            ZQBatchProcessingView::setOpenDocumentRows(&ZQMainViewController::openDocumentBatchRows);
            ZQBatchWindowController::manager().open(zqBatchTypeFromOrdinal(type), subType, urls);
        }
        return;
    }
    // Everything below works on a tab, so without a controller the remaining calls are dropped
    // silently.
    if (!controller)
        return;
    // The tables are tried before the single branches. A name that stands in a table therefore
    // never reaches a branch of the same name further down.
    if (const ControllerCall member = lookUp(kControllerCalls, call)) {
        (controller->*member)();
        return;
    }
    if (const ControllerTagCall member = lookUp(kControllerTagCalls, call)) {
        (controller->*member)(argument.toInt());
        return;
    }
    // The argument goes on unconverted; reading it is left to the controller.
    if (call == QLatin1String("showCompressControllerWithModel")) {
        controller->showCompressControllerWithModel(argument);
        return;
    }
    if (call == QLatin1String("showOCRWindow")) {
        controller->showOCRWindow();
        return;
    }
    if (call == QLatin1String("showConvertWindow")) {
        controller->showConvertWindow(argument.toInt());
        return;
    }
    if (call == QLatin1String("showCompareWindow")) {
        controller->showCompareWindow(argument.toInt());
        return;
    }
    if (call == QLatin1String("showMergeWindow")) {
        controller->showMergeWindow(argument.toString());
        return;
    }
    if (call == QLatin1String("shareDocument")) {
        // 1 shares a flattened copy, 2 one without annotations, and any other number the document
        // as it is. A missing argument reads as 0 and so also shares the current form.
        const int form = argument.toInt();
        controller->shareDocument(form == 1   ? ZQMainViewController::ShareForm::flattened
                                  : form == 2 ? ZQMainViewController::ShareForm::withoutAnnotations
                                              : ZQMainViewController::ShareForm::current);
        return;
    }
    // Either of these may be null. The branches that use the document test it themselves, while
    // the view is tested once, further down, because the calls up to there do not need it.
    TPDFListView* view = controller->listView();
    const std::shared_ptr<ZQMainDocument> document = controller->myDocument();
    if (call == QLatin1String("printDocument")) {
        if (document)
            document->runPrintPanel();
        return;
    }
    if (call == QLatin1String("showPosterPrintWindow") || call == QLatin1String("showMultiplePrintWindow")
        || call == QLatin1String("showBookletPrintWindow")) {
        if (!document)
            return;
        // Booklet needs no comparison of its own: the surrounding condition admits three names,
        // and the other two have been ruled out by then.
        const ZQPrintLayoutKind kind = call == QLatin1String("showPosterPrintWindow") ? ZQPrintLayoutKind::poster
                                       : call == QLatin1String("showMultiplePrintWindow") ? ZQPrintLayoutKind::multiple
                                                                                            : ZQPrintLayoutKind::booklet;
        QWidget* window = ZQWidgetDocumentPrompts::windowFor(document.get());
        const std::shared_ptr<TPDFDocument> pdf = controller->document();
        // Everything is captured by value, since the password callback can run after perform() has
        // returned. The main document is a parameter and not a capture, so that the stored
        // callback does not keep it alive; the PDF itself is held for as long as the callback
        // exists.
        const auto open = [kind, window, pdf](const std::shared_ptr<ZQMainDocument>& shown) {
            showPrintLayoutWindow(kind, pdf, shown->displayName(), window);
        };
        // Straight to the window while the tab's window is in front and printing is allowed.
        if (controller->validPrint()) {
            open(document);
            return;
        }
        // A document that forbids printing prints its layouts only with its owner password.
        if (!document->printNeedsOwnerPassword())
            return;
        // Reached when validPrint() refused and the document does ask for its owner password. If
        // it asks for none, the refusal had another cause that a password would not lift, and the
        // command has already ended. The weak pointer lets the document be closed while the
        // password window is open.
        std::weak_ptr<ZQMainDocument> weak = document;
        ZQPasswordInputWindow::openWindowWithWindow(
            window, int(ZQPasswordInputWindowType::owner), document->fileURL(), [weak, open](int result, const QString& password) {
                // The tests run from left to right: a document that is gone or a cancelled prompt
                // ends here before the password is looked at. Only an accepted password opens the
                // layout window.
                const std::shared_ptr<ZQMainDocument> shown = weak.lock();
                if (shown && result != ZQPasswordInputWindow::kResultCancel && shown->acceptsPrintOwnerPassword(password))
                    open(shown);
            });
        return;
    }
    if (call == QLatin1String("addBookmark") || call == QLatin1String("addBookmarksForTabs")
        || call == QLatin1String("editBookmarks")) {
        // Three names lead to the same call, so only the number in the argument distinguishes them
        // for the document.
        if (document)
            document->addBookmark(argument.toInt());
        return;
    }
    if (call == QLatin1String("showInFinder")) {
        // A document without a file URL has no place in the file system to show, so the command
        // does nothing.
        if (document && !document->fileURL().isEmpty())
            ZQTools::viewFileAt(document->fileURL(), ZQTools::WhenNoProgram::Tell);
        return;
    }
    if (call == QLatin1String("openPDFReadMode")) {
        // The argument is the mode wanted (the menu has set the state to it already); without
        // one the mode is turned over.
        ZQPDFViewManager& state = *controller->viewManager();
        // An explicit argument wins over the current state. With true the mode is opened even if
        // the state already says true, which is needed because the menu changes the state first;
        // without an argument, a state of false gives true.
        const bool on = argument.isValid() ? argument.toBool() : !state.isPDFReadMode();
        // The state is written before the controller acts, so code that runs while the mode opens
        // or closes already reads the new value.
        state.setIsPDFReadMode(on);
        on ? controller->openPDFReadMode() : controller->exitPDFReadMode();
        return;
    }
    if (call == QLatin1String("toggleOpenLeftSideWithPdfSideBarType")) {
        // Zero stands for no side bar and closes the pane. A missing argument also reads as 0 and
        // therefore closes it too.
        const int64_t type = argument.toLongLong();
        type != 0 ? controller->toggleOpenLeftSideWithPdfSideBarType(type) : controller->closeLeftSidePane();
        return;
    }
    // The calls from here on need the page view and are dropped when the tab has none.
    if (!view)
        return;
    if (const ViewCall member = lookUp(kViewCalls, call)) {
        (view->*member)();
        return;
    }
    if (call == QLatin1String("pasteEditAreaAction")) {
        // Pasting needs both a running edit and a view that reports it can paste; otherwise the
        // command is swallowed here.
        if (view->isEditing() && view->isSupportPast())
            view->pasteEditAreaAction();
        return;
    }
    // A turn of what the tab shows: the document and its pages stay as they are. The organiser
    // shows no view: there the chosen pages turn.
    if (call == QLatin1String("rotateViewLeft") || call == QLatin1String("rotateViewRight")) {
        // The organiser is asked first, with true meaning a turn to the right. If it reports that
        // it handled the turn, the view's own rotation must stay untouched.
        if (controller->pageEditRotate(call == QLatin1String("rotateViewRight")))
            return;
        // The sum is passed on without wrapping: from 90 a left turn gives 0, and from 0 it gives
        // -90.
        view->setViewRotation(view->viewRotation() + (call == QLatin1String("rotateViewLeft") ? -90 : 90));
        return;
    }
    // Shared by the branches below that take a number; 0 when the argument is missing or not
    // numeric.
    const int value = argument.toInt();
    if (call == QLatin1String("selectZoom")) {
        // A number that matches no zoom type gives an empty optional, and the zoom stays as it
        // was.
        if (const std::optional<ZQPDFZoomType> type = zqPDFZoomTypeFromRawValue(value))
            controller->selectZoom(*type);
    } else if (call == QLatin1String("setDisplayViewMode")) {
        // Book display is switched off before the mode is set, so a plain mode does not inherit it
        // from an earlier displayAsBook. The layout comes last and covers both changes at once.
        view->setDisplaysAsBook(false);
        view->setDisplayViewMode(value);
        view->layoutDocumentView();
    } else if (call == QLatin1String("displayAsBook")) {
        // Book display is set together with two-up. The layout follows once both are set, so the
        // pages are not laid out for a half-changed state.
        view->setDisplaysAsBook(true);
        view->setDisplayTwoUp(true);
        view->layoutDocumentView();
    } else if (call == QLatin1String("setPageBackgroundColor")) {
        // The colour is the same transparent one for each choice; what varies is the number. It is
        // converted to unsigned, so a negative value would arrive as a huge one.
        view->setPageBackgroundColorWithColor(QColor(Qt::transparent), uint64_t(value));
    } else if (call == QLatin1String("toggleFormFieldHighlight")) {
        // The new value is the opposite of the setting in the shared configuration, not of
        // something stored in this view. Toggling from one tab therefore starts from what another
        // tab last set there.
        TPDFAnnotationBulkSetters::updateHighlightFormFiled(view, !TPDFKitConfig::sharedInstance().enableFormFieldHighlight());
    } else if (call == QLatin1String("toggleLinkHighlight")) {
        TPDFAnnotationBulkSetters::updateLinkFieldHighlight(view, !TPDFKitConfig::sharedInstance().enableLinkFieldHighlight());
    } else if (call == QLatin1String("zq_goForward")) {
        zq_goForward(*view);
    } else if (call == QLatin1String("zq_goBack")) {
        zq_goBack(*view);
    }
}
