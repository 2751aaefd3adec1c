#include "widgets/ZQWebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QOpenGLContext>
#include <QtDebug>

// Qt's own hand-over of the context every GL user shares (exported by QtGui, declared in its
// private headers). Qt WebEngine takes that context when it is loaded; linked into the app, it
// has one made, with the renderer's libraries, at every start.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// What Qt WebEngine asks of an application before its module is loaded.
void shareOneGLContext()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    if (!context->create())
        qWarning().noquote() << "OrloPDF: no OpenGL context for the web views";
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace

QFunctionPointer ZQWebEngineModule::resolve(const QString& module, const char* symbol)
{
    static QHash<QString, QLibrary*> modules;
    QLibrary*& library = modules[module];
    if (!library) {
        library = new QLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/lib") + module));
        library->setLoadHints(QLibrary::PreventUnloadHint);
    }
    shareOneGLContext();
    const QFunctionPointer found = library->resolve(symbol);
    if (!found)
        qWarning().noquote() << "OrloPDF: the web module" << module << "could not be loaded:" << library->errorString();
    return found;
}
