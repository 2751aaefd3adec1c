/*
 * Adds runs at the end, at the front or behind a given run of a link; an empty link gives an empty
 * Run.
 */
#include "conversion/writers/docx/nimdocx/Hyperlink.h"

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
    // A run that is empty or lies outside this link inserts nothing; the returned handle has a
    // record but no run element.
    if (!run || run.impl()->run.parent() != m_impl->hyperlink)
        return Run(new Run::Impl{m_impl->hyperlink, {}, {}, {}});
    return MakeRun(m_impl->hyperlink.insert_child_after("w:r", run.impl()->run));
}

}  // namespace nimdocx
