#include "edit/VTQPDFEditPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"
#include "core/page/VTQPageObjectOrder.h"
#include "edit/Filter_TextPage.h"
#include "edit/VTQPDFEditAnalyser.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditCharClass.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditObjectAreas.h"
#include "edit/VTQPDFEditObjectGeometry.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"
#include "edit/VTQPDFEditTextArea.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"
#include "redact/VTQPDFPageStateSnapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

VTQPDFEditPage::VTQPDFEditPage(VTQPDFPage* page) : m_page(page) {}

VTQPDFEditPage::~VTQPDFEditPage()
{
    m_undo.reset();
    m_findSelections.clear();
    m_finder.reset();
    m_findTextPage.reset();
    while (!m_areas.empty())
        m_areas.pop_back();
    m_data.reset();
    ResetRenderCache();
}

namespace {

// The document reads right to left (/ViewerPreferences /Direction /R2L).
bool directionR2L(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!ctx || !doc)
        return false;
    volatile bool r2l = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* prefs = pdf_dict_gets(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), "ViewerPreferences");
        const char* direction = pdf_to_name(ctx, pdf_dict_gets(ctx, prefs, "Direction"));
        r2l = direction && std::string(direction) == "R2L";
    });
    return r2l;
}

// The page's resource dictionary, made (as an indirect object) when the page has none.
pdf_obj* pageResources(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page->GetPDFDocument();
    pdf_obj* volatile resources = nullptr;
    vtq::guarded(ctx, [&] {
        resources = pdf_dict_get_inheritable(ctx, page->GetPageDict(), PDF_NAME(Resources));
        if (!resources) {
            pdf_obj* fresh = pdf_add_new_dict(ctx, doc, 4);
            pdf_dict_put_drop(ctx, page->GetPageDict(), PDF_NAME(Resources), fresh);
            resources = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Resources));
        }
    });
    return resources;
}

// The resources a font is entered in: the page's own. Resources the page inherits from the page
// tree, or holds as an object that other pages and forms may share, are left as they are for
// the others: the page gets a copy of its own, whose entries name the same fonts, pictures and
// forms, and so does a font dictionary held as an object. The content generator writes the page
// with such a copy all the same; changed in place first, the shared object would change for
// every page that uses it, and an update would carry it. Borrowed; null when MuPDF fails.
pdf_obj* resourcesOfItsOwn(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* dict = page ? page->GetPageDict() : nullptr;
    if (!ctx || !dict)
        return nullptr;
    pdf_obj* volatile result = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* own = pdf_dict_get(ctx, dict, PDF_NAME(Resources));
        pdf_obj* source = own ? own : pdf_dict_get_inheritable(ctx, dict, PDF_NAME(Resources));
        if (!pdf_is_dict(ctx, source))
            return;
        if (!own || pdf_is_indirect(ctx, own)) {
            pdf_dict_put_drop(ctx, dict, PDF_NAME(Resources), pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, source)));
            own = pdf_dict_get(ctx, dict, PDF_NAME(Resources));
        }
        pdf_obj* fonts = pdf_dict_get(ctx, own, PDF_NAME(Font));
        if (pdf_is_indirect(ctx, fonts) && pdf_is_dict(ctx, fonts))
            pdf_dict_put_drop(ctx, own, PDF_NAME(Font), pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, fonts)));
        result = own;
    });
    return result;
}

}  // namespace

void VTQPDFEditPage::AnalyzePageElement(int kinds, VTQPDFTextPage* textPage)
{
    m_data.reset();
    if (!m_page || !m_page->IsValid() || !m_page->GetPDFDocument())
        return;
    m_page->ParseContent();
    pdf_obj* resources = pageResources(m_page);
    if (!resources)
        return;
    m_data = std::make_unique<VTQPDFEditTextData>(std::make_unique<VTQPDFEditFontMap>(m_page->GetPDFDocument(), resources));
    if (m_data->GetSheet()->GetFontMap()) {
        m_data->GetSheet()->GetFontMap()->SetCallBack(m_callback);
        // A face entered in the resources, or a glyph given to a subset, changes the drawing
        // before the editor writes it.
        m_data->GetSheet()->GetFontMap()->SetBeforeChange([this] { keepAsRead(); });
        m_data->GetSheet()->GetFontMap()->SetOwnResources([this] { return resourcesOfItsOwn(m_page); });
    }
    LoadObjectBlocks(kinds, !textPage, false);
    if (kinds & kEditText) {
        const bool r2l = directionR2L(m_page);
        VTQPDFEditAnalyser analyser(m_page, m_data.get());
        analyser.rightToLeft = r2l;
        if (textPage)
            analyser.SetTextPage(std::make_unique<TextPage_CPDFTextPage>(textPage));
        else
            analyser.SetTextPage(std::make_unique<TextPage_FilterTextPage>(new Filter_TextPage(m_page, r2l)));
        analyser.AnalayzePage();
        if (!textPage && m_data->GetSheet()->GetFontMap())
            m_data->GetSheet()->GetFontMap()->setFirstSearchFont(m_data->GetSheet()->GetFontMap()->CountFonts());
    }
    LoadObjectBlocks(kinds, false, true);
}

void VTQPDFEditPage::BeginEdit(int kinds)
{
    BeginEdit(nullptr, kinds);
}

void VTQPDFEditPage::BeginEdit(VTQPDFTextPage* textPage, int kinds)
{
    if (m_editing)
        return;
    AnalyzePageElement(kinds, textPage);
    m_undo = std::make_unique<VTQPDFEditUndo>();
    m_editing = 1;
    CreateEditAreas();
    AnalyzeTextMarkUpElement();
    // The content as read is what the page holds: only a change is written back. The analysis
    // marks objects it restated (a text matrix read into the page's terms) that draw the same.
    m_readDirty.clear();
    if (m_page && m_page->IsValid()) {
        m_syncedCount = m_page->CountObjects();
        VTQForEachPageObject(m_page->GetObjects(), [&](const VTQPageObject& object, int) {
            if (object.dirty)
                m_readDirty.insert(&object);
        });
    }
}

