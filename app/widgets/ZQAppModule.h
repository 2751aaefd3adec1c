#pragma once

#include <QString>
#include <QtGlobal>

// Parts of the app over large libraries that only some features use are modules of their own,
// beside the app's libraries ("lib<module>.so" in the lib folder next to the program's bin), loaded
// the first time they are asked for and never unloaded: a plain start maps none of their libraries.
namespace ZQAppModule {

// The symbol of the module "lib<module>"; none, with the loader's reason in *why, when the module
// or the symbol cannot be had.
QFunctionPointer resolve(const QString& module, const char* symbol, QString* why);

}  // namespace ZQAppModule
