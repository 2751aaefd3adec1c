#pragma once

#include "platform/MenuValidation.h"

#include <QList>

class QAction;
class QObject;

namespace orlo {

// One link of the chain a menu or toolbar action travels: the first link that responds to the
// action is its target, which alone decides whether the action is enabled (and may set its check
// mark and title meanwhile) and performs it.
class Responder {
public:
    virtual ~Responder() = default;
    virtual bool respondsToAction(const MenuItemRef& item) const = 0;
    virtual bool validateAction(QAction& action) = 0;
    virtual void performAction(QAction& action) = 0;
};

namespace ResponderChain {
// The focus object and each of its parents that is a Responder, nearest first, then `rest` in
// its order (null entries skipped).
QList<Responder*> chain(QObject* focus, const QList<Responder*>& rest);
// The first link that responds; null when none does.
Responder* target(const QList<Responder*>& links, const MenuItemRef& item);
// Enables or disables the action with its target's answer; an action nobody answers is disabled.
bool validate(const QList<Responder*>& links, QAction& action);
// Validates once more and performs when allowed, so a shortcut of an item that became invalid
// since its menu last showed does nothing. False when nothing was performed.
bool perform(const QList<Responder*>& links, QAction& action);
}

}  // namespace orlo
