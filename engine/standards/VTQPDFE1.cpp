/*
 * Rewrites an open document in place towards PDF/E-1, using a caller's ICC profile as output
 * intent. GeneratePDFE does the document-wide work first, then converts the pages one by one, and
 * repairs fonts last. The pages share two things: the colour kind read from the profile, which
 * steers their colour conversion, and one list of font records, filled from page content and
 * annotation appearances. The font step depends on that list being complete, so it has to follow
 * the page walk.
 */
#include "standards/VTQPDFE1.h"

#include "core/content/FormGenerator.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "standards/VTQPDFAFont.h"
#include "standards/VTQPDFAMetaData.h"
#include "standards/VTQPDFAObjectWalk.h"
#include "standards/VTQPDFAPageSteps.h"
#include "standards/VTQPDFICC.h"

#include <mupdf/pdf.h>

#include <cstring>
#include <memory>

namespace {

bool isJavaScript(fz_context* ctx, pdf_obj* action)
{
    return pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(JavaScript));
}

}  // namespace

// Handles both shapes of /AA: an action itself, which goes whole when it is a script, or a
// dictionary of triggers, which loses just its script entries and keeps the others.
void RemoveJavaScriptAction(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* aa = pdf_dict_get(ctx, dict, PDF_NAME(AA));
    if (!pdf_is_dict(ctx, aa))
        return;
    if (isJavaScript(ctx, aa)) {
        pdf_dict_del(ctx, dict, PDF_NAME(AA));
        return;
    }
    // Runs backwards because a deletion can only disturb positions from i upwards, which have been
    // checked already.
    for (int i = pdf_dict_len(ctx, aa) - 1; i >= 0; --i) {
        if (isJavaScript(ctx, pdf_dict_get_val(ctx, aa, i)))
            pdf_dict_del(ctx, aa, pdf_dict_get_key(ctx, aa, i));
    }
}

// A missing context, document or profile answers false before anything is changed. A later false
// means some step failed, but the remaining steps still ran and their changes stay in the
// document.
bool VTQPDFE1::GeneratePDFE(const unsigned char* profile, size_t size)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !profile || size == 0)
        return false;
    VTQPDFICC icc;
    icc.ParseICC(profile, size);
    // Must be set before the page walk, since convertPage passes it to FollowOutputIntent.
    m_colorKind = icc.ColorSpace();
    VTQPDFAMetaData(m_document).SetMetaData(kPDFEPart, "");
    bool ok = VTQAddOutputIntent(m_document, profile, size, false, "ISO_PDFE1");
    SetDocAction();
    RemoveEmbeded();
    StandardizingPDFEAcroform();
    std::vector<ToPDFA1::FontRange> fonts;
    // The walk stands left of "&& ok" so that it runs even when the output intent failed; the
    // other way round, the pages would be skipped.
    ok = VTQForEachPage(m_document, [&](int index, pdf_obj* page) { return convertPage(index, page, fonts); }) && ok;
    for (ToPDFA1::FontRange& record : fonts) {
        pdf_obj* font = record.font.get();
        VTQPDFAFont repair(m_document, font);
        // A Type0 font is repaired with the character codes collected over all pages; other fonts
        // need no codes.
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
            repair.SetPDFA2CIDFont(std::vector<uint32_t>(record.charCodes.begin(), record.charCodes.end()));
        else
            repair.SetPDFA1Font();
        ok = VTQFontIsEmbedded(font) && ok;
    }
    // Comes last, when the earlier steps have unlinked what they remove.
    VTQDropUnreachableObjects(m_document);
    return ok;
}

// A failed colour step does not stop the page: it is still written, and the failure shows in the
// answer.
bool VTQPDFE1::convertPage(int index, pdf_obj* page, std::vector<ToPDFA1::FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    VTQPageObjectList objects;
    if (!VTQBuildPageObjects(ctx, m_document, page, objects))
        return false;
    bool ok = FollowOutputIntent(m_document, index, objects, m_colorKind);
    vtq::guarded(ctx, [&] {
        for (const auto& object : objects) {
            if (object->type() != VTQPageObjectImage)
                continue;
            pdf_obj* image = static_cast<VTQImageObject&>(*object).xobject.get();
            pdf_dict_dels(ctx, image, "OPI");
            // An absent /Interpolate already means false, so the key is written only where it
            // exists.
            if (pdf_dict_get(ctx, image, PDF_NAME(Interpolate)))
                pdf_dict_put_bool(ctx, image, PDF_NAME(Interpolate), 0);
        }
    });
    GetFont(objects, fonts);
    SetAnnotFont(page, fonts);
    vtq::guarded(ctx, [&] { RemoveJavaScriptAction(page); });
    SetHolderDirty(objects);
    VTQPDFPageContentGenerator generator(m_document, page, &objects);
    return generator.GenerateContent() && ok;
}

