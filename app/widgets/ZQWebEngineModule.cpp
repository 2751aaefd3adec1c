#include "widgets/ZQWebEngineModule.h"

#include "shell/AppLocalizedString.h"
#include "widgets/ZQAppModule.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QtDebug>

#include <unistd.h>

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

QString ZQWebEngineModule::whyTheEngineCannotRun(bool runsAsRoot, const QProcessEnvironment& environment)
{
    if (!runsAsRoot)
        return QString();
    const QString disabled = environment.value(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    if (!disabled.isEmpty() && disabled != QLatin1String("0"))
        return QString();
    const QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (flags.contains(QLatin1String("--no-sandbox")))
        return QString();
    return appLocalizedString(QStringLiteral(
        "Web pages cannot be opened while OrloPDF runs as the administrator (root): the web engine does not run as root "
        "with its sandbox. Start OrloPDF as your own user and try again."));
}

QString ZQWebEngineModule::whyTheEngineCannotRun()
{
    return whyTheEngineCannotRun(::geteuid() == 0, QProcessEnvironment::systemEnvironment());
}

QFunctionPointer ZQWebEngineModule::resolve(const QString& module, const char* symbol)
{
    if (const QString reason = whyTheEngineCannotRun(); !reason.isEmpty()) {
        qWarning().noquote() << "OrloPDF: the web module" << module << "is not loaded:" << reason;
        return nullptr;
    }
    shareOneGLContext();
    QString why;
    const QFunctionPointer found = ZQAppModule::resolve(module, symbol, &why);
    if (!found)
        qWarning().noquote() << "OrloPDF: the web module" << module << "could not be loaded:" << why;
    return found;
}
