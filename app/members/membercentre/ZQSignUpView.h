#pragma once

#include "members/membercentre/ZQMemberCentrePages.h"

#include <QStringList>
#include <QVariantList>

class QCheckBox;
class QListWidget;
class QTextBrowser;

// The member-centre form: sign in or register with an e-mail code, or sign in with a password;
// "Stay signed in", "Forgot password?" and the terms sentence. A thin presenter over its model.
class ZQSignUpView : public ZQMemberCentrePage {
    Q_OBJECT
public:
    static ZQSignUpView* makeView(ZQSignUpViewModel* model, QWidget* container);

    // The mail domains offered after "@", in order.
    static const QStringList& mailDomains();
    // The addresses offered for a typed text (prefix match on the part after the first "@").
    static QStringList emailSuggestions(const QString& typed);

    void updateUIThemeColor() override;
    // Empties the fields (after a sign-out, and once a member signed in).
    void resetTextFileData();

    // The actions.
    void verificationCodeAction();
    void passwordAction();
    void visibleAction();
    void verifyPWVisibleAction();
    void stayCheckAction();
    void signUpAction();
    void forgetAction();
    void sendBoxPressed();
    void chooseSuggestion(const QString& address);
    // The outside providers: a token from the browser sign-in, then the member service; a
    // provider account not tied to an account yet opens the binding sheet. A Google or Microsoft
    // sign-in holds `isGoogleLoging` until the browser answers, at most 0.5 s: a second click in
    // that time opens no second browser page.
    void microsoftAction();
    void googleAction();
    void appleAction();
    void runThirdLogin(thirdLoginType type, const QString& token, ZQSignUpViewModel* model);

    // The optional password a new account may set with its first code sign-in: shown in code
    // mode while the member service said the address may have one (`isVerifyPWSuccess`).
    void checkVerifyPWViewState(bool flag);
    // 6 to 32 characters of the allowed set; false shows the reason under the field.
    bool checkVerifyPWValid(const QString& password);
    // Letters, digits and the punctuation !"#$%&'()*+,-./:;?\ only.
    static bool isValidInput(const QString& password);
    bool isVerifyPWSuccess = false;
    bool isGoogleLoging = false;

    // Host callbacks, each with a list of values (see the window).
    std::function<void(const QVariantList&)> sendCodeBlock;
    std::function<void(const QVariantList&)> signInBlock;
    std::function<void(const QVariantList&)> signFinishBlock;
    // The window's presenter for outside-provider pages; kept for the provider buttons.
    QPointer<QObject> viewController;

    QLabel* signUpLabel = nullptr;
    QPushButton* verificationCodeButton = nullptr;
    QPushButton* passwordButton = nullptr;
    QWidget* selectBox1 = nullptr;
    QWidget* selectBox2 = nullptr;
    QWidget* emailBox = nullptr;
    QLineEdit* emailTextField = nullptr;
    QLabel* emailErrorLabel = nullptr;
    QWidget* verifficationBox = nullptr;
    QLineEdit* verifficationTextField = nullptr;
    QPushButton* sendBox = nullptr;
    QWidget* passwordBox = nullptr;
    QLineEdit* passwordTextField = nullptr;
    QPushButton* visibleButton = nullptr;
    QLabel* passwordErrorLabel = nullptr;
    QWidget* verifyPWView = nullptr;
    QLineEdit* verifyPWNormalField = nullptr;  // plain or masked, as the eye says
    QPushButton* verifyPWStateButton = nullptr;
    QLabel* verifyPWErrorLabel = nullptr;
    QCheckBox* stayCheckButton = nullptr;
    QPushButton* forgetButton = nullptr;
    QPushButton* signUpButton = nullptr;
    QTextBrowser* privacyLabel = nullptr;
    QTextBrowser* pwCreateAccountLabel = nullptr;
    QListWidget* groupView = nullptr;
    QPushButton* microsoftButton = nullptr;
    QPushButton* googleButton = nullptr;
    QPushButton* appleButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ZQSignUpView(QWidget* parent = nullptr);
    void bindViewModel();
    void applyTexts();
    void applyStyles();
    void updateModeUI();
    void updatePasswordVisibility();
    void updateVerifyPasswordVisibility();
    void updateErrorState(bool isEmail);
    void updateSendControl();
    void showEmailGuideGroupViewWithEmail(const QString& email);
    void removeGroupView();
    // False while a provider sign-in holds the buttons; else holds them for 0.5 s.
    bool startProviderGuard();
    // Takes the focus off the field being edited; the window to present on, none when the form
    // is in no window.
    QWidget* endEditing();

    orlo::ObserverToken m_loginSuccess;
};
