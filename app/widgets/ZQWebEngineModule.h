#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>

// The app's parts over Qt WebEngine are modules of their own, beside the app's libraries, loaded
// the first time they are asked for and never unloaded (Qt WebEngine cannot be).
namespace ZQWebEngineModule {

// The symbol of the module "lib<module>", after the one OpenGL context every web view shares has
// been set up; none, with the loader's reason in the log, when it cannot be had. Nothing is
// loaded while whyTheEngineCannotRun() has a reason.
QFunctionPointer resolve(const QString& module, const char* symbol);

// Why the web engine must not start in this process, for the user; empty when it may. For the
// administrator (root) the engine's sandbox does not run and the engine then ends the whole
// process, every open document with it. Only where the sandbox was turned off on purpose
// (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among QTWEBENGINE_CHROMIUM_FLAGS) does it run.
QString whyTheEngineCannotRun();
QString whyTheEngineCannotRun(bool runsAsRoot, const QProcessEnvironment& environment);

}  // namespace ZQWebEngineModule
