// The rows chosen in the page view's right-click menus: page turns, layouts, zoom, view tools,
// read mode, split display, highlight flags, the slide show's rows and the commands that work
// on the selection. A command the document's owner withholds asks for the owner password first
// and runs once the unlock gave the permission; a password that gives nothing runs nothing.
#include "document/ZQMainViewController.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "menus/ComponentGroup.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFViewHistory.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "presentation/ZQPresentationTopViewController.h"
#include "cards/ComponentCColorGroup.h"
#include "editing/model/TPDFEditArea.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQRightSideController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "toolbar/ZQNDisplayViewController.h"
#include "toolbar/ZQPDFMenuConfig.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "pages/ZQSplitPDFViewController.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QClipboard>
#include <QMouseEvent>
#include <QGuiApplication>

namespace {

// Cuts the menu prefix off by length alone, without looking at it. The identifier must therefore
// start with kMenuPrefix, which componentGroupDidSelectWithGroup checks before it calls a
// dispatcher.
QString key(const QString& identifier)
{
    return identifier.mid(ZQMainViewController::kMenuPrefix.size());
}

// Fits rows whose represented object is the view itself. For a row that carries something else,
// such as the map of the rotate rows, the QVariant conversion gives null.
TPDFListView* viewOf(const std::shared_ptr<ComponentMenuitemProperty>& item)
{
    return item ? item->representedObject.value<TPDFListView*>() : nullptr;
}

using Permission = bool (TPDFDocument::*)() const;

void recordReading(const char* action)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("RightClick"), QStringLiteral("RClick_Reading"),
                                                     QString::fromLatin1(action), 2);
}

}  // namespace

// The zoom steps of the menu's Zoom In and Zoom Out, from the current scale.
static double zoomStep(double scale)
{
    // The step depends on the scale before the change: 1.0 gives 0.25, 5.0 gives 0.4 and 12.0
    // gives 1.0. The same function serves both directions.
    if (scale >= 0 && scale <= 3.0)
        return 0.25;
    if (scale >= 3.1 && scale <= 10.0)
        return 0.4;
    return 1.0;
}

// Offers the row to one dispatcher after another until one claims it by returning true: reading,
// annotating, then selection, which passes what it doesn't know to dispatchEditingItem.
void ZQMainViewController::componentGroupDidSelectWithGroup(ComponentGroup* group, const std::shared_ptr<ComponentMenuitemProperty>& item)
{
    if (!item)
        return;
    const QString identifier = item->identifier;
    // Rows of other menus can arrive here too; without the prefix they are left alone, and key()
    // would cut their names wrongly.
    if (!identifier.startsWith(kMenuPrefix))
        return;
    if (dispatchReadingItem(identifier, item) || dispatchAnnotatingItem(identifier))
        return;
    dispatchSelectionItem(group, identifier, item);
}

