/*
 * Puts a tab strip and its controller over a browser inside a hidden window, for tests that check
 * layout and closing. StripFixture takes new tabs through the browser and reads them back through
 * the controller. Its widths and positions are the frames the controller aims for, while centreOf
 * uses the tab view's current geometry. PromptContents holds back the answer to a close question
 * until the test gives it.
 */
#pragma once

#include "TabTestSupport.h"
#include "browser/HBBrowserWindowController.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabContentsController.h"
#include "tabs/HBTabStripModel.h"
#include "tabstrip/HBTabController.h"
#include "tabstrip/HBTabStripController.h"
#include "tabstrip/HBTabStripView.h"
#include "tabstrip/HBTabView.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace striptest {

// Like the application's windows: no toolbar.
class PlainWindowController : public HBBrowserWindowController {
public:
    using HBBrowserWindowController::HBBrowserWindowController;
    bool hasToolbar() const override { return false; }
    // Windows made from this one get the same class, so they have no toolbar either.
    std::shared_ptr<HBBrowserWindowController> createForBrowser(const std::shared_ptr<HBBrowser>& browser) const override
    {
        return std::make_shared<PlainWindowController>(browser);
    }
};

// A tab whose close prompt is answered by the test.
class PromptContents : public HBTabContents {
public:
    static std::shared_ptr<PromptContents> make(const QString& title)
    {
        // The constructor is private, which std::make_shared cannot reach, hence the plain new.
        std::shared_ptr<PromptContents> contents(new PromptContents);
        contents->setTitle(title);
        return contents;
    }
    // Nothing is answered here: the continuation waits in pending until answer() runs. Asking
    // again before that replaces the waiting continuation.
    void canClose(std::function<void(bool)> continuation) override
    {
        asked.push_back(title().toStdString());
        pending = std::move(continuation);
    }
    void answer(bool mayClose)
    {
        // pending is emptied before the call, so a continuation that asks again keeps its new
        // question. With no question waiting, the call throws std::bad_function_call.
        auto continuation = std::exchange(pending, {});
        continuation(mayClose);
    }
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> asked;
    std::function<void(bool)> pending;

private:
    PromptContents() : HBTabContents(nullptr)
    {
        setIsHome(false);
        setViewType(1);
    }
};

// A strip of the given width over a browser with no window controller; the home tab keeps its
// fixed width unless asked otherwise, and tabs start at x 0.
struct StripFixture {
    explicit StripFixture(int width, bool homeFixed = true)
        : browser(HBBrowser::browser()), window(new QWidget), strip(new HBTabStripView(window.get())),
          switchView(new QWidget(window.get()))
    {
        window->resize(width, 300);
        strip->setGeometry(0, 0, width, HBTabStripView::kDefaultHeight);
        switchView->setGeometry(0, HBTabStripView::kDefaultHeight, width, 264);
        controller = std::make_unique<ZQTabStripController>(strip, switchView, browser);
        controller->setIsHomeFixWidth(homeFixed);
        controller->setIndentForControls(0);
    }
    ~StripFixture()
    {
        // The controller goes first because it was given plain pointers to the strip and the
        // switch view, which the window deletes as its children.
        controller.reset();
        window.reset();
    }

    void addHome() { browser->addHomeTabContents(); }
    std::shared_ptr<HBTabContents> addDocument(const QString& title)
    {
        auto contents = tabtest::TestContents::make(title);
        contents->setIsHome(false);
        contents->setViewType(1);
        browser->addTabContents(contents);
        return contents;
    }
    // stripIndex counts closing tabs too, unlike widths() and lefts(). With the middle one of
    // three tabs closing, the last is tab(2) but widths()[1].
    HBTabController* tab(int stripIndex) const { return controller->tabControllerAt(stripIndex); }
    std::vector<int> widths() const
    {
        std::vector<int> list;
        for (int i = 0; i < controller->viewsCount(); ++i) {
            if (controller->isClosing(tab(i)))
                continue;
            // A tab without a target frame counts as 0, and fractions are cut off: 120.7 gives
            // 120.
            list.push_back(int(controller->targetFrame(tab(i)->tabView()).value_or(QRectF()).width()));
        }
        return list;
    }
    std::vector<int> lefts() const
    {
        std::vector<int> list;
        for (int i = 0; i < controller->viewsCount(); ++i) {
            if (!controller->isClosing(tab(i)))
                list.push_back(int(controller->targetFrame(tab(i)->tabView()).value_or(QRectF()).x()));
        }
        return list;
    }
    // The middle of a tab, in the strip's widget coordinates.
    QPoint centreOf(int stripIndex) const { return tab(stripIndex)->tabView()->geometry().center(); }

    std::shared_ptr<HBBrowser> browser;
    std::unique_ptr<QWidget> window;
    HBTabStripView* strip;
    QWidget* switchView;
    std::unique_ptr<HBTabStripController> controller;
};

// Light or dark for the length of a scope.
struct AppearanceScope {
    explicit AppearanceScope(bool dark) { ComponentAppearance::setApplicationAppearance(dark); }
    // The end sets light whatever was there before, so a scope nested in a dark one leaves the
    // rest of the outer one light.
    ~AppearanceScope() { ComponentAppearance::setApplicationAppearance(false); }
};

}  // namespace striptest
