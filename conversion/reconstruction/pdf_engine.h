#pragma once

// The page engine's shared parts: the reading order of page objects, and the running headers and
// footers of a page measured with the engine's text parser.

#include <optional>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/reconstruction/pdf_text_parser.h"
#include "conversion/utils/convert_settings.h"

namespace nimbra::reconstruction {

class Engine {
public:
    explicit Engine(utils::ConvertSettings settings) : settings_(settings), text_parser_(settings_) {}
    virtual ~Engine() = default;

    // Reading order: within one line (column when `horizontal` is false) by left edge (top),
    // otherwise top to bottom (right to left).
    static void sort_pageobject(std::vector<base::PageObject>& objects, bool horizontal);

protected:
    utils::ConvertSettings settings_;
    PDFTextParser text_parser_;
};

class PDFEngine : public Engine {
public:
    using Engine::Engine;

    // Settles the page's running headers and footers against the page objects `objects` not yet
    // in columns, and measures them.
    void process_page_headerfooter(std::vector<base::PageObject>* objects, base::Page& page) const;
};

}  // namespace nimbra::reconstruction
