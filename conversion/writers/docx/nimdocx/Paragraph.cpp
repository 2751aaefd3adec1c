/*
 * Edits a w:p element through a handle holding its parent, the paragraph and its w:pPr. Setters
 * write attributes below w:pPr, Append methods add children at the end of the paragraph, and the
 * font setters go through the runs already there. Links, bookmarks and section breaks are returned
 * as handles on the same tree, so changes made through them show up at once. Most calls on an
 * empty handle do nothing or return another empty handle.
 */
#include "conversion/writers/docx/nimdocx/Paragraph.h"

#include "conversion/writers/docx/nimdocx/Bookmark.h"
#include "conversion/writers/docx/nimdocx/Document.h"
#include "conversion/writers/docx/nimdocx/HeaderFooter.h"
#include "conversion/writers/docx/nimdocx/Hyperlink.h"
#include "conversion/writers/docx/nimdocx/MenuParagraph.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

using detail::Child;
using detail::Set;

Paragraph::Paragraph() = default;
// Takes ownership of the record.
Paragraph::Paragraph(Impl* impl) : m_impl(impl) {}
Paragraph::Paragraph(pugi::xml_node parent, pugi::xml_node paragraph, pugi::xml_node properties)
    : m_impl(new Impl{parent, paragraph, properties})
{
}
// Copies the record, not the XML: both handles then edit the same paragraph.
Paragraph::Paragraph(const Paragraph& other) : m_impl(other.m_impl ? new Impl(*other.m_impl) : nullptr) {}
Paragraph& Paragraph::operator=(const Paragraph& other)
{
    if (this != &other)
        m_impl.reset(other.m_impl ? new Impl(*other.m_impl) : nullptr);
    return *this;
}
Paragraph::~Paragraph() = default;

Paragraph::operator bool() const { return m_impl && m_impl->paragraph; }

// Compares identity, not content: two paragraphs with equal text differ, while two handles without
// a record are equal.
bool Paragraph::operator==(const Paragraph& other) const
{
    if (!m_impl || !other.m_impl)
        return !m_impl && !other.m_impl;
    return m_impl->paragraph == other.m_impl->paragraph;
}

// Siblings of other kinds, such as tables, are skipped. After the last paragraph the handle is
// empty, which ends a loop over paragraphs.
Paragraph Paragraph::Next() const
{
    if (!m_impl)
        return Paragraph();
    pugi::xml_node next = m_impl->paragraph.next_sibling("w:p");
    return next ? Paragraph(m_impl->parent, next, next.child("w:pPr")) : Paragraph();
}

Paragraph Paragraph::Prev() const
{
    if (!m_impl)
        return Paragraph();
    pugi::xml_node previous = m_impl->paragraph.previous_sibling("w:p");
    return previous ? Paragraph(m_impl->parent, previous, previous.child("w:pPr")) : Paragraph();
}

std::string Paragraph::GetText() const
{
    std::string text;
    // Begins at the first run directly under the paragraph; text inside a w:hyperlink is nested
    // deeper and is not where this walk starts.
    for (Run run = FirstRun(); run; run = run.Next())
        text += run.GetText();
    return text;
}

Run Paragraph::AppendRun()
{
    if (!m_impl || !m_impl->paragraph)
        return Run();
    pugi::xml_node run = m_impl->paragraph.append_child("w:r");
    // w:rPr is created while the run is empty, since it has to precede the run's content.
    return Run(new Run::Impl{m_impl->paragraph, run, run.append_child("w:rPr"), {}});
}

Run Paragraph::AppendRun(const std::string& text)
{
    Run run = AppendRun();
    if (!text.empty())
        run.AppendText(text);
    return run;
}

Run Paragraph::AppendRun(const std::string& text, double fontSize)
{
    Run run = AppendRun(text);
    // 0 means no size of its own, so the run keeps the inherited one.
    if (fontSize != 0)
        run.SetFontSize(fontSize);
    return run;
}