// Returns true as soon as the name is one of its own, even if the view is missing or the command
// can't run now. False means the name is unknown here and the next dispatcher should try.
bool ZQMainViewController::dispatchReadingItem(const QString& identifier, const std::shared_ptr<ComponentMenuitemProperty>& item)
{
    const QString name = key(identifier);
    TPDFListView* own = listView();
    // Commands that change the layout, read mode or split call this last, so the display settings
    // pane, if it was made, reads the new state.
    const auto refreshDisplay = [this] {
        if (m_displaySettingController)
            m_displaySettingController->reloadData();
    };

    // Page turns; the view is the one the menu was opened on.
    static const QStringList pageTurns = {"PageNext", "PagePrevious", "PageFirst", "PageLast", "Normal_PageBack", "Normal_PageForward"};
    if (pageTurns.contains(name) || name == QLatin1String("Normal_EnterPageNum")) {
        recordReading("RClick_Reading_Page");
        if (name == QLatin1String("Normal_EnterPageNum"))
            return true;  // the go-to-page window comes with the page commands
        TPDFListView* view = viewOf(item);
        // The row is still claimed when it carries no view, which keeps the later dispatchers from
        // trying it.
        if (!view)
            return true;
        // Each turn is tried just when the view says it is possible. On the last page PageNext
        // matches no branch, so nothing moves.
        if (name == QLatin1String("PageNext") && view->canGoToNextPage())
            view->goToNextPage();
        else if (name == QLatin1String("PagePrevious") && view->canGoToPreviousPage())
            view->goToPreviousPage();
        else if (name == QLatin1String("PageFirst") && view->canGoToFirstPage())
            view->goToFirstPage();
        else if (name == QLatin1String("PageLast") && view->canGoToLastPage())
            view->goToLastPage();
        else if (name == QLatin1String("Normal_PageBack") && zq_canGoBack(*view))
            zq_goBack(*view);
        else if (name == QLatin1String("Normal_PageForward") && zq_canGoForward(*view))
            zq_goForward(*view);
        return true;
    }

    // Layouts.
    static const std::vector<std::pair<QString, void (TPDFListView::*)()>> layouts = {
        {"Normal_Single", &TPDFListView::menuItemClick_SinglePage},
        {"Normal_SingleContinuous", &TPDFListView::menuItemClick_SinglePagesContinuous},
        {"Normal_TwoPages", &TPDFListView::menuItemClick_TwoPages},
        {"Normal_TwoPagesContinuous", &TPDFListView::menuItemClick_TwoPagesContinuous},
        {"Normal_BookMode", &TPDFListView::menuItemClick_BookMode},
    };
    // The table maps a row to a member function of the view, called through the pointer. The
    // choice is recorded before the view is looked up, so it counts even when the row carries
    // none.
    for (const auto& [layout, action] : layouts)
        if (name == layout) {
            recordReading("RClick_Reading_PDFDisplay");
            if (TPDFListView* view = viewOf(item)) {
                (view->*action)();
                refreshDisplay();
            }
            return true;
        }

    // Zoom.
    if (name.startsWith(QLatin1String("Normal_Scale")) && name != QLatin1String("Normal_Scale")) {
        recordReading("RClick_Reading_Zoom");
        TPDFListView* view = viewOf(item);
        if (!view)
            return true;
        // Read once before anything changes, so that both the step and the new scale start from
        // the same value.
        const double scale = view->scaleFactor();
        if (name == QLatin1String("Normal_ScaleWidth")) {
            view->setAutoScales(true);
        } else if (name == QLatin1String("Normal_ScalePage")) {
            const auto page = view->currentPage();
            const double pageHeight = page ? page->size().height() : 0;
            // Guards the division: without a current page the height is 0 and the scale stays as
            // it was.
            if (pageHeight > 0) {
                const TPDFEdgeInsets margins = view->pageBreakMargins();
                // The page height is fitted into what the margins leave of the view. A view 820
                // high with margins of 10 and 10 and a page 400 high gives 800 / 400, a scale of
                // 2.0.
                view->setScaleFactor((view->height() - margins.top - margins.bottom) / pageHeight);
                view->setAutoScales(false);
            }
        } else if (name == QLatin1String("Normal_ScaleOrg")) {
            // At exactly 1.0 there is nothing to change, and the split view isn't synchronised
            // either.
            if (scale == 1.0)
                return true;
            view->setScaleFactor(1.0);
            view->setAutoScales(false);
        } else if (name == QLatin1String("Normal_ScaleZoomIn")) {
            // From 1.0 this asks for 1.25, and from 5.0 for 5.4.
            view->setScaleFactor(scale + zoomStep(scale));
        } else if (name == QLatin1String("Normal_ScaleZoomOut")) {
            // From 1.0 this asks for 0.75. From 0.25 down it passes 0, since subtracting the step
            // would go negative: 0.2 less 0.25 is -0.05.
            view->setScaleFactor(scale >= 0 && scale <= 0.25 ? 0 : scale - zoomStep(scale));
        } else {
            // An unknown name with the scale prefix isn't claimed, and it also skips the
            // synchronising below.
            return false;
        }
        // Runs after the scale and auto-scale flag are final, because the split view copies both
        // from this view.
        syncSplitPDFViewScale();
        return true;
    }

    // View tools: the page view's tool, the view state's, and the toolbar back to viewing.
    static const std::vector<std::tuple<QString, int64_t, ZQPDFViewToolsType>> tools = {
        {"Normal_TextTool", 3, ZQPDFViewToolsType(2)},   {"Normal_MoveTool", 1, ZQPDFViewToolsType(1)},
        {"Normal_SelectTool", 4, ZQPDFViewToolsType(0)}, {"Normal_MagnifyTool", 2, ZQPDFViewToolsType(3)},
        {"Normal_SelectZoomTool", 5, ZQPDFViewToolsType(4)},
    };
    // The view and the view manager number the same tool differently: the text tool is 3 for the
    // view and 2 for the manager. A new row needs both numbers.
    for (const auto& [tool, mode, type] : tools)
        if (name == tool) {
            recordReading("RClick_Reading_ToolMode");
            if (own) {
                // The tool is set together with annotation type 0, and the tool and sub-tool modes
                // are set to none below, so no annotating or editing tool stays chosen beside the
                // viewing tool.
                own->setToolMode(mode);
                own->setAnnotationType(0);
            }
            m_viewManager->setViewToolsType(type);
            m_viewManager->setToolMode(ZQPDFToolsMode::none);
            m_viewManager->setSubToolMode(ZQPDFSubToolMode::none);
            // The toolbar's height and button states are refreshed after the three manager values
            // are set, so that they are drawn from the new state.
            refreshToolbarViewHeightInfo();
            if (m_pdfToolbarController)
                m_pdfToolbarController->reloadToolbarStates();
            return true;
        }

    if (name == QLatin1String("Normal_ReadMode")) {
        recordReading("RClick_Reading_ReadMode");
        m_viewManager->setIsPDFReadMode(!m_viewManager->isPDFReadMode());
        // The setting is written from the manager after the flip, so the stored value is the new
        // one. Only then are the window and the display pane told.
        orlo::SettingsStore::standard().setValue(ZQPDFMenuConfig::kReadModeKey, m_viewManager->isPDFReadMode());
        orlo::SettingsStore::standard().synchronize();
        displayViewControllerDidReadModeUpdated();
        refreshDisplay();
        return true;
    }

    // Split display.
    static const std::vector<std::pair<QString, int64_t>> splits = {
        {"Split_ViewSingleMode", 0}, {"Split_ViewVerticalMode", 2}, {"Split_ViewHorizontalMode", 1}};
    // The mode numbers don't follow the order of the rows: vertical is 2 and horizontal is 1.
    for (const auto& [split, mode] : splits)
        if (name == split) {
            if (own)
                own->setViewSplitMode(mode);
            // The split is rebuilt from the mode just set on the view, so this call has to come
            // after it.
            reloadPDFSplitInfo();
            refreshDisplay();
            return true;
        }
    if (name == QLatin1String("Split_Sync")) {
        m_viewManager->setSplitSyncScroll(!m_viewManager->splitSyncScroll());
        refreshDisplay();
        return true;
    }
    if (name == QLatin1String("Split_ShowBar")) {
        // The flag is flipped first because the split controller's bottom bar and the page number
        // toolbar are both brought up to date after it.
        m_viewManager->setSplitShowBottomBar(!m_viewManager->splitShowBottomBar());
        if (m_splitPDFController)
            m_splitPDFController->updateBottomBar();
        reloadPDFPageNumberToolbar();
        refreshDisplay();
        return true;
    }

    // Highlight flags, the form reset, notes shown and field names.
    if (name == QLatin1String("Normal_HightLink") || name == QLatin1String("Normal_HightForm")) {
        const bool links = name == QLatin1String("Normal_HightLink");
        recordReading(links ? "RClick_Reading_HighlightLink" : "RClick_Reading_HighlightFormField");
        // Links and form fields share this branch but have separate settings. The present state is
        // read from the settings store, not from the view, and the opposite is passed on.
        const QString flag = links ? QStringLiteral("kPDFViewHighlightLinkKey") : TPDFListView::kHighlightFormFiledKey;
        const bool highlighted = orlo::SettingsStore::standard().value(flag).toBool();
        if (links)
            TPDFAnnotationBulkSetters::updateLinkFieldHighlight(own, !highlighted);
        else
            TPDFAnnotationBulkSetters::updateHighlightFormFiled(own, !highlighted);
        return true;
    }
    if (name == QLatin1String("Normal_RotateLeft") || name == QLatin1String("Normal_RotateRight")) {
        recordReading("RClick_Reading_Rotate");
        // The page under the click turns, in the view the menu was opened on.
        const QVariantMap carried = item ? item->representedObject.toMap() : QVariantMap();
        TPDFListView* view = carried.value(QStringLiteral("Object")).value<TPDFListView*>();
        const ZQMenuEvent event = carried.value(QStringLiteral("theEvent")).value<ZQMenuEvent>();
        if (!view || !event || !view->document())
            return true;
        QPointF point;
        // The lookup gets a copy of the click, freed by the unique_ptr at the end of the block,
        // and the event held by the menu row stays as it was.
        const std::unique_ptr<QMouseEvent> copy(static_cast<QMouseEvent*>(event->clone()));
        if (const std::shared_ptr<TPDFPage> page = view->pageAndPoint(&point, copy.get(), true)) {
            const int64_t index = int64_t(view->document()->indexForPage(page));
            // The index comes from the document of the clicked view, and the same view is passed
            // along, so a turn in a split view keeps index and view together.
            name == QLatin1String("Normal_RotateLeft") ? rotateLeftWithPageIndex(index, view) : rotateRightWithPageIndex(index, view);
        }
        return true;
    }
    if (name == QLatin1String("Normal_AutoScroll")) {
        recordReading("RClick_Reading_AutoScroll");
        toggleAutoFlow();
        return true;
    }
    if (name == QLatin1String("Normal_RestForm")) {
        recordReading("RClick_Reading_ResetForm");
        resetForm();
        return true;
    }
    if (name == QLatin1String("Normal_ShowAnnotation")) {
        if (!m_pdfToolbarController)
            return true;
        const auto& eye = m_toolbarManager->eyeProperty;
        // The eye button's state is flipped first, then the toolbar's click handler is called with
        // that button's identifier, as a press would do. The second toolbar is reloaded last to
        // show the state.
        if (eye)
            eye->state = eye->state == ComponentState::normal ? ComponentState::pressed : ComponentState::normal;
        zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_eye_Identifier"));
        m_pdfToolbarController->reloadSecondToolbar();
        return true;
    }
    if (name == QLatin1String("Normal_ShowFormName")) {
        if (own) {
            // The flag belongs to the view, so the visible pages' annotation views are redrawn at
            // once.
            own->setShowFormFieldName(!own->showFormFieldName());
            own->setNeedsDisplayAnnotationViewForVisiblePages();
        }
        return true;
    }

    // The slide show's pointer and pen; the top bar shows the one chosen (its type button flips
    // only when it shows the other), and the pen keeps its colour.
    ZQPresentationTopViewController* bar = presentationTopViewController();
    // Requires both the bar and its type button, so the branches below can use the button without
    // another test.
    const bool barTypes = bar && bar->typeButton;
    if (name == QLatin1String("Presentation_LaserPoint")) {
        if (own)
            exitPresentationDrawMode(*own);
        // The simulated click is a toggle. Without the isSelectionPre() test, choosing the pointer
        // twice would flip the bar back to the pen.
        if (barTypes && !bar->isSelectionPre())
            bar->buttonItemClicked_Type(bar->typeButton);
        return true;
    }
    if (name == QLatin1String("Presentation_Brush")) {
        if (!own)
            return true;
        // A drawing view that already exists is reused, so choosing the pen again doesn't replace
        // it.
        if (!presentationDrawView(*own))
            CreatePresentationDrawView(*own);
        enterPresentationDrawMode(*own);
        const ZQDrawView* pen = presentationDrawView(*own);
        if (!pen || !barTypes)
            return true;
        // The colour has to be read before the bar is clicked, as the click can take the tab out
        // of pen mode.
        const QColor color = pen->renderColor();
        if (bar->isSelectionPre())
            bar->buttonItemClicked_Type(bar->typeButton);
        if (bar->colorGroup) {
            // The bar's colour group is set to the pen's colour and redrawn, so the two show the
            // same one.
            bar->colorGroup->currentColor = color;
            bar->colorGroup->refreshUI();
        }
        // The bar's switch tells this tab, which leaves the pen: it comes back in its colour.
        if (!isEnterPresentationDrawMode(*own))
            enterPresentationDrawMode(*own);
        // Applied last, after pen mode is surely on again, so that the saved colour is the one
        // left in force.
        changePresentationDrawModelColor(*own, color);
        return true;
    }
    if (name == QLatin1String("Presentation_Exit")) {
        exitFullScreen();
        return true;
    }
    return false;
}

