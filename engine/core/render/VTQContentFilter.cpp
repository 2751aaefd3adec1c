#include "core/render/VTQContentFilter.h"

#include "core/layers/LayerSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

constexpr int kMaxFormDepth = 32;

struct TextGState {
    int render = 0;
    bool font = false;
};

struct Filter {
    pdf_processor super;
    pdf_processor* out = nullptr;
    pdf_document* doc = nullptr;
    const VTQContentFilterOptions* options = nullptr;
    pdf_obj* merged = nullptr;  // the resources of the filtered stream

    int objectIndex = 0;
    int depth = 0;
    std::vector<int> counters;  // objects met so far at each depth
    std::vector<TextGState> stack;
    TextGState gs;
    std::vector<bool> marks;  // per open marked-content sequence: does it hide
    int hiddenMarks = 0;
    std::vector<pdf_obj*> forms;  // forms being followed, for loops
    std::vector<pdf_obj*> formResources;
    std::vector<std::string> prefixes;
    int formSerial = 0;

    bool hidden() const { return hiddenMarks > 0; }

    // Whether the next top-level object is painted; counts it.
    bool takeObject()
    {
        if ((int)counters.size() <= depth)
            counters.resize(depth + 1, 0);
        ++counters[depth];
        if (depth > 0)
            return !hidden();
        int index = objectIndex++;
        bool keep = !options->keepObject || options->keepObject(index);
        return keep && !hidden();
    }

    bool groupListed(fz_context* ctx, pdf_obj* group) const
    {
        int num = vtq::layers::objectNumber(ctx, doc, group);
        if (num <= 0)
            return false;
        const auto& list = options->layerGroups;
        return std::find(list.begin(), list.end(), num) != list.end();
    }

    // Resource names of a followed form are entered in the merged resources with a prefix.
    const char* rename(fz_context* ctx, pdf_obj* category, const char* name, std::string& storage) const
    {
        if (depth == 0 || !name || prefixes.empty())
            return name;
        pdf_obj* dict = pdf_dict_get(ctx, formResources.back(), category);
        if (!pdf_dict_gets(ctx, dict, name))
            return name;
        storage = prefixes.back() + name;
        return storage.c_str();
    }

    void mergeResources(fz_context* ctx, pdf_obj* resources, const std::string& prefix)
    {
        pdf_obj* categories[] = {PDF_NAME(Font), PDF_NAME(XObject), PDF_NAME(ExtGState), PDF_NAME(ColorSpace),
                                 PDF_NAME(Pattern), PDF_NAME(Shading), PDF_NAME(Properties)};
        for (pdf_obj* category : categories) {
            pdf_obj* from = pdf_dict_get(ctx, resources, category);
            int n = pdf_dict_len(ctx, from);
            if (n == 0)
                continue;
            pdf_obj* into = pdf_dict_get(ctx, merged, category);
            if (!pdf_is_dict(ctx, into))
                into = pdf_dict_put_dict(ctx, merged, category, n);
            for (int i = 0; i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, from, i);
                if (!pdf_is_name(ctx, key))
                    continue;
                std::string name = prefix + pdf_to_name(ctx, key);
                pdf_dict_puts(ctx, into, name.c_str(), pdf_dict_get_val(ctx, from, i));
            }
        }
    }

    void followForm(fz_context* ctx, pdf_obj* form, pdf_obj* pageResources,
                    const std::function<void()>& replacement = nullptr);
};

Filter* F(pdf_processor* p) { return reinterpret_cast<Filter*>(p); }
pdf_processor* O(pdf_processor* p) { return F(p)->out; }

