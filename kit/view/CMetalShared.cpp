/*
 * Provides the one shared state object and the texture width for the device, measured once through
 * a temporary offscreen OpenGL context.
 */
#include "view/CMetalShared.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <mutex>

CMetalShared& CMetalShared::metalShared()
{
    // Allocated and never deleted, so it stays readable during static destruction at exit.
    static CMetalShared* shared = new CMetalShared;
    return *shared;
}

// A limit of 10000 gives 8192; anything below 8192, such as the 0 of a query without an answer,
// gives 4096.
int64_t CMetalShared::textureWidthForDeviceLimit(int64_t maxTextureSize)
{
    if (maxTextureSize >= 16384)
        return 16384;
    if (maxTextureSize >= 8192)
        return 8192;
    return 4096;
}

int64_t CMetalShared::maxTextureWidthSupport()
{
    static std::once_flag once;
    static int64_t width = 4096;
    // The first call settles the width for the whole run, even when it returns early and leaves
    // 4096.
    std::call_once(once, [] {
        // A context can only be made on the GUI thread of a running application.
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread())
            return;
        QOpenGLContext context;
        if (!context.create())
            return;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return;
        GLint size = 0;
        context.functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        context.doneCurrent();
        width = textureWidthForDeviceLimit(size);
    });
    return width;
}
