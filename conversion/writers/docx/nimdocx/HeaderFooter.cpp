/*
 * Implements the parts behind headers and footers: an XML tree loaded from a template, plus the
 * relationships and pictures that belong to it. Adding a picture just reserves an id and notes the
 * file path; the package writer later turns it into a relationship and a stored file. Links and
 * pictures draw from one id counter per part. A part that was moved from has no record, and its
 * public methods then return empty values or -1.
 */
#include "conversion/writers/docx/nimdocx/HeaderFooter.h"

#include "conversion/writers/docx/nimdocx/Templates.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

// m_rootName has to be set before Load, because Attach finds the root by that name.
PagePart::PagePart(const std::string& templateText, const char* rootName)
    : m_impl(std::make_unique<Impl>()), m_template(templateText), m_rootName(rootName)
{
    Load(templateText);
}

void PagePart::Load(const std::string& text)
{
    // The declaration is kept in the tree, but GetXmlString prints from the root and leaves it
    // out.
    m_impl->part.load_string(text.c_str(), pugi::parse_default | pugi::parse_declaration);
    Attach();
}

// Handles on the part's own tree; no relationships or images yet.
void PagePart::Attach()
{
    // Nodes are pointers into the tree, so they are looked up again whenever the tree is loaded or
    // replaced.
    m_impl->root = m_impl->part.child(m_rootName.c_str());
    m_impl->initialParagraph = m_impl->root.child("w:p");
    m_impl->initialProperties = m_impl->initialParagraph.child("w:pPr");
    m_impl->relationships.load_string(templates::kPartRelationships.c_str(), pugi::parse_default | pugi::parse_declaration);
    m_impl->nextRelationship = 1;
    m_impl->images.clear();
}

void PagePart::CopyImpl(const Impl& other)
{
    if (!m_impl)
        m_impl = std::make_unique<Impl>();
    // Copies the whole tree; taking over the node handles of the other part would leave this one
    // editing the other's elements.
    m_impl->part.reset(other.part);
    Attach();
}

PagePart::PagePart(const PagePart& other) : m_template(other.m_template), m_rootName(other.m_rootName)
{
    if (other.m_impl)
        CopyImpl(*other.m_impl);
}

PagePart::PagePart(PagePart&& other) noexcept
    : m_impl(std::move(other.m_impl)), m_initialUnused(other.m_initialUnused), m_template(std::move(other.m_template)),
      m_rootName(std::move(other.m_rootName))
{
}

PagePart& PagePart::operator=(const PagePart& other)
{
    if (this != &other) {
        m_rootName = other.m_rootName;
        m_template = other.m_template;
        // A source without a record empties this part as well.
        if (other.m_impl)
            CopyImpl(*other.m_impl);
        else
            m_impl.reset();
    }
    return *this;
}

PagePart& PagePart::operator=(PagePart&& other) noexcept
{
    if (this != &other) {
        m_impl = std::move(other.m_impl);
        m_initialUnused = other.m_initialUnused;
        m_template = std::move(other.m_template);
        m_rootName = std::move(other.m_rootName);
    }
    return *this;
}

PagePart::~PagePart() = default;

// The template already holds one paragraph. The first call hands that one out, whether appending
// or prepending, so no blank line stays in front; later calls create new elements.
Paragraph PagePart::NewParagraph(bool prepend)
{
    if (!m_impl)
        return Paragraph();
    if (m_initialUnused) {
        m_initialUnused = false;
        return GetInitialParagraph();
    }
    pugi::xml_node p = prepend ? m_impl->root.prepend_child("w:p") : m_impl->root.append_child("w:p");
    // w:pPr is created at once, while the paragraph is empty, because it must come before the
    // runs.
    return Paragraph(m_impl->root, p, p.append_child("w:pPr"));
}

Paragraph PagePart::AppendParagraph() { return NewParagraph(false); }
Paragraph PagePart::PrependParagraph() { return NewParagraph(true); }

