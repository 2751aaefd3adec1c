#include "conversion/writers/docx/nimdocx/MenuParagraph.h"

namespace nimdocx {

Run Hyperlink::MakeRun(pugi::xml_node run)
{
    return Run(new Run::Impl{m_impl->hyperlink, run, run.append_child("w:rPr"), {}});
}

Run Hyperlink::AppendRun()
{
    if (!m_impl || !m_impl->hyperlink)
        return Run();
    return MakeRun(m_impl->hyperlink.append_child("w:r"));
}

Run Hyperlink::PrependRun()
{
    if (!m_impl || !m_impl->hyperlink)
        return Run();
    return MakeRun(m_impl->hyperlink.prepend_child("w:r"));
}

Run Hyperlink::InsertRunAfter(const Run& run)
{
    if (!m_impl || !m_impl->hyperlink)
        return Run();
    if (!run || run.impl()->run.parent() != m_impl->hyperlink)
        return Run(new Run::Impl{m_impl->hyperlink, {}, {}, {}});
    return MakeRun(m_impl->hyperlink.insert_child_after("w:r", run.impl()->run));
}

MenuParagraph::MenuParagraph(Paragraph::Impl* impl, const std::string& bookmark) : Paragraph(impl)
{
    if (!*this)
        return;
    SetTabPosition(8296);
    SetTabLeader(TabLeader::Hyphen);
    SetTabVal("right");
    m_link = AppendBookmarkHyperlink("", bookmark);
    m_titleRun = m_link.AppendRun();
    m_tabRun = m_link.AppendRun();
    m_tabRun.AppendTabs(1);
    m_pageRun = m_link.AppendRun();
}

MenuParagraph::MenuParagraph(const MenuParagraph& other)
    : Paragraph(other), m_link(other.m_link), m_titleRun(other.m_titleRun)
{
}

MenuParagraph& MenuParagraph::operator=(const MenuParagraph& other)
{
    if (this != &other) {
        Paragraph::operator=(other);
        m_link = other.m_link;
        m_titleRun = other.m_titleRun;
    }
    return *this;
}

Run MenuParagraph::AppendTitlePartRun()
{
    if (!*this)
        return Run();
    return m_link.InsertRunAfter(m_titleRun);
}

TableOfContentSDT::TableOfContentSDT(Impl* impl) : RecordHandle(impl)
{
    if (!m_impl || !m_impl->sdt)
        return;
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