void Filter::followForm(fz_context* ctx, pdf_obj* form, pdf_obj* pageResources,
                        const std::function<void()>& replacement)
{
    pdf_obj* resolved = pdf_resolve_indirect(ctx, form);
    if (!resolved || (int)forms.size() >= kMaxFormDepth ||
        std::find(forms.begin(), forms.end(), resolved) != forms.end())
        return;
    // A form that carries its own group is shown like content marked with it.
    pdf_obj* oc = pdf_dict_get(ctx, resolved, PDF_NAME(OC));
    if (oc && !groupListed(ctx, oc))
        return;
    fz_matrix m = pdf_xobject_matrix(ctx, resolved);
    fz_rect bbox = pdf_xobject_bbox(ctx, resolved);
    pdf_obj* resources = pdf_xobject_resources(ctx, resolved);
    if (!resources)
        resources = pageResources;
    std::string prefix = "OrloF" + std::to_string(++formSerial) + "_";
    mergeResources(ctx, resources, prefix);

    out->op_q(ctx, out);
    out->op_cm(ctx, out, m.a, m.b, m.c, m.d, m.e, m.f);
    out->op_re(ctx, out, bbox.x0, bbox.y0, bbox.x1 - bbox.x0, bbox.y1 - bbox.y0);
    out->op_W(ctx, out);
    out->op_n(ctx, out);

    if (replacement) {
        replacement();
        out->op_Q(ctx, out);
        return;
    }
    std::vector<TextGState> savedStack = std::move(stack);
    stack.clear();
    TextGState savedGs = gs;
    size_t savedMarks = marks.size();
    counters.resize(depth + 1);
    counters.push_back(0);
    forms.push_back(resolved);
    formResources.push_back(resources);
    prefixes.push_back(prefix);
    ++depth;
    fz_try(ctx) {
        // The stream is opened through its reference: a resolved stream has no number to read by.
        pdf_process_contents(ctx, &super, doc, resources, form, nullptr);
    }
    fz_always(ctx) {
        --depth;
        counters.resize(depth + 1);
        prefixes.pop_back();
        formResources.pop_back();
        forms.pop_back();
        while (marks.size() > savedMarks) {
            if (marks.back())
                --hiddenMarks;
            marks.pop_back();
        }
        // Unbalanced saves inside the form are closed so that the form's own Q ends it.
        for (size_t i = 0; i < stack.size(); ++i)
            out->op_Q(ctx, out);
        stack = std::move(savedStack);
        gs = savedGs;
    }
    fz_catch(ctx) {
        // What the form painted before the error stays, as a viewer shows it.
    }
    out->op_Q(ctx, out);
}

void paintPath(fz_context* ctx, pdf_processor* p, void (*pdf_processor::*op)(fz_context*, pdf_processor*))
{
    Filter* f = F(p);
    if (f->takeObject())
        (f->out->*op)(ctx, f->out);
    else
        f->out->op_n(ctx, f->out);
}

// Shows text; left-out text is shown invisibly, so that it still moves the text position and
// still adds to a text clip.
template <typename Show>
void showText(fz_context* ctx, pdf_processor* p, bool createsObject, Show&& show)
{
    Filter* f = F(p);
    bool paint = true;
    bool counted = createsObject && f->gs.font;
    if (counted)
        paint = f->takeObject() && !f->options->noText && !f->options->pathsOnly;
    else if (f->options->noText || f->options->pathsOnly || f->hidden())
        paint = false;
    if (paint) {
        show();
        return;
    }
    int render = f->gs.render;
    f->out->op_Tr(ctx, f->out, render >= 4 ? 7 : 3);
    show();
    f->out->op_Tr(ctx, f->out, render);
}

bool markedContentPassesThrough(pdf_processor* p) { return !F(p)->options->layerFilter; }

