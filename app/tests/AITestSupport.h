#pragma once

// The fixture of the AI request tests: the account fixture's loopback server and secret-free log,
// a member double in place of the account layer, and a recorder of one completion.

#include "AccountTestSupport.h"

#include "ai/ZQAIMemberAccess.h"
#include "ai/ZQAIRequestServer.h"
#include "ai/ZQAIRequestServerManager.h"

#include "platform/MainQueue.h"

#include <QMutex>

#include <atomic>
#include <optional>

namespace aitest {

inline const QString kToken = QStringLiteral("SECRET-ai-token");

// The member as the tests set it up; the refresh answers on the GUI thread, as the real one does.
class MemberDouble : public ZQAIMemberAccess {
public:
    std::atomic<bool> login{true};
    std::atomic<bool> refreshSucceeds{true};
    std::atomic<int> refreshCode{200};
    std::atomic<int> refreshes{0};
    std::atomic<int> loginWindows{0};

    void setToken(const QString& token)
    {
        QMutexLocker lock(&m_mutex);
        m_token = token;
    }
    bool isLogin() const override { return login; }
    QString accessToken() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_token;
    }
    void refreshTokenUserInfo(RefreshCallback callback) override
    {
        ++refreshes;
        const bool success = refreshSucceeds;
        const int code = refreshCode;
        orlo::MainQueue::async([callback, success, code] { callback(success, code); });
    }
    void showLoginWindow() override { ++loginWindows; }

private:
    mutable QMutex m_mutex;
    QString m_token = kToken;
};

// What one operation reported, and on which thread.
struct AIOutcome {
    std::atomic<int> calls{0};
    std::atomic<bool> onGuiThread{false};
    std::optional<ResultWrapper> result;
    QMutex mutex;

    ZQAIRequestServerManager::Completion completion()
    {
        return [this](const ResultWrapper& r) {
            {
                QMutexLocker lock(&mutex);
                result = r;
            }
            onGuiThread = orlo::MainQueue::isMainThread();
            ++calls;
        };
    }
    // Waits for the completion, then a little longer so that a second call would show.
    bool wait(int milliseconds = 5000)
    {
        const bool came = QTest::qWaitFor([this] { return calls > 0; }, milliseconds);
        QTest::qWait(30);
        return came;
    }
    bool success()
    {
        QMutexLocker lock(&mutex);
        return result && result->success;
    }
    QString content()
    {
        QMutexLocker lock(&mutex);
        return result ? result->content : QStringLiteral("(none)");
    }
    QJsonObject data()
    {
        QMutexLocker lock(&mutex);
        return result ? result->result : QJsonObject();
    }
};

class AIRequestTest : public accounttest::AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        member = std::make_shared<MemberDouble>();
        ZQAIMemberAccess::setCurrent(member);
        ZQAIRequestServer::setTimeoutOverride(0);
    }
    void TearDown() override
    {
        ZQAIMemberAccess::setCurrent(nullptr);
        ZQAIRequestServer::setTimeoutOverride(0);
        ZQAIRequestServerManager::setAlertPresenter(nullptr);
        AccountTest::TearDown();
    }

    ZQAIRequestServerManager& ai() { return ZQAIRequestServerManager::defaultManager(); }

    std::shared_ptr<MemberDouble> member;
};

}  // namespace aitest
