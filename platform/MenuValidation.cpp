/*
 * Carries a command's name and tag on its QAction as dynamic properties, and asks a validator
 * about that pair to enable, disable or trigger the action.
 */
#include "platform/MenuValidation.h"

#include <QAction>
#include <QVariant>

namespace orlo::MenuValidation {

MenuItemRef itemOf(const QAction& action)
{
    MenuItemRef item;
    const QVariant name = action.property("orloAction");
    // An empty name that was set still counts as valid; only a missing property falls back to the
    // object name.
    item.action = name.isValid() ? name.toString() : action.objectName();
    item.tag = action.property("orloTag").toInt();
    return item;
}

void setItem(QAction& action, const QString& actionName, int tag)
{
    action.setProperty("orloAction", actionName);
    action.setProperty("orloTag", tag);
}

void validateActions(const QList<QAction*>& actions, MenuValidator* validator)
{
    for (QAction* action : actions) {
        if (!action || action->isSeparator())
            continue;
        action->setEnabled(validator && validator->validateMenuItem(itemOf(*action)));
    }
}

bool triggerIfValid(QAction& action, MenuValidator* validator)
{
    const bool valid = validator && validator->validateMenuItem(itemOf(action));
    // Must come before the trigger: QAction ignores a trigger while it is explicitly disabled.
    action.setEnabled(valid);
    if (!valid)
        return false;
    action.trigger();
    return true;
}

}  // namespace orlo::MenuValidation
