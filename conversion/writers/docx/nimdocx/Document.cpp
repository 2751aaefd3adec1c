/*
 * Builds a Word document in memory from templates, holding some parts as pugixml trees (body,
 * settings, styles, numbering) and others as plain text (content types, relationships). Build
 * loads them into a new Impl, and the other methods edit them through its nodes. New content
 * enters the body through InsertBodyElement or beside a given paragraph, and comes back as a
 * handle on the inserted nodes. Images and other relationships share one id counter; bookmarks
 * have their own. Where impl_ is null, a call that needs it does nothing or returns an empty
 * value.
 */
#include "conversion/writers/docx/nimdocx/Document.h"

#include <ostream>
#include <stdexcept>
#include <string_view>

#include "conversion/writers/docx/nimdocx/Templates.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

using detail::Child;
using detail::EscapeAttribute;
using detail::Set;

namespace {

// Both counters below start here and move apart, one down and one up, so a height taken from one
// is not given out by the other.
constexpr int32_t kRelativeHeightStart = 251659264;
// Each thread's own, so that documents built at once on two threads do not stack each other's.
thread_local int32_t relativeHeight = kRelativeHeightStart;
thread_local int32_t topRelativeHeight = kRelativeHeightStart;

// Works on the part as text: the element goes in ahead of the first closing tag found, and a text
// without that tag stays as it was. The element must arrive already escaped.
void InsertBefore(std::string& text, const char* closing, const std::string& element)
{
    const size_t at = text.find(closing);
    if (at != std::string::npos)
        text.insert(at, element);
}

}  // namespace

// Hands out the start value first and then one less each time, so a later object lies behind the
// earlier ones, as Word draws a greater relative height in front.
int32_t TakeRelativeHeight() { return relativeHeight--; }

// Raises the counter before returning it, so the first value is 251659265, one above the highest
// that TakeRelativeHeight gives, and each later one lies in front of the last.
int32_t TakeTopRelativeHeight() { return ++topRelativeHeight; }

Document::Document() { Build(); presetRows = {3, 6, 0, 5, 11, 9, 7, 12, 10, 8, 2, 1, 4, 13, 14, 15, 16, 17}; }

Document::~Document() = default;

// Replacing impl_ destroys the old trees, so handles to paragraphs, runs or tables taken before
// this call must not be used after it.
void Document::Build()
{
    // Only the calling thread's counters are restarted, so a document should take its heights on
    // the thread that built it.
    relativeHeight = topRelativeHeight = kRelativeHeightStart;
    impl_ = std::make_unique<Impl>();
    // parse_default alone throws away the XML declaration at the head of a part; the added flag
    // keeps it as a node of the tree.
    const unsigned keep = pugi::parse_default | pugi::parse_declaration;
    impl_->documentXml.load_string(templates::kDocument.c_str(), keep);
    // The body, its section properties and the settings root are looked up once and kept, so they
    // have to be found again whenever the trees are loaded anew.
    impl_->body = impl_->documentXml.child("w:document").child("w:body");
    impl_->bodySectPr = impl_->body.child("w:sectPr");
    impl_->settingsXml.load_string(templates::kSettings.c_str(), keep);
    impl_->settings = impl_->settingsXml.child("w:settings");
    impl_->stylesXml.load_string(templates::kStyles.c_str(), keep);
    impl_->defaultFooter = std::make_unique<Footer>();
    impl_->defaultHeader = std::make_unique<Header>();
    impl_->contentTypes = templates::kContentTypes;
    impl_->documentRelationships = templates::kDocumentRelationships;
    templates::BuildPresetLibrary(presetLibrary);
    impl_->numberingXml.load_string(templates::kNumberingFrame.c_str());
    symbolCache.clear();
    numberingCounter = 0;
}

void Document::Reset()
{
    if (!impl_)
        return;
    // The three lists match by index and the last two hold plain pointers into registeredParts, so
    // all four are emptied together; pointers a caller got from GetHeaderFromSection or
    // GetFooterFromSection end here too.
    sections.clear();
    footers.clear();
    headers.clear();
    registeredParts.clear();
    Build();
    presetRows = {3, 6, 0, 5, 11, 9, 7, 12, 10, 8, 2, 1, 4, 13, 14};
}

