#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QPushButton;
class ZQGradientLabel;
class ZQGradientView;
struct ZQAdvertisementItemInfo;
struct ZQRequestResultModel;

// When the beta invitation's pop-up and menu item are offered, from the promotion content's
// "betaGift2025" entry, and the bookkeeping of the pop-up's closes.
class ZQBetaInvitationTools {
public:
    static inline const QString kLastCloseTimeKey = QStringLiteral("BetaInvitationPopLastCloseTimeKey");
    static inline const QString kCloseCountKey = QStringLiteral("BetaInvitationPopCloseCountKey");
    static inline const QString kDidClickDownloadNotification = QStringLiteral("BetaDidClickDownloadNotificationName");
    static inline const QString kPopDidClickCloseNotification = QStringLiteral("BetaPopDidClickCloseNotificationName");

    static std::optional<ZQAdvertisementItemInfo> betaGiftItem();
    static bool canShowPopWindow();
    static bool canShowPopWindowByCloseDate();
    static bool canShowGiftMenu();
    static void resetCloseCountIfNewDay();
    static void increaseCloseCount();
    // A close of the pop-up or a click on the download button: this run and today are done.
    static void recordClose();
    // Whether the beta edition is installed: its desktop file among the applications.
    static bool checkBetaAppIsDownload();
    static inline bool closedInThisSession = false;
};

// The member server's beta configuration.
struct ZQBetaInvitationInfoModel {
    bool isValid = false;
    std::optional<QString> endDate;
    qint64 aiPoints = 0;
    // Unknown keys are ignored; a value of the wrong type leaves the default.
    static ZQBetaInvitationInfoModel modelWith(const std::optional<QJsonObject>& dict);
};

// Picture, gradient title and subtitle at the top of the invitation.
class ZQBetaInvitationHeaderView : public QWidget {
public:
    explicit ZQBetaInvitationHeaderView(QWidget* parent = nullptr);
    QLabel* iv = nullptr;
    ZQGradientLabel* label = nullptr;
    QLabel* label2 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

enum class ZQBetaInvitationButtonState : int { normal = 0, hover = 1, down = 2 };

// The download button: a gradient, a solid colour under the pointer, darker while pressed.
class ZQBetaInvitationButtonView : public QWidget {
public:
    explicit ZQBetaInvitationButtonView(QWidget* parent = nullptr);
    ZQGradientView* gradientV = nullptr;
    QWidget* backGroundView = nullptr;
    QLabel* iv = nullptr;
    QLabel* label = nullptr;
    ZQBetaInvitationButtonState state = ZQBetaInvitationButtonState::normal;
    std::function<void()> itemClick;
    void updateStateAppearance();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The picture and the two-line signature at the bottom.
class ZQBetaInvitationFooterView : public QWidget {
public:
    explicit ZQBetaInvitationFooterView(QWidget* parent = nullptr);
    QLabel* iv = nullptr;
    QLabel* label = nullptr;
    QLabel* label2 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The invitation window: texts, the gift line (AI credits from the member server) and the
// download button.
class ZQBetaInvitationWindowController : public ZQNBaseWindowController {
public:
    static inline const QString kBetaConfigPath = QStringLiteral("/member-system-sso/auth/getBetaConfig");

    static ZQBetaInvitationWindowController& shared();

    void showInvitation();
    void updateUIThemeColor() override;
    void updateGiftText();
    void requestBetaConfig();
    void applyBetaConfig(const std::optional<ZQRequestResultModel>& result);
    void downloadBeta();

    QFrame* headerBox = nullptr;
    QFrame* buttonBox = nullptr;
    QFrame* footerBox = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QLabel* subTtileLabel2 = nullptr;
    QLabel* tipLabel = nullptr;
    ZQBetaInvitationHeaderView* headerView = nullptr;
    ZQBetaInvitationButtonView* buttonView = nullptr;
    ZQBetaInvitationFooterView* footerView = nullptr;
    std::optional<ZQBetaInvitationInfoModel> model;
    // Told when a configuration reply has been applied (tests).
    std::function<void()> configApplied;

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;
};

// The small picture over the upper right of a document window: a click opens the invitation,
// its close button counts as a close.
class ZQBetaInvitationPopWindow : public QWidget {
public:
    explicit ZQBetaInvitationPopWindow(QWidget* parent = nullptr);
    QWidget* popView = nullptr;
    QLabel* label = nullptr;
    QPushButton* clickArea = nullptr;
    QPushButton* closeButton = nullptr;
    void buttonAction();
    void closeButtonAction();
    // Where it stands over a document window of this frame (y down): 8 in from the right,
    // 164 below the top.
    static QPoint placement(const QRect& documentFrame, const QSize& size);
};
