/*
 * Writes header and footer text onto pages as form pieces and reads or removes them again through
 * the settings stream kept with each piece. Six slots hold the text: 0 to 2 are the header's left,
 * center and right, 3 to 5 the footer's. Creating runs one short-lived maker over the filled
 * slots; it replaces number tokens for each page, builds or reuses a form, and places it from the
 * margins and the slot. The maker's forms share one settings stream and one graphics state.
 * Clearing works only after a successful load, and updating clears before it creates.
 */
#include "core/marks/VTQPDFHeaderFooter.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/marks/VTQPDFDocumentMarks.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace vtq::marks;

namespace {

// Compares ASCII codes directly, so the answer does not depend on the locale and a negative char
// is simply not a digit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits at `at` as a number that stops growing past what any page can use; `at` moves
// past the run. False when there is no digit.
bool readDigits(const std::string& text, size_t& at, int64_t& value)
{
    const size_t begin = at;
    value = 0;
    while (at < text.size() && isDigit(text[at])) {
        // The last value that may still grow is below 2^40, so the result stays under about 1.1e13
        // and adding a page index and offset cannot overflow int64_t. Further digits are skipped
        // but still consumed, so the token is recognised however long the number is.
        if (value < (int64_t(1) << 40))
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at > begin;
}

}  // namespace

// --- the settings object ---

VTQPDFHeaderFooter::VTQPDFHeaderFooter(VTQPDFDocument* doc) : document(doc ? doc->GetDocument() : nullptr), ownerDocument(doc) {}

VTQPDFHeaderFooter::~VTQPDFHeaderFooter() { std::free(pages); }

void VTQPDFHeaderFooter::SetMargin(float left, float bottom, float right, float top)
{
    marginLeft = left;
    marginBottom = bottom;
    marginRight = right;
    marginTop = top;
}

void VTQPDFHeaderFooter::SetPages(const char* value)
{
    // The old string is freed before the new one is copied, so the argument must not point into
    // the current `pages`. Null clears the range, while an empty string is stored as such.
    std::free(pages);
    pages = value ? strdup(value) : nullptr;
}

bool VTQPDFHeaderFooter::createWith(VTQPDFHeaderFooterMaker& maker)
{
    for (int p = 0; p < 6; ++p) {
        // An empty place shows nothing and gets nothing written.
        if (!texts[p].Text() || !*texts[p].Text())
            continue;
        // The slot must be set before the call: the maker reads it for the placement, for the
        // rotation matrix and for the key under which it keeps forms.
        maker.position = p;
        maker.AddTextObjectToPages(texts[p], gstate, pages, reverseNumbering[p] != 0);
    }
    return true;
}

bool VTQPDFHeaderFooter::Create()
{
    VTQPDFHeaderFooterMaker maker(document, this);
    return createWith(maker);
}

bool VTQPDFHeaderFooter::Update()
{
    // Old marks go first because removal finds them by kind and would take freshly made ones too.
    // They go from all pages, since the page range may have changed since they were written.
    // Without a previous load nothing is removed and the new marks are added to what is there.
    if (loaded)
        Clear(true);
    return Create();
}

// The maker in this file labels its pieces "Header" even for footer slots; pieces labelled
// "Footer" are accepted as well.
bool VTQPDFHeaderFooter::Load() { return loadKinds({"Header", "Footer"}); }

bool VTQPDFHeaderFooter::Clear(bool allPages) { return clearKinds(allPages, {"Header", "Footer"}); }

// Takes the settings of the first mark, in page order, whose stream parses, and looks no further.
// Marks without settings or with unreadable ones are passed over; `loaded` is set only on success.
bool VTQPDFHeaderFooter::loadKinds(const std::vector<std::string>& kinds)
{
    const int count = PageCount(document);
    for (int i = 0; i < count; ++i) {
        for (const MarkPiece& mark : FindMarks(PageObject(document, i), kinds)) {
            if (!mark.settings)
                continue;
            const std::string text = StreamData(mark.settings);
            if (LoadAttr(text.c_str())) {
                loaded = 1;
                return true;
            }
        }
    }
    return false;
}

bool VTQPDFHeaderFooter::clearKinds(bool allPages, const std::vector<std::string>& kinds)
{
    if (!loaded)
        return false;
    const int count = PageCount(document);
    // One removal object spans all pages, since marks on different pages may share forms and
    // settings. Its destructor frees what only they used, after the loop is over and the result
    // has been read.
    MarkRemoval removal(ownerDocument);
    for (int i = 0; i < count; ++i) {
        if (!allPages && !VTQPDFContentEngineFX::NumberInString(i, count, pages))
            continue;
        pdf_obj* page = PageObject(document, i);
        // FindMarks returns its own list, so taking a mark out of the page's resources does not
        // disturb this loop.
        for (const MarkPiece& mark : FindMarks(page, kinds))
            removal.Remove(page, mark);
    }
    return removal.Removed();
}

// Each settings element is optional: one that is absent leaves the matching fields as they were.
// Text that does not parse changes nothing.
bool VTQPDFHeaderFooter::LoadAttr(const char* text)
{
    TiXmlDocument xml;
    if (!text || !ParseSettingsText(text, xml))
        return false;
    const TiXmlElement* root = xml.FirstChildElement();
    if (const TiXmlElement* range = root->FirstChildElement("PageRange"))
        SetPages(range->GetText() ? range->GetText() : "");
    if (const TiXmlElement* margin = root->FirstChildElement("Margin")) {
        // The query leaves a value alone when it fails, so a side missing from an existing Margin
        // element becomes 0 rather than keeping the earlier margin.
        double v[4] = {0, 0, 0, 0};
        const char* names[4] = {"left", "bottom", "right", "top"};
        for (int i = 0; i < 4; ++i)
            QuerySettingsNumber(margin, names[i], &v[i]);
        SetMargin(SettingsFloat(v[0]), SettingsFloat(v[1]), SettingsFloat(v[2]), SettingsFloat(v[3]));
    }
    if (const TiXmlElement* page = root->FirstChildElement("Page")) {
        int offset = 0;
        page->QueryIntAttribute("offset", &offset);
        pageOffset = offset;
    }
    // The settings keep one font and one colour, those every slot was written with.
    if (const TiXmlElement* font = root->FirstChildElement("Font")) {
        double size = 0;
        // Size and name are taken independently: a missing or non-positive size leaves each slot's
        // size alone but still lets the name through, and the reverse.
        const bool sized = QuerySettingsNumber(font, "size", &size) == TIXML_SUCCESS && size > 0;
        const char* name = font->Attribute("name");
        for (VTQPDFCTTextData& slot : texts) {
            if (sized)
                slot.SetFontSize(SettingsFloat(size));
            if (name && *name)
                slot.SetFontName(name);
        }
    }
    if (const TiXmlElement* color = root->FirstChildElement("Color")) {
        double rgb[3] = {0, 0, 0};
        const char* names[3] = {"r", "g", "b"};
        for (int i = 0; i < 3; ++i)
            QuerySettingsNumber(color, names[i], &rgb[i]);
        for (VTQPDFCTTextData& slot : texts)
            slot.SetTextRGBColor(SettingsFloat(rgb[0]), SettingsFloat(rgb[1]), SettingsFloat(rgb[2]));
    }
    // Slot numbers follow the same formula as in GenerateDocSetting: the footer's center is 1 * 3
    // + 1 = 4. A place without text leaves its slot unchanged.
    const char* groups[2] = {"Header", "Footer"};
    const char* places[3] = {"left", "center", "right"};
    for (int g = 0; g < 2; ++g)
        if (const TiXmlElement* group = root->FirstChildElement(groups[g]))
            for (int p = 0; p < 3; ++p)
                if (const TiXmlElement* place = group->FirstChildElement(places[p]))
                    if (const char* value = place->GetText())
                        texts[g * 3 + p].SetText(value);
    return true;
}

// Appends to `rects` without clearing it. Slots whose text is null are skipped, so an entry's
// position in the list is not its slot number.
bool VTQPDFHeaderFooter::GetTextRect(int pageIndex, std::vector<_VTQ_RECT>& rects)
{
    VTQPDFHeaderFooterMaker maker(document, this);
    for (int p = 0; p < 6; ++p) {
        if (!texts[p].Text())
            continue;
        maker.position = p;
        _VTQ_RECT rect;
        maker.GetPageTextRect(texts[p], gstate, pageIndex, pages, rect);
        rects.push_back(rect);
    }
    return true;
}

// --- the maker ---

std::string VTQPDFHeaderFooterMaker::ReplaceNumberedTokens(const char* text, int64_t index, int64_t offset)
{
    // A token's first number is the value shown at index 0, its second the minimum width. With
    // index 4 and offset 0, "<<1,3>>" gives 1 + 4 + 0 = 5, padded to "005", while "<<1>>" and
    // "<<1,>>" both give "5".
    const std::string in = text ? text : "";
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        // <<digits,digits>> | <<digits>> | <<digits,>>, tried at each place in that order.
        size_t at = i + 2;
        int64_t start = 0, width = 0;
        bool token = false;
        if (in.compare(i, 2, "<<") == 0 && readDigits(in, at, start)) {
            size_t widthAt = at + 1;
            // The width is read through its own cursor, so `at` still stands after the first
            // number when this form fails and the next two can be tried from there. The bounds
            // test must come first; after a successful read the cursor is at most the text's size,
            // which compare accepts.
            if (at < in.size() && in[at] == ',' && readDigits(in, widthAt, width) && in.compare(widthAt, 2, ">>") == 0) {
                token = true;
                at = widthAt + 2;
            } else if (in.compare(at, 2, ">>") == 0) {
                token = true;
                width = 0;
                at += 2;
            } else if (in.compare(at, 3, ",>>") == 0) {
                token = true;
                width = 0;
                at += 3;
            }
        }
        // Only one character is copied before trying again, so a token may start inside a failed
        // one: in "<<<1>>" the first '<' is plain text and "<<1>>" follows.
        if (!token) {
            out += in[i++];
            continue;
        }
        std::string number = std::to_string(start + index + offset);
        const bool negative = !number.empty() && number[0] == '-';
        const size_t digits = number.size() - (negative ? 1 : 0);
        // The cap keeps a huge width written in the text from producing a huge string. The sign is
        // not counted and zeros go after it: -5 at width 3 becomes "-005".
        const size_t pad = size_t(std::min<int64_t>(width, kMaxNumberWidth));
        if (pad > digits)
            number.insert(negative ? 1 : 0, pad - digits, '0');
        out += number;
        i = at;
    }
    return out;
}

