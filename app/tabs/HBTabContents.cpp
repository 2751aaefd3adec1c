/*
 * Holds the state of one tab and passes its changes on: first to the observers registered on the
 * contents, then, for loading, waiting, crash, title and icon, to the browser holding the tab.
 * That browser is held weakly and kept current by the insert, replace, close and detach hooks, so
 * a tab outside a strip reports to its observers alone. The active, visible and torn states drive
 * virtual hooks, and becoming active gives the keyboard back to the widget that last had it.
 */
#include "tabs/HBTabContents.h"

#include "tabs/HBBrowser.h"
#include "tabs/HBTabNotifications.h"

#include <QApplication>
#include <QtGlobal>

using namespace HBTabNotifications;

std::shared_ptr<HBTabContents> HBTabContents::create(const std::shared_ptr<HBTabContents>& base)
{
    return std::shared_ptr<HBTabContents>(new HBTabContents(base));
}

HBTabContents::HBTabContents(const std::shared_ptr<HBTabContents>& base)
{
    setParentOpener(base);
    m_isHome = base == nullptr;
    m_viewType = base ? 1 : 0;
}

HBTabContents::~HBTabContents()
{
    // The connection's context object is the view, which may outlive this object, so it is cut
    // here; otherwise the lambda would run with a dangling `this`.
    QObject::disconnect(m_keyWatch);
}

void HBTabContents::setView(QWidget* view)
{
    QObject::disconnect(m_keyWatch);
    m_view = view;
    m_keyWidget = nullptr;
    if (!view || !qApp)
        return;
    // Hiding the view for another tab takes the keyboard out of it, and showing it again gives
    // the keyboard to the first widget that takes it: what had it while the tab was in front is
    // kept here.
    m_keyWatch = QObject::connect(qApp, &QApplication::focusChanged, view, [this, view](QWidget*, QWidget* now) {
        if (m_isActive && m_isVisible && now && view->isAncestorOf(now))
            m_keyWidget = now;
    });
}

int HBTabContents::addChangeObserver(ChangeObserver observer)
{
    const int id = m_nextObserverId++;
    m_changeObservers.emplace(id, std::move(observer));
    return id;
}

void HBTabContents::removeChangeObserver(int id)
{
    m_changeObservers.erase(id);
}

void HBTabContents::reportChange(const QString& key, const QVariant& oldValue)
{
    // An observer may remove itself or another one while it runs.
    std::vector<int> ids;
    // The map is ordered by id, so observers run in the order they were added; one added during
    // the run waits for the next change.
    for (const auto& [id, observer] : m_changeObservers)
        ids.push_back(id);
    for (int id : ids) {
        auto it = m_changeObservers.find(id);
        if (it == m_changeObservers.end())
            continue;
        // Run from a copy, because an observer that removes itself would otherwise destroy the
        // function while it is executing.
        ChangeObserver observer = it->second;
        observer(key, oldValue);
    }
}

void HBTabContents::reportStateChange()
{
    if (const std::shared_ptr<HBBrowser> browser = m_browser.lock())
        browser->updateTabStateForContent(this);
}

// Observers and the browser are told even when the value stays the same, and the value is stored
// before either hears of it. The four setters that follow work the same way.
void HBTabContents::setIsLoading(bool loading)
{
    const bool old = m_isLoading;
    m_isLoading = loading;
    reportChange(QStringLiteral("isLoading"), old);
    reportStateChange();
}

void HBTabContents::setIsWaitingForResponse(bool waiting)
{
    const bool old = m_isWaitingForResponse;
    m_isWaitingForResponse = waiting;
    reportChange(QStringLiteral("isWaitingForResponse"), old);
    reportStateChange();
}

void HBTabContents::setIsCrashed(bool crashed)
{
    const bool old = m_isCrashed;
    m_isCrashed = crashed;
    reportChange(QStringLiteral("isCrashed"), old);
    reportStateChange();
}

void HBTabContents::setTitle(const QString& title)
{
    const QString old = m_title;
    m_title = title;
    reportChange(QStringLiteral("title"), old);
    reportStateChange();
}

void HBTabContents::setIcon(const QImage& icon)
{
    const QImage old = m_icon;
    m_icon = icon;
    reportChange(QStringLiteral("icon"), old);
    reportStateChange();
}

