/*
 * Runs the one sign-in window: a promotion picture on the left, and on the right a box whose
 * content moves between the sign-in form and the password-reset pages. Showing it builds a fresh
 * form, or closes it again when the member is already signed in. Each content change sets the
 * screen type on the shared view model, and the left panel is then chosen from that type. While
 * open, the window follows the application's state to float or not; closing it ends that. It can
 * also stand in as the login window of the AI requests.
 */
#include "members/membercentre/ZQLoginWindowsController.h"

#include "account/ZQMemberCenterManager.h"
#include "ai/ZQAIMemberAccess.h"
#include "account/ZQMemberInfo.h"
#include "promotions/ZQAdvertisementImage.h"
#include "promotions/ZQAdvertisementManager.h"
#include "tools/ZQTools.h"
#include "widgets/ZQAppFonts.h"

#include "platform/MainQueue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWindow>

namespace {

// The window closes through the controller, so its level and state go back with it.
class MemberCentreWindow : public QWidget {
public:
    explicit MemberCentreWindow(std::function<void()> closed) : m_closed(std::move(closed)) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The widget's own flag is cleared here because applicationStateChanged edits only the
        // QWindow's flags. Without this, the next showWindow would set a flag the widget already
        // has, and QWidget ignores that.
        QWidget::closeEvent(event);
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (m_closed)
            m_closed();
    }

private:
    std::function<void()> m_closed;
};

