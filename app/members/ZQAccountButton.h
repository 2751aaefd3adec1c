#pragma once

#include "members/ZQSignInViewController.h"
#include "members/ZQUserInfoViewController.h"

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

// The account button at the right of the window's tab strip: the member's initial when signed
// in, a person's outline when not. A click opens the user centre below it for a signed-in
// member and the sign-in page otherwise.
class ZQAccountButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 28;
    static constexpr int kStripWidth = 44;

    explicit ZQAccountButton(QWidget* parent = nullptr);
    ~ZQAccountButton() override;

    void click();
    ZQUserCenterPopover* popover() const { return m_popover; }
    // The window of the sign-in page, when open.
    QWidget* signInWindow() const { return m_signInWindow; }
    ZQSignInViewController* signInPage() const { return m_signInPage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openSignIn();
    QPointer<ZQUserCenterPopover> m_popover;
    QPointer<QWidget> m_signInWindow;
    QPointer<ZQSignInViewController> m_signInPage;
    orlo::ObserverToken m_memberObserver;
    orlo::ObserverToken m_expandObserver;
};
