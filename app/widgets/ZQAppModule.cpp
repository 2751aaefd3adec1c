#include "widgets/ZQAppModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Asked from worker threads too (a recogniser is made where it runs).
QFunctionPointer resolveIn(const QString& file, int version, const char* symbol, QString* why)
{
    static QMutex guard;
    // Kept to the very end, as the libraries stay loaded: a table destroyed at exit would leave
    // its loaders unreachable, which the leak checker reports.
    static QHash<QString, QLibrary*>& libraries = *new QHash<QString, QLibrary*>;
    const QMutexLocker lock(&guard);
    QLibrary*& library = libraries[file + QLatin1Char('.') + QString::number(version)];
    if (!library) {
        library = version < 0 ? new QLibrary(file) : new QLibrary(file, version);
        library->setLoadHints(QLibrary::PreventUnloadHint);
    }
    const QFunctionPointer found = library->resolve(symbol);
    if (!found && why)
        *why = library->errorString();
    return found;
}

}  // namespace

QFunctionPointer ZQAppModule::resolve(const QString& module, const char* symbol, QString* why)
{
    return resolveIn(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/lib") + module), -1, symbol, why);
}

QFunctionPointer ZQAppModule::systemFunction(const QString& library, int version, const char* symbol)
{
    return resolveIn(library, version, symbol, nullptr);
}
