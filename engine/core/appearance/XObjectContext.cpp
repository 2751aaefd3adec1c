/*
 * Makes form XObjects from a page or an image, turns them into page objects, and copies the
 * objects of chosen optional content groups from one page to another. A handle pairs a document
 * with a stream reference: the NewXObject functions create it, VTQFPDF_NewFormObjectFromXObject
 * reads it and VTQFPDF_CloseXObject releases it. The two form builders add their stream inside
 * guarded and return null when that fails. Groups are given as object numbers, written as OC on
 * the forms and compared with the content marks in layer2Page.
 */
#include "core/appearance/XObjectContext.h"
#include "core/document/VTQGuarded.h"

#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/appearance/VTQPDFCTImageData.h"
#include "core/appearance/VTQPDFCopyDictOrganizer.h"
#include "core/content/VTQContentNumbers.h"
#include "core/content/VTQNumberText.h"
#include "core/content/VTQPDFPageContentGenerator_DiffFiles.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdio>

namespace {

using vtq::guarded;

// Takes over the caller's reference to the stream, which VTQFPDF_CloseXObject drops. The stream
// may be null; VTQFPDF_NewFormObjectFromXObject checks for that.
FPDF_XOBJECT newHandle(pdf_document* doc, pdf_obj* stream)
{
    auto* handle = new XObjectContext;
    handle->document = doc;
    handle->stream = stream;
    return handle;
}

std::unique_ptr<VTQPageObject> cloneObject(const VTQPageObject& object, int depth);

}  // namespace

std::string RealizeResource(pdf_document* document, pdf_obj* object, pdf_obj* resources, const std::string& prefix)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !object || !pdf_is_dict(ctx, resources))
        return {};
    std::string name;
    // Takes the first free number: with VTQ_IMG1 present the name is VTQ_IMG2. An object already
    // listed in the resources still gets a further name.
    for (int n = 1; n < 1000000; ++n) {
        std::string candidate = "VTQ_" + prefix + std::to_string(n);
        if (!pdf_dict_gets(ctx, resources, candidate.c_str())) {
            name = candidate;
            break;
        }
    }
    // The entry is an indirect reference built from the object's number, so an object without a
    // positive one cannot be entered and the result is empty.
    const int num = VTQPDFCopyDictOrganizer::ObjectNumber(ctx, object);
    if (num <= 0 || !guarded(ctx, [&] { pdf_dict_puts_drop(ctx, resources, name.c_str(), pdf_new_indirect(ctx, document, num, 0)); }))
        return {};
    return name;
}

FPDF_XOBJECT VTQFPDF_NewXObjectFromPage(pdf_document* destination, pdf_document* source, int sourcePage, int group)
{
    if (!destination || !source)
        return nullptr;
    VTQPDFCopyDictOrganizer organizer(destination, source);
    return VTQFPDF_NewXObjectFromPage(organizer, sourcePage, group);
}

