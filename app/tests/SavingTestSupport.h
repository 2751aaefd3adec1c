#pragma once

#include "DocumentTestSupport.h"

#include "document/ZQDocumentPageView.h"
#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"
#include "shell/AutoSaveManager.h"
#include "support/FileSizeLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <deque>
#include <functional>
#include <utility>

namespace savingtest {

// The document prompts of the shell tests, answering the folder and file panels too.
class PanelPrompts : public doctest::ScriptedPrompts {
public:
    std::deque<std::optional<QString>> filePanels;
    QList<orlo::FilePanelRequest> fileRequests;

    void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
    {
        fileRequests.append(request);
        const std::optional<QString> chosen = next();
        answer(chosen ? std::optional<QStringList>(QStringList{*chosen}) : std::nullopt);
    }
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> answer) override
    {
        fileRequests.append(request);
        answer(next());
    }

private:
    std::optional<QString> next()
    {
        if (filePanels.empty())
            return std::nullopt;
        std::optional<QString> answer = filePanels.front();
        filePanels.pop_front();
        return answer;
    }
};

using orlo::test::FileSizeLimit;

inline int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

inline QByteArray checksum(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

inline void waitFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Every case opens its documents through the document controller, with autosave on, a manager
// over a private cache folder and a visible window to hold the tab's sheets.
class SavingTest : public doctest::DocumentShellTest {
protected:
    void SetUp() override
    {
        DocumentShellTest::SetUp();
        panels = std::make_shared<PanelPrompts>();
        prompts = panels;
        controller().setPrompts(panels);
        useFreshManager();
        store().setValue(QStringLiteral("settingsAutoSaveFileKey"), true);
        store().remove(AutoSaveManager::kTimeIntervalKey);
        host.resize(800, 600);
    }
    void TearDown() override
    {
        store().remove(QStringLiteral("settingsAutoSaveFileKey"));
        store().remove(AutoSaveManager::kTimeIntervalKey);
        store().remove(QStringLiteral("settingsKeychainTypeKey"));
        DocumentShellTest::TearDown();
        AutoSaveManager::setManager(nullptr);
    }
    static orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }
    void useFreshManager() { AutoSaveManager::setManager(std::make_unique<AutoSaveManager>(caches.path(), "org.test.Orlo")); }
    static AutoSaveManager& manager() { return AutoSaveManager::manager(); }

    // The tab's view in the visible window, with its page view, after the set-up's queued steps.
    std::shared_ptr<ZQMainViewController> show(const std::shared_ptr<ZQMainDocument>& document)
    {
        const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
        EXPECT_TRUE(ZQDocumentPageView::attach(*tab));
        QWidget* view = tab->view();
        // The browser window that holds the tab, else a window of the test's own.
        QWidget* window = view->window();
        if (window == view) {
            window = &host;
            view->setParent(&host);
            view->resize(800, 600);
        }
        view->show();
        window->resize(800, 600);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        waitFor(20);
        return tab;
    }
    std::shared_ptr<ZQMainViewController> openShown(const QString& file)
    {
        const auto document = open(file);
        EXPECT_TRUE(document);
        return document ? show(document) : nullptr;
    }
    // The tab's owner-password prompt answers from the queue (result 0 with a password, 1 for
    // Cancel) until an answer closes it, counting the prompts shown.
    static void scriptOwnerPrompt(ZQMainViewController& tab, std::deque<std::pair<int, QString>>& answers, int& prompts)
    {
        tab.setOwnerPasswordPrompt([&answers, &prompts](const QString&, std::function<bool(int, const QString&)> answer) {
            ++prompts;
            while (!answers.empty()) {
                const auto next = answers.front();
                answers.pop_front();
                if (answer(next.first, next.second))
                    return;
            }
        });
    }
    // An edit the kit keeps in memory: the first page turned a quarter.
    static void edit(ZQMainViewController& tab)
    {
        tab.document()->pageAtIndex(0)->setRotation(90);
        tab.recordIsPDFDocumentEdited();
    }
    // A folder nobody can write into, root included: one under a plain file.
    QString unwritableFolder()
    {
        fixtures.writeFile("plain-file", "x");
        return QDir(path("plain-file")).filePath(QStringLiteral("folder"));
    }
    static int rotationOf(const QString& file)
    {
        const auto reread = TPDFDocument::createWithURL(file);
        return reread->pageCount() > 0 ? reread->pageAtIndex(0)->rotation() : -1;
    }

    QTemporaryDir caches;
    QWidget host;
    std::shared_ptr<PanelPrompts> panels;
};

}  // namespace savingtest
