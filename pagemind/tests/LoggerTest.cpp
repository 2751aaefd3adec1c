/*
 * Checks what the logger prints by capturing standard output around an inner scope. The scope
 * matters: text without a line end is printed when the logger is destroyed, so the capture is read
 * after that.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <regex>

#include "Common/SDKInterfaces/PMLogger.h"

namespace {

using Pagemind::PMLogger;

TEST(PMLoggerTest, OffWritesNothing)
{
    testing::internal::CaptureStdout();
    {
        PMLogger logger(false, "[INFO]");
        logger << "a" << 5 << std::endl;
        logger << "left over";
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(PMLoggerTest, LineFormat)
{
    testing::internal::CaptureStdout();
    {
        PMLogger logger(true, "[INFO]");
        logger << "a" << 5 << std::endl;
    }
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\[Pagemind SDK\]\[INFO\] \d{4}-\d\d-\d\d \d\d:\d\d:\d\d a5\n)")))
        << line;

    testing::internal::CaptureStdout();
    {
        PMLogger logger(true, "[ERROR]");
        logger << std::endl;
        // Text after std::endl comes out at destruction, on a line without a prefix. uint16_t(65)
        // prints as a number, and doubles show six significant digits.
        logger << 0.1 << " " << uint16_t(65) << " " << 1234567.0 << " " << int64_t(-3);
    }
    const std::string two = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(two, std::regex(R"(\[Pagemind SDK\]\[ERROR\] [-0-9: ]{19} \n0\.1 65 1\.23457e\+06 -3\n)")))
        << two;
}

TEST(PMLoggerTest, LocalTime)
{
    const int64_t seconds = 0;
    EXPECT_EQ(Pagemind::FormatDateTimeLocal(seconds, "%Y").size(), 4u);
    // The year of 2^62 seconds does not fit an int, so the result is empty.
    const int64_t far = int64_t(1) << 62;  // beyond what the calendar conversion gives back
    EXPECT_EQ(Pagemind::FormatDateTimeLocal(far, "%Y"), "");
}

}  // namespace
