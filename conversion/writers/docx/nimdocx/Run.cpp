/*
 * Edits and reads one w:r element in a pugixml tree. Text, symbols, tabs, breaks and pictures
 * become children of the run in call order, while formatting goes into its w:rPr. A picture is
 * first stored in the document, footer or header, then gets a w:drawing, and last the inline or
 * anchored markup that refers to it by relationship id. A Run is only a handle: copies share the
 * same element, and a Run without an Impl ignores edits.
 */
#include "conversion/writers/docx/nimdocx/Run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "conversion/writers/docx/nimdocx/Document.h"
#include "conversion/writers/docx/nimdocx/HeaderFooter.h"
#include "conversion/writers/docx/nimdocx/Shape.h"
#include "conversion/writers/docx/nimdocx/Templates.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

using detail::Attr;
using detail::Child;
using detail::Set;

// AppendText, and SetText through it, pass caller text through here, because XML 1.0 cannot hold
// most control characters even when they are escaped.
std::string filterNonPrintableChars(const std::string& text) { return detail::XmlSafe(text); }

Run::Run() { FillNames(); }

// Takes ownership of impl, which must come from new; null gives an empty run.
Run::Run(Impl* impl) : m_impl(impl) { FillNames(); }

// Allocates a new Impl but copies only the node handles, so both objects edit the same w:r. The
// drawing handle starts out empty in the copy, whatever the source has appended.
Run::Run(const Run& other) : m_impl(other.m_impl ? new Impl{other.m_impl->parent, other.m_impl->run, other.m_impl->properties, {}} : nullptr)
{
    FillNames();
}

Run& Run::operator=(const Run& other)
{
    // The name tables need no copying, since each constructor here fills them alike. The
    // self-check matters because the replacement Impl has no drawing handle, so assigning a run to
    // itself would lose it.
    if (this != &other)
        m_impl.reset(other.m_impl ? new Impl{other.m_impl->parent, other.m_impl->run, other.m_impl->properties, {}} : nullptr);
    return *this;
}

// Frees the handles only; the w:r stays in the tree until Remove or the tree's end.
Run::~Run() = default;

// The position in each array is the enum value that SetHighlightColor and SetUnderlineType look
// up: 0 is yellow in one table and none in the other. Reordering the names changes what existing
// enum values write.
void Run::FillNames()
{
    static const char* const highlights[] = {"yellow", "green", "cyan", "magenta", "blue", "red", "darkBlue", "darkCyan",
                                             "darkGreen", "darkMagenta", "darkRed", "darkYellow", "lightGray", "darkGray",
                                             "black"};
    static const char* const underlines[] = {"none", "single", "double", "thick", "dotted", "dotDash", "dotDotDash", "wave"};
    // The limits 15 and 8 are the array lengths, so a name added above also needs a higher limit.
    for (int i = 0; i < 15; ++i)
        highlightNames[i] = highlights[i];
    for (int i = 0; i < 8; ++i)
        underlineNames[i] = underlines[i];
}

Run::operator bool() const { return m_impl && m_impl->run; }

// Finds the next w:r among the siblings, passing over other elements such as bookmarks. Runs
// nested in a w:hyperlink are not siblings and are not visited. At the end the result is an empty
// run, which tests false and so can end a loop.
Run Run::Next() const
{
    if (!m_impl)
        return Run();
    pugi::xml_node next = m_impl->run.next_sibling("w:r");
    if (!next)
        return Run();
    // A run without a w:rPr yields an empty properties handle; SetFont, SetFontStyle,
    // SetUnderlineColor and SetShadingColor then return without writing.
    return Run(new Impl{m_impl->parent, next, next.child("w:rPr"), {}});
}

// pugixml destroys the node here, but this object and its copies still hold the old handle. Call
// Next first when walking and removing, and don't use the run afterwards.
void Run::Remove()
{
    if (m_impl && m_impl->run)
        m_impl->parent.remove_child(m_impl->run);
}