void install(pdf_processor* p)
{
    p->op_w = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_w(c, O(p), v); };
    p->op_j = [](fz_context* c, pdf_processor* p, int v) { O(p)->op_j(c, O(p), v); };
    p->op_J = [](fz_context* c, pdf_processor* p, int v) { O(p)->op_J(c, O(p), v); };
    p->op_M = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_M(c, O(p), v); };
    p->op_d = [](fz_context* c, pdf_processor* p, pdf_obj* a, float ph) { O(p)->op_d(c, O(p), a, ph); };
    p->op_ri = [](fz_context* c, pdf_processor* p, const char* v) { O(p)->op_ri(c, O(p), v); };
    p->op_i = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_i(c, O(p), v); };
    p->op_gs_begin = [](fz_context* c, pdf_processor* p, const char* name, pdf_obj* gs) {
        std::string s;
        O(p)->op_gs_begin(c, O(p), F(p)->rename(c, PDF_NAME(ExtGState), name, s), gs);
    };
    p->op_gs_BM = [](fz_context* c, pdf_processor* p, const char* v) { if (O(p)->op_gs_BM) O(p)->op_gs_BM(c, O(p), v); };
    p->op_gs_ca = [](fz_context* c, pdf_processor* p, float v) { if (O(p)->op_gs_ca) O(p)->op_gs_ca(c, O(p), v); };
    p->op_gs_CA = [](fz_context* c, pdf_processor* p, float v) { if (O(p)->op_gs_CA) O(p)->op_gs_CA(c, O(p), v); };
    p->op_gs_SMask = [](fz_context* c, pdf_processor* p, pdf_obj* sm, pdf_obj* res, float* bc, int lum) {
        if (O(p)->op_gs_SMask) O(p)->op_gs_SMask(c, O(p), sm, res, bc, lum);
    };
    p->op_gs_end = [](fz_context* c, pdf_processor* p) { if (O(p)->op_gs_end) O(p)->op_gs_end(c, O(p)); };
    p->op_gs_OP = [](fz_context* c, pdf_processor* p, int v) { if (O(p)->op_gs_OP) O(p)->op_gs_OP(c, O(p), v); };
    p->op_gs_op = [](fz_context* c, pdf_processor* p, int v) { if (O(p)->op_gs_op) O(p)->op_gs_op(c, O(p), v); };
    p->op_gs_OPM = [](fz_context* c, pdf_processor* p, int v) { if (O(p)->op_gs_OPM) O(p)->op_gs_OPM(c, O(p), v); };
    p->op_gs_UseBlackPtComp = [](fz_context* c, pdf_processor* p, pdf_obj* v) {
        if (O(p)->op_gs_UseBlackPtComp) O(p)->op_gs_UseBlackPtComp(c, O(p), v);
    };

    p->op_q = [](fz_context* c, pdf_processor* p) {
        F(p)->stack.push_back(F(p)->gs);
        O(p)->op_q(c, O(p));
    };
    p->op_Q = [](fz_context* c, pdf_processor* p) {
        Filter* f = F(p);
        // A restore without a save inside a followed form would end the form's own save.
        if (f->stack.empty() && f->depth > 0)
            return;
        if (!f->stack.empty()) {
            f->gs = f->stack.back();
            f->stack.pop_back();
        }
        O(p)->op_Q(c, O(p));
    };
    p->op_cm = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d, float e, float f) {
        O(p)->op_cm(c, O(p), a, b, cc, d, e, f);
    };

    p->op_m = [](fz_context* c, pdf_processor* p, float x, float y) { O(p)->op_m(c, O(p), x, y); };
    p->op_l = [](fz_context* c, pdf_processor* p, float x, float y) { O(p)->op_l(c, O(p), x, y); };
    p->op_c = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d, float e, float f) {
        O(p)->op_c(c, O(p), a, b, cc, d, e, f);
    };
    p->op_v = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d) { O(p)->op_v(c, O(p), a, b, cc, d); };
    p->op_y = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d) { O(p)->op_y(c, O(p), a, b, cc, d); };
    p->op_h = [](fz_context* c, pdf_processor* p) { O(p)->op_h(c, O(p)); };
    p->op_re = [](fz_context* c, pdf_processor* p, float x, float y, float w, float h) { O(p)->op_re(c, O(p), x, y, w, h); };

    p->op_S = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_S); };
    p->op_s = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_s); };
    p->op_F = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_F); };
    p->op_f = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_f); };
    p->op_fstar = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_fstar); };
    p->op_B = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_B); };
    p->op_Bstar = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_Bstar); };
    p->op_b = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_b); };
    p->op_bstar = [](fz_context* c, pdf_processor* p) { paintPath(c, p, &pdf_processor::op_bstar); };
    p->op_n = [](fz_context* c, pdf_processor* p) { O(p)->op_n(c, O(p)); };
    p->op_W = [](fz_context* c, pdf_processor* p) { O(p)->op_W(c, O(p)); };
    p->op_Wstar = [](fz_context* c, pdf_processor* p) { O(p)->op_Wstar(c, O(p)); };

    p->op_BT = [](fz_context* c, pdf_processor* p) { O(p)->op_BT(c, O(p)); };
    p->op_ET = [](fz_context* c, pdf_processor* p) { O(p)->op_ET(c, O(p)); };
    p->op_Tc = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_Tc(c, O(p), v); };
    p->op_Tw = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_Tw(c, O(p), v); };
    p->op_Tz = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_Tz(c, O(p), v); };
    p->op_TL = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_TL(c, O(p), v); };
    p->op_Tf = [](fz_context* c, pdf_processor* p, const char* name, pdf_font_desc* font, float size) {
        F(p)->gs.font = font && font->encoding;
        std::string s;
        O(p)->op_Tf(c, O(p), F(p)->rename(c, PDF_NAME(Font), name, s), font, size);
    };
    p->op_Tr = [](fz_context* c, pdf_processor* p, int v) {
        F(p)->gs.render = v;
        O(p)->op_Tr(c, O(p), v);
    };
    p->op_Ts = [](fz_context* c, pdf_processor* p, float v) { O(p)->op_Ts(c, O(p), v); };
    p->op_Td = [](fz_context* c, pdf_processor* p, float x, float y) { O(p)->op_Td(c, O(p), x, y); };
    p->op_TD = [](fz_context* c, pdf_processor* p, float x, float y) { O(p)->op_TD(c, O(p), x, y); };
    p->op_Tm = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d, float e, float f) {
        O(p)->op_Tm(c, O(p), a, b, cc, d, e, f);
    };
    p->op_Tstar = [](fz_context* c, pdf_processor* p) { O(p)->op_Tstar(c, O(p)); };
    p->op_TJ = [](fz_context* c, pdf_processor* p, pdf_obj* array) {
        bool any = false;
        int n = pdf_array_len(c, array);
        for (int i = 0; i < n && !any; ++i) {
            pdf_obj* item = pdf_array_get(c, array, i);
            any = pdf_is_string(c, item) && pdf_to_str_len(c, item) > 0;
        }
        showText(c, p, any, [&] { O(p)->op_TJ(c, O(p), array); });
    };
    p->op_Tj = [](fz_context* c, pdf_processor* p, char* s, size_t len) {
        showText(c, p, len > 0, [&] { O(p)->op_Tj(c, O(p), s, len); });
    };
    p->op_squote = [](fz_context* c, pdf_processor* p, char* s, size_t len) {
        showText(c, p, len > 0, [&] { O(p)->op_squote(c, O(p), s, len); });
    };
    p->op_dquote = [](fz_context* c, pdf_processor* p, float aw, float ac, char* s, size_t len) {
        showText(c, p, len > 0, [&] { O(p)->op_dquote(c, O(p), aw, ac, s, len); });
    };
    p->op_d0 = [](fz_context* c, pdf_processor* p, float a, float b) { O(p)->op_d0(c, O(p), a, b); };
    p->op_d1 = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d, float e, float f) {
        O(p)->op_d1(c, O(p), a, b, cc, d, e, f);
    };

    p->op_CS = [](fz_context* c, pdf_processor* p, const char* name, fz_colorspace* cs) {
        std::string s;
        O(p)->op_CS(c, O(p), F(p)->rename(c, PDF_NAME(ColorSpace), name, s), cs);
    };
    p->op_cs = [](fz_context* c, pdf_processor* p, const char* name, fz_colorspace* cs) {
        std::string s;
        O(p)->op_cs(c, O(p), F(p)->rename(c, PDF_NAME(ColorSpace), name, s), cs);
    };
    p->op_SC_pattern = [](fz_context* c, pdf_processor* p, const char* name, pdf_pattern* pat, int n, float* v) {
        std::string s;
        O(p)->op_SC_pattern(c, O(p), F(p)->rename(c, PDF_NAME(Pattern), name, s), pat, n, v);
    };
    p->op_sc_pattern = [](fz_context* c, pdf_processor* p, const char* name, pdf_pattern* pat, int n, float* v) {
        std::string s;
        O(p)->op_sc_pattern(c, O(p), F(p)->rename(c, PDF_NAME(Pattern), name, s), pat, n, v);
    };
    p->op_SC_shade = [](fz_context* c, pdf_processor* p, const char* name, fz_shade* sh) {
        std::string s;
        O(p)->op_SC_shade(c, O(p), F(p)->rename(c, PDF_NAME(Pattern), name, s), sh);
    };
    p->op_sc_shade = [](fz_context* c, pdf_processor* p, const char* name, fz_shade* sh) {
        std::string s;
        O(p)->op_sc_shade(c, O(p), F(p)->rename(c, PDF_NAME(Pattern), name, s), sh);
    };
    p->op_SC_color = [](fz_context* c, pdf_processor* p, int n, float* v) { O(p)->op_SC_color(c, O(p), n, v); };
    p->op_sc_color = [](fz_context* c, pdf_processor* p, int n, float* v) { O(p)->op_sc_color(c, O(p), n, v); };
    p->op_G = [](fz_context* c, pdf_processor* p, float g) { O(p)->op_G(c, O(p), g); };
    p->op_g = [](fz_context* c, pdf_processor* p, float g) { O(p)->op_g(c, O(p), g); };
    p->op_RG = [](fz_context* c, pdf_processor* p, float r, float g, float b) { O(p)->op_RG(c, O(p), r, g, b); };
    p->op_rg = [](fz_context* c, pdf_processor* p, float r, float g, float b) { O(p)->op_rg(c, O(p), r, g, b); };
    p->op_K = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d) { O(p)->op_K(c, O(p), a, b, cc, d); };
    p->op_k = [](fz_context* c, pdf_processor* p, float a, float b, float cc, float d) { O(p)->op_k(c, O(p), a, b, cc, d); };

    p->op_BI = [](fz_context* c, pdf_processor* p, fz_image* image, const char* csName) {
        if (!F(p)->takeObject() || F(p)->options->pathsOnly)
            return;
        std::string s;
        O(p)->op_BI(c, O(p), image, F(p)->rename(c, PDF_NAME(ColorSpace), csName, s));
    };
    p->op_sh = [](fz_context* c, pdf_processor* p, const char* name, fz_shade* shade) {
        if (!F(p)->takeObject() || F(p)->options->pathsOnly)
            return;
        std::string s;
        O(p)->op_sh(c, O(p), F(p)->rename(c, PDF_NAME(Shading), name, s), shade);
    };
    p->op_Do_image = [](fz_context* c, pdf_processor* p, const char* name, fz_image* image) {
        if (!F(p)->takeObject() || F(p)->options->pathsOnly)
            return;
        std::string s;
        O(p)->op_Do_image(c, O(p), F(p)->rename(c, PDF_NAME(XObject), name, s), image);
    };
    p->op_Do_form = [](fz_context* c, pdf_processor* p, const char* name, pdf_obj* form, pdf_obj* res) {
        Filter* f = F(p);
        if (!f->takeObject())
            return;
        if (f->options->formHook) {
            std::vector<int> place;
            for (int d = 0; d <= f->depth; ++d)
                place.push_back(f->counters[d] - 1);
            auto action = f->options->formHook(place, nullptr);
            if (action == VTQContentFilterOptions::kDrop)
                return;
            if (action == VTQContentFilterOptions::kReplace) {
                const auto& hook = f->options->formHook;
                f->followForm(c, form, res, [&] { hook(place, f->out); });
                return;
            }
            if (action == VTQContentFilterOptions::kFollow) {
                f->followForm(c, form, res);
                return;
            }
        }
        if (f->options->layerFilter || f->options->noText || f->options->pathsOnly) {
            f->followForm(c, form, res);
            return;
        }
        std::string s;
        O(p)->op_Do_form(c, O(p), f->rename(c, PDF_NAME(XObject), name, s), form, res);
    };

    p->op_MP = [](fz_context* c, pdf_processor* p, const char* tag) {
        if (markedContentPassesThrough(p) && O(p)->op_MP) O(p)->op_MP(c, O(p), tag);
    };
    p->op_DP = [](fz_context* c, pdf_processor* p, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
        if (markedContentPassesThrough(p) && O(p)->op_DP) O(p)->op_DP(c, O(p), tag, raw, cooked);
    };
    p->op_BMC = [](fz_context* c, pdf_processor* p, const char* tag) {
        Filter* f = F(p);
        f->marks.push_back(false);
        if (markedContentPassesThrough(p)) O(p)->op_BMC(c, O(p), tag);
    };
    p->op_BDC = [](fz_context* c, pdf_processor* p, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
        Filter* f = F(p);
        bool hides = false;
        if (f->options->layerFilter && tag && std::strcmp(tag, "OC") == 0) {
            pdf_obj* props = cooked ? cooked : (pdf_is_dict(c, raw) ? raw : nullptr);
            hides = !f->groupListed(c, props);
        }
        f->marks.push_back(hides);
        if (hides)
            ++f->hiddenMarks;
        if (markedContentPassesThrough(p)) {
            // Names of a followed form's properties do not exist in the merged resources.
            O(p)->op_BDC(c, O(p), tag, raw, cooked);
        }
    };
    p->op_EMC = [](fz_context* c, pdf_processor* p) {
        Filter* f = F(p);
        if (!f->marks.empty()) {
            if (f->marks.back())
                --f->hiddenMarks;
            f->marks.pop_back();
        }
        if (markedContentPassesThrough(p)) O(p)->op_EMC(c, O(p));
    };
    p->op_BX = [](fz_context* c, pdf_processor* p) { if (O(p)->op_BX) O(p)->op_BX(c, O(p)); };
    p->op_EX = [](fz_context* c, pdf_processor* p) { if (O(p)->op_EX) O(p)->op_EX(c, O(p)); };
}

