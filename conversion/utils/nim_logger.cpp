/*
 * Gathers the parts streamed into a logger in one string and prints them behind the tag in a
 * single write. Whether a logger is enabled is settled at construction, and a disabled one drops
 * its parts before formatting them. The static flags are read when info() or warning() builds a
 * logger, so SetLogger affects loggers built after it.
 */
#include "conversion/utils/nim_logger.h"

#include <iostream>
#include <sstream>

namespace nimbra {

bool NIMLogger::nim_enable_info = false;
bool NIMLogger::nim_enable_warning = false;

void SetLogger(bool info, bool warning)
{
    NIMLogger::nim_enable_info = info;
    NIMLogger::nim_enable_warning = warning;
}

NIMLogger::NIMLogger(bool enabled, const std::string& tag) : tag(tag), enabled(enabled) {}

NIMLogger::~NIMLogger()
{
    if (enabled && !text.empty())
        write_line();
}

void NIMLogger::write_line()
{
    std::cout << tag << ' ' << text << '\n';
    std::cout.flush();
    std::cout.clear();  // a failing standard output never fails the caller
}

// Each part goes through a fresh stream, so no formatting state carries from one to the next.
template <typename T>
static std::string formatted(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

NIMLogger& NIMLogger::operator<<(const char* value)
{
    // A null pointer adds nothing, since appending it to a std::string would be undefined.
    if (enabled && value)
        text += value;
    return *this;
}

NIMLogger& NIMLogger::operator<<(const std::string& value)
{
    if (enabled)
        text += value;
    return *this;
}

NIMLogger& NIMLogger::operator<<(char c)
{
    if (enabled)
        text += c;
    return *this;
}

NIMLogger& NIMLogger::operator<<(int value)
{
    if (enabled)
        text += formatted(value);
    return *this;
}

NIMLogger& NIMLogger::operator<<(bool value)
{
    if (enabled)
        text += value ? '1' : '0';
    return *this;
}

// The manipulator is not called: whichever one arrives ends the line, even an empty one.
NIMLogger& NIMLogger::operator<<(std::ostream& (*)(std::ostream&))
{
    if (enabled) {
        write_line();
        // Without this the destructor would print the same text again.
        text.clear();
    }
    return *this;
}

}  // namespace nimbra
