/*
 * Builds the home screen's strip of business offers: a titled row of clickable cards, paged by two
 * arrow buttons or a timer. The table kGuides feeds it: the strip makes one model and one card per
 * row, and a card finds its texts and icon through its model's type. Hover travels the other way,
 * from card to strip through moveCallback, and holds back the automatic moves. Arrow clicks and
 * timer ticks meet in buttonAction, which scrolls by a page and restarts the timer.
 */
#include "home/HomeOrloGuide.h"

#include "account/ZQMemberInfo.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "home/ZQHomeImages.h"
#include "home/ZQHomeTheme.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQSmallUtilities.h"
#include "tools/ZQTools.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct GuideRow {
    OrloGuideType type;
    const char* title;
    const char* subtitle;
    const char* icon;
    const char* fragment;
    const char* event;
};

// Rows must stand in the order of the enum's values, because rowOf uses the value as the index.
// The same order is the order of the cards on screen.
const GuideRow kGuides[] = {
    {OrloGuideType::AdminConsole, "Admin Console",
     "Easily assign, remove, and unbind licenses for team members with Admin Console.", "adminConsole", "", "Home_AC_Login"},
    {OrloGuideType::Onpremise, "Self-hosted Deployment",
     "Provide a perfect solution for the government or enterprise with high data protection requirements.",
     "Onpremisedeployment", "#premise", "Home_SelfhostedDeployment"},
    {OrloGuideType::SSO, "Single Sign-On (SSO)",
     "SSO allows users to access multiple applications within a system with a single set of credentials.", "SingleSign-on",
     "#sso", "Home_SSO"},
    {OrloGuideType::MultipleInstall, "Multiple types of Installers", "Various install packages including msi, exe, pkg,dmg,etc.",
     "MultipletypesofInstallers", "#various", "Home_Installer"},
    {OrloGuideType::CustomSolutions, "Customized Solutions",
     "OrloPDF offers customized software features and services for enterprise users.", "solutions", "",
     "Home_CustomizedSolution"},
    {OrloGuideType::BusinessFeature, "Business-specific Features",
     "Sign digitally, Customize with branded stamps, Edit PDFs, Convert PDFs, Create and Fill Forms, OCR, Secure information, and more.",
     "Business", "#customized", "Home_Features"},
};

// No type gives a null row, which the model's getters turn into an empty text or image. The index
// is not checked here, so a type must have its row in kGuides.
const GuideRow* rowOf(const std::optional<OrloGuideType>& type)
{
    return type ? &kGuides[int(*type)] : nullptr;
}

// One replaceable request serves all cards. Being a local static, it is set up with the
// ZQMemberInfo call on first use, and setTokenRequest assigns through the returned reference.
HomeOrloGuideItem::TokenRequest& tokenRequest()
{
    static HomeOrloGuideItem::TokenRequest request = [](auto callback) { ZQMemberInfo::GetWebTokenWithCallback(std::move(callback)); };
    return request;
}

// The login caption gets the default button look, any other caption the accent link look; the rest
// of the record is the same for both.
std::shared_ptr<ComponentButtonProperty> actionRecord(bool login, const QString& text)
{
    return std::make_shared<ComponentButtonProperty>(login ? componentButtonType::default_ : componentButtonType::linkAccent,
                                                     ComponentSize::xxs, ComponentState::normal, false, false, false,
                                                     true, text, std::nullopt, true, QString());
}

}  // namespace

// Guards the table lookup for numbers from outside: 0 up to the value of BusinessFeature convert,
// -1 or one past the end give none. A type added after BusinessFeature needs this bound moved.
std::optional<OrloGuideType> orloGuideTypeFromRaw(int raw)
{
    if (raw < 0 || raw > int(OrloGuideType::BusinessFeature))
        return std::nullopt;
    return OrloGuideType(raw);
}

QImage HomeOrloGuideModel::iconImage() const
{
    const GuideRow* row = rowOf(type);
    return row ? homeImage(QString::fromLatin1(row->icon), QSizeF(40, 40)) : QImage();
}

QString HomeOrloGuideModel::titleKey() const
{
    const GuideRow* row = rowOf(type);
    return row ? QString::fromLatin1(row->title) : QString();
}

