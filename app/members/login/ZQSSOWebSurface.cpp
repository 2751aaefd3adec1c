/*
 * Looks up the web module's factory function at run time and returns the surface it makes, or null
 * when the lookup finds none.
 */
#include "members/login/ZQSSOWebSurface.h"

#include "widgets/ZQWebEngineModule.h"

ZQSSOWebSurface* ZQSSOWebSurface::create()
{
    using Factory = ZQSSOWebSurface* (*)();
    const auto factory = reinterpret_cast<Factory>(ZQWebEngineModule::resolve(QStringLiteral("OrloSSOWeb"), "orloCreateSSOWebSurface"));
    return factory ? factory() : nullptr;
}
