#include "core/content/VTQNumberText.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Every case runs under a locale with a decimal comma, as a German desktop brings it: the text
// must be what the C locale would give.
class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_comma.active())
            GTEST_SKIP() << m_comma.why();
    }
    orlo::test::CommaLocale m_comma;
};

TEST_F(NumberTextTest, WritesPlainDecimalsWithAPoint)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},
        {-1.25, "-1.25"},
        {99, "99"},
        {0.1, "0.1"},
        {1.0f / 3, "0.33333334"},  // as few digits as bring the same float back
        {1e-5, "0.00001"},  // never an exponent
        {1e20, "100000000000000000000"},
        {-0.0, "0"},
        {1e-13, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vtq::numberText(c.value), c.text) << c.value;
}

TEST_F(NumberTextTest, WritesAsPrintfDoesInTheCLocale)
{
    EXPECT_EQ(vtq::fixedText(1.5, 6), "1.500000");
    EXPECT_EQ(vtq::fixedText(2.5, 0), "2");  // rounds half to even, as printf
    EXPECT_EQ(vtq::fixedText(-0.00004, 4), "-0.0000");
    EXPECT_EQ(vtq::fixedText(1e300, 2).size(), 304u);
    EXPECT_EQ(vtq::generalText(0.5), "0.5");
    EXPECT_EQ(vtq::generalText(1234567), "1.23457e+06");
    EXPECT_EQ(vtq::generalText(12.5, 3), "12.5");
}

TEST_F(NumberTextTest, ReadsAsStrtodDoesInTheCLocale)
{
    const struct {
        const char* text;
        double value;
        size_t used;
    } cases[] = {
        {"12.5", 12.5, 4},
        {" \t12.5 0 Tf", 12.5, 6},
        {"+3", 3, 2},
        {"-.5", -0.5, 3},
        {"5.", 5, 2},
        {"1e3", 1000, 3},
        {"12,5", 12, 2},  // a comma ends the number
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"+-1", 0, 0},
        {"--1", 0, 0},
        {"1e999", HUGE_VAL, 5},  // beyond a double, as strtod has it
        {"-1e999", -HUGE_VAL, 6},
        {"0.001e-999", 0, 10},

    };
    for (const auto& c : cases) {
        size_t used = 99;
        EXPECT_EQ(vtq::readNumber(c.text, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

TEST_F(NumberTextTest, ParsesOnlyAWholeNumber)
{
    EXPECT_EQ(vtq::parseNumber("12.5"), 12.5);
    EXPECT_EQ(vtq::parseNumber(" -7 \n"), -7.0);
    EXPECT_EQ(vtq::parseNumber("12,5"), std::nullopt);
    EXPECT_EQ(vtq::parseNumber("12.5pt"), std::nullopt);
    EXPECT_EQ(vtq::parseNumber(""), std::nullopt);
    EXPECT_EQ(vtq::parseNumber("  "), std::nullopt);
}
