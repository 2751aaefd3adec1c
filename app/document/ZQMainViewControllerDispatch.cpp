// The tab's side of a toolbar click: the identifier's family is found through the tab lists of
// the toolbar manager, in the toolbar's order, and its action brings the page view, the panes and
// the toolbar records into line with what the toolbar has already set. Every click ends with the
// box height and the right side.

#include "document/ZQMainViewController.h"

#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "batch/ZQBatchWindowController.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "feedback/ComponentMessage.h"
#include "pages/ZQNPageEditViewController.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQTools.h"
#include "selects/ComponentSelect.h"
#include "toolbar/ZQNDisplayViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "widgets/ZQToolbarImages.h"
#include "document/ZQNAlertTipViewController.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

// The tables and tests below hold only the middle part of an identifier; the manager turns it into
// the full one that a click reports.
QString id(const char* middle)
{
    return ZQPDFToolbarManager::identifier(QString::fromLatin1(middle));
}

// The preferences have no auto-expand switch yet: the right panel opens only for the tools that
// need it.
bool autoExpandPropertyPanel()
{
    // While this is false, each test of the form "autoExpandPropertyPanel() || x" comes down to x
    // alone, and editTailSteps leaves the right panel as it is.
    return false;
}

// All these clicks share one event name; the key tells the toolbar tab and the value the command.
void trackSubtoolbar(const char* key, const char* value)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QString::fromLatin1(key),
                                                     QString::fromLatin1(value), 2);
}

struct Entry {
    // The part given to id(), not the full identifier.
    const char* middle;
    const char* event;  // none: nothing recorded
};

// Page editing: the organiser's commands and their events.
const Entry kPageEditEvents[] = {
    {"PageEdit_Extract", "PageEdit_Extract"},   {"PageEdit_Replace", "PageEdit_Replace"},
    {"PageEdit_Split", "PageEdit_Split"},       {"PageEdit_Reverse", "PageEdit_Reverse"},
    {"PageEdit_ReSize", "PageEdit_PageSize"},   {"PageEdit_LeftRotate", "PageEdit_Rotate"},
    {"PageEdit_RightRotate", "PageEdit_Rotate"},
};

// The page styles of the page-range select, in their order.
const std::array<const char*, 6> kPageStyles = {
    "PageEdit_page_oddPage",       "PageEdit_page_EvenPage", "PageEdit_page_PortraitPage",
    "PageEdit_page_LandscapePage", "PageEdit_page_AllPage",  "PageEdit_page_CustomPage",
};

// The document marks' removals and batch runs record their events.
const Entry kEditEvents[] = {
    {"edit_removeWatermark", "Edit_RemoveWatermark"},
    {"edit_batch_AddWatermark", "Edit_BatchAddWatermark"},
    {"edit_batchRemoveWatermark", "Edit_BatchRemoveWatermark"},
    {"edit_removeBG", "Edit_RemoveBackground"},
    {"edit_batch_AddBG", "Edit_BatchAddBackground"},
    {"edit_batchRemoveBG", "Edit_BatchRemoveBackground"},
    {"edit_removeHF", "Edit_RemoveHeader&Footer"},
    {"edit_batch_AddHF", "Edit_BatchAddHeader&Footer"},
    {"edit_batchRemoveHF", "Edit_BatchRemoveHeader&Footer"},
    {"edit_removeBates", "Edit_RemoveBatesNumber"},
    {"edit_batch_AddBates", "Edit_BatchAddBatesNumber"},
    {"edit_batchRemoveBates", "Edit_BatchRemoveBatesNumber"},
};

// The alignment codes of the form's align entries; "Vert" and "Hori" in the names are not the
// directions of the moves.
const std::pair<const char*, int64_t> kFormAlignments[] = {
    {"form_Align_Left", 0},  {"form_Align_Vert", 1},      {"form_Align_Right", 2},      {"form_Align_Top", 3},
    {"form_Align_Hori", 4},  {"form_Align_Bottom", 5},    {"form_Distribute_Vert", 6},  {"form_Distribute_Hori", 7},
};

