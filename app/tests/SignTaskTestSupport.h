/*
 * Gives signing-request tests scripted answers to user prompts and a fixture that installs them in
 * the shared document controller. SetUp points the signing service at the loopback server, stores
 * a member token and empties the shared task list; TearDown empties the list again before the base
 * fixture winds down. A test queues its answers first, runs the code under test, then reads back
 * the recorded requests.
 */
#pragma once

// The signing-request tests: the account fixture with the loopback server as the signing-request
// server, a signed-in member, and prompts that answer from a script.

#include "AccountTestSupport.h"

#include "esign/ZQSignTaskManager.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <deque>

namespace signtasktest {

inline constexpr const char* kToken = "SECRET-sign-token";

// Answers the save panels and alerts from a script and records what was asked.
class ScriptedPrompts : public orlo::DocumentPrompts {
public:
    // A queued nullopt and an empty queue both answer with no path, so a test needs an entry only
    // when a file should be chosen.
    std::deque<std::optional<QString>> savePaths;
    QList<orlo::FilePanelRequest> savePanels;
    std::deque<int> alertAnswers;
    QList<orlo::AlertRequest> alerts;

    void askToSave(const orlo::Document&, std::function<void(orlo::SaveChoice)> answer) override
    {
        answer(orlo::SaveChoice::Cancel);
    }
    void runSavePanel(const orlo::Document&, const orlo::SavePanelRequest&,
                      std::function<void(std::optional<orlo::SavePanelResult>)> answer) override
    {
        answer(std::nullopt);
    }
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        // Recorded before answering, because the answer runs inside this call and may raise
        // another alert, which has to be listed after this one.
        alerts.append(alert);
        int button = 0;
        if (!alertAnswers.empty()) {
            button = alertAnswers.front();
            alertAnswers.pop_front();
        }
        answer(button);
    }
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> answer) override
    {
        savePanels.append(request);
        std::optional<QString> path;
        if (!savePaths.empty()) {
            path = savePaths.front();
            savePaths.pop_front();
        }
        answer(path);
    }
    void presentError(const orlo::Document*, const orlo::DocumentError&) override {}
    void beep() override {}
};

class SignTaskTest : public accounttest::AccountTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the values below come after whatever it sets in the shared
        // objects.
        accounttest::AccountTest::SetUp();
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kSigningBaseKey, server.baseUrl());
        ZQMemberInfo::shared().setAccess_token(QString::fromLatin1(kToken));
        ZQSignTaskManager::shared().signTaskList.clear();
        prompts = std::make_shared<ScriptedPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
    }
    void TearDown() override
    {
        // The list belongs to a process-wide singleton, so tasks left in it would still be there
        // for the next test.
        ZQSignTaskManager::shared().signTaskList.clear();
        accounttest::AccountTest::TearDown();
    }

    static QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

    std::shared_ptr<ScriptedPrompts> prompts;
};

}  // namespace signtasktest
