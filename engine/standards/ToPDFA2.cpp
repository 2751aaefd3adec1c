/*
 * Runs the PDF/A-2 conversion of a loaded document in one fixed order, in generate, where the
 * three level methods all end. SetOutputIntent has to succeed first: the run refuses to start
 * without it, and the page steps choose their colour branch from the profile's colour kind.
 * Document-wide entries are cleaned first, then pages are parsed, adjusted and written again. One
 * font list travels through these steps, and the fonts in it are repaired afterwards. Failures are
 * gathered into one result and undo nothing already changed. The button functions at the end are
 * not called by this run.
 */
#include "standards/ToPDFA2.h"

#include "core/content/FormGenerator.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "standards/VTQPDFAAnnot.h"
#include "standards/VTQPDFAFlateEncode.h"
#include "standards/VTQPDFAFont.h"
#include "standards/VTQPDFALogicalStructure.h"
#include "standards/VTQPDFAMetaData.h"
#include "standards/VTQPDFAObjectWalk.h"
#include "standards/VTQPDFAPageSteps.h"
#include "standards/VTQPDFICC.h"

#include <mupdf/pdf.h>

#include <cstdio>
#include <memory>

namespace {

constexpr size_t kMaxStringBytes = 32767;

// Counts the bytes of the string's value, not of its escaped or hexadecimal spelling in the file.
// A string of 32767 bytes passes and one of 32768 is too long; other kinds of object never are.
bool tooLong(fz_context* ctx, pdf_obj* value)
{
    return pdf_is_string(ctx, value) && pdf_to_str_len(ctx, value) > kMaxStringBytes;
}

// Parses an appearance stream just to add the fonts its objects use to the list; the parsed form
// is freed on return. A stream that gives no form adds nothing.
void collectFormFonts(pdf_document* document, pdf_obj* stream, std::vector<ToPDFA1::FontRange>& fonts)
{
    if (std::unique_ptr<VTQFormObject> form = FormGenerator::ParseForm(document, stream))
        GetFont(form->objects, fonts);
}

}  // namespace

// An existing identifier stays, because its first half is meant to last for the life of a file.
// Otherwise both halves get the same 16 random bytes, as PDF expects of a file written for the
// first time.
void SetDocID(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, document);
        // A missing /ID needs no check of its own: MuPDF's getters answer null for a null
        // container, and null is not a string.
        pdf_obj* first = pdf_array_get(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(ID)), 0);
        if (pdf_is_string(ctx, first) && pdf_to_str_len(ctx, first) > 0)
            return;
        unsigned char id[16];
        fz_memrnd(ctx, id, sizeof id);
        pdf_obj* array = pdf_new_array(ctx, document, 2);
        pdf_array_push_string(ctx, array, reinterpret_cast<const char*>(id), sizeof id);
        pdf_array_push_string(ctx, array, reinterpret_cast<const char*>(id), sizeof id);
        pdf_dict_put_drop(ctx, trailer, PDF_NAME(ID), array);
    });
}

// The colour kind is stored before the intent is written, so it changes even when writing fails;
// m_hasIntent then becomes false and generate refuses to run. Empty input leaves both fields as
// they were.
bool ToPDFA2::SetOutputIntent(const unsigned char* profile, size_t size)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !profile || size == 0)
        return false;
    VTQPDFICC icc;
    icc.ParseICC(profile, size);
    m_colorKind = icc.ColorSpace();
    const bool ok = VTQAddOutputIntent(m_document, profile, size, false);
    m_hasIntent = ok;
    return ok;
}

bool ToPDFA2::GeneratePDFA()
{
    switch (level) {
    case PDFATypeA2a: return GeneratePDFA2A();
    case PDFATypeA2u: return GeneratePDFA2U();
    case PDFATypeA2b: return GeneratePDFA2B();
    default: return false;
    }
}

