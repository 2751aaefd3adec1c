/*
 * Keeps one process-wide function that finds the drag controller for a widget's window. Lookups
 * return null until one is supplied, so callers must handle none.
 */
#include "tabstrip/HBTabWindowDragOperations.h"

namespace {
std::function<HBTabWindowDragOperations*(const QWidget*)>& lookup()
{
    static std::function<HBTabWindowDragOperations*(const QWidget*)> held;
    return held;
}
}  // namespace

void HBTabWindowDragOperations::supplyLookup(std::function<HBTabWindowDragOperations*(const QWidget*)> ofWindow)
{
    lookup() = std::move(ofWindow);
}

HBTabWindowDragOperations* HBTabWindowDragOperations::controllerOfWindow(const QWidget* window)
{
    return lookup() ? lookup()(window) : nullptr;
}