Run Paragraph::AppendRun(const std::string& text, double fontSize, const std::string& font, const std::string& eastAsiaFont)
{
    Run run = AppendRun(text, fontSize);
    // The East Asian font is applied only together with a main font; with an empty font it is
    // ignored.
    if (!font.empty())
        run.SetFont(font, eastAsiaFont);
    return run;
}

Run Paragraph::FirstRun() const
{
    if (!m_impl)
        return Run();
    pugi::xml_node run = m_impl->paragraph.child("w:r");
    return run ? Run(new Run::Impl{m_impl->paragraph, run, run.child("w:rPr"), {}}) : Run();
}

Run Paragraph::AppendPageBreak()
{
    if (!m_impl || !m_impl->paragraph)
        return Run();
    pugi::xml_node run = m_impl->paragraph.append_child("w:r");
    run.append_child("w:br").append_attribute("w:type").set_value("page");
    // This run gets no w:rPr, so the handle carries an empty properties node.
    return Run(new Run::Impl{m_impl->paragraph, run, {}, {}});
}

Run Paragraph::AppendSoftHyphen()
{
    Run run = AppendRun();
    if (run) {
        pugi::xml_node element = run.impl()->run;
        element.append_child("w:softHyphen");
    }
    return run;
}

void Paragraph::AppendColumnBreak()
{
    Run run = AppendRun();
    run.AppendColumnBreak();
}

void Paragraph::PrependColumnBreak()
{
    if (!m_impl || !m_impl->paragraph)
        return;
    pugi::xml_node properties = m_impl->paragraph.child("w:pPr");
    // w:pPr must remain the first child, so the break goes directly behind it and reaches the
    // front only when there is none.
    pugi::xml_node run =
        properties ? m_impl->paragraph.insert_child_after("w:r", properties) : m_impl->paragraph.prepend_child("w:r");
    run.append_child("w:br").append_attribute("w:type").set_value("column");
}

Run Paragraph::AppendImage(const std::string& imagePath, const Rect& box, Document* document, const std::string& wrap,
                           bool inFrontOfText, Footer* footer, Header* header)
{
    Run run = AppendRun();
    // With an empty path the caller still gets a usable run, just without a picture.
    if (!imagePath.empty())
        run.AppendImage(imagePath, box, document, wrap, inFrontOfText, footer, header);
    return run;
}

Run Paragraph::AppendImage_In_Box(const std::string& imagePath, const Rect& box, Document* document, Footer* footer,
                                  Header* header)
{
    Run run = AppendRun();
    if (!imagePath.empty())
        run.AppendImage_In_Box(imagePath, box, document, footer, header);
    return run;
}

void Paragraph::SetAlignment(Alignment alignment)
{
    // Indexed by the Alignment value, so the order must follow the enum: 3 gives "both", which is
    // justified text. Values outside 0 to 4 fall back to "start".
    static const char* const names[] = {"start", "center", "end", "both", "distribute"};
    if (!m_impl)
        return;
    const int index = static_cast<int>(alignment);
    Set(Child(m_impl->properties, "w:jc"), "w:val", names[index >= 0 && index <= 4 ? index : 0]);
}

// The unit of line depends on the rule: 240ths of a line for "auto", twips for "atLeast" and
// "exact". Negative values become 0.
void Paragraph::SetLineSpacing(int line, const char* rule)
{
    if (!m_impl)
        return;
    pugi::xml_node spacing = Child(m_impl->properties, "w:spacing");
    Set(spacing, "w:lineRule", rule);
    Set(spacing, "w:line", line > 0 ? line : 0);
}

void Paragraph::SetLineSpacingSingle() { SetLineSpacing(240, "auto"); }
// 1.5 lines become 360; the cast cuts off any fraction.
void Paragraph::SetLineSpacingLines(double lines) { SetLineSpacing(static_cast<int>(lines * 240), "auto"); }
void Paragraph::SetLineSpacingAtLeast(int twips) { SetLineSpacing(twips, "atLeast"); }
void Paragraph::SetLineSpacingExactly(int twips) { SetLineSpacing(twips, "exact"); }

