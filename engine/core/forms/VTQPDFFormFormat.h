#pragma once

#include <string>
#include <vector>

enum VTQ_FORMFORMAT_TYPE : int {
    VTQ_FORMFORMAT_NONE = 0,
    VTQ_FORMFORMAT_NUMBER = 1,
    VTQ_FORMFORMAT_PERCENT = 2,
    VTQ_FORMFORMAT_DATE = 3,
    VTQ_FORMFORMAT_TIME = 4,
    VTQ_FORMFORMAT_SPECIAL = 5,
    VTQ_FORMFORMAT_CUSTOM = 7,
};

// The time patterns AFTime_Format addresses by index; filled before main, read only afterwards.
extern const std::vector<std::string> formTimeFormatVec;

// A field's display format, read from its format and keystroke scripts: the standard viewer
// calls (AFNumber_Format, AFPercent_Format, AFDate_FormatEx, AFTime_Format(Ex), AFSpecial_Format,
// AFSpecial_KeystrokeEx) are recognised by hand-written scanners, in time linear in the script;
// scripts are never run.
class VTQPDFFormFormat {
public:
    VTQPDFFormFormat(std::string js, std::string keystrokeJS);

    int getFormatType() const { return formatType; }
    int getDecimal() const { return decimal; }
    int getSeperaateStyle() const { return seperateStyl; }
    int getNegetiveStyle() const { return negetiveStyle; }
    std::string getMoneySymbol() const { return moneySymbol; }
    bool getSymbolPosition() const { return symbolPosition; }
    std::string getDateFormat() const { return dateFormat; }
    std::string getTimeFormat() const { return timeFormat; }
    int getSpecialFormFormatType() const { return specialFormFormatType; }
    std::string getRandMask() const { return randMask; }
    std::string getJS() const { return js; }
    std::string getKeystrokeJS() const { return keystrokeJS; }

    // The text to display for a raw value; the value itself when it does not fit the format.
    std::string getFormatedText(std::string value);
    bool validateFormFormat(std::string value);
    // A date (and an optional time) typed in the order of the date pattern's y, m and d.
    bool getDate(std::string value, int* year, int* month, int* day, int* hour, int* minute, int* second);
    void print() const;

private:
    int formatType = VTQ_FORMFORMAT_NONE;
    int decimal = 0;
    int seperateStyl = 0;
    std::string moneySymbol;
    bool symbolPosition = false;
    int negetiveStyle = 0;
    std::string dateFormat;
    std::string timeFormat;
    int timeFormat_i = -1;
    int specialFormFormatType = -1;
    std::string randMask;
    std::string js;
    std::string keystrokeJS;
};

// [-+]?[0-9]*\.?[0-9]+ in full: the plain numbers formats and ranges accept.
bool VTQIsPlainNumber(const std::string& text);
// Text for a script's double-quoted string: backslash and quote escaped.
std::string VTQEscapeScriptString(const std::string& text);

// Separator style 2 ("1.234,50") of a fixed-point text; "%" appended for a percentage.
std::string getSeparate2FormatText(std::string text, bool percent);
bool checkTime(int hour, int minute);
bool checkTime(int hour, int minute, int second);
bool checkDate(int year, int month);
bool checkDate(int year, int month, int day);