// The command runs now when the document grants it; otherwise after the owner password, once,
// and only when the unlock gave the permission (a password with fewer rights runs nothing and
// asks nothing more).
void ZQMainViewController::runWithPermission(const std::shared_ptr<TPDFDocument>& document, bool (TPDFDocument::*permission)() const,
                                             std::function<void()> command)
{
    // The permission is a pointer to a const member of the document, called here with ->*. Without
    // a document there is nothing to withhold, so the command runs at once; a command that needs a
    // document must check that itself.
    if (!document || (document.get()->*permission)()) {
        command();
        return;
    }
    // The password may come much later. The document is held weakly so that waiting doesn't keep
    // it open, and the QPointer to m_deferred turns null when the controller's helper object goes,
    // which guards the captured this.
    const std::weak_ptr<TPDFDocument> shown = document;
    QPointer<QObject> alive = m_deferred.get();
    openPermissWithUrl(document->documentURL(), [this, alive, shown, permission, command](bool success, const QString& password) {
        const std::shared_ptr<TPDFDocument> target = shown.lock();
        if (!success || !alive || !target)
            return;
        m_model.isSaveKeyChain = false;
        // The permission is tested before unlocking because the document may have been unlocked
        // meanwhile, and then the password isn't used again. If the unlock itself fails, the
        // command is dropped.
        if (!(target.get()->*permission)() && !target->unlockWithPassword(password))
            return;
        // A successful unlock isn't proof enough. A password that opens the document without this
        // right stops here.
        if ((target.get()->*permission)())
            command();
    });
}

