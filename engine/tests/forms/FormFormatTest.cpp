/*
 * Checks how VTQPDFFormFormat reads a field's format and keystroke scripts and what it then does
 * with values. Two tables drive most of it: one gives the displayed text and the verdict for a
 * value, the other the kind of format recognised. Single checks of the parsed arguments and of the
 * free helper functions follow, and a last test feeds megabyte scripts to show that the scans stay
 * linear.
 */
#include "core/forms/VTQPDFFormFormat.h"

#include <gtest/gtest.h>


namespace {

struct Row {
    const char* format;    // format script
    const char* keystroke; // keystroke script
    const char* value;
    const char* shown;     // getFormatedText
    bool valid;            // validateFormFormat
};

}  // namespace

TEST(FormFormat, DisplaysAndChecksValuesByTheirFormat)
{
    const char* dollars = "AFNumber_Format(2,0,0,0,\"$\",true);";
    // In each row marked false the shown text equals the value: what fails the check is displayed
    // unchanged. Digits beyond the decimals are cut, not rounded, so 1.999 gives 1.99. The third
    // number argument picks the negative form: 0 keeps the minus, 1 drops it, 2 uses parentheses.
    // Percentages multiply by 100 first, so 0.1234 gives 12.34%. A date without a year shows 0 for
    // it. When a script holds two calls, the number format wins over the date.
    const Row rows[] = {
        {dollars, "", "1234.5", "$ 1,234.50", true},
        {dollars, "", "-1234.5", "$ -1,234.50", true},
        {"AFNumber_Format(2,0,2,0,\"$\",true);", "", "-1234.5", "($ 1,234.50)", true},
        {"AFNumber_Format(2,0,1,0,\"$\",true);", "", "-1234.5", "$ 1,234.50", true},
        {"AFNumber_Format(0,0,0,0,\"\",false);", "", "1234567", "1,234,567", true},
        {"AFNumber_Format(0,0,0,0,\"\",false);", "", "1234.56", "1,234", true},
        {"AFNumber_Format(2,0,0,0,\"\",false);", "", "1.999", "1.99", true},
        {"AFNumber_Format(2,2,0,0,\"\",false);", "", "1234", "1.234,00", true},
        {"AFNumber_Format(2,3,0,0,\"\",false);", "", "1234", "1234,00", true},
        {"AFNumber_Format(2,4,0,0,\"EUR\",false);", "", "1234.5", "1'234.50 EUR", true},
        {"AFNumber_Format(2,1,2,0,\"\",false);", "", "-7", "(7.00)", true},
        {"AFNumber_Format(2, 0, 0, 0, \"\", false);", "", "abc", "abc", false},
        {"AFNumber_Format(2,0,0,0,\"\",false);", "", "5.", "5.", false},
        {"AFNumber_Format(2,0,0,0,\"\",false);", "", ".5", ".50", true},
        // Percentages lose their leading zeros, keeping one before the point.
        {"AFPercent_Format(2,1);", "", "0.1234", "12.34%", true},
        {"AFPercent_Format(2,1);", "", "5", "500.00%", true},
        {"AFPercent_Format(0,3);", "", "0.5", "50%", true},
        {"AFPercent_Format(1,0);", "", "0.001", "0.1%", true},
        {"AFPercent_Format(2,2);", "", "12345", "1.234.500,00%", true},
        {"AFDate_FormatEx(\"mm/dd/yyyy\");", "", "1/5/2024", "01/05/2024", true},
        {"AFDate_FormatEx(\"mm/dd/yyyy\");", "", "2/30/2024", "2/30/2024", false},
        {"AFDate_FormatEx(\"mm/dd/yyyy\");", "", "2/29/2023", "2/29/2023", false},
        {"AFDate_FormatEx(\"mm/dd/yyyy\");", "", "2/29/2024", "02/29/2024", true},
        {"AFDate_FormatEx(\"mm/dd/yyyy\");", "", "1/5", "01/05/0", true},
        {"AFDate_FormatEx(\"dd.mm.yy HH:MM\");", "", "5.1.2024 9:05", "05.01.24 09:05", true},
        {"AFDate_FormatEx(\"mm/dd/yyyy\");", "", "1/5/2024 10:00 11:00", "1/5/2024 10:00 11:00", false},
        {"AFTime_Format(0);", "", "9:5", "09:05", true},
        {"AFTime_Format(0);", "", "25:00", "25:00", false},
        {"AFTime_Format(0);", "", "9:05 PM", "9:05 PM", false},
        {"AFTime_Format(1);", "", "13:05", "1:05 pm", true},
        {"AFTime_Format(3);", "", "0:07:09", "12:07:09 am", true},
        // A typed am/pm is honoured.
        {"AFTime_FormatEx(\"HH:MM tt\");", "", "13:05", "13:05 pm", true},
        {"AFTime_FormatEx(\"HH:MM tt\");", "", "1:05 pm", "13:05 pm", true},
        {"AFTime_FormatEx(\"HH:MM tt\");", "", "12:30 am", "00:30 am", true},
        {"AFSpecial_Format(1);", "", "123456789", "12345-6789", true},
        {"AFSpecial_Format(1);", "", "12345", "12345", false},
        {"AFSpecial_Format(0);", "", "12345", "12345", true},
        {"AFSpecial_Format(2);", "", "1234567890", "123-4567890", true},
        {"AFSpecial_Format(3);", "", "123456789", "123-4567-89", true},
        {"", "AFSpecial_KeystrokeEx(\"(999) 999\");", "(123) 456", "(123) 456", true},
        {"", "AFSpecial_KeystrokeEx(\"(999) 999\");", "123 456", "123 456", false},
        {"", "AFSpecial_KeystrokeEx(\"999-99\");", "12345", "12345", false},
        {"", "AFSpecial_KeystrokeEx(\"AOX9\");", "b1~7", "b1~7", true},
        {"AFNumber_Format(2,0,0,0,\"\",false); AFDate_FormatEx(\"mm/dd\");", "", "3", "3.00", true},
        {"custom();", "", "abc", "abc", true},
        {"", "", "abc", "abc", true},
    };
    for (const Row& row : rows) {
        // The rows share the same two assertions, so the trace is what identifies the failing one.
        SCOPED_TRACE(std::string(row.format) + row.keystroke + " / " + row.value);
        VTQPDFFormFormat format(row.format, row.keystroke);
        EXPECT_EQ(format.getFormatedText(row.value), row.shown);
        EXPECT_EQ(format.validateFormFormat(row.value), row.valid);
    }
}