Paragraph PagePart::GetInitialParagraph() const
{
    if (!m_impl)
        return Paragraph();
    return Paragraph(m_impl->root, m_impl->initialParagraph, m_impl->initialProperties);
}

// Builds a centred page number as a field: begin mark, instruction and end mark, each in its own
// run and in this order. The number itself is worked out by the program showing the document.
Paragraph PagePart::AppendPresetParagraph()
{
    Paragraph paragraph = AppendParagraph();
    if (!paragraph)
        return paragraph;
    detail::Set(detail::Child(paragraph.impl()->properties, "w:jc"), "w:val", "center");
    Run begin = paragraph.AppendRun();
    Run instruction = paragraph.AppendRun();
    Run end = paragraph.AppendRun();
    pugi::xml_node node = begin.impl()->run;
    node.append_child("w:fldChar").append_attribute("w:fldCharType").set_value("begin");
    node = instruction.impl()->run;
    pugi::xml_node text = node.append_child("w:instrText");
    // Keeps the spaces of the instruction from being trimmed.
    text.append_attribute("xml:space").set_value("preserve");
    text.text().set("PAGE * MERGEFORMAT");
    node = end.impl()->run;
    node.append_child("w:fldChar").append_attribute("w:fldCharType").set_value("end");
    return paragraph;
}

// Returns the id the drawing must refer to, or an empty string without a record. For a fresh part
// the first picture gets rId1, and a link added next gets rId2.
std::string PagePart::AddImage(const std::string& imagePath)
{
    if (!m_impl)
        return {};
    const std::string id = "rId" + std::to_string(m_impl->nextRelationship++);
    m_impl->images[id] = imagePath;
    return id;
}

// Drops the entry together with its drawings, so that no drawing refers to a relationship that
// will not be written.
void PagePart::DropImage(const std::string& id)
{
    if (!m_impl)
        return;
    m_impl->images.erase(id);
    detail::RemoveDrawings(m_impl->root, id);
}

std::map<std::string, std::string> PagePart::GetImages() const
{
    return m_impl ? m_impl->images : std::map<std::string, std::string>();
}

// Returns the number behind a newly made id. With a given id, or without a record, it returns -1,
// so callers that need the number pass an empty id.
int PagePart::CreateRelationship(const std::string& type, const std::string& target, bool external, const std::string& id)
{
    if (!m_impl)
        return -1;
    int number = -1;
    std::string relationshipId = id;
    if (relationshipId.empty()) {
        number = m_impl->nextRelationship++;
        relationshipId = "rId" + std::to_string(number);
    }
    pugi::xml_node root = m_impl->relationships.child("Relationships");
    // A relationship id names one relationship: saving again updates it instead of adding a twin.
    pugi::xml_node relationship = root.find_child_by_attribute("Relationship", "Id", relationshipId.c_str());
    if (!relationship)
        relationship = root.append_child("Relationship");
    detail::Set(relationship, "Id", relationshipId);
    detail::Set(relationship, "Type", std::string(templates::kRelationshipBase) + "/" + type);
    if (external)
        detail::Set(relationship, "TargetMode", "External");
    detail::Set(relationship, "Target", target);
    return number;
}

// Prints from the root element, without a declaration; WritePackage puts one in front.
std::string PagePart::GetXmlString() const
{
    if (!m_impl)
        return {};
    return detail::Print(m_impl->root, "  ", pugi::format_indent);
}

std::string PagePart::GetRelationshipXmlString() const
{
    if (!m_impl)
        return {};
    // Prints the whole document rather than its root, so a declaration in the template is kept.
    return detail::Print(m_impl->relationships, "  ", pugi::format_indent);
}

Header::Header() : PagePart(templates::kHeader, "w:hdr") {}
Footer::Footer() : PagePart(templates::kFooter, "w:ftr") {}

}  // namespace nimdocx
