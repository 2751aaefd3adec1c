#pragma once

// A stand-in page parser for the converter's per-page step while the real one is being built:
// the landed preprocessor and layout stage run on the loaded page (with the page analysis's
// regions when the test gives them), and the rebuilt objects are handed to the columns of the
// sections the layout found, as the parser will hand them.

#include <functional>
#include <map>
#include <vector>

#include "conversion/base/result_type.h"

namespace word_fixtures {

// Regions of the page analysis per zero-based page index; pages without an entry are parsed
// from the white space between their lines.
using Regions = std::map<int, std::vector<nimbra::base::Object>>;

// Installs the parser; `regions` is read when each page is parsed. Uninstalled by the guard.
class AnalysedPages {
public:
    explicit AnalysedPages(Regions regions = {});
    ~AnalysedPages();
    AnalysedPages(const AnalysedPages&) = delete;
    AnalysedPages& operator=(const AnalysedPages&) = delete;

private:
    Regions regions_;
};

}  // namespace word_fixtures
