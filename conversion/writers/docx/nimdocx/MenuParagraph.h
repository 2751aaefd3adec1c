#pragma once

// Links inside a paragraph, table-of-contents entries and the table-of-contents block.

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "conversion/writers/docx/nimdocx/Handle.h"
#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/Run.h"

namespace nimdocx {

struct HyperlinkRecord {
    pugi::xml_node paragraph;
    pugi::xml_node hyperlink;
};

class Hyperlink : public RecordHandle<HyperlinkRecord> {
public:
    using RecordHandle::RecordHandle;
    explicit operator bool() const { return m_impl && m_impl->hyperlink; }
    Run AppendRun();
    Run PrependRun();
    Run InsertRunAfter(const Run& run);
    pugi::xml_node Node() const { return m_impl ? m_impl->hyperlink : pugi::xml_node(); }

private:
    Run MakeRun(pugi::xml_node run);
};

// A table-of-contents entry: a link to a bookmark ending in a right-aligned page number behind
// a tab leader.
class MenuParagraph : public Paragraph {
public:
    MenuParagraph() = default;
    MenuParagraph(Paragraph::Impl* impl, const std::string& bookmark);
    MenuParagraph(const MenuParagraph& other);
    MenuParagraph& operator=(const MenuParagraph& other);
    ~MenuParagraph() override = default;

    Run AppendTitlePartRun();
    Run GetPageRun() const { return m_pageRun; }
    Run GetTabRun() const { return m_tabRun; }

private:
    Hyperlink m_link;
    Run m_titleRun;
    Run m_pageRun;
    Run m_tabRun;
};

struct TableOfContentRecord {
    pugi::xml_node sdt;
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