// Declares the image in the package texts and notes its path under the new id; the file itself is
// not opened here. With the counter at 12, a png gives the id rId12 and the target
// media/rId12.png, so two images of the same file name cannot clash.
std::string Document::AddImage(const std::string& path)
{
    if (!impl_)
        return {};
    const std::string extension = detail::LowerExtension(path);
    // One Default element covers all images of an extension, so it is added only when the
    // extension does not yet occur in the content types.
    if (!extension.empty() && impl_->contentTypes.find(extension) == std::string::npos)
        InsertBefore(impl_->contentTypes, "</Types>",
                     "<Default Extension=\"" + EscapeAttribute(extension) + "\" ContentType=\"image/" +
                         EscapeAttribute(extension) + "\" />");
    const std::string id = "rId" + std::to_string(impl_->relationshipCounter++);
    // An image without an extension is named by its id alone, with no dot after it.
    InsertBefore(impl_->documentRelationships, "</Relationships>",
                 "<Relationship Id=\"" + id + "\" Type=\"" + templates::kRelationshipBase + "/image\" Target=\"media/" +
                     EscapeAttribute(extension.empty() ? id : id + "." + extension) + "\" />");
    impl_->images[id] = path;
    return id;
}

// Returns the bare number, -1 without a document: a result of 7 stands for the id rId7, which a
// caller has to put together to refer to it. Here type is just the last part of the relationship
// type, set after the common base.
int32_t Document::CreateRelationship(const std::string& type, const std::string& target, bool external)
{
    if (!impl_)
        return -1;
    const int32_t n = impl_->relationshipCounter++;
    std::string element = "<Relationship Id=\"rId" + std::to_string(n) + "\" Type=\"" + templates::kRelationshipBase +
                          "/" + EscapeAttribute(type) + "\" Target=\"" + EscapeAttribute(target) + "\"";
    // The external mode marks the target as an address outside the package; without it the target
    // is read as the path of a part.
    if (external)
        element += " TargetMode=\"External\"";
    InsertBefore(impl_->documentRelationships, "</Relationships>", element + "/>");
    return n;
}

// The slash before the part name is added here, so partName is passed without one: word/a.xml is
// written as /word/a.xml.
void Document::InsertOverrideElement(std::string& types, const std::string& partName, const std::string& contentType)
{
    InsertBefore(types, "</Types>",
                 "<Override PartName=\"/" + EscapeAttribute(partName) + "\" ContentType=\"" + EscapeAttribute(contentType) +
                     "\" />");
}

// Unlike CreateRelationship, this takes the id and the whole type as given and leaves the counter
// alone, so it serves any relationships text and the caller keeps the ids unique.
void Document::InsertRelationshipElement(std::string& rels, const std::string& id, const std::string& type,
                                         const std::string& target)
{
    InsertBefore(rels, "</Relationships>",
                 "<Relationship Id=\"" + EscapeAttribute(id) + "\" Type=\"" + EscapeAttribute(type) + "\" Target=\"" +
                     EscapeAttribute(target) + "\" />");
}

void Document::InsertReferenceNode(pugi::xml_node sectPr, const std::string& name, const std::string& id)
{
    if (!sectPr)
        return;
    pugi::xml_node reference = Child(sectPr, name.c_str());
    Set(reference, "r:id", id);
    Set(reference, "w:type", "default");
}

Header* Document::GetHeader() const { return impl_ ? impl_->defaultHeader.get() : nullptr; }
Footer* Document::GetFooter() const { return impl_ ? impl_->defaultFooter.get() : nullptr; }

// Finds the section's place in sections and takes the header at the same place. A section that was
// not registered gives nullptr, not the default header.
Header* Document::GetHeaderFromSection(const Section& section) const
{
    for (size_t i = 0; i < sections.size() && i < headers.size(); ++i)
        if (sections[i] == section)
            return headers[i];
    return nullptr;
}

Footer* Document::GetFooterFromSection(const Section& section) const
{
    for (size_t i = 0; i < sections.size() && i < footers.size(); ++i)
        if (sections[i] == section)
            return footers[i];
    return nullptr;
}

// Gives the section a header and footer of its own. Each of the three lists must grow by one in
// the same call, or the lookups by index above would return another section's parts.
void Document::RegisterSection(const Section& section)
{
    auto footer = std::make_unique<Footer>();
    auto header = std::make_unique<Header>();
    sections.push_back(section);
    // The plain pointer is taken before the move below, which empties footer and header. It stays
    // good when registeredParts grows, because only the owning pointers move, not the objects.
    footers.push_back(footer.get());
    headers.push_back(header.get());
    registeredParts.push_back(std::move(footer));
    registeredParts.push_back(std::move(header));
}