// Each call adds a w:t of its own, so text added after a tab or break stands after it.
void Run::AppendText(const std::string& text)
{
    if (!m_impl || !m_impl->run)
        return;
    pugi::xml_node t = m_impl->run.append_child("w:t");
    // Without this attribute Word drops spaces at the start and end of the text.
    t.append_attribute("xml:space").set_value("preserve");
    t.text().set(filterNonPrintableChars(text).c_str());
}

// Replaces only the w:t elements. Tabs, breaks and symbols stay, and the new text goes behind
// them: a run of "A", tab becomes tab, "B" after SetText("B").
void Run::SetText(const std::string& text)
{
    if (!m_impl || !m_impl->run)
        return;
    ClearText();
    AppendText(text);
}

void Run::ClearText()
{
    if (!m_impl)
        return;
    // Looks up the first w:t afresh on each turn, since a removed node can't be asked for its next
    // sibling.
    while (pugi::xml_node t = m_impl->run.child("w:t"))
        m_impl->run.remove_child(t);
}

// Writes either symbols for the whole string or plain text for the whole string, never a mix. Any
// byte from 0x80 up, as in every multi-byte UTF-8 character, selects plain text.
void Run::AppendWingdingsChar(const std::string& text)
{
    if (!m_impl || !m_impl->run)
        return;
    // The bytes must be unsigned: where char is signed, the comparison with 0x80 would never hold.
    for (unsigned char c : text) {
        if (c >= 0x80) {
            AppendText(text);
            return;
        }
    }
    for (unsigned char c : text) {
        char code[8];
        // Symbol fonts are addressed in the private use range from F000, so "A", byte 41 hex,
        // becomes F041. The zero padding keeps the code at four digits, which with the terminator
        // fit the buffer.
        std::snprintf(code, sizeof code, "F0%02X", c);
        pugi::xml_node sym = m_impl->run.append_child("w:sym");
        sym.append_attribute("w:font").set_value("Wingdings");
        sym.append_attribute("w:char").set_value(code);
    }
}

void Run::AppendLineBreak()
{
    // A w:br without a type is a line break; the type attribute makes it a column or page break.
    if (m_impl)
        m_impl->run.append_child("w:br");
}

void Run::AppendColumnBreak()
{
    if (m_impl)
        m_impl->run.append_child("w:br").append_attribute("w:type").set_value("column");
}

void Run::AppendTabs(unsigned count)
{
    if (!m_impl || !m_impl->run)
        return;
    for (unsigned i = 0; i < count; ++i)
        m_impl->run.append_child("w:tab");
}

// Adds the mark at most once per run. It only records where a page ended when last laid out and
// forces no break.
void Run::AppendlastRenderedPageBreak()
{
    if (m_impl && m_impl->run && !m_impl->run.child("w:lastRenderedPageBreak"))
        m_impl->run.append_child("w:lastRenderedPageBreak");
}

// w:sz counts half-points, so 10.5 points are passed on as 21; GetFontSize halves the value again.
void Run::SetFontSize(double points)
{
    if (m_impl)
        detail::SetDouble(Child(m_impl->properties, "w:sz"), "w:val", points * 2);
}

// Word picks one of four fonts by the script of each character, so all four are set. An empty
// eastAsiaFont falls back to font.
void Run::SetFont(const std::string& font, const std::string& eastAsiaFont)
{
    if (!m_impl || !m_impl->properties)
        return;
    pugi::xml_node fonts = Child(m_impl->properties, "w:rFonts");
    Set(fonts, "w:ascii", font);
    Set(fonts, "w:eastAsia", eastAsiaFont.empty() ? font : eastAsiaFont);
    Set(fonts, "w:hAnsi", font);
    Set(fonts, "w:cs", font);
}

void Run::SetFontColor(const std::string& color)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:color"), "w:val", color);
}

