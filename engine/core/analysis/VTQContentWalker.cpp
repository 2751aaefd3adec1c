/*
 * Runs content streams through MuPDF's interpreter with a processor that follows just the matrix,
 * the resources and the current font, and passes images and fonts to callbacks as they are met.
 * The walk methods look up the streams and their resources and hand them to run(), which makes one
 * Proc for each stream; a form drawn inside comes back into run() one level deeper, with a matrix
 * stack of its own. The list of running forms and the error count are shared by all nested runs.
 * Nothing is stored for later, so the callbacks have to be set before a walk.
 */
#include "core/analysis/VTQContentWalker.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>

namespace {

fz_matrix toFz(const VTQContentWalker::Matrix& m)
{
    return fz_make_matrix(m.a, m.b, m.c, m.d, m.e, m.f);
}

VTQContentWalker::Matrix fromFz(fz_matrix m)
{
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

}  // namespace

// The processor MuPDF's interpreter drives: it keeps the matrix stack and the resources in
// force, and leaves every other operator alone.
struct VTQContentWalker::Proc {
    // Must stay the first member: MuPDF passes around a pdf_processor pointer that self() casts
    // back to Proc. MuPDF also allocates the struct as raw memory and runs no constructor, so the
    // members must be plain types, which is why the stack is held by pointer.
    pdf_processor super;
    VTQContentWalker* walker;
    pdf_obj* resources;
    int depth;
    std::vector<fz_matrix>* stack;  // owned by run()
    pdf_obj* font;                  // the font dictionary set by the last Tf

    static Proc* self(pdf_processor* p) { return reinterpret_cast<Proc*>(p); }
    // No C++ exception may pass through MuPDF's interpreter.
    template <typename F>
    static void guarded(F&& f)
    {
        // An exception from a callback is dropped here and the walk goes on with the next
        // operator.
        try {
            f();
        } catch (...) {
        }
    }

