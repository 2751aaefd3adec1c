#pragma once

#include "DocumentTestSupport.h"

#include "browser/ZQBrowser.h"
#include "browser/ZQBrowserWindowController.h"
#include "launch/AppDelegate.h"
#include "browser/ZQMainMenu.h"
#include "document/ZQMenuTargets.h"
#include "shell/ZQNewDocumentServices.h"

#include <QAction>
#include <QMenuBar>
#include <QVariant>

#include <algorithm>

namespace doctest {

// Records every call the menu hands on; every target exists unless named in `missing`.
class RecordingTargets : public ZQMenuTargets {
public:
    struct Call {
        QString name;
        QVariant argument;
        ZQMainViewController* controller = nullptr;
    };
    QList<Call> calls;
    QStringList missing;
    // The app's own behaviour runs too (zoom, pages, print) when on.
    bool passThrough = false;

    bool hasTarget(const QString& call) const override { return !missing.contains(call); }
    void perform(const QString& call, ZQMainViewController* controller, const QVariant& argument) override
    {
        calls.append({call, argument, controller});
        if (passThrough)
            ZQMenuTargets::perform(call, controller, argument);
    }
    QStringList names() const
    {
        QStringList list;
        for (const Call& call : calls)
            list.append(call.name);
        return list;
    }
};

// Real app windows with their menu bars, the delegate as the application's link of the chain,
// and recording targets.
class MenuShellTest : public DocumentShellTest {
protected:
    void SetUp() override
    {
        DocumentShellTest::SetUp();
        ZQBrowserWindowList::shared().setNewWindowMaker([this] {
            auto made = ZQBrowserWindowController::makeWindow();
            appWindows.push_back(made);
            return made;
        });
        targets = std::make_shared<RecordingTargets>();
        ZQMenuTargets::setShared(targets);
        ZQMainMenu::setApplicationResponder(&delegate);
        window = std::static_pointer_cast<ZQBrowserWindowController>(ZQBrowserWindowList::shared().makeNewWindow());
        window->browser()->addHomeTabContents();
        window->showWindow();
        ZQBrowserWindowList::shared().setMain(window);
    }
    void TearDown() override
    {
        // Opens still reading their files end first: the document controller holds them, and
        // the windows they were put in, until then; let go only at exit, they would take those
        // windows down after the application. A menu's open shows its tab before the file is read.
        EXPECT_TRUE(waitUntil([] {
            const auto documents = controller().documents();
            return std::none_of(documents.begin(), documents.end(), [](const auto& document) {
                const auto main = std::dynamic_pointer_cast<ZQMainDocument>(document);
                return main && main->isShowingLoadingTab();
            });
        })) << "a file was still being read at the end of the test";
        for (const auto& w : appWindows)
            emptyTabs(w);
        for (const auto& w : appWindows)
            w->close();
        appWindows.clear();
        window.reset();
        ZQMainMenu::setApplicationResponder(nullptr);
        ZQMenuTargets::setShared(nullptr);
        DocumentShellTest::TearDown();
    }

    QMenuBar& bar() const { return *ZQMainMenu::menuBarOf(*window->window()); }
    // The bar's item with the action and tag.
    QAction* item(const QString& action, int tag = 0) const
    {
        for (QAction* found : ZQMainMenu::actionsNamed(bar(), action))
            if (orlo::MenuValidation::itemOf(*found).tag == tag)
                return found;
        return nullptr;
    }
    // Validated as when its menu opens.
    bool enabled(const QString& action, int tag = 0)
    {
        QAction* found = item(action, tag);
        if (!found)
            return false;
        return orlo::ResponderChain::validate(ZQMainMenu::chainFor(window->window()).links, *found);
    }
    bool click(const QString& action, int tag = 0)
    {
        QAction* found = item(action, tag);
        return found && ZQMainMenu::dispatch(*found, window->window());
    }

    std::shared_ptr<ZQMainDocument> openInWindow(const QString& file)
    {
        const std::shared_ptr<ZQMainDocument> document = open(file);
        waitUntil([&] { return document && document->mainViewControllerObject(); }, 5000);
        return document;
    }

    // A document tab in front, its page view shown and its toolbar set up (on the next turn).
    std::shared_ptr<ZQMainDocument> showDocument(const QString& file)
    {
        const std::shared_ptr<ZQMainDocument> document = openInWindow(file);
        if (document && !document->mainViewControllerObject()->document()->isLocked()) {
            delegate.showPages(document);
            waitUntil([&] {
                const auto tab = document->mainViewControllerObject();
                return tab->listView() != nullptr && tab->pdfToolbarController() != nullptr;
            }, 5000);
        }
        return document;
    }

    AppDelegate delegate;
    std::shared_ptr<RecordingTargets> targets;
    std::shared_ptr<ZQBrowserWindowController> window;
    std::vector<std::shared_ptr<HBBrowserWindowController>> appWindows;
};

}  // namespace doctest
