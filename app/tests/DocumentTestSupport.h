#pragma once

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQDocumentController.h"
#include "support/FixtureFolder.h"
#include "tabs/HBBrowser.h"
#include "browser/HBBrowserWindowController.h"
#include "tabs/HBTabStripModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <memory>

namespace doctest {

// A one-page PDF with the text "Hello notes" and one text annotation whose note is "Check this",
// laid out by hand with a correct cross-reference table.
inline std::string pdfWithNote()
{
    const std::string content = "BT /F1 24 Tf 72 700 Td (Hello notes) Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> /Annots [6 0 R] >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 600 120 620] /Contents (Check this) >>",
    };
    return orlo::test::pdfFromObjects(objects);
}


// Answers every prompt from a script and records what was shown.
class ScriptedPrompts : public orlo::DocumentPrompts {
public:
    std::deque<orlo::SaveChoice> choices;
    std::deque<std::optional<orlo::SavePanelResult>> panels;
    // Runs while a save panel is up, before it is answered.
    std::function<void(const orlo::SavePanelRequest&)> onPanel;
    QList<orlo::AlertRequest> alerts;
    QList<orlo::DocumentError> errors;
    int beeps = 0;

    void askToSave(const orlo::Document&, std::function<void(orlo::SaveChoice)> answer) override
    {
        orlo::SaveChoice choice = orlo::SaveChoice::Cancel;
        if (!choices.empty()) {
            choice = choices.front();
            choices.pop_front();
        }
        answer(choice);
    }
    void runSavePanel(const orlo::Document&, const orlo::SavePanelRequest& request,
                      std::function<void(std::optional<orlo::SavePanelResult>)> answer) override
    {
        if (onPanel)
            onPanel(request);
        std::optional<orlo::SavePanelResult> result;
        if (!panels.empty()) {
            result = panels.front();
            panels.pop_front();
        }
        answer(result);
    }
    // Whether the user ticks an alert's "do not show again" box.
    bool tickSuppression = false;
    // The buttons alerts are answered with, in order; the first button once they run out.
    std::deque<int> alertAnswers;
    // An answer that dismisses the alert: it hears the alert's cancel button.
    static constexpr int kDismiss = -1;

    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        alerts.append(alert);
        if (alert.suppressionAnswer)
            alert.suppressionAnswer(tickSuppression);
        int button = 0;
        if (!alertAnswers.empty()) {
            button = alertAnswers.front();
            alertAnswers.pop_front();
        }
        answer(button == kDismiss ? alert.cancelButton.value_or(0) : button);
    }
    void presentError(const orlo::Document*, const orlo::DocumentError& error) override { errors.append(error); }
    void beep() override { ++beeps; }
};

// A browser window with a real (offscreen) widget, so visibility can be set.
class TestWindowController : public HBBrowserWindowController {
public:
    explicit TestWindowController(const std::shared_ptr<HBBrowser>& browser) : HBBrowserWindowController(browser) {}
    QWidget* window() const override { return m_window.get(); }
    void showWindow() override { m_window->show(); }
    void close() override
    {
        m_window->hide();
        HBBrowserWindowController::close();
    }

    static std::shared_ptr<TestWindowController> make(bool visible)
    {
        const std::shared_ptr<HBBrowser> browser = HBBrowser::browser();
        auto controller = std::make_shared<TestWindowController>(browser);
        browser->setWindowController(controller);
        // Which window is main is each test's own choice.
        controller->windowDidResignMain();
        if (visible)
            controller->showWindow();
        return controller;
    }

private:
    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
};

// Every test starts with no open document, no window, no recorded event, scripted prompts and
// its own fixture folder.
class DocumentShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(ZQDocumentController::shared(), nullptr);
        prompts = std::make_shared<ScriptedPrompts>();
        controller().setPrompts(prompts);
        ZQBrowserWindowList::shared().clear();
        ZQBrowserWindowList::shared().setNewWindowMaker([this] {
            auto made = TestWindowController::make(false);
            windows.push_back(made);
            return made;
        });
        ZQEventManager::shared().clearEvents();
        ZQMainDocument::setRevealFileHandler([this](const QString& path) { revealed.append(path); });
    }
    // Takes every tab out of the window without a question: a document in a tab holds its
    // window, so the two would keep each other alive past the test.
    static void emptyTabs(const std::shared_ptr<HBBrowserWindowControllerProtocol>& window)
    {
        if (const std::shared_ptr<HBBrowser> browser = window ? window->browser() : nullptr)
            while (browser->tabStripModel()->count() > 0)
                browser->tabStripModel()->detachTabContentsAtIndex(0);
    }

    void TearDown() override
    {
        for (const auto& document : controller().documents())
            controller().removeDocument(document.get());
        for (const auto& window : windows)
            emptyTabs(window);
        for (const auto& window : windows)
            window->close();
        windows.clear();
        ZQBrowserWindowList::shared().clear();
        ZQBrowserWindowList::shared().setNewWindowMaker({});
        ZQMainDocument::setRevealFileHandler({});
        controller().setPrompts(nullptr);
    }

    static ZQDocumentController& controller() { return *ZQDocumentController::shared(); }

    QString path(const std::string& name) const { return QString::fromStdString(fixtures.file(name).string()); }
    QString makePdf(const std::string& name, int pages = 1) const
    {
        return QString::fromStdString(fixtures.makePdf(name, pages).string());
    }

    // Runs the event loop until `done` answers true; false when it did not within the time. The
    // bound only keeps a test that hangs from waiting for ever: a machine busy with a full
    // parallel run takes many times the usual while, and a slow pass is no failure.
    static bool waitUntil(const std::function<bool()>& done, int milliseconds = 180000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // Opens through the checked path and answers the document it reported once its open has
    // ended (none for a file that is open already).
    std::shared_ptr<ZQMainDocument> open(const QString& file)
    {
        auto opened = std::make_shared<std::optional<std::shared_ptr<orlo::Document>>>();
        const qsizetype before = controller().documents().size();
        controller().openDocumentChecked(file, true, true,
                                         [opened](std::shared_ptr<orlo::Document> d, bool, std::optional<orlo::DocumentError>) {
                                             *opened = d;
                                         });
        // An open file's tab is brought forward and nothing is reported.
        if (!opened->has_value() && controller().documents().size() == before)
            return nullptr;
        EXPECT_TRUE(waitUntil([opened] { return opened->has_value(); })) << "the open ended";
        return std::dynamic_pointer_cast<ZQMainDocument>(opened->value_or(nullptr));
    }

    QStringList eventActions() const
    {
        QStringList actions;
        for (const ZQEventManager::Event& event : ZQEventManager::shared().events())
            actions.append(event.action);
        return actions;
    }

    static QByteArray readAll(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    orlo::test::FixtureFolder fixtures;
    std::shared_ptr<ScriptedPrompts> prompts;
    std::vector<std::shared_ptr<TestWindowController>> windows;
    QStringList revealed;
};

}  // namespace doctest
