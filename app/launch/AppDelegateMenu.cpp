// The application delegate's half of the main menu: which item is enabled now, and what each
// command does to the window, the tab or the app it finds at the moment of the click.

#include "launch/AppDelegate.h"

#include "browser/ZQBrowser.h"
#include "browser/ZQBrowserWindowController.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFViewHistory.h"
#include "text/TPDFSelection.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDocumentController.h"
#include "browser/ZQMainMenu.h"
#include "document/ZQMenuTargets.h"
#include "shell/ZQNewDocumentServices.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "account/ZQMemberInfo.h"
#include "members/ZQUserInfoVCModel.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "tools/ZQTools.h"
#include "userfeedback/ZQBetaInvitation.h"
#include "widgets/ZQPanelSheets.h"

#include <QAction>
#include <array>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

using Item = orlo::MenuItemRef;

// An item is recognised by its whole action string, trailing colon included and case-sensitive.
// The same strings are spelled out in the groups, the call table and the handlers, so renaming an
// action in the menu means renaming it in each of those places.
bool is(const Item& item, const char* action)
{
    return item.action == QLatin1String(action);
}

// A plain walk with exact matches; an action found nowhere in the list gives false. Lists may
// overlap, as kAlwaysFile does with kFileGroup, so the order in which callers test them matters.
bool inGroup(const Item& item, std::initializer_list<const char*> actions)
{
    for (const char* action : actions)
        if (is(item, action))
            return true;
    return false;
}

// The groups serve three steps: respondsToAction claims what they contain, validateMenuItem picks
// its rules by group, and performAction picks the handler by group or by name. An action in none
// of them is neither claimed nor enabled, so a new command needs an entry here as well as a branch
// that carries it out.
const std::initializer_list<const char*> kAccountGroup = {
    "menuItemAction_openPreferenceWindow:", "menuItemAction_loginMenuItemAction:", "menuItemAction_logoutMenuItemAction:"};
// Everything here is carried out by menuFileAction. Apart from the entries repeated in kAlwaysFile
// and a few handled by name in validateMenuItem, these commands need an unlocked document in the
// active tab.
const std::initializer_list<const char*> kFileGroup = {
    "menuItemAction_Open:", "menuItemAction_NewTab:", "menuItemAction_NewWindow:", "menuItemAction_NewFromFile:",
    "menuItemAction_NewFromWeb:", "menuItemAction_NewFromClipboard:", "menuItemAction_NewFromScanner:",
    "menuItemAction_NewFromBlankPage:", "menuItemAction_NewFromWindow:", "menuItemAction_MergePDFFiles:",
    "menuItemAction_closeDocument:", "menuItemAction_closeWindow:", "menuItemAction_closeAllWindows:",
    "menuItemClick_saveAsFlattenedPDF:", "menuItemClick_saveAsOtherPDF:", "menuItemClick_Compress:",
    "menuItemAction_extractImages:", "menuItemAction_compareFiles:", "menuItemAction_ConvertTo:", "menuItemAction_addPassword:", "menuItemAction_removePassword:",
    "menuItemAction_unlockFunction:", "menuItemAction_searchPDF:", "menuItemAction_performFindPanelAction:",
    "menuItemAction_searchSelect:", "menuItemAction_showInFinder:", "menuItemAction_property:", "menuItemAction_print:",
    "menuItemAction_customPrint:", "sharePageItemActionWithSender:"};
// A subset of kFileGroup: the commands that need no open document. validateMenuItem looks here
// only after the item has matched kFileGroup, so an entry added to this list alone has no effect.
const std::initializer_list<const char*> kAlwaysFile = {
    "menuItemAction_Open:", "menuItemAction_NewTab:", "menuItemAction_NewWindow:", "menuItemAction_NewFromFile:",
    "menuItemAction_NewFromWeb:", "menuItemAction_NewFromClipboard:", "menuItemAction_NewFromScanner:",
    "menuItemAction_NewFromBlankPage:", "menuItemAction_NewFromWindow:"};
// Carried out by menuViewAction, together with the view and go groups. They need an unlocked
// document, and most of them a text being edited as well.
const std::initializer_list<const char*> kEditGroup = {"menuItemAction_PasteAndMatch:", "menuItemAction_ShowFont:",
                                                       "menuItemAction_FontAction:", "menuItemAction_CustomFont:",
                                                       "menuItemAction_FontAlign:", "startSpeaking:", "stopSpeaking:",
                                                       "shareFromServiceWithSender:"};
const std::initializer_list<const char*> kViewGroup = {
    "menuItemAction_ChangeDisplayMode:", "menuItemAction_ReadMode:", "menuItemAction_FullScreen:",
    "menuItemAction_Presentation:", "menuItemAction_SplitView:", "menuItemAction_BOTAMode:", "menuItemAction_Themes:",
    "menuItemAction_Zoom:", "menuItemAction_Rotate:", "menuItemAction_HighlightFormsField:",
    "menuItemAction_HighlightLinks:", "menuItemAction_ResetForm:", "menuItemAction_AutoScroll:"};
const std::initializer_list<const char*> kGoGroup = {"menuItemAction_Next:", "menuItemAction_Previous:",
                                                     "menuItemAction_First:", "menuItemAction_Last:",
                                                     "menuItemAction_GotoPage:", "menuItemAction_Back:",
                                                     "menuItemAction_Forward:"};
// Unlike the file, view and help groups, these have no handler of their own: performAction names
// each one in a branch, so a new entry also needs a new branch there.
const std::initializer_list<const char*> kWindowGroup = {"menuItemAction_showForwardTagPage:",
                                                         "menuItemAction_showNextTagPage:", "menuItemAction_mergeAllWindow:",
                                                         "menuItemAction_newTagPageToNewWindow:"};
const std::initializer_list<const char*> kHelpGroup = {
    "menuItemAction_APPWebSite:", "menuItemAction_quickStudy:", "menuItemAction_OnlineHelp:",
    "menuItemAction_NewUserTech:", "menuItemAction_WhatsNew:", "menuItemAction_Feedback:", "menuItemAction_FiveStar:",
    "menuItemAction_SubscribeUs:", "menuItemAction_CheckForUpdate:", "menuItemAction_FreeTemplate:",
    "menuItemAction_MoreProducts:", "menuItemAction_PowerBy:", "menuItemAction_privacyPolicy:",
    "menuItemAction_TermsofService:"};
// What the platform's application gives every menu.
const std::initializer_list<const char*> kApplicationActions = {
    "terminate:", "orderFrontStandardAboutPanel:", "performMiniaturize:", "clearRecentDocuments:",
    "openRecentDocument:", "menuItemAction_removeAccount:", "menuItemAction_freeTrialBETA:", "menuItemAction_Separator:"};

// Menu events share the event name TopMenu; `item` is the heading the command is counted under and
// `label` the command itself. trackFile and trackView below fill in the heading.
void track(const QString& item, const QString& label)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("TopMenu"), item, label, 2);
}

void trackFile(const QString& label)
{
    track(QStringLiteral("FileTab"), label);
}

void trackView(const QString& label)
{
    track(QStringLiteral("View"), label);
}

// The document the list view shows comes first, the controller's own one is the fallback while
// there is no view or the view has no document. The result can still be null.
std::shared_ptr<TPDFDocument> pdfOf(const ZQMainViewController& controller)
{
    if (const TPDFListView* view = controller.listView())
        if (view->document())
            return view->document();
    return controller.document();
}

// A missing document counts as locked. Callers that have passed this test may therefore use the
// result of pdfOf without a null check, as validateMenuItem does with the password items.
bool isLocked(const ZQMainViewController& controller)
{
    const std::shared_ptr<TPDFDocument> pdf = pdfOf(controller);
    return !pdf || pdf->isLocked();
}

// An action is not checkable by default and shows no check mark until it is, so that is set before
// the state.
void setCheck(QAction& action, bool on)
{
    action.setCheckable(true);
    action.setChecked(on);
}

