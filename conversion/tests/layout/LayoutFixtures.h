#pragma once

// Page models built from compact tables for the layout-stage tests: one row per object or line.
// The current input page is a blank 600 x 800 point page for the whole test program, so that the
// stage's reads of the page size answer as on a real page.

#include <map>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/utils/convert_settings.h"

namespace layout_fixtures {

using nimbra::base::ImageSpan;
using nimbra::base::Object;
using nimbra::base::ObjectType;
using nimbra::base::Page;
using nimbra::base::PageObject;
using nimbra::base::Rect;
using nimbra::base::TextLine;
using nimbra::base::TextSpan;

constexpr float kPageWidth = 600;
constexpr float kPageHeight = 800;

// Makes the blank page the current input page again (after a test loaded another one).
void load_blank_page();

// One span of `text`, its glyphs spread evenly over `r`.
TextSpan span(const std::string& text, const Rect& r, float size = 10);
// One line of one span.
TextLine line(const std::string& text, const Rect& r, float size = 10, float angle = 0);
// One line of several spans.
TextLine line_of(std::vector<TextSpan> spans);

// A page object of `kind` over `rect`. Text kinds, lists, contents and references hold `text`
// as lines stacked evenly over the rectangle, one per '\n'-separated piece; a figure holds a
// 2 x 2 grey image.
struct Row {
    ObjectType kind;
    Rect rect;
    std::string text = "";
    float size = 10;
};
PageObject page_object(const Row& row);
std::vector<PageObject> page_objects(const std::vector<Row>& rows);
// A page image with (or without) a few pixels.
ImageSpan image(const Rect& r, bool with_pixels = true);
// A blank page of the current page's size.
Page blank_page();

// Every character of text reachable from a page: the objects, headers, footers and fat objects
// (texts, lists, contents, references and table cells), counted by code point. Spaces do not
// count: the line clean-up trims those the page's text adds at line ends.
std::map<uint32_t, int> characters(const std::vector<PageObject>& objects, const Page& page);
std::map<uint32_t, int> characters(const std::vector<TextLine>& lines);
// The text of one page object's held text, lines joined by '|'.
std::string text_of(const PageObject& object);

bool same_rect(const Rect& a, const Rect& b);

// One page rebuild over the blank page: its inputs, set by the test, and what it leaves.
struct Rebuild {
    std::vector<Object> layout;
    std::vector<TextLine> lines;
    std::vector<nimbra::base::TableObject> tables;
    Page page = blank_page();
    std::vector<PageObject> objects;
    nimbra::utils::ConvertSettings settings = html();
    bool ocr = false;
    std::map<uint32_t, int> before;  // the characters handed in

    static nimbra::utils::ConvertSettings html();
    // Runs the rebuild and answers its code.
    int run();
    // What every rebuilt page must keep: no character lost or doubled, no page image left, at
    // least one section, the text lines and tables used up.
    void expect_invariants(const std::string& name) const;
};

}  // namespace layout_fixtures
