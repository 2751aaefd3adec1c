#pragma once

// One log line of the conversion library, built as a temporary:
//   NIMLogger(true, "[ERROR]") << "process_page\t" << "load page " << index << " failed.";
// The line goes to standard output when the temporary ends, or when a manipulator is streamed in.

#include <ostream>
#include <string>

namespace nimbra {

class NIMLogger {
public:
    NIMLogger(bool enabled, const std::string& tag);
    ~NIMLogger();
    NIMLogger(const NIMLogger&) = delete;
    NIMLogger& operator=(const NIMLogger&) = delete;

    NIMLogger& operator<<(const char* text);
    NIMLogger& operator<<(const std::string& text);
    NIMLogger& operator<<(char c);
    NIMLogger& operator<<(int value);
    NIMLogger& operator<<(bool value);
    NIMLogger& operator<<(std::ostream& (*manipulator)(std::ostream&));

    static bool nim_enable_info;
    static bool nim_enable_warning;

    // The tagged loggers every call site builds.
    static NIMLogger info() { return NIMLogger(nim_enable_info, "[INFO]"); }
    static NIMLogger warning() { return NIMLogger(nim_enable_warning, "[WARNING]"); }
    static NIMLogger error() { return NIMLogger(true, "[ERROR]"); }

private:
    void write_line();

    std::string text;
    std::string tag;
    bool enabled;
};

void SetLogger(bool info, bool warning);

}  // namespace nimbra