void VTQPDFEditPage::CreateEditAreas()
{
    while (!m_areas.empty())
        m_areas.pop_back();
    if (!m_data)
        return;
    m_areas.reserve((size_t)m_data->CountBlocks());
    if (m_undo) {
        m_undo->SetCallBack(m_callback);
        m_undo->SetPageIndex(GetPageIndex(m_page));
    }
    for (int i = 0; i < m_data->CountBlocks(); ++i) {
        VTQPDFEditBlock* block = m_data->GetBlock((size_t)i);
        if (!block)
            continue;
        if (block->IsText()) {
            auto area = std::make_unique<VTQPDFEditTextArea>(this, m_page, m_data.get(), block->AsTextBlock(), m_undo.get());
            area->SetCallBack(m_callback);
            m_areas.push_back(std::move(area));
        } else if (auto area = VTQMakeObjectArea(this, block, m_undo.get())) {
            m_areas.push_back(std::move(area));
        }
    }
}

void VTQPDFEditPage::SetCallBack(_VTQ_EDITPAGE_CALLBACK* callback)
{
    m_callback = callback;
    if (m_undo) {
        m_undo->SetCallBack(callback);
        m_undo->SetPageIndex(GetPageIndex(m_page));
    }
    if (m_editing)
        for (auto& area : m_areas)
            if (area->IsTextArea())
                area->AsTextArea()->SetCallBack(callback);
    // The host's fonts come through the record too.
    if (m_data && m_data->GetSheet()->GetFontMap())
        m_data->GetSheet()->GetFontMap()->SetCallBack(callback);
}

namespace {

// Marks a form's objects for writing again. A form stream met before through a changed use is
// not walked again.
void UpdateForm(VTQPageObject& object, std::vector<int32_t>& streams)
{
    if (object.type() != VTQPageObjectForm) {
        object.dirty = true;
        return;
    }
    auto& form = static_cast<VTQFormObject&>(object);
    fz_context* ctx = vtq::ctx();
    int32_t number = form.xobject.get() && ctx ? pdf_to_num(ctx, form.xobject.get()) : 0;
    const bool seen = std::find(streams.begin(), streams.end(), number) != streams.end();
    if (form.dirty || form.changed)
        streams.push_back(number);
    else if (seen)
        return;
    for (auto& inner : form.objects)
        UpdateForm(*inner, streams);
    form.dirty = true;
}

}  // namespace

void VTQPDFEditPage::EndEdit()
{
    const bool edited = objectsChanged() || m_written;
    if (m_undo)
        m_undo->ClearModified();
    // A page only opened for editing (the view opens every page it shows) keeps its content and
    // resources byte for byte.
    if (!m_page || !m_page->IsValid() || !edited)
        return;
    writeContent(true);
    ResetRenderCache();
}

void VTQPDFEditPage::keepAsRead()
{
    if (m_asRead || m_written || !m_page || !m_page->IsValid())
        return;
    auto read = std::make_unique<VTQPDFPageStateSnapshot>(m_page, VTQPDFPageStateSnapshot::Parts::drawing);
    if (read->IsValid())
        m_asRead = std::move(read);
}

void VTQPDFEditPage::writeContent(bool whole)
{
    if (m_undo && m_undo->IsAllUndone()) {
        // Nothing written yet: the content is as read.
        if (!m_asRead || m_written)
            return;
        auto written = std::make_unique<VTQPDFPageStateSnapshot>(m_page, VTQPDFPageStateSnapshot::Parts::drawing);
        if (written->IsValid()) {
            if (m_asRead->Restore(m_page)) {
                m_written = std::move(written);
                return;
            }
            // A failure part way: the generator goes on from what it wrote.
            written->Restore(m_page);
        }
        // The generator's form is written instead; the objects say what was read all the same.
    }
    if (m_written) {
        // The generator goes on from what it last wrote, its objects' streams and names.
        m_written->Restore(m_page);
        m_written.reset();
    }
    keepAsRead();
    if (whole) {
        std::vector<int32_t> streams;
        auto& objects = const_cast<VTQPageObjectList&>(m_page->GetObjects());
        for (auto& object : objects)
            UpdateForm(*object, streams);
    }
    VTQPDFPageContentGenerator generator(m_page);
    generator.GenerateContent();
}

bool VTQPDFEditPage::objectsChanged() const
{
    if (!m_page || !m_page->IsValid())
        return false;
    bool changed = (m_undo && m_undo->IsModified()) || m_page->CountObjects() != m_syncedCount;
    VTQForEachPageObject(m_page->GetObjects(), [&](const VTQPageObject& object, int) {
        changed = changed || (object.dirty && !m_readDirty.count(&object));
    });
    return changed;
}

void VTQPDFEditPage::SyncContent()
{
    if (!m_page || !m_page->IsValid())
        return;
    // Nothing to write when no object changed and none went: the generator would still read
    // every stream to find that out.
    if (objectsChanged() || m_written) {
        writeContent(false);
        m_readDirty.clear();
    }
    m_syncedCount = m_page->CountObjects();
}

VTQPDFEditArea* VTQPDFEditPage::GetEditArea(int index) const
{
    return index >= 0 && index < (int)m_areas.size() ? m_areas[(size_t)index].get() : nullptr;
}

int VTQPDFEditPage::GetAreaIndex(const VTQPDFEditArea* area) const
{
    for (size_t i = 0; i < m_areas.size(); ++i)
        if (m_areas[i].get() == area)
            return (int)i;
    return -1;
}

