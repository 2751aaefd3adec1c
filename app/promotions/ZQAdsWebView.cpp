/*
 * Shows a banner image with a click area and a close button, and slides it in again at intervals.
 * Notifications and the timer lead to runSwitch(), which asks the manager's rules and either takes
 * the banner down or starts the slide. When the slide ends a new timer is set for the next round.
 * Clicks and closes are reported to the delegate and to the completion handler. Work set off by a
 * notification is queued to the main thread.
 */
#include "promotions/ZQAdsWebView.h"

#include "platform/MainQueue.h"
#include "promotions/ZQAdsManager.h"
#include "promotions/ZQPromotionText.h"
#include "promotions/ZQVexoRemoteConfig.h"
#include "tools/ZQTools.h"

#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

// The passed frame is not used: the banner has a fixed size and starts at 0,0, so the owner has to
// move it into place.
ZQAdsWebView::ZQAdsWebView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    (void)frame;
    initPromotionResources();
    setGeometry(0, 0, kWidth, kHeight);

    m_imageView = new QLabel(this);
    m_imageView->setGeometry(rect());
    m_imageView->setScaledContents(true);

    // Covers the whole banner. The close button is created after it and therefore lies on top; in
    // the other order this button would swallow the clicks in the corner.
    m_clickButton = new QPushButton(this);
    m_clickButton->setGeometry(rect());
    m_clickButton->setFlat(true);
    m_clickButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    QObject::connect(m_clickButton, &QPushButton::clicked, this, [this] { buttonItemClicked(); });

    // The top-right corner, in this view's top-down coordinates.
    m_closeButton = new QPushButton(this);
    m_closeButton->setGeometry(kWidth - 24, 0, 24, 24);
    m_closeButton->setFlat(true);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/promotions/ad_cancel_button00.png")));
    m_closeButton->setIconSize(QSize(24, 24));
    m_closeButton->setAccessibleName(QStringLiteral("Close"));
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    QObject::connect(m_closeButton, &QPushButton::clicked, this, [this] { buttonItemClicked_Close(); });

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(0.15 * 255)));
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);

    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    // The observers hold a guarded pointer, not `this`. It is tested again inside the queued
    // blocks, because the banner may be destroyed between the post and the block's run.
    QPointer<ZQAdsWebView> self(this);
    m_observers.push_back(center.addObserver(ZQTools::kRateUsNotification, nullptr, [self](const orlo::Notification&) {
        if (self)
            self->adsWebView_Switch();
    }));
    // The configuration posts on the network worker: the switch moves to the main thread.
    auto later = [self](const orlo::Notification&) {
        orlo::MainQueue::async([self] {
            if (self)
                self->runSwitch();
        });
    };
    m_observers.push_back(center.addObserver(ZQFirebaseRemateConfigRequestIsSuccessful, nullptr, later));
    m_observers.push_back(center.addObserver(ZQRecommondInfoUpdateNoti, nullptr, [self](const orlo::Notification&) {
        orlo::MainQueue::async([self] {
            if (self)
                self->recommondInfoUpdateNoti();
        });
    }));
}

ZQAdsWebView::~ZQAdsWebView()
{
    // The delegate and handler are dropped first, so nothing in the teardown can report to an
    // owner that may itself be going away.
    adDelegate = nullptr;
    stopTimer();
    completionHandler = nullptr;
    m_observers.clear();
}

// One manager serves both the questions and the recording, so a banner given its own rules leaves
// the shared counters alone.
ZQAdsManager& ZQAdsWebView::rules() const
{
    return m_rules ? *m_rules : ZQAdsManager::shared();
}

void ZQAdsWebView::open(const QUrl& url) const
{
    if (m_opener)
        m_opener(url);
    else
        ZQTools::openURLWithUrl(url);
}

void ZQAdsWebView::adsWebView_Switch()
{
    QPointer<ZQAdsWebView> self(this);
    orlo::MainQueue::async([self] {
        if (self)
            self->runSwitch();
    });
}