// The page layout the view shows: 0 single page, 1 continuous, 2 two pages, 3 two pages
// continuous, 4 book.
int64_t pageLayoutType(const TPDFView& view)
{
    // Book mode lays out pairs of pages: in a single-page layout the setting shows nothing.
    const int64_t layout = view.displayViewMode();
    // Layout 3 with the book setting on gives 4, and layout 1 with it on stays 1. validateMenuItem
    // adds one to compare with the menu tags: continuous (1) checks the item with tag 2, book (4)
    // the one with tag 5.
    return view.displaysAsBook() && layout >= 2 ? 4 : layout;
}

// Null for a null window, for a window that is not in the list, and for a listed one whose
// controller is of another class. The pointer does not own the controller, so look it up again
// rather than keep it.
ZQBrowserWindowController* browserControllerOf(QWidget* window)
{
    for (const auto& controller : ZQBrowserWindowList::shared().windowControllers())
        if (window && controller->window() == window)
            return dynamic_cast<ZQBrowserWindowController*>(controller.get());
    return nullptr;
}

}  // namespace

QWidget* AppDelegate::mainWindow()
{
    QWidget* active = QApplication::activeWindow();
    // A panel or alert is not the main window: the window it belongs to stays main.
    if (active && !(active->windowFlags() & Qt::Dialog) && !browserControllerOf(active))
        return active;
    // The main browser window's controller gives the answer here, even when the active window is a
    // different browser window.
    if (ZQBrowserWindowController* main = mainBrowserWindowController())
        return main->window();
    // With no browser window open the active window is the answer, whatever it is; with none
    // active the result is null, so callers test it.
    return active;
}

// The gate for nearly every document command: null means there is no document to work on now. That
// covers no browser window, an empty browser, a home tab, a tab without its controller yet, and a
// tab or window with a sheet up. Validation and the handlers both ask here, so a command is
// refused on the same terms in both.
ZQMainViewController* AppDelegate::currentMainViewController()
{
    ZQBrowserWindowController* main = mainBrowserWindowController();
    const std::shared_ptr<HBBrowser> browser = main ? main->browser() : nullptr;
    const auto document = std::dynamic_pointer_cast<ZQMainDocument>(browser ? browser->activeTabContents() : nullptr);
    if (!document || document->isHome())
        return nullptr;
    ZQMainViewController* controller = document->mainViewControllerObject().get();
    // An open sheet holds the tab or its window, and commands must not change the document beneath
    // it. `main` cannot be null here, because the document was reached through it.
    if (!controller || document->hasSheet() || orlo::Sheets::hasSheet(main->window()))
        return nullptr;
    return controller;
}

std::shared_ptr<HBBrowser> AppDelegate::mainBrowser()
{
    ZQBrowserWindowController* main = mainBrowserWindowController();
    return main ? main->browser() : nullptr;
}

std::shared_ptr<HBTabContents> AppDelegate::currentHomeViewController()
{
    const std::shared_ptr<HBBrowser> browser = mainBrowser();
    const std::shared_ptr<HBTabContents> active = browser ? browser->activeTabContents() : nullptr;
    return active && active->isHome() ? active : nullptr;
}

// Asking can have a visible effect: when no browser window is found, one is made and shown. Call
// it only once a command is certain to need a window. The reference does not keep the window
// alive, so it is not for storing.
ZQBrowserWindowController& AppDelegate::currentBrowserWindowController()
{
    if (ZQBrowserWindowController* main = mainBrowserWindowController())
        return *main;
    // Reached only without a main browser window. The list can hold controllers of other classes
    // and hidden windows; both are passed over.
    for (const auto& controller : ZQBrowserWindowList::shared().windowControllers())
        if (auto* browserWindow = dynamic_cast<ZQBrowserWindowController*>(controller.get()))
            if (ZQBrowserWindowList::isVisible(*controller))
                return *browserWindow;
    // The home tab goes in before the window is shown, so it does not come up empty. Making it the
    // main one afterwards lets the next lookup find this window instead of making a second.
    const std::shared_ptr<ZQBrowserWindowController> made = newBrowserWindow();
    made->browser()->addHomeTabContents();
    made->showWindow();
    ZQBrowserWindowList::shared().setMain(made);
    return *made;
}

// The name is the key under which ZQMenuTargets holds the function to run. validateMenuItem uses
// it to ask whether there is such a function, the handlers to run it. An empty name therefore does
// not mean a disabled item: it means that the group rules alone decide.
QString AppDelegate::menuTargetCall(const Item& item)
{
    struct Call {
        const char* action;
        int tag;  // -1: every tag
        const char* call;
    };
    // The first match wins, so an entry for one tag must stand before the entry for every tag of
    // the same action. For the display mode, tag 5 stops at displayAsBook and tags 1 to 4 go on to
    // setDisplayViewMode; swapped, tag 5 would never reach the book call.
    static const Call calls[] = {
        {"menuItemAction_openPreferenceWindow:", -1, "showPreferenceWindow"},
        {"menuItemAction_freeTrialBETA:", -1, "showBetaInvitation"},
        {"menuItemAction_NewFromWeb:", -1, "newFromWebPage"},
        {"menuItemAction_NewFromScanner:", -1, "importFromScanner"},
        {"menuItemAction_NewFromWindow:", 0, "screenShot_SelectArea"},
        {"menuItemAction_NewFromWindow:", 1, "screenShot_Window"},
        {"menuItemClick_saveAsFlattenedPDF:", -1, "saveAsFlattenedPDFAction"},
        {"menuItemClick_saveAsOtherPDF:", -1, "menuItemClick_saveAsOtherPDF"},
        {"menuItemClick_Compress:", -1, "showCompressControllerWithModel"},
        {"menuItemAction_extractImages:", 1, "extractAllImages"},
        {"menuItemAction_compareFiles:", -1, "showCompareWindow"},
        {"menuItemAction_ConvertTo:", -1, "showConvertWindow"},
        {"menuItemAction_addPassword:", -1, "showSecureWindow"},
        {"menuItemAction_removePassword:", -1, "showRemoveSecureWindow"},
        {"menuItemAction_unlockFunction:", -1, "showRemoveSecureWindow"},
        {"menuItemAction_searchPDF:", -1, "searchPDF"},
        {"menuItemAction_performFindPanelAction:", -1, "menuItemAction_performFindPanelAction"},
        {"menuItemAction_searchSelect:", -1, "useSelectionForFind"},
        {"menuItemAction_showInFinder:", -1, "showInFinder"},
        {"menuItemAction_property:", -1, "showFileInfo"},
        {"menuItemAction_print:", -1, "printDocument"},
        {"menuItemAction_customPrint:", 0, "showPosterPrintWindow"},
        {"menuItemAction_customPrint:", 1, "showMultiplePrintWindow"},
        {"menuItemAction_customPrint:", 2, "showBookletPrintWindow"},
        {"menuItemAction_PasteAndMatch:", -1, "pasteEditAreaAction"},
        {"menuItemAction_ShowFont:", -1, "menuItemAction_FontPanel"},
        {"menuItemAction_FontAction:", -1, "menuItemAction_FontAction"},
        {"menuItemAction_FontAlign:", -1, "menuItemAction_FontAlign"},
        {"menuItemAction_CustomFont:", -1, "menuItemAction_CustomFont"},
        {"startSpeaking:", -1, "startSpeaking"},
        {"stopSpeaking:", -1, "stopSpeaking"},
        {"shareFromServiceWithSender:", -1, "shareSelectionByMail"},
        {"menuItemAction_ChangeDisplayMode:", 5, "displayAsBook"},
        {"menuItemAction_ChangeDisplayMode:", -1, "setDisplayViewMode"},
        {"menuItemAction_ReadMode:", -1, "openPDFReadMode"},
        {"menuItemAction_Presentation:", -1, "togglePresentation"},
        {"menuItemAction_SplitView:", -1, "reloadPDFSplitInfo"},
        {"menuItemAction_BOTAMode:", -1, "toggleOpenLeftSideWithPdfSideBarType"},
        {"menuItemAction_Themes:", -1, "setPageBackgroundColor"},
        {"menuItemAction_Zoom:", -1, "selectZoom"},
        // The view turns; the pages are turned in the page tools.
        {"menuItemAction_Rotate:", 0, "rotateViewLeft"},
        {"menuItemAction_Rotate:", 1, "rotateViewRight"},
        {"menuItemAction_HighlightFormsField:", -1, "toggleFormFieldHighlight"},
        {"menuItemAction_HighlightLinks:", -1, "toggleLinkHighlight"},
        {"menuItemAction_ResetForm:", -1, "resetForm"},
        {"menuItemAction_AutoScroll:", -1, "toggleAutoFlow"},
        {"menuItemAction_Next:", -1, "goToNextPage"},
        {"menuItemAction_Previous:", -1, "goToPreviousPage"},
        {"menuItemAction_First:", -1, "goToFirstPage"},
        {"menuItemAction_Last:", -1, "goToLastPage"},
        {"menuItemAction_GotoPage:", -1, "gotoPage"},
        // The history's undo goes back, its redo forward.
        {"menuItemAction_Back:", -1, "zq_goForward"},
        {"menuItemAction_Forward:", -1, "zq_goBack"},
        {"menuItemAction_Feedback:", -1, "showFeedbackWindow"},
        {"menuItemAction_SubscribeUs:", -1, "showSubscribeWindow"},
        {"menuItemAction_WhatsNew:", -1, "showWhatsNewWindow"},
        {"menuItemAction_CheckForUpdate:", -1, "checkForUpdates"},
    };
    for (const Call& call : calls)
        if (is(item, call.action) && (call.tag < 0 || call.tag == item.tag))
            return QString::fromLatin1(call.call);
    // The merge command cannot sit in the table because its call depends on the tab in front: the
    // window's merge for a home tab or when no document can be worked on, the document's own merge
    // otherwise.
    if (is(item, "menuItemAction_MergePDFFiles:"))
        return currentHomeViewController() || !currentMainViewController() ? QStringLiteral("openMergeWindow")
                                                                            : QStringLiteral("showMergeWindow");
    return QString();
}

