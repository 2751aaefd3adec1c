#pragma once

// What the framework's tests share: the library's option record compared field by field, and a
// recording entry point that takes the place of the library's for one test.

#include "conversionkit/ConversionEntryPoints.h"

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlo::test {

// The resource folder the test program started the library with.
std::string& resourceFolder();

// The record's fields that differ between two records, by name ("none" when they agree).
std::string recordDifference(const nimbra::base::ConvertOptions& expected, const nimbra::base::ConvertOptions& actual);

struct StartCall {
    nimbra::base::ConvertType type;
    std::string input, password, output;
    nimbra::base::ConvertOptions record;
};

// Records every start and answers `answer`, until destroyed.
class RecordingEntry {
public:
    explicit RecordingEntry(nimbra::base::ErrorCode answer = nimbra::base::kSuccess);
    ~RecordingEntry();
    RecordingEntry(const RecordingEntry&) = delete;
    RecordingEntry& operator=(const RecordingEntry&) = delete;

    std::vector<StartCall> calls;
};

}  // namespace orlo::test