void Paragraph::SetSpacing(int value, const char* autoName, const char* name)
{
    if (!m_impl)
        return;
    pugi::xml_node spacing = Child(m_impl->properties, "w:spacing");
    // While the automatic attribute is set, Word ignores the explicit spacing, so it is removed
    // first.
    spacing.remove_attribute(autoName);
    Set(spacing, name, value > 0 ? value : 0);
}

void Paragraph::SetBeforeSpacing(int twips) { SetSpacing(twips, "w:beforeAutospacing", "w:before"); }
void Paragraph::SetAfterSpacing(int twips) { SetSpacing(twips, "w:afterAutospacing", "w:after"); }
void Paragraph::SetBeforeSpacingLines(double lines)
{
    // Counted in hundredths of a line: 0.5 gives 50.
    SetSpacing(static_cast<int>(lines * 100), "w:beforeAutospacing", "w:beforeLines");
}
void Paragraph::SetAfterSpacingLines(double lines)
{
    SetSpacing(static_cast<int>(lines * 100), "w:afterAutospacing", "w:afterLines");
}

void Paragraph::SetSpacingAuto(const char* name)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:spacing"), name, "true");
}
void Paragraph::SetBeforeSpacingAuto() { SetSpacingAuto("w:beforeAutospacing"); }
void Paragraph::SetAfterSpacingAuto() { SetSpacingAuto("w:afterAutospacing"); }

// Unlike the spacing setters, this passes negative values through, so a paragraph can reach into
// the margin.
void Paragraph::SetIndent(int value, const char* name)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:ind"), name, value);
}
void Paragraph::SetLeftIndent(int twips) { SetIndent(twips, "w:left"); }
void Paragraph::SetRightIndent(int twips) { SetIndent(twips, "w:right"); }
void Paragraph::SetFirstLine(int twips) { SetIndent(twips, "w:firstLine"); }
void Paragraph::SetHanging(int twips) { SetIndent(twips, "w:hanging"); }
// Character indents are in hundredths of a character: 2 characters give 200.
void Paragraph::SetLeftIndentChars(double chars) { SetIndent(static_cast<int>(chars * 100), "w:leftChars"); }
void Paragraph::SetRightIndentChars(double chars) { SetIndent(static_cast<int>(chars * 100), "w:rightChars"); }
void Paragraph::SetFirstLineChars(double chars) { SetIndent(static_cast<int>(chars * 100), "w:firstLineChars"); }
void Paragraph::SetHangingChars(double chars) { SetIndent(static_cast<int>(chars * 100), "w:hangingChars"); }

void Paragraph::SetBorders_(const char* side, BorderStyle style, double width, const char* color)
{
    if (!m_impl || !m_impl->properties)
        return;
    pugi::xml_node borders = Child(m_impl->properties, "w:pBdr");
    // The qualification is needed because the member SetBorders hides the free function of the
    // same name.
    nimdocx::SetBorders(borders, side, style, width, color);
}
void Paragraph::SetTopBorder(BorderStyle style, double width, const char* color) { SetBorders_("w:top", style, width, color); }
void Paragraph::SetBottomBorder(BorderStyle style, double width, const char* color) { SetBorders_("w:bottom", style, width, color); }
void Paragraph::SetLeftBorder(BorderStyle style, double width, const char* color) { SetBorders_("w:left", style, width, color); }
void Paragraph::SetRightBorder(BorderStyle style, double width, const char* color) { SetBorders_("w:right", style, width, color); }
void Paragraph::SetBorders(BorderStyle style, double width, const char* color)
{
    for (const char* side : {"w:top", "w:bottom", "w:left", "w:right"})
        SetBorders_(side, style, width, color);
}