// Only web pages open from the promotion's link: it comes with the remote content, and any
// other scheme would hand the desktop's opener a command or a local file.
bool isWebPage(const QUrl& url)
{
    // QUrl lower-cases the scheme, so the plain comparison also accepts HTTPS. A mailto: or file:
    // link fails on its scheme, and a web scheme without a host fails on the host test.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// The left picture: a click opens the promotion's link.
class LeftImageLabel : public QLabel {
public:
    explicit LeftImageLabel(QWidget* parent, std::function<void()> clicked) : QLabel(parent), m_clicked(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && m_clicked)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// The first item of the login promotion, or null when any level down to the list is missing or the
// list is empty; first() may not be called on an empty list. The caller's shared pointer keeps the
// item alive even if the manager replaces its info.
std::shared_ptr<ZQAdvertisementItemInfo> firstLoginContent()
{
    const std::shared_ptr<ZQAdvertisementInfo>& info = ZQAdvertisementManager::manager().info;
    if (!info || !info->loginViewContent || !info->loginViewContent->content || info->loginViewContent->content->isEmpty())
        return nullptr;
    return info->loginViewContent->content->first();
}

// The member access of the AI requests, with this window as its sign-in window.
class WindowedMemberAccess : public ZQAIMemberAccess {
public:
    explicit WindowedMemberAccess(std::shared_ptr<ZQAIMemberAccess> base) : m_base(std::move(base)) {}
    bool isLogin() const override { return m_base->isLogin(); }
    QString accessToken() const override { return m_base->accessToken(); }
    void refreshTokenUserInfo(RefreshCallback callback) override { m_base->refreshTokenUserInfo(std::move(callback)); }
    void showLoginWindow() override
    {
        // Queued, not run in place: the caller may be on another thread, while shared() may have
        // to create widgets, which Qt allows only on the main one. The call returns before the
        // window appears.
        orlo::MainQueue::async([] { ZQLoginWindowsController::shared().showWindow(); });
    }

private:
    std::shared_ptr<ZQAIMemberAccess> m_base;
};

}  // namespace

void ZQLoginWindowsController::installForAITools()
{
    // The cast makes repeated calls harmless: once the wrapper is current, it isn't wrapped in
    // another.
    if (!std::dynamic_pointer_cast<WindowedMemberAccess>(ZQAIMemberAccess::current()))
        ZQAIMemberAccess::setCurrent(std::make_shared<WindowedMemberAccess>(ZQAIMemberAccess::current()));
}

ZQLoginWindowsController& ZQLoginWindowsController::shared()
{
    // Created on first use and owned by qApp, so the application object must exist before the
    // first call and the reference ends with it.
    static ZQLoginWindowsController* controller = new ZQLoginWindowsController(qApp);
    return *controller;
}

ZQLoginWindowsController::ZQLoginWindowsController(QObject* parent) : QObject(parent)
{
    viewModel = new ZQSignUpViewModel(this);
    m_window = new MemberCentreWindow([this] { stopFollowingTheApplication(); });
    m_window->setObjectName(QStringLiteral("ZQLoginWindowsController"));
    m_window->setWindowTitle(QStringLiteral("OrloPDF"));
    m_window->setFixedSize(kWidth, kHeight);
    leftImageView = new LeftImageLabel(m_window, [this] { leftButtonAction(); });
    leftImageView->setObjectName(QStringLiteral("leftImageView"));
    leftImageView->setGeometry(0, 0, kLeftWidth, kHeight);
    leftImageView->setScaledContents(true);
    leftsubImageView = new QLabel(m_window);
    leftsubImageView->setObjectName(QStringLiteral("leftsubImageView"));
    leftsubLabel = new QLabel(m_window);
    leftsubLabel->setObjectName(QStringLiteral("leftsubLabel"));
    leftsubLabel->setText(ZQSignUpViewModel::text("Welcome to OrloPDF"));
    // The label keeps 24 pixels free on each side; it starts 80 above the bottom edge and is 40
    // high, so it ends 40 above it.
    leftsubLabel->setGeometry(24, kHeight - 80, kLeftWidth - 48, 40);
    rightBox = new ZQMemberBox(m_window);
    rightBox->setGeometry(kLeftWidth, 0, kWidth - kLeftWidth, kHeight);
    leftImageView->setPixmap(QPixmap::fromImage(localLeftImage()));

    // Needs rightBox and m_window, since it either fills the box or closes the window.
    // contentViewChanged is connected only below, so this first form doesn't pass through it.
    reloadContent();
    QPointer<ZQLoginWindowsController> self(this);
    m_loginSuccess = orlo::NotificationCenter::defaultCenter().addObserver(
        MemberCenterLoginSuccessNotification, nullptr, [self](const orlo::Notification&) {
            if (self)
                self->closeAction();
        });
    m_logoutSuccess = orlo::NotificationCenter::defaultCenter().addObserver(
        MemberCenterLogoutSuccessNotification, nullptr, [self](const orlo::Notification&) {
            if (self && self->signUpView)
                self->signUpView->resetTextFileData();
        });
    connect(rightBox, &ZQMemberBox::contentViewChanged, this, &ZQLoginWindowsController::contentViewChanged);
}

ZQLoginWindowsController::~ZQLoginWindowsController()
{
    // The window has no parent, so nothing else deletes it. Doing it here takes the forms away
    // before the QObject base deletes its child viewModel, which they present.
    delete m_window;
}

QImage ZQLoginWindowsController::localLeftImage()
{
    // The name differs by language; the picture of that name, else the one drawn here.
    const QString name = ZQSignUpViewModel::text("ZQImageNameLoginLeftIcon");
    QImage named(QStringLiteral(":/members/%1.png").arg(name));
    if (!named.isNull())
        return named;
    // A new QImage starts with undefined pixels; the opaque gradient covers all of them before the
    // text is drawn.
    QImage image(kLeftWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kLeftWidth, kHeight);
    gradient.setColorAt(0, QColor(0x27, 0x3C, 0x62));
    gradient.setColorAt(1, QColor(0x49, 0x82, 0xE6));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Medium"), 26));
    painter.drawText(QRect(32, 200, kLeftWidth - 64, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OrloPDF"));
    painter.setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 14));
    painter.drawText(QRect(32, 260, kLeftWidth - 64, 80), Qt::AlignLeft | Qt::TextWordWrap,
                     ZQSignUpViewModel::text("Welcome to OrloPDF"));
    return image;
}

void ZQLoginWindowsController::showWindow()
{
    // Above the other windows while the app is active, among them while it is not.
    if (!m_stateConnection)
        m_stateConnection = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                    &ZQLoginWindowsController::applicationStateChanged);
    // Changing a flag on a visible QWidget hides it, so show() has to come after this line.
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    reloadContent();
    updateLeftPanel();
    ZQMemberCentrePage::removeWaitingView(m_window);
}

