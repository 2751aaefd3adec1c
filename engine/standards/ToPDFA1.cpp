/*
 * Converts an open MuPDF document in place to PDF/A-1, working from the document level down to
 * pages and fonts. ToPDFA1::generate drives it: catalog and trailer edits come first, then
 * convertPage edits each page's objects and writes its content again. Pages and annotation
 * appearances add the fonts they use to one shared list, and fonts are repaired after the page
 * loop, when the codes in use have been gathered. Once the profile is available, a failed step
 * makes the final result false but does not stop the run, so a false result can leave a partly
 * converted document.
 */
#include "standards/ToPDFA1.h"

#include "core/content/FormGenerator.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "standards/VTQPDFAFlateEncode.h"
#include "standards/VTQPDFAFont.h"
#include "standards/VTQPDFAMetaData.h"
#include "standards/VTQPDFAObjectWalk.h"
#include "standards/VTQPDFAPageSteps.h"
#include "standards/VTQPDFICC.h"
#include "standards/VTQPDFPDFA.h"

#include <mupdf/pdf.h>

#include <cstdio>
#include <cstring>

namespace {

// pdf_to_name returns a string even for a missing entry, so the comparison needs no null test; an
// annotation without a subtype matches none of the names.
bool subtypeIn(fz_context* ctx, pdf_obj* annot, std::initializer_list<const char*> names)
{
    const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)));
    for (const char* name : names) {
        if (std::strcmp(subtype, name) == 0)
            return true;
    }
    return false;
}

// Brings one appearance stream into PDF/A-1 shape; false when it cannot be (transparency that
// an annotation cannot be flattened into, or a picture that cannot be re-created).
bool updateAppearance(pdf_document* document, pdf_obj* stream, std::vector<ToPDFA1::FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    std::unique_ptr<VTQFormObject> form = FormGenerator::ParseForm(document, stream);
    if (!form)
        return false;
    // Checked before any edit to the objects: a false here makes SetAnnot take the whole
    // annotation off the page.
    if (HasTransparency(*form))
        return false;
    UpdateColorSpace(form->objects);
    if (!UpdateImageColorSpace(document, form->objects, false))
        return false;
    GetFont(form->objects, fonts);
    SetHolderDirty(form->objects);
    FormGenerator generator(document, form.get());
    // Writes the edited objects back into the stream, so it has to follow the colour, image and
    // font steps.
    generator.GenerateStream(true);
    // PDF/A-1 does not allow a transparency group on a form, so the entry goes even though the
    // objects themselves passed the transparency test.
    return vtq::guarded(ctx, [&] { pdf_dict_del(ctx, stream, PDF_NAME(Group)); }) && !generator.failed();
}

// The normal appearance: one stream, or a dictionary of state streams.
bool updateNormalAppearance(pdf_document* document, pdf_obj* normal, std::vector<ToPDFA1::FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    // MuPDF also answers pdf_is_dict with true for a stream, so this test must come first;
    // otherwise the stream's own entries would be taken for appearance states.
    if (pdf_is_stream(ctx, normal))
        return updateAppearance(document, normal, fonts);
    // A missing or empty /N counts as failure, which drops the annotation.
    if (!pdf_is_dict(ctx, normal) || pdf_dict_len(ctx, normal) == 0)
        return false;
    // One state that cannot be converted fails the whole appearance, for example a check mark
    // whose "On" stream is fine but whose "Off" stream has transparency.
    for (int i = 0, n = pdf_dict_len(ctx, normal); i < n; ++i) {
        if (!updateAppearance(document, pdf_dict_get_val(ctx, normal, i), fonts))
            return false;
    }
    return true;
}

}  // namespace

void UpdateDocumentFormat(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    VTQForEachIndirectObject(document, [&](pdf_obj* object) {
        // Streams are tested first because they pass pdf_is_dict as well. For them /F names an
        // external file, while in a file specification it is the file name and stays.
        if (pdf_is_stream(ctx, object)) {
            // An external file: the data are to be in the stream itself.
            pdf_dict_del(ctx, object, PDF_NAME(F));
            // Both entries describe the external data only; the stream's own /Filter and
            // /DecodeParms are kept.
            pdf_dict_dels(ctx, object, "FFilter");
            pdf_dict_dels(ctx, object, "FDecodeParms");
        } else if (pdf_is_dict(ctx, object) && pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Type)), PDF_NAME(Filespec))) {
            pdf_dict_del(ctx, object, PDF_NAME(EF));
        }
    });
}

bool CheckMetadata(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    return ctx && document && pdf_is_stream(ctx, pdf_dict_get(ctx, VTQCatalog(ctx, document), PDF_NAME(Metadata)));
}

bool ToPDFA1::GeneratePDFA(const void* profile, int64_t size)
{
    // The default level of 2 therefore gives level B.
    return level == 1 ? GeneratePDFA1A(profile, size) : GeneratePDFA1B(profile, size);
}