// Makes the run match bits exactly: a style whose bit is absent is removed. Passing Bold alone to
// an italic run drops w:i, and also drops an underline or highlight set through the other setters,
// so call those afterwards.
void Run::SetFontStyle(unsigned bits)
{
    if (!m_impl || !m_impl->properties)
        return;
    pugi::xml_node properties = m_impl->properties;
    struct Entry {
        unsigned bit;
        const char* name;
        const char* value;  // null: no attribute
    };
    static const Entry entries[] = {{FontStyle::Bold, "w:b", nullptr},
                                    {FontStyle::Italic, "w:i", nullptr},
                                    {FontStyle::Underline, "w:u", "single"},
                                    {FontStyle::Strike, "w:strike", "true"},
                                    {FontStyle::Highlight, "w:highlight", "yellow"}};
    for (const Entry& entry : entries) {
        pugi::xml_node element = properties.child(entry.name);
        if (!(bits & entry.bit)) {
            if (element)
                properties.remove_child(element);
        } else if (!element) {
            // Only a missing element is created. A double underline from SetUnderlineType
            // therefore stays double when the Underline bit is set, and isn't reset to single.
            element = properties.append_child(entry.name);
            if (entry.value)
                element.append_attribute("w:val").set_value(entry.value);
        }
    }
}

void Run::SetCharacterSpacing(int twips)
{
    // The value is in twentieths of a point: 20 widens each gap by one point, and a negative value
    // tightens it.
    if (m_impl)
        Set(Child(m_impl->properties, "w:spacing"), "w:val", twips);
}

void Run::SetCharSpacing(int twips) { SetCharacterSpacing(twips); }

// A negative percent means normal width and is written as 100; zero and above pass unchanged.
// SetFontScale writes the same w:w element without this rule, so the later call wins.
void Run::SetCharScaling(int percent)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:w"), "w:val", percent < 0 ? 100 : percent);
}

void Run::SetFontScale(int percent)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:w"), "w:val", percent);
}

// Positive values raise the text above the baseline and negative ones lower it: 6 raises it by 3
// points.
void Run::SetCharPostition(int halfPoints)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:position"), "w:val", halfPoints);
}

namespace {
// A value missing from a name table writes an empty name.
std::string NameIn(const std::unordered_map<int, std::string>& names, int value)
{
    auto it = names.find(value);
    return it == names.end() ? std::string() : it->second;
}
}  // namespace

void Run::SetUnderlineType(UnderlineType type)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:u"), "w:val", NameIn(underlineNames, static_cast<int>(type)));
}

// The line type and its color share one w:u element, so this works on the element that
// SetUnderlineType writes.
void Run::SetUnderlineColor(const std::string& color)
{
    if (!m_impl || !m_impl->properties)
        return;
    pugi::xml_node u = Child(m_impl->properties, "w:u");
    Attr(u, "w:val");
    Set(u, "w:color", color);
}

void Run::SetShadingColor(const std::string& color)
{
    if (!m_impl || !m_impl->properties)
        return;
    pugi::xml_node shd = Child(m_impl->properties, "w:shd");
    // A pattern or foreground color already present is kept. The defaults, clear and auto, draw no
    // pattern, so that only the fill shows.
    if (!shd.attribute("w:val"))
        shd.append_attribute("w:val").set_value("clear");
    if (!shd.attribute("w:color"))
        shd.append_attribute("w:color").set_value("auto");
    Set(shd, "w:fill", color);
}

// Turns the enum into its name and hands it to the string overload; a value outside the table
// arrives there as an empty name.
void Run::SetHighlightColor(HighlightColor color) { SetHighlightColor(NameIn(highlightNames, static_cast<int>(color))); }

void Run::SetHighlightColor(const std::string& name)
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:highlight"), "w:val", name);
}

// Shares w:vertAlign with SetSubscript, so the two exclude each other and the later call wins.
void Run::SetSuperscript()
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:vertAlign"), "w:val", "superscript");
}

