/*
 * Passes argc and argv to QApplication, which needs both to outlive it.
 */
#include "shell/ZQApplication.h"

ZQApplication::ZQApplication(int& argc, char** argv) : QApplication(argc, argv) {}