FPDF_XOBJECT VTQFPDF_NewXObjectFromPage(VTQPDFCopyDictOrganizer& organizer, int sourcePage, int group)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* destination = organizer.destination();
    pdf_document* source = organizer.source();
    if (!ctx || !destination || !source || sourcePage < 0)
        return nullptr;
    pdf_obj* volatile page = nullptr;
    // If counting fails, count stays 0 and the range check below turns every page index away.
    volatile int count = 0;
    guarded(ctx, [&] { count = pdf_count_pages(ctx, source); });
    if (sourcePage >= count || !guarded(ctx, [&] { page = pdf_lookup_page_obj(ctx, source, sourcePage); }) || !page)
        return nullptr;

    // Resources are looked up the tree only for a proper page dictionary.
    pdf_obj* resources = nullptr;
    if (pdf_dict_get(ctx, page, PDF_NAME(Parent)) && pdf_name_eq(ctx, pdf_dict_get(ctx, page, PDF_NAME(Type)), PDF_NAME(Page)))
        resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    // Stays null for a page without Parent or without Type Page, and the form then gets an empty
    // Resources dictionary.
    pdf_obj* copied = resources ? organizer.CopyObject(resources) : nullptr;

    std::string data;
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    // Collects decoded bytes, since the streams are joined and stored again without a filter. A
    // stream that cannot be loaded is left out and the rest is still used.
    auto append = [&](pdf_obj* stream) {
        if (!pdf_is_stream(ctx, stream))
            return;
        fz_buffer* volatile buffer = nullptr;
        if (guarded(ctx, [&] { buffer = pdf_load_stream(ctx, stream); }) && buffer) {
            unsigned char* bytes = nullptr;
            size_t length = fz_buffer_storage(ctx, buffer, &bytes);
            data.append((const char*)bytes, length);
        }
        fz_drop_buffer(ctx, buffer);
    };
    if (pdf_is_array(ctx, contents)) {
        for (int i = 0; i < pdf_array_len(ctx, contents); ++i) {
            append(pdf_array_get(ctx, contents, i));
            // Keeps the last token of one stream apart from the first of the next: Q followed by q
            // would otherwise read as Qq.
            data += '\n';
        }
    } else {
        append(contents);
    }

    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    guarded(ctx, [&] { pdf_page_obj_transform(ctx, page, &box, &ctm); });
    fz_rect bbox = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox)));
    if (fz_is_empty_rect(bbox))
        bbox = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    // Rotate counts clockwise and fz_rotate the other way, hence the minus. The turn is about the
    // origin with no shift back: a box of 0 0 612 792 with Rotate 90 comes to x 0 to 792 and y
    // -612 to 0, which the placing matrix has to allow for.
    fz_matrix rotation = fz_rotate(-(float)pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate))));
    (void)ctm;

    pdf_obj* volatile stream = nullptr;
    fz_buffer* volatile buffer = nullptr;
    bool ok = guarded(ctx, [&] {
        pdf_obj* dict = pdf_new_dict(ctx, destination, 8);
        pdf_dict_put_drop(ctx, dict, PDF_NAME(Resources), copied ? pdf_keep_obj(ctx, copied) : pdf_new_dict(ctx, destination, 1));
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_int(ctx, dict, PDF_NAME(FormType), 1);
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), bbox);
        pdf_dict_put_matrix(ctx, dict, PDF_NAME(Matrix), rotation);
        if (group > 0)
            pdf_dict_put_drop(ctx, dict, PDF_NAME(OC), pdf_new_indirect(ctx, destination, group, 0));
        buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)data.data(), data.size());
        stream = pdf_add_stream(ctx, destination, buffer, dict, 0);
        pdf_drop_obj(ctx, dict);
    });
    fz_drop_buffer(ctx, buffer);
    pdf_drop_obj(ctx, copied);
    if (!ok)
        return nullptr;
    return newHandle(destination, stream);
}

// Works in steps because the content needs the resource name: an empty form is added first, the
// image is entered in its XObject dictionary, and then the content that names it is written.
pdf_obj* NewImageForm(pdf_document* document, pdf_obj* imageStream, float w, float h, int group)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !imageStream)
        return nullptr;
    pdf_obj* volatile stream = nullptr;
    fz_buffer* volatile buffer = nullptr;
    bool ok = guarded(ctx, [&] {
        pdf_obj* dict = pdf_new_dict(ctx, document, 8);
        pdf_dict_put_int(ctx, dict, PDF_NAME(FormType), 1);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        if (group > 0)
            pdf_dict_put_drop(ctx, dict, PDF_NAME(OC), pdf_new_indirect(ctx, document, group, 0));
        pdf_obj* res = pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 2);
        pdf_obj* procset = pdf_dict_put_array(ctx, res, PDF_NAME(ProcSet), 2);
        pdf_array_push_name(ctx, procset, "PDF");
        pdf_array_push_name(ctx, procset, "ImageC");
        pdf_dict_put_dict(ctx, res, PDF_NAME(XObject), 1);
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, w, h));
        pdf_dict_put_matrix(ctx, dict, PDF_NAME(Matrix), fz_identity);
        buffer = fz_new_buffer(ctx, 64);
        stream = pdf_add_stream(ctx, document, buffer, dict, 0);
        pdf_drop_obj(ctx, dict);
    });
    fz_drop_buffer(ctx, buffer);
    // Cleared so that the second drop finds null, not the buffer already dropped, when the name is
    // empty and guarded never runs.
    buffer = nullptr;
    if (!ok)
        return nullptr;
    pdf_obj* xobjects = pdf_dict_getp(ctx, stream, "Resources/XObject");
    std::string name = RealizeResource(document, imageStream, xobjects, "IMG");
    // An image is drawn into the unit square, so the matrix w 0 0 h 0 0 stretches it over the
    // form's BBox.
    const std::string numbers = vtq::fixedText(w, 6) + " 0.000000 0.000000 " + vtq::fixedText(h, 6) + " 0.000000 0.000000";
    std::string content = "q\n" + numbers + " cm\n/" + name + " Do\nQ\n";
    ok = !name.empty() && guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
        pdf_update_stream(ctx, document, stream, buffer, 0);
    });
    fz_drop_buffer(ctx, buffer);
    if (!ok) {
        // Gives up this function's reference only; the object added above is not deleted from the
        // document.
        pdf_drop_obj(ctx, stream);
        return nullptr;
    }
    return stream;
}

