/*
 * Builds a controller's view on demand and keeps its colours and texts current. The first call of
 * view() makes the widget, fills it, then runs each update hook and registers it for later
 * changes. Password questions pass straight to the gate the controller owns.
 */
#include "ZQNBaseViewController.h"

#include "widgets/CustomAlertView.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include "platform/MainQueue.h"

ZQNBaseViewController::ZQNBaseViewController(QObject* parent)
    : QObject(parent), m_gate(std::make_unique<ZQOwnerPasswordGate>(this))
{
}

ZQNBaseViewController::~ZQNBaseViewController()
{
    m_hooks.reset();
    // A view placed in a parent belongs to that parent; only an unplaced one is deleted here.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

void ZQNBaseViewController::openPermissWithUrl(const std::optional<QString>& url,
                                               std::function<void(bool success, const QString& password)> callback)
{
    m_gate->openPermissWithUrl(url, std::move(callback));
}

bool ZQNBaseViewController::hasOpenPasswordWindow() const { return m_gate->hasOpenPasswordWindow(); }

QWidget* ZQNBaseViewController::view()
{
    if (!m_view) {
        // Stored before viewDidLoad, so a hook that calls view() gets this widget instead of
        // loading again. If the view is destroyed elsewhere, the next call repeats the whole load.
        m_view = loadView();
        viewDidLoad();
    }
    return m_view;
}

QWidget* ZQNBaseViewController::loadView()
{
    return new QWidget;
}

void ZQNBaseViewController::viewDidLoad()
{
    initContentView();
    observeLanguageAndTheme();
}

void ZQNBaseViewController::observeLanguageAndTheme()
{
    updateUIThemeColor();
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUILanguage();
    m_hooks.observeLanguage(this, [this] { updateUILanguage(); });
}

void ZQNBaseViewController::showToast(const QString& key)
{
    QPointer<ZQNBaseViewController> alive = this;
    const auto show = [alive, key] {
        if (alive && alive->m_view)
            CustomAlertView::showToast(key, alive->m_view);
    };
    if (orlo::MainQueue::isMainThread())
        show();
    else
        orlo::MainQueue::async(show);
}
