#include "conversion/writers/docx/nimdocx/Section.h"

#include <string_view>

#include "conversion/writers/docx/nimdocx/Document.h"
#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

using detail::Child;
using detail::Set;

Section::Section() = default;
Section::Section(Impl* impl) : m_impl(impl) {}
Section::Section(const Section& other) : m_impl(other.m_impl ? new Impl(*other.m_impl) : nullptr) {}
Section& Section::operator=(const Section& other)
{
    if (this != &other)
        m_impl.reset(other.m_impl ? new Impl(*other.m_impl) : nullptr);
    return *this;
}
Section::~Section() = default;

void Section::FindSectionProperties()
{
    if (!m_impl)
        return;
    pugi::xml_node current = m_impl->firstParagraph;
    pugi::xml_node properties;
    pugi::xml_node sectPr;
    pugi::xml_node last;
    while (current) {
        last = current;
        properties = current.child("w:pPr");
        sectPr = properties.child("w:sectPr");
        if (sectPr)
            break;
        current = current.next_sibling("w:p");
    }
    m_impl->lastParagraph = last;
    m_impl->lastParagraphProperties = properties;
    m_impl->sectionProperties = sectPr ? sectPr : m_impl->parent.child("w:sectPr");
}

bool Section::Split()
{
    if (!m_impl || m_impl->firstParagraphProperties.child("w:sectPr"))
        return false;
    if (!m_impl->firstParagraphProperties)
        return false;  // nowhere to put the break
    m_impl->lastParagraph = m_impl->firstParagraph;
    m_impl->lastParagraphProperties = m_impl->firstParagraphProperties;
    m_impl->sectionProperties = m_impl->firstParagraphProperties.append_copy(m_impl->sectionProperties);
    return true;
}

bool Section::IsSplit() const { return m_impl && m_impl->firstParagraphProperties.child("w:sectPr"); }

void Section::Merge()
{
    if (!m_impl || !m_impl->firstParagraphProperties.child("w:sectPr"))
        return;
    m_impl->lastParagraphProperties.remove_child(m_impl->sectionProperties);
    FindSectionProperties();
}

Section::operator bool() const { return m_impl && m_impl->sectionProperties; }

bool Section::operator==(const Section& other) const
{
    if (!m_impl || !other.m_impl)
        return !m_impl && !other.m_impl;
    return m_impl->sectionProperties == other.m_impl->sectionProperties;
}

Paragraph Section::LastParagraph() const
{
    if (!m_impl)
        return Paragraph();
    return Paragraph(m_impl->parent, m_impl->lastParagraph, m_impl->lastParagraphProperties);
}

Section Section::Prev() const
{
    if (!m_impl || !m_impl->firstParagraph.previous_sibling())
        return Section();
    pugi::xml_node node = m_impl->firstParagraph.previous_sibling();
    pugi::xml_node sectPr;
    for (;;) {
        sectPr = node.child("w:pPr").child("w:sectPr");
        if (sectPr || !node.previous_sibling())
            break;
        node = node.previous_sibling();
    }
    pugi::xml_node properties = node.child("w:pPr");
    return Section(new Impl{m_impl->parent, node, properties, node, properties, sectPr});
}

Paragraph Section::FirstParagraph() const
{
    if (!m_impl)
        return Paragraph();
    Section previous = Prev();
    if (previous && previous.m_impl->lastParagraph.child("w:pPr").child("w:sectPr"))
        return previous.LastParagraph().Next();
    pugi::xml_node first = m_impl->parent.child("w:p");
    return Paragraph(m_impl->parent, first, first.child("w:pPr"));
}

Section Section::Next() const
{
    if (!m_impl || m_impl->sectionProperties == m_impl->parent.child("w:sectPr"))
        return Section();
    pugi::xml_node next = m_impl->lastParagraph.next_sibling();
    if (!next)
        return Section();
    Section section(new Impl{m_impl->parent, next, next.child("w:pPr"), {}, {}, {}});
    section.FindSectionProperties();
    return section;
}

void Section::SetPageSize(int width, int height)
{
    if (!m_impl)
        return;
    pugi::xml_node size = Child(m_impl->sectionProperties, "w:pgSz");
    Set(size, "w:w", Pt2Twip(width));
    Set(size, "w:h", Pt2Twip(height));
}

namespace {
// Reads the attributes only when the element and all of them exist; otherwise all stay 0.
template <size_t N>
void ReadAll(pugi::xml_node element, const char* const (&names)[N], int* (&&outputs)[N])
{
    for (int* output : outputs)
        *output = 0;
    if (!element)
        return;
    for (const char* name : names)
        if (!element.attribute(name))
            return;
    for (size_t i = 0; i < N; ++i)
        *outputs[i] = element.attribute(names[i]).as_int(0);
}
}  // namespace

void Section::GetPageSize(int& width, int& height) const
{
    if (!m_impl)
        return;
    static const char* const names[] = {"w:w", "w:h"};
    ReadAll(m_impl->sectionProperties.child("w:pgSz"), names, {&width, &height});
}

void Section::SetPageOrient(Orientation orientation)
{
    if (!m_impl || (orientation != Portrait && orientation != Landscape))
        return;
    pugi::xml_node size = Child(m_impl->sectionProperties, "w:pgSz");
    const int height = size.attribute("w:h").as_int(0);
    const int width = size.attribute("w:w").as_int(0);
    if (orientation == Portrait && height > width)
        return;
    if (orientation == Landscape && height < width)
        return;
    Set(size, "w:h", width);
    Set(size, "w:w", height);
    Set(size, "w:orient", orientation == Portrait ? "portrait" : "landscape");
}