bool ToPDFA1::GeneratePDFA1A(const void* profile, int64_t size)
{
    return generate(profile, size, true);
}

bool ToPDFA1::GeneratePDFA1B(const void* profile, int64_t size)
{
    return generate(profile, size, false);
}

bool ToPDFA1::generate(const void* profile, int64_t size, bool levelA)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return false;
    // Must outlive the steps below: when the profile comes from the file, the profile pointer
    // refers to this vector's bytes.
    std::vector<unsigned char> storage;
    if (!profile || size <= 0) {
        // The last exit before the document is changed, so a missing profile leaves it untouched.
        if (!VTQReadIntentProfile(m_iccPath, storage))
            return false;
        profile = storage.data();
        size = int64_t(storage.size());
    }
    SetFileStructure();
    SetDocAction();
    VTQPDFAMetaData(m_document).SetMetaData("1", levelA ? "A" : "B");
    if (levelA)
        SetLogitchStructure();
    AcroForm();
    bool ok = AddOutputIntent(profile, size);
    std::vector<FontRange> fonts;
    // The step stands to the left of "&& ok" here and below, so an earlier failure cannot
    // short-circuit it away.
    ok = VTQForEachPage(m_document, [&](int index, pdf_obj* page) { return convertPage(index, page, fonts); }) && ok;
    // Waits for the page loop to end because one font can serve several pages, each adding codes
    // to its record.
    UpdateCIDFromRanges(fonts);
    for (FontRange& record : fonts)
        ok = SetFont(record) && ok;
    // Last, so that the streams made on the way are covered too.
    ok = DocFlateEncode() && ok;
    // Earlier steps cut objects loose by deleting the entries that refer to them, such as
    // annotations taken out of /Annots or replaced output intents, so this has to come after them.
    VTQDropUnreachableObjects(m_document);
    return ok;
}

bool ToPDFA1::convertPage(int index, pdf_obj* page, std::vector<FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    // PDF/A-1 forbids the same form entries; read with them, a PostScript form would be lost.
    SetForm(page, false);
    VTQPageObjectList objects;
    // Without an object list there is nothing to convert or write back, so this is the one early
    // exit; failures further down are collected in ok.
    if (!VTQBuildPageObjects(ctx, m_document, page, objects))
        return false;
    UpdateColorSpace(objects);
    bool ok = UpdateImageColorSpace(m_document, objects, false);
    ok = UpdateInlineImages(objects, true) && ok;
    ok = SetImage(m_document, objects, [&](VTQPageObjectList& cell) {
        return UpdateImageColorSpace(m_document, cell, false);
    }) && ok;
    RemoveExtended(page);
    GetFont(objects, fonts);
    // Annotations do not affect the page's result: one that cannot be converted is removed
    // instead. Fonts of the appearances join the same list as the page's own.
    SetAnnot(page, fonts);
    SetAction(page);
    ok = UpdateShadingColorSpace(m_document, index, objects, false) && ok;
    ok = TransparencyPageXobject(m_document, index, objects) && ok;
    SetHolderDirty(objects);
    // Writes the edited list back as page content, so changes to the objects must be made before
    // this point. It runs even when an earlier step failed.
    VTQPDFPageContentGenerator generator(m_document, page, &objects);
    return generator.GenerateContent() && ok;
}

void ToPDFA1::SetFileStructure()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, m_document);
        // PDF/A forbids encryption, and PDF/A-1 also forbids optional content, which the catalog's
        // /OCProperties declares.
        pdf_dict_del(ctx, trailer, PDF_NAME(Encrypt));
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        pdf_dict_del(ctx, catalog, PDF_NAME(OCProperties));
        // PDF/A-1 is PDF 1.4: the file is written so, with a classic cross-reference table and
        // no object streams.
        pdf_dict_del(ctx, catalog, PDF_NAME(Version));
        // MuPDF stores the version as ten times the major number plus the minor, so 14 means 1.4.
        // A later /Version in the catalog would override the file header, which is why it was
        // deleted first.
        m_document->version = 14;
    });
    VTQRemoveEmbeddedFiles(m_document);
    UpdateDocumentFormat(m_document);
}

void ToPDFA1::SetDocAction()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        pdf_dict_del(ctx, catalog, PDF_NAME(AA));
        // PDF/A-1 allows no script or launch anywhere in the outline, at any depth.
        VTQForEachOutlineItem(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Outlines)), [&](pdf_obj* item) {
            pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
            // An item that loses its action keeps its title and its place in the outline.
            if (pdf_is_dict(ctx, action) && !UsedAction(action))
                pdf_dict_del(ctx, item, PDF_NAME(A));
        });
        pdf_obj* open = pdf_dict_gets(ctx, catalog, "OpenAction");
        // /OpenAction may also be an array giving a destination, such as a page with a fit mode.
        // That is no action, so only dictionaries are tested.
        if (pdf_is_dict(ctx, open) && !UsedAction(open))
            pdf_dict_dels(ctx, catalog, "OpenAction");
    });
}

