/*
 * Builds and multiplies 4 x 4 matrices, measures the angle between two points, and stores values
 * in a hash under numbered type keys. The rotation, scale and translation builders start from the
 * identity and overwrite only the entries they need, while the two projections start from zeros.
 * The functions keep no state between calls.
 */
#include "gl/ESMath.h"

#include <cmath>
#include <numbers>

void mat4f_LoadIdentity(float* m)
{
    // The diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void mat4f_LoadScale(const float* s, float* m)
{
    mat4f_LoadIdentity(m);
    m[0] = s[0];
    m[5] = s[1];
    m[10] = s[2];
}

void mat4f_LoadXRotation(float radians, float* m)
{
    const float c = std::cos(radians), s = std::sin(radians);
    mat4f_LoadIdentity(m);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void mat4f_LoadYRotation(float radians, float* m)
{
    const float c = std::cos(radians), s = std::sin(radians);
    mat4f_LoadIdentity(m);
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void mat4f_LoadZRotation(float radians, float* m)
{
    const float c = std::cos(radians), s = std::sin(radians);
    mat4f_LoadIdentity(m);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void mat4f_LoadTranslation(const float* t, float* m)
{
    mat4f_LoadIdentity(m);
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
}

// Looks down negative z: m[11] puts -z into w, so depth -zNear maps to -1 and -zFar to 1. With 1
// and 3, m[10] is -2 and m[14] is -3. The aspect must not be 0 and the two depths must differ.
void mat4f_LoadPerspective(float fovRadians, float aspect, float zNear, float zFar, float* m)
{
    const float f = 1.0f / std::tan(fovRadians / 2.0f);
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1.0f;
    m[14] = 2.0f * zFar * zNear / (zNear - zFar);
}

// Maps each range to -1..1, so the ends of a range must differ. Left 0 and right 200 give m[0]
// 0.01 and m[12] -1.
void mat4f_LoadOrtho(float left, float right, float bottom, float top, float zNear, float zFar, float* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -2.0f / (zFar - zNear);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(zFar + zNear) / (zFar - zNear);
    m[15] = 1.0f;
}

// Applied to a column vector, the product acts as b first, then a. Entries of out are written
// while both operands are still being read.
void mat4f_MultiplyMat4f(const float* a, const float* b, float* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = sum;
        }
}

QRectF RectWithSize(QSizeF size)
{
    return {0, 0, size.width(), size.height()};
}

// Results run from -3pi/2 to pi/2: a step of (-1, 1) gives -pi/4 - pi = -5pi/4. A vertical step
// divides by zero and gives plus or minus pi/2; equal points give NaN, so they must differ.
float RadianF(QPointF from, QPointF to)
{
    const float dx = float(to.x() - from.x()), dy = float(to.y() - from.y());
    const float radian = std::atan(dy / dx);
    return dx < 0 ? radian - std::numbers::pi_v<float> : radian;
}

long double RadianLD(QPointF from, QPointF to)
{
    const long double dx = (long double)to.x() - from.x(), dy = (long double)to.y() - from.y();
    const long double radian = std::atan(dy / dx);
    return dx < 0 ? radian - std::numbers::pi_v<long double> : radian;
}

namespace {
const QString kTypePrefix = QStringLiteral("Type:");
}  // namespace

QString keyFromType(uint64_t type)
{
    return kTypePrefix + QString::number(type);
}

// "Type:12" gives 12. The prefix is looked for anywhere in the key, and a key that has it but
// leaves no valid number gives 0.
uint64_t typeFromKey(const QString& key)
{
    if (!key.contains(kTypePrefix))
        return kESNotFoundType;
    QString rest = key;
    rest.remove(kTypePrefix);
    bool ok = false;
    const qulonglong type = rest.toULongLong(&ok);
    return ok ? type : 0;
}

void setValueForType(QVariantHash& dictionary, const QVariant& value, uint64_t type)
{
    dictionary.insert(keyFromType(type), value);
}

// A type that was not stored gives an invalid QVariant.
QVariant valueForType(const QVariantHash& dictionary, uint64_t type)
{
    return dictionary.value(keyFromType(type));
}
