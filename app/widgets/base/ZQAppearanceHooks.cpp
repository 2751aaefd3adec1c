/*
 * Runs an owner's theme and language hooks on the GUI thread when the matching app-wide
 * notification is posted. Both registrations go through one helper, and the object keeps the token
 * that each returns.
 */
#include "ZQAppearanceHooks.h"

#include "platform/MainQueue.h"
#include "theme/ComponentLibrary.h"

namespace {

// The same name the tab strip observes; posted by the in-app language setting.
const QString kLanguageChanged = QStringLiteral("APPLanguageChangedNotificationName");

orlo::ObserverToken observeOnMain(const QString& name, QObject* owner, std::function<void()> hook)
{
    // Hooks usually capture a bare pointer to their owner, so this weak pointer is what keeps them
    // from running on a destroyed one.
    QPointer<QObject> alive = owner;
    return orlo::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [alive, hook = std::move(hook)](const orlo::Notification&) {
            if (orlo::MainQueue::isMainThread()) {
                if (alive)
                    hook();
                return;
            }
            // A post from another thread is queued, and the owner is tested again on arrival
            // because it may be destroyed in between.
            orlo::MainQueue::async([alive, hook] {
                if (alive)
                    hook();
            });
        });
}

}  // namespace

void ZQAppearanceHooks::observe(QObject* owner, std::function<void()> themeHook, std::function<void()> languageHook)
{
    observeTheme(owner, std::move(themeHook));
    observeLanguage(owner, std::move(languageHook));
}

void ZQAppearanceHooks::observeTheme(QObject* owner, std::function<void()> hook)
{
    m_theme = observeOnMain(APPAppearanceChangedNotificationName, owner, std::move(hook));
}

void ZQAppearanceHooks::observeLanguage(QObject* owner, std::function<void()> hook)
{
    m_language = observeOnMain(kLanguageChanged, owner, std::move(hook));
}

void ZQAppearanceHooks::reset()
{
    m_theme.reset();
    m_language.reset();
}
