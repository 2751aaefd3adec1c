/*
 * Builds the account panel and the popup frame that shows it below a button. loadView makes the
 * widgets, viewDidLoad fills them from the shared ZQMemberInfo, and the answer to a member request
 * fills them again. reloadMemberInfo leads through updateRoleLayout and updateRoleTag, which both
 * run layoutPanel, so height and rows follow the role. Clicks land on transparent buttons laid
 * over the rows; a reply may come after the panel has closed, so replies that touch its widgets
 * check a QPointer first.
 */
#include "members/ZQUserInfoViewController.h"

#include "account/ZQMemberCenterManager.h"
#include "account/ZQRequestServer.h"
#include "members/ZQUserInfoVCModel.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQTools.h"
#include "widgets/ZQAppFonts.h"
#include "tools/extensions/ZQViewExtensions.h"

#include "controls/ComponentTag.h"
#include "navigation/ComponentListBasicItem.h"
#include "platform/NotificationCenter.h"
#include "theme/ComponentLibrary.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

QColor themeColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QLatin1String(key));
}

// Takes a size stored as a number or as text: the string "12" gives 12, while "12px" does not
// parse and gives the fallback, as an absent value does.
qreal themeValue(const char* key, qreal fallback)
{
    const std::optional<QJsonValue> value = ComponentLibrary::shared()->getComponentValueFromKey(QLatin1String(key));
    if (value && value->isDouble())
        return value->toDouble();
    if (value && value->isString()) {
        bool ok = false;
        const double number = value->toString().toDouble(&ok);
        if (ok)
            return number;
    }
    return fallback;
}


void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Each call makes a new property object. The rows must not share one, because updateUILanguage
// writes a different text into each row's properties.
std::shared_ptr<ComponentListBasicItemProperty> rowProperty(const std::optional<QImage>& rightIcon = std::nullopt)
{
    return std::make_shared<ComponentListBasicItemProperty>(ComponentSize::m, ComponentState::normal, QString(), std::nullopt,
                                                            rightIcon, false, false);
}

void makeCover(QPushButton* cover)
{
    cover->setFlat(true);
    cover->setText(QString());
    cover->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    cover->setCursor(Qt::PointingHandCursor);
}

const QString kNoNetwork = QStringLiteral("Please make sure your internet connection is available.");

}  // namespace

bool zqTextFitsWidth(const QLabel* label)
{
    // A null label counts as fitting. With a width of 104, a text 100 wide fits and one 101 wide
    // does not.
    if (!label)
        return true;
    const QFontMetrics metrics(label->font());
    return label->width() - 4 >= metrics.horizontalAdvance(label->text());
}

// --- the admin-console row ---

ZQAdminConsoleButtonView::ZQAdminConsoleButtonView(QWidget* parent) : QWidget(parent)
{
    // The widget is still hidden, so Qt holds the resize event back until just before it is shown;
    // by then both children that resizeEvent uses exist.
    resize(200, 30);
    button = new ComponentListBasicItem(this);
    button->setProperties(rowProperty());
    actionButton = new QPushButton(this);
    makeCover(actionButton);
    actionButton->setObjectName(QStringLiteral("adminConsoleActionButton"));
    connect(actionButton, &QPushButton::clicked, this, &ZQAdminConsoleButtonView::_buttonClick);
}

void ZQAdminConsoleButtonView::_buttonClick()
{
    if (callback)
        callback();
}

void ZQAdminConsoleButtonView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    button->setGeometry(rect());
    actionButton->setGeometry(rect());
    actionButton->raise();
}

// --- the cover button that reports a press ---

ZQUserInfoButton::ZQUserInfoButton(QWidget* parent) : QPushButton(parent)
{
    makeCover(this);
}

// The base class is not called, so a mouse press does not put the button into its down state, and
// the base release handler then sends no click of its own.
void ZQUserInfoButton::mousePressEvent(QMouseEvent* event)
{
    if (mouseDownCallback)
        mouseDownCallback();
    event->accept();
}

void ZQUserInfoButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    // The click is sent by hand, once for each left release inside the button. Dragging off before
    // letting go cancels it, and other mouse buttons do nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// --- the panel ---

ZQUserInfoViewController::ZQUserInfoViewController(QObject* parent) : ZQNBaseViewController(parent) {}