void Run::SetSubscript()
{
    if (m_impl)
        Set(Child(m_impl->properties, "w:vertAlign"), "w:val", "subscript");
}

// Joins the w:t texts only. Tabs, breaks and Wingdings symbols leave no trace, so "a", tab, "b"
// reads as "ab".
std::string Run::GetText() const
{
    std::string text;
    if (!m_impl)
        return text;
    for (pugi::xml_node t = m_impl->run.child("w:t"); t; t = t.next_sibling("w:t"))
        text += t.text().get();
    return text;
}

// Returns -1 for an empty run and 0 when the run sets no size itself, so callers must check for
// both. A w:sz of 21 gives 10.5.
double Run::GetFontSize() const
{
    if (!m_impl)
        return -1;
    pugi::xml_attribute value = m_impl->properties.child("w:sz").attribute("w:val");
    return value ? value.as_int() * 0.5 : 0;
}

// Leaves an argument untouched when its attribute is missing, so the caller can preset defaults.
void Run::GetFont(std::string& font, std::string& eastAsiaFont) const
{
    if (!m_impl)
        return;
    // pugixml lookups on an empty node return empty results, so a missing w:rPr or w:rFonts needs
    // no check of its own.
    pugi::xml_node fonts = m_impl->properties.child("w:rFonts");
    if (pugi::xml_attribute a = fonts.attribute("w:ascii"))
        font = a.value();
    if (pugi::xml_attribute e = fonts.attribute("w:eastAsia"))
        eastAsiaFont = e.value();
}

std::string Run::GetFontColor() const
{
    if (!m_impl)
        return "auto";
    pugi::xml_attribute value = m_impl->properties.child("w:color").attribute("w:val");
    return value ? value.value() : "auto";
}

// Reports bold, italic and strike by the presence of their elements. Underline and highlight are
// not reported, so passing the result back to SetFontStyle would remove them.
unsigned Run::GetFontStyle() const
{
    if (!m_impl)
        return 0;
    unsigned bits = 0;
    if (m_impl->properties.child("w:b"))
        bits |= FontStyle::Bold;
    if (m_impl->properties.child("w:i"))
        bits |= FontStyle::Italic;
    if (m_impl->properties.child("w:strike"))
        bits |= FontStyle::Strike;
    return bits;
}

int Run::GetCharacterSpacing() const
{
    if (!m_impl)
        return -1;
    return m_impl->properties.child("w:spacing").attribute("w:val").as_int(0);
}

bool Run::IsPageBreak() const
{
    if (!m_impl)
        return false;
    // A run may hold several breaks, so line and column breaks are passed over until a page break
    // turns up. The string_view compares characters; a bare == on the C strings would compare
    // addresses.
    for (pugi::xml_node br = m_impl->run.child("w:br"); br; br = br.next_sibling("w:br"))
        if (std::string_view(br.attribute("w:type").value()) == "page")
            return true;
    return false;
}

