#pragma once

#include "platform/NotificationCenter.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class AdsWebViewDelegate;
class ZQAdsManager;

// Posted by whoever updates the promotion entries; the banners show their entry's picture again.
inline const QString ZQRecommondInfoUpdateNoti = QStringLiteral("ZQRecommondInfoUpdateNoti");

// The promotion entry a banner shows: a picture and the address a click opens.
struct ZQAdsEntry {
    std::optional<QImage> image;
    QString linkURL;
};

// The 728 by 90 house-ad banner: one promotion picture under a soft shadow, a click area over all
// of it and a 24-point close button at its top-right corner. Its owner places it and gives it its
// entry, delegate and completion handler; it then shows or takes itself out by the display rules
// when the remote configuration answers, when the user first rates the app, and on its timer.
class ZQAdsWebView : public QWidget {
public:
    static inline constexpr int kWidth = 728;
    static inline constexpr int kHeight = 90;
    static inline constexpr int kTransitionMilliseconds = 600;

    // The frame's origin and size are the banner's own, whatever the frame given.
    explicit ZQAdsWebView(const QRect& frame, QWidget* parent = nullptr);
    ~ZQAdsWebView() override;

    // Over other rules than the shared ones, for tests.
    void setRules(ZQAdsManager* rules) { m_rules = rules; }
    // How a link is opened; the desktop's default application when unset.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }

    AdsWebViewDelegate* adDelegate = nullptr;
    std::function<void(qint64 page)> completionHandler;
    std::optional<ZQAdsEntry> adsInfo;
    qint64 currentPage = 0;
    double adPosY = 30;

    // Asks the rules later, on the main thread, from any thread.
    void adsWebView_Switch();
    void recommondInfoUpdateNoti();
    void buttonItemClicked();
    void buttonItemClicked_Open(const std::optional<QUrl>& url);
    void buttonItemClicked_Close();

    void removeFromSuperview();
    void stopTimer();
    QTimer* timer() const { return m_timer; }
    QLabel* adsImageView() const { return m_imageView; }
    QPushButton* clickButton() const { return m_clickButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    // The transition's ends.
    void animationDidStart();
    void animationDidStop(bool finished);

private:
    void runSwitch();
    ZQAdsManager& rules() const;
    void open(const QUrl& url) const;

    QLabel* m_imageView = nullptr;
    QPushButton* m_clickButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QTimer* m_timer = nullptr;
    ZQAdsManager* m_rules = nullptr;
    std::function<void(const QUrl&)> m_opener;
    std::vector<orlo::ObserverToken> m_observers;
};