void appendStream(fz_context* ctx, fz_buffer* joined, pdf_obj* stm)
{
    if (!pdf_is_stream(ctx, stm))
        return;
    fz_buffer* volatile part = nullptr;
    fz_try(ctx) {
        part = pdf_load_stream(ctx, stm);
        fz_append_buffer(ctx, joined, part);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, part);
    }
    fz_catch(ctx) {
        // A damaged stream of an array reads as empty, as a viewer shows it.
    }
}

}  // namespace

void VTQFilteredContent::release(fz_context* ctx)
{
    fz_drop_buffer(ctx, content);
    pdf_drop_obj(ctx, resources);
    content = nullptr;
    resources = nullptr;
}

VTQFilteredContent VTQFilterPageContent(fz_context* ctx, pdf_document* doc, pdf_obj* page,
                                        const VTQContentFilterOptions& options)
{
    VTQFilteredContent result;
    pdf_processor* volatile out = nullptr;
    pdf_processor* volatile proc = nullptr;
    fz_buffer* volatile joined = nullptr;
    fz_var(result);
    fz_try(ctx) {
        result.content = fz_new_buffer(ctx, 4096);
        pdf_obj* pageResources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        result.resources = pdf_new_dict(ctx, doc, 8);
        int n = pdf_dict_len(ctx, pageResources);
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, pageResources, i);
            pdf_obj* value = pdf_dict_get_val(ctx, pageResources, i);
            if (pdf_is_dict(ctx, value))
                pdf_dict_put_drop(ctx, result.resources, key, pdf_copy_dict(ctx, pdf_resolve_indirect(ctx, value)));
            else
                pdf_dict_put(ctx, result.resources, key, value);
        }
        out = pdf_new_buffer_processor(ctx, result.content, 0);
        Filter* f = static_cast<Filter*>(pdf_new_processor(ctx, sizeof(Filter)));
        proc = &f->super;
        // The processor memory is MuPDF's; the C++ members are built in place and torn down below.
        new (&f->out) pdf_processor*(out);
        f->doc = doc;
        f->options = &options;
        f->merged = result.resources;
        new (&f->stack) std::vector<TextGState>();
        new (&f->gs) TextGState();
        new (&f->marks) std::vector<bool>();
        f->objectIndex = 0;
        f->depth = 0;
        f->hiddenMarks = 0;
        f->formSerial = 0;
        new (&f->forms) std::vector<pdf_obj*>();
        new (&f->formResources) std::vector<pdf_obj*>();
        new (&f->prefixes) std::vector<std::string>();
        new (&f->counters) std::vector<int>();
        proc->drop_processor = [](fz_context*, pdf_processor* p) {
            Filter* self = F(p);
            using Strings = std::vector<std::string>;
            using Objects = std::vector<pdf_obj*>;
            using Stack = std::vector<TextGState>;
            using Marks = std::vector<bool>;
            using Counters = std::vector<int>;
            self->counters.~Counters();
            self->prefixes.~Strings();
            self->formResources.~Objects();
            self->forms.~Objects();
            self->marks.~Marks();
            self->stack.~Stack();
        };
        install(proc);
        if (pdf_is_array(ctx, contents)) {
            joined = fz_new_buffer(ctx, 4096);
            int count = pdf_array_len(ctx, contents);
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    fz_append_byte(ctx, joined, '\n');
                appendStream(ctx, joined, pdf_array_get(ctx, contents, i));
            }
            pdf_process_glyph(ctx, proc, doc, pageResources, joined);
        } else if (pdf_is_stream(ctx, contents)) {
            pdf_process_contents(ctx, proc, doc, pageResources, contents, nullptr);
        }
        // Saves the content left open are closed, so that what follows starts clean.
        for (size_t i = 0; i < f->stack.size(); ++i)
            out->op_Q(ctx, out);
        pdf_close_processor(ctx, out);
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        pdf_drop_processor(ctx, out);
        fz_drop_buffer(ctx, joined);
    }
    fz_catch(ctx) {
        result.release(ctx);
        fz_rethrow(ctx);
    }
    return result;
}
