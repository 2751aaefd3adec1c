#pragma once

#include "members/membercentre/ZQMemberCentrePages.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>

class QRadioButton;

enum class thirdLoginViewType : int { bind = 0, verify = 1 };

// The small result sheet of the binding: a tick or a cross, a title, a message and OK.
class ThirdLoginTipWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ThirdLoginTipWindowController(QObject* parent = nullptr);

    void update(bool isError, const QString& title, const QString& subTitle);
    void refreshUI();
    void buttonAction();
    void updateUIThemeColor() override { refreshUI(); }
    void updateUILanguage() override { refreshUI(); }

    QLabel* iconImage = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QPushButton* doneButton = nullptr;
    bool isError = false;
    // loginTipWCDidFinish: OK was pressed (before the sheet ends).
    std::function<void(ThirdLoginTipWindowController*)> loginTipWCDidFinish;

protected:
    void initContentView() override;
};

// The binding page: tie the provider sign-in to an existing account (a code goes to its e-mail)
// or make a new account from it.
class ZQThirdLoginBindView : public ZQMemberCentrePage {
    Q_OBJECT
public:
    explicit ZQThirdLoginBindView(QWidget* parent = nullptr);

    void updateUIThemeColor() override { refreshUI(); }
    void refreshUI();
    void updateState();
    void oldRadioAction();
    void newRadioAction();
    void nextAction();
    void backAction();
    void showTip(bool isError, const QString& title, const QString& subTitle);
    void loginTipWCDidFinish(ThirdLoginTipWindowController* sheet);
    // The address pattern of the existing-account field.
    static bool isBindableEmail(const QString& text);

    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QLabel* noteLabel = nullptr;
    QWidget* oldUserView = nullptr;
    QLabel* oldUserLabel = nullptr;
    QRadioButton* oldUserCheckbox = nullptr;
    QLineEdit* oldUserInput = nullptr;
    QWidget* newUserView = nullptr;
    QRadioButton* newUserCheckbox = nullptr;
    QLabel* newUserLabel = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* backButton = nullptr;
    bool isNewUser = false;
    ThirdLoginTipWindowController* tipWC = nullptr;

    // The delegate: loginBindViewDidBack: and loginBindDidVerifySuccess:.
    std::function<void()> loginBindViewDidBack;
    std::function<void()> loginBindDidVerifySuccess;

private:
    bool networkGuard();
};

// The verification page: the six-character code mailed to the chosen account.
class ThirdLoginVerifyView : public ZQMemberCentrePage {
    Q_OBJECT
public:
    explicit ThirdLoginVerifyView(QWidget* parent = nullptr);

    void updateUIThemeColor() override { refreshUI(); }
    void refreshUI();
    void updateVerifyButton();
    void verifyAction();
    void backAction();
    // The field keeps digits and what lies between them, six characters at most.
    static QString cleanedCode(const QString& text);

    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QLabel* infoLabel = nullptr;
    QWidget* verifyBox = nullptr;
    QLineEdit* verifyInput = nullptr;
    QPushButton* verifyButton = nullptr;
    QPushButton* backButton = nullptr;

    std::function<void()> loginVerifyViewDidBack;
    // loginVerifyViewDidVerify::: the flag and {"info": "success" | "invalid code" | "failed"}.
    std::function<void(bool success, const QVariantMap& info)> loginVerifyViewDidVerify;

private:
    void resultStep(std::optional<bool> success, const QList<ZQMemberCenterResult>& results);
};

// The binding window, a sheet over the member-centre window: the binding page, then the
// verification page, and the result sheet. Closing it forgets it: the next opening is fresh.
class ThirdLoginBindWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static ThirdLoginBindWindowController* currentWC();
    static bool hasCurrentWC();
    // Opens it as a sheet on `parent` (the main window when none).
    static void beginSheet(QWidget* parent);

    void refreshUI();
    void showCurrentPage();
    void closeBinding();
    void showVerifyResult(bool success, const QString& info);
    void updateUIThemeColor() override { refreshUI(); }
    void updateUILanguage() override { refreshUI(); }

    QPushButton* closeButton = nullptr;
    QWidget* contendView = nullptr;
    QWidget* contentBox = nullptr;
    thirdLoginViewType viewType = thirdLoginViewType::bind;
    ZQThirdLoginBindView* loginBindView = nullptr;
    ThirdLoginVerifyView* loginVerifyView = nullptr;
    ThirdLoginTipWindowController* loginTipWC = nullptr;

protected:
    void initContentView() override;

private:
    explicit ThirdLoginBindWindowController(QObject* parent = nullptr);
    void windowWillClose();
    void loginTipWCDidFinish(ThirdLoginTipWindowController* sheet);
};