// The checks stand before the first change, so a refused call leaves the document untouched. A
// false result from a later step comes with a document that has already been altered.
bool ToPDFA2::generate(PDFAType which)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !m_hasIntent)
        return false;
    // Set before the steps, since SetPage and SetFont read it to choose what the level needs.
    level = which;
    std::vector<FontRange> fonts;
    SetDocID(m_document);
    bool ok = VTQPDFAFlateEncode(m_document).RemoveLZWEncode();
    SetFileSpec();
    const char* conformance = which == PDFATypeA2a ? "A" : which == PDFATypeA2u ? "U" : "B";
    VTQPDFAMetaData(m_document).SetMetaData("2", conformance);
    SetOCGs();
    SetDocAction();
    // Runs while the list is still empty, so the form's default fonts are recorded even when no
    // page draws with them.
    SetDocInteractiveForm(fonts);
    SetPresentation();
    SetRequirement();
    // The call stands to the left of && so that a failed LZW step does not keep the pages from
    // being processed. The font loop below relies on the same order.
    ok = VTQForEachPage(m_document, [&](int index, pdf_obj* page) { return SetPage(index, page, fonts); }) && ok;
    // Waits for the pages, because page text and annotation appearances add to the list until
    // then.
    for (FontRange& record : fonts)
        ok = SetFont(record) && ok;
    if (which != PDFATypeA2b)
        DealStringLength();
    // Comes last, since the steps above unlink annotations, actions and other objects that may
    // then have no reference left.
    VTQDropUnreachableObjects(m_document);
    return ok;
}

// Adjusts the page's parsed object list and lets the generator write it back. When the page cannot
// be parsed it returns early: annotations and content are not handled, though the page's metadata
// is already gone.
bool ToPDFA2::SetPage(int index, pdf_obj* page, std::vector<FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_dict_del(ctx, page, PDF_NAME(Metadata));
        pdf_dict_dels(ctx, page, "PresSteps");
    });
    SetForm(page);
    VTQPageObjectList objects;
    if (!VTQBuildPageObjects(ctx, m_document, page, objects))
        return false;
    bool ok = FollowOutputIntent(m_document, index, objects, m_colorKind);
    // RGB clears overprint and CMYK converts the images; any other kind, such as grey, does
    // neither here.
    if (m_colorKind == VTQPDFICC::kRGB)
        ClearOverprint(objects);
    else if (m_colorKind == VTQPDFICC::kCMYK)
        ok = UpdateImageCMYK(m_document, objects) && ok;
    ok = UpdateInlineImages(objects, m_colorKind == VTQPDFICC::kRGB) && ok;
    // The callback makes the same choice for the object lists SetImage hands it. With neither RGB
    // nor CMYK it reports success without a change.
    ok = SetImage(m_document, objects, [&](VTQPageObjectList& cell) {
        if (m_colorKind == VTQPDFICC::kRGB)
            return UpdateImageColorSpace(m_document, cell, true);
        return m_colorKind != VTQPDFICC::kCMYK || UpdateImageCMYK(m_document, cell);
    }) && ok;
    RemoveFormGroups(objects);
    RemoveExtended(page);
    RemoveMissingGlyphs(objects);
    // Follows RemoveMissingGlyphs, so that the list is built from the text that will be written.
    GetFont(objects, fonts);
    SetAnnotations(page, fonts);
    // PDF/A-2 allows no additional actions on a page.
    vtq::guarded(ctx, [&] { pdf_dict_del(ctx, page, PDF_NAME(AA)); });
    SetHolderDirty(objects);
    // The generator works on the address of the local list, so changes to the objects have to be
    // finished before GenerateContent.
    VTQPDFPageContentGenerator generator(m_document, page, &objects);
    ok = generator.GenerateContent() && ok;
    if (level == PDFATypeA2a)
        VTQPDFALogicalStructure(m_document, page).GenerateLogicalStructure();
    return ok;
}

