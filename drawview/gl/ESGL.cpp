/*
 * Gives the renders their shared helpers: access to the GL functions, error logging, two size
 * calculations and shader loading. The functions keep no state of their own, and those that call
 * GL work on the context current on the calling thread.
 */
#include "gl/ESGL.h"

#include <QDebug>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>

#include <cmath>

QOpenGLFunctions_3_3_Core* esGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
}

const char* ESGLErrorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "(ERROR: Unknown Error Enum)";
    }
}

void ESLogGLErrors(const char* file, int line)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (!gl)
        return;
    // A lost context keeps answering with an error; a bounded loop cannot hang on it.
    for (int i = 0; i < 32; ++i) {
        const GLenum error = gl->glGetError();
        if (error == GL_NO_ERROR)
            return;
        qWarning("GLError %s set in File:%s Line:%d", ESGLErrorName(error), file, line);
    }
}

// Doubling stops at 1 << 30, as the next shift would overflow int. So 600 gives 1024 and 512 stays
// 512.
int ExponentialWithInter(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// The absolute values make the direction of the turn irrelevant: half-extents 10 by 4 turned by 90
// degrees give 4 by 10.
QSizeF CGSizeApplyRotation(QSizeF size, double radian)
{
    const double c = std::abs(std::cos(radian)), s = std::abs(std::sin(radian));
    return {size.width() * c + size.height() * s, size.width() * s + size.height() * c};
}

QString esShaderText(const QString& name)
{
    QFile file(QStringLiteral(":/Shaders.bundle/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("_Bool"), QStringLiteral("bool"));
}
