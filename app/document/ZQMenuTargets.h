#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class ZQMainViewController;

// Where the main menu's document and window commands end: each command names one call of the
// tab's controller or the window ("selectZoom", "showConvertWindow", ...). A call this build
// brings no target for would be listed in missingCalls() (none is) and its menu and toolbar
// items kept disabled. Tests install a recording double.
class ZQMenuTargets {
public:
    virtual ~ZQMenuTargets() = default;

    static ZQMenuTargets& shared();
    // None restores the app's own.
    static void setShared(std::shared_ptr<ZQMenuTargets> targets);

    // The calls without a target in this build.
    static const QStringList& missingCalls();

    virtual bool hasTarget(const QString& call) const { return !missingCalls().contains(call); }
    // The call an item of a tab's toolbars stands for, by the middle part of its identifier
    // ("edit_addWatermark"); empty for the items the tab answers itself. The tab disables an
    // item whose call has no target.
    static QString toolbarCall(const QString& middle);
    // Performs the call on the tab's controller (none for calls on no document); a call without
    // a target does nothing.
    virtual void perform(const QString& call, ZQMainViewController* controller, const QVariant& argument);
};