pdf_obj* CreateImageXobject(VTQPDFCTImageData& record, pdf_document* document, int group, fz_point pageSize)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return nullptr;
    VTQPDFAPImageFX image(document);
    if (record.GetImage())
        image.SetImage(record.GetImage());
    else if (record.ImagePath() && *record.ImagePath())
        image.SetJpegImageInline(record.ImagePath());
    else
        return nullptr;
    // The soft mask is not applied (see the report of this change): the image is drawn without one.
    pdf_obj* imageStream = image.GetStream();
    if (!image.IsValid() || !imageStream)
        return nullptr;
    const float w0 = (float)image.GetWidth();
    const float h0 = (float)image.GetHeight();
    // Turns pixels into form units: on a page of 595 by 842, an image of 1000 by 500 comes out 500
    // by 250 and one of 332 by 166 comes out 200 by 100. Nothing caps the result, so 2000 pixels
    // still give a width of 1000.
    const float divisor = (w0 > pageSize.x || h0 > pageSize.y) ? 2.0f : 1.66f;
    const float w = w0 / divisor;
    const float h = h0 / divisor;

    return NewImageForm(document, imageStream, w, h, group);
}

FPDF_XOBJECT VTQFPDF_NewXObjectFromImage(pdf_document* document, const char* imagePath, const char* smaskPath,
                                         int group, fz_point pageSize)
{
    if (!document)
        return nullptr;
    VTQPDFCTImageData record;
    record.SetImagePath(imagePath);
    record.SetSmaskPath(smaskPath);
    return newHandle(document, CreateImageXobject(record, document, group, pageSize));
}

std::unique_ptr<VTQFormObject> VTQFPDF_NewFormObjectFromXObject(FPDF_XOBJECT xobject, int, fz_matrix matrix)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !xobject || !xobject->stream)
        return nullptr;
    auto form = std::make_unique<VTQFormObject>();
    form->xobject = xobject->stream;
    guarded(ctx, [&] { form->formMatrix = pdf_xobject_matrix(ctx, xobject->stream); });
    form->matrix = matrix;
    form->contentStream = -1;
    form->dirty = true;
    // fz_concat applies its left matrix first: the form's own matrix, then the placing one.
    form->bounds = fz_transform_rect(pdf_xobject_bbox(ctx, xobject->stream), fz_concat(form->formMatrix, matrix));
    pdf_obj* oc = pdf_dict_get(ctx, xobject->stream, PDF_NAME(OC));
    if (pdf_is_dict(ctx, oc)) {
        pdf_obj* group = oc;
        // A membership dictionary that names a single group stands for that group, so the mark
        // carries the group itself and its object number can match in layer2Page. With several
        // groups the mark keeps the membership dictionary.
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, oc, PDF_NAME(Type)), PDF_NAME(OCMD))) {
            pdf_obj* ocgs = pdf_dict_get(ctx, oc, PDF_NAME(OCGs));
            if (pdf_is_dict(ctx, ocgs))
                group = ocgs;
            else if (pdf_is_array(ctx, ocgs) && pdf_array_len(ctx, ocgs) == 1)
                group = pdf_array_get(ctx, ocgs, 0);
        }
        VTQContentMark mark;
        mark.tag = "OC";
        mark.properties = group;
        form->marks.push_back(std::move(mark));
    }
    return form;
}