namespace {

// The rules, boxes and pictures of the page, moved down together with the text below a grown
// paragraph, also those an edit area holds (its frame follows the object), and the glyphs drawn
// on them (a box's round corners) where a text area holds them in a section of their own;
// undone by moving them back. An object no longer on the page is left alone.
class VTQPDFEC_MoveObjectsDown : public VTQPDFEditCommand {
public:
    struct Moved {
        VTQPageObject* object;
        bool withClip;  // its clip cut into it where it goes: the clip goes with it
    };
    struct MovedText {
        VTQPDFEditTextArea* area;  // not owned
        int32_t section;
        _VTQ_RECT before, after;  // the block's frame
    };
    VTQPDFEC_MoveObjectsDown(VTQPDFEditPage* page, std::vector<Moved> objects, std::vector<MovedText> texts, float down)
        : m_page(page), m_objects(std::move(objects)), m_texts(std::move(texts)), m_down(down)
    {
    }
    void Apply(float dy) const
    {
        for (const Moved& moved : m_objects) {
            const VTQEditObjectPlace place = VTQEditFindObject(m_page->GetPage(), moved.object);
            if (place.found())
                VTQEditTransformObject(*moved.object, place.parent(), fz_translate(0, dy), moved.withClip);
        }
        // A block's frame is set in turn for each of its sections that moves: back the other way.
        for (size_t i = 0; i < m_texts.size(); ++i) {
            const MovedText& text = m_texts[dy < 0 ? i : m_texts.size() - 1 - i];
            VTQPDFEditTextBlock* block = text.area->GetTextBlock();
            VTQPDFEditPageObjectGenerator generator(m_page->GetPage(), m_page->GetTextData());
            if (block && generator.MoveSection(*block, text.section, 0, dy))
                block->SetFrame(dy < 0 ? text.after : text.before, false);
        }
        m_page->ResetRenderCache();
    }
    VTQPDFEditUndoResult Undo() override
    {
        Apply(m_down);
        return {};
    }
    VTQPDFEditUndoResult Redo() override
    {
        Apply(-m_down);
        return {};
    }

private:
    VTQPDFEditPage* m_page;  // not owned
    std::vector<Moved> m_objects;
    std::vector<MovedText> m_texts;
    float m_down;
};

bool sharesColumn(float left, float right, const _VTQ_RECT& column)
{
    return std::min(right, column.right) - std::max(left, column.left) > 0.5f;
}

// Whether a character belongs to words: a letter or a digit.
bool inWords(uint32_t c)
{
    return c < 0x10000 && (VTQPDFEditCharClass::IsLatin((uint16_t)c) || VTQPDFEditCharClass::IsDigit((uint16_t)c) ||
                           VTQPDFEditCharClass::IsCJK((uint16_t)c) || (c >= 0x0370 && c < 0x0530));
}

// The sections of text areas that stay put which are glyphs drawn on rules that move down: a
// box's round corners set in a circle font, whose glyphs reach up into the text above and so
// keep their area from lying below. Such a section has a few glyphs a line, none of words, each
// within its own width of a rule; a paragraph, and text beside the rules, has words. The grown
// paragraph lays out its own sections.
std::vector<VTQPDFEC_MoveObjectsDown::MovedText> glyphsOnRules(const std::vector<VTQPDFEditArea*>& staying,
                                                               const std::vector<fz_rect>& rules, float down)
{
    constexpr size_t kMostGlyphs = 3;
    auto onRule = [&](const VTQTextChar& ch) {
        const float reach = std::fabs(ch.width);
        const fz_rect place = {ch.origin.x - reach, ch.origin.y - reach, ch.origin.x + 2 * reach, ch.origin.y + reach};
        return reach > 0 && std::any_of(rules.begin(), rules.end(), [&](const fz_rect& r) {
                   return place.x0 <= r.x1 && r.x0 <= place.x1 && place.y0 <= r.y1 && r.y0 <= place.y1;
               });
    };
    auto drawnOnRules = [&](const VTQPDFEditTextSection& section) {
        size_t glyphs = 0;
        for (const VTQTextChar& ch : section.chars) {
            // A glyph a font maps to no text, or to a space (TeX's circle font), still draws.
            if (ch.char_code < 0)
                continue;
            if (inWords(ch.unicode) || !onRule(ch))
                return false;
            ++glyphs;
        }
        return glyphs > 0 && glyphs <= kMostGlyphs * section.lines.size();
    };
    std::vector<VTQPDFEC_MoveObjectsDown::MovedText> texts;
    if (rules.empty())
        return texts;
    for (VTQPDFEditArea* area : staying) {
        VTQPDFEditTextArea* text = area->AsTextArea();
        VTQPDFEditTextBlock* block = text ? text->GetTextBlock() : nullptr;
        if (!block || block->GetRotation() != 0)
            continue;
        for (int32_t s = 0; s < block->CountSections(); ++s) {
            const VTQPDFEditTextSection& section = *block->GetSeciont(s);
            if (section.rotation != 0 || !drawnOnRules(section))
                continue;
            const _VTQ_RECT before = texts.empty() || texts.back().area != text ? block->GetFrame() : texts.back().after;
            const _VTQ_RECT there = {section.frame.left, section.frame.bottom - down, section.frame.right, section.frame.top - down};
            const _VTQ_RECT after = {std::min(before.left, there.left), std::min(before.bottom, there.bottom),
                                     std::max(before.right, there.right), std::max(before.top, there.top)};
            texts.push_back({text, s, before, after});
        }
    }
    return texts;
}

}  // namespace

namespace {

// What may move below a grown area, top first: an area or an object of the page.
struct Below {
    float left, right, top, bottom;
    VTQPDFEditArea* area;
    VTQPageObject* object;
};

// The frame of a text area set upright, with text; nothing for any other area.
std::optional<_VTQ_RECT> uprightTextFrame(VTQPDFEditArea& area)
{
    VTQPDFEditTextArea* text = area.AsTextArea();
    const VTQPDFEditTextBlock* block = text ? text->GetTextBlock() : nullptr;
    const _VTQ_RECT frame = area.GetFrame();
    if (!block || block->GetRotation() != 0 || block->CountSections() == 0 || frame.top <= frame.bottom)
        return std::nullopt;
    return frame;
}

// Whether a text area holds a line at most.
bool oneLine(VTQPDFEditArea& area)
{
    const VTQPDFEditTextBlock* block = area.AsTextArea()->GetTextBlock();
    return block->CountSections() == 1 && block->GetSeciont(0)->lines.size() <= 1;
}

// The page's foot: the lines set in its foot margin apart from the text above them (a running
// footer, a page number), which stay where they are when the text above them grows, and how low
// that text may come. The foot margin is taken to mirror the head's, where the page's highest
// text starts; without such lines the text may come down to it, or as low as it already stands.
struct PageFoot {
    std::vector<const VTQPDFEditArea*> lines;
    _VTQ_RECT band{};  // round the lines, and the rules drawn with them
    float line = 0;    // the height of the tallest of them
    float above = std::numeric_limits<float>::infinity();  // the lowest text above them
    float limit = 0;

