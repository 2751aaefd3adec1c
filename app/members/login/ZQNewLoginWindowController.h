#pragma once

#include "account/ZQRequestServer.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

class QLabel;
class QLineEdit;
class QUrl;
class ZQSignInViewController;
class ZQSignUpViewController;

// Posted when the user closes the login window and when the sign-up page has finished; no object.
inline const QString ZQNewLoginWindowControllerCloseNotiName = QStringLiteral("ZQNewLoginWindowControllerCloseNotiName");

enum class ZQNewLoginStyle : int { signUpStyle = 0, signInStyle = 1 };

// The kinds of links the pages hand to the window.
enum class ZQLoginLinkAction : int { showSignUp = 1, showSignIn = 2, showSSOSignIn = 3, openPrivacyPolicy = 5, openTermsOfService = 6 };

// The one window through which a person signs in to the company account or registers a team.
// It holds the sign-in and the sign-up page and swaps them in place, keeping its top edge and
// its horizontal centre; it runs the outside-provider sign-in through the web site.
class ZQNewLoginWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static ZQNewLoginWindowController& shared();

    explicit ZQNewLoginWindowController(QObject* parent = nullptr);
    ~ZQNewLoginWindowController() override;

    ZQNewLoginStyle loginStyle = ZQNewLoginStyle::signInStyle;
    bool isGoogleLoging = false;
    bool showFromAppdelegate = false;

    ZQSignInViewController* signInController();
    ZQSignUpViewController* signUpController();

    // Any other style value changes no page.
    void showWindow(int loginStyle);
    void openWindowWithStyle(int loginStyle) { showWindow(loginStyle); }
    void closeWindow();
    void showSignUpView();
    void showSignInViewWithType(int type);
    void handleLinkAction(int action, const std::optional<QString>& argument = std::nullopt);

    // Opens the web site's sign-in page of the provider (1 Google, 2 Apple, 3 Microsoft) with a
    // fresh state; presses within 0.5 s of the last one are ignored.
    void startThirdPartyLogin(int provider);
    // The web site's link back: the token is exchanged only when the state is one this process
    // issued, has not used and issued at most ten minutes ago. False when the link was refused.
    bool acceptThirdPartyRedirect(int platform, const QString& token, const QString& state);
    // Exchanges the provider's token at the console service and signs the member in.
    void finishThirdPartyLogin(int platform, const QString& token);

    // The page's address of the provider with the state; empty for another provider.
    static QUrl thirdPartyPageURL(int provider, const QString& state);
    // Puts the page's view into the box, keeping the window's top edge and horizontal centre; the
    // window takes the page's size and cannot be resized.
    void showContentView(QWidget* view, bool animated);
    QWidget* contentBox() const { return m_contentBox; }

    static constexpr int kProviderPauseMs = 500;

protected:
    QWidget* loadWindow() override;
    void updateUIThemeColor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowShouldClose();
    void setFloating(bool floating);
    void applicationStateChanged(Qt::ApplicationState state);
    void showWaitingView();
    void readThirdPartyReply(const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error);

    QPointer<QWidget> m_contentBox;
    QPointer<ZQSignInViewController> m_signIn;
    QPointer<ZQSignUpViewController> m_signUp;
    bool m_floating = false;
    bool m_closingFromCode = false;
    QMetaObject::Connection m_stateConnection;
};