bool AppDelegate::respondsToAction(const Item& item) const
{
    // This depends on the action alone and not on the state of the app: a claimed item may still
    // be disabled by validateMenuItem. The separator action is claimed this way and then falls to
    // the last rule there, which turns it off.
    for (const auto& group : {kAccountGroup, kFileGroup, kEditGroup, kViewGroup, kGoGroup, kWindowGroup, kHelpGroup,
                              kApplicationActions})
        if (inGroup(item, group))
            return true;
    return false;
}

// Works in two passes: `decide` applies the rules of the item's group and adjusts its check mark,
// title or visibility on the way, then the result is narrowed by whether the call behind the item
// has a target. The second pass can turn an item off but never on.
bool AppDelegate::validateMenuItem(QAction& action)
{
    const Item item = orlo::MenuValidation::itemOf(action);
    // The rules of the groups first; then an item whose call has no target (ZQMenuTargets) stays off.
    const auto decide = [&]() -> bool {
        // Null here means no document command is possible, for one of the reasons in
        // currentMainViewController. It is looked up once, so one validation judges a single
        // controller throughout.
        ZQMainViewController* controller = currentMainViewController();
        // The account items act only for a signed-in member, the sign-in item only without one.
        if (is(item, "menuItemAction_logoutMenuItemAction:"))
            return ZQMemberInfo::shared().isLogin;
        if (is(item, "menuItemAction_loginMenuItemAction:"))
            return !ZQMemberInfo::shared().isLogin;
        // What remains of the group after the two items above is the settings window, which needs
        // no member and no document.
        if (inGroup(item, kAccountGroup))
            return true;
        if (inGroup(item, kFileGroup)) {
            if (inGroup(item, kAlwaysFile))
                return true;
            // Without a browser window, closing still applies to whatever other window is active,
            // and is offered for that reason.
            if (!mainBrowserWindowController()) {
                if (is(item, "menuItemAction_closeDocument:"))
                    return true;
                // No find window exists yet: Find itself only.
                return is(item, "menuItemAction_performFindPanelAction:") && item.tag == 0;
            }
            // A home tab or no usable document leaves merging on, since the merge window can be
            // opened without a document. Only a locked document in front turns it off.
            if (is(item, "menuItemAction_MergePDFFiles:"))
                return currentHomeViewController() || !controller || !isLocked(*controller);
            // The first tab cannot be closed while others are open. With three tabs the item is
            // off at index 0 and on at index 1 or 2; with a single tab it is on, and closeDocument
            // closes the window. The same condition stands there and must change together with
            // this one.
            if (is(item, "menuItemAction_closeDocument:")) {
                const std::shared_ptr<HBBrowser> browser = mainBrowser();
                return !(browser && browser->tabCount() > 1 && browser->activeTabIndex() == 0);
            }
            // These must be tested before the controller is required below: a window can be closed
            // while it shows a home tab or a locked document.
            if (inGroup(item, {"menuItemAction_closeWindow:", "menuItemAction_closeAllWindows:"}))
                return true;
            // From here on the file commands need an open, unlocked document. isLocked also
            // rejects a missing one, which is why `pdf` is used below without a null test.
            if (!controller || isLocked(*controller))
                return false;
            const std::shared_ptr<TPDFDocument> pdf = pdfOf(*controller);
            // Both remove the security from the file, also at owner level.
            if (inGroup(item, {"menuItemAction_removePassword:", "menuItemAction_unlockFunction:"}))
                return pdf->isEncrypted();
            // Next and Previous follow the buttons of the window or the sidebar pane that shows.
            if (is(item, "menuItemAction_performFindPanelAction:"))
                return item.tag == 0 || (item.tag == 1 && controller->searchNextEnable())
                       || (item.tag == 2 && controller->searchPreviousEnable());
            // The print layouts open over the tab's own window in front, or after the owner
            // password of a document that forbids printing.
            if (is(item, "menuItemAction_customPrint:")) {
                // Either condition is enough. Printing that is forbidden but can be freed by the
                // owner password keeps the item on, so that the user gets as far as the question.
                const std::shared_ptr<ZQMainDocument> owner = controller->myDocument();
                return controller->validPrint() || (owner && owner->printNeedsOwnerPassword());
            }
            if (is(item, "menuItemAction_searchSelect:")) {
                const TPDFListView* view = controller->listView();
                return view && view->currentSelection() && view->currentSelection()->selectionType() == 0;
            }
            return true;
        }
        if (inGroup(item, kEditGroup)) {
            // The font items that have no branch of their own end at the last return of this
            // block, which asks whether the menu font can be applied to the text being edited.
            if (!controller || isLocked(*controller))
                return false;
            if (is(item, "menuItemAction_PasteAndMatch:")) {
                // The text must be in editing and the view must be able to take the paste.
                // menuViewAction checks the editing again at the click, since it can end after the
                // menu was validated.
                TPDFListView* view = controller->listView();
                return view && view->isEditing() && view->isSupportPast();
            }
            if (is(item, "menuItemAction_FontAlign:"))
                return controller->canApplyMenuFontAlignment();
            if (is(item, "startSpeaking:"))
                return controller->listView() != nullptr;
            if (is(item, "stopSpeaking:"))
                return controller->isSpeakingHere();
            if (is(item, "shareFromServiceWithSender:"))
                return controller->listView() != nullptr;
            return controller->canApplyMenuFontToEditText();
        }
        if (inGroup(item, kViewGroup)) {
            // Full screen is about the window, so it stays on for a home tab or when no document
            // is in front. This test has to come before the one that requires a controller.
            if (is(item, "menuItemAction_FullScreen:"))
                return !controller || !isLocked(*controller);
            if (!controller || isLocked(*controller))
                return false;
            const TPDFListView* view = controller->listView();
            // Either of these can be null. The check marks that depend on them are then cleared,
            // while the items themselves stay enabled.
            const std::shared_ptr<ZQPDFViewManager>& state = controller->viewManager();
            // The arrays translate a tag into the value the view or the state holds: sidebar tag 0
            // is checked at type 2 and tag 4 at type 1; theme tag 1 is checked at display mode 2.
            // A tag out of range must not reach an index. For the split view the range test comes
            // after the lookup, so the index is clamped first: tag 7 reads entry 2, then fails the
            // range test and stays unchecked.
            if (is(item, "menuItemAction_ChangeDisplayMode:"))
                setCheck(action, view && item.tag == pageLayoutType(*view) + 1);
            else if (is(item, "menuItemAction_ReadMode:"))
                setCheck(action, state && state->isPDFReadMode());
            else if (is(item, "menuItemAction_SplitView:"))
                setCheck(action, view && view->viewSplitMode() == std::array<int64_t, 3>{2, 1, 0}[size_t(std::clamp(item.tag, 0, 2))]
                                     && item.tag >= 0 && item.tag <= 2);
            else if (is(item, "menuItemAction_BOTAMode:"))
                setCheck(action, state && item.tag >= 0 && item.tag <= 4
                                     && int64_t(state->pdfSideBarType()) == std::array<int64_t, 5>{2, 3, 4, 5, 1}[size_t(item.tag)]);
            else if (is(item, "menuItemAction_Themes:"))
                setCheck(action, view && item.tag >= 0 && item.tag <= 3
                                     && view->displayMode() == std::array<int64_t, 4>{0, 2, 1, 3}[size_t(item.tag)]);
            else if (is(item, "menuItemAction_HighlightFormsField:"))
                setCheck(action, TPDFKitConfig::sharedInstance().enableFormFieldHighlight());
            else if (is(item, "menuItemAction_HighlightLinks:"))
                setCheck(action, TPDFKitConfig::sharedInstance().enableLinkFieldHighlight());
            else if (is(item, "menuItemAction_AutoScroll:"))
                setCheck(action, controller->isAutoFlowOn());
            else if (is(item, "menuItemAction_ResetForm:"))
                return view && view->hasFormFields();
            // The check marks above say what is on now and leave the item enabled, so choosing a
            // checked item is possible, for instance to switch read mode off. Resetting the form
            // is the exception, off when the document has no fields.
            return true;
        }
        if (inGroup(item, kGoGroup)) {
            if (!controller || isLocked(*controller))
                return false;
            TPDFListView* view = controller->listView();
            // Going to a page by number is decided before the view is required; the items below
            // ask the view itself.
            if (is(item, "menuItemAction_GotoPage:"))
                return true;
            if (!view)
                return false;
            if (is(item, "menuItemAction_Next:"))
                return view->canGoToNextPage();
            if (is(item, "menuItemAction_Previous:"))
                return view->canGoToPreviousPage();
            if (is(item, "menuItemAction_First:"))
                return view->canGoToFirstPage();
            if (is(item, "menuItemAction_Last:"))
                return view->canGoToLastPage();
            // Back asks the forward test and Forward the back test, the same pairing as in the
            // call table and in menuViewAction. All three places have to agree, or an item would
            // be enabled for one direction and move in the other.
            if (is(item, "menuItemAction_Back:"))
                return zq_canGoForward(*view);
            return zq_canGoBack(*view);
        }
        if (inGroup(item, kWindowGroup)) {
            const std::shared_ptr<HBBrowser> browser = mainBrowser();
            if (is(item, "menuItemAction_mergeAllWindow:"))
                return !mainBrowserWindowController() || mainBrowserWindowController()->canMergeAllWindow();
            // The window itself says whether its active tab may leave it. Without a browser, or
            // when the browser's window controller is of another class, the item is off.
            if (is(item, "menuItemAction_newTagPageToNewWindow:")) {
                const auto shown = browser ? std::dynamic_pointer_cast<HBBrowserWindowController>(browser->windowController()) : nullptr;
                return shown && shown->canMoveTabToNewWindow(shown->activeTabView());
            }
            if (!browser)
                return true;
            // The keys are set during validation, so this item gets Ctrl+Shift+Tab the first time
            // it is validated with a browser present.
            if (is(item, "menuItemAction_showForwardTagPage:"))
                action.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
            return browser->tabCount() > 1;
        }
        if (inGroup(item, kHelpGroup)) {
            if (is(item, "menuItemAction_NewUserTech:"))
                action.setVisible(false);
            if (is(item, "menuItemAction_PowerBy:"))
                // Shown only when the remote settings ask for it; none are fetched here.
                action.setVisible(false);
            // Help items need no document, member or window under these rules. The check for a
            // target after `decide` can still turn off those that have a call.
            return true;
        }
        if (is(item, "menuItemAction_removeAccount:")) {
            const ZQMemberInfo& member = ZQMemberInfo::shared();
            // The title follows the member's state at each validation: a validFlag of 5 turns the
            // item into the one that takes the removal back. Signed out, it is hidden as well as
            // disabled.
            action.setText(appLocalizedString(member.validFlag == QLatin1String("5") ? QStringLiteral("Undo Remove Account")
                                                                                     : QStringLiteral("Remove Account")));
            action.setVisible(member.isLogin);
            return member.isLogin;
        }
        if (is(item, "menuItemAction_freeTrialBETA:")) {
            // Offered while the promotion content's beta gift asks for the menu item.
            const bool offered = ZQBetaInvitationTools::canShowGiftMenu();
            action.setVisible(offered);
            return offered;
        }
        // A file that has gone stays listed: choosing it says so and offers to drop it.
        if (is(item, "openRecentDocument:"))
            return !action.data().toString().isEmpty();
        if (is(item, "clearRecentDocuments:"))
            return !orlo::DocumentController::shared().recentDocumentURLs().isEmpty();
        if (is(item, "performMiniaturize:"))
            return mainWindow() != nullptr;
        // Whatever reaches this line and is neither of these two is disabled, which includes the
        // separator action and an action the groups do not know.
        return inGroup(item, {"terminate:", "orderFrontStandardAboutPanel:"});
    };
    bool valid = decide();
    // Validating one account item refreshes the account items of every menu bar, as each bar has
    // actions of its own and a sign-in or sign-out concerns them all.
    if (inGroup(item, kAccountGroup))
        for (QMenuBar* bar : ZQMainMenu::allMenuBars())
            updateAccountMenuItems(*bar);
    // Asked after `decide`, since the merge call depends on the tab in front. An item without a
    // call, such as New from Clipboard, passes this step unchanged.
    const QString call = menuTargetCall(item);
    if (valid && !call.isEmpty() && !ZQMenuTargets::shared().hasTarget(call))
        valid = false;
    action.setEnabled(valid);
    return valid;
}