// Needs the banner at its resting place, since the current position is taken as the slide's end.
// The order of the tests matters: canShowToday() may write to the store and is skipped when ads
// are switched off.
void ZQAdsWebView::runSwitch()
{
    ZQAdsManager& manager = rules();
    if (!manager.config().isDisplayAds() || !manager.canShowToday() || !manager.isCloseIntervalOver()) {
        removeFromSuperview();
        return;
    }
    // The remainder runs from 0 to 99, so about 51 slides in 100 come from above and the others
    // from below.
    const bool fromTop = QRandomGenerator::global()->generate() % 100 < 51;
    auto* animation = new QPropertyAnimation(this, "pos", this);
    animation->setObjectName(QStringLiteral("ZQTransitionAnimation"));
    animation->setDuration(kTransitionMilliseconds);
    const QPoint end = pos();
    // y grows downwards: for a banner of height 90 resting at y 200 the slide starts at 110 from
    // above or at 290 from below.
    animation->setStartValue(QPoint(end.x(), end.y() + (fromTop ? -height() : height())));
    animation->setEndValue(end);
    QObject::connect(animation, &QPropertyAnimation::finished, this, [this, animation] {
        // deleteLater() because the animation is still sending this signal.
        animation->deleteLater();
        animationDidStop(true);
    });
    animationDidStart();
    animation->start();
    currentPage += 1;
    if (currentPage >= 1)
        currentPage = 0;
    // Counted when the slide starts, so each round of the timer uses up one of the day's displays.
    manager.recordDisplay();
}

void ZQAdsWebView::animationDidStart()
{
    // A tick during the slide would start a second one and take a halfway position as its end.
    if (m_timer)
        m_timer->stop();
}

void ZQAdsWebView::animationDidStop(bool finished)
{
    if (!finished)
        return;
    stopTimer();
    ZQAdsManager& manager = rules();
    // Read anew after each slide, so a changed configuration or a new rating takes effect from the
    // next round.
    const qint64 seconds =
        manager.isRated() ? manager.config().refreshAdsDateEvaluateAfter() : manager.config().refreshAdsDate();
    // A period of no length would ask the rules without pause: the banner waits for a notification.
    if (seconds > 0) {
        m_timer = new QTimer(this);
        // Capped at one day before the multiplication: 86400 seconds make 86,400,000 ms, which
        // fits an int, while a period of more than 2,147,483 seconds would not.
        m_timer->setInterval(int(std::min<qint64>(seconds, 24 * 3600) * 1000));
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { runSwitch(); });
        m_timer->start();
    }
    m_closeButton->setWindowOpacity(1.0);
    m_imageView->setGeometry(rect());
}

// May be called repeatedly: once the pointer is null there is nothing left to do. The manager
// calls it as well when a banner is clicked or closed.
void ZQAdsWebView::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
}

// Without an entry or an image the label is cleared, so a picture from before does not stay up.
void ZQAdsWebView::recommondInfoUpdateNoti()
{
    if (adsInfo && adsInfo->image)
        m_imageView->setPixmap(QPixmap::fromImage(*adsInfo->image));
    else
        m_imageView->clear();
}

void ZQAdsWebView::buttonItemClicked()
{
    if (!adsInfo)
        return;
    // The scheme is tested too, as a bare host name parses as a valid relative URL. A link that
    // fails is not opened, but the click is still reported below.
    const QUrl url(adsInfo->linkURL, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        open(url);
    if (completionHandler)
        completionHandler(currentPage + 1);
    if (adDelegate)
        adDelegate->adsWebViewDidClick();
}

// Takes the link from the caller instead of the entry, tells the delegate before the handler, and
// removes the banner itself even if there is no delegate.
void ZQAdsWebView::buttonItemClicked_Open(const std::optional<QUrl>& url)
{
    if (!url)
        return;
    open(*url);
    if (adDelegate)
        adDelegate->adsWebViewDidClick();
    if (completionHandler)
        completionHandler(currentPage + 1);
    removeFromSuperview();
}

void ZQAdsWebView::buttonItemClicked_Close()
{
    // The delegate may already have taken the banner down; the removal below then only hides it
    // again.
    if (adDelegate)
        adDelegate->adsWebViewDidClose();
    if (completionHandler)
        completionHandler(0);
    removeFromSuperview();
}

// Takes the banner out of its parent without deleting it. The former parent no longer frees it, so
// whoever holds the banner has to. Calling it twice does no harm.
void ZQAdsWebView::removeFromSuperview()
{
    hide();
    if (parentWidget())
        setParent(nullptr);
}
