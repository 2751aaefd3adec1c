#pragma once

#include <QString>

#include <functional>
#include <memory>

// What the AI requests need of the member account: whether a member is signed in, the member's
// access token, the refresh of the member's sign-in, and the sign-in window. The default one
// reads the shared member state and refreshes through the member service's profile request; it
// has no sign-in window to show, so the account layer installs its own over it with its window.
class ZQAIMemberAccess {
public:
    virtual ~ZQAIMemberAccess() = default;

    // Code 304: the sign-in is no longer valid.
    static inline constexpr int kSignInExpiredCode = 304;
    using RefreshCallback = std::function<void(bool success, int code)>;

    virtual bool isLogin() const = 0;
    virtual QString accessToken() const = 0;
    // Calls back once, on any thread.
    virtual void refreshTokenUserInfo(RefreshCallback callback) = 0;
    virtual void showLoginWindow() = 0;

    // The one the AI requests use; replaced by the account layer and by tests.
    static std::shared_ptr<ZQAIMemberAccess> current();
    static void setCurrent(std::shared_ptr<ZQAIMemberAccess> access);
};