// Routes by group first and by name after that. The handlers look up their window and document
// again instead of relying on the last validation, because a sheet, a closed tab or a sign-out may
// have come in between. An action that matches no branch does nothing.
void AppDelegate::performAction(QAction& action)
{
    const Item item = orlo::MenuValidation::itemOf(action);
    if (inGroup(item, kFileGroup)) {
        menuFileAction(item, action);
    } else if (inGroup(item, kEditGroup) || inGroup(item, kViewGroup) || inGroup(item, kGoGroup)) {
        menuViewAction(item, action);
    } else if (is(item, "menuItemAction_showForwardTagPage:") || is(item, "menuItemAction_showNextTagPage:")) {
        if (const std::shared_ptr<HBBrowser> browser = mainBrowser())
            is(item, "menuItemAction_showNextTagPage:") ? browser->selectNextTab() : browser->selectPreviousTab();
    } else if (is(item, "menuItemAction_newTagPageToNewWindow:")) {
        const std::shared_ptr<HBBrowser> browser = mainBrowser();
        // The cast gives null when the browser has no window controller or one of another class,
        // and the command then does nothing. validateMenuItem goes the same way to ask whether the
        // tab may move.
        if (const auto shown = browser ? std::dynamic_pointer_cast<HBBrowserWindowController>(browser->windowController()) : nullptr)
            shown->moveTabToNewWindow(shown->activeTabView());
    } else if (is(item, "menuItemAction_mergeAllWindow:")) {
        if (ZQBrowserWindowController* main = mainBrowserWindowController())
            main->mergeAllWindow();
    } else if (inGroup(item, kHelpGroup) || inGroup(item, kAccountGroup) || is(item, "menuItemAction_removeAccount:")
               || is(item, "menuItemAction_freeTrialBETA:")) {
        menuHelpAction(item);
    } else if (is(item, "terminate:")) {
        // After the menu has closed: the questions of the edited documents come as sheets.
        QTimer::singleShot(0, [this] { terminate(); });
    } else if (is(item, "orderFrontStandardAboutPanel:")) {
        // No buttons are set for this box, and its answer is ignored.
        orlo::AlertRequest about;
        about.style = orlo::AlertRequest::Style::Informational;
        about.message = ZQTools::getAppName();
        about.informativeText = appLocalizedString(QStringLiteral("Version")) + QLatin1Char(' ') + ZQTools::getAppVersion();
        orlo::DocumentController::shared().prompts().runAlert(nullptr, about, [](int) {});
    } else if (is(item, "performMiniaturize:")) {
        if (QWidget* window = mainWindow())
            window->showMinimized();
    } else if (is(item, "clearRecentDocuments:")) {
        orlo::DocumentController::shared().clearRecentDocuments();
    } else if (is(item, "openRecentDocument:")) {
        // The path travels in the action's data, and validateMenuItem keeps an entry with empty
        // data disabled.
        openRecentDocument(action.data().toString());
    }
}