QString HomeOrloGuideModel::subtitleKey() const
{
    const GuideRow* row = rowOf(type);
    return row ? QString::fromLatin1(row->subtitle) : QString();
}

// --- the card ---

HomeOrloGuideItem::HomeOrloGuideItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeOrloGuideItem"));
    setFixedSize(HomeOrloGuide::kCardSize);
    contendView = new QWidget(this);
    contendView->setObjectName(QStringLiteral("orloGuideCardBack"));
    contendView->setAttribute(Qt::WA_StyledBackground);
    iconImageview = new QLabel(contendView);
    titleLabel = new QLabel(contendView);
    subTitleLabel = new QLabel(contendView);
    subTitleLabel->setWordWrap(true);
    subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    actionButton = new ComponentButton(contendView);
    actionButton->setObjectName(QStringLiteral("orloGuideActionButton"));
    actionButton->setProperties(actionRecord(false, QString()));
    // The card takes the click; the button only shows the action.
    actionButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-m-medium")));
    subTitleLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    setCursor(Qt::PointingHandCursor);
}

QString HomeOrloGuideItem::salesContactAddress()
{
    const QString stored = orlo::SettingsStore::standard().stringForKey(QStringLiteral("ZQSalesContactEmailKey"));
    return stored.isEmpty() ? QStringLiteral("sales@orlopdf.com") : stored;
}

// Replaces the request for every card at once. It must be callable, since clickAction calls it
// without a test.
void HomeOrloGuideItem::setTokenRequest(TokenRequest request)
{
    tokenRequest() = std::move(request);
}

// Refills the card from its model, and can be called again after a language change. Without a
// model the card is left as it is.
void HomeOrloGuideItem::reloadData()
{
    if (!model || !titleLabel)
        return;
    titleLabel->setText(appLocalizedString(model->titleKey()));
    subTitleLabel->setText(appLocalizedString(model->subtitleKey()));
    iconImageview->setPixmap(QPixmap::fromImage(model->iconImage()));
    QString key;
    // The caption matches what clickAction does: signed in, the card leads to the admin site
    // itself; signed out, to its introduction.
    if (model->type == OrloGuideType::AdminConsole)
        key = ZQMemberInfo::shared().isLogin ? QStringLiteral("Log in") : QStringLiteral("Learn More");
    else if (model->type)
        key = QStringLiteral("Learn More");
    const QString text = key.isEmpty() ? QString() : appLocalizedString(key);
    // The look is decided by comparing translated texts, so both sides must go through
    // appLocalizedString. An empty caption does not count as login.
    const bool login = !text.isEmpty() && text == appLocalizedString(QStringLiteral("Log in"));
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    auto record = actionRecord(login, text);
    actionButton->setProperties(record);
    // The arrow goes into the record already handed to the button, so it has to be set before the
    // button's reloadData below. Only the blue arrow has a mirrored picture for right-to-left
    // layouts.
    if (record->propertyInfo)
        record->propertyInfo->rightIcon_nor = homeImage(
            login ? QStringLiteral("orloGuide_arrow_right_login")
                  : rightToLeft ? QStringLiteral("orloGuide_arrow_right_blue_RTL") : QStringLiteral("orloGuide_arrow_right_blue"),
            QSizeF(16, 16));
    actionButton->reloadData();
    // The width is rounded up before 15 is added, so a caption is not cut by a fraction of a
    // pixel: 80.2 gives 81 + 15 = 96. Without property info 100 is used, giving 115.
    const qreal width = record->propertyInfo ? record->propertyInfo->viewWidth : 100;
    actionButton->setFixedSize(int(std::ceil(width)) + 15, 24);
    updateColors();
}

void HomeOrloGuideItem::updateColors()
{
    // A missing radius, or one that is not a number, falls back to 4.
    const std::optional<QJsonValue> radius = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/s"));
    const qreal corner = radius && radius->isDouble() ? radius->toDouble() : 4;
    contendView->setStyleSheet(QStringLiteral("#orloGuideCardBack { border: 1px solid %1; border-radius: %2px; background: %3; }")
                                   .arg(homeTokenColor("colorBorder/3-default").name(QColor::HexArgb), QString::number(corner),
                                        homeTokenColor(m_hovered ? "colorFill/hight" : "colorFill/4").name(QColor::HexArgb)));
    setHomeLabelColor(titleLabel, "colorText/2");
    setHomeLabelColor(subTitleLabel, "colorText/3");
}