namespace {

// Keeps the digits of the relationship id, as the drawing markup needs a numeric id: "rId12" gives
// "12". An id without digits gives "1".
std::string PictureId(const std::string& relationshipId)
{
    std::string digits;
    for (char c : relationshipId)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.empty() ? "1" : digits;
}

// The first non-null part wins, in the order document, footer, header. For a footer or header
// picture document must be null, or the relationship lands in the wrong part. The stored flag
// tells "no part given" apart from whatever id AddImage returns.
std::string StoreImage(const std::string& path, Document* document, Footer* footer, Header* header, bool& stored)
{
    stored = true;
    if (document)
        return document->AddImage(path);
    if (footer)
        return footer->AddImage(path);
    if (header)
        return header->AddImage(path);
    stored = false;
    return {};
}

// Builds the a:graphic shared by both image methods. The schema fixes the order of the children of
// pic:pic: non-visual properties, fill, then shape properties. Offsets and sizes are in English
// Metric Units.
void AppendPicture(pugi::xml_node drawingElement, const std::string& pictureId, const std::string& relationshipId,
                   const char* description, int x, int y, long long cx, long long cy)
{
    pugi::xml_node graphic = drawingElement.append_child("a:graphic");
    graphic.append_attribute("xmlns:a").set_value(templates::kDrawingMain);
    pugi::xml_node data = graphic.append_child("a:graphicData");
    // The uri names the kind of content that follows, so it must equal the namespace of pic:pic.
    data.append_attribute("uri").set_value(templates::kDrawingPicture);
    pugi::xml_node pic = data.append_child("pic:pic");
    pic.append_attribute("xmlns:pic").set_value(templates::kDrawingPicture);
    pugi::xml_node nv = pic.append_child("pic:nvPicPr");
    pugi::xml_node cNvPr = nv.append_child("pic:cNvPr");
    cNvPr.append_attribute("id").set_value(pictureId.c_str());
    cNvPr.append_attribute("name").set_value("图片 1");
    cNvPr.append_attribute("descr").set_value(description);
    nv.append_child("pic:cNvPicPr").append_child("a:picLocks").append_attribute("noChangeAspect").set_value("1");
    pugi::xml_node fill = pic.append_child("pic:blipFill");
    // Links to the image by relationship id, which is resolved in the part that contains this run.
    detail::Append(fill.append_child("a:blip"), "r:embed", relationshipId);
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node spPr = pic.append_child("pic:spPr");
    pugi::xml_node xfrm = spPr.append_child("a:xfrm");
    pugi::xml_node off = xfrm.append_child("a:off");
    off.append_attribute("x").set_value(x);
    off.append_attribute("y").set_value(y);
    pugi::xml_node ext = xfrm.append_child("a:ext");
    ext.append_attribute("cx").set_value(cx);
    ext.append_attribute("cy").set_value(cy);
    pugi::xml_node geometry = spPr.append_child("a:prstGeom");
    geometry.append_attribute("prst").set_value("rect");
    geometry.append_child("a:avLst");
}

void AppendZeroes(pugi::xml_node node, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        node.append_attribute(name).set_value("0");
}

}  // namespace

// Does the steps common to both image methods and returns nullopt when the run is empty or no part
// was given. The drawing is appended only after these checks, so a refused call leaves no empty
// w:drawing in the run.
std::optional<Run::Picture> Run::StartPicture(const std::string& imagePath, const Rect& box, Document* document,
                                              Footer* footer, Header* header)
{
    if (!m_impl || !m_impl->run)
        return std::nullopt;
    bool stored = false;
    const std::string relationshipId = StoreImage(imagePath, document, footer, header, stored);
    if (!stored)
        return std::nullopt;
    m_impl->drawing = m_impl->run.append_child("w:drawing");
    // Widening before the subtraction avoids overflow: edges at -2000000000 and 2000000000 are
    // 4000000000 apart, too much for 32 bits. The absolute value keeps the size positive if the
    // edges are swapped.
    return Picture{relationshipId, PictureId(relationshipId), std::llabs(static_cast<long long>(box.right) - box.left),
                   std::llabs(static_cast<long long>(box.bottom) - box.top), m_impl->drawing};
}

