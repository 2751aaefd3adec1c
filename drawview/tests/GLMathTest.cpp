/*
 * Checks the matrix, direction and dictionary helpers of ESMath.h against values worked out by
 * hand. Each matrix is a flat array of 16 floats that a loader fills through a pointer, and
 * expectNear compares it element by element with the wanted one. No OpenGL context is needed,
 * since the helpers are plain arithmetic and key handling.
 */
#include "gl/ESMath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using Mat = std::array<float, 16>;
constexpr float kPi = std::numbers::pi_v<float>;

// The tolerance is absolute, so it suits the small values used here; `what` and the element index
// tell which matrix and which slot failed.
void expectNear(const Mat& got, const Mat& want, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " element " << i;
}

Mat made(void (*load)(float, float*), float angle)
{
    Mat m{};
    load(angle, m.data());
    return m;
}

TEST(GLMathTest, MatricesAreWrittenWholeInColumnOrder)
{
    // Filling with 7 before each load makes a slot the loader leaves unwritten show up, since 7 is
    // wanted only as the z shift. Column order puts the shift in elements 12 to 14, not 3, 7 and
    // 11.
    Mat m;
    m.fill(7);
    mat4f_LoadIdentity(m.data());
    expectNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "identity");
    const float scale[3] = {2, 3, 4}, shift[3] = {5, 6, 7};
    m.fill(7);
    mat4f_LoadScale(scale, m.data());
    expectNear(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}, "scale");
    m.fill(7);
    mat4f_LoadTranslation(shift, m.data());
    expectNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}, "translation");
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    expectNear(made(mat4f_LoadXRotation, 0.5f), {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}, "x rotation");
    expectNear(made(mat4f_LoadYRotation, 0.5f), {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}, "y rotation");
    expectNear(made(mat4f_LoadZRotation, 0.5f), {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "z rotation");

    m.fill(7);
    // A right-angle field of view gives f = 1 / tan(45 degrees) = 1. Element 0 is f / aspect = 1 /
    // 2, element 10 is (1 + 3) / (1 - 3) = -2 and element 14 is 2 * 1 * 3 / (1 - 3) = -3.
    mat4f_LoadPerspective(kPi / 2, 2, 1, 3, m.data());  // f = 1
    expectNear(m, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}, "perspective");
    m.fill(7);
    // The width of 4 gives a scale of 2 / 4 = 0.5 and the height of 2 gives 2 / 2 = 1; the shifts
    // of -1 bring the lower left corner to (-1, -1).
    mat4f_LoadOrtho(0, 4, 0, 2, -1, 1, m.data());
    expectNear(m, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}, "ortho");
}

TEST(GLMathTest, ProductsComposeAsMatricesDo)
{
    // A turn by a then by b is a turn by a + b; scaling after shifting scales the shift too.
    Mat product{};
    const Mat a = made(mat4f_LoadZRotation, 0.3f), b = made(mat4f_LoadZRotation, 0.9f);
    mat4f_MultiplyMat4f(a.data(), b.data(), product.data());
    expectNear(product, made(mat4f_LoadZRotation, 1.2f), "turns");
    const float scale[3] = {2, 2, 2}, shift[3] = {1, 0, 0};
    Mat scaling{}, shifting{};
    mat4f_LoadScale(scale, scaling.data());
    mat4f_LoadTranslation(shift, shifting.data());
    // The right factor acts first: the shift of 1 is then doubled, so element 12 is 2. With the
    // factors swapped it would stay 1.
    mat4f_MultiplyMat4f(scaling.data(), shifting.data(), product.data());
    expectNear(product, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0, 1}, "scaled shift");
}

TEST(GLMathTest, DirectionsAndRectangles)
{
    struct Case {
        QPointF to;
        // Up to the left the angle comes one whole turn below what atan2 gives: (-1, 1) is -5/4 pi
        // instead of 3/4 pi, and (-1, 0) is -pi instead of pi.
        double radian;
    } cases[] = {{{1, 1}, kPi / 4}, {{-1, 1}, -5 * kPi / 4}, {{0, 1}, kPi / 2}, {{1, 0}, 0}, {{-1, 0}, -kPi}};
    for (const Case& c : cases) {
        EXPECT_NEAR(RadianF({0, 0}, c.to), c.radian, 1e-6) << c.to.x() << "," << c.to.y();
        EXPECT_NEAR(double(RadianLD({0, 0}, c.to)), c.radian, 1e-6) << c.to.x() << "," << c.to.y();
    }
    EXPECT_EQ(RectWithSize({30, 20}), QRectF(0, 0, 30, 20));
}

TEST(GLMathTest, TypeKeyedDictionaries)
{
    EXPECT_EQ(keyFromType(3), QStringLiteral("Type:3"));
    EXPECT_EQ(typeFromKey(keyFromType(3)), 3u);
    // This number does not fit in 32 bits, so parsing the key through a narrower integer would
    // fail here.
    EXPECT_EQ(typeFromKey(QStringLiteral("Type:12345678901")), 12345678901u);
    EXPECT_EQ(typeFromKey(QStringLiteral("brush")), kESNotFoundType);
    QVariantHash dictionary;
    // The value comes before the type in this call, while valueForType takes the type alone.
    setValueForType(dictionary, QStringLiteral("line"), 2);
    EXPECT_EQ(dictionary.value(QStringLiteral("Type:2")).toString(), QStringLiteral("line"));
    EXPECT_EQ(valueForType(dictionary, 2).toString(), QStringLiteral("line"));
    EXPECT_FALSE(valueForType(dictionary, 4).isValid());
}

}  // namespace