void VTQPDFE1::SetDocAction()
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        RemoveJavaScriptAction(catalog);
        // The scripts go; the destinations and other trees of the name dictionary stay.
        pdf_dict_del(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Names)), PDF_NAME(JavaScript));
        // /OpenAction may also be a destination array, which is no script and stays.
        if (pdf_is_dict(ctx, pdf_dict_gets(ctx, catalog, "OpenAction")) &&
            isJavaScript(ctx, pdf_dict_gets(ctx, catalog, "OpenAction")))
            pdf_dict_dels(ctx, catalog, "OpenAction");
        VTQForEachOutlineItem(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Outlines)), [&](pdf_obj* item) {
            if (isJavaScript(ctx, pdf_dict_get(ctx, item, PDF_NAME(A))))
                pdf_dict_del(ctx, item, PDF_NAME(A));
        });
        VTQForEachField(ctx, pdf_dict_getp(ctx, catalog, "AcroForm/Fields"), [&](pdf_obj* field) {
            RemoveJavaScriptAction(field);
            if (isJavaScript(ctx, pdf_dict_get(ctx, field, PDF_NAME(A))))
                pdf_dict_del(ctx, field, PDF_NAME(A));
        });
    });
}

void VTQPDFE1::RemoveEmbeded()
{
    VTQRemoveEmbeddedFiles(m_document);
}

void VTQPDFE1::StandardizingPDFEAcroform()
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        // Done before the form check, so it also applies to documents without an AcroForm.
        pdf_dict_dels(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Perms)), "UR3");
        pdf_obj* form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        if (!pdf_is_dict(ctx, form))
            return;
        // An existing value is kept; 0 is written only when the key is missing.
        if (!pdf_dict_get(ctx, form, PDF_NAME(SigFlags)))
            pdf_dict_put_int(ctx, form, PDF_NAME(SigFlags), 0);
        pdf_dict_del(ctx, form, PDF_NAME(XFA));
    });
}

void VTQPDFE1::SetAnnotFont(pdf_obj* page, std::vector<ToPDFA1::FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        // Backwards, since deleting entry i shifts the later ones down.
        for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)));
            bool drop = !pdf_is_dict(ctx, annot) || !*subtype || std::strcmp(subtype, "RichMedia") == 0 ||
                        std::strcmp(subtype, "XFAWidget") == 0;
            pdf_obj* ap = pdf_dict_get(ctx, annot, PDF_NAME(AP));
            const bool needsNoPicture = std::strcmp(subtype, "Link") == 0 || std::strcmp(subtype, "Popup") == 0;
            // Without an appearance dictionary a Link or Popup stays, while a Widget or Stamp is
            // dropped.
            if (!drop && !pdf_is_dict(ctx, ap))
                drop = !needsNoPicture;
            if (drop) {
                pdf_array_delete(ctx, annots, i);
                continue;
            }
            pdf_dict_del(ctx, annot, PDF_NAME(CA));
            pdf_dict_del(ctx, annot, PDF_NAME(C));
            pdf_dict_del(ctx, annot, PDF_NAME(IC));
            // Replaces the whole flag value with Print alone: 6 (Hidden and Print) becomes 4.
            pdf_dict_put_int(ctx, annot, PDF_NAME(F), 4);
            RemoveJavaScriptAction(annot);
            for (int k = pdf_dict_len(ctx, ap) - 1; k >= 0; --k) {
                if (!pdf_name_eq(ctx, pdf_dict_get_key(ctx, ap, k), PDF_NAME(N)))
                    pdf_dict_del(ctx, ap, pdf_dict_get_key(ctx, ap, k));
            }
            pdf_obj* normal = pdf_dict_get(ctx, ap, PDF_NAME(N));
            // /N can also be a dictionary of appearance states; only a stream is parsed as a form
            // here.
            if (pdf_is_stream(ctx, normal)) {
                if (std::unique_ptr<VTQFormObject> form = FormGenerator::ParseForm(m_document, normal))
                    GetFont(form->objects, fonts);
            }
        }
    });
}