// Settings.

void Document::SetGutter(const std::string& position, double centimetres)
{
    if (!impl_)
        return;
    pugi::xml_attribute gutter = impl_->body.child("w:sectPr").child("w:pgMar").attribute("w:gutter");
    // A centimetre is about 567 twentieths of a point, and the cast drops the fraction: 1.5 cm
    // makes 850.5 and is written as 850. A page margin node without a gutter attribute gets none.
    if (gutter)
        gutter.set_value(static_cast<int>(centimetres * 567));
    // The settings element is a flag whose presence puts the gutter at the top, so left is
    // expressed by removing it.
    if (position == "top") {
        if (!impl_->settings.child("w:gutterAtTop"))
            impl_->settings.append_child("w:gutterAtTop");
    } else if (position == "left") {
        if (pugi::xml_node atTop = impl_->settings.child("w:gutterAtTop"))
            impl_->settings.remove_child(atTop);
    } else {
        throw std::invalid_argument("Invalid position. Use 'left' or 'top'.");
    }
}

void Document::SetPageOrientation(PageOrientation orientation)
{
    if (!impl_)
        return;
    pugi::xml_node size = Child(impl_->body.child("w:sectPr"), "w:pgSz");
    detail::Attr(size, "w:orient");
    const bool landscape = orientation == PageOrientation::Landscape;
    // A value other than the two known ones ends here, before the width and height are touched.
    if (orientation != PageOrientation::Portrait && !landscape)
        return;
    size.attribute("w:orient").set_value(landscape ? "landscape" : "portrait");
    // The sizes are A4 in twentieths of a point, 11906 by 16838, swapped for landscape. They
    // replace whatever size was set, so a custom size has to be set after the orientation.
    if (pugi::xml_attribute w = size.attribute("w:w"))
        w.set_value(landscape ? "16838" : "11906");
    if (pugi::xml_attribute h = size.attribute("w:h"))
        h.set_value(landscape ? "11906" : "16838");
}

void Document::SetReadOnly(bool readOnly)
{
    if (!impl_)
        return;
    if (readOnly) {
        pugi::xml_node protection = Child(impl_->settings, "w:documentProtection");
        Set(protection, "w:edit", "readOnly");
        Set(protection, "w:enforcement", "1");
    } else if (pugi::xml_node protection = impl_->settings.child("w:documentProtection")) {
        impl_->settings.remove_child(protection);
    }
}

// Changes the language in the document defaults of the styles, and only in the attributes the
// template already carries: one that is missing is not added.
void Document::SetDefaultLanguage(const std::string& tag)
{
    if (!impl_)
        return;
    pugi::xml_node lang = impl_->stylesXml.child("w:styles").child("w:docDefaults").child("w:rPrDefault").child("w:rPr").child("w:lang");
    if (lang.attribute("w:val"))
        Set(lang, "w:val", tag);
    if (lang.attribute("w:eastAsia"))
        Set(lang, "w:eastAsia", tag);
}

std::map<std::string, std::string> Document::GetVars() const
{
    std::map<std::string, std::string> vars;
    if (!impl_)
        return vars;
    for (pugi::xml_node var = impl_->settings.child("w:docVars").child("w:docVar"); var; var = var.next_sibling("w:docVar"))
        vars.emplace(var.attribute("w:name").value(), var.attribute("w:val").value());
    return vars;
}

void Document::SetVars(const std::map<std::string, std::string>& vars)
{
    if (!impl_)
        return;
    pugi::xml_node docVars = impl_->settings.child("w:docVars");
    if (docVars) {
        // The first child is fetched afresh each time, since removing a node makes its handle
        // invalid and it could not lead on to the next one.
        while (pugi::xml_node child = docVars.first_child())
            docVars.remove_child(child);
    } else {
        docVars = impl_->settings.append_child("w:docVars");
    }
    // The emptied or new container is in place by now, so adding the variables amounts to
    // replacing the whole set.
    AddVars(vars);
}