    // The text above keeps clear of the foot by a quarter of the foot's line, or by as much as
    // it did when it stood nearer. Line frames hold their ascents and descents: clear frames are
    // clear glyphs.
    void keepClear()
    {
        const float gap = std::isfinite(above) ? above - band.top : 0;
        limit = band.top + std::max(std::min(gap, 0.25f * line), 0.0f);
    }
};

PageFoot pageFoot(const std::vector<std::unique_ptr<VTQPDFEditArea>>& areas, const _VTQ_RECT& page,
                  const VTQPDFEditArea* grown, const _VTQ_RECT& before)
{
    struct Text {
        VTQPDFEditArea* area;
        _VTQ_RECT frame;
    };
    std::vector<Text> texts;
    for (const auto& area : areas)
        if (const std::optional<_VTQ_RECT> frame = uprightTextFrame(*area))
            texts.push_back({area.get(), area.get() == grown ? before : *frame});
    PageFoot foot;
    if (texts.empty())
        return foot;
    float highest = -std::numeric_limits<float>::infinity(), lowest = std::numeric_limits<float>::infinity();
    for (const Text& t : texts) {
        highest = std::max(highest, t.frame.top);
        lowest = std::min(lowest, t.frame.bottom);
    }
    const float footMargin = page.bottom + std::max(page.top - highest, VTQPDFEditPage::kPageMargin);
    auto inFootMargin = [&](const Text& t) {
        return t.area != grown && oneLine(*t.area) &&
               t.frame.bottom < footMargin + VTQEditRect::height(t.frame);
    };
    // A line of the foot is clear of the text above it by half its height, and the text beside
    // it, on its row, is of the foot too.
    for (const Text& t : texts) {
        if (!inFootMargin(t))
            continue;
        const float clear = 0.5f * VTQEditRect::height(t.frame);
        const bool apart = std::all_of(texts.begin(), texts.end(), [&](const Text& o) {
            if (o.area == t.area)
                return true;
            const bool sameRow = o.frame.bottom < t.frame.top && t.frame.bottom < o.frame.top;
            return sameRow ? inFootMargin(o) : o.frame.bottom >= t.frame.top + clear;
        });
        if (!apart)
            continue;
        if (foot.lines.empty())
            foot.band = t.frame;
        VTQEditRect::unite(foot.band, t.frame);
        foot.line = std::max(foot.line, VTQEditRect::height(t.frame));
        foot.lines.push_back(t.area);
    }
    if (foot.lines.empty()) {
        foot.limit = std::min(lowest, footMargin);
        return foot;
    }
    for (const Text& t : texts)
        if (std::find(foot.lines.begin(), foot.lines.end(), t.area) == foot.lines.end())
            foot.above = std::min(foot.above, t.frame.bottom);
    foot.keepClear();
    return foot;
}

// What makes room below a grown area: the areas and objects below it, which of them move, and
// the page's foot, which stays.
struct RoomBelow {
    float down = 0;
    std::vector<Below> below;
    std::vector<bool> moves;
    PageFoot foot;
};

RoomBelow planRoomBelow(const std::vector<std::unique_ptr<VTQPDFEditArea>>& areas, VTQPDFPage* page,
                        VTQPDFEditArea* grown, const _VTQ_RECT& before, const _VTQ_RECT& after)
{
    RoomBelow plan;
    plan.down = before.bottom - after.bottom;
    plan.foot = pageFoot(areas, page ? page->GetBounds() : _VTQ_RECT{}, grown, before);
    auto inFoot = [&](const VTQPDFEditArea* area) {
        return std::find(plan.foot.lines.begin(), plan.foot.lines.end(), area) != plan.foot.lines.end();
    };
    // What may move, top first: the areas wholly below the old frame in its column, and the
    // page's paths, images and shadings below it. Those objects are judged as objects also when
    // the session edits them as areas of their own: a rule's area has no height or no width, and
    // a rule at the page's foot stays whichever way it is edited.
    auto judgedAsObject = [](VTQPageObjectType type) {
        return type == VTQPageObjectPath || type == VTQPageObjectImage || type == VTQPageObjectShading;
    };
    std::vector<Below>& below = plan.below;
    for (const auto& area : areas) {
        VTQPDFEditObjectArea* objectArea = area->IsTextArea() ? nullptr : static_cast<VTQPDFEditObjectArea*>(area.get());
        const VTQPDFEditObjectBlock* block = objectArea ? objectArea->GetObjectBlock() : nullptr;
        const VTQPageObject* held = block ? block->GetObject() : nullptr;
        if (area.get() == grown || (held && judgedAsObject(held->type())) || inFoot(area.get()))
            continue;
        const _VTQ_RECT frame = area->GetFrame();
        if (!sharesColumn(frame.left, frame.right, before) || frame.top > before.bottom + 0.5f || frame.top <= frame.bottom)
            continue;
        below.push_back({frame.left, frame.right, frame.top, frame.bottom, area.get(), nullptr});
    }
    if (page && page->IsValid())
        for (const auto& object : page->GetObjects()) {
            const VTQPageObjectType type = object->type();
            // A rule drawn as a line has a box of no height or width, which is still its place.
            const fz_rect& b = object->bounds;
            if (!judgedAsObject(type) || !(b.x0 <= b.x1 && b.y0 <= b.y1) || fz_is_infinite_rect(b) ||
                b.y1 > before.bottom + 0.5f)
                continue;
            below.push_back({b.x0, b.x1, b.y1, b.y0, nullptr, object.get()});
        }
    std::stable_sort(below.begin(), below.end(), [](const Below& a, const Below& b) { return a.top > b.top; });
    // The areas all move, as they always have. An object moves when it belongs to the text that
    // flows on below the paragraph: it starts within a line or so of what lies above it (a rule
    // between paragraphs, a figure), or it touches what moves (a box round a display, the rules
    // that make up the box). A rule farther below the text, touching none, is the page's foot,
    // and so is one that touches the foot's lines (a rule over the footer).
    const float down = plan.down;
    const float gap = std::max(down, 12.0f) * 1.5f;
    // Rules of a box meet, or nearly where its corners are round.
    const float near = gap * 0.5f;
    auto touches = [&](const Below& a, const Below& b) {
        return a.top >= b.bottom - near && b.top >= a.bottom - near && a.right >= b.left - near &&
               b.right >= a.left - near;
    };
    std::vector<bool> pinned(below.size());
    if (!plan.foot.lines.empty()) {
        const _VTQ_RECT lines = plan.foot.band;
        const Below footBand{lines.left, lines.right, lines.top, lines.bottom, nullptr, nullptr};
        for (size_t i = 0; i < below.size(); ++i)
            if (below[i].object && touches(below[i], footBand)) {
                pinned[i] = true;
                VTQEditRect::unite(plan.foot.band, {below[i].left, below[i].bottom, below[i].right, below[i].top});
            }
        plan.foot.keepClear();
    }
    std::vector<bool>& moves = plan.moves;
    moves.assign(below.size(), false);
    float flowBottom = before.bottom;
    for (size_t i = 0; i < below.size(); ++i) {
        moves[i] = below[i].area ||
                   (!pinned[i] && sharesColumn(below[i].left, below[i].right, before) && below[i].top >= flowBottom - gap);
        if (moves[i])
            flowBottom = std::min(flowBottom, below[i].bottom);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < below.size(); ++i)
            for (size_t j = 0; j < below.size() && !moves[i] && !pinned[i]; ++j)
                if (moves[j] && touches(below[i], below[j]))
                    moves[i] = grew = true;
    }
    return plan;
}

}  // namespace

