/*
 * Decides what happens to open documents when one tab or a whole window is closed, and makes new
 * browsers and blank tabs. A single close goes through canCloseContentsAt, which either lets the
 * tab go at once or asks a question whose answer may close it later. A whole-window close walks
 * the tabs from last to first with one countdown, m_numberOfTabViewItem, in two passes:
 * m_askingFirst marks the pass that asks, and the next one closes what is left. A question
 * suspends the walk, and its answer resumes it through goOn or ends it through stopClosing.
 */
#include "browser/ZQBrowser.h"

#include "browser/ZQBrowserWindowController.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQReadingPosition.h"
#include "home/ZQFileThumbManager.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "tabs/HBTabStripModel.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <utility>

namespace {

std::shared_ptr<ZQMainDocument> documentOf(const std::shared_ptr<HBTabContents>& contents)
{
    return std::dynamic_pointer_cast<ZQMainDocument>(contents);
}

}  // namespace

// A browser that has a window controller lets it make the one for the new browser; one without
// falls back to the plain HBBrowserWindowController. The controller takes the browser first and is
// set on it afterwards.
std::shared_ptr<HBBrowser> ZQBrowser::createNewBrowser()
{
    const std::shared_ptr<ZQBrowser> browser = create();
    std::shared_ptr<HBBrowserWindowControllerProtocol> controller;
    if (const std::shared_ptr<HBBrowserWindowControllerProtocol> own = windowController())
        controller = own->makeForBrowser(browser);
    else
        controller = std::make_shared<HBBrowserWindowController>(browser);
    browser->setWindowController(controller);
    return browser;
}

std::shared_ptr<HBTabContents> ZQBrowser::createBlankTabBasedOn(const std::shared_ptr<HBTabContents>& base)
{
    return ZQMainDocument::createWithBaseTabContents(base);
}

// Both ways of closing call this before they test for changes, because committing what is being
// typed can turn an unedited document into an edited one.
void ZQBrowser::prepareTab(ZQMainDocument& document)
{
    if (document.isHome() || !document.mainViewControllerObject())
        return;
    ZQReadingPosition::savePageNumberIfNeed(*document.mainViewControllerObject());
    // What is being typed into a field counts before the question is asked.
    document.commitPendingEdits();
}

void ZQBrowser::askSaveAlert(const ZQMainDocument& document, std::function<void(int)> answer)
{
    orlo::AlertRequest request;
    request.style = orlo::AlertRequest::Style::Warning;
    request.message = QStringLiteral("Do you want to save the changes made to the document \u201C")
                      + QFileInfo(document.fileURL()).fileName() + QStringLiteral("\u201D?");
    request.informativeText = appLocalizedString(QStringLiteral("Your changes will be lost if you don\u2019t save them."));
    // The answer is a button's place in this list, and both callers test for 0 and 2, so the order
    // must stay as it is.
    request.buttons = {appLocalizedString(QStringLiteral("Save")), appLocalizedString(QStringLiteral("Don\u2018t Save")),
                       appLocalizedString(QStringLiteral("Cancel"))};
    orlo::DocumentController::shared().prompts().runAlert(&document, request, std::move(answer));
}

void ZQBrowser::closeTabAt(int32_t index, const std::shared_ptr<ZQMainDocument>& document)
{
    // A negative index skips the strip, so that a document no longer in it is still cleared and
    // closed. With a null document, the tab is only detached.
    if (index >= 0)
        tabStripModel()->detachTabContentsAtIndex(index);
    if (const std::shared_ptr<ZQMainViewController> tab = document ? document->mainViewControllerObject() : nullptr)
        tab->clearData();
    if (document)
        document->close();
}