// The file is looked for at the click, not when the list is built, so an entry may stay in the
// menu after its file has gone. A folder at that path counts as gone too, since a regular file is
// required.
void AppDelegate::openRecentDocument(const QString& path)
{
    if (QFileInfo(path).isFile()) {
        // Opens in the current browser window, making one when there is none. That lookup is left
        // until the file is known to exist, so a stale entry does not bring up an empty window.
        currentBrowserWindowController().openFileWithFilePath(path);
        return;
    }
    orlo::AlertRequest gone;
    gone.message = appLocalizedString(QStringLiteral("The file “%1” can’t be found.")).arg(QFileInfo(path).fileName());
    gone.informativeText = appLocalizedString(
        QStringLiteral("It may have been moved, renamed or deleted. Do you want to remove it from the Open Recent list?"));
    gone.buttons = {appLocalizedString(QStringLiteral("Remove from List")), appLocalizedString(QStringLiteral("Cancel"))};
    // An index into `buttons`: Cancel is number 1 and removal number 0, the value the answer below
    // is compared with. Reordering the buttons means changing both numbers.
    gone.cancelButton = 1;
    // The answer may come after this method has returned, so the path is captured by value.
    orlo::DocumentController::shared().prompts().runAlert(nullptr, gone, [path](int answer) {
        if (answer == 0)
            orlo::DocumentController::shared().removeRecentDocumentURL(path);
    });
}

