#include "widgets/ZQAppModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

QFunctionPointer ZQAppModule::resolve(const QString& module, const char* symbol, QString* why)
{
    // Asked from worker threads too (a recogniser is made where it runs).
    static QMutex guard;
    static QHash<QString, QLibrary*> modules;
    const QMutexLocker lock(&guard);
    QLibrary*& library = modules[module];
    if (!library) {
        library = new QLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/lib") + module));
        library->setLoadHints(QLibrary::PreventUnloadHint);
    }
    const QFunctionPointer found = library->resolve(symbol);
    if (!found && why)
        *why = library->errorString();
    return found;
}