void VTQFPDF_CloseXObject(FPDF_XOBJECT xobject)
{
    if (!xobject)
        return;
    // Drops the handle's reference; the stream object itself is not deleted from the document.
    if (fz_context* ctx = vtq::ctx())
        pdf_drop_obj(ctx, xobject->stream);
    delete xobject;
}

namespace {

template <typename T>
std::unique_ptr<T> copyCommon(const T& object)
{
    return std::make_unique<T>(object);
}

std::unique_ptr<VTQPageObject> cloneObject(const VTQPageObject& object, int depth)
{
    fz_context* ctx = vtq::ctx();
    switch (object.type()) {
    case VTQPageObjectPath:
        return std::make_unique<VTQPathObject>(static_cast<const VTQPathObject&>(object));
    case VTQPageObjectText: {
        auto copy = static_cast<const VTQTextObject&>(object).clone();
        auto owned = std::make_unique<VTQTextObject>(*copy);
        // The copy takes a reference of its own to the font, as the image case does for its image.
        if (owned->font)
            pdf_keep_font(ctx, owned->font);
        return owned;
    }
    case VTQPageObjectImage: {
        auto copy = std::make_unique<VTQImageObject>(static_cast<const VTQImageObject&>(object));
        if (copy->image)
            fz_keep_image(ctx, copy->image);
        return copy;
    }
    case VTQPageObjectForm: {
        const auto& form = static_cast<const VTQFormObject&>(object);
        auto copy = std::make_unique<VTQFormObject>();
        // The common part is assigned and the rest set field by field, because the children are
        // held by unique pointers and have to be cloned themselves.
        static_cast<VTQPageObject&>(*copy) = static_cast<const VTQPageObject&>(form);
        copy->name = form.name;
        copy->xobject = form.xobject;
        copy->formMatrix = form.formMatrix;
        // Bounds the recursion: a form at depth 64 is copied without its children. Children that
        // give null, such as shadings, are left out.
        if (depth < 64)
            for (const auto& child : form.objects)
                if (auto c = cloneObject(*child, depth + 1))
                    copy->objects.push_back(std::move(c));
        return copy;
    }
    default:
        return nullptr;  // shadings are matched but not copied
    }
}

}  // namespace

bool layer2Page(const std::set<int>& groups, VTQPDFPage* sourcePage, VTQPDFPage* destinationPage)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !sourcePage || !destinationPage || !destinationPage->GetPDFDocument())
        return false;
    sourcePage->ParseContent();
    destinationPage->ParseContent();
    if (sourcePage->GetObjects().empty())
        return false;
    auto& target = const_cast<VTQPageObjectList&>(destinationPage->GetObjects());
    bool matched = false;
    // Looks at the marks of top-level objects only; a mark inside a form does not select anything.
    // The two pages must be different, since adding to the list being walked would invalidate the
    // loop.
    for (const auto& object : sourcePage->GetObjects()) {
        bool inGroup = false;
        for (const VTQContentMark& mark : object->marks)
            if (mark.properties && groups.count(VTQPDFCopyDictOrganizer::ObjectNumber(ctx, mark.properties))) {
                inGroup = true;
                break;
            }
        if (!inGroup)
            continue;
        // Set before cloning, so a matching object of a kind that is not copied still makes the
        // result true.
        matched = true;
        if (auto copy = cloneObject(*object, 0)) {
            copy->contentStream = -1;
            copy->dirty = true;
            target.push_back(std::move(copy));
        }
    }
    if (!matched)
        return false;
    // The copies are in the destination's object list in any case, but content is generated only
    // for a dictionary of Type Page; the result is true either way.
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, destinationPage->GetPageDict(), PDF_NAME(Type)), PDF_NAME(Page))) {
        VTQPDFPageContentGenerator_DiffFiles generator(destinationPage);
        generator.GenerateContent();
    }
    return true;
}