// Tries three things in turn: the table of commands that hand the document's controller one call,
// then the commands that translate a tag or collect arguments, then those that work on the window.
// `controller` and `main` can each be null, and each branch deals with that for itself.
void AppDelegate::menuFileAction(const Item& item, QAction& action)
{
    ZQMenuTargets& targets = ZQMenuTargets::shared();
    ZQMainViewController* controller = currentMainViewController();
    ZQBrowserWindowController* main = mainBrowserWindowController();
    // The commands that hand the tab's controller one call.
    struct Forward {
        const char* action;
        const char* event;
    };
    // A null event means that the command is carried out without being recorded. Entries belong
    // here only if they need nothing beyond the controller and the tag.
    static const Forward forwards[] = {
        {"menuItemClick_saveAsFlattenedPDF:", "FileTab_Flatten"},
        {"menuItemClick_saveAsOtherPDF:", nullptr},
        {"menuItemAction_extractImages:", nullptr},
        {"menuItemAction_compareFiles:", nullptr},
        {"menuItemAction_addPassword:", "FileTab_Protect_SetPassword"},
        {"menuItemAction_removePassword:", "FileTab_Protect_RemovePassword"},
        {"menuItemAction_unlockFunction:", "FileTab_Decrypt"},
        {"menuItemAction_searchPDF:", "FileTab_Find_Search"},
        {"menuItemAction_searchSelect:", nullptr},
        {"menuItemAction_showInFinder:", "FileTab_ShowinFinder"},
        {"menuItemAction_property:", "FileTab_DocProperties"},
        {"menuItemAction_print:", "FileTab_Print"},
    };
    // The first matching entry settles the command and returns, whether or not it could run; the
    // chain of branches below is not tried afterwards.
    for (const Forward& forward : forwards) {
        if (!is(item, forward.action))
            continue;
        if (!controller)
            return;
        targets.perform(menuTargetCall(item), controller, item.tag);
        if (forward.event)
            trackFile(QString::fromLatin1(forward.event));
        return;
    }
    if (is(item, "menuItemAction_customPrint:")) {
        static const char* const events[] = {"FileTab_Pagesprint_poster", "FileTab_Pagesprint_multiple",
                                             "FileTab_Pagesprint_booklet"};
        // The tag indexes `events`, which has three entries, so the range is checked before
        // anything runs. Tag 2 is the booklet, the last one.
        if (!controller || item.tag < 0 || item.tag > 2)
            return;
        targets.perform(menuTargetCall(item), controller, item.tag);
        trackFile(QString::fromLatin1(events[item.tag]));
    } else if (is(item, "menuItemAction_ConvertTo:")) {
        if (!controller)
            return;
        struct Conversion {
            int tag;
            int type;
            const char* event;
        };
        // Tags and conversion types run apart after tag 2: tag 4 is type 3 and tag 8 is type 15.
        // Types 7 to 14 are missing here because the image formats below take them.
        static const Conversion conversions[] = {
            {0, 0, "FileTab_ToWord"},   {1, 1, "FileTab_ToExcel"},   {2, 2, "FileTab_ToPPT"},
            {4, 3, "Convert_ToRTF"},    {5, 4, "Convert_ToCSV"},     {6, 5, "Convert_ToHTML"},
            {7, 6, "Convert_ToText"},   {8, 15, "Convert_ToJson"},   {9, 16, "Convert_ToMarkdown"},
        };
        // Type 0 is also what a tag found in neither the range nor the table ends with; no event
        // is recorded for it then.
        int type = 0;
        if (item.tag >= 30 && item.tag <= 37) {
            // Image tags 30 to 37 become types 7 to 14: 30 - 23 = 7 and 37 - 23 = 14. They share
            // one event, whatever the image format.
            type = item.tag - 23;
            trackFile(QStringLiteral("FileTab_ToImage"));
        } else {
            for (const Conversion& conversion : conversions)
                if (conversion.tag == item.tag) {
                    type = conversion.type;
                    trackFile(QString::fromLatin1(conversion.event));
                }
        }
        targets.perform(QStringLiteral("showConvertWindow"), controller, type);
    } else if (is(item, "menuItemAction_Open:")) {
        // An open browser window runs its own panel. The panel built below is for the case without
        // one.
        if (main) {
            main->newFromPDFFile();
            trackFile(QStringLiteral("FileTab_Open"));
            return;
        }
        orlo::FilePanelRequest request;
        request.allowedExtensions = {QStringLiteral("pdf"), QStringLiteral("PDF")};
        request.allowsMultipleSelection = true;
        request.message = appLocalizedString(ZQPanelSheets::kSelectFilesMessage);
        orlo::DocumentController::shared().prompts().runOpenPanel(request, [this](const std::optional<QStringList>& files) {
            // No value means the panel was cancelled. Returning before the window is looked up
            // keeps a cancelled panel from creating one.
            if (!files)
                return;
            // Looked up once, so the files chosen together open in the same window.
            ZQBrowserWindowController& window = currentBrowserWindowController();
            for (const QString& file : *files)
                window.openFileWithFilePath(file);
        });
    } else if (is(item, "menuItemAction_NewFromFile:")) {
        trackFile(QStringLiteral("FileTab_NewfromFile"));
        if (main) {
            main->newFromFile();
            return;
        }
        orlo::FilePanelRequest request;
        // mid(0, 18) takes at most the first 18 image extensions, so the order of that list
        // decides which formats are offered here. The office formats are added after them.
        request.allowedExtensions = ZQTools::imageExtensions().mid(0, 18) + ZQConvertPDFManager::supportedOfficeExtensions();
        request.allowsMultipleSelection = true;
        request.message = appLocalizedString(ZQPanelSheets::kSelectImagesMessage);
        orlo::DocumentController::shared().prompts().runOpenPanel(request, [this](const std::optional<QStringList>& files) {
            // The window is looked up for each file: the first call may make one and set it as
            // main, and later calls then find it. A cancelled panel skips the loop, so no window
            // is made.
            if (files)
                for (const QString& file : *files)
                    currentBrowserWindowController().openFileWithFilePath(file);
        });
    } else if (inGroup(item, {"menuItemAction_NewFromWeb:", "menuItemAction_NewFromClipboard:",
                              "menuItemAction_NewFromScanner:", "menuItemAction_NewFromBlankPage:"})) {
        static const std::pair<const char*, const char*> events[] = {
            {"menuItemAction_NewFromWeb:", "FileTab_NewfromWeb"},
            {"menuItemAction_NewFromClipboard:", "FileTab_NewfromClipboard"},
            {"menuItemAction_NewFromScanner:", "FileTab_NewfromScanner"},
            {"menuItemAction_NewFromBlankPage:", "FileTab_NewBlankPage"},
        };
        for (const auto& [name, event] : events)
            if (is(item, name))
                trackFile(QString::fromLatin1(event));
        // A main window is used as it is; otherwise the lookup finds or makes one, so these
        // commands also work when no browser window is open.
        ZQBrowserWindowController& window = main ? *main : currentBrowserWindowController();
        if (is(item, "menuItemAction_NewFromWeb:"))
            window.newFromWebPage();
        else if (is(item, "menuItemAction_NewFromClipboard:"))
            window.newFromClipboard();
        else if (is(item, "menuItemAction_NewFromScanner:"))
            window.importFromScanner();
        else
            window.newBlankPage();
    } else if (is(item, "menuItemAction_NewFromWindow:")) {
        // Tag 2, the full screen, has no entry in menuTargetCall, so its item is enabled by the
        // group rule alone. The three captures are called on the window directly, and a tag out of
        // range leaves before a window could be made.
        if (item.tag < 0 || item.tag > 2)
            return;
        ZQBrowserWindowController& window = main ? *main : currentBrowserWindowController();
        if (item.tag == 0)
            window.screenShot_SelectArea();
        else if (item.tag == 1)
            window.screenShot_Window();
        else
            window.screenShot_FullScreen();
    } else if (is(item, "menuItemAction_NewTab:")) {
        trackFile(QStringLiteral("FileTab_Newtab"));
        // Without a main window the lookup alone is enough: a window made by it already has its
        // home tab, and adding one here would give it two.
        if (main)
            main->browser()->addHomeTabContents();
        else
            currentBrowserWindowController();
    } else if (is(item, "menuItemAction_NewWindow:")) {
        trackFile(QStringLiteral("FileTab_NewWindows"));
        // New Window makes a window even when others are open, so it does not go through
        // currentBrowserWindowController, which would return an existing one.
        const std::shared_ptr<ZQBrowserWindowController> made = newBrowserWindow();
        made->browser()->addHomeTabContents();
        // Centred on the part of the screen left free by panels, before the window is shown so
        // that it does not jump. With a free area of 1920 by 1040 at the origin and a window of
        // 1000 by 700, the centres are (959, 519) and (499, 349), and the window goes to (460,
        // 170).
        if (QWidget* window = made->window())
            if (QScreen* screen = window->screen())
                window->move(screen->availableGeometry().center() - window->rect().center());
        made->showWindow();
        ZQBrowserWindowList::shared().setMain(made);
    } else if (is(item, "menuItemAction_MergePDFFiles:")) {
        trackFile(QStringLiteral("FileTab_Merge"));
        if (currentHomeViewController())
            targets.perform(QStringLiteral("openMergeWindow"), nullptr, QVariant());
        else if (controller)
            targets.perform(QStringLiteral("showMergeWindow"), controller, QVariant());
    } else if (is(item, "menuItemAction_closeDocument:")) {
        closeDocument();
    } else if (is(item, "menuItemAction_closeWindow:")) {
        // Closing goes through the browser's tabs and not through the window's own close. A window
        // that is not a browser window has no controller here and is left alone.
        if (ZQBrowserWindowController* window = browserControllerOf(mainWindow()))
            if (window->browser())
                window->browser()->closeAllTabs();
    } else if (is(item, "menuItemAction_closeAllWindows:")) {
        for (const auto& window : ZQBrowserWindowList::shared().windowControllers())
            if (dynamic_cast<ZQBrowserWindowController*>(window.get()) && window->browser())
                window->browser()->closeAllTabs();
    } else if (is(item, "menuItemClick_Compress:")) {
        if (!controller)
            return;
        const std::shared_ptr<TPDFDocument> pdf = pdfOf(*controller);
        // Compressing works on the file by its path, so a document without one is refused before
        // the event is recorded.
        const std::optional<QString> url = pdf ? pdf->documentURL() : std::nullopt;
        if (!url || url->isEmpty())
            return;
        // The target gets the path and the password the document was opened with; the password is
        // an empty string when the document has none.
        targets.perform(QStringLiteral("showCompressControllerWithModel"), controller,
                        QVariantMap{{QStringLiteral("url"), *url},
                                    {QStringLiteral("password"), pdf->password().value_or(QString())}});
        trackFile(QStringLiteral("FileTab_Compress"));
    } else if (is(item, "menuItemAction_performFindPanelAction:")) {
        performFindPanelAction(action);
    } else if (is(item, "sharePageItemActionWithSender:")) {
        // The desktop's one sharing service: a new mail with the document attached.
        ZQBrowserWindowController* shown = browserControllerOf(mainWindow());
        const std::shared_ptr<HBBrowser> browser = shown ? shown->browser() : nullptr;
        // Goes straight to the active tab instead of through currentMainViewController, so an open
        // sheet does not stop the sharing. A home tab, or a window that is no browser window,
        // does.
        const auto document = std::dynamic_pointer_cast<ZQMainDocument>(browser ? browser->activeTabContents() : nullptr);
        if (!document || document->isHome())
            return;
        ZQTools::shareByMail(document->fileURL());
        trackFile(QStringLiteral("FileTab_Share"));
    }
}