QWidget* ZQUserInfoViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ZQUserInfoViewController"));
    view->setFixedWidth(kPanelWidth);
    view->setAutoFillBackground(true);
    headBox = new QFrame(view);
    headBox->setObjectName(QStringLiteral("headBox"));
    headImage = new QLabel(headBox);
    headImage->setAlignment(Qt::AlignCenter);
    headImage->setGeometry(16, 24, 48, 48);
    headNameLabel = new QLabel(headImage);
    headNameLabel->setAlignment(Qt::AlignCenter);
    headNameLabel->setGeometry(headImage->rect());
    headNameLabel->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 28));
    nameLabel = new QLabel(headBox);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    emailLabel = new QLabel(headBox);
    emailLabel->setObjectName(QStringLiteral("emailLabel"));
    roleTagView = new ComponentTag(headBox);
    auto tag = std::make_shared<ComponentTagProperty>(ComponentTagType::primary, ComponentSize::s, ComponentState::normal,
                                                      false, QStringLiteral("Admin"));
    roleTagView->setProperties(tag);
    adminConsoleButtonView = new ZQAdminConsoleButtonView(view);
    QPointer<ZQUserInfoViewController> weak = this;
    adminConsoleButtonView->callback = [weak] {
        if (weak)
            weak->adminConsoleButtonClick();
    };
    changePwdButton = new ComponentListBasicItem(view);
    changePwdButton->setProperties(rowProperty());
    // The cover is a child of its row; layoutPanel finds it there by type, so a row should hold
    // just one.
    changePwdActionButton = new ZQUserInfoButton(changePwdButton);
    changePwdActionButton->setObjectName(QStringLiteral("changePwdActionButton"));
    connect(changePwdActionButton, &QPushButton::clicked, this, &ZQUserInfoViewController::changePwdButtonClick);
    button = new ComponentListBasicItem(view);
    button->setProperties(rowProperty());
    buttonActionButton = new ZQUserInfoButton(button);
    buttonActionButton->setObjectName(QStringLiteral("buttonActionButton"));
    connect(buttonActionButton, &QPushButton::clicked, this, &ZQUserInfoViewController::buttonClick);
    return view;
}

void ZQUserInfoViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    adminConsoleButtonView->hide();
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameLabel->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Bold"), 16));
    emailLabel->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 13));
    emailLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headBox->setStyleSheet(QString());
    // The cached member is shown first, so the panel has content and a height before the request
    // answers.
    reloadMemberInfo(ZQMemberInfo::shared().model);
    QWidget* panel = view();
    ZQViewExtensions::beginLoading(panel);
    QPointer<ZQUserInfoViewController> weak = this;
    ZQMemberInfo::GetMemberInfoWithCallback([weak](bool success, const std::optional<ZQRequestResultModel>&) {
        if (!weak)
            return;
        ZQViewExtensions::endLoading(weak->view());
        if (success)
            weak->reloadMemberInfo(ZQMemberInfo::shared().model);
    });
}

// The rows are counted up from the bottom edge, 32 high with 4 between them. For a super
// administrator the height is 150 + 90 = 240 and the rows start at 120, 156 and 192. Otherwise it
// is 150 + 54 = 204, with two rows at 120 and 156; the admin row then falls at 84, over the header
// box that ends at 112, so it must stay hidden.
void ZQUserInfoViewController::layoutPanel()
{
    QWidget* panel = view();
    const int height = kPanelHeightBase + headBoxBottomConst;
    panel->setFixedHeight(height);
    const int inner = kPanelWidth - 32;
    headBox->setGeometry(16, 16, inner, headBoxHeightConst);
    button->setGeometry(16, height - 16 - 32, inner, 32);
    changePwdButton->setGeometry(16, height - 52 - 32, inner, 32);
    adminConsoleButtonView->setGeometry(16, height - 88 - 32, inner, 32);
    for (ComponentListBasicItem* row : {changePwdButton, button}) {
        QWidget* cover = row->findChild<ZQUserInfoButton*>();
        cover->setGeometry(row->rect());
        cover->raise();
    }
    // The name takes what the tag leaves; the tag sits 8 to the right of it.
    roleTagView->reloadData();
    const int tagWidth = int(roleTagView->properties()->propertyInfo->viewWidth + 0.5);
    const int nameLeft = 76;
    // The inner width is 308, so the name may take 308 - 76 - 12 - 8 = 212 less the tag's width; a
    // tag of 42 leaves 170.
    const int nameMax = inner - nameLeft - 12 - 8 - tagWidth;
    // The 4 added here is the 4 that zqTextFitsWidth takes off, so a name that is not cut short
    // passes that check.
    const int nameWidth = std::min(nameMax, QFontMetrics(nameLabel->font()).horizontalAdvance(nameLabel->text()) + 4);
    nameLabel->setGeometry(nameLeft, 20, std::max(0, nameWidth), 28);
    // QRect::right() is one less than the true edge, hence the 1: a name at 76 that is 100 wide
    // has right() 175, and the tag starts at 184.
    roleTagView->setGeometry(nameLabel->geometry().right() + 1 + 8, 24, tagWidth, 20);
    emailLabel->setGeometry(nameLeft, 52, inner - nameLeft - 12, 20);
}

