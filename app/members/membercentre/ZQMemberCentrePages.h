#pragma once

#include "members/membercentre/ZQSignUpViewModel.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The right half of the member-centre window: one content view at a time, and a signal when it
// is replaced, so that the window knows which page is shown.
class ZQMemberBox : public QWidget {
    Q_OBJECT
public:
    explicit ZQMemberBox(QWidget* parent = nullptr);
    QWidget* contentView() const { return m_content; }
    // The previous content leaves the box (and is deleted unless it is `view`'s own parent chain).
    void setContentView(QWidget* view);

signals:
    void contentViewChanged(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
};

// What the member-centre pages share: the model they own, the restyle on a theme change, the
// fields' frames and error lines, the waiting view and the fading page switch.
class ZQMemberCentrePage : public QWidget {
    Q_OBJECT
public:
    ~ZQMemberCentrePage() override;

    ZQSignUpViewModel* viewModel() const { return m_viewModel; }
    // The page takes the model over (a model handed on from the previous page too).
    void setViewModel(ZQSignUpViewModel* model);

    // Restyles the page; every appearance change runs it again.
    virtual void updateUIThemeColor() = 0;

    // Replaces `current` in its container by `target`: 0.3 s fade-out, then 0.3 s fade-in.
    static void switchPage(QWidget* current, QWidget* target);
    // The waiting view over the page's window, at most one.
    static void showWaitingView(QWidget* inWindowOf);
    static void removeWaitingView(QWidget* inWindowOf);
    static bool hasWaitingView(QWidget* inWindowOf);

    // Colours: the app's catalogue entry, else the fallback (dark-mode aware for the surfaces).
    static QColor color(const char* name, const QColor& fallback);
    static QColor surfaceColor();
    static QColor titleTextColor();
    static void setBorder(QWidget* box, const QColor& color, int width = 1);
    static void setFill(QWidget* box, const QColor& color);
    static void setTextColor(QWidget* widget, const QColor& color);

protected:
    explicit ZQMemberCentrePage(QWidget* parent = nullptr);
    // Made once the subclass is whole: restyles on every theme change from then on.
    void observeAppearance();

    // Builders of the common parts.
    QLabel* makeTitle();
    QWidget* makeFieldBox(QLineEdit** field, const QString& objectName);
    // An empty box painted like a field's frame (setBorder, setFill).
    QWidget* makeFramedBox(const QString& objectName);
    QLabel* makeErrorLabel(const QString& objectName);
    QPushButton* makeFilledButton(const QString& objectName);
    QPushButton* makeLinkButton(const QString& objectName);
    void styleTitle(QLabel* title);
    void styleFilledButton(QPushButton* button, const QString& title);
    void styleLinkButton(QPushButton* button, const QString& title);
    void styleErrorLine(QLabel* label, QWidget* box, const QString& message);
    // The send box: the seconds left on grey while counting, else Send or Resend on blue.
    static void styleSendBox(QPushButton* sendBox, const ZQSignUpViewModel* model);

private:
    QPointer<ZQSignUpViewModel> m_viewModel;
    ZQAppearanceHooks m_hooks;
};

// The first reset page: the account's e-mail.
class ZQForgotPasswordView : public ZQMemberCentrePage {
    Q_OBJECT
public:
    static ZQForgotPasswordView* makeView(ZQSignUpViewModel* model, QWidget* container);

    void updateUIThemeColor() override;
    void nextButtonAction();
    void backButtonAction();

    QLabel* resetPasswordsLabel = nullptr;
    QWidget* emailBox = nullptr;
    QLineEdit* emailTextField = nullptr;
    QLabel* emailErrorLabel = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* backButton = nullptr;

private:
    explicit ZQForgotPasswordView(QWidget* parent = nullptr);
    void bindViewModel();
    void showError();
};

// The second reset page: the code sent by e-mail, with its resend countdown.
class ZQEnterVerificationCodeView : public ZQMemberCentrePage {
    Q_OBJECT
public:
    static ZQEnterVerificationCodeView* makeView(ZQSignUpViewModel* model, QWidget* container);

    // Restyles only: the code was asked for once, when the page was made.
    void updateUIThemeColor() override;
    void nextButtonAction();
    void backButtonAction();
    void sendBoxPressed();

    QLabel* resetPasswordsLabel = nullptr;
    QLabel* tipLabel = nullptr;
    QWidget* verifficationBox = nullptr;
    QLineEdit* verifficationTextField = nullptr;
    QPushButton* sendBox = nullptr;
    QLabel* verifficationErrorLabel = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* backButton = nullptr;

private:
    explicit ZQEnterVerificationCodeView(QWidget* parent = nullptr);
    void bindViewModel();
    void updateSendDisplay();
    void showError();
};

// The last reset page: the new password.
class ZQEnterNewPasswordView : public ZQMemberCentrePage {
    Q_OBJECT
public:
    static constexpr int kMaxPasswordLength = 30;
    static ZQEnterNewPasswordView* makeView(ZQSignUpViewModel* model, QWidget* container);

    void updateUIThemeColor() override;
    void visibleAction();
    void finishAction();

    QLabel* resetPasswordsLabel = nullptr;
    QWidget* passwordBox = nullptr;
    QLineEdit* passwordTextField = nullptr;
    QPushButton* visibleButton = nullptr;
    QLabel* passwordErrorLabel = nullptr;
    QPushButton* finshButton = nullptr;

private:
    explicit ZQEnterNewPasswordView(QWidget* parent = nullptr);
    void bindViewModel();
    void updateVisibility();
    void switchToSignIn();
};