// The wrap string picks the layout: "embedded" puts the picture in the text line, and all other
// values anchor it to the page. Among those, empty means text above and below only, "null" no
// wrapping, "wrapTight" an outline, and any other string is written as the wrapText side of a
// square wrap. The children are appended in the sequence the schema demands, so the blocks below
// must not be reordered.
void Run::AppendImage(const std::string& imagePath, const Rect& box, Document* document, const std::string& wrap,
                      bool inFrontOfText, Footer* footer, Header* header)
{
    const std::optional<Picture> picture = StartPicture(imagePath, box, document, footer, header);
    if (!picture)
        return;
    auto [relationshipId, pictureId, cx, cy, drawing] = *picture;
    const bool inline_ = wrap == "embedded";
    pugi::xml_node holder = drawing.append_child(inline_ ? "wp:inline" : "wp:anchor");
    holder.append_attribute("xmlns:wp").set_value(templates::kWordprocessingDrawing);
    holder.append_attribute("xmlns:a").set_value(templates::kDrawingMain);
    holder.append_attribute("xmlns:r").set_value(templates::kRelationshipBase);
    AppendZeroes(holder, {"distT", "distB", "distL", "distR"});
    if (!inline_) {
        // Zero tells the reader to place the picture by positionH and positionV. The wp:simplePos
        // element is still required by the schema, hence the zero point below.
        holder.append_attribute("simplePos").set_value("0");
        // Decides which of two overlapping anchored pictures lies on top: the greater value does.
        holder.append_attribute("relativeHeight").set_value(TakeRelativeHeight());
        holder.append_attribute("behindDoc").set_value(inFrontOfText ? "0" : "1");
        holder.append_attribute("locked").set_value("0");
        holder.append_attribute("layoutInCell").set_value("0");
        holder.append_attribute("allowOverlap").set_value("1");
        pugi::xml_node simple = holder.append_child("wp:simplePos");
        AppendZeroes(simple, {"x", "y"});
        pugi::xml_node h = holder.append_child("wp:positionH");
        h.append_attribute("relativeFrom").set_value("page");
        h.append_child("wp:posOffset").text().set(std::llabs(static_cast<long long>(box.left)));
        pugi::xml_node v = holder.append_child("wp:positionV");
        v.append_attribute("relativeFrom").set_value("page");
        v.append_child("wp:posOffset").text().set(std::llabs(static_cast<long long>(box.top)));
    }
    pugi::xml_node extent = holder.append_child("wp:extent");
    extent.append_attribute("cx").set_value(cx);
    extent.append_attribute("cy").set_value(cy);
    AppendZeroes(holder.append_child("wp:effectExtent"), {"l", "t", "r", "b"});
    // Only an anchor has a wrap element; the schema allows none in wp:inline.
    if (!inline_) {
        if (wrap.empty()) {
            holder.append_child("wp:wrapTopAndBottom");
        } else if (wrap == "null") {
            holder.append_child("wp:wrapNone");
        } else if (wrap == "wrapTight") {
            pugi::xml_node tight = holder.append_child("wp:wrapTight");
            tight.append_attribute("wrapText").set_value("bothSides");
            pugi::xml_node polygon = tight.append_child("wp:wrapPolygon");
            polygon.append_attribute("edited").set_value("0");
            auto point = [&](const char* name, int x, int y) {
                pugi::xml_node p = polygon.append_child(name);
                p.append_attribute("x").set_value(x);
                p.append_attribute("y").set_value(y);
            };
            point("wp:start", box.left, box.top);
            point("wp:lineTo", box.left, box.bottom);
            point("wp:lineTo", box.right, box.bottom);
            point("wp:lineTo", box.right, box.top);
            point("wp:lineTo", box.left, box.top);
        } else {
            // The schema accepts bothSides, left, right and largest here, so the caller's string
            // must be one of these.
            detail::Append(holder.append_child("wp:wrapSquare"), "wrapText", wrap);
        }
    }
    pugi::xml_node docPr = holder.append_child("wp:docPr");
    docPr.append_attribute("id").set_value(GetDocPrId());
    docPr.append_attribute("name").set_value("图片 1");
    holder.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks").append_attribute("noChangeAspect").set_value("1");
    AppendPicture(holder, pictureId, relationshipId, "图片1", 0, 0, cx, cy);
}