void Document::AddVars(const std::map<std::string, std::string>& vars)
{
    if (!impl_)
        return;
    pugi::xml_node docVars = Child(impl_->settings, "w:docVars");
    for (const auto& [name, value] : vars) {
        pugi::xml_node var = docVars.append_child("w:docVar");
        detail::Append(var, "w:name", name);
        detail::Append(var, "w:val", value);
    }
}

// The body.

pugi::xml_node Document::InsertBodyElement(const char* name, bool prepend)
{
    if (!impl_)
        return {};
    if (prepend)
        return impl_->body.prepend_child(name);
    // The section properties must stay the last child of the body, so an appended element goes
    // just before them. Only when they no longer sit directly in the body is the element put at
    // the very end.
    if (impl_->bodySectPr && impl_->bodySectPr.parent() == impl_->body)
        return impl_->body.insert_child_before(name, impl_->bodySectPr);
    return impl_->body.append_child(name);
}

Paragraph Document::NewBodyParagraph(bool prepend)
{
    pugi::xml_node p = InsertBodyElement("w:p", prepend);
    if (!p)
        return Paragraph();
    // The properties node is made at once, while the paragraph is empty, because it has to come
    // before the runs.
    return Paragraph(impl_->body, p, p.append_child("w:pPr"));
}

Paragraph Document::FirstParagraph() const
{
    if (!impl_)
        return Paragraph();
    // Looks only at direct children of the body, so a paragraph inside a table or a content
    // control is not found.
    pugi::xml_node p = impl_->body.child("w:p");
    return p ? Paragraph(impl_->body, p, p.child("w:pPr")) : Paragraph();
}

Paragraph Document::LastParagraph() const
{
    if (!impl_)
        return Paragraph();
    pugi::xml_node p = GetLastChild(impl_->body, "w:p");
    return p ? Paragraph(impl_->body, p, p.child("w:pPr")) : Paragraph();
}

Section Document::FirstSection() const
{
    if (!impl_)
        return Section();
    if (Paragraph first = FirstParagraph())
        return first.GetSection();
    // A body without paragraphs still has section properties, so the section is built on the body
    // node alone and then looks them up itself.
    Section section(new Section::Impl{impl_->body, {}, {}, {}, {}, {}});
    section.FindSectionProperties();
    return section;
}

Section Document::LastSection() const
{
    if (!impl_)
        return Section();
    if (Paragraph last = LastParagraph())
        return last.GetSection();
    Section section(new Section::Impl{impl_->body, {}, {}, {}, {}, {}});
    section.FindSectionProperties();
    return section;
}

// Every text form of AppendParagraph and PrependParagraph: a size of 0 and an empty font are
// not written, which makes the shorter forms of AppendRun the same as this one.
Paragraph Document::TextParagraph(bool prepend, const std::string& text, double fontSize, const std::string& font,
                                  const std::string& eastAsiaFont)
{
    Paragraph p = NewBodyParagraph(prepend);
    p.AppendRun(text, fontSize, font, eastAsiaFont);
    return p;
}

Paragraph Document::AppendParagraph() { return NewBodyParagraph(false); }
Paragraph Document::AppendParagraph(const std::string& text) { return TextParagraph(false, text, 0, "", ""); }
Paragraph Document::AppendParagraph(const std::string& text, double fontSize) { return TextParagraph(false, text, fontSize, "", ""); }
Paragraph Document::AppendParagraph(const std::string& text, double fontSize, const std::string& font,
                                    const std::string& eastAsiaFont)
{
    return TextParagraph(false, text, fontSize, font, eastAsiaFont);
}
Paragraph Document::PrependParagraph() { return NewBodyParagraph(true); }
Paragraph Document::PrependParagraph(const std::string& text) { return TextParagraph(true, text, 0, "", ""); }
Paragraph Document::PrependParagraph(const std::string& text, double fontSize) { return TextParagraph(true, text, fontSize, "", ""); }
Paragraph Document::PrependParagraph(const std::string& text, double fontSize, const std::string& font,
                                     const std::string& eastAsiaFont)
{
    return TextParagraph(true, text, fontSize, font, eastAsiaFont);
}