// Recolours the card first, then tells the strip, which uses the flag to skip its timed moves.
void HomeOrloGuideItem::setHovered(bool entered)
{
    m_hovered = entered;
    updateColors();
    if (moveCallback)
        moveCallback(entered);
}

void HomeOrloGuideItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void HomeOrloGuideItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

// The click counts on release and only inside the card, so a press can be called off by dragging
// out before letting go.
void HomeOrloGuideItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        clickAction();
}

// The parts stack at fixed heights: icon 16 to 56, title 68 to 90, subtitle 94 to 166. The button
// is 24 high and starts 36 above the bottom edge, which leaves 12 below it. Only the button
// changes sides in a right-to-left layout, and its place then depends on its current width.
void HomeOrloGuideItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contendView->setGeometry(rect());
    iconImageview->setGeometry(16, 16, 40, 40);
    titleLabel->setGeometry(16, 68, width() - 32, 22);
    subTitleLabel->setGeometry(16, 94, width() - 32, 72);
    actionButton->move(layoutDirection() == Qt::RightToLeft ? width() - 16 - actionButton->width() : 12, height() - 36);
}

void HomeOrloGuideItem::clickAction()
{
    if (!model || !model->type)
        return;
    // The type was tested above, so rowOf cannot return null here. The row lives in the static
    // table, so the lambda may hold a reference to it.
    const GuideRow& row = *rowOf(model->type);
    auto track = [&row] {
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Home"), QStringLiteral("Ads"),
                                                         QString::fromLatin1(row.event), 2);
    };
    switch (*model->type) {
    case OrloGuideType::Onpremise:
    case OrloGuideType::SSO:
    case OrloGuideType::MultipleInstall:
    case OrloGuideType::BusinessFeature:
        ZQTools::openURLWithUrlString(ZQTools::WebBaseUrlStringWithLocalized(true) + QString::fromLatin1(row.fragment));
        track();
        return;
    case OrloGuideType::CustomSolutions: {
        // Unknown version parts are reported as negative numbers, so they are raised to 0: major
        // 14, minor 2 and an unknown micro part read 14.2.0.
        const QOperatingSystemVersion system = QOperatingSystemVersion::current();
        const QString subject = ZQTools::getAppName() + QStringLiteral(" - ") + ZQTools::getAppVersion() + QStringLiteral(";")
                                + appLocalizedString(QStringLiteral("Feedback")) + QStringLiteral(";")
                                + ZQTools::getRawSystemInfo() + QStringLiteral(" - ")
                                + QString::number(std::max(0, system.majorVersion())) + QLatin1Char('.')
                                + QString::number(std::max(0, system.minorVersion())) + QLatin1Char('.')
                                + QString::number(std::max(0, system.microVersion()));
        ZQMailHelper::newEmailWithContacts(salesContactAddress(), subject);
        track();
        return;
    }
    case OrloGuideType::AdminConsole: {
        // The sign-in state is taken at the click and carried through the request, so a change
        // while the reply is under way does not switch the branch. Only a signed-in super admin's
        // click is tracked, and that without waiting for the reply.
        const bool signedIn = ZQMemberInfo::shared().isLogin;
        if (signedIn && ZQMemberInfo::shared().roleType() == ZQMembeRoleType::superAdmin)
            track();
        // The callbacks capture values and not the card, so the card may be deleted before the
        // reply comes. The success flag is ignored: what counts is whether a token is there, and
        // an empty one is treated as none.
        tokenRequest()([signedIn](bool, const std::optional<ZQMemberTokenModel>& reply) {
            const std::optional<QString> token = reply && reply->accessToken && !reply->accessToken->isEmpty()
                                                     ? reply->accessToken
                                                     : std::nullopt;
            // The token rides only in the address the openers make (https), never in a log.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [signedIn, token] {
                // Signed in with a token opens the dashboard directly; signed in without one falls
                // back to the login page. Signed out opens the introduction, with or without a
                // token.
                if (signedIn && token)
                    ZQTools::openAdminDashboardWebsiteWithToken(token);
                else if (signedIn)
                    ZQTools::openAdminLoginWebsite();
                else
                    ZQTools::openAdminIntroduceWebsiteWithToken(token);
            });
        });
        return;
    }
    }
}