// Repairs or removes each annotation, then records the fonts of its normal appearance, so that
// SetFont reaches fonts that the page content itself never uses.
void ToPDFA2::SetAnnotations(pdf_obj* page, std::vector<FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        // Goes backwards because entries are deleted on the way: removing entry 3 moves only
        // entries that were already handled.
        for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            if (!pdf_is_dict(ctx, annot))
                continue;
            if (!VTQPDFAAnnot(m_document, annot).GeneratePDFA2B()) {
                pdf_array_delete(ctx, annots, i);
                continue;
            }
            // Every other kept kind has its appearance by now; a link or pop-up needs none, and
            // dropping it would take the document's links with it.
            // Written where "F" was found, so a widget's inherited flags are not shadowed by 4. A
            // link or pop-up keeps its flags from VTQPDFAAnnot, and a hidden one would still fail
            // the standard: Invisible, Hidden, NoView and ToggleNoView go.
            int32_t flags = 0;
            pdf_obj* holder = GetF(annot, flags);
            // Sets Print (4) and clears the four hiding bits, 291 together. Flags of 2 become 4,
            // while 68, Print with ReadOnly, stays 68.
            pdf_dict_put_int(ctx, holder ? holder : annot, PDF_NAME(F), (flags | 4) & ~(1 | 2 | 32 | 256));
            pdf_obj* normal = pdf_dict_getp(ctx, annot, "AP/N");
            if (pdf_is_stream(ctx, normal)) {
                // An appearance stream is a form XObject, so a missing /Subtype is filled in
                // before the stream is parsed.
                if (!pdf_dict_get(ctx, normal, PDF_NAME(Subtype)))
                    pdf_dict_put(ctx, normal, PDF_NAME(Subtype), PDF_NAME(Form));
                collectFormFonts(m_document, normal, fonts);
                continue;
            }
            // Here /N is a dictionary with a stream for each state, as check boxes have. All of
            // them count, because a viewer can switch states. Without an appearance the length is
            // 0 and the loop does not run.
            for (int k = 0, n = pdf_dict_len(ctx, normal); k < n; ++k) {
                if (pdf_is_stream(ctx, pdf_dict_get_val(ctx, normal, k)))
                    collectFormFonts(m_document, pdf_dict_get_val(ctx, normal, k), fonts);
            }
        }
    });
}

void ToPDFA2::SetFileSpec()
{
    VTQRemoveEmbeddedFiles(m_document);
}

// The default configuration gets the fixed name even if it had one. /AS goes because it lets a
// viewer switch layers by itself, which would make the page look different from case to case.
void ToPDFA2::SetOCGs()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* properties = pdf_dict_get(ctx, VTQCatalog(ctx, m_document), PDF_NAME(OCProperties));
        pdf_obj* defaults = pdf_dict_get(ctx, properties, PDF_NAME(D));
        if (!pdf_is_dict(ctx, defaults))
            return;
        pdf_dict_put_text_string(ctx, defaults, PDF_NAME(Name), m_ocConfigName.c_str());
        pdf_dict_del(ctx, defaults, PDF_NAME(AS));
        // Every other configuration needs a name of its own too.
        pdf_obj* others = pdf_dict_get(ctx, properties, PDF_NAME(Configs));
        for (int i = 0, n = pdf_array_len(ctx, others); i < n; ++i) {
            pdf_obj* config = pdf_array_get(ctx, others, i);
            // Numbered by position from 1: with "Null" as the base, a nameless first entry becomes
            // "Null1" and a nameless third one "Null3". A name that is already a string is kept.
            if (pdf_is_dict(ctx, config) && !pdf_is_string(ctx, pdf_dict_get(ctx, config, PDF_NAME(Name))))
                pdf_dict_put_text_string(ctx, config, PDF_NAME(Name), (m_ocConfigName + std::to_string(i + 1)).c_str());
            pdf_dict_del(ctx, config, PDF_NAME(AS));
        }
    });
}

