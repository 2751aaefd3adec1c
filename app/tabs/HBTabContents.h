#pragma once

#include "platform/NotificationCenter.h"

#include <QImage>
#include <QMetaType>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class HBBrowser;
class HBDocumentViewController;
class HBTabContentsDelegate;
class HBTabStripModel;

// The contents of one tab. The app's per-file document derives from it, so every tab holds one;
// the document side reaches the tab model only through `mainViewController()`.
class HBTabContents {
public:
    // A blank contents: a home tab when there is no base, else a tab opened from the base.
    static std::shared_ptr<HBTabContents> create(const std::shared_ptr<HBTabContents>& base = nullptr);
    virtual ~HBTabContents();
    HBTabContents(const HBTabContents&) = delete;
    HBTabContents& operator=(const HBTabContents&) = delete;

    // Reported after every change of an observable key ("isLoading", "isWaitingForResponse",
    // "isCrashed", "isVisible", "title", "icon", "parentOpener", "isActive", "isTeared") with the
    // value it had before.
    using ChangeObserver = std::function<void(const QString& key, const QVariant& oldValue)>;
    int addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(int id);

    bool isApp() const { return m_isApp; }
    void setIsApp(bool isApp) { m_isApp = isApp; }

    // Setting these three, the title or the icon tells the browser that holds the tab.
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    bool isWaitingForResponse() const { return m_isWaitingForResponse; }
    void setIsWaitingForResponse(bool waiting);
    bool isCrashed() const { return m_isCrashed; }
    void setIsCrashed(bool crashed);
    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    const QImage& icon() const { return m_icon; }
    void setIcon(const QImage& icon);
    bool hasIcon() const { return true; }

    // Unchanged while the tab is torn out of its strip.
    bool isVisible() const { return m_isVisible; }
    void setVisible(bool visible);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    bool isTeared() const { return m_isTeared; }
    void setTeared(bool teared);

    std::shared_ptr<HBTabContentsDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<HBTabContentsDelegate> delegate) { m_delegate = std::move(delegate); }

    uint32_t closedByUserGesture() const { return m_closedByUserGesture; }
    void setClosedByUserGesture(uint32_t closeTypes) { m_closedByUserGesture = closeTypes; }

    QWidget* view() const { return m_view; }
    void setView(QWidget* view);

    // Set while the tab is in a browser's strip.
    std::shared_ptr<HBBrowser> browser() const { return m_browser.lock(); }
    void setBrowser(const std::shared_ptr<HBBrowser>& browser) { m_browser = browser; }

    // The tab this one was opened from; cleared when that tab starts closing.
    const std::shared_ptr<HBTabContents>& parentOpener() const { return m_parentOpener; }
    void setParentOpener(const std::shared_ptr<HBTabContents>& opener);

    bool isHome() const { return m_isHome; }
    void setIsHome(bool isHome) { m_isHome = isHome; }
    int64_t viewType() const { return m_viewType; }
    void setViewType(int64_t viewType) { m_viewType = viewType; }
    bool isNewTab() const { return m_isNewTab; }
    void setIsNewTab(bool isNewTab) { m_isNewTab = isNewTab; }

    // The controller showing this tab's document; none for the base contents.
    virtual HBDocumentViewController* mainViewController() const { return nullptr; }

    // Hooks for the window controller and the document; the base keeps `browser` up to date.
    virtual void tabDidInsertIntoBrowser(const std::shared_ptr<HBBrowser>& browser, int32_t index, bool foreground);
    virtual void tabReplaced(const std::shared_ptr<HBTabContents>& oldContents,
                             const std::shared_ptr<HBBrowser>& browser, int32_t index);
    virtual void tabWillCloseInBrowser(const std::shared_ptr<HBBrowser>& browser, int32_t index);
    virtual void tabDidDetachFromBrowser(const std::shared_ptr<HBBrowser>& browser, int32_t index);
    virtual void tabWillBecomeActive() {}
    virtual void tabDidBecomeActive();
    virtual void tabWillResignActive() {}
    virtual void tabDidResignActive() {}
    virtual void tabDidBecomeVisible() {}
    virtual void tabDidResignVisible() {}
    virtual void tabWillBecomeTeared();
    virtual void tabWillResignTeared();
    virtual void tabDidResignTeared();
    virtual void viewFrameDidChange(const QRect& frame);

    // Asks whether the tab may close, with the document's close prompt where it has one; the
    // continuation gets the answer, at once or after the prompt. A plain tab may always close.
    virtual void canClose(std::function<void(bool)> continuation) { continuation(true); }

    bool becomeFirstResponder();
    // Brings the browser's window forward and selects this tab in it.
    void makeKeyAndOrderFront();
    // The model starts closing this tab.
    void closingOfTabDidStart(HBTabStripModel* model);

protected:
    explicit HBTabContents(const std::shared_ptr<HBTabContents>& base);

private:
    void reportChange(const QString& key, const QVariant& oldValue);
    void reportStateChange();

    bool m_isApp = false;
    bool m_isLoading = false;
    bool m_isWaitingForResponse = false;
    bool m_isCrashed = false;
    bool m_isVisible = false;
    bool m_isActive = false;
    bool m_isTeared = false;
    std::weak_ptr<HBTabContentsDelegate> m_delegate;
    uint32_t m_closedByUserGesture = 0;
    QPointer<QWidget> m_view;
    // The widget of the view that last had the keyboard: the tab gives it the keys again when it
    // comes back in front.
    QPointer<QWidget> m_keyWidget;
    QMetaObject::Connection m_keyWatch;
    QString m_title;
    QImage m_icon;
    std::weak_ptr<HBBrowser> m_browser;
    std::shared_ptr<HBTabContents> m_parentOpener;
    bool m_isHome = false;
    int64_t m_viewType = 0;
    bool m_isNewTab = false;

    orlo::ObserverToken m_openerClosedToken;
    std::map<int, ChangeObserver> m_changeObservers;
    int m_nextObserverId = 1;
};

Q_DECLARE_METATYPE(std::shared_ptr<HBTabContents>)
