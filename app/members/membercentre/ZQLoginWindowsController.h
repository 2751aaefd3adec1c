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
    // Opens the first promotion's link (a web page only) in the app's language.
    void leftButtonAction();
    void closeAction();
    // While the window shows it floats above other windows only as long as the app is active.
    void applicationStateChanged(Qt::ApplicationState state);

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
    void stopFollowingTheApplication();

    QWidget* m_window = nullptr;
    orlo::ObserverToken m_loginSuccess;
    orlo::ObserverToken m_logoutSuccess;
    QMetaObject::Connection m_stateConnection;
};
