/*
 * Holds together the sign-up form's widgets, its requests to the server and its inline errors in
 * one controller. Typing, focus changes, key commands and region choices come in through the three
 * component delegate interfaces, which the controller implements itself. The region code is shared
 * state: it decides whether the job title or the phone number belongs to the form. Requests hand
 * their results to callbacks, and an optional tip model accompanies the e-mail errors. The owner
 * is reached through the function members and the notification.
 */
#pragma once

#include "members/login/ZQLoginBaseViewController.h"
#include "members/signup/ZQSignUpTipModel.h"

#include "account/ZQRequestServer.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentPasswordView.h"
#include "selects/ComponentSelect.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// Pointers need no more than these forward declarations; a source file that calls into one of the
// classes has to include its header.
class QLabel;
class QScrollArea;
class QTextBrowser;
class ComponentButton;
class ZQLoginPasswordTipView;
class ZQSignUpNumberView;
class ZQVerificationCodeSendView;

// Posted after a completed registration, two seconds after the success notice; no object.
inline const QString ZQSignUpSuccessNotification = QStringLiteral("ZQSignUpSuccessNotification");

// The page on which a person registers a team as its super administrator: company, website,
// name, job title (Japan) or phone number (elsewhere), business e-mail with a mailed six-digit
// code, password and region. It checks while the user types, enables the submit button only
// for a complete form and ends, after a registration, signed in.
class ZQSignUpViewController : public ZQLoginBaseViewController,
                               public ComponentInputDelegate,
                               public ComponentPasswordViewDelegate,
                               public ComponentSelectDelegate {
    Q_OBJECT
public:
    // The left box takes 464 of the 884 pixels and leaves 420 beside it. A 326 pixel column leaves
    // 138 of the left box free, so a wider column must still fit within 464.
    static constexpr int kPageWidth = 884;
    static constexpr int kPageHeight = 600;
    static constexpr int kLeftBoxWidth = 464;
    static constexpr int kColumnWidth = 326;

    explicit ZQSignUpViewController(QObject* parent = nullptr);
    ~ZQSignUpViewController() override;

    // The owner assigns these three. Calling an empty std::function throws std::bad_function_call,
    // so test each one before the call.
    std::function<void()> continueBlock;
    std::function<void(const QVariantList&)> linkBlock;
    std::function<void()> finishBlock;

    // These strings are compared as text, so a link written into a page must match its constant to
    // the letter; use the constant and do not retype it.
    const QString pricacyString = QStringLiteral("action://pricacy");
    const QString serviceString = QStringLiteral("action://service");
    const QString signInActionString = QStringLiteral("action://signIn");
    const QString ssoSignInActionString = QStringLiteral("action://ssoSignIn");
    QString countryCode() const { return m_countryCode; }
    // Returns a reference to the member, not a copy: it shows later changes and must not outlive
    // the page. Test the optional before reading it.
    const std::optional<ZQSignUpTipModel>& tipModel() const { return m_tipModel; }
    // Worked out from the code at each call, so there is no second flag to keep in step. The match
    // is exact: "JP" gives true, while "jp" or an empty code gives false and so selects the phone
    // number.
    bool isJapan() const { return m_countryCode == QLatin1String("JP"); }

    // The variable distances of the form, which applyLayout() puts into effect.
    qreal emailBottomConst = 16;
    // Assigning one of these distances moves nothing by itself; call applyLayout() after the last
    // change.
    qreal sendBoxWidthConst = 50;
    qreal pwdTipHeightConst = 0;
    qreal pwdBottomConst = 16;
    qreal jobErrorLeading = 0;

    // Static, so it works from the link text alone and has no page whose link constants it could
    // read.
    static int linkAction(const QString& link);
    void resetUI();
    void reloadBottomText() { updateBottomText(); }

    // Requests (the console service).
    void sendVerifyCode();
    // The completion's model may be empty, so test it before use. The function is taken by value,
    // which lets the check keep it until a reply arrives.
    void checkEmail(bool showError, std::function<void(bool, const std::optional<ZQRequestResultModel>&)> completion);
    void okButtonClick();
    // This request and the next are static and have no page of their own. A completion that
    // captures a page must make sure the page still exists when it runs.
    static void requestVerifyCode(const QString& email, ZQRequestServer::Callback completion);
    static void requestValidEmail(const QString& email, ZQRequestServer::Callback completion);
    // The pause between the success notice and the notification (two seconds unless set).
    void setFinishDelay(int milliseconds) { m_finishDelay = milliseconds; }

    // Inline errors and the states that follow them.
    void showCompanyNameError(const QString& message, bool show);
    void showCompanyWebsiteError(const QString& message, bool show);
    void showNameError(const QString& message, bool show);
    void showJobOrPhoneError(const QString& message, bool show);
    void showCodeError(const QString& message, bool show);
    void showPasswordError(const QString& message, bool show);
    // The two flags stand side by side and have the same type, so the compiler accepts them
    // swapped: isTip comes first, then show.
    void showEmailError(bool isTip, bool show, const std::optional<ZQSignUpTipModel>& tip, const QString& message);
    void hideEmailError();
    void refreshEmailErrorState();
    void refreshPasswordErrorState();
    void refreshJobOrPhoneErrorState();
    void showPasswordTip(bool show);
    void updateSubmitButtonState();
    void updateSendCodeButtonState();
    void updateSendBoxWidth();
    void adjustScrollPosition();
    void applyLayout();

    // The region list and the texts with links.
    void reloadCountryList();
    void updateJobOrPhoneField();
    void chooseCountry(const QString& code);
    void updatePrivacyText();
    void updateBottomText();
    void updateEmailExistTipText();
    bool textViewClickedOnLink(const QString& link);
    void gooleLoginAction() override;
    void appleLoginAction() override;
    void microLoginAction() override;
    void setupUI() override;

    // The job-or-phone input for the region now.
    ComponentInput* jobOrPhoneInput() const;

    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;
    bool componentInputDoCommandBy(ComponentInput* input, ComponentTextField* field, TextEditingCommand command) override;
    void componentPasswordViewDidChanged(ComponentPasswordView* input) override;
    void componentPasswordViewDidEndEditing(ComponentPasswordView* input) override;
    bool componentPasswordViewDoCommandBy(ComponentPasswordView* input, QLineEdit* field, TextEditingCommand command) override;
    void componentSelectDidMouseDown(ComponentSelect* select, QMouseEvent* event) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                      std::shared_ptr<ComponentInputProperty> search) override;

    // The widget pointers from here on start null, so code that can run before the views are built
    // must test them.
    QWidget* leftBox = nullptr;
    QScrollArea* scrollView = nullptr;
    QWidget* form = nullptr;
    QLabel* titleLabel = nullptr;
    QWidget *box = nullptr, *box2 = nullptr, *box3 = nullptr, *box4 = nullptr, *box5 = nullptr, *box6 = nullptr,
            *box8 = nullptr, *codeBox = nullptr, *sendBox = nullptr, *pwdTipBox = nullptr, *otherLoginBox = nullptr;
    ComponentInput *userNameTextF = nullptr, *companyNameTextF = nullptr, *companyWebsiteTextF = nullptr,
                   *jobTextF = nullptr, *emailTextF = nullptr, *codeTextF = nullptr;
    ZQSignUpNumberView* numberView = nullptr;
    ComponentPasswordView* pwdTextF = nullptr;
    ComponentSelect* countrySelect = nullptr;
    ZQVerificationCodeSendView* codeSendView = nullptr;
    ZQLoginPasswordTipView* pwdTipView = nullptr;
    QLabel *companyNameErrorLabel = nullptr, *companyWebsiteErrorLabel = nullptr, *nameErrorLabel = nullptr,
           *jobErrorLabel = nullptr, *codeErrorLabel = nullptr, *emailErrorLabel = nullptr, *pwdErrorLabel = nullptr;
    QTextBrowser *privacyTextView = nullptr, *bottomTextView = nullptr, *emailErrorTextView = nullptr;
    ComponentButton* okBtn = nullptr;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;

private:
    // The caller supplies label and input separately; they must belong to the same field, which
    // the compiler cannot check.
    void showFieldError(QLabel* label, ComponentInput* input, const QString& message, bool show);
    void refreshInput(ComponentInput* input, QLabel* label);
    void showExistingAccountTip();
    void thirdLogin(thirdLoginType provider, const QString& event);
    void showPlainEmailError(const QString& key);
    void clearFirstResponder();
    // Success and model are separate: a true success does not promise a model, so test the
    // optional first.
    void readRegistrationReply(bool success, const std::optional<ZQRequestResultModel>& model);
    // Returns the map by value, so typing after the call does not alter a body already built.
    QVariantMap registrationBody() const;
    QString text(ComponentInput* input) const;

    // A plain string that signals no change: code that sets it must also bring the job-or-phone
    // field up to date.
    QString m_countryCode;
    int m_finishDelay = 2000;
    std::optional<ZQSignUpTipModel> m_tipModel;
};
