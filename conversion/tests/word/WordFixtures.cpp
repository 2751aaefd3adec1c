/*
 * Builds small page models by hand, has DocxMaker write them as a DOCX, and reads the result back
 * for checks. Spans go into text objects, these and figures into a page or band, and the list of
 * pages into Written, whose constructor saves and parses in one go. What a test then asks of
 * Written comes from that saved file. The functions that take a path work on any package,
 * including one that Written did not make.
 */
#include "WordFixtures.h"
#include "support/NumberText.h"

#include <fstream>
#include <sstream>

namespace word_fixtures {

// Gives each byte of the string its own box, all equally wide: "abcd" over x 72 to 200 gets boxes
// 32 wide, the second from 104 to 136. A multi-byte UTF-8 letter would therefore become several
// characters.
TextSpan span(const std::string& value, const Rect& r, float size)
{
    TextSpan s;
    s.rect = r;
    s.text = value;
    s.style.font_name = "Helvetica";
    s.style.font_size = size;
    const float step = value.empty() ? 0 : (r.x1 - r.x0) / float(value.size());
    for (size_t k = 0; k < value.size(); ++k) {
        Char c;
        // Without the cast, a byte above 127 could be sign-extended into a huge code point.
        c.unicode = uint32_t(static_cast<unsigned char>(value[k]));
        c.box = {r.x0 + step * float(k), r.y0, r.x0 + step * float(k + 1), r.y1};
        s.chars.push_back(c);
    }
    s.char_count = int32_t(value.size());
    return s;
}

// Cuts the rectangle into equal slices, one per line: two lines over y 100 to 112 get 100 to 106
// and 106 to 112.
TextObject text(const std::vector<std::string>& lines, const Rect& r, float size)
{
    TextObject t(kParagraph, r, 1, -1);
    t.alignment = kAlignLeft;
    t.line_spacing = size * 1.2f;
    const float h = lines.empty() ? 0 : (r.y1 - r.y0) / float(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        TextLine line;
        line.rect = {r.x0, r.y0 + h * float(k), r.x1, r.y0 + h * float(k + 1)};
        line.spans.push_back(span(lines[k], line.rect, size));
        t.lines.push_back(line);
    }
    return t;
}

PageObject text_object(const TextObject& content, ObjectType kind)
{
    PageObject object(kind, content.position, 1, -1);
    if (TextObject* held = object.get_text()) {
        *held = content;
        // The copy above brings the content's own type, kParagraph when it came from text(), so
        // the kind has to be set after it.
        held->type = kind;
    }
    return object;
}

ImageSpan picture(const Rect& r, int32_t placement, int32_t channels)
{
    ImageSpan s;
    s.rect = r;
    s.width = 2;
    s.height = 2;
    s.channels = channels;
    s.placement = placement;
    // Four pixels whatever the size of the rectangle: 12 bytes for three channels.
    s.pixels.assign(size_t(4 * channels), 128);
    return s;
}

PageObject figure(const Rect& r, int32_t placement, int32_t channels, bool pixels)
{
    PageObject object(kFigure, r, 1, -1);
    ImageObject* image = object.get_image();
    image->position = r;
    image->width = 2;
    image->height = 2;
    image->channels = channels;
    image->placement = placement;
    if (pixels)
        image->pixels.assign(size_t(4 * channels), 128);
    return object;
}

Page page(std::vector<PageObject> objects, int32_t number)
{
    Page p;
    p.page_number = number;
    p.width = 612;
    p.height = 792;
    for (float& m : p.margins)
        m = 72;
    Section section;
    section.column_count = 1;
    Column column;
    // The area inside the margins: 612 - 72 = 540 and 792 - 72 = 720.
    column.rect = {72, 72, 540, 720};
    column.objects = std::move(objects);
    section.columns.push_back(std::move(column));
    p.sections.push_back(std::move(section));
    return p;
}

Section band(const std::vector<Rect>& columns, std::vector<std::vector<PageObject>> objects)
{
    Section s;
    s.column_count = int32_t(columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
        Column c;
        c.rect = columns[k];
        // A rectangle without an object list still makes a column, an empty one; lists beyond the
        // last rectangle are dropped.
        if (k < objects.size())
            c.objects = std::move(objects[k]);
        s.columns.push_back(std::move(c));
    }
    return s;
}

// The image folder is made first because the maker gets it as its temporary path. If saving fails,
// document_ stays empty and body() is a null node, so a test should check saved() first.
Written::Written(std::vector<Page> pages)
{
    std::filesystem::create_directories(image_folder());
    file_ = folder_.file("out.docx");
    DocxMaker maker;
    maker.set_temp_path(image_folder().string());
    maker.set_pages(pages);
    saved_ = maker.save(file_.string());
    if (saved_) {
        const std::string xml = entry("word/document.xml");
        // load_buffer parses its own copy, so the local string may go away afterwards.
        document_.load_buffer(xml.data(), xml.size());
    }
}

Written one_page(std::vector<PageObject> objects, std::vector<ImageSpan> images)
{
    std::vector<Page> list;
    list.push_back(page(std::move(objects)));
    list.back().images = std::move(images);
    return Written(std::move(list));
}

std::string Written::entry(const std::string& name) const { return orlo::test::docx::Entry(file_, name); }

std::vector<std::string> Written::entries() const { return orlo::test::docx::EntryNames(file_); }

pugi::xml_document Written::part(const std::string& name) const { return part_of(file_, name); }

pugi::xml_document part_of(const std::filesystem::path& docx, const std::string& name)
{
    pugi::xml_document parsed;
    const std::string xml = orlo::test::docx::Entry(docx, name);
    parsed.load_buffer(xml.data(), xml.size());
    return parsed;
}

// The path has no leading slashes, so only direct children of `body` count, not paragraphs in
// table cells. Both lists grow together: ids[k] and levels[k] belong to the same paragraph.
NumberedItems numbered_items(const pugi::xml_node& body)
{
    NumberedItems n;
    for (const pugi::xpath_node& p : body.select_nodes("w:p[w:pPr/w:numPr]")) {
        n.ids.push_back(Value(p.node(), "string(w:pPr/w:numPr/w:numId/@w:val)"));
        n.levels.push_back(Value(p.node(), "string(w:pPr/w:numPr/w:ilvl/@w:val)"));
    }
    return n;
}

// Nothing is put between the pieces, so runs "ab" and "cd" give "abcd", even across paragraphs.
std::string texts(const pugi::xml_node& node)
{
    std::string out;
    for (const pugi::xpath_node& t : node.select_nodes(".//w:t"))
        out += t.node().text().get();
    return out;
}

// PDF measures y upwards from the bottom edge, so y = 100 is written as 692. The value goes
// between the parentheses as it is; a caller must escape backslashes and unbalanced parentheses.
std::string text_at(float x, float y, const std::string& value, int size)
{
    return "BT /F1 " + std::to_string(size) + " Tf " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - y) + " Td (" +
        value + ") Tj ET\n";
}

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string office_convert(const orlo::test::FixtureFolder& folder, const std::filesystem::path& docx,
                           const std::string& filter, const std::string& extension)
{
    const auto out = folder.file("office");
    // A profile inside the test's folder keeps this run apart from the user's own LibreOffice
    // settings and any instance already open.
    const auto r = orlo::test::runTool({"soffice", "--headless",
                                        "-env:UserInstallation=file://" + folder.file("profile").string(),
                                        "--convert-to", filter, "--outdir", out.string(), docx.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The output is named after the input: out.docx with ".txt" gives office/out.txt. The path is
    // returned even when the conversion failed.
    return (out / (docx.stem().string() + extension)).string();
}

std::vector<std::string> office_words(const orlo::test::FixtureFolder& folder, const std::filesystem::path& docx)
{
    std::ifstream in(office_convert(folder, docx, "txt:Text", ".txt"));
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    // Left in place, the mark would stick to the first word and make it compare unequal.
    if (all.rfind("\xEF\xBB\xBF", 0) == 0)  // the export's byte-order mark
        all.erase(0, 3);
    return words_of(all);
}

}  // namespace word_fixtures
