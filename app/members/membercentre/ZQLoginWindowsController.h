#pragma once

#include "members/membercentre/ZQSignUpView.h"

#include "platform/NotificationCenter.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

// The member-centre login window: the sign-in form (or a password-reset page in its place) on
// the right, a picture on the left that may be a promotion's. It closes once a member is in.
class ZQLoginWindowsController : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 880;
    static constexpr int kHeight = 600;
    static constexpr int kLeftWidth = 420;

    static ZQLoginWindowsController& shared();
    // The AI tools open this window when a request finds no signed-in member (or code 304).
    static void installForAITools();
    explicit ZQLoginWindowsController(QObject* parent = nullptr);
    ~ZQLoginWindowsController() override;

    QWidget* window() const { return m_window; }
    void showWindow();
    void reloadContent();
    void updateLeftPanel();
    void leftButtonAction();
    void closeAction();

    // The picture the left side shows when no promotion has one.
    static QImage localLeftImage();

    QLabel* leftImageView = nullptr;
    QLabel* leftsubImageView = nullptr;
    QLabel* leftsubLabel = nullptr;
    ZQMemberBox* rightBox = nullptr;
    QPointer<ZQSignUpView> signUpView;
    ZQSignUpViewModel* viewModel = nullptr;

private:
    void contentViewChanged(QWidget* view);

    QWidget* m_window = nullptr;
    orlo::ObserverToken m_loginSuccess;
    orlo::ObserverToken m_logoutSuccess;
};
