#pragma once

#include "members/ZQSignInViewController.h"
#include "members/ZQUserInfoViewController.h"

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

// The account button at the right of the window's tab strip: the member's initial when signed
// in, a person's outline when not. A click opens the user centre below it for a signed-in
// member and the login window on its sign-in page otherwise.
class ZQAccountButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 28;
    static constexpr int kStripWidth = 44;

    explicit ZQAccountButton(QWidget* parent = nullptr);
    ~ZQAccountButton() override;

    void click();
    ZQUserCenterPopover* popover() const { return m_popover; }

signals:
    // Each click, before the button answers it.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openSignIn();
    QPointer<ZQUserCenterPopover> m_popover;
    orlo::ObserverToken m_memberObserver;
    orlo::ObserverToken m_expandObserver;
};
