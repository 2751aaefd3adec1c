#include "fonttables/SubsetPageFunctions.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFCreator.h"
#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <random>
#include <vector>

using vtq::guarded;

std::string GeneratePrefix() {
    std::random_device device("/dev/urandom");
    std::mt19937 engine(device());
    std::uniform_int_distribution<int> letter(0, 25);
    std::string tag;
    for (int i = 0; i < 6; ++i) tag += char('A' + letter(engine));
    return tag;
}

namespace {

// The engine's change mark of a dictionary: its own modified flag, or, for one that is an object
// of the document, that the document holds a changed version of that object.
bool changed(fz_context* ctx, pdf_document* document, pdf_obj* dict) {
    if (pdf_obj_is_dirty(ctx, dict)) return true;
    int num = pdf_obj_parent_num(ctx, dict);
    return document && num > 0 && VTQPDFCreator::ObjectChanged(document, num);
}

}  // namespace

bool IsDirtyPage(VTQPDFPage* page) {
    fz_context* ctx = vtq::ctx();
    pdf_obj* dict = page ? page->GetPageDict() : nullptr;
    if (!ctx || !dict) return false;
    pdf_document* document = page->GetPDFDocument();
    if (changed(ctx, document, dict)) return true;
    pdf_obj* volatile resources = nullptr;
    if (!guarded(ctx, [&] {
            resources = pdf_resolve_indirect(ctx, pdf_dict_get_inheritable(ctx, dict, PDF_NAME(Resources)));
        }))
        return false;
    if (!pdf_is_dict(ctx, resources)) return false;
    return VTQPDFCreator::ObjectIsDirty(resources) || changed(ctx, document, resources);
}

namespace {

// One item of a text object as the subsetting walk counts them: a character, or the kerning
// marker that stands for the TJ adjustment written before a character. This is the one place
// where item indexes meet the engine's characters.
struct TextItem {
    size_t character;
    bool marker;
};

std::vector<TextItem> textItems(const VTQTextObject& text) {
    std::vector<TextItem> items;
    items.reserve(text.chars.size());
    for (size_t i = 0; i < text.chars.size(); ++i) {
        if (text.chars[i].kerningBefore != 0) items.push_back({i, true});
        items.push_back({i, false});
    }
    return items;
}

// Where a character starts along the baseline, in the text space of the object's first
// character (horizontal scaling applied).
float baselineOffset(const VTQTextObject& text, const VTQTextGlyph& ch) {
    fz_matrix toText = fz_invert_matrix(fz_concat(text.textMatrix, text.matrix));
    return fz_transform_point(ch.origin, toText).x;
}

// Removes the characters before `first`, moving the text's origin to where `first` starts.
void startAt(VTQTextObject& text, size_t first) {
    float offset = baselineOffset(text, text.chars[first]);
    text.textMatrix = fz_pre_translate(text.textMatrix, offset, 0);
    text.textLineMatrix = text.textMatrix;
    text.chars.erase(text.chars.begin(), text.chars.begin() + long(first));
    text.chars.front().kerningBefore = 0;
}

}  // namespace

int DeleteTexts(VTQTextObject* text, int start, int count) {
    if (!text) return -1;
    std::vector<TextItem> items = textItems(*text);
    const int n = int(items.size());
    if (count < 1 || start < 0 || start > n - count) return -1;
    text->dirty = true;
    if (count == n) {
        text->chars.clear();
        return 0;
    }
    // The characters whose own items lie in the run; markers in the run only change kerning.
    size_t firstRemoved = text->chars.size(), endRemoved = 0;
    for (int i = start; i < start + count; ++i) {
        if (items[size_t(i)].marker) continue;
        firstRemoved = std::min(firstRemoved, items[size_t(i)].character);
        endRemoved = items[size_t(i)].character + 1;
    }
    const bool removesCharacters = firstRemoved < endRemoved;

    if (start == 0) {
        startAt(*text, removesCharacters ? endRemoved : items[size_t(count)].character);
        return -1;
    }
    if (start + count == n) {
        text->chars.erase(text->chars.begin() + long(firstRemoved), text->chars.end());
        return start - 1;
    }
    int p = 0;
    for (int i = start - 1; i >= 1; --i) {
        if (!items[size_t(i)].marker) {
            p = i;
            break;
        }
    }
    if (!removesCharacters) return p + 1;  // only kerning went: the layout stays as it is
    if (firstRemoved == 0) {
        // Nothing but markers before the run: it is a leading run after all.
        startAt(*text, endRemoved);
        return -1;
    }
    // The marker in front of the first character kept after the run makes up for what was
    // removed, so that character stays where it was drawn.
    const VTQTextGlyph& before = text->chars[firstRemoved - 1];
    const VTQTextGlyph& after = text->chars[endRemoved];
    const VTQTextState& ts = text->textState;
    float a = baselineOffset(*text, before), b = baselineOffset(*text, after);
    float wordSpace = (before.code == 32 && before.codeBytes == 1) ? ts.wordSpace : 0;
    float scale = ts.scale != 0 ? ts.scale : 1;
    float kerning = ts.size != 0 ? (ts.charSpace + before.width + wordSpace - (b - a) / scale) / ts.size * 1000 : 0;
    text->chars.erase(text->chars.begin() + long(firstRemoved), text->chars.begin() + long(endRemoved));
    text->chars[firstRemoved].kerningBefore = kerning;
    return p + 1;
}

