#pragma once

#include <QString>
#include <QtGlobal>

// The app's parts over Qt WebEngine are modules of their own, beside the app's libraries, loaded
// the first time they are asked for and never unloaded (Qt WebEngine cannot be).
namespace ZQWebEngineModule {

// The symbol of the module "lib<module>", after the one OpenGL context every web view shares has
// been set up; none, with the loader's reason in the log, when it cannot be had.
QFunctionPointer resolve(const QString& module, const char* symbol);

}  // namespace ZQWebEngineModule