// BanAction decides whether an /A or /OpenAction entry goes; /AA entries and the document's named
// scripts are removed without asking it.
void ToPDFA2::SetDocAction()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        VTQForEachOutlineItem(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Outlines)), [&](pdf_obj* item) {
            if (BanAction(pdf_dict_get(ctx, item, PDF_NAME(A))))
                pdf_dict_del(ctx, item, PDF_NAME(A));
        });
        // Nor on fields, at any level of the tree.
        VTQForEachField(ctx, pdf_dict_getp(ctx, catalog, "AcroForm/Fields"), [&](pdf_obj* field) {
            pdf_dict_del(ctx, field, PDF_NAME(AA));
            if (BanAction(pdf_dict_get(ctx, field, PDF_NAME(A))))
                pdf_dict_del(ctx, field, PDF_NAME(A));
        });
        pdf_dict_del(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Names)), PDF_NAME(JavaScript));
        // PDF/A-2 forbids the document's own additional actions and a script to run at opening.
        pdf_dict_del(ctx, catalog, PDF_NAME(AA));
        // /OpenAction can also be a plain destination to show at opening, so it is not deleted
        // unconditionally.
        if (BanAction(pdf_dict_gets(ctx, catalog, "OpenAction")))
            pdf_dict_dels(ctx, catalog, "OpenAction");
    });
}

void ToPDFA2::SetDocInteractiveForm(std::vector<FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, m_document);
        pdf_dict_del(ctx, catalog, PDF_NAME(XFA));
        if (pdf_dict_gets(ctx, catalog, "NeedsRendering"))
            pdf_dict_puts_drop(ctx, catalog, "NeedsRendering", PDF_FALSE);
        pdf_obj* form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        if (!pdf_is_dict(ctx, form))
            return;
        pdf_dict_del(ctx, form, PDF_NAME(XFA));
        // A true value asks the viewer to build appearances anew, in place of the stored ones that
        // the annotation step prepares.
        if (pdf_to_bool(ctx, pdf_dict_gets(ctx, form, "NeedAppearances")))
            pdf_dict_dels(ctx, form, "NeedAppearances");
        pdf_obj* dr = pdf_dict_getp(ctx, form, "DR/Font");
        for (int i = 0, n = pdf_dict_len(ctx, dr); i < n; ++i) {
            pdf_obj* font = pdf_dict_get_val(ctx, dr, i);
            if (!pdf_is_dict(ctx, font))
                continue;
            const int num = pdf_to_num(ctx, font);
            bool known = false;
            // Two resource names can lead to the same font object; comparing object numbers keeps
            // it from being listed twice.
            for (const FontRange& r : fonts)
                known = known || r.objNum == num;
            if (known)
                continue;
            FontRange record;
            record.font = pdf_resolve_indirect(ctx, font);
            record.objNum = num;
            fonts.push_back(record);
        }
    });
}

void ToPDFA2::SetPresentation()
{
    fz_context* ctx = vtq::ctx();
    if (ctx && m_document)
        vtq::guarded(ctx, [&] { pdf_dict_dels(ctx, pdf_dict_get(ctx, VTQCatalog(ctx, m_document), PDF_NAME(Names)), "AlternatePresentations"); });
}

void ToPDFA2::SetRequirement()
{
    fz_context* ctx = vtq::ctx();
    if (ctx && m_document)
        vtq::guarded(ctx, [&] { pdf_dict_dels(ctx, VTQCatalog(ctx, m_document), "Requirements"); });
}

// Deletes the whole entry or element instead of shortening the string, so an array loses a
// position.
void ToPDFA2::DealStringLength()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    VTQForEachIndirectObject(m_document, [&](pdf_obj* object) {
        if (pdf_is_dict(ctx, object)) {
            // Backwards, because deleting an entry changes the positions of those behind it.
            for (int i = pdf_dict_len(ctx, object) - 1; i >= 0; --i) {
                if (tooLong(ctx, pdf_resolve_indirect(ctx, pdf_dict_get_val(ctx, object, i))))
                    pdf_dict_del(ctx, object, pdf_dict_get_key(ctx, object, i));
            }
        } else if (pdf_is_array(ctx, object)) {
            for (int i = pdf_array_len(ctx, object) - 1; i >= 0; --i) {
                if (tooLong(ctx, pdf_array_get(ctx, object, i)))
                    pdf_array_delete(ctx, object, i);
            }
        }
    });
}