// Fills the panel from the given model, except for the avatar and the role, which come from the
// shared member state. Without a model the name and email are empty.
void ZQUserInfoViewController::reloadMemberInfo(const std::optional<ZQMemberInfoModel>& model)
{
    const ZQMemberInfo& info = ZQMemberInfo::shared();
    if (!info.userAvatar.isNull()) {
        headNameLabel->hide();
        headImage->setPixmap(QPixmap::fromImage(info.userAvatar).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        headNameLabel->show();
    }
    const QString email = model ? model->email.value_or(QString()) : QString();
    headNameLabel->setText(email.isEmpty() ? QStringLiteral("N") : email.left(1).toUpper());
    const QString name = model ? model->fullName.value_or(QString()) : QString();
    nameLabel->setText(name);
    emailLabel->setText(email);
    updateRoleLayout();
    headBoxHeightConst = kHeaderHeight;
    updateRoleTag();
    // Comes last, because the check needs the final width of the name, which depends on the tag's
    // width.
    nameLabel->setToolTip(zqTextFitsWidth(nameLabel) ? QString() : name);
}

void ZQUserInfoViewController::updateRoleLayout()
{
    const bool superAdmin = ZQMemberInfo::shared().roleType() == ZQMembeRoleType::superAdmin;
    adminConsoleButtonView->setVisible(superAdmin);
    headBoxBottomConst = superAdmin ? 90 : 54;
    layoutPanel();
}

void ZQUserInfoViewController::updateRoleTag()
{
    auto property = roleTagView->properties();
    switch (ZQMemberInfo::shared().roleType()) {
    case ZQMembeRoleType::superAdmin:
        property->text = QStringLiteral("Super Admin");
        break;
    case ZQMembeRoleType::admin:
        property->text = QStringLiteral("Admin");
        break;
    case ZQMembeRoleType::member:
        property->text = QStringLiteral("Member");
        break;
    case ZQMembeRoleType::none:
        break;
    }
    TagPropertyInfo& style = *property->propertyInfo;
    style.borderColor_nor = themeColor("colorBorder/2");
    style.color_nor = themeColor("colorFill/4");
    style.textColor = themeColor("colorText/2");
    style.borderWidth = 1;
    style.cornerRadius = themeValue("radius/xs", 4);
    // The role names are keys of the string tables; the shown text is the looked-up one.
    const QString key = property->text;
    property->text = appLocalizedString(key);
    roleTagView->reloadData();
    property->text = key;
    roleTagView->contendBox->borderColor = style.borderColor_nor;
    if (roleTagView->parentWidget() && nameLabel->parentWidget())
        layoutPanel();
}

void ZQUserInfoViewController::updateUIThemeColor()
{
    const bool dark = ComponentLibrary::shared()->isDarkMode;
    QWidget* panel = view();
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x0E, 0x11, 0x14) : QColor(Qt::white));
    panel->setPalette(palette);
    setTextColor(nameLabel, themeColor("colorText/1"));
    setTextColor(emailLabel, themeColor("colorText/2"));
    headImage->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 24px; }")
                                 .arg(dark ? QStringLiteral("#3C3D3E") : QStringLiteral("#C7D8F5")));
    // The avatar's QLabel rule also applies to this child label, so the child sets its own
    // background to transparent.
    headNameLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                     .arg(dark ? QStringLiteral("#227AFF") : QStringLiteral("#4982E6")));
    // The rule names the object because QLabel is a QFrame too: a bare QFrame rule would also draw
    // the border round the labels in the box. HexArgb keeps the alpha of the theme colours.
    headBox->setStyleSheet(QStringLiteral("QFrame#headBox { border: 1px solid %1; border-radius: %2px; background: %3; }")
                               .arg(themeColor("colorBorder/divider").name(QColor::HexArgb))
                               .arg(themeValue("radius/l", 12))
                               .arg(themeColor("colorPrimary/bg-opacity-light").name(QColor::HexArgb)));
    updateRoleTag();
}

void ZQUserInfoViewController::updateUILanguage()
{
    updateRoleTag();
    const QList<std::pair<ComponentListBasicItem*, const char*>> rows = {
        {adminConsoleButton(), "Admin Console"}, {changePwdButton, "Change Password"}, {button, "Log Out"}};
    for (const auto& [row, key] : rows) {
        row->properties()->text = appLocalizedString(QString::fromLatin1(key));
        row->reloadData();
    }
}