// --- the strip ---

void OrloGuideScrollView::wheelEvent(QWheelEvent* event)
{
    // The row moves by its arrows and by the timer; a vertical wheel scrolls the home screen.
    event->ignore();
}

HomeOrloGuide::HomeOrloGuide(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeOrloGuide"));
    titleLabel = new QLabel(this);
    previousButton = new ComponentButton(this);
    previousButton->setObjectName(QStringLiteral("orloGuidePreviousButton"));
    nextButton = new ComponentButton(this);
    nextButton->setObjectName(QStringLiteral("orloGuideNextButton"));
    // Only the pictures are swapped for right-to-left; previousButton and nextButton keep their
    // meaning, which buttonAction tells by pointer.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    for (auto [button, image] : {std::pair{previousButton, rightToLeft ? "orloGuide_arrowRight" : "orloGuide_arrowLeft"},
                                 std::pair{nextButton, rightToLeft ? "orloGuide_arrowLeft" : "orloGuide_arrowRight"}}) {
        button->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::default_, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
            std::nullopt, homeImage(QString::fromLatin1(image), QSizeF(16, 16)), false, QString()));
        button->configProperty(true);
        button->setFixedSize(24, 24);
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    }
    scrollView = new OrloGuideScrollView(this);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->viewport()->setAutoFillBackground(false);
    // The row keeps the width reloadData gives it instead of being fitted to the viewport. That
    // surplus width is what gives the hidden scroll bar its range, and paging works through that
    // bar.
    scrollView->setWidgetResizable(false);
    // Made without a parent because setWidget below hands it to the scroll view, which then owns
    // it. It must exist before reloadData, which puts the cards on it.
    collectionView = new QWidget;
    collectionView->setObjectName(QStringLiteral("orloGuideRow"));
    scrollView->setWidget(collectionView);
    updateTitle();
    reloadData();
    setUpTimer();
    // The first callback only recolours. The second sets the texts again, and since a card's
    // reloadData ends in updateColors it renews the colours too.
    m_hooks.observe(this, [this] {
        updateTitle();
        for (HomeOrloGuideItem* item : m_items)
            item->updateColors();
    }, [this] {
        updateTitle();
        for (HomeOrloGuideItem* item : m_items)
            item->reloadData();
    });
}

HomeOrloGuide::~HomeOrloGuide()
{
    timerInvalidate();
}

void HomeOrloGuide::updateTitle()
{
    titleLabel->setText(appLocalizedString(QStringLiteral("Business Service")));
    titleLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-l-bold")));
    setHomeLabelColor(titleLabel, "colorText/1");
}

// Rebuilds models and cards from the table. The old cards are deleted at once, so pointers to them
// must not be kept across this call.
void HomeOrloGuide::reloadData()
{
    data.clear();
    for (const GuideRow& row : kGuides)
        data.append(HomeOrloGuideModel(row.type));
    qDeleteAll(m_items);
    m_items.clear();
    int x = 0;
    for (int i = 0; i < data.size(); ++i) {
        auto* item = new HomeOrloGuideItem(collectionView);
        item->model = data.at(i);
        item->reloadData();
        // The callback outlives no assumption about the strip: once the strip is gone the pointer
        // is null and the hover report is dropped.
        QPointer<HomeOrloGuide> alive = this;
        item->moveCallback = [alive](bool entered) {
            if (alive)
                alive->isItemMouseEnter = entered;
        };
        item->move(x, 0);
        // A child added to a parent that is already visible stays hidden until shown.
        item->show();
        x += kCardSize.width() + kSpacing;
        m_items.append(item);
    }
    // Each card adds its width and a gap to x, so the gap after the last card is taken off again.
    // With no cards the result would be negative, hence the lower bound of 0.
    collectionView->resize(std::max(0, x - kSpacing), kCardSize.height());
}

void HomeOrloGuide::showOrHideContentWithShow(bool show)
{
    for (QWidget* part : std::initializer_list<QWidget*>{titleLabel, scrollView, collectionView, previousButton, nextButton})
        part->setVisible(show);
}

