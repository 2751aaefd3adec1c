#pragma once

// A writer for driving the page loop and the converter base: it records what the loop does to
// it (writers made, pages held and validity when destroyed) and converts each page with a page
// parser the test gives.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "conversion/converter.h"

namespace orlo::test {

class TestWriter : public nimbra::common::Converter {
public:
    // What a writer held when it went.
    struct Record {
        bool valid = false;
        std::vector<int> page_numbers;
        int sections = 0;
    };

    TestWriter(const std::string& input, const std::string& password, const std::string& output,
               const nimbra::base::ConvertOptions& options, nimbra::base::ConvertType type = nimbra::base::kConvertWord);
    ~TestWriter() override;

    // Everything recorded since the last reset; also forgets the page parser and stops writing.
    static void reset();
    // Whether a valid writer writes a small file at its output path when it goes, as a real
    // writer writes its document.
    static void write_outputs(bool write);
    static int made();
    static std::vector<Record> destroyed();
    // The pages of the writer that went last (records with their objects).
    static std::vector<nimbra::base::Page>& last_pages();

private:
    static std::mutex& records_mutex();
};

// A page parser that records the pages it parses (zero-based) and may add one object of a kind.
struct RecordingParser {
    std::vector<int> parsed;
    std::function<void(int page_index)> before;  // called first, e.g. to block or cancel
    int add_kind = -1;                           // an object kind to put on each page, or none
    nimbra::base::ErrorCode answer = nimbra::base::kSuccess;

    // Installs it as the converter's page parser.
    void install();
};

}  // namespace orlo::test
