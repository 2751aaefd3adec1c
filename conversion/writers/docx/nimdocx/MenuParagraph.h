#pragma once

// A table-of-contents entry of the body, a text frame or a table-of-contents block.

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "conversion/writers/docx/nimdocx/Hyperlink.h"
#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/Run.h"

namespace nimdocx {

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

}  // namespace nimdocx
