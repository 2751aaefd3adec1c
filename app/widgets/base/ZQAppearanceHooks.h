#pragma once

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QString>

#include <functional>

// The two registrations every base screen keeps, for "APPAppearanceChangedNotificationName" and
// "APPLanguageChangedNotificationName": each notification runs its hook once, on the
// GUI thread, for as long as the owner lives. Resetting drops both.
class ZQAppearanceHooks {
public:
    // The hooks run only while `owner` is alive.
    void observe(QObject* owner, std::function<void()> themeHook, std::function<void()> languageHook);
    // Registers one of the two; observe() is both, theme first.
    void observeTheme(QObject* owner, std::function<void()> hook);
    void observeLanguage(QObject* owner, std::function<void()> hook);
    bool isObserving() const { return m_theme.isActive() || m_language.isActive(); }
    void reset();

private:
    orlo::ObserverToken m_theme;
    orlo::ObserverToken m_language;
};
