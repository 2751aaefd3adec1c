#pragma once

// Waiting in a GoogleTest test for a value that the event loop brings about. Qt's QTRY_ macros
// report to a QtTest run: in a GoogleTest one their failure only leaves the test early, and the
// test passes.

#include <QTest>
#include <QtNumeric>

#include <gtest/gtest.h>

#include <type_traits>

namespace orlotest {

// Serves events, deferred deletions included, until `value()` equals `expected` (floating values
// compared as QCOMPARE does) or `milliseconds` are up; a failure tells the value it stayed at.
template <class Value, class Expected>
::testing::AssertionResult becomes(const Value& value, const Expected& expected, int milliseconds = 5000)
{
    const auto equal = [&] {
        if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(value())>>)
            return qFuzzyCompare(value(), expected);
        else
            return value() == expected;
    };
    if (QTest::qWaitFor(equal, milliseconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still " << ::testing::PrintToString(value()) << " after " << milliseconds
                                         << " ms, not " << ::testing::PrintToString(expected);
}

}  // namespace orlotest