// Knows only the literal "<<1>>", and its 1 is not added: index 0 with offset 1 prints "1", where
// ReplaceNumberedTokens would print "2". Other tokens stay in the text as they are.
std::string VTQPDFHeaderFooterMaker::FormatString2(const char* text, int pageIndex)
{
    const std::string in = text ? text : "";
    const std::string number = std::to_string(int64_t(pageIndex) + owner->pageOffset);
    std::string out;
    for (size_t i = 0; i < in.size();) {
        if (in.compare(i, 5, "<<1>>") == 0) {
            out += number;
            i += 5;
        } else {
            out += in[i++];
        }
    }
    return out;
}

std::string VTQPDFHeaderFooterMaker::FormatString(const char* text, int pageIndex)
{
    if (owner->singleTokenFormat == 1)
        return FormatString2(text, pageIndex);
    return ReplaceNumberedTokens(text, pageIndex, owner->pageOffset);
}

VTQPDFCTTextData VTQPDFHeaderFooterMaker::FormatTextObject(const VTQPDFCTTextData& text, int pageIndex)
{
    // The replacement is made in a copy because the slot's text must keep its tokens for the next
    // page and for the settings stream.
    VTQPDFCTTextData copy = text;
    copy.SetText(FormatString(text.Text(), pageIndex).c_str());
    return copy;
}

