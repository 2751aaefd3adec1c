#pragma once

// One log line of the document-AI library, built by one statement:
//   PMLogger(false, "[INFO]") << __FILE__ << "(" << __LINE__ << ")::" << __func__ << "\t" << "text" << std::endl;
// Each statement passes its own flag; nothing is built or written while it is off.

#include <cstdint>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>

namespace Pagemind {

class PMLogger {
public:
    PMLogger(bool enabled, const std::string& tag) : tag(tag), enabled(enabled) {}
    ~PMLogger();
    PMLogger(const PMLogger&) = delete;
    PMLogger& operator=(const PMLogger&) = delete;

    template <typename T>
    PMLogger& operator<<(const T& value)
    {
        std::lock_guard<std::mutex> hold(lock);
        if (enabled) {
            std::ostringstream stream;
            stream << value;
            buffer += stream.str();
        }
        return *this;
    }
    PMLogger& operator<<(uint16_t value) { return *this << uint32_t(value); }
    // Ends the line: prefix, tag, local time and the message, then a newline and a flush.
    PMLogger& operator<<(std::ostream& (*)(std::ostream&));

private:
    std::string buffer;
    std::string tag;
    bool enabled;
    std::mutex lock;
};

// The local calendar time of `seconds` formatted with a strftime pattern in the POSIX locale;
// empty when the local time does not convert back to the same second.
std::string FormatDateTimeLocal(const int64_t& seconds, const char* format);

}  // namespace Pagemind
