#pragma once

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <cstdint>

// 4 x 4 matrices of 16 floats in column order: row r, column c is at 4c + r. Each function writes
// the whole of `m`. The view's own shaders work from the view size; these serve other renders.
void mat4f_LoadIdentity(float* m);
void mat4f_LoadScale(const float* s, float* m);
void mat4f_LoadXRotation(float radians, float* m);
void mat4f_LoadYRotation(float radians, float* m);
void mat4f_LoadZRotation(float radians, float* m);
void mat4f_LoadTranslation(const float* t, float* m);
void mat4f_LoadPerspective(float fovRadians, float aspect, float zNear, float zFar, float* m);
void mat4f_LoadOrtho(float left, float right, float bottom, float top, float zNear, float zFar, float* m);
// out = a x b; `out` may be neither operand.
void mat4f_MultiplyMat4f(const float* a, const float* b, float* out);

// The rectangle at the origin of the size.
QRectF RectWithSize(QSizeF size);
// The direction from `from` to `to`: atan(dy / dx), less pi when dx is negative.
float RadianF(QPointF from, QPointF to);
long double RadianLD(QPointF from, QPointF to);

// Dictionaries keyed by a type number, stored under "Type:" and the number.
constexpr uint64_t kESNotFoundType = 0x7fffffffffffffffULL;
QString keyFromType(uint64_t type);
// The number of a key made by keyFromType; kESNotFoundType for any other key.
uint64_t typeFromKey(const QString& key);
void setValueForType(QVariantHash& dictionary, const QVariant& value, uint64_t type);
QVariant valueForType(const QVariantHash& dictionary, uint64_t type);
