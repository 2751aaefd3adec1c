#pragma once

#include "account/ZQMemberCenterResult.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Posted before an account prompt opens, so the user-centre popover closes; no object.
inline const QString CloseMenuNotification = QStringLiteral("CloseMenuNotification");
// Posted to open the user-centre popover again (a cancelled sign-out); no object.
inline const QString ExpandPersonalCenterNotification = QStringLiteral("ExpandPersonalCenter");

// The kinds of the shared member prompt.
enum class ZQMemberTipType : int { signOut = 0, closeAccount = 2, revokeCancelSuccess = 3 };

// Whether the network state says the maker's services cannot be reached. An unknown state
// counts as reachable: the action goes on.
bool zqNetworkUnreachable();
// The window-modal alert "Error Information" over the active window; `then` runs when it closes.
void zqShowNetworkAlert(std::function<void()> then);

// The actions of the account windows: sign-out, account removal and its undo, the user-info
// refresh. It keeps no state; everything lives in the shared member state and windows.
class ZQUserInfoVCModel {
public:
    using RefreshBlock =
        std::function<void(bool success, const QString& message, const std::optional<ZQMemberCenterResult>& result)>;
    using LogOffCompletion = std::function<void(bool success, const std::optional<ZQMemberCenterResult>& result)>;

    // The delay between closing the menu and showing a prompt.
    static constexpr int kPromptDelayMs = 300;

    // The block is called exactly once.
    static void refreshUserInfoWithNetworkAlert(bool alert, RefreshBlock block);
    // The platform image names of the membership, in the fixed order mac, windows, ios, android.
    static QStringList platformImageNames(const QString& vipPlatforms, int subscribeStatus);

    static void signOutAction();
    static void confirmExitAction();
    static void closeAccountAction();
    static void expandPersonalCenter();
    static void closeAccountWarningWC();
    static void deleteAccountWC();
    // The completion is called exactly once, on the GUI thread.
    static void logOffForUser(const QString& code, LogOffCompletion completion);

    // Shows the shared prompt, brings it to the front, then sets its kind.
    static void showMemberPrompt(ZQMemberTipType type);
    static void showMemberPromptAfterPause(ZQMemberTipType type);
};

// Class methods other screens use.
class ZQMemberTools {
public:
    static void refreshUserInfoWithNetworkAlert(bool alert, ZQUserInfoVCModel::RefreshBlock complete);
    // The alert of a member-service code; the message given is not shown (each code has its own).
    static void showAlertWithCode(int code, const std::optional<QString>& message,
                                  std::function<void(int response)> callback);
};
