#include "members/login/ZQSSOWebSurface.h"

#include <QCoreApplication>
#include <QDir>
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
        qWarning().noquote() << "OrloPDF: single sign-on: no OpenGL context for the web view";
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace

ZQSSOWebSurface* ZQSSOWebSurface::create()
{
    // Beside the app's other libraries; never unloaded, as Qt WebEngine cannot be.
    static QLibrary* module = [] {
        auto* library = new QLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/libOrloSSOWeb")));
        library->setLoadHints(QLibrary::PreventUnloadHint);
        return library;
    }();
    shareOneGLContext();
    using Factory = ZQSSOWebSurface* (*)();
    const auto factory = reinterpret_cast<Factory>(module->resolve("orloCreateSSOWebSurface"));
    if (!factory) {
        qWarning().noquote() << "OrloPDF: single sign-on: the web module could not be loaded:" << module->errorString();
        return nullptr;
    }
    return factory();
}
