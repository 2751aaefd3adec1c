/*
 * Builds the w:sdt wrapper that Word recognises as a table of contents and appends entry
 * paragraphs to its w:sdtContent. The constructor needs a fresh w:sdt, because it adds the
 * property and content nodes without looking for existing ones.
 */
#include "conversion/writers/docx/nimdocx/TableOfContentSDT.h"

namespace nimdocx {

TableOfContentSDT::TableOfContentSDT(Impl* impl) : RecordHandle(impl)
{
    if (!m_impl || !m_impl->sdt)
        return;
    // The schema wants w:sdtPr first, then w:sdtEndPr, then w:sdtContent, so this order must stay.
    pugi::xml_node properties = m_impl->sdt.prepend_child("w:sdtPr");
    pugi::xml_node part = properties.append_child("w:docPartObj");
    part.append_child("w:docPartGallery").append_attribute("w:val").set_value("Table of Contents");
    part.append_child("w:docPartUnique");
    m_impl->sdt.append_child("w:sdtEndPr");
    m_impl->content = m_impl->sdt.append_child("w:sdtContent");
}

Paragraph TableOfContentSDT::AppendParagraph()
{
    if (!m_impl || !m_impl->content)
        return Paragraph();
    pugi::xml_node p = m_impl->content.append_child("w:p");
    return Paragraph(m_impl->content, p, p.append_child("w:pPr"));
}

MenuParagraph TableOfContentSDT::AppendMenuParagraph(const std::string& bookmark)
{
    if (!m_impl || !m_impl->content)
        return MenuParagraph();
    pugi::xml_node p = m_impl->content.append_child("w:p");
    return MenuParagraph(new Paragraph::Impl{m_impl->content, p, p.append_child("w:pPr")}, bookmark);
}

}  // namespace nimdocx