// Succeeds when the repair worked and the font is embedded afterwards. A record without a font
// dictionary counts as success, so it does not spoil the document's result.
bool ToPDFA2::SetFont(FontRange& record)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* font = record.font.get();
    if (!pdf_is_dict(ctx, font))
        return true;
    std::vector<uint32_t> codes(record.charCodes.begin(), record.charCodes.end());
    VTQPDFAFont repair(m_document, font);
    // Levels a and u hand over the level as well, since they also require text to map to Unicode.
    const bool repaired = level == PDFATypeA2b ? repair.SetPDFA2Font(codes) : repair.SetPDFA2Font(codes, level);
    return repaired && VTQFontIsEmbedded(font);
}

bool GetBtnNType(int flags)
{
    // A check box with flags 0 and a push button with 0x10000 give true; a radio button with
    // 0xC000 gives false.
    constexpr int kNoToggleToOff = 0x4000, kRadio = 0x8000;
    return (flags & (kNoToggleToOff | kRadio)) == 0;
}

bool WidgetIsBtn(pdf_obj* annotation)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return false;
    // Volatile because MuPDF reports errors by longjmp, after which an ordinary local changed in
    // between has no dependable value. If reading fails at once, both stay false.
    volatile bool button = false;
    volatile bool widget = false;
    vtq::guarded(ctx, [&] {
        // Looks one level up only; a field type inherited from a grandparent is not found.
        pdf_obj* parent = pdf_dict_get(ctx, annotation, PDF_NAME(Parent));
        widget = pdf_name_eq(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(Subtype)), PDF_NAME(Widget)) ||
                 pdf_name_eq(ctx, pdf_dict_get(ctx, parent, PDF_NAME(Subtype)), PDF_NAME(Widget));
        button = pdf_name_eq(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(FT)), PDF_NAME(Btn)) ||
                 pdf_name_eq(ctx, pdf_dict_get(ctx, parent, PDF_NAME(FT)), PDF_NAME(Btn));
    });
    if (!widget) {
        std::fputs("W???\n", stdout);
        return false;
    }
    return button;
}

bool SetBtnAp(pdf_document* document, pdf_obj* annotation)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return false;
    // Stays true for anything but a button widget. Unlike in WidgetIsBtn, /FT has to be on the
    // annotation itself here.
    volatile bool answer = true;
    vtq::guarded(ctx, [&] {
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(Subtype)), PDF_NAME(Widget)) ||
            !pdf_name_eq(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(FT)), PDF_NAME(Btn)))
            return;
        pdf_obj* ap = pdf_dict_get(ctx, annotation, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap)) {
            answer = false;
            return;
        }
        // An /AP with both /N and /D has two entries, so the answer is false and nothing changes.
        // If /N is already a state dictionary, the answer is true and nothing changes either.
        answer = pdf_dict_len(ctx, ap) == 1;
        // A stream is always an object of its own here, so the state refers to it by number.
        pdf_obj* normal = pdf_dict_get(ctx, ap, PDF_NAME(N));
        if (!answer || !pdf_is_stream(ctx, normal) || !pdf_is_indirect(ctx, normal))
            return;
        pdf_obj* states = pdf_new_dict(ctx, document, 1);
        fz_try(ctx) {
            // The state dictionary takes its reference to the stream before /N is overwritten,
            // which gives up the old one.
            pdf_dict_puts(ctx, states, "OFF", normal);
            pdf_dict_put(ctx, ap, PDF_NAME(N), states);
            pdf_dict_put_name(ctx, annotation, PDF_NAME(AS), "OFF");
        }
        // /AP keeps its own reference, so this releases just the local one, also when a step above
        // failed.
        fz_always(ctx) {
            pdf_drop_obj(ctx, states);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return answer;
}
