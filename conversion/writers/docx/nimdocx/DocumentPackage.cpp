/*
 * Writes a Document out as a .docx zip package and loads one back. Save fills a temporary file and
 * renames it over the target only after the package closed without error. WritePackage first
 * settles the model (last section registered, unreadable pictures dropped, drawings numbered) and
 * then prints the parts; texts that grow while headers and footers are written, such as the
 * relationships and content types, go in after them. Open swaps in the parsed body and then
 * rebuilds the section registry and the bookmarks, which pointed into the old tree. Flags and
 * stored ids in impl_ carry over from one save to the next.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "conversion/common/nimzip.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/writers/docx/nimdocx/Document.h"
#include "conversion/writers/docx/nimdocx/Templates.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

namespace {

// Put before header and footer texts, because GetXmlString prints from the root element and so
// yields no declaration.
const char* const kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
// Common front of the content types; "footer+xml" or "header+xml" completes it.
const std::string kWml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
// Pictures are compressed already: deflating them again costs most of the saving time and gains
// next to nothing, so they are stored.
constexpr auto kMedia = nimbra::nimzip::Writer::Method::Store;

// A tree parsed without its declaration (the numbering part) gets the plain one.
std::string Serialise(const pugi::xml_document& tree)
{
    // Trees loaded with parse_declaration, as Open does, hold the declaration as their first node
    // and print it themselves; a second one would make the XML malformed.
    const bool declared = tree.first_child().type() == pugi::node_declaration;
    return (declared ? "" : "<?xml version=\"1.0\"?>") + detail::Print(tree, "", pugi::format_raw);
}

// Returns nullopt when the file cannot be opened or a read fails; an empty file gives an empty
// string, so callers can tell the two apart.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(nimbra::utils::NimDirectory::u8str_to_path(path).c_str(), "rb"),
                                               std::fclose);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error, so only ferror shows whether the bytes are
    // complete.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

// Tests by really opening the file, since permissions can forbid reading a file that exists.
bool Readable(const std::string& path)
{
    std::error_code error;
    const auto file = nimbra::utils::NimDirectory::u8str_to_path(path);
    // Directories are ruled out first, because fopen in read mode can succeed on one. The
    // error_code overload keeps a failed lookup from throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> opened(std::fopen(file.c_str(), "rb"), std::fclose);
    return opened != nullptr;
}

// Removes the relationship element with this id from a relationships text.
void RemoveRelationship(std::string& rels, const std::string& id)
{
    // The closing quote belongs to the key: without it, removing rId1 could hit rId10. The match
    // is textual, so it relies on Id being the first attribute after a single space.
    const std::string key = "<Relationship Id=\"" + id + "\"";
    const size_t start = rels.find(key);
    if (start == std::string::npos)
        return;
    const size_t end = rels.find("/>", start);
    // The 2 covers the "/>" itself, so the whole element goes; an id that is not found leaves the
    // text as it was.
    if (end != std::string::npos)
        rels.erase(start, end + 2 - start);
}

// Gives the drawings of the parts under `roots` their ids in tree order: every wp:docPr one of
// its own from 1000 (Word refuses a package where two share one), every VML fallback shape
// _x0000_s1026 on. Ids given while the document was built count for nothing, so a document's
// ids start afresh whatever was built before it or beside it, and the same document gives the
// same bytes.
void NumberDrawings(const std::vector<pugi::xml_node>& roots)
{
    // Both counters run on across the roots. With two drawings in the body and one in the first
    // footer, the ids are 1000 and 1001, then 1002.
    int32_t drawing = 1000;
    int32_t shape = 1026;
    for (pugi::xml_node root : roots) {
        for (const pugi::xpath_node& found : root.select_nodes(".//wp:docPr"))
            found.node().attribute("id").set_value(drawing++);
        for (const pugi::xpath_node& found : root.select_nodes(".//mc:Fallback/w:pict/v:shape")) {
            pugi::xml_node fallback = found.node();
            // rfind with position 0 is a prefix test: shapes with ids of another form keep them
            // and use up no number.
            if (std::string_view(fallback.attribute("id").value()).rfind("_x0000_s", 0) != 0)
                continue;
            const std::string id = "_x0000_s" + std::to_string(shape++);
            fallback.attribute("id").set_value(id.c_str());
            // o:spid repeats the shape's id, so it is changed along with it when present.
            if (pugi::xml_attribute spid = fallback.attribute("o:spid"))
                spid.set_value(id.c_str());
        }
    }
}

// A temporary file beside the target, renamed over it when the package is complete.
class TemporaryBeside {
public:
    // Leaves path() empty when the file cannot be created; Save takes that as failure.
    explicit TemporaryBeside(const std::string& target)
    {
        const std::filesystem::path path = nimbra::utils::NimDirectory::u8str_to_path(target);
        std::filesystem::path folder = path.parent_path();
        // A bare file name has no parent path, and its temporary file belongs in the current
        // directory.
        if (folder.empty())
            folder = ".";
        // For out/a.docx the pattern is out/.a.docx.XXXXXX; mkstemp needs the six X at the end and
        // replaces them in place. Staying in the target's folder keeps both names on one file
        // system, which rename requires.
        std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            return;
        // mkstemp makes the file private; a saved document gets the usual permissions.
        const mode_t mask = umask(0);
        // The mask can only be read by setting it, so the old value is put back at once. The mask
        // belongs to the whole process, not to this thread.
        umask(mask);
        // With the common mask 022 this gives 0644.
        fchmod(fd, 0666 & ~mask);
        close(fd);
        m_path = pattern;
    }
    // Removes the file on every path where it was not moved: m_path is non-empty only while a
    // temporary file is owned.
    ~TemporaryBeside()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    const std::string& path() const { return m_path; }
    bool moveTo(const std::string& target)
    {
        if (std::rename(m_path.c_str(), target.c_str()) != 0)
            return false;
        // Gives up ownership; otherwise the destructor would try to remove a name that is no
        // longer ours.
        m_path.clear();
        return true;
    }

private:
    std::string m_path;
};

}  // namespace

// On failure the existing target stays untouched, because nothing is written under its name before
// the final rename.
bool Document::Save(const std::string& path)
{
    if (!impl_)
        return false;
    TemporaryBeside temporary(path);
    if (temporary.path().empty())
        return false;
    {
        nimbra::nimzip::Writer zip;
        if (!zip.open(temporary.path(), 6))
            return false;
        const bool written = WritePackage(zip);
        // close comes first in the condition so that it runs even when writing failed, and its own
        // result counts too. The package must be complete on disk before it is renamed.
        if (!zip.close() || !written)
            return false;
    }
    return temporary.moveTo(path);
}

void Document::DropUnreadablePictures()
{
    // A relationship to a part that is not in the package makes the file unreadable: a picture
    // whose file is gone or has no type loses its relationship and its drawings instead.
    for (auto it = impl_->images.begin(); it != impl_->images.end();) {
        // The extension becomes both the part's suffix and its image content type, so a file
        // without one cannot be packed.
        if (Readable(it->second) && !detail::LowerExtension(it->second).empty()) {
            ++it;
            continue;
        }
        RemoveRelationship(impl_->documentRelationships, it->first);
        detail::RemoveDrawings(impl_->body, it->first);
        // erase returns the following entry, which is why the iterator is advanced only in the
        // branch above.
        it = impl_->images.erase(it);
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        // The casts give both pointers one element type for the braced list.
        for (PagePart* part : {static_cast<PagePart*>(footers[i]), static_cast<PagePart*>(headers[i])}) {
            // GetImages returns a copy of the map, so DropImage may erase from the part's own map
            // during the loop.
            for (const auto& [id, file] : part->GetImages())
                if (!Readable(file) || detail::LowerExtension(file).empty())
                    part->DropImage(id);
        }
    }
}

bool Document::WritePackage(nimbra::nimzip::Writer& zip)
{
    // In this function add stands left of "&& ok", so later parts are still attempted after a
    // failure while the false result sticks.
    bool ok = zip.add("_rels/.rels", templates::kPackageRelationships);
    ok = zip.add("word/settings.xml", Serialise(impl_->settingsXml)) && ok;

    // The closing section goes to the front of the three parallel vectors and so owns footer1.xml
    // and header1.xml; sections ended by a break follow from number 2. The flag keeps a second
    // save from inserting it again.
    if (!impl_->lastSectionRegistered) {
        sections.insert(sections.begin(), LastSection());
        footers.insert(footers.begin(), impl_->defaultFooter.get());
        headers.insert(headers.begin(), impl_->defaultHeader.get());
        impl_->lastSectionRegistered = true;
    }
    // Runs after the last section is registered, so that its default header and footer are checked
    // too, and before numbering, so that removed drawings take no id.
    DropUnreadablePictures();
    std::vector<pugi::xml_node> parts{impl_->body};
    for (size_t i = 0; i < sections.size(); ++i) {
        parts.push_back(footers[i]->Root());
        parts.push_back(headers[i]->Root());
    }
    // Must precede the printing of any tree it changes; the header and footer texts are taken in
    // the loop below.
    NumberDrawings(parts);

    for (size_t i = 0; i < sections.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        Footer* footer = footers[i];
        Header* header = headers[i];
        const std::string footerText = kDeclaration + footer->GetXmlString();
        const std::string headerText = kDeclaration + header->GetXmlString();
        // Ids are handed out once per index. After a save with three sections, saving again with
        // four adds overrides and relationships for index 3 alone.
        if (i >= impl_->sectionIds.size()) {
            std::string footerId = "rId1";
            std::string headerId = "rId3";
            // The first section uses the fixed ids rId1 and rId3 and inserts no entries here;
            // later ones draw two fresh ids from the document's counter.
            if (i > 0) {
                InsertOverrideElement(impl_->contentTypes, "word/footer" + n + ".xml", kWml + "footer+xml");
                InsertOverrideElement(impl_->contentTypes, "word/header" + n + ".xml", kWml + "header+xml");
                footerId = "rId" + std::to_string(impl_->relationshipCounter++);
                InsertRelationshipElement(impl_->documentRelationships, footerId,
                                          std::string(templates::kRelationshipBase) + "/footer", "footer" + n + ".xml");
                headerId = "rId" + std::to_string(impl_->relationshipCounter++);
                InsertRelationshipElement(impl_->documentRelationships, headerId,
                                          std::string(templates::kRelationshipBase) + "/header", "header" + n + ".xml");
            }
            impl_->sectionIds.emplace_back(footerId, headerId);
        }
        // Bound only after the possible emplace_back, which could have moved the elements.
        const auto& [footerId, headerId] = impl_->sectionIds[i];
        auto writeImages = [&](PagePart& part, const char* kind) {
            for (const auto& [id, file] : part.GetImages()) {
                const std::string extension = detail::LowerExtension(file);
                if (impl_->contentTypes.find(extension) == std::string::npos)
                    impl_->contentTypes.insert(impl_->contentTypes.find("</Types>"),
                                               "<Default Extension=\"" + detail::EscapeAttribute(extension) +
                                                   "\" ContentType=\"image/" + detail::EscapeAttribute(extension) + "\" />");
                // Each part counts its own relationship ids, so rId1 can occur in several of them;
                // the folder keeps them apart. Picture rId2 of the third footer, from Logo.PNG,
                // becomes word/media/footer3/rId2.png, while its relationship names
                // media/footer3/rId2.png, relative to word/.
                const std::string target = "media/" + std::string(kind) + n + "/" + id + "." + extension;
                // Passing the id ties the relationship to the one the drawing already uses.
                part.CreateRelationship("image", target, false, id);
                const std::optional<std::string> bytes = ReadFile(file);
                // A file that became unreadable since the check above makes the save fail.
                ok = bytes && zip.add("word/" + target, *bytes, kMedia) && ok;
            }
        };
        // Has to come before the part's relationship text is fetched below, because it adds the
        // picture relationships to it.
        writeImages(*footer, "footer");
        writeImages(*header, "header");
        InsertReferenceNode(sections[i].impl() ? sections[i].impl()->sectionProperties : pugi::xml_node(),
                            "w:footerReference", footerId);
        InsertReferenceNode(sections[i].impl() ? sections[i].impl()->sectionProperties : pugi::xml_node(),
                            "w:headerReference", headerId);
        ok = zip.add("word/footer" + n + ".xml", footerText) && ok;
        ok = zip.add("word/header" + n + ".xml", headerText) && ok;
        ok = zip.add("word/_rels/header" + n + ".xml.rels", header->GetRelationshipXmlString()) && ok;
        ok = zip.add("word/_rels/footer" + n + ".xml.rels", footer->GetRelationshipXmlString()) && ok;
    }

    // The document's relationships persist between saves, so these two are added just once.
    if (!impl_->partRelationshipsAdded) {
        CreateRelationship("numbering", "numbering.xml", false);
        CreateRelationship("styles", "styles.xml", false);
        impl_->partRelationshipsAdded = true;
    }
    // Written after the loop and the block above, which both add to this text.
    ok = zip.add("word/_rels/document.xml.rels", impl_->documentRelationships) && ok;
    // The body tree received its header and footer references in the loop, so it is serialised
    // only now.
    ok = zip.add("word/document.xml", Serialise(impl_->documentXml)) && ok;
    ok = zip.add("word/numbering.xml", Serialise(impl_->numberingXml)) && ok;
    ok = zip.add("word/styles.xml", Serialise(impl_->stylesXml)) && ok;
    ok = zip.add("word/theme/theme1.xml", templates::kTheme) && ok;
    ok = zip.add("[Content_Types].xml", impl_->contentTypes) && ok;
    for (const auto& [id, file] : impl_->images) {
        // The part is named as its relationship names it: with the lower-cased extension.
        const std::optional<std::string> bytes = ReadFile(file);
        ok = bytes && zip.add("word/media/" + id + "." + detail::LowerExtension(file), *bytes, kMedia) && ok;
    }
    return ok;
}

void Document::RegisterSectionBreaks()
{
    // The registry named nodes of the replaced tree; the breaks of the read body get their own
    // (empty) header and footer, so that every reference written points to a part.
    sections.clear();
    footers.clear();
    headers.clear();
    registeredParts.clear();
    impl_->lastSectionRegistered = false;
    // At most the first pair survives, the one with the fixed ids; later indices get new ids at
    // the next save.
    impl_->sectionIds.resize(std::min<size_t>(impl_->sectionIds.size(), 1));
    // Looks at paragraphs directly under the body. The body's own closing w:sectPr is not
    // registered here; WritePackage adds it, since the flag was reset.
    for (pugi::xml_node p = impl_->body.child("w:p"); p; p = p.next_sibling("w:p"))
        if (p.child("w:pPr").child("w:sectPr"))
            RegisterSection(Paragraph(impl_->body, p, p.child("w:pPr")).GetSection());
}

// Reads the main document and, if present, the settings; the other parts stay as this Document
// holds them. Failures return before the current tree is changed.
bool Document::Open(const std::string& path)
{
    if (!impl_)
        return false;
    nimbra::nimzip::Reader zip;
    if (!zip.open(path))
        return false;
    const std::optional<std::string> document = zip.read("word/document.xml");
    if (!document)
        return false;
    pugi::xml_document parsed;
    // parse_default drops the declaration, so it is asked for explicitly; Serialise then finds it.
    if (!parsed.load_buffer(document->data(), document->size(), pugi::parse_default | pugi::parse_declaration))
        return false;
    pugi::xml_node body = parsed.child("w:document").child("w:body");
    if (!body)
        return false;
    // The bookmark records point into the tree being replaced.
    impl_->bookmarks.clear();
    // reset copies the parsed tree, so the nodes found in it do not belong to documentXml and are
    // looked up afresh below.
    impl_->documentXml.reset(parsed);
    impl_->body = impl_->documentXml.child("w:document").child("w:body");
    impl_->bodySectPr = impl_->body.child("w:sectPr");
    // Settings are optional: when they are absent or do not parse, the previous ones remain.
    if (const std::optional<std::string> settings = zip.read("word/settings.xml")) {
        pugi::xml_document parsedSettings;
        if (parsedSettings.load_buffer(settings->data(), settings->size(), pugi::parse_default | pugi::parse_declaration)) {
            impl_->settingsXml.reset(parsedSettings);
            impl_->settings = impl_->settingsXml.child("w:settings");
        }
    }
    zip.close();
    // Both calls search the new body and need impl_->body set.
    RegisterSectionBreaks();
    FindBookmarks();
    return true;
}

}  // namespace nimdocx
