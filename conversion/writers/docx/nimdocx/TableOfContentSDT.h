/*
 * Offers a handle that adds plain paragraphs, or menu paragraphs given a bookmark, to the content
 * node its constructor creates.
 */
#pragma once

// The structured-document-tag block that holds table-of-contents entries.

#include <pugixml.hpp>

#include <string>

#include "conversion/writers/docx/nimdocx/Handle.h"
#include "conversion/writers/docx/nimdocx/MenuParagraph.h"
#include "conversion/writers/docx/nimdocx/Paragraph.h"

namespace nimdocx {

struct TableOfContentRecord {
    pugi::xml_node sdt;
    // Set by the constructor of TableOfContentSDT; while it is null, both append methods return
    // empty paragraphs.
    pugi::xml_node content;
};

class TableOfContentSDT : public RecordHandle<TableOfContentRecord> {
public:
    TableOfContentSDT() = default;
    explicit TableOfContentSDT(Impl* impl);
    explicit operator bool() const { return m_impl && m_impl->sdt; }
    Paragraph AppendParagraph();
    MenuParagraph AppendMenuParagraph(const std::string& bookmark);
};

}  // namespace nimdocx
