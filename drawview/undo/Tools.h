#pragma once

#include <QString>

namespace zqdraw {

// Names of new snapshots and small random and string helpers.
struct Tools {
    // The local time as "yyyyMMddhhmmssSSS"; successive calls never return the same text.
    static QString dateString();
    static long randInteger();
    // A value from begin to begin + |end - begin| - 1; end when both are equal.
    static long randValueBegin(long begin, long end);
    // Byte-wise comparison of the UTF-8 forms: negative, 0 or positive.
    static int compareStrings(const QString& a, const QString& b);
};

}  // namespace zqdraw