void HBTabContents::setVisible(bool visible)
{
    // A call made while the tab is torn is dropped, not kept for later.
    if (visible == m_isVisible || m_isTeared)
        return;
    m_isVisible = visible;
    // Equal values have returned already, so the old value is the opposite of the new one.
    reportChange(QStringLiteral("isVisible"), !visible);
    if (visible)
        tabDidBecomeVisible();
    else
        tabDidResignVisible();
}

void HBTabContents::setActive(bool active)
{
    if (active == m_isActive || m_isTeared)
        return;
    m_isActive = active;
    reportChange(QStringLiteral("isActive"), !active);
    if (active)
        tabDidBecomeActive();
    else
        tabDidResignActive();
}

void HBTabContents::setTeared(bool teared)
{
    if (teared == m_isTeared)
        return;
    // Stored before the hooks run, so isTeared() already gives the new state inside both "will"
    // hooks. Those hooks assert that the tab is visible and active.
    m_isTeared = teared;
    reportChange(QStringLiteral("isTeared"), !teared);
    if (teared) {
        tabWillBecomeTeared();
    } else {
        tabWillResignTeared();
        // m_isActive did not change during the tear, so setActive() would do nothing; the hook is
        // called directly to bring the keyboard back.
        tabDidBecomeActive();
    }
}

void HBTabContents::setParentOpener(const std::shared_ptr<HBTabContents>& opener)
{
    // Ends the subscription to the former opener first, so that its closing cannot clear the new
    // one.
    m_openerClosedToken.reset();
    const QVariant old = QVariant::fromValue(m_parentOpener);
    m_parentOpener = opener;
    reportChange(QStringLiteral("parentOpener"), old);
    if (!opener)
        return;
    // The token lives in this object, so the callback never outlives it.
    m_openerClosedToken = orlo::NotificationCenter::defaultCenter().addObserver(
        HBTabContentsDidCloseNotification, opener.get(), [this](const orlo::Notification& n) {
            if (m_parentOpener && n.object == m_parentOpener.get())
                setParentOpener(nullptr);
        });
}

void HBTabContents::tabDidInsertIntoBrowser(const std::shared_ptr<HBBrowser>& browser, int32_t, bool)
{
    m_browser = browser;
}

void HBTabContents::tabReplaced(const std::shared_ptr<HBTabContents>&, const std::shared_ptr<HBBrowser>& browser,
                                int32_t)
{
    m_browser = browser;
}

void HBTabContents::tabWillCloseInBrowser(const std::shared_ptr<HBBrowser>&, int32_t)
{
    m_browser.reset();
}

void HBTabContents::tabDidDetachFromBrowser(const std::shared_ptr<HBBrowser>&, int32_t)
{
    m_browser.reset();
}

void HBTabContents::tabDidBecomeActive()
{
    // Has no effect while the tab is not visible or has no view, so the keyboard moves only if the
    // tab was made visible first.
    becomeFirstResponder();
}

void HBTabContents::tabWillBecomeTeared()
{
    Q_ASSERT(m_isVisible && m_isActive);
}

void HBTabContents::tabWillResignTeared()
{
    Q_ASSERT(m_isVisible && m_isActive);
}

void HBTabContents::tabDidResignTeared()
{
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

void HBTabContents::viewFrameDidChange(const QRect& frame)
{
    if (m_view)
        m_view->setGeometry(frame);
}

bool HBTabContents::becomeFirstResponder()
{
    if (!m_isVisible || !m_view)
        return false;
    // The remembered widget may have been deleted, moved out, hidden or disabled since; the view
    // itself then takes the keyboard. Visibility is asked relative to the view, so a hidden window
    // does not rule the widget out.
    QWidget* key = m_keyWidget && m_view->isAncestorOf(m_keyWidget) && m_keyWidget->isVisibleTo(m_view)
                           && m_keyWidget->isEnabled()
                       ? m_keyWidget.data()
                       : m_view.data();
    key->setFocus(Qt::OtherFocusReason);
    return true;
}

void HBTabContents::makeKeyAndOrderFront()
{
    const std::shared_ptr<HBBrowser> browser = m_browser.lock();
    if (!browser)
        return;
    if (QWidget* window = browser->window()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    const int32_t index = browser->indexOfTabContents(this);
    Q_ASSERT(index >= 0);
    browser->selectTabAtIndex(index);
}

void HBTabContents::closingOfTabDidStart(HBTabStripModel*)
{
    // Posted before the model asks its owner whether the tab may close, so tabs opened from this
    // one drop their opener even if the close is then refused.
    orlo::NotificationCenter::defaultCenter().post(HBTabContentsDidCloseNotification, this);
}