// Closes the least that fits the window the user works in: a tab, the window with its last tab, or
// a window without tabs. With three tabs, index 0 does nothing and index 2 closes that tab; with
// one tab the window closes.
void AppDelegate::closeDocument()
{
    QWidget* window = mainWindow();
    if (ZQBrowserWindowController* controller = browserControllerOf(window)) {
        const std::shared_ptr<HBBrowser> browser = controller->browser();
        // A controller without a browser has no tabs to go through, so its window is closed
        // directly.
        if (!browser) {
            window->close();
            return;
        }
        // The shortcut can arrive without a fresh validation, so the rule that keeps the first tab
        // while others are open is applied here again.
        if (browser->tabCount() > 1 && browser->activeTabIndex() == 0)
            return;
        // The last tab goes with its window, which leaves the closing to the window's own close
        // handling instead of leaving a window without tabs.
        if (browser->tabCount() == 1) {
            window->close();
            return;
        }
        // A sheet or modal window is waiting for an answer about what is open now, so the tab must
        // not go away beneath it. The beep tells the user that the command was heard but refused.
        if (orlo::Sheets::hasSheet(window) || QApplication::activeModalWidget()) {
            orlo::DocumentController::shared().prompts().beep();
            return;
        }
        browser->closeTab();
        return;
    }
    // Settings, find and the other windows close as their own.
    if (window)
        window->close();
}

// Takes the action and not just the item, because the command may have to be sent a second time
// after the permission question.
void AppDelegate::performFindPanelAction(QAction& action)
{
    ZQMainViewController* controller = currentMainViewController();
    if (!controller)
        return;
    const std::shared_ptr<TPDFDocument> pdf = pdfOf(*controller);
    // Find also covers replacing, which changes the document, so a document that forbids changes
    // asks for the owner's rights before the panel opens.
    if (pdf && !pdf->allowsDocumentChanges()) {
        // Asked once; the command runs again once the owner's rights are granted.
        QPointer<QAction> sender = &action;
        // The answer comes later, and by then the menu action may be gone; the QPointer turns null
        // in that case and nothing is sent. A granted answer sends the action through the menu
        // again, so it takes the whole route from the start and finds the tab that is in front at
        // that time.
        controller->openPermissWithUrl(pdf->documentURL(), [this, sender](bool granted, const QString&) {
            if (granted && sender)
                ZQMainMenu::dispatch(*sender, nullptr);
        });
        return;
    }
    // The tag tells the target which find command was meant: 0 is Find itself, 1 the next match
    // and 2 the previous one, as in validateMenuItem.
    ZQMenuTargets::shared().perform(QStringLiteral("menuItemAction_performFindPanelAction"), controller,
                                    orlo::MenuValidation::itemOf(action).tag);
    trackFile(QStringLiteral("FileTab_Find_Replace"));
}

// Serves the edit, view and go groups. Most branches turn the tag into the value the target
// expects and then run the call from menuTargetCall; a few change the view or the stored state
// themselves first.
void AppDelegate::menuViewAction(const Item& item, QAction& action)
{
    (void)action;
    ZQMenuTargets& targets = ZQMenuTargets::shared();
    // Comes before the controller is required, so that full screen also works for a home tab or a
    // window with a sheet.
    if (is(item, "menuItemAction_FullScreen:")) {
        if (QWidget* window = mainWindow())
            window->isFullScreen() ? window->showNormal() : window->showFullScreen();
        trackView(QStringLiteral("View_FullScreen"));
        return;
    }
    ZQMainViewController* controller = currentMainViewController();
    if (!controller)
        return;
    TPDFListView* view = controller->listView();
    const QString call = menuTargetCall(item);
    if (inGroup(item, kEditGroup)) {
        // Editing may have ended since the item was validated, and without it there is no place to
        // paste into.
        if (is(item, "menuItemAction_PasteAndMatch:") && !(view && view->isEditing()))
            return;
        targets.perform(call, controller, item.tag);
    } else if (is(item, "menuItemAction_ChangeDisplayMode:")) {
        // Tags 1 to 4 are sent as layouts 0 to 3, so tag 3 asks for two pages (2). Tag 5 has a
        // call of its own for the book, which takes no value; other tags do nothing.
        if (item.tag >= 1 && item.tag <= 4)
            targets.perform(call, controller, item.tag - 1);
        else if (item.tag == 5)
            targets.perform(call, controller, QVariant());
    } else if (is(item, "menuItemAction_ReadMode:")) {
        const std::shared_ptr<ZQPDFViewManager>& state = controller->viewManager();
        const bool wasOn = state && state->isPDFReadMode();
        // The state is changed before the target runs, and the target gets the new value. Reading
        // the state again after this line would give the opposite of `wasOn`.
        if (state)
            state->setIsPDFReadMode(!wasOn);
        targets.perform(call, controller, !wasOn);
        trackView(QStringLiteral("View_ReadMode"));
    } else if (is(item, "menuItemAction_Presentation:")) {
        targets.perform(call, controller, QVariant());
        trackView(QStringLiteral("View_Slideshow"));
    } else if (is(item, "menuItemAction_SplitView:")) {
        // The mode is set on the view before the target reloads the split: tag 0 sets mode 2 and
        // tag 2 sets mode 0. The target itself gets the tag, not the mode.
        if (view && item.tag >= 0 && item.tag <= 2)
            view->setViewSplitMode(std::array<int64_t, 3>{2, 1, 0}[size_t(item.tag)]);
        targets.perform(call, controller, item.tag);
        trackView(QStringLiteral("View_SplitView"));
    } else if (is(item, "menuItemAction_BOTAMode:")) {
        static const char* const events[] = {"View_Tumbnail", "View_Outline", "View_Bookmark", "View_Annotation", "View_Search"};
        const std::shared_ptr<ZQPDFViewManager>& state = controller->viewManager();
        // The tag indexes two tables of five entries below and the state is read without a further
        // test, so both are checked first.
        if (item.tag < 0 || item.tag > 4 || !state)
            return;
        // The same order as in validateMenuItem, which uses it for the check mark; the two tables
        // must be changed together.
        const int64_t type = std::array<int64_t, 5>{2, 3, 4, 5, 1}[size_t(item.tag)];
        // Choosing the pane that is already open closes it, with 0 standing for no pane. Tag 3 is
        // type 5: it opens when another type shows and sends 0 when 5 is showing.
        const int64_t now = int64_t(state->pdfSideBarType()) == type ? 0 : type;
        // The stored value follows the toggle, so a pane closed from the menu is stored as 0 and
        // not as the pane that was open last.
        orlo::SettingsStore::standard().setValue(ZQMainViewController::kSidebarTypeKey, qlonglong(now));
        trackView(QString::fromLatin1(events[item.tag]));
        targets.perform(call, controller, qlonglong(now));
    } else if (is(item, "menuItemAction_Themes:")) {
        trackView(QStringLiteral("View_Theme"));
        // The target gets the tag as it is, not the display mode that the check mark compares: tag
        // 1 is sent as 1, while its check mark shows at display mode 2. Tags outside 0 to 3 are
        // sent as 8.
        const int mode = item.tag >= 0 && item.tag <= 3 ? item.tag : 8;
        targets.perform(call, controller, mode);
    } else if (is(item, "menuItemAction_Zoom:")) {
        static const char* const events[] = {"View_ZoomtoWidth", "View_ZoomtoHeight", "View_ActualSize", "View_Zoom", "View_Zoom"};
        // An unknown tag still zooms, as tag 0 would, but is not recorded, because `events` has no
        // entry for it.
        const bool known = item.tag >= 0 && item.tag <= 4;
        targets.perform(call, controller, known ? item.tag : 0);
        if (known)
            trackView(QString::fromLatin1(events[item.tag]));
    } else if (is(item, "menuItemAction_Rotate:")) {
        trackView(QStringLiteral("View_Rotate"));
        // The call table has one entry for each of the two turns and none for other tags, so
        // another tag must not get as far as the target.
        if (view && (item.tag == 0 || item.tag == 1))
            targets.perform(call, controller, QVariant());
    } else if (inGroup(item, {"menuItemAction_HighlightFormsField:", "menuItemAction_HighlightLinks:",
                              "menuItemAction_ResetForm:", "menuItemAction_AutoScroll:"})) {
        static const std::pair<const char*, const char*> events[] = {
            {"menuItemAction_HighlightFormsField:", "View_HighlightFormField"},
            {"menuItemAction_HighlightLinks:", "View_HighlightLinks"},
            {"menuItemAction_ResetForm:", "View_ResetForm"},
            {"menuItemAction_AutoScroll:", "View_AutoScroll"},
        };
        for (const auto& [name, event] : events)
            if (is(item, name))
                trackView(QString::fromLatin1(event));
        targets.perform(call, controller, QVariant());
    } else if (is(item, "menuItemAction_Next:") || is(item, "menuItemAction_Previous:")) {
        // A caret in a text field moves one character instead of the page.
        const bool next = is(item, "menuItemAction_Next:");
        // The menu's shortcut would otherwise take the key away from a text being edited, so the
        // widget with the focus is asked first. Each text branch returns, which keeps the page
        // from turning along with the caret.
        QWidget* focus = QApplication::focusWidget();
        if (auto* field = qobject_cast<QLineEdit*>(focus)) {
            // False means that the caret moves without extending a selection.
            next ? field->cursorForward(false) : field->cursorBackward(false);
            return;
        }
        // A list of one: the cast gives null when the focus is elsewhere, and the body is then
        // skipped.
        for (QTextEdit* edit : {qobject_cast<QTextEdit*>(focus)})
            if (edit) {
                edit->moveCursor(next ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter);
                return;
            }
        if (auto* edit = qobject_cast<QPlainTextEdit*>(focus)) {
            edit->moveCursor(next ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter);
            return;
        }
        // Tested again at the click, so that at the last or first page the command ends quietly.
        if (view && (next ? view->canGoToNextPage() : view->canGoToPreviousPage()))
            targets.perform(call, controller, QVariant());
    } else if (is(item, "menuItemAction_First:") || is(item, "menuItemAction_Last:") || is(item, "menuItemAction_GotoPage:")) {
        targets.perform(call, controller, QVariant());
    } else if (is(item, "menuItemAction_Back:") || is(item, "menuItemAction_Forward:")) {
        const bool back = is(item, "menuItemAction_Back:");
        // The same crossed pairing as in validateMenuItem and in the call table: Back goes with
        // the forward test.
        if (view && (back ? zq_canGoForward(*view) : zq_canGoBack(*view)))
            targets.perform(call, controller, QVariant());
        // The sidebar is reloaded even when the history had nowhere to go, so it is in step with
        // the page shown either way.
        targets.perform(QStringLiteral("reloadSideBar"), controller, QVariant());
    }
}

