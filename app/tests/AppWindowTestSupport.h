/*
 * Gives shell tests a real browser window. SetUp registers a maker with the shared window list and
 * then asks that list for the main window, so the maker has to be set first. Each window the maker
 * builds is also kept in a vector, from which TearDown empties and closes them.
 */
#pragma once

#include "DocumentTestSupport.h"

#include "browser/ZQBrowser.h"
#include "browser/ZQBrowserWindowController.h"

namespace doctest {

// A shell test in a real app window, which holds a home tab and is the main window.
class AppWindowShellTest : public DocumentShellTest {
protected:
    void SetUp() override
    {
        DocumentShellTest::SetUp();
        ZQBrowserWindowList::shared().setNewWindowMaker([this] {
            auto made = ZQBrowserWindowController::makeWindow();
            appWindows.push_back(made);
            return made;
        });
        window = std::static_pointer_cast<HBBrowserWindowController>(ZQBrowserWindowList::shared().makeNewWindow());
        window->browser()->addHomeTabContents();
        window->showWindow();
        ZQBrowserWindowList::shared().setMain(window);
    }
    void TearDown() override
    {
        // Tabs are emptied in all windows before the first window closes, and the references go
        // before the base class tears down.
        emptyTabs(window);
        for (const auto& w : appWindows)
            emptyTabs(w);
        for (const auto& w : appWindows)
            w->close();
        appWindows.clear();
        window.reset();
        DocumentShellTest::TearDown();
    }

    ZQBrowser& browser() const { return static_cast<ZQBrowser&>(*window->browser()); }

    std::shared_ptr<HBBrowserWindowController> window;
    std::vector<std::shared_ptr<HBBrowserWindowController>> appWindows;
};

}  // namespace doctest