bool VTQPDFEditPage::FitsAboveFoot(VTQPDFEditArea* grown, const _VTQ_RECT& before, const _VTQ_RECT& after,
                                   bool wasEmpty) const
{
    if (!grown || before.bottom - after.bottom < 0.5f)
        return true;
    const RoomBelow plan = planRoomBelow(m_areas, m_page, grown, before, after);
    // Rounding of typesetting is no crossing; what stood below the limit already may stay there.
    constexpr float kSlack = 0.5f;
    const float limit = plan.foot.limit - kSlack;
    auto crosses = [&](float was, float is) { return was >= limit && is < limit; };
    if (!wasEmpty && crosses(before.bottom, after.bottom))
        return false;
    for (size_t i = 0; i < plan.below.size(); ++i)
        if (plan.moves[i] && crosses(plan.below[i].bottom, plan.below[i].bottom - plan.down))
            return false;
    return true;
}

bool VTQPDFEditPage::MakeRoomBelow(VTQPDFEditArea* grown, const _VTQ_RECT& before, const _VTQ_RECT& after)
{
    // Growth within the noise of typesetting moves nothing.
    const float down = before.bottom - after.bottom;
    if (!grown || down < 0.5f)
        return false;
    const RoomBelow plan = planRoomBelow(m_areas, m_page, grown, before, after);
    const std::vector<Below>& below = plan.below;
    const std::vector<bool>& moves = plan.moves;
    std::vector<VTQPDFEC_MoveObjectsDown::Moved> objects;
    std::vector<fz_rect> rules;  // of what moves: boxes, frames, lines
    for (size_t i = 0; i < below.size(); ++i)
        if (moves[i] && below[i].object && below[i].object->type() == VTQPageObjectPath)
            rules.push_back(below[i].object->bounds);
    std::vector<VTQPDFEditArea*> staying;
    for (const auto& area : m_areas)
        if (area.get() != grown && area->IsTextArea() &&
            std::none_of(below.begin(), below.end(), [&](const Below& b) { return b.area == area.get(); }))
            staying.push_back(area.get());
    std::vector<VTQPDFEC_MoveObjectsDown::MovedText> texts = glyphsOnRules(staying, rules, down);
    bool moved = false;
    for (size_t i = 0; i < below.size(); ++i) {
        const Below& item = below[i];
        if (item.area) {
            const _VTQ_RECT frame = item.area->GetFrame();
            item.area->SetFrame({frame.left, frame.bottom - down, frame.right, frame.top - down}, 1);
            moved = true;
        } else if (moves[i]) {
            // A clip that would cut into the object where it goes moves with it; one that holds
            // it there too (the page's own) stays.
            const fz_rect clip = VTQEditClipBox(*item.object);
            const fz_rect there = fz_translate_rect(item.object->bounds, 0, -down);
            objects.push_back({item.object, !fz_contains_rect(clip, there)});
        }
    }
    if (!objects.empty() || !texts.empty()) {
        auto command = std::make_unique<VTQPDFEC_MoveObjectsDown>(this, std::move(objects), std::move(texts), down);
        command->Redo();
        if (m_undo)
            m_undo->AddCommand(std::move(command));
        moved = true;
    }
    return moved;
}

