/*
 * Captures standard output to check which log levels write, what prefix they use and when a line
 * goes out. A logger collects what is streamed into it and writes it as one line when it is
 * destroyed or meets a manipulator. The switches set by SetLogger outlive a test, so the fixture
 * turns both off afterwards; errors are written whatever their state.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "conversion/utils/nim_logger.h"

namespace {

using nimbra::NIMLogger;

class LoggerTest : public ::testing::Test {
protected:
    void TearDown() override { nimbra::SetLogger(false, false); }
};

TEST_F(LoggerTest, SwitchesDecideWhatIsWritten)
{
    struct Case {
        bool info_on, warning_on;
        std::string expected;
    } cases[] = {
        {false, false, "[ERROR] process_page\tload page 3 failed.\n"},
        {true, false, "[INFO] i\t1\n[ERROR] process_page\tload page 3 failed.\n"},
        {false, true, "[WARNING] w\t0\n[ERROR] process_page\tload page 3 failed.\n"},
    };
    for (const auto& c : cases) {
        nimbra::SetLogger(c.info_on, c.warning_on);
        testing::internal::CaptureStdout();
        NIMLogger::info() << "i\t" << true;
        NIMLogger::warning() << "w\t" << false;
        NIMLogger::error() << "process_page\t" << "load page " << 3 << " failed.";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
    }
}

TEST_F(LoggerTest, ManipulatorWritesAtOnceAndEmptyLoggersAreSilent)
{
    testing::internal::CaptureStdout();
    { NIMLogger logger(true, "[ERROR]"); }
    NIMLogger(true, "[ERROR]") << std::endl;
    // std::endl sends "ab" at once, and "c" follows with its own prefix when the temporary dies at
    // the semicolon.
    NIMLogger(true, "[ERROR]") << 'a' << std::string("b") << std::endl << "c";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ERROR] \n[ERROR] ab\n[ERROR] c\n");
}

TEST_F(LoggerTest, SwitchIsReadWhenTheLoggerIsBuilt)
{
    testing::internal::CaptureStdout();
    {
        // Info is off at this point, and the logger keeps that state although the switch is turned
        // on before it writes.
        NIMLogger logger = NIMLogger::info();
        nimbra::SetLogger(true, true);
        logger << "late";
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
