#include "conversion/utils/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/CommaLocale.h"

// The conversion's number helper under a locale with a decimal comma, as a German desktop brings
// it: what it writes and reads is what the C locale would give.
namespace {

using namespace nimbra::utils;

TEST(NumberTextTest, WritesAndReadsAsTheCLocaleDoes)
{
    orlo::test::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    EXPECT_EQ(fixed_text(1.5, 3), "1.500");
    EXPECT_EQ(fixed_text(-0.25, 0), "-0");
    EXPECT_EQ(general_text(0.125), "0.125");
    EXPECT_EQ(general_text(1234567), "1.23457e+06");
    EXPECT_EQ(scientific_text(21, 16), "2.1000000000000000e+01");  // the DOCX writer's digits

    const struct {
        const char* text;
        double value;
        size_t used;
    } reads[] = {
        {"12.5", 12.5, 4}, {" +0.75pt", 0.75, 6}, {"12,5", 12, 2}, {"x", 0, 0},
        {"--1", 0, 0},     {"1e999", HUGE_VAL, 5}, {"1e-999", 0, 6},
    };
    for (const auto& r : reads) {
        size_t used = 99;
        EXPECT_EQ(read_number(r.text, &used), r.value) << r.text;
        EXPECT_EQ(used, r.used) << r.text;
    }
    EXPECT_EQ(parse_number(" 3.5 "), 3.5);
    EXPECT_EQ(parse_number("3,5"), std::nullopt);
}

}  // namespace