namespace {

// Lines whose text starts this near start at one edge.
constexpr float kSameEdge = 0.5f;
// The widest indent, in ems, of a paragraph's first line.
constexpr float kMostIndent = 3.0f;
// Faces whose sizes differ by no more than this share of them are of one size.
constexpr float kSameSize = 0.02f;

// Whether a line holds a gap between two glyphs as wide as a tab's: a row of a table, whose
// columns are set apart by more than a word space.
bool hasTabGap(const VTQPDFEditTextSection& section, const VTQPDFEditTextLine& line)
{
    const float em = line.font_size;
    const VTQTextChar* previous = nullptr;
    for (int32_t c = std::max(line.first_char, 0); c <= line.last_char && c < (int32_t)section.chars.size(); ++c) {
        const VTQTextChar& ch = section.chars[(size_t)c];
        if (ch.char_code == -1 || ch.unicode == 32)
            continue;
        if (previous && ch.origin.x - (previous->origin.x + previous->width) > kVTQEditTabGap * em)
            return true;
        previous = &ch;
    }
    return false;
}

// Every paragraph set upright in the text areas, with its block.
template <typename Areas, typename Visit>
void forEachUprightSection(const Areas& areas, Visit visit)
{
    for (const auto& other : areas) {
        VTQPDFEditTextArea* text = other->AsTextArea();
        const VTQPDFEditTextBlock* block = text ? text->GetTextBlock() : nullptr;
        if (!block || block->GetRotation() != 0)
            continue;
        for (int32_t s = 0; s < block->CountSections(); ++s)
            if (block->GetSeciont(s)->rotation == 0)
                visit(block, *block->GetSeciont(s));
    }
}

// Whether a paragraph was wrapped at a measure: two of its lines before the last end at its right
// edge. The lines of a listing or of verse end where their text does, which says nothing of the
// column; the rows of a table end together at its last column, which is no measure either.
bool fillsItsMeasure(const VTQPDFEditTextSection& section)
{
    if (section.lines.size() < 3)
        return false;
    for (size_t l = 0; l + 1 < section.lines.size(); ++l)
        if (hasTabGap(section, section.lines[l]))
            return false;
    float right = -std::numeric_limits<float>::infinity();
    for (size_t l = 0; l + 1 < section.lines.size(); ++l)
        right = std::max(right, section.lines[l].GetFrame().right);
    int32_t atEdge = 0;
    for (size_t l = 0; l + 1 < section.lines.size(); ++l)
        atEdge += right - section.lines[l].GetFrame().right < 1.0f;
    return atEdge >= 2;
}

}  // namespace

float VTQPDFEditPage::GetColumnRight(VTQPDFEditArea* area) const
{
    VTQPDFEditTextArea* text = area ? area->AsTextArea() : nullptr;
    const VTQPDFEditTextBlock* block = text ? text->GetTextBlock() : nullptr;
    if (!block || block->GetRotation() != 0)
        return 0;
    const _VTQ_RECT frame = area->GetFrame();
    std::optional<float> right;
    float nearest = std::numeric_limits<float>::infinity();
    forEachUprightSection(m_areas, [&](const VTQPDFEditTextBlock* b, const VTQPDFEditTextSection& section) {
        const _VTQ_RECT& f = section.frame;
        if (!fillsItsMeasure(section) || std::min(f.right, frame.right) - std::max(f.left, frame.left) <= 0.5f)
            return;
        const float apart = b == block ? -1.0f : std::max({f.bottom - frame.top, frame.bottom - f.top, 0.0f});
        if (apart < nearest)
            nearest = apart, right = f.right;
    });
    // Text beside the area on its right, level with it, starts the next column: the lines end an
    // em short of it. It bounds a measure; without one it is the measure only of a one-line block,
    // which has no width of its own to keep (a longer block keeps its lines' width).
    std::optional<float> beside;
    const float em = block->CountSections() > 0 && !block->GetSeciont(0)->lines.empty()
                         ? block->GetSeciont(0)->lines.front().font_size
                         : 0;
    for (const auto& other : m_areas) {
        if (other.get() == area || !other->IsTextArea())
            continue;
        const _VTQ_RECT f = other->GetFrame();
        if (f.left >= frame.right && std::min(f.top, frame.top) - std::max(f.bottom, frame.bottom) > 0)
            beside = std::min(beside.value_or(f.left), f.left);
    }
    const bool oneLine = block->CountSections() == 0 ||
                         (block->CountSections() == 1 && block->GetSeciont(0)->lines.size() < 2);
    if (beside && (right || oneLine)) {
        const float margin = m_page ? m_page->GetBounds().right - kPageMargin : *beside;
        right = std::min(right.value_or(margin), *beside - em);
    }
    return right ? std::max(*right, frame.right) : 0;
}

