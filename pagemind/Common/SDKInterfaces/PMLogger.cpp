/*
 * Writes the collected text of a log statement to standard output, either when a stream
 * manipulator arrives or, for text left over, when the logger is destroyed.
 */
#include "Common/SDKInterfaces/PMLogger.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <locale>

namespace Pagemind {

PMLogger::~PMLogger()
{
    // Text that no manipulator ended goes out here without prefix or time; a finished line has
    // already cleared the buffer.
    if (enabled && !buffer.empty()) {
        std::cout << buffer << '\n';
        std::cout.flush();
    }
}

PMLogger& PMLogger::operator<<(std::ostream& (*)(std::ostream&))
{
    if (!enabled)
        return *this;
    const auto now = std::chrono::system_clock::now();
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    std::cout << "[Pagemind SDK]" << tag << ' ' << FormatDateTimeLocal(seconds, "%Y-%m-%d %H:%M:%S") << ' ' << buffer
              << '\n';
    std::cout.flush();
    buffer.clear();
    return *this;
}

std::string FormatDateTimeLocal(const int64_t& seconds, const char* format)
{
    const std::time_t time = std::time_t(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local))
        return {};
    // mktime may normalise the record it is given, so it works on a copy and `local` is formatted
    // unchanged.
    std::tm copy = local;
    if (int64_t(std::mktime(&copy)) != seconds)
        return {};
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::put_time(&local, format);
    return stream.str();
}

}  // namespace Pagemind