    static void q(fz_context*, pdf_processor* p)
    {
        auto* s = self(p);
        guarded([&] { s->stack->push_back(s->stack->back()); });
    }
    static void Q(fz_context*, pdf_processor* p)
    {
        auto* s = self(p);
        // The bottom entry is the matrix given to run(). Keeping it through a surplus Q means that
        // back() has an element to return.
        if (s->stack->size() > 1)
            s->stack->pop_back();
    }
    static void cm(fz_context*, pdf_processor* p, float a, float b, float c, float d, float e, float f)
    {
        auto* s = self(p);
        // The new matrix applies first and the one in force after it: under a scale of 2, a cm
        // that moves by 10 puts the origin at 20.
        s->stack->back() = fz_concat(fz_make_matrix(a, b, c, d, e, f), s->stack->back());
    }
    static pdf_obj* lookup(fz_context* ctx, Proc* s, pdf_obj* category, const char* name)
    {
        return pdf_dict_gets(ctx, pdf_dict_get(ctx, s->resources, category), name);
    }
    static void doImage(fz_context* ctx, pdf_processor* p, const char* name, fz_image*)
    {
        auto* s = self(p);
        // The interpreter supplies a decoded image, but the callback wants the dictionary, so the
        // name is looked up again in the resources. Inline images come through a different
        // operator that is not set, so they are not reported.
        pdf_obj* image = lookup(ctx, s, PDF_NAME(XObject), name);
        if (image && s->walker->m_onImage)
            guarded([&] { s->walker->m_onImage(image, fromFz(s->stack->back())); });
    }
    static void doForm(fz_context* ctx, pdf_processor* p, const char* name, pdf_obj* form, pdf_obj* parentResources)
    {
        auto* s = self(p);
        // A form without resources of its own draws with those of the content that invoked it.
        pdf_obj* resources = pdf_dict_get(ctx, form, PDF_NAME(Resources));
        if (!resources)
            resources = parentResources;
        const fz_matrix m = fz_concat(pdf_dict_get_matrix(ctx, form, PDF_NAME(Matrix)), s->stack->back());
        // The nested run starts from a copy of the matrix, so unbalanced q and Q inside the form
        // cannot disturb this stack. It also catches its own MuPDF errors, which lets this stream
        // carry on after a damaged form.
        guarded([&] { s->walker->run(form, resources, fromFz(m), s->depth + 1); });
    }
    static void Tf(fz_context* ctx, pdf_processor* p, const char* name, pdf_font_desc*, float)
    {
        auto* s = self(p);
        // A name that is not in the resources sets the font to null, and text shown after it is
        // not reported until another Tf finds one.
        s->font = lookup(ctx, s, PDF_NAME(Font), name);
    }
    static void shown(fz_context*, Proc* s)
    {
        // Called for each text operator, so the callback gets the same font many times and must
        // cope with repeats.
        if (s->font && s->walker->m_onFont)
            guarded([&] { s->walker->m_onFont(s->font); });
    }
    static void TJ(fz_context* ctx, pdf_processor* p, pdf_obj*) { shown(ctx, self(p)); }
    static void Tj(fz_context* ctx, pdf_processor* p, char*, size_t) { shown(ctx, self(p)); }
    static void dquote(fz_context* ctx, pdf_processor* p, float, float, char*, size_t) { shown(ctx, self(p)); }
};

void VTQContentWalker::run(pdf_obj* contents, pdf_obj* resources, const Matrix& ctm, int depth)
{
    if (!contents)
        return;
    // Depths 0 to 32 are run; a form at depth 33 is counted as an error and left out.
    if (depth > kMaxFormDepth) {
        ++m_errors;
        return;
    }
    // The number is 0 for a direct object, which cannot be recognised when met again; for those
    // the depth limit alone ends a loop. A form found to be running already is skipped without
    // counting as an error.
    const int num = pdf_to_num(m_ctx, contents);
    if (num > 0 && std::find(m_formsRunning.begin(), m_formsRunning.end(), num) != m_formsRunning.end())
        return;
    if (num > 0)
        m_formsRunning.push_back(num);

    // Declared outside fz_try, because a MuPDF error leaves that block by a long jump, which would
    // pass over the destructor of a vector created inside it.
    std::vector<fz_matrix> stack{toFz(ctm)};
    Proc* volatile proc = nullptr;
    fz_var(proc);
    fz_try(m_ctx) {
        proc = static_cast<Proc*>(pdf_new_processor(m_ctx, sizeof(Proc)));
        proc->walker = this;
        proc->resources = resources;
        proc->depth = depth;
        proc->stack = &stack;
        proc->font = nullptr;
        proc->super.op_q = Proc::q;
        proc->super.op_Q = Proc::Q;
        proc->super.op_cm = Proc::cm;
        proc->super.op_Do_image = Proc::doImage;
        proc->super.op_Do_form = Proc::doForm;
        proc->super.op_Tf = Proc::Tf;
        proc->super.op_TJ = Proc::TJ;
        proc->super.op_Tj = Proc::Tj;
        proc->super.op_squote = Proc::Tj;
        proc->super.op_dquote = Proc::dquote;
        pdf_process_contents(m_ctx, &proc->super, m_doc, resources, contents, nullptr);
        pdf_close_processor(m_ctx, &proc->super);
    }
    fz_always(m_ctx) {
        // Runs after success and failure alike; proc is still null if creating the processor was
        // what failed.
        pdf_drop_processor(m_ctx, proc ? &proc->super : nullptr);
    }
    fz_catch(m_ctx) {
        // A damaged stream ends its own walk; what was reported before stays reported.
        ++m_errors;
    }
    // Reached after an error too, since the catch block falls through. A return added between the
    // push and this line would leave the form listed as running, and later walks would skip it.
    if (num > 0)
        m_formsRunning.pop_back();
}

bool VTQContentWalker::walkStream(pdf_obj* contents, pdf_obj* resources, const Matrix& ctm)
{
    if (!m_ctx || !m_doc || !contents)
        return false;
    run(contents, resources, ctm, 0);
    // True says that the walk was started, not that it was complete; errors() tells whether a
    // stream was cut short.
    return true;
}

bool VTQContentWalker::walkPage(int index)
{
    if (!m_ctx || !m_doc)
        return false;
    pdf_obj* volatile page = nullptr;
    pdf_obj* volatile resources = nullptr;
    pdf_obj* volatile contents = nullptr;
    fz_try(m_ctx) {
        page = pdf_lookup_page_obj(m_ctx, m_doc, index);
        resources = pdf_dict_get_inheritable(m_ctx, page, PDF_NAME(Resources));
        contents = pdf_dict_get(m_ctx, page, PDF_NAME(Contents));
    }
    // An index outside the document lands here, because the page lookup throws. A page that merely
    // has no /Contents gets past this, draws nothing and still counts as walked.
    fz_catch(m_ctx) {
        return false;
    }
    if (!page)
        return false;
    // The page's content is run in its own space: sizes of what it draws are in points.
    run(contents, resources, Matrix{}, 0);
    return true;
}

bool VTQContentWalker::walkAnnotationAppearances(int index, bool withStates)
{
    if (!m_ctx || !m_doc)
        return false;
    struct Appearance {
        pdf_obj* stream;
        pdf_obj* resources;
        Matrix ctm;
    };
    // The streams are gathered first and run after the fz_try has ended, so an error while
    // gathering returns false before any callback was made.
    std::vector<Appearance> streams;
    fz_try(m_ctx) {
        pdf_obj* page = pdf_lookup_page_obj(m_ctx, m_doc, index);
        pdf_obj* annots = pdf_dict_get(m_ctx, page, PDF_NAME(Annots));
        const int count = pdf_array_len(m_ctx, annots);
        for (int i = 0; i < count; ++i) {
            pdf_obj* annot = pdf_array_get(m_ctx, annots, i);
            pdf_obj* ap = pdf_dict_get(m_ctx, annot, PDF_NAME(AP));
            if (!pdf_is_dict(m_ctx, ap))
                continue;
            const fz_rect rect = pdf_dict_get_rect(m_ctx, annot, PDF_NAME(Rect));
            auto place = [&](pdf_obj* stream) {
                // The appearance's bounding box, through its matrix, is fitted into /Rect.
                const fz_matrix matrix = pdf_dict_get_matrix(m_ctx, stream, PDF_NAME(Matrix));
                const fz_rect box = fz_transform_rect(pdf_dict_get_rect(m_ctx, stream, PDF_NAME(BBox)), matrix);
                // With a box from (0,0) to (10,20), an identity matrix and a /Rect from (100,200)
                // to (120,240), both scales are 2 and the corner (10,20) lands on (120,240). An
                // empty box would mean dividing by zero, so it keeps the identity and is placed by
                // its own matrix alone.
                const float bw = box.x1 - box.x0, bh = box.y1 - box.y0;
                fz_matrix fit = fz_identity;
                if (bw > 0 && bh > 0)
                    fit = fz_concat(fz_translate(-box.x0, -box.y0),
                                    fz_concat(fz_scale((rect.x1 - rect.x0) / bw, (rect.y1 - rect.y0) / bh),
                                              fz_translate(rect.x0, rect.y0)));
                // run() applies the form's matrix itself only for Do; here it is applied up front.
                streams.push_back({stream, pdf_dict_get(m_ctx, stream, PDF_NAME(Resources)),
                                   fromFz(fz_concat(matrix, fit))});
            };
            pdf_obj* normal = pdf_dict_get(m_ctx, ap, PDF_NAME(N));
            // /N is either one stream or a dictionary of streams by state name. With withStates
            // each of those streams is placed, not just the one the annotation currently shows.
            if (pdf_is_stream(m_ctx, normal)) {
                place(normal);
            } else if (withStates && pdf_is_dict(m_ctx, normal)) {
                const int states = pdf_dict_len(m_ctx, normal);
                for (int s = 0; s < states; ++s) {
                    pdf_obj* state = pdf_dict_get_val(m_ctx, normal, s);
                    if (pdf_is_stream(m_ctx, state))
                        place(state);
                }
            }
        }
    }
    fz_catch(m_ctx) {
        return false;
    }
    for (const Appearance& a : streams)
        run(a.stream, a.resources, a.ctm, 0);
    return true;
}