void VTQPDFHeaderFooterMaker::GeneratePieceInfo(pdf_obj* piece, pdf_obj* settings)
{
    char* now = VTQGetCurrentTime();
    vtq::marks::GeneratePieceInfo(m_document, piece, "Header", now, settings);
    std::free(now);
}

void VTQPDFHeaderFooterMaker::SetObjectAttr(pdf_obj* object, pdf_obj* settings)
{
    if (pdf_is_dict(vtq::ctx(), object))
        GeneratePieceInfo(object, settings);
}

// Stores the texts with their tokens unreplaced, so that loading gives back the templates and not
// one page's numbers. The caller owns the returned reference; here sharedSettings keeps it for the
// destructor to drop.
pdf_obj* VTQPDFHeaderFooterMaker::GenerateDocSetting()
{
    const VTQPDFHeaderFooter& o = *owner;
    TiXmlDocument xml;
    BeginSettingsDocument(xml);
    auto* root = new TiXmlElement("HeaderFooterSettings");
    root->SetAttribute("version", "1.0");
    xml.LinkEndChild(root);
    // LinkEndChild hands the element to its parent, which deletes it with the document; the
    // returned pointer is only borrowed.
    auto child = [](TiXmlElement* parent, const char* name) {
        auto* e = new TiXmlElement(name);
        parent->LinkEndChild(e);
        return e;
    };
    // Font and colour come from the first slot whose text is not null. The search stops at 5
    // without testing it, so the last slot also serves when none has text.
    int first = 0;
    while (first < 5 && !o.texts[first].Text())
        ++first;
    const VTQPDFCTTextData& style = o.texts[first];
    TiXmlElement* font = child(root, "Font");
    font->SetAttribute("size", int(style.FontSize()));
    font->SetAttribute("name", style.FontName() ? style.FontName() : "");
    child(root, "PageRange")->LinkEndChild(new TiXmlText(o.pages ? o.pages : ""));
    float r = 0, g = 0, b = 0;
    style.TextRGBColor(&r, &g, &b);
    TiXmlElement* color = child(root, "Color");
    SetSettingsNumber(color, "r", r);
    SetSettingsNumber(color, "g", g);
    SetSettingsNumber(color, "b", b);
    TiXmlElement* margin = child(root, "Margin");
    SetSettingsNumber(margin, "left", o.marginLeft);
    SetSettingsNumber(margin, "bottom", o.marginBottom);
    SetSettingsNumber(margin, "right", o.marginRight);
    SetSettingsNumber(margin, "top", o.marginTop);
    TiXmlElement* page = child(root, "Page");
    page->SetAttribute("offset", o.pageOffset);
    child(page, "PageIndex")->SetAttribute("format", "1");
    child(page, "PageTotalNum")->SetAttribute("format", "n");
    const char* groups[2] = {"Header", "Footer"};
    const char* places[3] = {"left", "center", "right"};
    for (int gi = 0; gi < 2; ++gi) {
        TiXmlElement* group = child(root, groups[gi]);
        for (int p = 0; p < 3; ++p) {
            TiXmlElement* place = child(group, places[p]);
            const char* text = o.texts[gi * 3 + p].Text();
            if (text && *text)
                place->LinkEndChild(new TiXmlText(text));
        }
    }
    return NewSettingsStream(m_document, PrintSettingsDocument(xml));
}