// Handles the commands on the selection, annotations, clipboard and edited text. Those that need a
// right go through withPermission and may run later, so they capture a QPointer instead of the raw
// view. Without a view nothing is claimed.
bool ZQMainViewController::dispatchSelectionItem(ComponentGroup* group, const QString& identifier,
                                                 const std::shared_ptr<ComponentMenuitemProperty>& item)
{
    const QString name = key(identifier);
    TPDFListView* view = listView();
    if (!view)
        return false;
    const std::shared_ptr<TPDFDocument> document = view->document();
    const auto withPermission = [this, document](Permission permission, std::function<void()> command) {
        runWithPermission(document, permission, std::move(command));
    };
    const QPointer<TPDFListView> target = view;

    // The page under the click the menu was opened with, in the view it was opened on.
    const auto clickedPage = [&item]() -> std::shared_ptr<TPDFPage> {
        // Reads the same map as the rotate rows. The result is null when the map has no view or no
        // event, or when the click hit no page, so callers test it.
        const QVariantMap carried = item ? item->representedObject.toMap() : QVariantMap();
        TPDFListView* on = carried.value(QStringLiteral("Object")).value<TPDFListView*>();
        const ZQMenuEvent event = carried.value(QStringLiteral("theEvent")).value<ZQMenuEvent>();
        if (!on || !event)
            return nullptr;
        QPointF point;
        const std::unique_ptr<QMouseEvent> copy(static_cast<QMouseEvent*>(event->clone()));
        return on->pageAndPoint(&point, copy.get(), true);
    };
    if (name == QLatin1String("Normal_SelectAllText")) {
        recordReading("RClick_Reading_SelectAll");
        // In tool mode 9 this row selects the redaction marks of the clicked page; in other modes
        // it selects through the view's own selectAll().
        if (view->toolMode() != 9)
            view->selectAll();
        else if (const std::shared_ptr<TPDFPage> page = clickedPage())
            selectAllRedactAnnotationWithCurrentPage(page);
        return true;
    }
    if (name == QLatin1String("Normal_SelectAllAnnotation") || name == QLatin1String("Normal_SelectAllForm")) {
        // Both rows need the clicked page and end in the same redraw; they differ in the test for
        // annotations, and just the annotation row is recorded.
        const bool forms = name == QLatin1String("Normal_SelectAllForm");
        if (!forms)
            recordReading("RClick_Reading_SelectAllAnnotation");
        if (const std::shared_ptr<TPDFPage> page = clickedPage())
            forms ? selectAllFormAnnotationWithCurrentPage(page) : selectAllNomerAnnotationWithCurrentPage(page);
        view->setNeedsDisplayAnnotationViewForVisiblePages();
        return true;
    }
    if (name == QLatin1String("Normal_AddBook")) {
        recordReading("RClick_Reading_AddBookmark");
        addBookmarkForCurrentPage();
        return true;
    }
    if (name == QLatin1String("Normal_Search")) {
        recordReading("RClick_Reading_Search");
        if (m_botaViewController)
            switchSearchPopWindowWithController(m_botaViewController->searchViewC());
        return true;
    }
    if (name == QLatin1String("Normal_AddOutLine")) {
        addOutLineItemAction();
        return true;
    }
    if (name == QLatin1String("Normal_TTS")) {
        showTextToSpeech();
        return true;
    }
    if (name == QLatin1String("Normal_AIRewrite") || name == QLatin1String("Normal_AIProofread")
        || name == QLatin1String("Normal_AITranslate")) {
        // These three rows work on the selection in the side pane, while the four in the table
        // below open the chooser for their type.
        showAIPaneWithSelection(name == QLatin1String("Normal_AIRewrite")     ? AIConfigType::rewrite
                                : name == QLatin1String("Normal_AIProofread") ? AIConfigType::proofread
                                                                              : AIConfigType::translate);
        return true;
    }
    static const std::pair<QLatin1String, AIConfigType> windowTools[] = {
        {QLatin1String("Normal_AIWindowSummarize"), AIConfigType::summarize},
        {QLatin1String("Normal_AIWindowRewrite"), AIConfigType::rewrite},
        {QLatin1String("Normal_AIWindowProofread"), AIConfigType::proofread},
        {QLatin1String("Normal_AIWindowTranslate"), AIConfigType::translate},
    };
    for (const auto& [tool, type] : windowTools)
        if (name == tool) {
            showAITypeChooseViewWithAiConfigType(type);
            return true;
        }
    if (name == QLatin1String("Normal_SearchText")) {
        searchBaiduAction();
        return true;
    }
    if (name == QLatin1String("Redact_Apply")) {
        // The marks of the whole document, after the same question as the toolbar's Apply.
        if (m_pdfToolbarController)
            m_pdfToolbarController->showApplyRedactionAlert();
        return true;
    }
    if (name == QLatin1String("Redact_Default")) {
        // The active annotation can be of another kind or missing. The cast then gives null and
        // the row does nothing, though it is still claimed.
        if (const auto mark = std::dynamic_pointer_cast<TPDFRedactAnnotation>(view->activeAnnotation()))
            setPropertiesDefaultWithAnnotation(*mark);
        return true;
    }
    if (name == QLatin1String("Normal_RedactProperties")) {
        if (const auto mark = std::dynamic_pointer_cast<TPDFRedactAnnotation>(view->activeAnnotation()))
            showRedactPropertiesWindow(mark);
        return true;
    }
    if (name == QLatin1String("Redact_Multipage")) {
        redactMultipageActionWithRedactAnnotations(view->activeAnnotations());
        return true;
    }
    if (name == QLatin1String("Normal_Print")) {
        recordReading("RClick_Reading_Print");
        // Open content edits are committed before the print panel appears, so that they are part
        // of what is printed.
        commitContentEditing();
        if (const std::shared_ptr<ZQMainDocument> owner = myDocument())
            owner->runPrintPanel();
        return true;
    }

    // Markup over the selection the menu was opened on.
    static const std::vector<std::tuple<QString, int64_t, bool>> markups = {
        {"Normal_Hight", 8, true},      {"Normal_Underline", 9, true}, {"Normal_Squiggly", 10, true},
        {"Normal_StrikeOut", 11, true}, {"Normal_Square", 6, false},   {"Normal_Circle", 7, false},
    };
    for (const auto& [markup, type, textOnly] : markups)
        if (name == markup) {
            const std::shared_ptr<TPDFSelection> selection = view->currentSelection();
            // The four text markups need a selection of type 0, which the flag in the table marks.
            // Square and circle accept other selections too, such as a picture. Nothing is asked
            // when the selection doesn't fit.
            if (!selection || (textOnly && selection->selectionType() != 0))
                return true;
            // The selection is captured as a shared pointer, so it is still there after the
            // password question even if the view has moved on to another.
            withPermission(&TPDFDocument::allowsCommenting, [target, type = type, selection] {
                if (!target)
                    return;
                target->addAnnotationWithType(type, selection, selection->page(), selection->bounds());
                // Cleared after the markup is made, so the new annotation isn't covered by the old
                // selection.
                target->setCurrentSelection(nullptr);
            });
            return true;
        }

    // Clipboard and order of the selected annotations.
    const auto activeIsField = [view] { return std::dynamic_pointer_cast<TPDFWidgetAnnotation>(view->activeAnnotation()) != nullptr; };
    if (name == QLatin1String("Normal_Copy")) {
        // Needed because runWithPermission runs the command even without a document, and this one
        // calls the document directly.
        if (!document)
            return true;
        withPermission(&TPDFDocument::allowsCopying, [this, target, activeIsField, document] {
            // This test must stay first: activeIsField holds the raw view pointer, which is good
            // just as long as target isn't null.
            if (!target)
                return;
            // Kept as its own function because it runs either at once or later from the password
            // gate. It tests target again for the later case.
            const auto copy = [target] {
                if (target && target->isEditing())
                    target->copyEditAreaAction();
                else if (target)
                    target->copy();
            };
            // Copying a form field takes a second right besides copying. When field entry is
            // withheld, the gate asks for owner rights and gets the copy to run.
            if (activeIsField() && !document->allowsFormFieldEntry()) {
                m_ownerPasswordGate->performWithOwnerRights(document, [](const TPDFDocument& d) { return d.allowsFormFieldEntry(); }, copy);
                return;
            }
            copy();
        });
        return true;
    }
    if (name == QLatin1String("Normal_Cut")) {
        // Cutting changes the page, so it asks for commenting and not for copying. While content
        // is edited the areas are cut, otherwise the annotations.
        withPermission(&TPDFDocument::allowsCommenting, [target] {
            if (target && target->isEditing())
                target->cutEditAreaAction();
            else if (target)
                target->cut();
        });
        return true;
    }
    if (name == QLatin1String("Normal_Delete")) {
        // The right is chosen now, from the annotation active at the click: a form field needs
        // field entry, anything else commenting. The deletion itself covers the whole selection.
        withPermission(activeIsField() ? &TPDFDocument::allowsFormFieldEntry : &TPDFDocument::allowsCommenting, [target] {
            if (target && target->isEditing())
                target->deleteEditAreaAction();
            else if (target)
                target->deleteActiveAnnotations();
        });
        return true;
    }
    if (name == QLatin1String("Normal_CopyText")) {
        // Without a document runWithPermission would run the command unasked, so the row stops
        // here.
        if (!document)
            return true;
        withPermission(&TPDFDocument::allowsCopying, [target] {
            if (!target)
                return;
            QStringList texts;
            for (const auto& a : target->activeAnnotations()) {
                if (!a)
                    continue;
                const auto markup = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(a);
                // A markup's text is taken through the extension, while other annotations give
                // their own contents.
                const QString text = markup ? TPDFMarkupAnnotationExtension::markupContent(*markup) : a->contents();
                // Empty texts are left out, so the joined result has no blank lines for them.
                if (!text.isEmpty())
                    texts.append(text);
            }
            // Returning before the clipboard is cleared keeps what was there when no annotation
            // has text.
            if (texts.isEmpty())
                return;
            QGuiApplication::clipboard()->clear();
            // One line per annotation: the texts one and two arrive as one, a line break, then
            // two.
            QGuiApplication::clipboard()->setText(texts.join(QLatin1Char('\n')));
        });
        return true;
    }
    using Order = void (TPDFListView::*)(const std::shared_ptr<TPDFAnnotation>&, const std::shared_ptr<TPDFPage>&);
    static const std::vector<std::pair<QString, Order>> orders = {
        {"Normal_SortFirstAnnotation", &TPDFListView::bringAnnotationFront},
        {"Normal_SortTopAnnotation", &TPDFListView::bringAnnotationForward},
        {"Normal_SortBottomAnnotation", &TPDFListView::sendAnnotationBackward},
        {"Normal_SortLastAnnotation", &TPDFListView::sendAnnotationBack},
    };
    for (const auto& [order, action] : orders)
        if (name == order) {
            // The action is copied with an init-capture because a name from a structured binding
            // can't be captured directly before C++20.
            withPermission(&TPDFDocument::allowsCommenting, [target, action = action] {
                if (!target)
                    return;
                for (const auto& a : target->activeAnnotations())
                    if (a)
                        (target.data()->*action)(a, a->page());
                // One redraw after the loop is enough for the whole batch.
                target->setNeedsDisplayAnnotationViewForVisiblePages();
            });
            return true;
        }

    if (name == QLatin1String("Normal_Past")) {
        recordReading("RClick_Reading_Paste");
        // This row carries the click itself and no map. The paste goes to the shown view, not to
        // one named by the row.
        const ZQMenuEvent event = item ? item->representedObject.value<ZQMenuEvent>() : nullptr;
        if (!event)
            return true;
        // The event is captured so that the place of the click is still known after a password
        // question.
        withPermission(&TPDFDocument::allowsCommenting, [target, event] {
            if (!target)
                return;
            QPointF point;
            const std::unique_ptr<QMouseEvent> copy(static_cast<QMouseEvent*>(event->clone()));
            // pageAndPoint fills in point as it finds the page, so the two belong together. A
            // click off the pages pastes nothing.
            if (const std::shared_ptr<TPDFPage> page = target->pageAndPoint(&point, copy.get(), false))
                target->menuPointPaste(point, page, true);
        });
        return true;
    }
    if (name == QLatin1String("Normal_Content")) {
        withPermission(&TPDFDocument::allowsCommenting, [target] {
            // The active annotation is asked for when the command runs, because it may have
            // changed or gone since the click.
            if (target && target->activeAnnotation())
                target->editAnnotation(target->activeAnnotation());
        });
        return true;
    }
    // Alignment of the selected annotations, or of the selected areas while editing content.
    static const QStringList alignments = {"Normal_LeftAlight",  "Normal_HorizontallyAlight", "Normal_RightAlight",
                                           "Normal_TopAlight",   "Normal_VerticallyAlight",   "Normal_BottomAlight",
                                           "Normal_DistributeHorizontally", "Normal_DistributeVertically"};
    // The position in the list is the code passed on: Normal_LeftAlight is 0, Normal_TopAlight 3
    // and Normal_DistributeVertically 7. Reordering the list would change what the rows do.
    if (const qsizetype code = alignments.indexOf(name); code >= 0) {
        if (view->isEditing()) {
            view->alignEditAreas(code);
        } else {
            view->changeAnnotations(view->activeAnnotations(), code);
            view->setNeedsDisplayForVisiblePages();
        }
        return true;
    }
    // Export of the selected pictures while editing content, else of a picture selection.
    static const std::vector<std::tuple<QString, QString, int64_t>> exports = {
        {"Normal_ExportJPG", "jpg", 1}, {"Normal_ExportPNG", "png", 0}, {"Normal_ExportPDF", "pdf", 2}};
    for (const auto& [format, extension, type] : exports)
        if (name == format) {
            // Each format is known by two values: the editor takes the file extension, the
            // selection export takes the number. Outside editing, a selection that isn't of type 1
            // exports nothing.
            const std::shared_ptr<TPDFSelection> selection = view->currentSelection();
            if (view->isEditing())
                view->extractSelectedImages(extension);
            else if (selection && selection->selectionType() == 1)
                view->exprotSelection(selection, type);
            return true;
        }

    // Content editing: adding areas switches the toolbar's tool; the font commands work on the
    // selected text areas.
    static const std::vector<std::pair<QString, QString>> addTools = {
        {"Edit_AddText", "ZQPDFToolbar_edit_text_Identifier"},
        {"Edit_AddImage", "ZQPDFToolbar_edit_image_Identifier"},
        {"Edit_AddLink", "ZQPDFToolbar_edit_link_Identifier"},
    };
    for (const auto& [add, tool] : addTools)
        if (name == add) {
            QPointer<QObject> alive = m_deferred.get();
            // The toolbar item is chosen through the controller's member, so the command tests the
            // QPointer to m_deferred before touching it.
            withPermission(&TPDFDocument::allowsDocumentChanges, [this, alive, tool = tool] {
                if (alive && m_pdfToolbarController)
                    m_pdfToolbarController->selectItem(tool);
            });
            return true;
        }
    // The table is static and built once for the program, so its functions take the view as an
    // argument. A captured view would stay the one from the first call, whichever tab asked later.
    static const std::vector<std::pair<QString, std::function<void(TPDFListView&)>>> fontCommands = {
        {"Edit_FontBold", [](TPDFListView& v) { v.toggleSelectionBold(); }},
        {"Edit_FontItalic", [](TPDFListView& v) { v.toggleSelectionItalic(); }},
        {"Edit_FontZoomIn", [](TPDFListView& v) { v.increaseSelectionFontSize(); }},
        {"Edit_FontZoomOut", [](TPDFListView& v) { v.decreaseSelectionFontSize(); }},
        {"Edit_FontUnderline",
         [](TPDFListView& v) {
             // Underline and strikeout are set to true on each selected area, so choosing the row
             // again leaves them on, unlike bold and italic, which toggle.
             for (const auto& area : v.selectedEditTextAreas())
                 v.setCurrentSelectionShowUnderline(true, area);
         }},
        {"Edit_FontStrikeout",
         [](TPDFListView& v) {
             for (const auto& area : v.selectedEditTextAreas())
                 v.setCurrentSelectionShowStrikeout(true, area);
         }},
        {"Edit_FontLeftAlight", [](TPDFListView& v) { for (const auto& a : v.selectedEditTextAreas()) v.setCurrentSelectionAlignment(0, a); }},
        {"Edit_FontCenterAlight", [](TPDFListView& v) { for (const auto& a : v.selectedEditTextAreas()) v.setCurrentSelectionAlignment(2, a); }},
        {"Edit_FontRightAlight", [](TPDFListView& v) { for (const auto& a : v.selectedEditTextAreas()) v.setCurrentSelectionAlignment(1, a); }},
        {"Edit_FontJustAlight", [](TPDFListView& v) { for (const auto& a : v.selectedEditTextAreas()) v.setCurrentSelectionAlignment(3, a); }},
    };
    for (const auto& [font, command] : fontCommands)
        if (name == font) {
            // The command is copied into the lambda and gets the live view when it runs; if the
            // view has gone it does nothing.
            withPermission(&TPDFDocument::allowsDocumentChanges, [target, command = command] {
                if (target)
                    command(*target);
            });
            return true;
        }
    return dispatchEditingItem(group, name);
}