// The given paragraph must be a direct child of the body; for one in a table cell, or an empty
// handle, nothing is inserted and the result is a handle whose record holds empty nodes.
Paragraph Document::InsertParagraphBefore(const Paragraph& paragraph)
{
    // The order of the tests matters: the paragraph's record is read only once the handle is known
    // not to be empty.
    if (!impl_ || !paragraph || paragraph.impl()->paragraph.parent() != impl_->body)
        return Paragraph(new Paragraph::Impl{});
    pugi::xml_node p = impl_->body.insert_child_before("w:p", paragraph.impl()->paragraph);
    return Paragraph(impl_->body, p, p.append_child("w:pPr"));
}

Paragraph Document::InsertParagraphAfter(const Paragraph& paragraph)
{
    if (!impl_ || !paragraph || paragraph.impl()->paragraph.parent() != impl_->body)
        return Paragraph(new Paragraph::Impl{});
    pugi::xml_node p = impl_->body.insert_child_after("w:p", paragraph.impl()->paragraph);
    return Paragraph(impl_->body, p, p.append_child("w:pPr"));
}

Paragraph Document::ParagraphAfter(const Paragraph& paragraph) const
{
    if (!impl_ || !paragraph || paragraph.impl()->paragraph.parent() != impl_->body)
        return Paragraph();
    // Only the very next sibling counts, so a table between two paragraphs gives an empty result.
    // After the last element the node is null, its name is an empty string, and the test fails
    // without a check of its own.
    pugi::xml_node next = paragraph.impl()->paragraph.next_sibling();
    return std::string_view(next.name()) == "w:p" ? Paragraph(impl_->body, next, next.child("w:pPr")) : Paragraph();
}

bool Document::RemoveParagraph(const Paragraph& paragraph)
{
    if (!impl_ || !paragraph || paragraph.impl()->paragraph.parent() != impl_->body)
        return false;
    // This destroys the nodes, so other handles to the paragraph or its runs must not be used
    // afterwards.
    return impl_->body.remove_child(paragraph.impl()->paragraph);
}

Paragraph Document::AppendPageBreak()
{
    Paragraph p = AppendParagraph();
    p.AppendPageBreak();
    return p;
}

Table Document::AppendTable(int rows, int columns)
{
    if (!impl_)
        return Table();
    // The lambda makes the table's node through InsertBodyElement, which puts it ahead of the
    // section properties like any other appended element.
    return Table::Make(impl_->body, [&] { return InsertBodyElement("w:tbl", false); }, rows, columns, false);
}

Table Document::AppendSimpleTable(int rows, int columns)
{
    if (!impl_)
        return Table();
    return Table::Make(impl_->body, [&] { return InsertBodyElement("w:tbl", false); }, rows, columns, true);
}

void Document::RemoveTable(const Table& table)
{
    // A table nested in a cell has another parent and is left alone.
    if (impl_ && table && table.GetTableNode().parent() == impl_->body)
        impl_->body.remove_child(table.GetTableNode());
}

TableOfContentSDT Document::AppendTableOfContentSDT()
{
    if (!impl_)
        return TableOfContentSDT();
    return TableOfContentSDT(new TableOfContentSDT::Impl{InsertBodyElement("w:sdt", false), {}});
}

MenuParagraph Document::NewMenuParagraph(bool prepend, const std::string& bookmark)
{
    if (!impl_)
        return MenuParagraph();
    pugi::xml_node p = InsertBodyElement("w:p", prepend);
    return MenuParagraph(new Paragraph::Impl{impl_->body, p, p.append_child("w:pPr")}, bookmark);
}

MenuParagraph Document::TitledMenuParagraph(bool prepend, const std::string& bookmark, const std::string& title, int page)
{
    MenuParagraph entry = NewMenuParagraph(prepend, bookmark);
    entry.AppendRun(std::to_string(page));
    entry.AppendTitlePartRun().SetText(title);
    return entry;
}

MenuParagraph Document::AppendMenuParagraph(const std::string& bookmark) { return NewMenuParagraph(false, bookmark); }
MenuParagraph Document::AppendMenuParagraph(const std::string& bookmark, const std::string& title, int page)
{
    return TitledMenuParagraph(false, bookmark, title, page);
}
MenuParagraph Document::PrependMenuParagraph(const std::string& bookmark) { return NewMenuParagraph(true, bookmark); }
MenuParagraph Document::PrependMenuParagraph(const std::string& bookmark, const std::string& title, int page)
{
    return TitledMenuParagraph(true, bookmark, title, page);
}

// Bookmarks.

