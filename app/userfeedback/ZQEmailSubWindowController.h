#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The newsletter sign-up: an e-mail address posted as {"member": {"email": ...}} to the member
// server's "/api/member/subscribe". A reply object holding "member" is a success, which closes
// the window and is remembered under "ZQEmailSubscriptionShowKey"; any other outcome leaves the
// window open as it was.
class ZQEmailSubWindowController : public ZQNBaseWindowController {
public:
    static inline const QString kShowKey = QStringLiteral("ZQEmailSubscriptionShowKey");
    static inline const QString kSubscribePath = QStringLiteral("/api/member/subscribe");

    static ZQEmailSubWindowController& windowController();
    // True until a subscription has succeeded.
    static bool isAllowsShow();
    static bool isValidateEmail(const QString& email);
    // Whether a reply body means success.
    static bool isSubscribed(const QByteArray& body);

    void showWindow();
    void buttonAction();
    // Posts the address; the handler runs on the GUI thread with none on success, else a reason.
    static void subscriptionWithEmail(const QString& email, std::function<void(const std::optional<QString>& error)> handler);

    // A modal alert with the message; tests replace it.
    std::function<void(QWidget* window, const QString& message)> alertPresenter;
    // Told each outcome, after the window has dealt with it (tests).
    std::function<void(bool success)> subscriptionEnded;

    QLabel* textLabel = nullptr;
    QLineEdit* textField = nullptr;
    QPushButton* button = nullptr;
    QProgressBar* indicator = nullptr;

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;

private:
    ZQEmailSubWindowController();
    void setTexts();
    void setBusy(bool busy);
};
