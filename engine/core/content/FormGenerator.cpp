/*
 * Turns a form XObject's stream into page objects and writes changed objects back into that
 * stream. For writing, GenerateStream collects the new text from the base generator, confirms
 * through a Form_SreamManager that the holder has a stream, then has UpdateContentStreams store
 * it. ParseForm reads by way of a temporary page dictionary.
 */
#include "core/content/FormGenerator.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

FormGenerator::FormGenerator(pdf_document* document, VTQFormObject* form, int depth)
    : VTQPDFPageContentGenerator(document, form, depth)
{
}

void FormGenerator::GenerateStream(bool)
{
    std::map<int, std::string> streams = GenerateModifiedStreams();
    if (streams.empty() || m_failed)
        return;
    Form_SreamManager manager(m_pHolder);
    if (manager.GetFormStream())
        UpdateContentStreams(streams);
}

std::unique_ptr<VTQFormObject> FormGenerator::ParseForm(pdf_document* document, pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !pdf_is_stream(ctx, stream))
        return nullptr;
    auto form = std::make_unique<VTQFormObject>();
    form->xobject = stream;
    // Both locals are volatile because they change inside fz_try and are read after a possible
    // long jump, when an ordinary local may hold a stale value.
    pdf_obj* volatile holder = nullptr;
    volatile bool read = false;
    fz_try(ctx) {
        // Run as the content of a page of its own, the form draws in its own space.
        holder = pdf_new_dict(ctx, document, 2);
        if (pdf_obj* resources = pdf_dict_get(ctx, stream, PDF_NAME(Resources)))
            pdf_dict_put(ctx, holder, PDF_NAME(Resources), resources);
        pdf_dict_put(ctx, holder, PDF_NAME(Contents), stream);
        read = VTQBuildPageObjects(ctx, document, holder, form->objects);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, holder);
    }
    fz_catch(ctx) {
        read = false;
    }
    if (!read)
        return nullptr;
    return form;
}

Form_SreamManager::Form_SreamManager(pdf_obj* form)
{
    fz_context* ctx = vtq::ctx();
    if (ctx && pdf_is_stream(ctx, form))
        m_stream = pdf_keep_obj(ctx, form);
}

Form_SreamManager::~Form_SreamManager()
{
    if (m_stream)
        pdf_drop_obj(vtq::ctx(), m_stream);
}

bool HasClipSize(const VTQPageObjectList& objects)
{
    for (const auto& object : objects)
        if (object->clip)
            return true;
    return false;
}

fz_rect GetObjRect(const VTQPageObjectList& objects, fz_rect rect)
{
    // With rect 0 0 10 10 and an object clipped to 5 5 20 8, the result is 0 0 20 10, however far
    // the object's bounds reach. An empty list returns rect unchanged.
    for (const auto& object : objects)
        rect = fz_union_rect(rect, object->clip ? object->clip->box : object->bounds);
    return rect;
}
