/*
 * Builds a contents entry as one link with three runs in reading order: title, tab, page number.
 * The constructor lays them out, and AppendTitlePartRun adds title pieces.
 */
#include "conversion/writers/docx/nimdocx/MenuParagraph.h"

namespace nimdocx {

MenuParagraph::MenuParagraph(Paragraph::Impl* impl, const std::string& bookmark) : Paragraph(impl)
{
    if (!*this)
        return;
    SetTabPosition(8296);
    SetTabLeader(TabLeader::Hyphen);
    SetTabVal("right");
    // The empty text keeps the link free of runs, so the title run comes first.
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
    // Goes directly behind the title run, ahead of the tab.
    return m_link.InsertRunAfter(m_titleRun);
}

}  // namespace nimdocx