namespace {

// The direct dictionary under `key` in `parent`, copied into `parent` first when it is shared
// (an indirect object other holders may use); null when there is none.
pdf_obj* ownDictionary(fz_context* ctx, pdf_obj* parent, pdf_obj* key) {
    pdf_obj* current = pdf_dict_get(ctx, parent, key);
    if (!pdf_is_dict(ctx, current)) return nullptr;
    if (!pdf_is_indirect(ctx, current)) return current;
    pdf_obj* copy = pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, current));
    fz_try(ctx) { pdf_dict_put(ctx, parent, key, copy); }
    fz_always(ctx) { pdf_drop_obj(ctx, copy); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return pdf_dict_get(ctx, parent, key);
}

void removeFonts(fz_context* ctx, pdf_obj* holder, const std::set<int>& fontObjectNumbers) {
    pdf_obj* resources = pdf_dict_get(ctx, holder, PDF_NAME(Resources));
    pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    if (!pdf_is_dict(ctx, fonts)) return;
    std::vector<pdf_obj*> keys;
    for (int i = 0, n = pdf_dict_len(ctx, fonts); i < n; ++i) {
        pdf_obj* value = pdf_dict_get_val(ctx, fonts, i);
        if (pdf_is_dict(ctx, value) && fontObjectNumbers.count(pdf_to_num(ctx, value)))
            keys.push_back(pdf_dict_get_key(ctx, fonts, i));
    }
    if (keys.empty()) return;
    std::vector<pdf_obj*> kept;
    for (pdf_obj* key : keys) kept.push_back(pdf_keep_obj(ctx, key));
    fz_try(ctx) {
        pdf_obj* ownResources = ownDictionary(ctx, holder, PDF_NAME(Resources));
        pdf_obj* ownFonts = ownResources ? ownDictionary(ctx, ownResources, PDF_NAME(Font)) : nullptr;
        for (pdf_obj* key : kept)
            if (ownFonts) pdf_dict_del(ctx, ownFonts, key);
    }
    fz_always(ctx) {
        for (pdf_obj* key : kept) pdf_drop_obj(ctx, key);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

bool existReplaceFont(fz_context* ctx, pdf_obj* holder, const VTQPageObjectList& objects,
                      const std::set<int>& fontObjectNumbers, const std::set<const VTQTextObject*>& texts) {
    bool result = false;
    for (const auto& object : objects) {
        if (result) break;
        if (object->type() == VTQPageObjectForm) {
            auto* form = static_cast<VTQFormObject*>(object.get());
            result = existReplaceFont(ctx, form->xobject, form->objects, fontObjectNumbers, texts);
        } else if (object->type() == VTQPageObjectText &&
                   texts.count(static_cast<const VTQTextObject*>(object.get()))) {
            result = true;
        }
    }
    if (result && holder) guarded(ctx, [&] { removeFonts(ctx, holder, fontObjectNumbers); });
    return result;
}

}  // namespace

bool ExistReplaceFont(VTQPDFPage* page, const std::set<int>& fontObjectNumbers,
                      const std::set<const VTQTextObject*>& texts) {
    fz_context* ctx = vtq::ctx();
    if (!page || !ctx) return false;
    page->ParseContent();
    return existReplaceFont(ctx, page->GetPageDict(), page->GetObjects(), fontObjectNumbers, texts);
}

bool ExistReplaceFont(VTQFormObject* form, const std::set<int>& fontObjectNumbers,
                      const std::set<const VTQTextObject*>& texts) {
    fz_context* ctx = vtq::ctx();
    if (!form || !ctx) return false;
    return existReplaceFont(ctx, form->xobject, form->objects, fontObjectNumbers, texts);
}