void ToPDFA1::SetAction(pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page)
        return;
    // PDF/A-1 allows no additional actions on a page at all, not even permitted kinds.
    vtq::guarded(ctx, [&] { pdf_dict_del(ctx, page, PDF_NAME(AA)); });
}

// Sets the level A markers in the catalog. /MarkInfo is replaced outright, dropping any other
// entries it had, while an existing structure tree is kept; a document without one gets a root
// holding just its /Type.
void ToPDFA1::SetLogitchStructure()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        if (!pdf_is_dict(ctx, catalog))
            return;
        pdf_obj* mark = pdf_add_new_dict(ctx, m_document, 1);
        pdf_dict_puts_drop(ctx, mark, "Marked", PDF_TRUE);
        pdf_dict_puts_drop(ctx, catalog, "MarkInfo", mark);
        if (!pdf_is_dict(ctx, pdf_dict_gets(ctx, catalog, "StructTreeRoot"))) {
            pdf_obj* root = pdf_add_new_dict(ctx, m_document, 1);
            pdf_dict_put_name(ctx, root, PDF_NAME(Type), "StructTreeRoot");
            pdf_dict_puts_drop(ctx, catalog, "StructTreeRoot", root);
        }
    });
}

void ToPDFA1::AcroForm()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        pdf_obj* names = pdf_dict_get(ctx, catalog, PDF_NAME(Names));
        pdf_dict_del(ctx, names, PDF_NAME(JavaScript));
        pdf_dict_dels(ctx, names, "URLS");
        pdf_obj* form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        if (!pdf_is_dict(ctx, form))
            return;
        VTQForEachField(ctx, pdf_dict_get(ctx, form, PDF_NAME(Fields)), [&](pdf_obj* field) {
            pdf_dict_del(ctx, field, PDF_NAME(AA));
            pdf_dict_del(ctx, field, PDF_NAME(A));
        });
        // A false value is harmless to PDF/A and may stay; true would ask the viewer to build
        // appearances itself.
        if (pdf_to_bool(ctx, pdf_dict_gets(ctx, form, "NeedAppearances")))
            pdf_dict_dels(ctx, form, "NeedAppearances");
        // XFA forms came with PDF 1.5, later than the version SetFileStructure sets.
        pdf_dict_del(ctx, form, PDF_NAME(XFA));
    });
}

bool VTQAddOutputIntent(pdf_document* document, const unsigned char* profile, size_t size, bool withCondition,
                        const char* subtype)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !profile || size == 0)
        return false;
    VTQPDFICC icc;
    icc.ParseICC(profile, size);
    // The number of components the profile itself describes.
    const uint8_t space = icc.ColorSpace();
    // /N has to match the profile's channels: 4 for CMYK, 1 for gray, and 3 for RGB and whatever
    // else the profile reports.
    const int n = space == VTQPDFICC::kCMYK ? 4 : space == VTQPDFICC::kGray ? 1 : 3;
    // Assigned inside the guarded block and read after it. MuPDF throws by longjmp, after which a
    // changed local that is not volatile has no reliable value.
    fz_buffer* volatile bytes = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, document);
        // Throwing makes guarded return false before any object has been added.
        if (!pdf_is_dict(ctx, catalog))
            fz_throw(ctx, FZ_ERROR_GENERIC, "no catalog");
        // The bytes are copied, so the caller may release the profile after this call.
        bytes = fz_new_buffer_from_copied_data(ctx, profile, size);
        pdf_obj* stream = pdf_add_stream(ctx, document, bytes, nullptr, 0);
        pdf_dict_put_int(ctx, stream, PDF_NAME(N), n);
        pdf_obj* intent = pdf_add_new_dict(ctx, document, 6);
        pdf_dict_put(ctx, intent, PDF_NAME(Type), PDF_NAME(OutputIntent));
        pdf_dict_put_name(ctx, intent, PDF_NAME(S), subtype);
        if (withCondition)
            pdf_dict_put_text_string(ctx, intent, PDF_NAME(OutputCondition), "sRGB");
        pdf_dict_put_text_string(ctx, intent, PDF_NAME(OutputConditionIdentifier), "Custom");
        if (withCondition)
            pdf_dict_put_text_string(ctx, intent, PDF_NAME(Info), "sRGB");
        pdf_dict_put_drop(ctx, intent, PDF_NAME(DestOutputProfile), stream);
        // The new array reaches the catalog as the last step, so a throw while the intent is being
        // built leaves the previous intents in place.
        pdf_obj* intents = pdf_new_array(ctx, document, 1);
        pdf_array_push_drop(ctx, intents, intent);
        pdf_dict_put_drop(ctx, catalog, PDF_NAME(OutputIntents), intents);
    });
    // Gives up this function's reference; the stream holds its own. Null, after an early throw, is
    // accepted.
    fz_drop_buffer(ctx, bytes);
    return ok;
}