void ZQLoginWindowsController::reloadContent()
{
    if (ZQMemberInfo::shared().isLogin) {
        closeAction();
        return;
    }
    ZQSignUpView* form = ZQSignUpView::makeView(viewModel, rightBox);
    // The window's model stays the window's: the form presents it without owning it.
    viewModel->setParent(this);
    signUpView = form;
    form->viewController = this;
    rightBox->setContentView(form);
    QPalette palette = rightBox->palette();
    palette.setColor(QPalette::Window, ZQMemberCentrePage::surfaceColor());
    rightBox->setPalette(palette);
}

void ZQLoginWindowsController::contentViewChanged(QWidget* view)
{
    // The type must be set before updateLeftPanel reads it. A view of some other class, or null,
    // leaves the type as it was and only refreshes the panel.
    if (auto* form = qobject_cast<ZQSignUpView*>(view)) {
        signUpView = form;
        viewModel->setScreenType(ZQLoginScreenType::signInPage);
    } else if (qobject_cast<ZQForgotPasswordView*>(view)) {
        viewModel->setScreenType(ZQLoginScreenType::resetEmailPage);
    } else if (qobject_cast<ZQEnterVerificationCodeView*>(view)) {
        viewModel->setScreenType(ZQLoginScreenType::resetCodePage);
    } else if (qobject_cast<ZQEnterNewPasswordView*>(view)) {
        viewModel->setScreenType(ZQLoginScreenType::resetPasswordPage);
    }
    updateLeftPanel();
}

void ZQLoginWindowsController::updateLeftPanel()
{
    // The local picture goes in first, so the panel is filled while the promotion loads, and it
    // stays if there is no item, the load gives a null image or a reset page is showing.
    leftImageView->setPixmap(QPixmap::fromImage(localLeftImage()));
    leftsubLabel->hide();
    leftsubImageView->hide();
    const std::shared_ptr<ZQAdvertisementItemInfo> item = firstLoginContent();
    if (viewModel->screenType() != ZQLoginScreenType::signInPage || !item)
        return;
    const QString path = ZQAdvertisementModelTransition::transitionImagePathWithImage(item->image, false);
    QPointer<ZQLoginWindowsController> self(this);
    ZQAdvertisementImage::imageWithURLWithUrl(path.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(path)),
                                              [self](const QImage& image) {
                                                  // The image may arrive late: the controller may be
                                                  // gone, or the user may have moved on to a reset
                                                  // page, so both are tested again.
                                                  if (self && !image.isNull() &&
                                                      self->viewModel->screenType() == ZQLoginScreenType::signInPage)
                                                      self->leftImageView->setPixmap(QPixmap::fromImage(image));
                                              });
}

void ZQLoginWindowsController::leftButtonAction()
{
    const std::shared_ptr<ZQAdvertisementItemInfo> item = firstLoginContent();
    if (!item)
        return;
    const QString link = ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(item->linkURL);
    // Strict parsing rejects a malformed link, such as one with a raw space, where the tolerant
    // mode would repair it.
    const QUrl url(link, QUrl::StrictMode);
    if (!link.isEmpty() && isWebPage(url))
        ZQTools::openURLWithUrl(url);
}

void ZQLoginWindowsController::closeAction()
{
    m_window->close();
    stopFollowingTheApplication();
}

void ZQLoginWindowsController::applicationStateChanged(Qt::ApplicationState state)
{
    QWindow* handle = m_window->windowHandle();
    if (!m_window->isVisible() || !handle)
        return;
    // Set on the shown window, which keeps its place and its focus.
    const bool floating = state == Qt::ApplicationActive;
    // Only a real change touches the window. Going from active to inactive clears the flag; going
    // on from inactive to hidden finds it already clear and does nothing.
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != floating)
        handle->setFlag(Qt::WindowStaysOnTopHint, floating);
}

void ZQLoginWindowsController::stopFollowingTheApplication()
{
    // Runs twice when closeAction closes the window, once from closeEvent and once directly;
    // disconnecting an empty connection does nothing. The empty value lets the next showWindow
    // connect again.
    disconnect(m_stateConnection);
    m_stateConnection = {};
}
