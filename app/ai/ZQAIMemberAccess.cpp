/*
 * Supplies the AI requests with the member's sign-in state through a process-wide object that can
 * be replaced. The built-in implementation reads the shared member info on the GUI thread,
 * whichever thread asks, and a mutex guards the swap of one implementation for another.
 */
#include "ai/ZQAIMemberAccess.h"

#include "account/ZQMemberCenterManager.h"
#include "account/ZQMemberInfo.h"

#include "platform/MainQueue.h"

#include <QMutex>

namespace {
QMutex g_mutex;

// The shared member state is the GUI thread's; other threads read it there.
template <typename T>
T onMain(const std::function<T()>& read)
{
    T value{};
    orlo::MainQueue::sync([&] { value = read(); });
    return value;
}

class MemberStateAccess : public ZQAIMemberAccess {
public:
    bool isLogin() const override
    {
        return onMain<bool>([] { return ZQMemberInfo::shared().isLogin; });
    }
    QString accessToken() const override
    {
        return onMain<QString>([] { return ZQMemberInfo::shared().access_token(); });
    }
    void refreshTokenUserInfo(RefreshCallback callback) override
    {
        orlo::MainQueue::async([callback = std::move(callback)] {
            ZQMemberCenterManager::getUserInfo(
                [callback](bool success, const QString&, const std::optional<ZQMemberCenterResult>& result) {
                    // Without a result the code is 0, which differs from kSignInExpiredCode, so
                    // callers don't take it for an expired sign-in.
                    callback(success, result ? result->code : 0);
                });
        });
    }
    void showLoginWindow() override {}
};

std::shared_ptr<ZQAIMemberAccess>& slot()
{
    static std::shared_ptr<ZQAIMemberAccess> access = std::make_shared<MemberStateAccess>();
    return access;
}
}  // namespace

std::shared_ptr<ZQAIMemberAccess> ZQAIMemberAccess::current()
{
    QMutexLocker lock(&g_mutex);
    return slot();
}

void ZQAIMemberAccess::setCurrent(std::shared_ptr<ZQAIMemberAccess> access)
{
    QMutexLocker lock(&g_mutex);
    // Null puts the built-in access back, so current() never returns null. Whoever still holds the
    // old access keeps it alive through the shared pointer.
    slot() = access ? std::move(access) : std::make_shared<MemberStateAccess>();
}
