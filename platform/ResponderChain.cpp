/*
 * Routes a QAction to one responder: the chain is collected in order, the first link that responds
 * becomes the target, and validating or performing consults that one alone. When the target
 * refuses, the search ends there and later links are not tried.
 */
#include "platform/ResponderChain.h"

#include <QAction>
#include <QObject>

namespace orlo::ResponderChain {

QList<Responder*> chain(QObject* focus, const QList<Responder*>& rest)
{
    QList<Responder*> links;
    for (QObject* object = focus; object; object = object->parent())
        if (auto* responder = dynamic_cast<Responder*>(object))
            links.append(responder);
    // A responder already found from the focus upwards keeps its nearer place, so none appears
    // twice.
    for (Responder* responder : rest)
        if (responder && !links.contains(responder))
            links.append(responder);
    return links;
}

Responder* target(const QList<Responder*>& links, const MenuItemRef& item)
{
    for (Responder* responder : links)
        if (responder->respondsToAction(item))
            return responder;
    return nullptr;
}

bool validate(const QList<Responder*>& links, QAction& action)
{
    Responder* responder = target(links, MenuValidation::itemOf(action));
    const bool valid = responder && responder->validateAction(action);
    action.setEnabled(valid);
    return valid;
}

bool perform(const QList<Responder*>& links, QAction& action)
{
    Responder* responder = target(links, MenuValidation::itemOf(action));
    if (!responder || !responder->validateAction(action))
        return false;
    // Calls the target directly, so the action's enabled flag plays no part here.
    responder->performAction(action);
    return true;
}

}  // namespace orlo::ResponderChain