TEST(FormFormat, RecognisesTheCallsAndTheirArguments)
{
    struct Kind {
        const char* format;
        const char* keystroke;
        int type;
    };
    // The match is strict about form: a missing semicolon, a signed argument or a space before a
    // comma turns the call into a custom script, while a tab after a comma and statements before
    // the call are accepted. Time index 7 and AFDate_Format with an index count as custom too. A
    // mask in the keystroke script decides the kind even when the format script is custom.
    const Kind kinds[] = {
        {"", "", VTQ_FORMFORMAT_NONE},
        {"AFNumber_Format(2,0,0,0,\"\",false)", "", VTQ_FORMFORMAT_CUSTOM},  // no ";"
        {"AFNumber_Format(-2,0,0,0,\"\",false);", "", VTQ_FORMFORMAT_CUSTOM},
        {"AFNumber_Format(2 ,0,0,0,\"\",false);", "", VTQ_FORMFORMAT_CUSTOM},
        {"x = 1; AFPercent_Format(1,\t2);", "", VTQ_FORMFORMAT_PERCENT},
        {"AFTime_Format(7);", "", VTQ_FORMFORMAT_CUSTOM},
        {"AFTime_FormatEx(\"hh:mm\");", "", VTQ_FORMFORMAT_TIME},
        {"AFDate_Format(1);", "", VTQ_FORMFORMAT_CUSTOM},
        {"custom();", "AFSpecial_KeystrokeEx(\"99\");", VTQ_FORMFORMAT_SPECIAL},
        {"AFSpecial_Format(0);", "AFSpecial_KeystrokeEx(\"99\");", VTQ_FORMFORMAT_SPECIAL},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.format);
        EXPECT_EQ(VTQPDFFormFormat(kind.format, kind.keystroke).getFormatType(), kind.type);
    }
    // The three numbers differ, so getters that read each other's argument would fail. A false
    // position puts the symbol after the number, as in the EUR row above.
    VTQPDFFormFormat number("AFNumber_Format(3, 4, 2, 0, \"kr\", false);", "");
    EXPECT_EQ(number.getDecimal(), 3);
    EXPECT_EQ(number.getSeperaateStyle(), 4);
    EXPECT_EQ(number.getNegetiveStyle(), 2);
    EXPECT_EQ(number.getMoneySymbol(), "kr");
    EXPECT_FALSE(number.getSymbolPosition());
    VTQPDFFormFormat huge("AFNumber_Format(99999999999999,0,0,0,\"\",false);", "");
    EXPECT_EQ(huge.getDecimal(), 2147483647) << "saturated, not overflowed";
    // The mask starts after the first opening quote and runs to the last quote and parenthesis of
    // that line; the newline keeps the second call, with z, out of it.
    VTQPDFFormFormat greedy("", "AFSpecial_KeystrokeEx(\"a\"); b(\"c\");\nAFSpecial_KeystrokeEx(\"z\");");
    EXPECT_EQ(greedy.getRandMask(), "a\"); b(\"c") << "to the last close on the line";
    VTQPDFFormFormat time("AFTime_Format(2);", "");
    EXPECT_EQ(time.getTimeFormat(), "HH:MM:ss");
    // The flag adds the percent sign. A point with no digits after it is dropped, so "12." becomes
    // 12%.
    EXPECT_EQ(getSeparate2FormatText("-1234567.5", false), "-1.234.567,5");
    EXPECT_EQ(getSeparate2FormatText("12.", true), "12%");
    // 2000 divides by 400 and is a leap year; 1900 divides by 100 but not by 400 and is not. Hour
    // 24 and minute 60 are each one past the last valid value.
    EXPECT_TRUE(checkDate(2000, 2, 29));
    EXPECT_FALSE(checkDate(1900, 2, 29));
    EXPECT_FALSE(checkTime(24, 60));
}