// Computes the shift that brings the text box to its slot, before any page rotation. On a 600 by
// 800 page at the origin, a 100 by 12 box in slot 2 with right margin 20 and top margin 30 moves
// by 600 - 100 - 20 = 480 and 800 - 12 - 30 = 758. A slot outside 0 to 5 gives no shift.
fz_matrix VTQPDFHeaderFooterMaker::GenerateObjectTransform(fz_rect page, fz_rect box)
{
    if (position < 0 || position > 5)
        return fz_identity;
    const int column = position % 3;
    const bool top = position < 3;
    auto cx = [](double l, double r) { return l + (r - l) / 2; };
    double e = 0;
    if (column == 0)
        e = owner->marginLeft;
    else if (column == 1)
        e = cx(page.x0, page.x1) - cx(box.x0, box.x1);
    else
        e = double(page.x1) - box.x1 - owner->marginRight;
    const double f = top ? double(page.y1) - box.y1 - owner->marginTop : double(page.y0) - box.y0 + owner->marginBottom;
    return fz_translate(float(e), float(f));
}

fz_matrix VTQPDFHeaderFooterMaker::GetPreContentsInverseTransform(pdf_obj* page)
{
    // The namespace must be spelled out; the bare name would find this method again and recurse.
    return vtq::marks::GetPreContentsInverseTransform(page);
}

void VTQPDFHeaderFooterMaker::AddTextObjectToPages(VTQPDFCTTextData& text, VTQPDFCTGstate& state, const char* pages,
                                                   bool reverse)
{
    fz_context* ctx = vtq::ctx();
    const int count = PageCount(m_document);
    for (int i = 0; i < count; ++i) {
        pdf_obj* page = NumberInString(i, count, pages) ? PageObject(m_document, i) : nullptr;
        if (!page)
            continue;
        // Without a settings stream the marks could not be loaded again, so the slot is given up
        // for the remaining pages too.
        if (!sharedSettings())
            return;
        pdf_obj* gs = sharedState(state);
        // Reverse numbering counts from the end of the whole document, not of the page range: with
        // 10 pages the first gets index 9, so "<<1>>" prints 10 at offset 0.
        VTQPDFCTTextData formatted = FormatTextObject(text, reverse ? count - 1 - i : i);
        if (!formatted.Text() || !*formatted.Text())
            continue;
        pdf_obj* piece = sharedForm(formatted);
        if (piece) {
            const fz_rect box = pdf_dict_get_rect(ctx, piece, PDF_NAME(BBox));
            const fz_rect bounds = GetPageBounds(page);
            const fz_matrix T = GenerateObjectTransform(bounds, box);
            const fz_matrix I = GetPreContentsInverseTransform(page);
            // The integer division turns the slot into the vertical alignment, 0 for header and 2
            // for footer, and the remainder into the horizontal one: slot 4 gives 2 and 1.
            const fz_matrix R = GetPageRotationMatrix(page, position / 3 * 2, position % 3, bounds, false,
                                                      RotationVariant::HeaderFooter);
            // The turn to the reader's view happens in default page space, so the inverse of
            // what the content leaves comes last.
            GenerateNewContent(piece, fz_concat(fz_concat(T, R), I), gs, page, false);
        }
    }
}