// The annotation types a text selection becomes at once when their tool is chosen.
bool makesAnnotationFromSelection(int64_t type)
{
    // Codes as ZQPDFSubTool::annotationType returns them. Only membership counts, so their order
    // has no effect.
    static constexpr std::array<int64_t, 9> types = {8, 9, 10, 11, 3, 6, 7, 5, 4};
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// The first tab whose list holds the identifier takes the click, so an item listed in two tabs
// goes to the earlier branch. What no tab lists is left to dispatchFixedItem.
void ZQMainViewController::zqPDFToolbarControllerDidToolbarItemClicked(const QString& identifier)
{
    const ZQPDFToolbarManager& items = *m_toolbarManager;
    const auto inTab = [&](const char* tab) { return items.itemProperties(QString::fromLatin1(tab)).contains(identifier); };
    if (inTab("ZQPDFToolbar_PageEdit_Identifier"))
        dispatchPageEditItem(identifier);
    else if (inTab("ZQPDFToolbar_Markup_Identifier"))
        dispatchMarkupItem(identifier);
    else if (inTab("ZQPDFToolbar_Edit_Identifier"))
        dispatchEditItem(identifier);
    else if (inTab("ZQPDFToolbar_Form_Identifier"))
        dispatchFormItem(identifier);
    else if (inTab("ZQPDFToolbar_Fill_Identifier"))
        dispatchFillItem(identifier);
    else if (inTab("ZQPDFToolbar_Convert_Identifier"))
        dispatchConvertItem(identifier);
    else if (inTab("ZQPDFToolbar_Protect_Identifier"))
        dispatchProtectItem(identifier);
    else if (inTab("ZQPDFToolbar_Tools_Identifier"))
        dispatchToolsItem(identifier);
    else if (inTab("ZQPDFToolbar_Scan_Identifier"))
        dispatchScanItem(identifier);
    else
        dispatchFixedItem(identifier);
    // Every click ends here, whatever its family did.
    refreshToolbarViewHeightInfo();
    reloadSideBar();
    refreshRightSide();
}

// Shared by the edit, form, fill, convert and tools items. The right panel's record is refreshed
// before the mode change is passed on.
void ZQMainViewController::refreshModeSteps()
{
    refreshToolbarRightViewInfo();
    toolbarViewModeChanged();
}

// Last step of the edit and tools items that do not return early. With auto-expand on, the panel
// would be open exactly while a sub tool is chosen.
void ZQMainViewController::editTailSteps()
{
    if (autoExpandPropertyPanel())
        m_viewManager->setShowRightSide(m_viewManager->subToolMode() != ZQPDFSubToolMode::none);
    refreshModeSteps();
}

// With always false, a page view without active annotations is left alone, which spares the
// redraw. With always true, the selection is cleared and the visible pages are redrawn in any
// case.
void ZQMainViewController::deselectAnnotations(bool always)
{
    TPDFListView* pages = listView();
    if (!pages || (!always && pages->activeAnnotations().empty()))
        return;
    pages->updateActiveAnnotations({});
    pages->setNeedsDisplayAnnotationViewForVisiblePages();
}

void ZQMainViewController::dispatchPageEditItem(const QString& identifier)
{
    ZQPDFToolbarManager& items = *m_toolbarManager;
    // Commands missing from the table still run below, just unrecorded. Both rotations are
    // recorded under the same event.
    for (const Entry& entry : kPageEditEvents)
        if (identifier == id(entry.middle))
            trackSubtoolbar("PageEdit", entry.event);
    // The organiser's commands, zoom and page subsets; the range field follows the subsets below.
    dispatchPageEditCommand(identifier);
    // The position found here is used again below: the custom style is known by being the last
    // entry, index 5 of 6. A style added after it would be taken for the custom one.
    const auto style = std::find_if(kPageStyles.begin(), kPageStyles.end(),
                                    [&](const char* middle) { return identifier == id(middle); });
    // Not a page style: the command above was all there was to do, and the range field stays as it
    // is.
    if (style == kPageStyles.end())
        return;
    // Only the custom style takes a typed range, starting from an empty field.
    const bool custom = style + 1 == kPageStyles.end();
    // Another style does not clear the text; it only stops the field from taking typed input.
    if (custom)
        items.page_pageInfo_Property->text = QString();
    items.page_pageInfo_Property->creatable = custom;
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadHideNotesItemState();
}

void ZQMainViewController::dispatchMarkupItem(const QString& identifier)
{
    ZQPDFViewManager& state = *m_viewManager;
    TPDFListView* pages = listView();
    // Neither this branch nor the next returns, so the panel and selection steps further down run
    // for these two items as well.
    if (identifier == id("eye")) {
        showOrHideNotes();
        if (m_pdfToolbarController)
            m_pdfToolbarController->reloadHideNotesItemState();
    } else if (identifier == id("continue")) {
        // The toolbar has already flipped the flag, so the page view copies it instead of toggling
        // a second time.
        if (pages)
            pages->setContinueAddAnnotation(state.markup_isContinue());
        if (state.markup_ContinueEnable())
            showMessage(appLocalizedString(state.markup_isContinue() ? QStringLiteral("Continuous annotation mode on")
                                                                      : QStringLiteral("Single annotation mode on")));
    }
    const ZQPDFSubToolMode tool = state.subToolMode();
    // Once a tool is put down the mode is none and no longer tells which tool it was. Only the
    // identifier does, and that decides whether the panel has to close.
    const bool panelTool = identifier == id("stamp") || identifier == id("sign");
    if (tool == ZQPDFSubToolMode::none) {
        // Putting down stamp or sign closes the panel they opened. Any other item leaves it as the
        // user had it.
        if (autoExpandPropertyPanel() || panelTool)
            state.setShowRightSide(false);
    } else if (autoExpandPropertyPanel() || tool == ZQPDFSubToolMode::stamp || tool == ZQPDFSubToolMode::sign) {
        // Only stamp and sign open the panel; choosing another markup tool neither opens nor
        // closes it.
        state.setShowRightSide(true);
    }
    refreshToolbarRightViewInfo();
    // A text markup or shape chosen over selected text becomes that annotation at once.
    const std::shared_ptr<TPDFSelection> selection = pages ? pages->currentSelection() : nullptr;
    const int64_t type = ZQPDFSubTool::annotationType(tool);
    // A selection can only have come from pages, so inside this block pages is known to be set and
    // is used without a test.
    if (selection && selection->selectionType() == 0 && makesAnnotationFromSelection(type)) {
        // The annotation is placed on the page the selection itself names, with the selection's
        // own bounds.
        pages->addAnnotationWithType(type, selection, selection->page(), selection->bounds());
        // In continuous mode the tool stays chosen, ready for the next piece of text.
        if (!state.markup_isContinue()) {
            // In single mode the tool is put down again.
            pages->setContinueAddAnnotation(false);
            // Asked of the state again rather than of the local tool, which was read before the
            // annotation was added.
            if (state.subToolMode() != ZQPDFSubToolMode::none) {
                state.setSubToolMode(ZQPDFSubToolMode::none);
                state.setMarkup_ContinueEnable(false);
                if (m_pdfToolbarController) {
                    // The mode was changed here and not by a click on the toolbar, so its items,
                    // the continue item and the selected item have to be brought up to date by
                    // hand.
                    m_pdfToolbarController->resetSecondToolbarItems(state.toolMode());
                    m_pdfToolbarController->secondToolBar.refreshContinueItem(id("continue"));
                    m_pdfToolbarController->secondToolBar.refreshSelectedItem();
                }
            }
        }
        // Left in place, the selection would be turned into a second annotation by the next click
        // that comes through here with a fitting tool.
        pages->clearSelection();
    }
    // Comes last, so that the page view gets the mode as it stands after the tool may have been
    // put down.
    toolbarViewModeChanged();
}

void ZQMainViewController::dispatchEditItem(const QString& identifier)
{
    // The watermark and background editors open over the tab.
    if (identifier == id("edit_addWatermark") || identifier == id("edit_addBG")) {
        // Clicks that open an editor or remove a mark return early and so skip editTailSteps; that
        // step is left to the batch runs and the other items of this tab.
        identifier == id("edit_addWatermark") ? showWatermarkWindow() : showBackgroundWindow();
        return;
    }
    if (identifier == id("edit_removeWatermark") || identifier == id("edit_removeBG")) {
        identifier == id("edit_removeWatermark") ? removeWatermark() : removeBackground();
        return;
    }
    // So do the header-footer and Bates editors; their marks come off every page at once.
    const std::pair<const char*, void (ZQMainViewController::*)()> pageTexts[] = {
        {"edit_addHF", &ZQMainViewController::showHeaderFooterWindow},
        {"edit_addBates", &ZQMainViewController::showBatesWindow},
        {"edit_removeHF", &ZQMainViewController::removeHeaderFooter},
        {"edit_removeBates", &ZQMainViewController::removeBates},
    };
    // The table pairs each item with a member function, called on this tab through the pointer.
    for (const auto& [middle, call] : pageTexts)
        if (identifier == id(middle)) {
            // Only the two removals have an entry in kEditEvents, so opening the header-footer or
            // Bates editor records nothing here.
            for (const Entry& entry : kEditEvents)
                if (identifier == id(entry.middle))
                    trackSubtoolbar("Edit", entry.event);
            (this->*call)();
            return;
        }
    for (const Entry& entry : kEditEvents)
        if (identifier == id(entry.middle))
            trackSubtoolbar("Edit", entry.event);
    // The batch runs of the marks, over this tab's file.
    using Type = ZQBatchCollectionViewType;
    // The third value matters to the removal runs, which share one window type and differ only in
    // the mark they take off; the adding runs pass 0.
    const std::tuple<const char*, Type, int64_t> batches[] = {
        {"edit_batch_AddWatermark", Type::watermark, 0},
        {"edit_batchRemoveWatermark", Type::batchRemove, ZQBatchRemoveOptions::watermark},
        {"edit_batch_AddBG", Type::background, 0},
        {"edit_batchRemoveBG", Type::batchRemove, ZQBatchRemoveOptions::background},
        {"edit_batch_AddHF", Type::headerAndFooter, 0},
        {"edit_batchRemoveHF", Type::batchRemove, ZQBatchRemoveOptions::headerAndFooter},
        {"edit_batch_AddBates", Type::batesNumber, 0},
        {"edit_batchRemoveBates", Type::batchRemove, ZQBatchRemoveOptions::batesNumber},
    };
    // The empty file list is what makes showBatchWindow take this tab's own document.
    for (const auto& [middle, type, subType] : batches)
        if (identifier == id(middle))
            showBatchWindow(int(type), qlonglong(subType), {});
    editTailSteps();
}

// Given files go to the window as URLs. Without any, this tab's document goes as a single row that
// carries its password and page count. A run from pictures to PDF may open with neither.
void ZQMainViewController::showBatchWindow(int type, const QVariant& subType, const QStringList& files)
{
    QList<QUrl> urls;
    for (const QString& path : files)
        urls << QUrl::fromLocalFile(path);
    QList<ZQBatchRow> rows;
    // Pictures to PDF starts from pictures: the tab's document is not one of them.
    if (urls.isEmpty() && type != int(ZQBatchCollectionViewType::imageToPDF)) {
        QString path = documentFilePath();
        // Covers both a document that was never saved and one whose file has since been moved or
        // deleted.
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            // A document with no file on disk goes as a temporary copy of what is shown.
            const std::shared_ptr<TPDFDocument> shown = shownDocument();
            if (!shown)
                return;
            // A copy that could not be made gives an empty path, and the window is then not
            // opened.
            const std::shared_ptr<TPDFDocument> copy = ZQTools::saveDocumentToTemporaryDirectoryWithDocument(shown);
            path = copy ? copy->documentURL().value_or(QString()) : QString();
        }
        if (path.isEmpty())
            return;
        // The file is opened afresh from disk, because the run reads it from there and not from
        // the tab. A locked file may report an error merely for want of its password, so only an
        // error without a lock counts as damage.
        const std::shared_ptr<TPDFDocument> check = TPDFDocument::createWithURL(path);
        if (!check || (check->error() && !check->isLocked())) {
            ZQAlertTool::runModel(
                ZQAlertTool::Critical,
                appLocalizedString(QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired.")),
                QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
            return;
        }
        // The path may be that of the temporary copy, while the password, rights and page count
        // still come from the document the tab shows.
        if (const ZQBatchRow row = batchRow(path))
            rows << row;
    }
    // Set before the window opens. The function gathers rows from all open tabs, so it makes no
    // difference which tab set it last.
    ZQBatchProcessingView::setOpenDocumentRows(&ZQMainViewController::openDocumentBatchRows);
    ZQBatchWindowController::manager().open(zqBatchTypeFromOrdinal(type), subType, urls, rows);
}

// An empty file means the tab's own, and without a path on disk there is no row. The password,
// rights and page count are always those of the shown document, so a file passed in has to be that
// document or a copy of it.
ZQBatchRow ZQMainViewController::batchRow(const QString& file) const
{
    const QString path = file.isEmpty() ? documentFilePath() : file;
    if (path.isEmpty())
        return nullptr;
    auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
    row->setupWithFileURL(QUrl::fromLocalFile(path));
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> document = pages && pages->document() ? pages->document() : m_document;
    if (document) {
        // Kept in the row only, for opening the file during the run.
        row->password = document->password().value_or(QString());
        // This tells whether the document may be changed, not whether it needs a password to open.
        row->isLock = !document->allowsDocumentChanges();
        row->pageCount = int64_t(document->pageCount());
    }
    return row;
}

// Unlike showBatchWindow, this makes no temporary copies: a tab whose document has no file path is
// simply left out.
QList<ZQBatchRow> ZQMainViewController::openDocumentBatchRows()
{
    QList<ZQBatchRow> rows;
    for (const auto& document : orlo::DocumentController::shared().documents()) {
        // The controller may hold documents of other kinds; these, and documents whose view
        // controller is not of this class, fail the casts and are skipped.
        const auto* main = dynamic_cast<const ZQMainDocument*>(document.get());
        const auto* tab = main ? dynamic_cast<const ZQMainViewController*>(main->mainViewController()) : nullptr;
        if (const ZQBatchRow row = tab ? tab->batchRow() : nullptr)
            rows << row;
    }
    return rows;
}

void ZQMainViewController::dispatchFormItem(const QString& identifier)
{
    TPDFListView* pages = listView();
    if (identifier == id("form_HighlightFields")) {
        TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
        // The setting lives in the kit's shared configuration and not in the tab, so the new value
        // is the opposite of what is set there. The toolbar record and the alert tip are reloaded
        // only after the change, so that they show the new value.
        const bool highlight = !config.enableFormFieldHighlight();
        TPDFAnnotationBulkSetters::updateHighlightFormFiled(pages, highlight);
        m_toolbarManager->reloadFormHighlightFieldsState();
        if (m_alertTipViewController)
            m_alertTipViewController->reloadFormAlert();
        if (pages)
            pages->update();
        return;
    }
    if (identifier == id("form_ShowName")) {
        if (!pages)
            return;
        // The page view holds the current value. The stored setting and the tick below are both
        // taken from it after the toggle, so the three agree.
        pages->setShowFormFieldName(!pages->showFormFieldName());
        orlo::SettingsStore::standard().setValue(kShowFormFieldNameKey, pages->showFormFieldName());
        // An empty icon takes the tick away when the names are hidden.
        m_toolbarManager->form_ShowName_Property->righticon =
            pages->showFormFieldName() ? ZQToolbarImages::named(QStringLiteral("tick_Green")) : std::nullopt;
        pages->setNeedsDisplayForVisiblePages();
        return;
    }
    if (identifier == id("form_ClearForm")) {
        resetForm();
        return;
    }
    // An alignment is a single command on the active fields, not a tool, so it returns before the
    // mode steps. "form_Distribute_Hori", for example, passes 7 to changeAnnotations.
    for (const auto& [middle, code] : kFormAlignments) {
        if (identifier != id(middle))
            continue;
        if (pages) {
            pages->changeAnnotations(pages->activeAnnotations(), code);
            pages->setNeedsDisplayForVisiblePages();
        }
        // The floating toolbar follows the moved fields.
        reloadPopUIWindow();
        return;
    }
    // A field tool chosen or put down: the page view takes it, or the fields would never be drawn.
    refreshModeSteps();
}

// Clearing the form goes through the owner password gate, so reset is handed over as a callback
// instead of being run here.
void ZQMainViewController::resetForm()
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> document = pages && pages->document() ? pages->document() : m_document;
    // m_deferred stands for the life of the tab: the pointer turns null once that object is
    // destroyed.
    QPointer<QObject> alive = m_deferred.get();
    const auto reset = [this, alive] {
        // The tab is tested before listView is called, because the callback may run after the tab
        // has closed. The view is also looked up at that moment, not when the callback was made.
        if (TPDFListView* shown = alive ? listView() : nullptr)
            shown->resetFormAnnotation();
    };
    // With no document there are no rights to ask about.
    if (!document) {
        reset();
        return;
    }
    // The right tested is that of filling in form fields, which a document may grant while it
    // forbids other changes.
    m_ownerPasswordGate->performWithOwnerRights(
        document, [](const TPDFDocument& shown) { return shown.allowsFormFieldEntry(); }, reset);
}

void ZQMainViewController::dispatchFillItem(const QString& identifier)
{
    ZQPDFViewManager& state = *m_viewManager;
    // The same pattern as in the markup tab: mode none means that a tool was just put down, and
    // only the signing item then closes the panel.
    if (state.subToolMode() == ZQPDFSubToolMode::none) {
        if (autoExpandPropertyPanel() || identifier == id("fill_sign"))
            state.setShowRightSide(false);
    } else if (autoExpandPropertyPanel() || state.subToolMode() == ZQPDFSubToolMode::fillSign) {
        // Of the fill tools, only signing needs the panel.
        state.setShowRightSide(true);
    }
    // Runs after the panel has been set, so that the record is refreshed with the final state.
    refreshModeSteps();
}

void ZQMainViewController::dispatchProtectItem(const QString& identifier)
{
    TPDFListView* pages = listView();
    if (identifier == id("protect_redact")) {
        // Choosing redaction starts with marking, so the white-out flag left from an earlier use
        // is taken back before the mode is passed on.
        if (pages)
            pages->setIsRedactWhite(false);
        toolbarViewModeChanged();
        if (m_alertTipViewController)
            m_alertTipViewController->isShowRedactAlert = true;
        // Redaction works without the right panel, so an open one is closed and the right tools
        // are reloaded to match.
        if (m_viewManager->showRightSide()) {
            m_viewManager->setShowRightSide(false);
            if (m_pdfToolbarController) {
                m_pdfToolbarController->reloadRightToolsView();
                ZQRedactToolbarController& bar = m_pdfToolbarController->redactToolbar;
                // The two buttons are set to agree with setIsRedactWhite(false) above: mark
                // pressed, whiteOut normal.
                for (const auto& [index, state] : {std::pair{int(ZQRedactToolbarController::mark), ComponentState::pressed},
                                                   std::pair{int(ZQRedactToolbarController::whiteOut), ComponentState::normal}})
                    if (ComponentButton* button = bar.button(index)) {
                        button->properties()->state = state;
                        button->reloadData();
                    }
            }
        }
    } else if (identifier == id("protect_redactWhite")) {
        // Only the flag changes. The tab is still redacting, so the mode is not passed on again.
        if (pages)
            pages->setIsRedactWhite(true);
    } else if (identifier == id("protect_redact_Exit")) {
        toolbarViewModeChanged();
        if (m_alertTipViewController) {
            m_alertTipViewController->reloadRedactAlert();
            m_alertTipViewController->layoutAlerts();
        }
    } else if (identifier == id("protect_redact_Apply")) {
        // Applying to this document is followed by the mode step; the branch for a new file leaves
        // the tab's mode untouched.
        applyRedactions(pages);
        toolbarViewModeChanged();
    } else if (identifier == id("protect_redact_ApplySaveAs")) {
        applyRedactionsToNewFile(pages);
    } else if (identifier == id("protect_redact_Property")) {
        showRedactPropertiesWindow();
    } else if (identifier == id("protect_security")) {
        // Active annotations are let go and the mode is passed on before the window opens, so the
        // tab is settled behind it.
        deselectAnnotations(false);
        toolbarViewModeChanged();
        showSecureWindow();
    } else if (identifier == id("protect_removeSecurity")) {
        toolbarViewModeChanged();
        showRemoveSecureWindow();
    } else {
        // The remaining items of the tab need no more than the mode that the toolbar has set.
        toolbarViewModeChanged();
    }
    if (m_alertTipViewController)
        m_alertTipViewController->layoutAlerts();
}

// Common end of the tools and scan clicks. Each tab names its own area item, file item and area
// tool, and the rest is the same for both.
void ZQMainViewController::recognitionItemSteps(const QString& identifier, const char* areaItem, const char* fileItem,
                                                ZQPDFSubToolMode areaTool)
{
    // This first call runs for every item of the two tabs, but does something only when
    // annotations are active.
    deselectAnnotations(false);
    const bool area = identifier == id(areaItem);
    if (!area && identifier != id(fileItem))
        return;
    // Both start from a page without active annotations; only the area tool uses the panel.
    deselectAnnotations(true);
    // The area item opens the panel when the click has chosen its tool and closes it when the
    // click has put the tool down. The file item makes area false, so it always closes the panel.
    m_viewManager->setShowRightSide(area && m_viewManager->subToolMode() == areaTool);
    refreshToolbarRightViewInfo();
}

void ZQMainViewController::dispatchConvertItem(const QString& identifier)
{
    // The codes are what showConvertWindow expects, not positions in this list: they jump from 7
    // for images to 15 for Json.
    static const std::pair<const char*, int> types[] = {
        {"convert_word", 0}, {"convert_excel", 1}, {"convert_ppt", 2},  {"convert_RTF", 3},
        {"convert_CSV", 4},  {"convert_HTML", 5},  {"convert_Text", 6}, {"convert_image", 7},
        {"convert_Json", 15}, {"convert_Markdown", 16},
    };
    for (const auto& [item, type] : types)
        if (identifier == id(item))
            showConvertWindow(type);
    // Pictures to PDF is a batch run and has no convert window. showBatchWindow adds no row for
    // the tab's document with this type.
    if (identifier == id("convert_imageToPDF"))
        showBatchWindow(int(ZQBatchCollectionViewType::imageToPDF), 0, {});
    // Runs for every item of the tab, including those that have just opened a window.
    refreshModeSteps();
}

void ZQMainViewController::dispatchToolsItem(const QString& identifier)
{
    // No branch returns, so the recognition and tail steps below follow each of these commands.
    if (identifier == id("tools_merge"))
        showMergeWindow(documentFilePath());
    else if (identifier == id("tools_compress"))
        showCompressControllerWithModel();
    else if (identifier == id("tools_compare_side"))
        showCompareWindow(0);
    else if (identifier == id("tools_compare_Overlay"))
        showCompareWindow(1);
    else if (identifier == id("tools_OCR"))
        showOCRWindow();
    else if (identifier == id("tools_TTS"))
        showTextToSpeech();
    else if (identifier == id("tools_extractImage"))
        extractImages();
    else if (identifier == id("tools_batch"))
        showBatchWindow(int(ZQBatchCollectionViewType::convertPDF), 0, {});
    else if (identifier == id("tools_batch_compress"))
        showBatchWindow(int(ZQBatchCollectionViewType::compress), 0, {});
    else if (identifier == id("tools_AITools")) {
        // The AI pane starts with no annotation active, and the visible pages are redrawn even if
        // none was.
        deselectAnnotations(true);
        showAIToolsPane();
    }
    // "tools_OCR" is handled twice on purpose: its window opens above, and here the right panel is
    // closed for it.
    recognitionItemSteps(identifier, "tools_ExtractText", "tools_OCR", ZQPDFSubToolMode::toolsExtractText);
    editTailSteps();
}

void ZQMainViewController::dispatchScanItem(const QString& identifier)
{
    if (identifier == id("scan_OCR"))
        showOCRWindow();
    else if (identifier == id("scan_imageEnhancement"))
        showImageEnhancement();
    recognitionItemSteps(identifier, "scan_extractText", "scan_OCR", ZQPDFSubToolMode::scanExtractText);
    // Only the mode is passed on here; the right panel's record has already been refreshed by
    // recognitionItemSteps for the two items that change it.
    toolbarViewModeChanged();
}

// Takes the items that belong to no tab list. Each branch returns once its item is found, and an
// unknown identifier falls through without effect.
void ZQMainViewController::dispatchFixedItem(const QString& identifier)
{
    // The tab may have no document object of its own; undo, save and print test for that before
    // using it.
    const std::shared_ptr<ZQMainDocument> owner = myDocument();
    TPDFListView* pages = listView();
    // This identifier is taken from the toolbar's own record and not built from a middle part by
    // id().
    if (identifier == m_toolbarManager->viewProperty->identifier) {
        updatePDFDisplaySettingView();
        return;
    }
    if (identifier == id("undo") || identifier == id("redo")) {
        const bool undoing = identifier == id("undo");
        // Content editing steps the edited page's own history, and with nothing there does nothing.
        if (pages && pages->isEditing()) {
            if (undoing && pages->canEditTextUndo())
                pages->editTextUndo();
            else if (!undoing && pages->canEditTextRedo())
                pages->editTextRedo();
            // The edited page's history has moved, so the undo and redo items are set anew even
            // though undoManagerDidStep is not reached from here.
            updateUndoRedoState();
            return;
        }
        // The page view's history comes first, the document's own serves a tab without a page
        // view, and with neither there is nothing to step.
        orlo::UndoManager* undo = pages ? &pages->undoManager() : owner ? &owner->undoManager() : nullptr;
        if (undo)
            undoing ? undo->undo() : undo->redo();
        // The message shows even when there was nothing to take back.
        showMessage(appLocalizedString(undoing ? QStringLiteral("Undo") : QStringLiteral("Redo")));
        // Called directly after the step so that the organiser, the left pane and the undo items
        // catch up at once.
        undoManagerDidStep();
        return;
    }
    if (identifier == id("save")) {
        if (owner)
            owner->saveDocument();
        return;
    }
    if (identifier == id("print")) {
        if (owner)
            owner->runPrintPanel();
        return;
    }
    if (identifier == id("ppt")) {
        togglePresentation();
        return;
    }
    if (identifier == id("batch")) {
        showBatchWindow(int(ZQBatchCollectionViewType::convertPDF), 0, {});
        return;
    }
    if (identifier == id("tts")) {
        showTextToSpeech();
        return;
    }
    if (identifier == id("fileInfo")) {
        showFileInfo();
        return;
    }
    // "share_Original" stands for the copy without annotations, and "share_PDF" for the document
    // with them.
    const std::pair<const char*, ShareForm> shares[] = {
        {"share_PDF", ShareForm::current}, {"share_Flattened", ShareForm::flattened}, {"share_Original", ShareForm::withoutAnnotations}};
    for (const auto& [middle, form] : shares)
        if (identifier == id(middle)) {
            shareDocument(form);
            return;
        }
    if (identifier == id("rightView")) {
        refreshToolbarRightViewInfo();
        return;
    }
    // The page-edit tab button: the toolbar has just switched the mode.
    if (identifier == QLatin1String("ZQPDFToolbar_PageEdit_Identifier")) {
        // This is the tab's own identifier, compared whole. Because the mode has already been
        // switched, its present value tells whether the organiser is to be shown or hidden.
        m_viewManager->isPageEditMode() ? enterPageEditMode() : exitPageEditMode();
        return;
    }
}

void ZQMainViewController::undoManagerDidStep()
{
    // A step may have changed the pages themselves, so the organiser, if it is showing, reloads
    // its cells but keeps what was selected.
    if (m_viewManager->isPageEditMode())
        if (ZQNPageEditViewController* grid = pageEditViewController())
            grid->reloadDataKeepingSelection();
    reloadLeftPaneSoon();
    updateUndoRedoState();
}

// --- the toolbar's mode and field reports -------------------------------------------------------

void ZQMainViewController::pdfViewToolsChanged()
{
    // The page view's tool for each view tool: text select, hand, content select, magnifier and
    // area zoom.
    static constexpr std::array<int64_t, 5> kPageViewTools = {4, 1, 3, 2, 5};
    // The tool's enum value is the index into the table, so the table has to follow the order of
    // the enum: value 0 gives page view mode 4, and value 3 gives 2. A value outside the table
    // changes nothing.
    const auto type = int64_t(m_viewManager->viewToolsType());
    if (TPDFListView* pages = listView(); pages && type >= 0 && type < int64_t(kPageViewTools.size()))
        pages->setToolMode(kPageViewTools[size_t(type)]);
    refreshToolbarViewHeightInfo();
}

void ZQMainViewController::toolbarToolModeChanged()
{
    constexpr int64_t kContentEditing = 7;
    refreshToolbarViewHeightInfo();
    // Choosing the page-edit tab shows the organiser; every other mode hides it.
    m_viewManager->isPageEditMode() ? enterPageEditMode() : exitPageEditMode();
    TPDFListView* pages = listView();
    // Read before toolbarViewModeChanged, which may set a new mode; afterwards there would be no
    // telling that content editing was left. Without a page view both readings are 0.
    const int64_t before = pages ? pages->toolMode() : 0;
    toolbarViewModeChanged();
    const int64_t after = pages ? pages->toolMode() : 0;
    // Content editing keeps undo steps of its own: entering or leaving it changes what undo does.
    if (before == kContentEditing || after == kContentEditing)
        updateUndoRedoState();
    // The panes follow the mode: the strip's items, the right panel, and the themes, which
    // the edit mode locks.
    reloadSideBar();
    refreshToolbarRightViewInfo();
    // The display pane may not exist yet, and then there are no theme items to lock or release.
    if (ZQNDisplayViewController* display = displaySettingController())
        display->reloadThemeItems();
}

// Turns the typed page range into the organiser's selection. Reports from other selects, and those
// that arrive outside page-edit mode, are ignored.
void ZQMainViewController::pageRangeEditingEnded(ComponentSelect* select)
{
    if (!select || select->properties() != m_toolbarManager->page_pageInfo_Property || !m_viewManager->isPageEditMode())
        return;
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> document = pages && pages->document() ? pages->document() : m_document;
    // The file attribute is used here only as the parser of the range. It needs the document to
    // check the page numbers against, and the custom type so that it reads the typed text.
    ZQNFileAttribute attribute;
    attribute.pdfDocument = document;
    attribute.password = document && document->password() ? *document->password() : QString();
    attribute.bAllPage = false;
    attribute.pagesType = ZQNFileAttribute::custom;
    attribute.pagesString = select->properties()->text.value_or(QString());
    const QList<int64_t> chosen = attribute.fetchSelectPages();
    // No pages from a text that is not empty means that the range was wrong. No pages from an
    // empty text is valid and goes on to clear the selection.
    if (chosen.isEmpty() && !attribute.pagesString.isEmpty()) {
        const QString path = document ? document->documentURL().value_or(QString()) : QString();
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = QFileInfo(path).fileName() + QLatin1Char(' ') +
                        appLocalizedString(QStringLiteral(
                            "Invalid page range or the page number is out of range. Please try again."));
        alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
        // The alert can outlive the tab, so its handler tests this pointer before touching the
        // toolbar.
        QPointer<QObject> alive = m_deferred.get();
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [this, alive](int) {
            if (!alive)
                return;
            // The wrong text is removed from the record first, then the toolbar is reloaded to
            // show the empty field.
            m_toolbarManager->page_pageInfo_Property->text = QString();
            if (m_pdfToolbarController)
                m_pdfToolbarController->reloadHideNotesItemState();
        });
        // The organiser keeps the selection it had before the wrong entry.
        return;
    }
    // Page n is the organiser's cell n - 1; an empty field clears the selection. The range is
    // the user's own request, no echo of a click in the organiser: the clicks counted there to
    // skip their echoes must not swallow it.
    if (ZQNPageEditViewController* grid = pageEditViewController()) {
        // A set, so a page named twice is selected once: pages 1, 3 and 3 become cells 0 and 2.
        std::set<int64_t> cells;
        for (const int64_t page : chosen)
            cells.insert(page - 1);
        grid->selectionIndexPaths = cells;
        // Goes with the new selection and comes before restoreSelection, so that clicks counted
        // earlier do not count against this request.
        grid->selectCount = 0;
        grid->restoreSelection();
    }
}