// numId selects the numbering instance and level counts from 0. w:ilvl is requested before w:numId
// because the schema orders them that way.
void Paragraph::SetNumbering(int numId, int level)
{
    if (!m_impl || !m_impl->properties)
        return;
    pugi::xml_node numPr = Child(m_impl->properties, "w:numPr");
    Set(Child(numPr, "w:ilvl"), "w:val", level);
    Set(Child(numPr, "w:numId"), "w:val", numId);
}

pugi::xml_node Paragraph::EnsureProperties()
{
    if (!m_impl || !m_impl->paragraph)
        return {};
    // Handles from Next and Prev have no properties when the paragraph lacks a w:pPr; the new node
    // is stored in this record, so later setters on this handle find it.
    if (!m_impl->properties)
        m_impl->properties = m_impl->paragraph.append_child("w:pPr");
    return m_impl->properties;
}

// Shared by SetTabPosition, SetTabLeader and SetTabVal; AppendTabStop adds a further tab element
// on each call instead.
pugi::xml_node Paragraph::TabOf()
{
    pugi::xml_node tabs = Child(EnsureProperties(), "w:tabs");
    return Child(tabs, "w:tab");
}

void Paragraph::AppendTabStop(int position, TabLeader leader, const std::string& kind)
{
    static const char* const leaders[] = {"", "hyphen", "dot", "underscore", "middleDot"};
    pugi::xml_node tabs = Child(EnsureProperties(), "w:tabs");
    if (!tabs)
        return;
    pugi::xml_node tab = tabs.append_child("w:tab");
    tab.append_attribute("w:pos").set_value(position);
    detail::Append(tab, "w:val", kind);
    const int index = static_cast<int>(leader);
    // Index 0 or a value out of range writes no leader attribute.
    if (index > 0 && index <= 4)
        tab.append_attribute("w:leader").set_value(leaders[index]);
}

void Paragraph::SetTabPosition(int position) { Set(TabOf(), "w:pos", position); }

void Paragraph::SetTabLeader(TabLeader leader)
{
    static const char* const leaders[] = {"", "hyphen", "dot", "underscore", "middleDot"};
    const int index = static_cast<int>(leader);
    // Returns before TabOf is called, so a missing leader neither creates a tab nor clears a
    // leader set earlier.
    if (index <= 0 || index > 4)
        return;
    Set(TabOf(), "w:leader", leaders[index]);
}

void Paragraph::SetTabVal(const std::string& kind) { Set(TabOf(), "w:val", kind); }

// Like the three setters below, this reaches only runs that exist now; runs appended later are not
// affected.
void Paragraph::SetFontSize(double points)
{
    for (Run run = FirstRun(); run; run = run.Next())
        run.SetFontSize(points);
}
void Paragraph::SetFont(const std::string& font, const std::string& eastAsiaFont)
{
    for (Run run = FirstRun(); run; run = run.Next())
        run.SetFont(font, eastAsiaFont);
}
void Paragraph::SetFontStyle(unsigned bits)
{
    for (Run run = FirstRun(); run; run = run.Next())
        run.SetFontStyle(bits);
}
void Paragraph::SetCharacterSpacing(int twips)
{
    for (Run run = FirstRun(); run; run = run.Next())
        run.SetCharacterSpacing(twips);
}

Section Paragraph::GetSection() const
{
    if (!m_impl)
        return Section();
    // The section starts with the paragraph's own nodes, and FindSectionProperties looks for the
    // rest.
    Section section(new Section::Impl{m_impl->parent, m_impl->paragraph, m_impl->properties, {}, {}, {}});
    section.FindSectionProperties();
    return section;
}

// A null properties node has no children, so a paragraph without w:pPr simply gives false.
bool Paragraph::HasSectionBreak() const { return m_impl && m_impl->properties.child("w:sectPr"); }

Section Paragraph::InsertSectionBreak(Document& document, Section::SectionType type, bool registerSection)
{
    Section section = GetSection();
    if (!section)
        return Section();
    // The type is set only if Split succeeded; registration below does not depend on that result.
    if (section.Split())
        section.SetSectionType(type);
    if (registerSection)
        document.RegisterSection(section);
    return section;
}

