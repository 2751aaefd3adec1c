/*
 * Routes the refusal sound through one replaceable hook kept in a function-local static, so
 * setHook can hand back the previous one for restoring.
 */
#include "editing/view/TPDFEditBeep.h"

#include <QApplication>

namespace {

TPDFEditBeep::Hook& currentHook()
{
    static TPDFEditBeep::Hook hook;
    return hook;
}

}  // namespace

void TPDFEditBeep::beep()
{
    if (const Hook& hook = currentHook())
        hook();
    else
        QApplication::beep();
}

TPDFEditBeep::Hook TPDFEditBeep::setHook(Hook hook)
{
    Hook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}