// Contents that are no ZQMainDocument may go without a question, while an index without contents
// gives false. Where a question is needed, false is returned at once and the answer closes the tab
// later through closeTabAt.
bool ZQBrowser::canCloseContentsAt(int32_t index)
{
    const std::shared_ptr<ZQMainDocument> document = documentOf(tabContentsAtIndex(index));
    if (!document)
        return tabContentsAtIndex(index) != nullptr;
    if (document->isHome())
        return true;
    prepareTab(*document);

    if (document->isNewCreated()) {
        // Marks the close as one tab's own until the answer arrives: documentShouldClose turns the
        // mark into closedByUserGesture on a yes and clears it either way. The close-all run does
        // not set it.
        document->setClosedByUserGestureFlag(true);
        askToCloseDraft(document);
        return false;
    }
    if (document->isDocumentEdited()) {
        document->setClosedByUserGestureFlag(true);
        // The question may outlast the window: the weak pointer lets the browser go meanwhile,
        // while the captured document lives until the answer is handled.
        const std::weak_ptr<ZQBrowser> weak = std::static_pointer_cast<ZQBrowser>(shared_from_this());
        document->canCloseDocument([weak, document](bool shouldClose) {
            if (const std::shared_ptr<ZQBrowser> self = weak.lock())
                self->documentShouldClose(document, shouldClose);
        });
        return false;
    }
    const std::shared_ptr<ZQMainViewController> controller = document->mainViewControllerObject();
    if (controller && controller->model().isPDFDocumentEdited) {
        const std::weak_ptr<ZQBrowser> weak = std::static_pointer_cast<ZQBrowser>(shared_from_this());
        askSaveAlert(*document, [weak, document](int button) {
            const std::shared_ptr<ZQBrowser> self = weak.lock();
            if (!self || button == 2)
                return;
            if (button == 0)
                document->saveDocument();
            // The index is looked up when the answer comes, since tabs may have moved or closed
            // while the question was open and the old index could then name another tab.
            self->closeTabAt(self->indexOfTabContents(document.get()), document);
        });
        return false;
    }
    // With nothing left to ask, the document is closed here and the tab itself is left for the
    // model to remove.
    document->close();
    return true;
}

void ZQBrowser::windowDidBeginToClose()
{
    // The tabs with changes are asked about before any other tab goes, so that a Cancel keeps
    // every tab but those already answered; the clean ones close in a second run.
    m_numberOfTabViewItem = tabCount();
    m_isCloseAllTabViewItem = true;
    m_askingFirst = true;
    closeTabViewItem();
}

void ZQBrowser::askAboutChangedTabs(std::function<void(bool)> answered)
{
    m_numberOfTabViewItem = tabCount();
    m_isCloseAllTabViewItem = true;
    m_askingFirst = true;
    m_answered = std::move(answered);
    closeTabViewItem();
}

// A cancelled single-tab close also ends up here; outside a run the flags are already false and no
// callback is set, so nothing changes.
void ZQBrowser::stopClosing()
{
    m_isCloseAllTabViewItem = false;
    m_askingFirst = false;
    // The callback is taken out before it is called, so that it is told once and can start a new
    // run without its new callback being wiped.
    if (const std::function<void(bool)> answered = std::exchange(m_answered, {}))
        answered(false);
}

// Steps to the next lower tab. Outside a run it does nothing, which lets documentShouldClose serve
// a single tab's answer too.
void ZQBrowser::goOn()
{
    if (!m_isCloseAllTabViewItem)
        return;
    --m_numberOfTabViewItem;
    closeTabViewItem();
}