namespace {

// Where a line's text starts: its first run, which an indent sets in from the line's origin.
float textLeft(const VTQPDFEditTextLine& line)
{
    float left = line.origin.x;
    if (!line.runs.empty()) {
        left = line.runs.front().origin.x;
        for (const VTQPDFEditTextRun& run : line.runs)
            left = std::min(left, run.origin.x);
    }
    return left;
}

// Where the lines after a paragraph's first start.
float continuationLeft(const VTQPDFEditTextSection& section)
{
    float left = std::numeric_limits<float>::infinity();
    for (size_t l = 1; l < section.lines.size(); ++l)
        if (!section.lines[l].runs.empty())
            left = std::min(left, textLeft(section.lines[l]));
    return left;
}

// Marks that open a list item on their own: bullets, dashes and stars.
bool isBullet(int32_t c)
{
    switch (c) {
    case '-': case '*': case 0x00B7: case 0x2013: case 0x2014: case 0x2022: case 0x2023: case 0x2043:
    case 0x2217: case 0x2219: case 0x25A0: case 0x25A1: case 0x25AA: case 0x25AB: case 0x25B8: case 0x25BA:
    case 0x25CB: case 0x25CF: case 0x25E6: case 0x2713: case 0x2714:
        return true;
    default:
        return false;
    }
}

bool isDigit(int32_t c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(int32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isRomanDigit(int32_t c)
{
    return std::u16string_view(u"ivxlcIVXLC").find((char16_t)c) != std::u16string_view::npos;
}

// Whether a word is a list item's label: a bullet, or a number, a letter or a roman number
// closed by a stop or a parenthesis, or held in parentheses or brackets: "3.", "b)", "(iv)", "[2]".
bool isLabel(const std::vector<int32_t>& word)
{
    if (word.size() < 2)
        return word.size() == 1 && isBullet(word.front());
    const int32_t open = word.front(), close = word.back();
    const bool held = open == '(' || open == '[';
    const bool closed = held ? close == (open == '(' ? ')' : ']') : close == '.' || close == ')';
    if (!closed)
        return false;
    const std::vector<int32_t> body(word.begin() + (held ? 1 : 0), word.end() - 1);
    if (body.empty() || body.size() > 4)
        return false;
    const bool number = std::all_of(body.begin(), body.end(), isDigit) && body.size() <= 3;
    const bool roman = std::all_of(body.begin(), body.end(), isRomanDigit);
    return number || roman || (body.size() == 1 && isLetter(body.front()));
}

// Where the text of a list item starts after its label and the space that follows it; nothing
// when the line does not start with a label, or the label is wider than an indent.
std::optional<float> itemTextLeft(const VTQPDFEditTextSection& section, const VTQPDFEditTextLine& line)
{
    const int32_t last = std::min(line.last_char, (int32_t)section.chars.size() - 1);
    int32_t c = std::max(line.first_char, 0);
    auto space = [&](int32_t i) { return section.chars[(size_t)i].unicode == 32; };
    while (c <= last && space(c))
        ++c;
    if (c > last)
        return std::nullopt;
    const float start = section.chars[(size_t)c].origin.x;
    std::vector<int32_t> label;
    for (; c <= last && !space(c) && label.size() <= 6; ++c)
        label.push_back(section.chars[(size_t)c].unicode);
    if (c > last || !isLabel(label))
        return std::nullopt;
    while (c <= last && space(c))
        ++c;
    if (c > last)
        return std::nullopt;
    const float text = section.chars[(size_t)c].origin.x;
    return text - start <= kMostIndent * line.font_size ? std::optional<float>(text) : std::nullopt;
}

}  // namespace

VTQPDFEditPage::ColumnLines VTQPDFEditPage::GetColumnLines(VTQPDFEditArea* area, int32_t sectionIndex) const
{
    VTQPDFEditTextArea* text = area ? area->AsTextArea() : nullptr;
    const VTQPDFEditTextBlock* block = text ? text->GetTextBlock() : nullptr;
    if (!block || block->GetRotation() != 0 || sectionIndex < 0 || sectionIndex >= block->CountSections())
        return {};
    const VTQPDFEditTextSection& own = *block->GetSeciont(sectionIndex);
    if (own.rotation != 0 || own.lines.size() != 1 || own.lines.front().runs.empty())
        return {};
    // A list item continues under its text, unless the items beside it, which start as it does,
    // continue elsewhere. Those of one list may make one block; another paragraph learns from the
    // column only alone in its block.
    const std::optional<float> itemText = itemTextLeft(own, own.lines.front());
    const bool alone = block->CountSections() == 1;
    if (!alone && !itemText)
        return {};
    const float start = textLeft(own.lines.front());
    const float em = own.lines.front().font_size;
    const _VTQ_RECT frame = alone ? area->GetFrame() : own.frame;
    // The nearest paragraph that starts as this one does, and the nearest such list item, else
    // the nearest one wrapped at the column's measure, whose first line this one's indent may be.
    struct Found {
        float apart = std::numeric_limits<float>::infinity();
        const VTQPDFEditTextSection* section = nullptr;
    } alike, item, measure;
    forEachUprightSection(m_areas, [&](const VTQPDFEditTextBlock*, const VTQPDFEditTextSection& section) {
        const _VTQ_RECT& f = section.frame;
        if (&section == &own || section.lines.size() < 2 || section.lines.front().runs.empty() ||
            std::min(f.right, frame.right) - std::max(f.left, frame.left) <= 0.5f)
            return;
        const float left = continuationLeft(section);
        const float apart = std::max({f.bottom - frame.top, frame.bottom - f.top, 0.0f});
        const bool startsAlike = std::fabs(textLeft(section.lines.front()) - start) <= kSameEdge;
        if (startsAlike && itemText && itemTextLeft(section, section.lines.front()) && apart < item.apart)
            item = {apart, &section};
        Found& found = startsAlike ? alike : measure;
        if (&found == &measure &&
            (!fillsItsMeasure(section) || !(left < start - kSameEdge) || start - left > kMostIndent * em))
            return;
        if (apart < found.apart)
            found = {apart, &section};
    });
    // Another paragraph that starts alike decides also when its lines hang under its text: the
    // one-line paragraph then continues where its first line starts.
    const VTQPDFEditTextSection* near = item.section ? item.section : alike.section ? alike.section : measure.section;
    ColumnLines lines;
    if (itemText) {
        if (const float left = item.section ? continuationLeft(*item.section) : *itemText;
            std::fabs(left - start) > kSameEdge)
            lines.left = left;
    } else if (near) {
        if (const float left = continuationLeft(*near); left < start - kSameEdge)
            lines.left = left;
    }
    if (!near)
        return lines;
    // Lines of another size are set at a leading of their own.
    if (std::fabs(near->lines.front().font_size - em) <= kSameSize * em)
        lines.leading = near->line_leading;
    return lines;
}

VTQPDFEditArea* VTQPDFEditPage::GetEditAreaAtPos(float x, float y) const
{
    for (size_t i = m_areas.size(); i-- > 0;)
        if (PointInRect(m_areas[i]->GetFrame(), {x, y}))
            return m_areas[i].get();
    return nullptr;
}

bool VTQPDFEditPage::CanUndo() const
{
    return m_undo && m_undo->CanUndo();
}

bool VTQPDFEditPage::CanRedo() const
{
    return m_undo && m_undo->CanRedo();
}

VTQPDFEditUndoResult VTQPDFEditPage::Undo()
{
    if (!m_undo)
        return {};
    VTQPDFEditUndoResult result = m_undo->Undo();
    result.page_index = GetPageIndex(m_page);
    return result;
}

VTQPDFEditUndoResult VTQPDFEditPage::Redo()
{
    if (!m_undo)
        return {};
    VTQPDFEditUndoResult result = m_undo->Redo();
    result.page_index = GetPageIndex(m_page);
    return result;
}

void VTQPDFEditPage::AddUndoCommand(std::unique_ptr<VTQPDFEditCommand> command)
{
    if (m_undo)
        m_undo->AddCommand(std::move(command));
}

bool VTQPDFEditPage::DoSomethingAfterEnd() const
{
    return m_undo && m_undo->IsModified();
}

std::vector<std::string> VTQPDFEditPage::GetNativeTrueTypeFont() const
{
    VTQPDFEditFontMap* map = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    return map ? map->GetFontNamelist() : std::vector<std::string>();
}

std::string VTQPDFEditPage::GetSysFontNameFromPSName(const std::string& name) const
{
    VTQPDFEditFontMap* map = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    return map ? map->GetSysFontNameFromPSName(name) : name;
}

int VTQPDFEditPage::GetPageIndexFromDoc() const
{
    return GetPageIndex(m_page);
}

void VTQPDFEditPage::CleanUnusedFont()
{
    VTQPDFEditFontMap* map = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    fz_context* ctx = vtq::ctx();
    if (!map || !ctx || !m_page || !m_page->IsValid())
        return;
    std::vector<int> used;
    for (auto& area : m_areas)
        if (area->IsTextArea() && area->AsTextArea()->GetTextBlock())
            ContainFontIndex(used, area->AsTextArea()->GetTextBlock()->GetFontIndexArray());
    std::vector<int> drop;
    for (int32_t i = 0; i < map->CountFonts(); ++i) {
        int number = map->FontObjectNumber(i);
        if (number > 0 && !InFontArray(used, number))
            FontIndexContain(drop, number);
    }
    if (drop.empty())
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* fonts = pdf_dict_get(ctx, pdf_dict_get_inheritable(ctx, m_page->GetPageDict(), PDF_NAME(Resources)), PDF_NAME(Font));
        for (int i = pdf_dict_len(ctx, fonts) - 1; i >= 0; --i)
            if (InFontArray(drop, pdf_to_num(ctx, pdf_dict_get_val(ctx, fonts, i))))
                pdf_dict_del(ctx, fonts, pdf_dict_get_key(ctx, fonts, i));
    });
}

