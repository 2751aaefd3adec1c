#pragma once

#include "line/LinePoints.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The GL functions of the context current on this thread (OpenGL 3.3 core), or null.
QOpenGLFunctions_3_3_Core* esGL();

// Logs every pending GL error with the source file and line that asked.
void ESLogGLErrors(const char* file, int line);
#define ES_LOG_GL_ERRORS() ESLogGLErrors(__FILE__, __LINE__)
// The name the log gives a GL error code.
const char* ESGLErrorName(GLenum error);

// The smallest power of two not below `value` (1 for values below 1).
int ExponentialWithInter(int value);
// The half-extents of a box of half-extents `size` once it is turned by `radian`.
QSizeF CGSizeApplyRotation(QSizeF size, double radian);

// The shader text of a file of the library's "Shaders.bundle" resources, with every "_Bool"
// made "bool"; empty when there is no such file.
QString esShaderText(const QString& name);
