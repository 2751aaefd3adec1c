#pragma once

#include <QList>
#include <QString>

class QAction;

namespace orlo {

// A menu item as the validator sees it: the action it sends and its tag.
struct MenuItemRef {
    QString action;
    int tag = 0;
};

// Answers whether a menu item may be used now. Asked before a menu shows and again before a
// shortcut fires, so a command that became invalid after the menu was last shown never runs.
class MenuValidator {
public:
    virtual ~MenuValidator() = default;
    virtual bool validateMenuItem(const MenuItemRef& item) = 0;
};

namespace MenuValidation {
// The item of a QAction: its action name from the property "orloAction" (else its object name),
// its tag from the property "orloTag".
MenuItemRef itemOf(const QAction& action);
void setItem(QAction& action, const QString& actionName, int tag = 0);
// Before a menu shows: enables or disables each action with what the validator answers. A null
// validator disables them all.
void validateActions(const QList<QAction*>& actions, MenuValidator* validator);
// Before a shortcut fires: triggers the action only when the validator allows it now.
bool triggerIfValid(QAction& action, MenuValidator* validator);
}

}  // namespace orlo
