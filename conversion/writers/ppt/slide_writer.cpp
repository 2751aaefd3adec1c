/*
 * Builds the XML of one slide with pugixml: the document root and an empty shape tree first, then
 * a text box for each paragraph passed in. The lines of a paragraph become runs of a single a:p,
 * and neighbouring link spans are held back until their target changes so that they can share a
 * relationship. Shape ids and creation ids come from a counter and a random generator kept in the
 * writer. Elements are appended in the order the schema demands, so reordering calls can make the
 * slide invalid.
 */
#include "conversion/writers/ppt/slide_writer.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "conversion/utils/nim_algorithm.h"
#include "conversion/writers/common/xml_text.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "conversion/writers/ppt/ppt_templates.h"

namespace nimppt {

using namespace nimbra::base;
using nimdocx::Pt2Emu;

namespace {

// Each writer's creation ids come from a generator seeded by the system.
uint32_t writer_seed()
{
    std::random_device device;
    return device();
}

}  // namespace

float SlideWriter::largest_line_height(const TextObject& text)
{
    float extra = 0;
    for (const TextLine& line : text.lines)
        for (const TextSpan& span : line.spans)
            extra = std::max(extra, span.style.line_spacing);
    return extra;
}

// Appends rather than replaces, and the schema wants a:lnSpc before a:spcBef and a:spcAft, so
// callers have to set them in that order.
void SlideWriter::set_spacing(pugi::xml_node properties, const char* name, long value)
{
    properties.append_child(name).append_child("a:spcPts").append_attribute("val") = value;
}

void SlideWriter::set_line_spacing(pugi::xml_node properties, const TextObject& text, long value)
{
    // The analysis leaves the spacing of a one-line paragraph unmeasured (0) and may give that
    // of others as a multiple of the line: taken as exact points, either draws lines of next to
    // no height, which readers show on top of each other or not at all. An exact pitch below
    // half the largest text size is such a value; the paragraph then keeps single spacing.
    float size = 0;
    for (const TextLine& line : text.lines)
        for (const TextSpan& span : line.spans)
            size = std::max(size, span.style.font_size);
    // `value` is in hundredths of a point and `size` in points, so 50 * size is half the text
    // size. For 12 point text the limit is 600: a pitch of 14.5 arrives as 1450 and is written, a
    // multiple of 1.25 arrives as 125 and is left out.
    if (value > 0 && float(value) >= 50 * size)
        set_spacing(properties, "a:lnSpc", value);
}

std::string SlideWriter::color_text(const Color& color)
{
    std::string text = nimbra::utils::NIMAlgorithm::color_to_hex_string(color, false).substr(1);
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The root is created only while the document is empty, but init_slide appends a p:cSld each time.
// A second writer on the same slide would therefore add a second one and start the shape ids at
// 1000 again.
SlideWriter::SlideWriter(std::shared_ptr<Slide> slide) : slide_(std::move(slide)), random_(writer_seed())
{
    if (!slide_->slide_xml.first_child())
        init_document();
    init_slide();
}

void SlideWriter::init_document()
{
    pugi::xml_node declaration = slide_->slide_xml.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = slide_->slide_xml.append_child("p:sld");
    root.append_attribute("xmlns:a") = templates::kDrawingNs;
    root.append_attribute("xmlns:p") = templates::kPresentationNs;
    root.append_attribute("xmlns:r") = templates::kRelationshipsNs;
}

// The tree's own group properties have to precede any shape. The group takes id 1, clear of the
// shapes, whose ids count up from 1000 and must be unique within the slide.
void SlideWriter::init_slide()
{
    common_slide_data_ = slide_->slide_xml.child("p:sld").append_child("p:cSld");
    pugi::xml_node tree = common_slide_data_.append_child("p:spTree");
    pugi::xml_node group = tree.append_child("p:nvGrpSpPr");
    pugi::xml_node name = group.append_child("p:cNvPr");
    name.append_attribute("id") = 1;
    name.append_attribute("name") = "Group 1";
    group.append_child("p:cNvGrpSpPr");
    group.append_child("p:nvPr");
    pugi::xml_node transform = tree.append_child("p:grpSpPr").append_child("a:xfrm");
    pugi::xml_node offset = transform.append_child("a:off");
    offset.append_attribute("x") = 0;
    offset.append_attribute("y") = 0;
    pugi::xml_node extent = transform.append_child("a:ext");
    extent.append_attribute("cx") = 0;
    extent.append_attribute("cy") = 0;
}

// Gives a null node when the tree is missing, which callers can test.
pugi::xml_node SlideWriter::shape_tree() const { return common_slide_data_.child("p:spTree"); }

std::string SlideWriter::GenerateGuid()
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::uniform_int_distribution<int> digit(0, 15);
    std::string guid = "{";
    for (int group : {8, 4, 4, 4, 12}) {
        // Before the first group the string holds only the brace, so a dash goes in front of each
        // later group: 32 digits and 4 dashes in all.
        if (guid.size() > 1)
            guid += '-';
        for (int k = 0; k < group; ++k)
            guid += kDigits[digit(random_)];
    }
    return guid + "}";
}

std::string SlideWriter::excape_xml(const std::string& text) { return nimbra::writers::xml_safe(text); }

pugi::xml_node SlideWriter::append_identity(pugi::xml_node non_visual, const char* kind)
{
    const int id = next_shape_id_++;
    pugi::xml_node name = non_visual.append_child("p:cNvPr");
    name.append_attribute("id") = id;
    name.append_attribute("name") = (std::string(kind) + " " + std::to_string(id)).c_str();
    return name;
}

// The caller must append at least one a:p to the returned body, since a text body without a
// paragraph is invalid.
pugi::xml_node SlideWriter::append_text_box(pugi::xml_node tree, int x, int y, int cx, int cy)
{
    pugi::xml_node shape = tree.append_child("p:sp");
    pugi::xml_node non_visual = shape.append_child("p:nvSpPr");
    pugi::xml_node name = append_identity(non_visual, "TextBox");
    pugi::xml_node extension = name.append_child("a:extLst").append_child("a:ext");
    extension.append_attribute("uri") = "{FF2B5EF4-FFA8-4AF6-9C7F-57A926E09219}";
    pugi::xml_node creation = extension.append_child("a16:creationId");
    creation.append_attribute("xmlns:a16") = templates::kDrawing2014Ns;
    creation.append_attribute("id") = GenerateGuid().c_str();
    non_visual.append_child("p:cNvSpPr").append_attribute("txBox") = 1;
    non_visual.append_child("p:nvPr");

    pugi::xml_node properties = shape.append_child("p:spPr");
    pugi::xml_node transform = properties.append_child("a:xfrm");
    pugi::xml_node offset = transform.append_child("a:off");
    offset.append_attribute("x") = x;
    offset.append_attribute("y") = y;
    pugi::xml_node extent = transform.append_child("a:ext");
    extent.append_attribute("cx") = cx;
    extent.append_attribute("cy") = cy;
    pugi::xml_node geometry = properties.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
    properties.append_child("a:noFill");

    pugi::xml_node body = shape.append_child("p:txBody");
    pugi::xml_node body_properties = body.append_child("a:bodyPr");
    body_properties.append_attribute("wrap") = "square";
    // Left out, the insets would take nonzero defaults and narrow the room for the text. The top
    // inset of 12700 EMU is one point.
    body_properties.append_attribute("lIns") = 0;
    body_properties.append_attribute("tIns") = 12700;
    body_properties.append_attribute("rIns") = 0;
    body_properties.append_attribute("bIns") = 0;
    body_properties.append_attribute("rtlCol") = 0;
    body.append_child("a:lstStyle");
    return body;
}

void SlideWriter::add_text(TextObject* text)
{
    if (!text)
        return;
    const Rect& r = text->position;
    // The body wraps at the box edge, so a single line that a reader's font draws slightly wider
    // would break in two. Its box gets 2 percent of slack: 100 points become 102.
    float width = r.x1 - r.x0;
    if (text->lines.size() == 1)
        width *= 1.02f;
    const float height = r.y1 - r.y0;
    const float extra = largest_line_height(*text);
    pugi::xml_node tree = shape_tree();
    if (!tree)
        return;
    pugi::xml_node body = append_text_box(tree, Pt2Emu(r.x0), Pt2Emu(r.y0), Pt2Emu(width + extra), Pt2Emu(height));

    // All lines go into one a:p with breaks between them, so the indent applies to the first line
    // alone.
    pugi::xml_node paragraph = body.append_child("a:p");
    pugi::xml_node properties = paragraph.append_child("a:pPr");
    if (text->first_line_indent > 0)
        properties.append_attribute("indent") = Pt2Emu(text->first_line_indent);
    properties.append_attribute("algn") = "l";
    set_line_spacing(properties, *text, long(text->line_spacing * 100));

    // These kinds get a break after the last line too: three lines carry three breaks, where an
    // ordinary paragraph carries two.
    const bool break_after_last = text->type == kCode || text->type == kAlgorithm;
    for (size_t k = 0; k < text->lines.size(); ++k) {
        add_line_runs(paragraph, text->lines[k]);
        if (k + 1 < text->lines.size() || break_after_last)
            paragraph.append_child("a:br");
    }
}

// Link spans wait in `pending` until the target changes, a plain span follows or the line ends.
// Spans linking to u, u and v give two relationships, the first shared by two runs. `pending`
// points into `line.spans`, so the line must not change during the call.
void SlideWriter::add_line_runs(pugi::xml_node paragraph, const TextLine& line)
{
    std::vector<const TextSpan*> pending;
    std::string target;
    const auto flush = [&] {
        const std::string id = "rId" + std::to_string(slide_->next_rel_id++);
        slide_->UpdateSlideRelationsToHyperlink(id, target);
        for (const TextSpan* span : pending)
            add_hypelink_to_paragraph(paragraph, *span, id);
        pending.clear();
    };
    for (const TextSpan& span : line.spans) {
        if (span.style.is_link) {
            if (target.empty())
                target = span.style.link;
            else if (target != span.style.link) {
                flush();
                target = span.style.link;
            }
            pending.push_back(&span);
        } else {
            if (!pending.empty()) {
                // The waiting links must come out before this plain run, or the text would change
                // order. Clearing the target makes the next link start a new group.
                flush();
                target.clear();
            }
            add_run_to_paragraph(paragraph, span);
        }
    }
    // Nothing is carried over between calls, so a link continuing on the next line gets another
    // relationship there.
    if (!pending.empty())
        flush();
}

namespace {

// The character properties of a run; `link` is the relationship id of a hyperlink run.
void write_run(pugi::xml_node paragraph, const TextSpan& span, const std::string* link)
{
    const Style& s = span.style;
    pugi::xml_node run = paragraph.append_child("a:r");
    pugi::xml_node properties = run.append_child("a:rPr");
    if (link)
        properties.append_attribute("kumimoji") = "1";
    // The sz attribute counts hundredths of a point, so the product must arrive in that unit: a
    // scale of 100 and a size of 10.5 give 1050.
    properties.append_attribute("sz") = int(float(s.char_scale) * s.font_size);
    properties.append_attribute("b") = s.bold ? 1 : 0;
    properties.append_attribute("i") = s.italic ? 1 : 0;
    if (s.strikeout)
        properties.append_attribute("strike") = "sngStrike";
    // DrawingML has no overline: a wavy line stands for it as it does in Word.
    if (s.underline || s.squiggly)
        properties.append_attribute("u") = s.squiggly ? "wavy" : "sng";
    properties.append_attribute("spc") = int(s.char_spacing * 100);
    if (!link)
        properties.append_attribute("dirty") = "0";
    // From here the children follow the schema's sequence for run properties: fill, highlight,
    // font, hyperlink.
    properties.append_child("a:solidFill").append_child("a:srgbClr").append_attribute("val") =
        SlideWriter::color_text(s.font_color).c_str();
    if (s.highlight)
        properties.append_child("a:highlight").append_child("a:srgbClr").append_attribute("val") =
            SlideWriter::color_text(s.highlight_color).c_str();
    properties.append_child("a:latin").append_attribute("typeface") = s.font_name.c_str();
    if (link)
        properties.append_child("a:hlinkClick").append_attribute("r:id") = link->c_str();
    run.append_child("a:t").text().set(SlideWriter::excape_xml(span.text).c_str());
}

}  // namespace

void SlideWriter::add_run_to_paragraph(pugi::xml_node paragraph, const TextSpan& span)
{
    write_run(paragraph, span, nullptr);
}

void SlideWriter::add_hypelink_to_paragraph(pugi::xml_node paragraph, const TextSpan& span,
                                            const std::string& relationship_id)
{
    write_run(paragraph, span, &relationship_id);
}

}  // namespace nimppt