Bookmark Document::AddBookmark(const std::string& name, const Run& start, const Run& end)
{
    if (!impl_ || !start || !end)
        return Bookmark();
    const int32_t id = impl_->bookmarkCounter++;
    pugi::xml_node startRun = start.impl()->run;
    pugi::xml_node endRun = end.impl()->run;
    pugi::xml_node startMark = startRun.parent().insert_child_before("w:bookmarkStart", startRun);
    startMark.append_attribute("w:id").set_value(static_cast<unsigned>(id));
    detail::Append(startMark, "w:name", name);
    pugi::xml_node endMark = endRun.parent().insert_child_after("w:bookmarkEnd", endRun);
    endMark.append_attribute("w:id").set_value(static_cast<unsigned>(id));
    Bookmark bookmark(new Bookmark::Impl{id, name, startMark, endMark});
    impl_->bookmarks.push_back(bookmark);
    return bookmark;
}

void Document::RemoveBookmark(const Bookmark& bookmark)
{
    if (!impl_ || !bookmark)
        return;
    // The record leaves the list by id, so any handle with the same id will do; the marks are then
    // taken out through the nodes of the handle passed in.
    for (auto it = impl_->bookmarks.begin(); it != impl_->bookmarks.end(); ++it) {
        if (*it == bookmark) {
            impl_->bookmarks.erase(it);
            break;
        }
    }
    pugi::xml_node start = bookmark.impl()->start;
    pugi::xml_node end = bookmark.impl()->end;
    // Either mark may be empty: a bookmark read back by FindBookmarks has no end until its end
    // mark is met.
    if (start)
        start.parent().remove_child(start);
    if (end)
        end.parent().remove_child(end);
}

std::vector<Bookmark> Document::GetBookmarks() const { return impl_ ? impl_->bookmarks : std::vector<Bookmark>(); }

// Reads bookmarks from marks that are direct children of the body's own paragraphs, in document
// order; marks in tables or deeper inside a paragraph are passed over.
void Document::FindBookmarks()
{
    if (!impl_)
        return;
    unsigned largest = 0;
    for (pugi::xml_node p = impl_->body.child("w:p"); p; p = p.next_sibling("w:p")) {
        for (pugi::xml_node child = p.first_child(); child; child = child.next_sibling()) {
            const std::string_view name = child.name();
            if (name == "w:bookmarkStart") {
                const unsigned id = child.attribute("w:id").as_uint(0);
                largest = std::max(largest, id);
                impl_->bookmarks.emplace_back(
                    new Bookmark::Impl{static_cast<int>(id), child.attribute("w:name").value(), child, {}});
            } else if (name == "w:bookmarkEnd") {
                const int id = static_cast<int>(child.attribute("w:id").as_uint(0));
                // The start was recorded earlier in the walk, perhaps in a previous paragraph, so
                // the end is matched by id against the whole list. An end whose start was not seen
                // is ignored.
                for (Bookmark& bookmark : impl_->bookmarks) {
                    if (bookmark.GetId() == id) {
                        bookmark.record()->end = child;
                        break;
                    }
                }
            }
        }
    }
    // New ids continue above the largest one read, so that AddBookmark cannot repeat one: after 2
    // and 7 the next is 8. Without bookmarks the counter keeps its value.
    if (!impl_->bookmarks.empty())
        impl_->bookmarkCounter = static_cast<int32_t>(largest + 1);
}

// Printing.

std::ostream& operator<<(std::ostream& out, const Document& document)
{
    if (!document.impl())
        return out << "<document />";
    return out << detail::Print(document.impl()->body, "  ", pugi::format_indent);
}

std::ostream& operator<<(std::ostream& out, const Paragraph& paragraph)
{
    if (!paragraph.impl())
        return out << "<paragraph />";
    return out << detail::Print(paragraph.impl()->paragraph, "  ", pugi::format_indent);
}

std::ostream& operator<<(std::ostream& out, const Run& run)
{
    if (!run.impl())
        return out << "<run />";
    return out << detail::Print(run.impl()->run, "  ", pugi::format_indent);
}

std::ostream& operator<<(std::ostream& out, const Section& section)
{
    if (!section.impl())
        return out << "<section />";
    // A section has no node that encloses its content, so its first paragraph stands for it here.
    return out << detail::Print(section.impl()->firstParagraph, "  ", pugi::format_indent);
}

}  // namespace nimdocx