// Drops the old timer before making a new one, so repeated calls leave one timer running and begin
// its interval anew. With autoStartTimer off the call just stops the paging.
void HomeOrloGuide::setUpTimer()
{
    timerInvalidate();
    if (!manager.autoStartTimer)
        return;
    auto* timer = new QTimer(this);
    timer->setInterval(kInterval);
    connect(timer, &QTimer::timeout, this, [this] { animate(); });
    timer->start();
    manager.timer = timer;
}

void HomeOrloGuide::timerInvalidate()
{
    if (manager.timer) {
        manager.timer->stop();
        // Deleted later and not at once, because this can run inside the timer's own timeout
        // signal: animate calls buttonAction, which calls setUpTimer and so arrives here.
        manager.timer->deleteLater();
    }
    manager.timer = nullptr;
}

// A tick under the mouse is skipped while the timer runs on, so paging resumes with the first tick
// after the mouse has left.
void HomeOrloGuide::animate()
{
    if (isItemMouseEnter)
        return;
    buttonAction(nextButton);
}

// Half the cards, rounded up, times 262 is divided by the visible width, then rounded up with one
// page added. Six cards at width 500 give 3 * 262 / 500 = 1.57, so 2 + 1 = 3 pages; at width 800
// they give 0.98, so 2. A zero width stops the timer and counts as one page.
int HomeOrloGuide::pageCount()
{
    const float w = float(scrollView->viewport()->width());
    const float c = std::ceil(float(data.size()) * 0.5f);
    const float q = c * 262.0f / w;
    if (w == 0 || !std::isfinite(q)) {
        timerInvalidate();
        return 1;
    }
    return int(std::ceil(q)) + 1;
}

// Pages count from 1, and an offset part of the way into a page counts as the next one: at width
// 500, offset 0 is page 1, while 200 and 500 are both page 2. A call during a running scroll
// therefore already sees the page being entered.
int HomeOrloGuide::currentPage()
{
    const float w = float(scrollView->viewport()->width());
    const float x = float(scrollView->horizontalScrollBar()->value());
    if (w == 0 || !std::isfinite(x / w)) {
        timerInvalidate();
        return 1;
    }
    return std::min(int(std::ceil(x / w)) + 1, pageCount());
}

// Since pages count from 1, p * w is the left edge of the page after p. From the last page the row
// returns to the start.
void HomeOrloGuide::nextPage()
{
    const int p = currentPage();
    const int w = scrollView->viewport()->width();
    moveTo(p < pageCount() ? p * w : 0);
}

// The page before p starts at (p - 2) * w: at width 500, offset 700 is page 3 and leads to 500.
// From page 1 the target lies beyond the end on purpose, and moveTo cuts it to the last cards.
void HomeOrloGuide::previousPage()
{
    const int p = currentPage();
    const int w = scrollView->viewport()->width();
    moveTo(p >= 2 ? (p - 2) * w : pageCount() * w);
}

void HomeOrloGuide::moveTo(int offset)
{
    QScrollBar* bar = scrollView->horizontalScrollBar();
    // Past the end the row rests on its last cards.
    m_target = std::clamp(offset, 0, bar->maximum());
    // No start value is set, so the scroll begins wherever the bar stands, even in the middle of
    // an earlier move. The animation deletes itself when it stops.
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(500);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(m_target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Clicks and timer ticks both come through here. Restarting the timer after each move gives a full
// interval before the next automatic one, so a click is not followed at once by a timed jump.
void HomeOrloGuide::buttonAction(ComponentButton* sender)
{
    if (sender == previousButton) {
        previousPage();
        setUpTimer();
    } else if (sender == nextButton) {
        nextPage();
        setUpTimer();
    }
}

void HomeOrloGuide::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

// The buttons are 24 wide, so they cover width - 56 to width - 32 and width - 28 to width - 4. The
// title ends 8 before the first one, and its width is kept from going negative in a narrow strip.
void HomeOrloGuide::layoutParts()
{
    const int width = this->width();
    titleLabel->setGeometry(0, 0, std::max(0, width - 64), 28);
    previousButton->move(width - 56, 2);
    nextButton->move(width - 28, 2);
    scrollView->setGeometry(0, 36, width, kCardSize.height());
    // A row with no width stops paging.
    if (scrollView->viewport()->width() == 0)
        timerInvalidate();
}