// Every scan is linear: a quadratic one would run past the test's time limit on these.
TEST(FormFormat, HugeAndHostileScriptsAnswerQuickly)
{
    // Each script has at least 1,048,576 characters and no closing parenthesis, so no call in it
    // can be completed. The last three offer a new call start every few characters, which is what
    // would make a scan that restarts at each one quadratic.
    std::vector<std::string> scripts;
    scripts.push_back(std::string(1 << 20, 'A'));
    std::string calls;
    while (calls.size() < (1u << 20))
        calls += "AFNumber_Format(1,1,1,1,\"AFSpecial_KeystrokeEx(\"";
    scripts.push_back(calls);
    std::string nested;
    while (nested.size() < (1u << 20))
        nested += "AFPercent_Format((((";
    scripts.push_back(nested);
    std::string masks;
    while (masks.size() < (1u << 20))
        masks += "AFSpecial_KeystrokeEx(\"9";
    scripts.push_back(masks);
    for (const std::string& script : scripts) {
        // The script is passed in both roles so that the format and the keystroke scans both meet
        // it.
        VTQPDFFormFormat format(script, script);
        EXPECT_NE(format.getFormatType(), VTQ_FORMFORMAT_NUMBER);
        // The result is dropped because the time taken is what counts; the value is cut to 4096
        // characters, leaving the size in the script.
        format.getFormatedText(script.substr(0, 4096));
    }
}