Section::Orientation Section::GetPageOrient() const
{
    if (!m_impl)
        return static_cast<Orientation>(2);
    return std::string_view(m_impl->sectionProperties.child("w:pgSz").attribute("w:orient").value()) == "landscape"
               ? Landscape
               : Portrait;
}

void Section::SetPageMargin(int top, int bottom, int left, int right)
{
    if (!m_impl)
        return;
    pugi::xml_node margins = Child(m_impl->sectionProperties, "w:pgMar");
    Set(margins, "w:top", Pt2Twip(top));
    Set(margins, "w:bottom", Pt2Twip(bottom));
    Set(margins, "w:left", Pt2Twip(left));
    Set(margins, "w:right", Pt2Twip(right));
}

void Section::GetPageMargin(int& top, int& bottom, int& left, int& right) const
{
    if (!m_impl)
        return;
    static const char* const names[] = {"w:top", "w:bottom", "w:left", "w:right"};
    ReadAll(m_impl->sectionProperties.child("w:pgMar"), names, {&top, &bottom, &left, &right});
}

void Section::SetPageMargin(int header, int footer)
{
    if (!m_impl)
        return;
    pugi::xml_node margins = Child(m_impl->sectionProperties, "w:pgMar");
    Set(margins, "w:header", Pt2Twip(header));
    Set(margins, "w:footer", Pt2Twip(footer));
}

void Section::GetPageMargin(int& header, int& footer) const
{
    if (!m_impl)
        return;
    static const char* const names[] = {"w:header", "w:footer"};
    ReadAll(m_impl->sectionProperties.child("w:pgMar"), names, {&header, &footer});
}

void Section::SetPageColumns(const int& count, double /*spacing*/)
{
    if (!m_impl || count < 2 || !m_impl->sectionProperties)
        return;
    pugi::xml_node columns = Child(m_impl->sectionProperties, "w:cols");
    Set(columns, "w:equalWidth", 1);
    Set(columns, "w:num", count);
    while (pugi::xml_node col = columns.child("w:col"))
        columns.remove_child(col);
    for (int i = 0; i < count; ++i)
        columns.append_child("w:col");
}

void Section::SetPageColumns(const std::vector<float>& widths, const std::vector<double>& spacings)
{
    if (!m_impl || widths.size() < 2 || !m_impl->sectionProperties)
        return;
    pugi::xml_node columns = Child(m_impl->sectionProperties, "w:cols");
    Set(columns, "w:equalWidth", 0);
    Set(columns, "w:num", static_cast<int>(widths.size()));
    while (pugi::xml_node col = columns.child("w:col"))
        columns.remove_child(col);
    for (size_t i = 0; i < widths.size(); ++i) {
        pugi::xml_node col = columns.append_child("w:col");
        col.append_attribute("w:w").set_value(Pt2Twip(static_cast<double>(widths[i])));
        if (i + 1 < widths.size())
            col.append_attribute("w:space").set_value(Pt2Twip(i < spacings.size() ? spacings[i] : 0.0));
    }
}

void Section::SetSectionType(SectionType type)
{
    static const char* const names[] = {"nextPage", "continuous", "evenPage", "oddPage"};
    if (!m_impl)
        return;
    pugi::xml_attribute value = detail::Attr(Child(m_impl->sectionProperties, "w:type"), "w:val");
    if (type >= 0 && type <= 3)
        value.set_value(names[type]);
}

void Section::SetPageNumber(PageNumberFormat format, unsigned int start)
{
    static const char* const names[] = {"decimal", "numberInDash", "cardinalText", "ordinalText",
                                        "lowerLetter", "upperLetter", "lowerRoman", "upperRoman"};
    if (!m_impl || !m_impl->sectionProperties)
        return;
    Set(Child(m_impl->sectionProperties, "w:footerReference"), "w:type", "default");
    pugi::xml_node numbering = Child(m_impl->sectionProperties, "w:pgNumType");
    Set(numbering, "w:fmt", format >= 0 && format <= 7 ? names[format] : "");
    if (start != 0)
        detail::Attr(numbering, "w:start").set_value(start);
    else
        numbering.remove_attribute("w:start");
}

void Section::SetTextDirection(PageTextDirection direction)
{
    static const char* const names[] = {"lrTb", "tbRl", "tbLr", "rlTb"};
    if (!m_impl)
        return;
    pugi::xml_attribute value = detail::Attr(Child(m_impl->sectionProperties, "w:textDirection"), "w:val");
    if (direction >= 0 && direction <= 3)
        value.set_value(names[direction]);
}

Paragraph Section::AppendFooterPageNumberParagraph(Document& document)
{
    if (!m_impl)
        return Paragraph();
    Footer* footer = document.GetFooterFromSection(*this);
    if (!footer)
        footer = document.GetFooter();
    return footer ? footer->AppendPresetParagraph() : Paragraph();
}

Paragraph Section::AppendHeaderPageNumberParagraph(Document& document)
{
    if (!m_impl)
        return Paragraph();
    Header* header = document.GetHeaderFromSection(*this);
    if (!header)
        header = document.GetHeader();
    return header ? header->AppendPresetParagraph() : Paragraph();
}

}  // namespace nimdocx