// Always places the picture in the text line, so box sets its size but not its place on the page.
// Unlike AppendImage, it does not declare the wp and r prefixes on the holder, so an ancestor
// element must declare them.
void Run::AppendImage_In_Box(const std::string& imagePath, const Rect& box, Document* document, Footer* footer,
                             Header* header)
{
    const std::optional<Picture> picture = StartPicture(imagePath, box, document, footer, header);
    if (!picture)
        return;
    auto [relationshipId, pictureId, cx, cy, drawing] = *picture;
    pugi::xml_node holder = drawing.append_child("wp:inline");
    AppendZeroes(holder, {"distT", "distB", "distL", "distR"});
    pugi::xml_node extent = holder.append_child("wp:extent");
    extent.append_attribute("cx").set_value(cx);
    extent.append_attribute("cy").set_value(cy);
    AppendZeroes(holder.append_child("wp:effectExtent"), {"l", "t", "r", "b"});
    pugi::xml_node docPr = holder.append_child("wp:docPr");
    docPr.append_attribute("id").set_value(pictureId.c_str());
    docPr.append_attribute("name").set_value("图片 1");
    docPr.append_attribute("descr").set_value("1");
    pugi::xml_node locks = holder.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks");
    // The a prefix is declared here because this element lies outside the a:graphic, which carries
    // its own declaration.
    locks.append_attribute("xmlns:a").set_value(templates::kDrawingMain);
    locks.append_attribute("noChangeAspect").set_value("1");
    AppendPicture(holder, pictureId, relationshipId, "1", std::abs(box.left), std::abs(box.top), cx, cy);
}

// Appends the VML form of a text frame, which readers use when they don't support the mc:Choice. A
// Choice must precede the Fallback, so the caller adds it to alternateContent first.
void Run::SetOldTextFrame(pugi::xml_node& alternateContent, TextFrameImpl* record, const Rect& box,
                          const std::string& fillColor, const std::string& lineColor)
{
    pugi::xml_node pict = alternateContent.append_child("mc:Fallback").append_child("w:pict");
    const std::string id = "_x0000_s" + std::to_string(TextFrame::NextFallbackId());
    pugi::xml_node shape = pict.append_child("v:shape");
    shape.append_attribute("id").set_value(id.c_str());
    shape.append_attribute("o:spid").set_value(id.c_str());
    shape.append_attribute("o:spt").set_value("202");
    shape.append_attribute("type").set_value("#_x0000_t202");
    // Six significant digits as a text stream prints them, but never in exponent form.
    auto pt = [](long long emu) { return FormatDouble(static_cast<double>(emu) / 12700, 6); };
    // There are 12700 EMU to a point, so a left edge of 914400 becomes 72pt. Height and width keep
    // their sign here, unlike picture sizes, so the box must have its edges in order.
    const std::string style = "position:absolute;margin-left:" + pt(box.left) + "pt;margin-top:" + pt(box.top) +
                              "pt;height:" + pt(static_cast<long long>(box.bottom) - box.top) + "pt;width:" +
                              pt(static_cast<long long>(box.right) - box.left) +
                              "pt;z-index:251659264;mso-width-relative:paragraph;mso-height-relative:column;";
    shape.append_attribute("style").set_value(style.c_str());
    detail::Append(shape, "fillcolor", fillColor);
    shape.append_attribute("filled").set_value("t");
    shape.append_attribute("stroked").set_value("t");
    shape.append_attribute("coordsize").set_value("21600,21600");
    // The content element starts empty; the frame's text goes inside it.
    shape.append_child("v:textbox").append_child("w:txbxContent");
    // VML colors need a leading #, so "FF0000" becomes "#FF0000" and a value that has one is kept.
    // An empty color gives a white line.
    const std::string stroke = lineColor.empty() ? "#FFFFFF" : (lineColor[0] == '#' ? lineColor : "#" + lineColor);
    detail::Append(shape.append_child("v:stroke"), "color", stroke);
    // The record is optional. It receives handles, not copies, so later changes made through them
    // show up in this fallback.
    if (record) {
        record->fallbackPicture = pict;
        record->fallbackShape = shape;
    }
}

}  // namespace nimdocx