ComponentListBasicItem* ZQUserInfoViewController::adminConsoleButton() const
{
    return adminConsoleButtonView ? adminConsoleButtonView->button : nullptr;
}

// `open` is a plain function pointer, so the reply captures nothing of the controller and can come
// after it is gone. The event is tracked at the click, whether or not a token arrives.
void ZQUserInfoViewController::openWithWebToken(const QString& action, void (*open)(const std::optional<QString>&))
{
    // The page opens whatever the token answer, also after the panel closed.
    ZQMemberInfo::GetWebTokenWithCallback([open](bool, const std::optional<ZQMemberTokenModel>& token) {
        open(token ? token->accessToken : std::nullopt);
    });
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Operation"), QStringLiteral("UserCenter"), action, 2);
}

void ZQUserInfoViewController::adminConsoleButtonClick()
{
    openWithWebToken(QStringLiteral("UserCenter_AdminConsole_Click"), &ZQTools::openAdminDashboardWebsiteWithToken);
}

void ZQUserInfoViewController::changePwdButtonClick()
{
    openWithWebToken(QStringLiteral("UserCenter_ResetPassword_Click"), &ZQTools::openChangePasswordWebsiteWithToken);
}

// Shows a toast when the network is down, signs out locally when there is no access token, and
// otherwise asks the server first.
void ZQUserInfoViewController::buttonClick()
{
    if (zqNetworkUnreachable()) {
        showToast(kNoNetwork);
        return;
    }
    if (ZQMemberInfo::shared().accessToken().isEmpty()) {
        ZQMemberInfo::shared().doLoginOut();
        return;
    }
    ZQViewExtensions::beginLoading(view());
    QPointer<ZQUserInfoViewController> weak = this;
    ZQRequestServer::OrloMember_POSTWithUrl(
        QStringLiteral("/drovik/appMember/loginOut"), {},
        [weak](bool success, const std::optional<ZQRequestResultModel>& model, const std::optional<ZQRequestError>&) {
            if (weak)
                ZQViewExtensions::endLoading(weak->view());
            // A failed request or a missing result leaves the user signed in here. The sign-out
            // works on shared state, so it also goes ahead when the panel has closed in the
            // meantime.
            if (success && model && model->result)
                ZQMemberInfo::shared().doLoginOut();
        });
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Operation"), QStringLiteral("UserCenter"),
                                                     QStringLiteral("UserCenter_Logout_Click"), 2);
}

// An empty callback is allowed. When the network is down it gets false and a result made with code
// 500, but only after the alert has closed.
void ZQUserInfoViewController::refreshTokenUserInfoWithCallback(RefreshCallback callback)
{
    if (zqNetworkUnreachable()) {
        zqShowNetworkAlert([callback] {
            if (callback)
                callback(false, ZQMemberCenterResult::withResult(500, QString(), false));
        });
        return;
    }
    ZQMemberCenterManager::getUserInfo(
        [callback](bool success, const QString&, const std::optional<ZQMemberCenterResult>& result) {
            // The callback runs before isLogin is set, so code inside it still reads the old
            // value.
            if (callback)
                callback(success, result);
            if (success)
                ZQMemberInfo::shared().isLogin = true;
        });
}

// --- the popover ---

ZQUserCenterPopover::ZQUserCenterPopover(QWidget* anchor) : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ZQUserCenterPopover"));
    // Closing deletes the frame, and with it the controller and the panel, which are its children.
    // This is why the replies above hold weak pointers.
    setAttribute(Qt::WA_DeleteOnClose);
    m_controller = new ZQUserInfoViewController(this);
    QWidget* panel = m_controller->view();
    panel->setParent(this);
    panel->move(0, 0);
    setFixedSize(panel->width(), panel->height());
    QPointer<ZQUserCenterPopover> weak = this;
    m_closeObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        CloseMenuNotification, nullptr, [weak](const orlo::Notification&) {
            if (weak)
                weak->close();
        });
}

// Lines up the right edges: an anchor 40 wide and a popover 340 wide put x 300 left of the anchor.
// The frame deletes itself on close, so a caller that keeps the pointer needs a QPointer.
ZQUserCenterPopover* ZQUserCenterPopover::showBelow(QWidget* anchor)
{
    auto* popover = new ZQUserCenterPopover(anchor);
    QPoint place = anchor->mapToGlobal(QPoint(anchor->width() - popover->width(), anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // For an area from 0 to 1919, x stays between 0 and 1579. On a screen narrower than the
        // frame the inner max makes both limits equal, because std::clamp needs an upper limit no
        // lower than the lower one.
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - popover->width())));
    }
    popover->move(place);
    popover->show();
    return popover;
}