void VTQPDFEditPage::AnalyzeTextMarkUpElement()
{
    if (!m_page || !m_page->IsValid())
        return;
    const int count = m_page->GetAnnotCount();
    for (int index = 0; index < count; ++index) {
        VTQPDFAnnotation annotation(m_page, index);
        const int type = annotation.GetType();
        const bool redact = type == VTQ_ANNOTATION_REDACT;
        if (!annotation.IsValid() || !((type >= VTQ_ANNOTATION_HIGHLIGHT && type <= VTQ_ANNOTATION_STRIKEOUT) || redact))
            continue;
        std::vector<_VTQ_RECT> rects;
        VTQ_Point2Rect(rects, annotation.GetQuadPoints());
        if (rects.empty())
            continue;
        const int areas = EditAreaCount();
        for (int a = 0; a < areas; ++a) {
            VTQPDFEditArea* base = GetEditArea(a);
            if (!base || !base->IsTextArea())
                continue;
            VTQPDFEditTextArea* area = base->AsTextArea();
            VTQPDFEditTextBlock* block = area->GetTextBlock();
            std::vector<int32_t> caught;
            std::vector<_VTQ_POINT> quads;
            VTQPDFEditCharPlace first = VTQPDFEditCharPlace::none(), last = VTQPDFEditCharPlace::none();
            for (const _VTQ_RECT& r : rects) {
                bool any = false;
                int32_t before = 0;
                for (int32_t s = 0; s < block->CountSections(); ++s) {
                    const VTQPDFEditTextSection& section = *block->GetSeciont(s);
                    for (int32_t c = 0; c < (int32_t)section.chars.size(); ++c) {
                        VTQPDFEditCharPlace place(s, 0, 0, c);
                        section.UpdateCharPlace(place);
                        const _VTQ_RECT& box = section.chars[(size_t)c].char_box;
                        float cx = (box.left + box.right) * 0.5f, cy = (box.bottom + box.top) * 0.5f;
                        if (!(r.left < cx && cx < r.right && r.bottom < cy && cy < r.top))
                            continue;
                        caught.push_back(before + c);
                        if (first.isNone())
                            first = place;
                        last = place;
                        any = true;
                    }
                    before += (int32_t)section.chars.size();
                }
                if (any)
                    for (_VTQ_POINT p : {_VTQ_POINT {r.left, r.top}, _VTQ_POINT {r.right, r.top}, _VTQ_POINT {r.left, r.bottom},
                                         _VTQ_POINT {r.right, r.bottom}})
                        quads.push_back(p);
            }
            if (caught.empty())
                continue;
            VTQPDFEditCharRange range(block->GetPrevCharPlace(first), last);
            range.Normalize();
            _VTQPDFEditAnnotMarkup record;
            record.char_range = area->RefreshRange(range);
            record.index_pairs = {caught.front(), caught.back()};
            record.annot_index = index;
            record.quad_points = std::move(quads);
            (redact ? area->GetMarkup().redactions : area->GetMarkup().text_markups).push_back(std::move(record));
        }
    }
}

bool PointInRect(const _VTQ_RECT& rect, _VTQ_POINT point)
{
    return rect.left <= point.x && point.x <= rect.right && rect.bottom <= point.y && point.y <= rect.top;
}

void FontIndexContain(std::vector<int>& list, int value)
{
    if (!InFontArray(list, value))
        list.push_back(value);
}

bool InFontArray(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

void ContainFontIndex(std::vector<int>& list, const std::vector<int>& values)
{
    for (int value : values)
        FontIndexContain(list, value);
}

int InFontNum(const std::vector<int>& list, int value)
{
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : (int)(it - list.begin());
}

int VTQ_Point2Rect(std::vector<_VTQ_RECT>& rects, const std::vector<_VTQ_POINT>& points)
{
    for (size_t i = 0; i + 4 <= points.size(); i += 4) {
        _VTQ_RECT r {points[i].x, points[i].y, points[i].x, points[i].y};
        for (size_t k = i; k < i + 4; ++k) {
            r.left = std::min(r.left, points[k].x), r.right = std::max(r.right, points[k].x);
            r.bottom = std::min(r.bottom, points[k].y), r.top = std::max(r.top, points[k].y);
        }
        rects.push_back(r);
    }
    return 0;
}

_VTQ_RECT ContainPageRect(const _VTQ_RECT& page, _VTQ_RECT r)
{
    auto fit = [](float& low, float& high, float pageLow, float pageHigh) {
        if (high > pageHigh && low < pageLow) {
            low = pageLow, high = pageHigh;
        } else if (high > pageHigh) {
            float over = high - pageHigh;
            high -= over, low -= over;
            if (low < pageLow)
                low = pageLow;
        } else if (low < pageLow) {
            float over = pageLow - low;
            low += over, high += over;
            if (high > pageHigh)
                high = pageHigh;
        }
    };
    fit(r.bottom, r.top, page.bottom, page.top);
    fit(r.left, r.right, page.left, page.right);
    return r;
}
