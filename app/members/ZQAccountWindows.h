#pragma once

#include "members/ZQUserInfoVCModel.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WaitingView;
class ZQCountdownViewModel;

// The account windows share their look: a title, a message and one or two buttons on a plain
// background that follows the appearance.
class ZQAccountWindowBase : public ZQNBaseWindowController {
    Q_OBJECT
public:
    using ZQNBaseWindowController::ZQNBaseWindowController;
    // Shows the window (loading it the first time) and brings it to the front.
    void showWindow();
    void close();

    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QPushButton* yesButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    QWidget* loadWindow() override;
    // Fills the window's column; the base puts the title and the message first.
    virtual void buildContent(QWidget* window, class QVBoxLayout* column);
    void updateUIThemeColor() override;
    // The row of the two buttons, Cancel first; the cancel button is made only when asked.
    void addButtonRow(QWidget* window, QVBoxLayout* column, bool withCancel);
};

// The shared member prompt: sign-out confirmation, removal warning, restored-account notice.
class ZQMemberPromptWC : public ZQAccountWindowBase {
    Q_OBJECT
public:
    using ZQAccountWindowBase::ZQAccountWindowBase;
    static ZQMemberPromptWC& shared();
    ZQMemberTipType tipType() const { return m_tipType; }
    // Stores the kind and sets its texts at once.
    void setTipType(ZQMemberTipType type);
    void yesButtonAction();
    void cancelButtonAction();

protected:
    void buildContent(QWidget* window, QVBoxLayout* column) override;
    void updateUILanguage() override;

private:
    ZQMemberTipType m_tipType = ZQMemberTipType::signOut;
};

// The removal warning with "Remove Account" and "Cancel".
class ZQCloseAccountWC : public ZQAccountWindowBase {
    Q_OBJECT
public:
    using ZQAccountWindowBase::ZQAccountWindowBase;
    static ZQCloseAccountWC& shared();
    void yesButtonAction();
    void cancelButtonAction();

protected:
    void buildContent(QWidget* window, QVBoxLayout* column) override;
    void updateUILanguage() override;

};

// The identity check by e-mail code before the account is removed. The first showing sends a
// code; the send box sends another once its countdown ended.
class ZQCloseVerificationWC : public ZQAccountWindowBase {
    Q_OBJECT
public:
    using ZQAccountWindowBase::ZQAccountWindowBase;
    static ZQCloseVerificationWC& shared();

    // "Next": the log-off request with the typed code.
    void yesButtonAction();
    void controlTextDidChange();
    void sendBoxPressed();
    // The window's content (tests look at it).
    QLineEdit* verifficationTextField = nullptr;
    QFrame* sendBox = nullptr;
    QLabel* sendLabel = nullptr;
    QLabel* verifficationErrorLabel = nullptr;
    QLabel* subTitleLabel2 = nullptr;
    QPushButton* nextButton = nullptr;
    QPointer<WaitingView> waitingView;

    // The send state of the code.
    QString email;
    QString verificationCode;
    QString passwordErrorMessage;
    QString sendContent;
    bool sendBoxSelect = false;
    // The countdown's tick; tests shorten it.
    int countdownTickMs = 1000;

protected:
    void buildContent(QWidget* window, QVBoxLayout* column) override;
    void windowDidLoad() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sendCode();
    void updateSendArea();
    void setPasswordErrorMessage(const QString& message);
    QPointer<ZQCountdownViewModel> m_countdown;
    bool m_sendHover = false;
};

// The notice that the removal has been submitted; "Got it" refreshes the member and closes.
class ZQCloseApplyWC : public ZQAccountWindowBase {
    Q_OBJECT
public:
    using ZQAccountWindowBase::ZQAccountWindowBase;
    static ZQCloseApplyWC& shared();
    void yesButtonAction();
    QString logOffTime = QStringLiteral("7");

protected:
    void buildContent(QWidget* window, QVBoxLayout* column) override;
    void updateUILanguage() override;

};
