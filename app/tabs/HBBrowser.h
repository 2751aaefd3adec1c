#pragma once

#include "tabs/HBTabStripModelDelegate.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

class HBBrowserWindowControllerProtocol;
class HBTabContents;
class HBTabContentsController;
class HBTabStripModel;
class QWidget;

// Drives one browser window: owns its tab strip model and its window controller, and is the
// model's delegate. Made with `browser()` (or `make<Subclass>()`), never on the stack.
class HBBrowser : public HBTabStripModelDelegate, public std::enable_shared_from_this<HBBrowser> {
public:
    enum Command : int32_t {
        CommandNewWindow = 34000,
        CommandCloseWindow = 34012,
        CommandNewTab = 34014,
        CommandCloseTab = 34015,
        CommandSelectNextTab = 34016,
        CommandSelectPreviousTab = 34017,
        CommandSelectTab0 = 34018,
        CommandSelectTab7 = 34025,
        CommandSelectLastTab = 34026,
        CommandDuplicateTab = 34027,
        CommandExit = 34031,
        CommandMoveTabNext = 34032,
        CommandMoveTabPrevious = 34033,
    };

    static std::shared_ptr<HBBrowser> browser() { return make<HBBrowser>(); }
    ~HBBrowser() override;

    HBTabStripModel* tabStripModel() const { return m_tabStripModel.get(); }
    std::shared_ptr<HBBrowserWindowControllerProtocol> windowController() const { return m_windowController; }
    void setWindowController(std::shared_ptr<HBBrowserWindowControllerProtocol> controller);

    // A new browser whose window controller is of the same class as this one's.
    virtual std::shared_ptr<HBBrowser> createNewBrowser();

    std::unique_ptr<HBTabContentsController> createTabContentsControllerWithContents(
        const std::shared_ptr<HBTabContents>& contents) const;

    QWidget* window() const;
    int32_t tabCount() const;
    int32_t activeTabIndex() const;
    std::shared_ptr<HBTabContents> activeTabContents() const;
    std::shared_ptr<HBTabContents> tabContentsAtIndex(int32_t index) const;
    QList<std::shared_ptr<HBTabContents>> allTabContents() const;
    int32_t indexOfTabContents(const HBTabContents* contents) const;

    void selectTabContentsAtIndex(int32_t index, bool userGesture);
    void replaceTabContentsAtIndex(int32_t index, const std::shared_ptr<HBTabContents>& contents);
    void updateTabStateAtIndex(int32_t index);
    void updateTabStateForContent(const HBTabContents* contents);

    void closeTabAtIndex(int32_t index, bool makeHistory);
    void closeAllTabs();
    void closeAllTabsWithoutHome();
    void closeTab();
    void closeTab(int32_t index);
    void selectNextTab();
    void selectPreviousTab();
    void moveTabNext();
    void moveTabPrevious();
    void selectLastTab();
    // Indices outside the strip are ignored.
    void selectTabAtIndex(int32_t index);

    virtual void windowDidBeginToClose();
    void newWindow();
    void closeWindow();

    // Index -1 appends; a background tab is made invisible.
    std::shared_ptr<HBTabContents> addTabContents(const std::shared_ptr<HBTabContents>& contents, int32_t index,
                                                  bool foreground);
    std::shared_ptr<HBTabContents> addTabContents(const std::shared_ptr<HBTabContents>& contents, bool foreground);
    std::shared_ptr<HBTabContents> addTabContents(const std::shared_ptr<HBTabContents>& contents);

    virtual std::shared_ptr<HBTabContents> createBlankTabBasedOn(const std::shared_ptr<HBTabContents>& base);
    void addBlankTab();
    // The home tab: in front at index 0 of an empty strip, else at the end.
    void addHomeTabContents();
    // The home tab of a window made from a torn-out tab: index 0, in the background.
    void addHomeTabContentsWithDrag();

    void executeCommand(int32_t command, int32_t disposition = 0);
    // Without a browser only quitting the application is understood.
    static void executeApplicationCommand(int32_t command);
    // What quitting does; without a handler the application quits at once.
    static void setApplicationExitHandler(std::function<void()> handler);

    void loadingStateDidChange(const std::shared_ptr<HBTabContents>& contents) {}

    // HBTabStripModelDelegate
    void addBlankTabInForeground(bool foreground) override;
    void addBlankTabAtIndex(int32_t index, bool foreground) override;
    std::shared_ptr<HBBrowser> createNewStripWithContents(const std::shared_ptr<HBTabContents>& contents) override;
    void closeFrameAfterDragSession() override;
    void createHistoricalTab(const std::shared_ptr<HBTabContents>& contents) override;

protected:
    HBBrowser();

    // Two-phase construction: the model holds its browser weakly, which needs the shared owner.
    template <class T>
    static std::shared_ptr<T> make()
    {
        std::shared_ptr<T> browser(new T);
        browser->attachTabStripModel();
        return browser;
    }

private:
    void attachTabStripModel();

    std::unique_ptr<HBTabStripModel> m_tabStripModel;
    std::shared_ptr<HBBrowserWindowControllerProtocol> m_windowController;
};
