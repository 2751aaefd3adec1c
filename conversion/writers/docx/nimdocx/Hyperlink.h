/*
 * A copied link gets its own record but edits the same element, so runs added through either copy
 * land in one w:hyperlink.
 */
#pragma once

// A w:hyperlink inside a paragraph, to which runs are added.

#include <pugixml.hpp>

#include "conversion/writers/docx/nimdocx/Handle.h"
#include "conversion/writers/docx/nimdocx/Run.h"

namespace nimdocx {

struct HyperlinkRecord {
    pugi::xml_node paragraph;
    pugi::xml_node hyperlink;
};

class Hyperlink : public RecordHandle<HyperlinkRecord> {
public:
    using RecordHandle::RecordHandle;
    // A record alone is not enough: the element must exist too.
    explicit operator bool() const { return m_impl && m_impl->hyperlink; }
    Run AppendRun();
    Run PrependRun();
    Run InsertRunAfter(const Run& run);
    pugi::xml_node Node() const { return m_impl ? m_impl->hyperlink : pugi::xml_node(); }

private:
    Run MakeRun(pugi::xml_node run);
};

}  // namespace nimdocx