// Handles the tab at m_numberOfTabViewItem - 1, then goes on or waits for an answer. With tabs 0,
// 1 and 2 and only 1 edited, the asking pass leaves 2, closes 1 once it is answered, and leaves 0;
// the count is then taken anew as 2, and the second pass closes 1 and 0. Going downwards keeps the
// indexes still to be visited valid when a tab is removed.
void ZQBrowser::closeTabViewItem()
{
    const int64_t n = m_numberOfTabViewItem;
    if (n < 1 && m_askingFirst) {
        m_askingFirst = false;
        // A run that only asks ends here with true, and its window stays. Otherwise the tabs are
        // counted again, since the answered ones are gone, and the closing pass begins.
        if (const std::function<void(bool)> answered = std::exchange(m_answered, {})) {
            m_isCloseAllTabViewItem = false;
            answered(true);
            return;
        }
        m_numberOfTabViewItem = tabCount();
        closeTabViewItem();
        return;
    }
    if (n < 1) {
        m_isCloseAllTabViewItem = false;
        // The window is hidden before closeAllTabs empties the strip, so that the emptying is not
        // seen.
        if (const std::shared_ptr<HBBrowserWindowControllerProtocol> controller = windowController())
            controller->hideToClose();
        else if (QWidget* w = window())
            w->hide();
        tabStripModel()->closeAllTabs();
        return;
    }
    const int32_t index = int32_t(n - 1);
    const std::shared_ptr<HBTabContents> contents = tabContentsAtIndex(index);
    const std::shared_ptr<ZQMainDocument> document = documentOf(contents);
    if (!document || document->isHome()) {
        if (!m_askingFirst)
            closeTabAt(index, document);
        goOn();
        return;
    }
    prepareTab(*document);
    // Every edited document is asked about, the current one as much as the others: skipping it
    // would close it with its changes lost.
    if (document->isNewCreated()) {
        askToCloseDraft(document);
        return;
    }
    if (document->isDocumentEdited()) {
        const std::weak_ptr<ZQBrowser> weak = std::static_pointer_cast<ZQBrowser>(shared_from_this());
        document->canCloseDocument([weak, document](bool shouldClose) {
            if (const std::shared_ptr<ZQBrowser> self = weak.lock())
                self->documentShouldClose(document, shouldClose);
        });
        return;
    }
    const std::shared_ptr<ZQMainViewController> controller = document->mainViewControllerObject();
    if (controller && controller->model().isPDFDocumentEdited) {
        const std::weak_ptr<ZQBrowser> weak = std::static_pointer_cast<ZQBrowser>(shared_from_this());
        askSaveAlert(*document, [weak, document](int button) {
            const std::shared_ptr<ZQBrowser> self = weak.lock();
            if (!self)
                return;
            if (button == 2) {
                self->stopClosing();
                return;
            }
            if (button == 0)
                document->saveDocument();
            // Save and Don't Save both close the tab right away, even in the asking pass, so a
            // Cancel at a later tab does not bring it back.
            self->closeTabAt(self->indexOfTabContents(document.get()), document);
            self->goOn();
        });
        return;
    }
    if (!m_askingFirst)
        closeTabAt(index, document);
    goOn();
}

void ZQBrowser::documentShouldClose(const std::shared_ptr<ZQMainDocument>& document, bool shouldClose)
{
    if (shouldClose && document->closedByUserGestureFlag())
        document->setClosedByUserGesture(true);
    document->setClosedByUserGestureFlag(false);
    if (!shouldClose) {
        stopClosing();
        return;
    }
    closeTabAt(indexOfTabContents(document.get()), document);
    goOn();
}

void ZQBrowser::askToCloseDraft(const std::shared_ptr<ZQMainDocument>& document)
{
    // A new document the user has not saved anywhere is asked about like any edited one: Save
    // (through the save panel), Don't Save or Cancel; Cancel, or a cancelled panel, keeps it.
    m_currentCloseDocument = document;
    // The path is taken before the question, because saving through the panel can change fileURL()
    // and dropDraft needs the old one to find the working file.
    const QString draft = document->fileURL();
    const std::weak_ptr<ZQBrowser> weak = std::static_pointer_cast<ZQBrowser>(shared_from_this());
    document->canCloseDocument([weak, document, draft](bool shouldClose) {
        const std::shared_ptr<ZQBrowser> self = weak.lock();
        if (!self)
            return;
        self->m_currentCloseDocument.reset();
        if (shouldClose)
            dropDraft(*document, draft);
        self->documentShouldClose(document, shouldClose);
    });
}

void ZQBrowser::dropDraft(const ZQMainDocument& document, const QString& draft)
{
    // The app's own working file goes once the document lives somewhere else, or the user chose
    // not to keep it; Open Recent no longer lists it.
    if (draft.isEmpty())
        return;
    const QString now = document.fileURL();
    // A draft at /a/x.pdf whose document now lives at /b/y.pdf is removed, as the paths differ. If
    // the path is unchanged, it is removed only while the document still counts as new; otherwise
    // the draft is the document's real file and stays.
    const bool savedElsewhere = !now.isEmpty() && QFileInfo(now).absoluteFilePath() != QFileInfo(draft).absoluteFilePath();
    if (!savedElsewhere && !document.isNewCreated())
        return;
    QFile::remove(draft);
    orlo::DocumentController::shared().removeRecentDocumentURL(draft);
    if (savedElsewhere)
        ZQFileThumbManager::manager().saveThumbnail(now, ZQFileThumbManager::default_IconSize);
}