// The last dispatcher in the chain, so false from here means that no selection or editing command
// has the name. Commands that change the content ask for document changes, apart from the pastes
// at the top.
bool ZQMainViewController::dispatchEditingItem(ComponentGroup* group, const QString& name)
{
    TPDFListView* view = listView();
    if (!view)
        return false;
    const QPointer<TPDFListView> target = view;
    const std::weak_ptr<bool> alive = m_alive;

    // Pasting and selecting in the edited content ask nothing.
    if (name == QLatin1String("Edit_Paste")) {
        // The paste lands at the group's page point. Without a group the point is (0, 0).
        view->pasteEditAreaMatchStyleActionWith(group ? group->pagePoint : QPointF());
        return true;
    }
    if (name == QLatin1String("Edit_NoStylePaste")) {
        if (view->isSupportPast())
            view->pasteEditAreaAction();
        return true;
    }
    if (name == QLatin1String("Edit_SelectAll")) {
        const TPDFEditAreaList areas = view->editingAreas();
        // With no area being edited the areas themselves are selected; otherwise everything inside
        // the first edited area is.
        areas.empty() ? view->selectAllAreaAction() : view->selectAllActionWithEditArea(areas.front());
        return true;
    }

    // The font presets and the colour panel of the selected text.
    static const QStringList presets = {"Edit_FontH1Name", "Edit_FontH2Name", "Edit_FontH3Name",
                                        "Edit_FontB1Name", "Edit_FontB2Name", "Edit_FontB3Name"};
    // The position doubles as the tag for menuItemAction_CustomFont: Edit_FontB1Name is 3, which
    // is b1Text in that method's table.
    const qsizetype preset = presets.indexOf(name);
    if (preset >= 0 || name == QLatin1String("Edit_FontColor")) {
        // A preset of -1 means the name wasn't in the list, so it must be Edit_FontColor, and tag
        // 4 opens the colour panel. The lambda holds a plain this, which is enough because
        // runWithPermission checks the controller's life before a delayed call.
        const auto apply = [this, preset] { preset >= 0 ? menuItemAction_CustomFont(int(preset)) : menuItemAction_FontAction(4); };
        runWithPermission(view->document(), &TPDFDocument::allowsDocumentChanges, apply);
        return true;
    }

    // The selected pictures; the property panel shows what changed.
    const auto refreshPanel = [this, alive] {
        // Asked at the time of the refresh, since the controller or its right side may be gone
        // after a delayed command.
        if (!alive.expired())
            if (ZQRightSideController* right = rightSideController())
                right->reloadEditTextProperty();
    };
    // As with the font table, the functions take the view because the table is shared. The flag
    // tells whether the property panel is reloaded afterwards; the two rows that reset or apply a
    // crop don't ask for it.
    static const std::vector<std::tuple<QString, std::function<void(TPDFListView&)>, bool>> pictures = {
        {"Edit_RotateLeft", [](TPDFListView& v) { v.rotateSelectedImagesBy90(); }, true},
        {"Edit_RotateRight", [](TPDFListView& v) { v.rotateSelectedImagesByMinus90(); }, true},
        {"Edit_HorizontalMirror", [](TPDFListView& v) { v.flipSelectedImagesHorizontally(); }, true},
        {"Edit_VerticalMirror", [](TPDFListView& v) { v.flipSelectedImagesVertically(); }, true},
        {"Edit_Crop", [](TPDFListView& v) { v.enterCropMode(); }, true},
        {"Edit_Replace", [](TPDFListView& v) { v.replaceSelectedImages(); }, true},
        {"Edit_RestImage", [](TPDFListView& v) { v.resetCrop(); }, false},
        {"Edit_SureImage", [](TPDFListView& v) { v.applyCrop(); }, false},
    };
    for (const auto& [picture, command, refreshes] : pictures)
        if (name == picture) {
            const auto run = [target, command = command, refreshes = refreshes, refreshPanel] {
                if (!target)
                    return;
                command(*target);
                // Comes after the command, so that the panel reads the changed picture.
                if (refreshes)
                    refreshPanel();
            };
            runWithPermission(view->document(), &TPDFDocument::allowsDocumentChanges, run);
            return true;
        }
    return false;
}

// Brings the split view to this view's zoom, in one direction. It does nothing unless synchronised
// scrolling is on and the split controller has a view.
void ZQMainViewController::syncSplitPDFViewScale()
{
    TPDFListView* own = listView();
    if (!own || !m_viewManager->splitSyncScroll() || !m_splitPDFController || !m_splitPDFController->pdfView())
        return;
    TPDFView* split = m_splitPDFController->pdfView();
    // In auto-scale the mode is passed on instead of the number, so the split view works out a
    // scale for its own size. Otherwise the number is copied: a scale of 1.25 here becomes 1.25
    // there.
    if (own->autoScales())
        split->setAutoScales(true);
    else
        split->setScaleFactor(own->scaleFactor());
}
