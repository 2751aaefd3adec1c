#pragma once

#include "account/ZQMemberInfo.h"
#include "account/ZQRequestServer.h"
#include "members/login/ZQLoginBaseViewController.h"

#include "inputs/ComponentInput.h"
#include "inputs/ComponentPasswordView.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QLabel;
class QTextBrowser;
class ComponentButton;
class ZQNTagLabel;

// Posted after a completed sign-in; no object, no user info.
inline const QString ZQSignInSuccessNotification = QStringLiteral("ZQSignInSuccessNotification");

enum class ZQMemberSignInType : int { account = 0, sso = 1 };

// The single sign-on record of an organisation. It is never logged.
struct ZQSSOInfoModel {
    std::optional<QString> clientSecrets;
    std::optional<QString> tenantId;
    std::optional<QString> applicationId;
    std::optional<QString> type;
    std::optional<QString> samlUrl;

    // Keys the record has set it (text only); others are ignored. None gives an empty record.
    static ZQSSOInfoModel modelWith(const std::optional<QJsonObject>& dictionary);
};

// The single sign-on web window, which the login window supplies. The page asks it to forget
// the provider's web data and to show the provider's page over the page's window.
class ZQSSOLoginWindowing {
public:
    virtual ~ZQSSOLoginWindowing() = default;
    virtual void clearWebsiteData() = 0;
    virtual void loadSSOPage(const QString& urlString, QWidget* parentWindow) = 0;

    // The window in use; none until the login window registers one (the provider's page then
    // opens in the default browser).
    static ZQSSOLoginWindowing* shared();
    static void setShared(ZQSSOLoginWindowing* windowing);
};

// The sign-in page: e-mail and password against the console service, or single sign-on.
class ZQSignInViewController : public ZQLoginBaseViewController,
                               public ComponentInputDelegate,
                               public ComponentPasswordViewDelegate {
    Q_OBJECT
public:
    // The left panel keeps its designed 464 x 536; the form's column beside it.
    static constexpr int kPageWidth = 884;
    static constexpr int kPageHeight = 536;
    static constexpr int kLeftBoxWidth = 464;

    explicit ZQSignInViewController(QObject* parent = nullptr);

    ZQMemberSignInType type = ZQMemberSignInType::account;
    void updateTypeUI();
    void resetUI();
    void updateBottomText();

    std::function<void()> finishBlock;
    std::function<void(const QVariantList&)> linkBlock;

    const qreal signInBtnTopConstForAccount = 124;
    const qreal signInBtnTopConstForSSO = 48;
    const QString createAccountActionString = QStringLiteral("action://createAccount");
    const QString ssoTypeForSAML = QStringLiteral("SAML");

    // The distances of the layout: from the e-mail input down to the password input, to the
    // sign-in button, and from the switch button down to the bottom text.
    qreal passwordBoxTopConst = 16;
    qreal signInButtonTopConst = 124;
    qreal bottomTextViewTopConst = 100;

    void signInButtonClick();
    // While a sign-in request runs: the spinner over the page, and the button disabled with its
    // title saying so.
    bool isRequestRunning() const { return m_requestRunning; }
    void switchButtonClick();
    void forgetPwdClick();
    void setupUI() override;
    void gooleLoginAction() override;
    void appleLoginAction() override;
    void microLoginAction() override;
    bool textViewClickedOnLink(const QString& link);

    void showEmailError(const QString& message, bool show);
    void showPasswordError(const QString& message, bool show);
    void showSSOError(const QString& message, bool show, bool animated);
    void updateSignInButtonState();
    void updateSwitchButtonTitle();

    // The input delegates.
    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;
    bool componentInputDoCommandBy(ComponentInput* input, ComponentTextField* field, TextEditingCommand command) override;
    void componentPasswordViewDidChanged(ComponentPasswordView* input) override;
    bool componentPasswordViewDoCommandBy(ComponentPasswordView* input, QLineEdit* field, TextEditingCommand command) override;

    QWidget* leftBox = nullptr;
    QLabel* titleLabel = nullptr;
    ZQNTagLabel* titleIconLabel = nullptr;
    QWidget* emailBox = nullptr;
    QWidget* pwdBox = nullptr;
    ComponentInput* emailTextF = nullptr;
    ComponentPasswordView* pwdTextF = nullptr;
    QLabel* emailErrorLabel = nullptr;
    QLabel* pwdErrorLabel = nullptr;
    QLabel* ssoErrorLabel = nullptr;
    ComponentButton* forgetPwdBtn = nullptr;
    ComponentButton* signInBtn = nullptr;
    ComponentButton* switchBtn = nullptr;
    QWidget* otherLoginBox = nullptr;
    QTextBrowser* bottomTextView = nullptr;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPage();
    void setRequestRunning(bool running);
    // The cause when the request never reached the service, else the fallback.
    void showRequestFailure(const std::optional<ZQRequestError>& error, const QString& fallback);
    void loginWithPassword(const QString& email, const QString& password);
    void fetchSSOInfo(const QString& email);
    void updateEmailErrorState();
    void updatePasswordErrorState(bool changed);
    void clearFirstResponder();
    void trackLogin(const QString& action);
    void thirdLogin(thirdLoginType provider, const QString& action);
    void focusEmail();
    static QString trimmedAddress(const QString& text);
    int messageHeight(const QString& message, int width) const;
    bool m_requestRunning = false;
};