Section Paragraph::RemoveSectionBreak()
{
    Section section = GetSection();
    // Merges only when this paragraph itself carries the break; otherwise the section is returned
    // as found.
    if (section && HasSectionBreak())
        section.Merge();
    return section;
}

// An external link names a relationship, so number 7 is written as r:id rId7. An internal one
// names its bookmark in w:anchor and needs no relationship, so the number is ignored. Empty text
// leaves the link without runs for the caller to fill.
Hyperlink Paragraph::AppendLink(const std::string& text, const std::string& target, int relationship, bool external)
{
    if (!m_impl || !m_impl->paragraph)
        return Hyperlink();
    pugi::xml_node link = m_impl->paragraph.append_child("w:hyperlink");
    if (external) {
        link.append_attribute("r:id").set_value(("rId" + std::to_string(relationship)).c_str());
    } else {
        link.append_attribute("w:history").set_value("true");
        detail::Append(link, "w:anchor", target);
    }
    if (!text.empty()) {
        pugi::xml_node run = link.append_child("w:r");
        run.append_child("w:rPr");
        // Characters XML cannot hold would make the part unreadable.
        run.append_child("w:t").text().set(filterNonPrintableChars(text).c_str());
    }
    return Hyperlink(new Hyperlink::Impl{m_impl->paragraph, link});
}

Hyperlink Paragraph::AppendHyperlink(const std::string& text, const std::string& target, Document* document, bool external)
{
    int number = 0;
    if (external) {
        number = document ? document->CreateRelationship("hyperlink", target, true) : -1;
        // Without a document or a relationship there is nothing for r:id to refer to, so it stops
        // before a link element is added.
        if (number < 0)
            return Hyperlink();
    }
    return AppendLink(text, target, number, external);
}

// Relationship ids hold within one part only, so part must be the header or footer that contains
// this paragraph.
Hyperlink Paragraph::AppendPartHyperlink(const std::string& text, const std::string& target, PagePart* part, bool external)
{
    int number = 0;
    if (external) {
        number = part ? part->CreateRelationship("hyperlink", target, true, "") : -1;
        if (number < 0)
            return Hyperlink();
    }
    return AppendLink(text, target, number, external);
}

Hyperlink Paragraph::AppendHyperlink(const std::string& text, const std::string& target, Header* header, bool external)
{
    return AppendPartHyperlink(text, target, header, external);
}

Hyperlink Paragraph::AppendHyperlink(const std::string& text, const std::string& target, Footer* footer, bool external)
{
    return AppendPartHyperlink(text, target, footer, external);
}

Hyperlink Paragraph::AppendBookmarkHyperlink(const std::string& text, const std::string& bookmark)
{
    return AppendLink(text, bookmark, 0, false);
}

// The id pairs this mark with the AppendBookmarkEnd of the same id; what lies between them is the
// bookmarked range, and name is what an internal link's w:anchor refers to.
BookmarkStart Paragraph::AppendBookmarkStart(const std::string& name, int id)
{
    if (!m_impl || !m_impl->paragraph)
        return BookmarkStart();
    pugi::xml_node start = m_impl->paragraph.append_child("w:bookmarkStart");
    if (!name.empty()) {
        detail::Append(start, "w:name", name);
        start.append_attribute("w:id").set_value(id);
    }
    return BookmarkStart(new BookmarkStart::Impl{id, name, start});
}

BookmarkEnd Paragraph::AppendBookmarkEnd(int id)
{
    if (!m_impl || !m_impl->paragraph)
        return BookmarkEnd();
    pugi::xml_node end = m_impl->paragraph.append_child("w:bookmarkEnd");
    end.append_attribute("w:id").set_value(id);
    return BookmarkEnd(new BookmarkEnd::Impl{id, end});
}

}  // namespace nimdocx