// The maker owns one reference to each cached object, and pointers handed out by the shared
// getters are valid only while it lives. Null entries are fine, as pdf_drop_obj ignores them.
VTQPDFHeaderFooterMaker::~VTQPDFHeaderFooterMaker()
{
    fz_context* ctx = vtq::ctx();
    for (auto& [text, form] : m_forms)
        pdf_drop_obj(ctx, form);
    pdf_drop_obj(ctx, m_state);
    pdf_drop_obj(ctx, m_settings);
}

pdf_obj* VTQPDFHeaderFooterMaker::sharedSettings()
{
    if (!m_settings)
        m_settings = GenerateDocSetting();
    return m_settings;
}

// Only the first call's state counts; later calls get the object made then. createWith passes the
// same state for each slot.
pdf_obj* VTQPDFHeaderFooterMaker::sharedState(VTQPDFCTGstate& state)
{
    if (!m_state)
        m_state = CreateExtGState(state);
    return m_state;
}

// Text without page tokens yields one form for all its pages, while numbered text needs one for
// each distinct result. The text must not be null. The returned form is borrowed from the map.
pdf_obj* VTQPDFHeaderFooterMaker::sharedForm(VTQPDFCTTextData& formatted)
{
    // Places may differ in font and colour: a form serves one place.
    const std::string key = std::to_string(position) + '\n' + formatted.Text();
    const auto found = m_forms.find(key);
    if (found != m_forms.end())
        return found->second;
    pdf_obj* piece = CreateTextXobject(formatted);
    if (piece)
        GeneratePieceInfo(piece, sharedSettings());
    // A null result is stored too, so a text whose form could not be made is not tried again for
    // each page.
    m_forms.emplace(key, piece);
    return piece;
}

void VTQPDFHeaderFooterMaker::GetPageTextRect(VTQPDFCTTextData& text, VTQPDFCTGstate&, int pageIndex,
                                              const char* pages, _VTQ_RECT& rect)
{
    fz_context* ctx = vtq::ctx();
    const int count = PageCount(m_document);
    pdf_obj* page = NumberInString(pageIndex, count, pages) ? PageObject(m_document, pageIndex) : nullptr;
    if (!page)
        return;
    VTQPDFCTTextData formatted = FormatTextObject(text, pageIndex);
    // MuPDF reports errors by longjmp, so locals set inside the guarded block and read after it
    // have to be volatile to keep their values.
    pdf_obj* volatile form = nullptr;
    fz_buffer* volatile empty = nullptr;
    vtq::guarded(ctx, [&] {
        empty = fz_new_buffer(ctx, 1);
        form = pdf_add_stream(ctx, m_document, empty, nullptr, 0);
        pdf_dict_put_int(ctx, form, PDF_NAME(FormType), 1);
        pdf_dict_put(ctx, form, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, form, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_obj* procs = pdf_dict_put_array(ctx, pdf_dict_put_dict(ctx, form, PDF_NAME(Resources), 2), PDF_NAME(ProcSet), 2);
        pdf_array_push(ctx, procs, PDF_NAME(PDF));
        pdf_array_push(ctx, procs, PDF_NAME(Text));
    });
    // Dropped outside the guarded block so that it is released on failure as well; the stream
    // holds its own reference.
    fz_drop_buffer(ctx, empty);
    _VTQ_RECT measured;
    if (form && GetTextStreamRect(form, formatted, measured)) {
        const fz_rect box = fz_make_rect(measured.left, measured.bottom, measured.right, measured.top);
        const fz_matrix m = fz_concat(GenerateObjectTransform(GetPageBounds(page), box), GetPreContentsInverseTransform(page));
        // Transforming a rectangle gives the upright box around the result, which is larger than
        // the text itself when the matrix turns it by an odd angle.
        const fz_rect placed = fz_transform_rect(box, m);
        rect = {placed.x0, placed.y0, placed.x1, placed.y1};
    }
    pdf_drop_obj(ctx, form);
}