bool ToPDFA1::AddOutputIntent(const void* profile, int64_t size)
{
    return size > 0 && VTQAddOutputIntent(m_document, static_cast<const unsigned char*>(profile), size_t(size), true);
}

bool ToPDFA1::DocFlateEncode()
{
    return VTQPDFAFlateEncode(m_document).RemoveLZWEncode();
}

void ToPDFA1::SetAnnot(pdf_obj* page, std::vector<FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        // Runs from the end because deleting an entry shifts those after it: removing index 3
        // moves 4 to 3, which has already been handled.
        for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            if (!pdf_is_dict(ctx, annot))
                continue;
            pdf_dict_del(ctx, annot, PDF_NAME(CA));
            pdf_dict_del(ctx, annot, PDF_NAME(C));
            pdf_dict_del(ctx, annot, PDF_NAME(IC));
            const bool link = subtypeIn(ctx, annot, {"Link"});
            pdf_obj* ap = pdf_dict_get(ctx, annot, PDF_NAME(AP));
            // Kinds PDF/A-1 does not know or forbids; form fields are not kept either.
            const bool kept = subtypeIn(ctx, annot, {"Text", "Link", "FreeText", "Line", "Square", "Circle",
                                                     "Polygon", "PolyLine", "Highlight", "Underline", "Squiggly",
                                                     "StrikeOut", "Stamp", "Caret", "Ink", "Popup", "PrinterMark",
                                                     "TrapNet"});
            bool drop = !kept;
            if (!drop && pdf_is_dict(ctx, ap)) {
                // Leaves /N alone, removing the rollover and pressed appearances. It also counts
                // down, so a deletion does not make it skip an entry.
                for (int k = pdf_dict_len(ctx, ap) - 1; k >= 0; --k) {
                    if (!pdf_name_eq(ctx, pdf_dict_get_key(ctx, ap, k), PDF_NAME(N)))
                        pdf_dict_del(ctx, ap, pdf_dict_get_key(ctx, ap, k));
                }
                // This holds for links too: one with an /AP dictionary whose /N is missing or
                // cannot be converted is dropped, whereas a link without /AP is kept.
                drop = !updateNormalAppearance(m_document, pdf_dict_get(ctx, ap, PDF_NAME(N)), fonts);
            } else if (!drop) {
                // A link works without a picture of its own; other kinds would show nothing.
                drop = !link && !subtypeIn(ctx, annot, {"Popup"});
                pdf_dict_del(ctx, annot, PDF_NAME(AP));
            }
            if (drop) {
                pdf_array_delete(ctx, annots, i);
                continue;
            }
            // Replaces all flags, so Hidden, Invisible and NoView are cleared. 4 is Print; 28 is 4
            // + 8 + 16, adding NoZoom and NoRotate for text notes.
            pdf_dict_put_int(ctx, annot, PDF_NAME(F), subtypeIn(ctx, annot, {"Text"}) ? 28 : 4);
            pdf_dict_del(ctx, annot, PDF_NAME(AA));
            pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
            // The annotation itself stays; it loses just the action that UsedAction refuses.
            if (pdf_is_dict(ctx, action) && !UsedAction(action))
                pdf_dict_del(ctx, annot, PDF_NAME(A));
        }
    });
}

bool ToPDFA1::SetFont(FontRange& record)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* font = record.font.get();
    // A record without a font dictionary has nothing to repair and does not count as a failure.
    if (!pdf_is_dict(ctx, font))
        return true;
    VTQPDFAFont repair(m_document, font);
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0))) {
        // Composite fonts are repaired from the codes gathered on the pages and in the
        // appearances, so the records must be complete by now.
        std::vector<uint32_t> codes(record.charCodes.begin(), record.charCodes.end());
        repair.SetPDFA2CIDFont(codes);
        bool ok = VerifyCmap(font);
        vtq::guarded(ctx, [&] { pdf_dict_del(ctx, font, PDF_NAME(Name)); });
        SetCIDSet(m_document, font);
        // Tested after the repair, which may have embedded a program. A font still without one
        // fails the conversion, but generate goes on with the remaining fonts.
        if (!VTQFontIsEmbedded(font)) {
            std::puts("缺少嵌入字体文件");
            ok = false;
        }
        return ok;
    }
    // Type 3 fonts keep their widths: they are in glyph space, with no program to measure.
    repair.SetPDFA1Font();
    SetCharSet(font);
    return VTQFontIsEmbedded(font);
}