// Looks first among the items that just open a page, then among those with a condition or an
// argument. What is left goes to the target named by menuTargetCall, with no controller, since it
// does not concern a document.
void AppDelegate::menuHelpAction(const Item& item)
{
    struct Page {
        const char* action;
        void (*open)();
    };
    static const Page pages[] = {
        {"menuItemAction_quickStudy:", &ZQTools::openQuickStartStudy},
        {"menuItemAction_OnlineHelp:", &ZQTools::openFAQWebsite},
        {"menuItemAction_FiveStar:", &ZQTools::rateUs},
        {"menuItemAction_FreeTemplate:", &ZQTools::openFreePDFTemplatesWebsite},
        {"menuItemAction_MoreProducts:", &ZQTools::openMoreProductWebsite},
        {"menuItemAction_PowerBy:", &ZQTools::openNimbraKitPowerWebsite},
        {"menuItemAction_privacyPolicy:", &ZQTools::openPrivacyPolicyWebSite},
        {"menuItemAction_TermsofService:", &ZQTools::openTermOfServiceWebSite},
    };
    for (const Page& page : pages)
        if (is(item, page.action)) {
            page.open();
            return;
        }
    // The account prompts open over the active window; a member who signed out meanwhile gets none.
    if (is(item, "menuItemAction_removeAccount:")) {
        if (ZQMemberInfo::shared().isLogin)
            ZQUserInfoVCModel::closeAccountAction();
        return;
    }
    if (is(item, "menuItemAction_loginMenuItemAction:")) {
        // Checked against the member's state at the click: the menu may have been validated before
        // a sign-in that finished meanwhile.
        if (!ZQMemberInfo::shared().isLogin)
            ZQNewLoginWindowController::shared().showWindow(int(ZQNewLoginStyle::signInStyle));
        return;
    }
    if (is(item, "menuItemAction_logoutMenuItemAction:")) {
        if (ZQMemberInfo::shared().isLogin)
            ZQUserInfoVCModel::signOutAction();
        return;
    }
    if (is(item, "menuItemAction_CheckForUpdate:")) {
        checkForUpdates();
        return;
    }
    if (is(item, "menuItemAction_APPWebSite:")) {
        ZQTools::openURLWithUrlString(ZQTools::webSiteURLString());
        return;
    }
    if (is(item, "menuItemAction_Feedback:")) {
        ZQMainViewController* controller = currentMainViewController();
        const std::shared_ptr<TPDFDocument> pdf = controller ? pdfOf(*controller) : nullptr;
        // The feedback window takes a file of at most 20 MB.
        QString attachment;
        // The limit is 20 * 1048576 = 20971520 bytes, and a file of exactly that size is still
        // taken. A larger one, or a document without a path, leaves the attachment empty and the
        // window opens all the same.
        if (pdf && pdf->documentURL() && QFileInfo(*pdf->documentURL()).size() <= 20 * 1048576)
            attachment = *pdf->documentURL();
        ZQMenuTargets::shared().perform(QStringLiteral("showFeedbackWindow"), controller, attachment);
        return;
    }
    // Settings, the beta invitation, the subscription and the news window end here. An item with
    // no entry in the call table gives an empty name, and nothing happens.
    const QString call = menuTargetCall(item);
    if (!call.isEmpty())
        ZQMenuTargets::shared().perform(call, nullptr, QVariant());
}

// Works on a single bar; validateMenuItem and localizeMainMenu call it for each bar in turn, so it
// must give the same result however often it runs.
void AppDelegate::updateAccountMenuItems(QMenuBar& bar)
{
    // Signed in, the sign-in item shows the member's e-mail and the sign-out item shows; without
    // remote settings the kit's item stays hidden.
    const ZQMemberInfo& member = ZQMemberInfo::shared();
    const QString email = member.model ? member.model->email.value_or(QString()) : QString();
    for (QAction* login : ZQMainMenu::actionsNamed(bar, QStringLiteral("menuItemAction_loginMenuItemAction:")))
        login->setText(member.isLogin ? email : appLocalizedString(QStringLiteral("Log In")));
    // Hidden and not just disabled while signed out; validateMenuItem sets the enabled state
    // separately.
    for (QAction* logout : ZQMainMenu::actionsNamed(bar, QStringLiteral("menuItemAction_logoutMenuItemAction:")))
        logout->setVisible(member.isLogin);
    for (QAction* power : ZQMainMenu::actionsNamed(bar, QStringLiteral("menuItemAction_PowerBy:")))
        power->setVisible(false);
}

// Meant to be called once: each call adds another observer, and the menus would then be translated
// several times for one language change. The token is kept in m_observers for as long as the
// delegate needs the subscription.
void AppDelegate::prepareMainMenu()
{
    // Comes before the first localizing pass, so that the menus already have this delegate as
    // their last link when their titles are set.
    ZQMainMenu::setApplicationResponder(this);
    // Language changes re-title every bar, a moment later, from the source titles.
    m_observers.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("APPLanguageChangedNotificationName"), nullptr,
        [this](const orlo::Notification&) { QTimer::singleShot(300, [this] { localizeMainMenu(); }); }));
    // The observer hears of later changes only; this first pass gives the bars that exist now
    // their titles in the current language.
    localizeMainMenu();
}

void AppDelegate::localizeMainMenu()
{
    // Goes over the bars that exist at this moment, as the list is asked for anew at each call. A
    // window opened later is not covered by an earlier pass.
    for (QMenuBar* bar : ZQMainMenu::allMenuBars()) {
        updateAccountMenuItems(*bar);
        ZQMainMenu::localize(*bar);
    }
}
