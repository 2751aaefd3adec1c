/*
 * Checks how SKVersionNumber reads, orders and hashes version strings. One table goes through
 * create() and compares components, clean string and release type; a second feeds
 * compareVersionString() in both argument orders. A release word becomes a negative component, so
 * "1.0b2" sorts below "1.0", and absent components count as zero, so "2" equals "2.0.0". The last
 * tests cover strings without a number and the agreement of == with qHash.
 */
#include "shell/SKVersionNumber.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ParseCase {
    const char* text;
    std::vector<int64_t> components;  // empty: no version at all
    const char* clean;
    // The negative component that a release word leaves among the components, or 0 without one:
    // "1.0b2" gives {1, 0, -2, 2} and -2.
    int64_t releaseType;
};

class VersionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionParseTest, ReadsComponentsAndCleanString)
{
    const ParseCase& c = GetParam();
    const std::optional<SKVersionNumber> version = SKVersionNumber::create(QString::fromUtf8(c.text));
    if (c.components.empty()) {
        EXPECT_FALSE(version.has_value());
        return;
    }
    // An assertion, not an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(version.has_value());
    std::vector<int64_t> components;
    for (uint64_t i = 0; i < version->componentCount(); ++i)
        components.push_back(version->componentAtIndex(i));
    EXPECT_EQ(components, c.components);
    EXPECT_EQ(version->cleanVersionString(), QString::fromUtf8(c.clean));
    EXPECT_EQ(version->releaseType(), c.releaseType);
    EXPECT_EQ(version->originalVersionString(), QString::fromUtf8(c.text));
    // One index past the end must read as 0.
    EXPECT_EQ(version->componentAtIndex(version->componentCount()), 0);
}

// A hyphen is passed over in "1.0-rc1" and after the prefix in "v-3.0 alpha", but it ends the
// reading in "1.-2", which keeps {1}. A number too large for int64_t stops at INT64_MAX.
INSTANTIATE_TEST_SUITE_P(
    Strings, VersionParseTest,
    ::testing::Values(ParseCase{"1.2.3", {1, 2, 3}, "1.2.3", 0},
                      ParseCase{"1.0b2", {1, 0, -2, 2}, "1.0b2", -2},
                      ParseCase{"Version 2.1 beta 3", {2, 1, -2, 3}, "2.1b3", -2},
                      ParseCase{"1.0-rc1", {1, 0, -1, 1}, "1.0rc1", -1},
                      ParseCase{"4.1rc2", {4, 1, -1, 2}, "4.1rc2", -1},
                      ParseCase{"v-3.0 alpha", {3, 0, -4}, "3.0a", -4},
                      ParseCase{"2.0 Release Candidate 1", {2, 0, -1, 1}, "2.0rc1", -1},
                      ParseCase{"1.0d", {1, 0, -3}, "1.0d", -3},
                      ParseCase{"1.0 final", {1, 0, -1}, "1.0f", -1},
                      ParseCase{"1.0 beta", {1, 0, -2}, "1.0b", -2},
                      // A second release word ends the reading.
                      ParseCase{"1.0b1a2", {1, 0, -2, 1}, "1.0b1", -2},
                      ParseCase{" 1 . 2 ", {1, 2}, "1.2", 0},
                      ParseCase{"1.x", {1}, "1", 0},
                      ParseCase{"1.-2", {1}, "1", 0},
                      ParseCase{"99999999999999999999", {INT64_MAX}, "9223372036854775807", 0},
                      ParseCase{"-1.0", {}, "", 0},
                      ParseCase{"abc", {}, "", 0},
                      ParseCase{"v", {}, "", 0},
                      ParseCase{"", {}, "", 0}));

struct CompareCase {
    const char* first;
    const char* second;
    int expected;
};

class VersionCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(VersionCompareTest, OrdersBothWays)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(SKVersionNumber::compareVersionString(c.first, c.second), c.expected) << c.first << " vs " << c.second;
    // Swapping the arguments must flip the sign; 0 stays 0.
    EXPECT_EQ(SKVersionNumber::compareVersionString(c.second, c.first), -c.expected) << c.second << " vs " << c.first;
}

// "1.0b2" against "1.0" compares -2 with an implied 0, hence -1. "1.0b2" against "1.0b10" is
// settled by 2 and 10 as numbers, not as text.
INSTANTIATE_TEST_SUITE_P(
    Pairs, VersionCompareTest,
    ::testing::Values(CompareCase{"2", "2.0.0", 0}, CompareCase{"2.0.0.1", "2", 1}, CompareCase{"2.0.0.1", "2.0.0", 1},
                      CompareCase{"1.10", "1.9", 1}, CompareCase{"2.1.0", "2.2.0", -1},
                      CompareCase{"1.0b2", "1.0", -1}, CompareCase{"1.0", "1.0.1", -1},
                      CompareCase{"1.0b2", "1.0.0", -1}, CompareCase{"1.0a", "1.0d", -1},
                      CompareCase{"1.0d", "1.0b", -1}, CompareCase{"1.0b", "1.0rc", -1},
                      CompareCase{"1.0rc", "1.0f", 0}, CompareCase{"1.0f", "1.0", -1},
                      CompareCase{"1.0b2", "1.0b10", -1}, CompareCase{"2.0b1", "1.9", 1},
                      CompareCase{"Version 2.1 beta 3", "2.1b3", 0}));

// These pairs stay out of the table above because the result does not flip: "abc" against "1.0" is
// the same, "1.0" against "abc" is ascending.
TEST(VersionNumberTest, StringsThatAreNoVersion)
{
    // No first number: the same; only the second missing: the first is the older.
    EXPECT_EQ(SKVersionNumber::compareVersionString("abc", "1.0"), SKVersionNumber::OrderedSame);
    EXPECT_EQ(SKVersionNumber::compareVersionString("abc", "xyz"), SKVersionNumber::OrderedSame);
    EXPECT_EQ(SKVersionNumber::compareVersionString("1.0", "abc"), SKVersionNumber::OrderedAscending);
}

// Equal keys must hash alike, or a hash lookup would miss them. In "1.0b" the zero that must not
// count stands before the release component, not at the end.
TEST(VersionNumberTest, EqualNumbersHashAlike)
{
    const auto a = SKVersionNumber::create("2");
    const auto b = SKVersionNumber::create("2.0.0");
    const auto c = SKVersionNumber::create("1b");
    const auto d = SKVersionNumber::create("1.0b");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
    EXPECT_TRUE(*c == *d);
    EXPECT_EQ(qHash(*c), qHash(*d));
    EXPECT_EQ(a->description(), QStringLiteral("<SKVersionNumber: 2>"));
}

}  // namespace
