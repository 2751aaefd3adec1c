#pragma once

#include "account/ZQMemberCenterResult.h"
#include "account/ZQMemberInfo.h"
#include "widgets/base/ZQNBaseViewController.h"

#include "platform/NotificationCenter.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

class QLabel;
class ComponentListBasicItem;
class ComponentTag;

// Whether a label shows its whole text at its width (4 points of it kept for the margins).
bool zqTextFitsWidth(const QLabel* label);

// The admin-console row: a list row with a cover button that runs `callback`.
class ZQAdminConsoleButtonView : public QWidget {
    Q_OBJECT
public:
    explicit ZQAdminConsoleButtonView(QWidget* parent = nullptr);
    ComponentListBasicItem* button = nullptr;
    QPushButton* actionButton = nullptr;
    std::function<void()> callback;
    void _buttonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// A flat cover button whose press runs `mouseDownCallback` (the press is not tracked); a release
// sends its click.
class ZQUserInfoButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZQUserInfoButton(QWidget* parent = nullptr);
    std::function<void()> mouseDownCallback;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The user centre: who is signed in, the admin console (super administrators), the
// change-password page and sign-out. Each opening makes a new controller.
class ZQUserInfoViewController : public ZQNBaseViewController {
    Q_OBJECT
public:
    using RefreshCallback = std::function<void(bool success, const std::optional<ZQMemberCenterResult>& result)>;

    static constexpr int kPanelWidth = 340;
    static constexpr int kHeaderHeight = 96;
    // The panel's height is this plus the header's bottom constant.
    static constexpr int kPanelHeightBase = 150;

    explicit ZQUserInfoViewController(QObject* parent = nullptr);

    void adminConsoleButtonClick();
    void changePwdButtonClick();
    void buttonClick();
    ComponentListBasicItem* adminConsoleButton() const;
    void reloadMemberInfo(const std::optional<ZQMemberInfoModel>& model);
    void updateRoleTag();
    void updateRoleLayout();

    // Refreshes the member-service user info; the callback is called exactly once.
    static void refreshTokenUserInfoWithCallback(RefreshCallback callback);

    QFrame* headBox = nullptr;
    QLabel* headImage = nullptr;
    QLabel* headNameLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* emailLabel = nullptr;
    ComponentTag* roleTagView = nullptr;
    ZQAdminConsoleButtonView* adminConsoleButtonView = nullptr;
    ComponentListBasicItem* changePwdButton = nullptr;
    ZQUserInfoButton* changePwdActionButton = nullptr;
    ComponentListBasicItem* button = nullptr;
    ZQUserInfoButton* buttonActionButton = nullptr;
    int headBoxHeightConst = kHeaderHeight;
    int headBoxBottomConst = 54;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

private:
    void layoutPanel();
    void openWithWebToken(const QString& action, void (*open)(const std::optional<QString>&));
};

// The popover of the user centre: a popup frame below the account button that closes on a
// click outside it and on "CloseMenuNotification".
class ZQUserCenterPopover : public QFrame {
    Q_OBJECT
public:
    // Opens a new popover with a new controller below the anchor.
    static ZQUserCenterPopover* showBelow(QWidget* anchor);
    ZQUserInfoViewController* controller() const { return m_controller; }

private:
    explicit ZQUserCenterPopover(QWidget* anchor);
    ZQUserInfoViewController* m_controller = nullptr;
    orlo::ObserverToken m_closeObserver;
};
