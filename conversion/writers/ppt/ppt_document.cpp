/*
 * Builds a PresentationML package in memory and writes it out as a ZIP archive. The constructor
 * parses the fixed template parts; AppendSlide then enters a new slide in the presentation's slide
 * list, its relationships and the content types, and hands back the Slide for the caller to fill.
 * Pictures are registered on the Slide by path and their bytes are read at save time, so the files
 * must stay in place until Save has run. The counters for slide number, slide id and relationship
 * id advance together in AppendSlide, and Save walks the slide numbers to find the parts.
 */
#include "conversion/writers/ppt/ppt_document.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "conversion/common/nimzip.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/writers/common/output_file.h"
#include "conversion/writers/common/xml_text.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "conversion/writers/ppt/ppt_templates.h"

namespace nimppt {

namespace {

namespace t = templates;

std::string relationship_type(const std::string& word) { return std::string(t::kRelationshipTypeBase) + word; }

std::string rid(int number) { return "rId" + std::to_string(number); }

// Looks for '/' alone: "out/img/a.png" gives "a.png", a bare "a.png" comes back whole, and a path
// ending in '/' gives an empty name.
std::string file_name_of(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The parts held as documents are serialised through one reusable buffer.
class PackageSink {
public:
    bool open(const std::string& path) { return zip_.open(path, 6); }
    void add(const std::string& name, const pugi::xml_document& part)
    {
        // The buffer outlives the call and still holds the previous part's text.
        buffer_.result.clear();
        // Parsing with pugixml's default options drops a template's XML declaration;
        // format_default writes a new one for a document that has none.
        part.save(buffer_, "\t", pugi::format_default, pugi::encoding_auto);
        add(name, buffer_.result);
    }
    void add(const std::string& name, std::string_view bytes, nimbra::nimzip::Writer::Method method =
                                                                 nimbra::nimzip::Writer::Method::Deflate)
    {
        // The add stands before ok_, so later parts are still tried after a failure, while one
        // failure keeps ok_ false to the end.
        ok_ = zip_.add(name, bytes, method) && ok_;
    }
    // Closes first and looks at ok_ second, so the archive is closed even when an add failed.
    bool close() { return zip_.close() && ok_; }

private:
    nimbra::nimzip::Writer zip_;
    nimdocx::xml_string_writer buffer_;
    bool ok_ = true;
};

// nullopt means the file could not be opened; an empty file gives an empty string, which Save
// still writes as a part.
std::optional<std::string> read_file(const std::string& path)
{
    std::ifstream in(nimbra::utils::NimDirectory::u8str_to_path(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// AppendSlide loads this root from kSlideRels; creating it here serves a Slide whose relationships
// were never loaded, and such a root lacks the layout relationship rId1.
pugi::xml_node PptDocument::Slide::relationships()
{
    pugi::xml_node node = slide_rels.child("Relationships");
    if (!node) {
        node = slide_rels.append_child("Relationships");
        node.append_attribute("xmlns") = t::kPackageRelationshipsNs;
    }
    return node;
}

// The first picture of a new slide, "tmp/p1.png", gets rId2, the target "../media/p1.png" and the
// part "ppt/media/p1.png". The part name comes from the file name alone, so a second path with the
// same name shares the part and replaces its source.
std::string PptDocument::Slide::AppendImageToSlide(const std::string& picture_path)
{
    const std::string name = file_name_of(picture_path);
    const std::string id = rid(next_rel_id++);
    UpdateSlideRelations(id, "image", name);
    const std::string part = "ppt/media/" + name;
    media_sources[part] = picture_path;
    media_parts[id] = part;
    return id;
}

// Targets are resolved from the folder of the slide part, ppt/slides, so "../media/" leads to
// ppt/media, where Save puts the pictures.
void PptDocument::Slide::UpdateSlideRelations(const std::string& id, const std::string& type_word,
                                              const std::string& file_name)
{
    AddRelationship(relationships(), id, relationship_type(type_word), "../media/" + file_name);
}

void PptDocument::Slide::UpdateSlideRelationsToHyperlink(const std::string& id, const std::string& address)
{
    pugi::xml_node node = relationships().append_child("Relationship");
    node.append_attribute("Id") = id.c_str();
    node.append_attribute("Type") = relationship_type("hyperlink").c_str();
    node.append_attribute("Target") = address.c_str();
    // Without the External mode a reader would take the address for the name of a part inside the
    // package. AddRelationship sets no mode, so the node is built here.
    node.append_attribute("TargetMode") = "External";
}

PptDocument::PptDocument(const std::string& file_path) : file_path_(file_path)
{
    // The theme is not in this table: nothing edits it, so Save writes its text directly.
    const std::pair<pugi::xml_document*, const char*> parts[] = {
        {&presentation_xml_, t::kPresentation}, {&presentation_rels_, t::kPresentationRels},
        {&package_rels_, t::kPackageRels},      {&core_props_, t::kCoreProps},
        {&app_props_, t::kAppProps},            {&content_types_, t::kContentTypes},
        {&slide_master_, t::kSlideMaster},      {&slide_master_rels_, t::kSlideMasterRels},
        {&slide_layout_, t::kSlideLayout},      {&slide_layout_rels_, t::kSlideLayoutRels},
        {&pres_props_, t::kPresProps},          {&view_props_, t::kViewProps},
        {&table_styles_, t::kTableStyles},
    };
    for (const auto& [document, text] : parts)
        document->load_string(text);
}

// The first slide gets the id 256, the lowest the format allows, rId6 (the template uses rId1 to
// rId5) and slides/slide1.xml; the second gets 257, rId7 and slides/slide2.xml.
std::shared_ptr<PptDocument::Slide> PptDocument::AppendSlide()
{
    auto slide = std::make_shared<Slide>();
    const int slide_id = next_slide_id_++;
    const std::string id = rid(next_presentation_rel_id_++);
    const std::string part = "slides/slide" + std::to_string(next_slide_number_++) + ".xml";

    // The order of the entries in this list is the order in which the slides are shown.
    pugi::xml_node list = presentation_xml_.child("p:presentation").child("p:sldIdLst");
    if (list) {
        pugi::xml_node entry = list.append_child("p:sldId");
        entry.append_attribute("id") = slide_id;
        entry.append_attribute("r:id") = id.c_str();
    }
    // The relationship target is relative to ppt/, while a content type names its part from the
    // package root, hence the added "/ppt/".
    UpdatePresentationRelsXML(id, part);
    UpdateContentParts("/ppt/" + part, t::kSlideContentType);
    slide->slide_rels.load_string(t::kSlideRels);
    // The map and the caller share the Slide, so what is added to it after this return still
    // reaches Save.
    slides_[part] = slide;
    return slide;
}

// Overwrites the size in the template, so the last call decides for all slides. At 12700 EMU to
// the point, 720 by 540 points is 9144000 by 6858000.
void PptDocument::SetPageSize(int width, int height)
{
    pugi::xml_node size = presentation_xml_.child("p:presentation").child("p:sldSz");
    size.attribute("cx").set_value(nimdocx::Pt2Emu(width));
    size.attribute("cy").set_value(nimdocx::Pt2Emu(height));
}

void PptDocument::UpdatePresentationRelsXML(const std::string& id, const std::string& target)
{
    AddRelationship(presentation_rels_.child("Relationships"), id, relationship_type("slide"), target);
}

// A slide needs its own Override, because the default for the xml extension is plain
// application/xml.
void PptDocument::UpdateContentParts(const std::string& part_name, const std::string& content_type)
{
    pugi::xml_node types = content_types_.child("Types");
    if (!types)
        return;
    pugi::xml_node entry = types.append_child("Override");
    entry.append_attribute("PartName") = part_name.c_str();
    entry.append_attribute("ContentType") = content_type.c_str();
}

// Returns false for a null parent and does not look for an id already in use; the callers keep ids
// apart with their counters.
bool PptDocument::AddRelationship(pugi::xml_node relationships, const std::string& id, const std::string& type,
                                  const std::string& target)
{
    if (!relationships)
        return false;
    pugi::xml_node node = relationships.append_child("Relationship");
    node.append_attribute("Id") = id.c_str();
    node.append_attribute("Type") = type.c_str();
    node.append_attribute("Target") = target.c_str();
    return true;
}

std::string PptDocument::GetISOTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds. The padding below matters: 45 ms must
    // become ".045", as ".45" would read as 450 ms.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", int(millis));
    return std::string(text) + fraction;
}

// Fills elements the template already has; one missing there is skipped silently, since pugixml
// ignores a write to a null node.
void PptDocument::GenerateCoreProps(const std::string& creator, const std::string& title)
{
    pugi::xml_node core = core_props_.child("cp:coreProperties");
    if (!core)
        return;
    const std::string stamp = GetISOTimestamp();
    core.child("dc:creator").text().set(creator.c_str());
    core.child("cp:lastModifiedBy").text().set(creator.c_str());
    core.child("dcterms:modified").text().set(stamp.c_str());
    core.child("dcterms:created").text().set(stamp.c_str());
    core.child("dc:title").text().set(nimbra::writers::xml_safe(title).c_str());
}

void PptDocument::GenerateAppProps(int slides, const std::string& company)
{
    pugi::xml_node properties = app_props_.child("Properties");
    if (!properties)
        return;
    properties.child("Slides").text().set(slides);
    properties.child("Company").text().set(company.c_str());
}

bool PptDocument::Save()
{
    if (file_path_.empty())
        return false;
    const std::string staged = nimbra::writers::staging_path(file_path_);
    PackageSink sink;
    if (!sink.open(staged)) {
        nimbra::writers::discard_staged(staged);
        return false;
    }
    sink.add("_rels/.rels", package_rels_);
    sink.add("[Content_Types].xml", content_types_);
    sink.add("ppt/presentation.xml", presentation_xml_);
    sink.add("ppt/presProps.xml", pres_props_);
    sink.add("ppt/viewProps.xml", view_props_);
    sink.add("ppt/tableStyles.xml", table_styles_);
    sink.add("ppt/slideMasters/slideMaster1.xml", slide_master_);
    sink.add("ppt/slideMasters/_rels/slideMaster1.xml.rels", slide_master_rels_);
    sink.add("ppt/slideLayouts/slideLayout1.xml", slide_layout_);
    sink.add("ppt/slideLayouts/_rels/slideLayout1.xml.rels", slide_layout_rels_);
    // Slides in their numbering order, so that equal input gives an equal package.
    for (int n = 1; n < next_slide_number_; ++n) {
        // slides_ is unordered, so the part names are rebuilt from the numbers instead of
        // iterating over the map.
        const std::string file = "slide" + std::to_string(n) + ".xml";
        const auto found = slides_.find("slides/" + file);
        if (found == slides_.end())
            continue;
        const Slide& slide = *found->second;
        sink.add("ppt/slides/" + file, slide.slide_xml);
        sink.add("ppt/slides/_rels/" + file + ".rels", slide.slide_rels);
        // Each media part once, even when two relationships name it.
        std::set<std::string> parts;
        for (const auto& [id, part] : slide.media_parts)
            parts.insert(part);
        // Pictures are stored without deflating, as JPEG and PNG data is already compressed and
        // would hardly shrink.
        for (const std::string& part : parts) {
            const auto source = slide.media_sources.find(part);
            if (source == slide.media_sources.end())
                continue;
            // A picture file that is gone is left out; its relationship stays.
            if (const auto bytes = read_file(source->second))
                sink.add(part, *bytes, nimbra::nimzip::Writer::Method::Store);
        }
    }
    sink.add("ppt/theme/theme1.xml", std::string_view(t::kTheme));
    sink.add("ppt/_rels/presentation.xml.rels", presentation_rels_);
    // Both property parts are filled just before they are added, which replaces values a caller
    // set earlier and makes the time stamp that of the save.
    GenerateCoreProps("1", "1");
    sink.add("docProps/core.xml", core_props_);
    // The counter holds the next free number: after three slides it is 4, and 3 is written.
    GenerateAppProps(next_slide_number_ - 1, "1");
    sink.add("docProps/app.xml", app_props_);
    // The result covers the failed adds as well, so an incomplete archive is discarded and never
    // committed.
    if (!sink.close()) {
        nimbra::writers::discard_staged(staged);
        return false;
    }
    return nimbra::writers::commit_staged(staged, file_path_);
}

}  // namespace nimppt
