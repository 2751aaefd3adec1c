/*
 * Wraps one annotation dictionary of a PDF in a handle that can be created, loaded from a page,
 * copied between documents, and put on or taken off a page. The constructors find or make the
 * dictionary and, on success, call bind(), which takes a reference to it and builds the engine
 * object that reads and writes the entries. The long run of getters and setters hands over to that
 * engine and answers a neutral value when bind() has not run. Joining a page, leaving it and
 * comparing handles all go by the dictionary's object number.
 */
#include "core/annots/VTQPDFAnnotation.h"

#include "core/annots/VTQFieldChain.h"
#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/annots/VTQReplyIndex.h"
#include "core/appearance/VTQGenerateAP.h"
#include "core/appearance/VTQPDFCopyDictExporter.h"
#include "core/forms/VTQPDFWidgetButton.h"
#include "core/forms/VTQPDFWidgetCheckBox.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The position is the VTQ_ANNOTATION_TYPE value: "Highlight" in slot 9 stands for type 9, so the
// order must follow the enum. Slot 0 is a filler. A new name also needs the bound 28 raised in the
// two look-ups below.
const char* const kSubtypes[] = {
    "", "Text", "Link", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine",
    "Highlight", "Underline", "Squiggly", "StrikeOut", "Stamp", "Caret", "Ink", "Popup",
    "FileAttachment", "Sound", "Movie", "Widget", "Screen", "PrinterMark", "TrapNet",
    "Watermark", "3D", "RichMedia", "Redact", "InterChange",
};

// A mask, not a bit number: IsLocked tests it, and SetLock sets or clears it without touching the
// other bits.
constexpr int kLockedFlag = 128;


// A failed read and a missing /Subtype both end as unknown, because pdf_to_name gives an empty
// string for what is not a name.
VTQ_ANNOTATION_TYPE typeOf(fz_context* ctx, pdf_obj* dict)
{
    volatile VTQ_ANNOTATION_TYPE type = VTQ_ANNOTATION_UNKNOWN;
    vtq::guarded(ctx, [&] {
        type = VTQAnnotationTypeFromName(pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype))));
    });
    return type;
}

// A copy of a widget is a field of its own: what it took from the fields above it (type, flags,
// value, defaults, choices, actions) is written into it, the nearest field's first, and it leaves
// the source's field, whose /Kids do not list it. Its name is for the copy's owner to give; a
// button's export values (/Opt) go by the place of the source's widgets in /Kids and stay there.
// A radio button's copy stays with its group, which it joins under an on state of its own.
void takeFieldOfItsOwn(fz_context* ctx, VTQPDFCopyDictOrganizer& organizer, pdf_obj* source, pdf_obj* copy)
{
    constexpr int kRadio = 1 << 15, kPushButton = 1 << 16;
    pdf_obj* field = pdf_dict_get(ctx, source, PDF_NAME(Parent));
    // Without a parent field the widget holds its own entries and there is nothing to bring down.
    if (!pdf_is_dict(ctx, field))
        return;
    // Type and flags are looked up through the chain, since either may stand in a field above the
    // widget.
    const bool button = pdf_name_eq(ctx, vtq::annots::inheritedFieldEntry(ctx, source, PDF_NAME(FT)), PDF_NAME(Btn));
    const int flags = pdf_to_int(ctx, vtq::annots::inheritedFieldEntry(ctx, source, PDF_NAME(Ff)));
    // With /Ff 32768 only the radio bit is set and the copy keeps its parent; with 65536 it is a
    // push button and goes on to take over the entries.
    if (button && (flags & kRadio) && !(flags & kPushButton))
        return;
    int seen[vtq::annots::kMaxFieldDepth];
    // Goes from the nearest field upwards. A key the copy already has is passed over, so when
    // parent and grandparent both hold /DA the parent's wins.
    for (int depth = 0; depth < vtq::annots::kMaxFieldDepth && pdf_is_dict(ctx, field); ++depth) {
        const int number = pdf_is_indirect(ctx, field) ? pdf_to_num(ctx, field) : 0;
        if (number > 0 && std::find(seen, seen + depth, number) != seen + depth)
            break;  // the chain loops
        seen[depth] = number;
        for (int i = 0, n = pdf_dict_len(ctx, field); i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, field, i);
            // /Kids and /Parent would tie the copy to the source's field tree, so they are not
            // brought down.
            if (pdf_name_eq(ctx, key, PDF_NAME(T)) || pdf_name_eq(ctx, key, PDF_NAME(Kids)) ||
                pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(Type)) ||
                (button && pdf_name_eq(ctx, key, PDF_NAME(Opt))) || pdf_dict_get(ctx, copy, key))
                continue;
            bool failed = false;
            // Goes through the organizer because an object number of the source document would
            // mean another object in the target. A value that cannot be copied is left out and the
            // others still go over.
            pdf_obj* value = organizer.CopyValue(pdf_dict_get_val(ctx, field, i), &failed);
            if (!failed && value)
                pdf_dict_put(ctx, copy, key, value);
            // pdf_dict_put takes a reference of its own, so this one is given up; null is
            // accepted.
            pdf_drop_obj(ctx, value);
        }
        field = pdf_dict_get(ctx, field, PDF_NAME(Parent));
    }
    // Done last, and also after a chain that loops. With the link gone, look-ups through /Parent
    // end at the copy, so what it needs must be in it by now.
    pdf_dict_del(ctx, copy, PDF_NAME(Parent));
}

}  // namespace

// Outside 1 to 28 the answer is an empty string, not null.
const char* VTQAnnotationSubtypeName(int type)
{
    return type >= 1 && type <= 28 ? kSubtypes[type] : "";
}

// Upper and lower case count: "Highlight" gives 9, "highlight" is unknown. The search starts at 1,
// so an empty name cannot match the filler in slot 0.
VTQ_ANNOTATION_TYPE VTQAnnotationTypeFromName(const char* name)
{
    if (!name)
        return VTQ_ANNOTATION_UNKNOWN;
    for (int i = 1; i <= 28; ++i)
        if (std::strcmp(name, kSubtypes[i]) == 0)
            return (VTQ_ANNOTATION_TYPE)i;
    return VTQ_ANNOTATION_UNKNOWN;
}

// Call it after m_document is set, because the engine is given that document, and once per handle,
// because a dictionary already held would not be released. Without a dictionary m_engine stays
// null, which the forwarding methods test for.
void VTQPDFAnnotation::bind(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return;
    // This reference is the handle's own and is given back in the destructor; the caller's
    // reference is not used up.
    m_dict = pdf_keep_obj(ctx, dict);
    pdf_document* doc = m_document ? m_document->GetDocument() : nullptr;
    m_engine = std::make_shared<VTQPDFDictEngineFX>(m_dict, doc);
}

// Wraps a dictionary the caller has already found, together with its page. Unlike the constructor
// that takes an index, it does not load the popup.
VTQPDFAnnotation::VTQPDFAnnotation(VTQPDFDocument* document, VTQPDFPage* page, pdf_obj* dict)
    : m_document(document), m_page(page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return;
    m_type = typeOf(ctx, dict);
    bind(dict);
}

// For a dictionary whose page is not given; AddToPage sets m_page later.
VTQPDFAnnotation::VTQPDFAnnotation(VTQPDFDocument* document, pdf_obj* dict)
    : m_document(document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return;
    m_type = typeOf(ctx, dict);
    bind(dict);
}

VTQPDFAnnotation::VTQPDFAnnotation(VTQPDFPage* page, int index)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !page->GetPDFDocument() || index < 0)
        return;
    // Borrowed from the page's array, so it is not dropped here.
    pdf_obj* volatile dict = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
        // An index past the end, or an entry that is no dictionary, leaves the handle unbound.
        if (index < pdf_array_len(ctx, annots)) {
            pdf_obj* entry = pdf_array_get(ctx, annots, index);
            if (pdf_is_dict(ctx, entry))
                dict = entry;
        }
    });
    if (!dict)
        return;
    m_page = page;
    // Must come before bind, which reads m_document to build the engine.
    m_document = page->GetDocument();
    m_type = typeOf(ctx, dict);
    bind(dict);
    LoadPopup();
}

// Makes the annotation an indirect object of the document, on no page yet. It needs an object
// number from the start, since AddToPage writes a reference built from that number.
VTQPDFAnnotation::VTQPDFAnnotation(VTQPDFDocument* document, VTQ_ANNOTATION_TYPE type)
    : m_document(document), m_type(type)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !document->GetDocument())
        return;
    pdf_document* doc = document->GetDocument();
    pdf_obj* volatile dict = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* direct = pdf_new_dict(ctx, doc, 4);
        // The inner try is there for the temporary dictionary: it is dropped whether or not the
        // object could be added, and the error then passes to the outer guard with `dict` still
        // null.
        fz_try(ctx) {
            pdf_dict_put(ctx, direct, PDF_NAME(Type), PDF_NAME(Annot));
            pdf_dict_put_name(ctx, direct, PDF_NAME(Subtype), VTQAnnotationSubtypeName(type));
            pdf_dict_put_int(ctx, direct, PDF_NAME(F), 4);
            dict = pdf_add_object(ctx, doc, direct);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, direct);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    if (!dict)
        return;
    bind(dict);
    // bind has taken its own reference by now, so the one from pdf_add_object can go.
    pdf_drop_obj(ctx, dict);
}

// Makes a second object in the source's own document. It has a number of its own, so IsEqual
// between the two answers 0.
VTQPDFAnnotation::VTQPDFAnnotation(const VTQPDFAnnotation& source)
{
    copyFrom(source, source.m_document);
}

// A null target means the source's document.
VTQPDFAnnotation::VTQPDFAnnotation(const VTQPDFAnnotation& source, VTQPDFDocument* target)
{
    copyFrom(source, target ? target : source.m_document);
}

// Fills a new object of the target from the source's dictionary and binds to it. The image path
// and scale type are fields of the handle, so they are taken over first and are there even if the
// copying fails. The source's page is not taken over.
void VTQPDFAnnotation::copyFrom(const VTQPDFAnnotation& source, VTQPDFDocument* target)
{
    m_document = target;
    m_imagePath = source.m_imagePath;
    m_imageScaleType = source.m_imageScaleType;
    fz_context* ctx = vtq::ctx();
    pdf_document* to = target ? target->GetDocument() : nullptr;
    pdf_document* from = source.m_document ? source.m_document->GetDocument() : nullptr;
    if (!ctx || !to || !from || !source.m_dict)
        return;
    pdf_obj* volatile dict = nullptr;
    // The copy starts as an empty object with its own number, which CopyPageDict then fills.
    if (!vtq::guarded(ctx, [&] { dict = pdf_add_new_dict(ctx, to, 8); }) || !dict)
        return;
    bool copied = false;
    {
        // The block ends the exporter's life before the copy is bound. The target document is its
        // first argument, the source its second.
        VTQPDFCopyDictExporter exporter(to, from);
        copied = exporter.CopyPageDict(source.m_dict, dict);
        // A widget also needs what it inherited from its field. If that step fails, the whole copy
        // counts as failed and the handle stays unbound.
        if (copied && typeOf(ctx, dict) == VTQ_ANNOTATION_WIDGET)
            copied = vtq::guarded(ctx, [&] { takeFieldOfItsOwn(ctx, exporter, source.m_dict, dict); });
    }
    if (copied) {
        m_type = typeOf(ctx, dict);
        bind(dict);
        LoadPopup(m_dict);
    }
    // Gives back the reference from pdf_add_new_dict on both paths; after a success the one taken
    // by bind remains.
    pdf_drop_obj(ctx, dict);
}

// The copy lives in a new document made just for it. On success the caller owns both and has to
// pass the copy to ReleaseCopyAnnot, because deleting the copy alone leaves its document behind.
VTQPDFAnnotation* VTQPDFAnnotation::CopyAnnot() const
{
    auto* document = new VTQPDFDocument();
    if (!document->CreateNewDocument() || !document->GetDocument()) {
        delete document;
        return nullptr;
    }
    auto* copy = new VTQPDFAnnotation(*this, document);
    if (!copy->IsValid()) {
        delete copy;
        delete document;
        return nullptr;
    }
    return copy;
}

// Only for what CopyAnnot returned: it deletes the document the handle belongs to, which for
// another annotation would be the one it was loaded from.
void VTQPDFAnnotation::ReleaseCopyAnnot(VTQPDFAnnotation* copy)
{
    if (!copy || !copy->m_document)
        return;
    // Read before the copy is deleted. The document goes last because the copy's destructor still
    // drops an object belonging to it.
    VTQPDFDocument* document = copy->m_document;
    delete copy;
    delete document;
}

namespace {

// The widget class LoadAnnotation builds: from the widget's /FT, else its parent's, and its /Ff,
// else (when 0) its parent's; one level up only. -1 for an annotation that is not a widget
// of a known kind, -2 when there is no annotation dictionary at the index.
int loadedWidgetKind(fz_context* ctx, VTQPDFPage* page, int index)
{
    // Volatile because fz_try rests on setjmp, and a plain local changed inside it has no certain
    // value after an error.
    volatile int kind = -2;
    fz_try(ctx) {
        pdf_obj* annots = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
        pdf_obj* entry = index < pdf_array_len(ctx, annots) ? pdf_array_get(ctx, annots, index) : nullptr;
        if (pdf_is_dict(ctx, entry)) {
            kind = -1;
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, entry, PDF_NAME(Subtype)), PDF_NAME(Widget))) {
                pdf_obj* parent = pdf_dict_get(ctx, entry, PDF_NAME(Parent));
                // pdf_to_name answers an empty string, not null, for a missing entry, so the first
                // character tells whether the parent must be asked.
                const char* type = pdf_to_name(ctx, pdf_dict_get(ctx, entry, PDF_NAME(FT)));
                if (!*type && pdf_is_dict(ctx, parent))
                    type = pdf_to_name(ctx, pdf_dict_get(ctx, parent, PDF_NAME(FT)));
                // A missing /Ff reads as 0 like a stored 0, and both fall back on the parent.
                int flags = pdf_dict_get_int(ctx, entry, PDF_NAME(Ff));
                if (flags == 0 && pdf_is_dict(ctx, parent))
                    flags = pdf_dict_get_int(ctx, parent, PDF_NAME(Ff));
                // The radio bit is tested before the push-button bit, and a button with neither is
                // a check box: /Ff 32768 gives a radio button, 65536 a push button, 0 a check box.
                // A choice field with 131072 is a combo box, without that bit a list box.
                if (std::strcmp(type, "Btn") == 0)
                    kind = (flags & 0x8000) ? VTQ_WIDGET_RADIOBUTTON : (flags & 0x10000) ? VTQ_WIDGET_PUSHBUTTON : VTQ_WIDGET_CHECKBOX;
                else if (std::strcmp(type, "Tx") == 0)
                    kind = VTQ_WIDGET_TEXTFIELD;
                else if (std::strcmp(type, "Ch") == 0)
                    kind = (flags & 0x20000) ? VTQ_WIDGET_COMBOBOX : VTQ_WIDGET_LISTBOX;
                else if (std::strcmp(type, "Sig") == 0)
                    kind = VTQ_WIDGET_SIGNATURE;
            }
        }
    }
    fz_catch(ctx) {
        // The kind may already have been set when the error came, so it is put back to -2 and
        // LoadAnnotation builds nothing.
        kind = -2;
    }
    return kind;
}

}  // namespace

// The kind is read from the raw dictionary first, since the class must be known before the object
// is constructed. A widget whose /FT is not recognised gives -1 and becomes a plain
// VTQPDFAnnotation. The caller owns the result.
VTQPDFAnnotation* VTQPDFAnnotation::LoadAnnotation(VTQPDFPage* page, int index)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !page->GetPDFDocument() || index < 0)
        return nullptr;
    VTQPDFAnnotation* annot = nullptr;
    switch (loadedWidgetKind(ctx, page, index)) {
    case -2: return nullptr;
    case VTQ_WIDGET_PUSHBUTTON: annot = new VTQPDFWidgetButton(page, index); break;
    case VTQ_WIDGET_CHECKBOX: annot = new VTQPDFWidgetCheckBox(page, index); break;
    case VTQ_WIDGET_RADIOBUTTON: annot = new VTQPDFWidgetRadioButton(page, index); break;
    case VTQ_WIDGET_TEXTFIELD: annot = new VTQPDFWidgetTextField(page, index); break;
    case VTQ_WIDGET_COMBOBOX: annot = new VTQPDFWidgetComboBox(page, index); break;
    case VTQ_WIDGET_LISTBOX: annot = new VTQPDFWidgetListBox(page, index); break;
    case VTQ_WIDGET_SIGNATURE: annot = new VTQPDFWidgetSignature(page, index); break;
    default: annot = new VTQPDFAnnotation(page, index); break;
    }
    // The constructor looks the entry up again and can fail by itself, so the object is tested
    // before it is handed out.
    if (!annot->IsValid()) {
        delete annot;
        return nullptr;
    }
    return annot;
}

// The engine was built on m_dict, so it is let go before the dictionary is dropped. The popup
// handle belongs to this one and is deleted with it. Deleting a handle takes nothing off the page.
VTQPDFAnnotation::~VTQPDFAnnotation()
{
    delete m_popup;
    m_engine.reset();
    if (m_dict)
        if (fz_context* ctx = vtq::ctx())
            pdf_drop_obj(ctx, m_dict);
}

// Links both ways: the page's /Annots gets the annotation and the annotation's /P gets the page.
// The page must be in the annotation's own document, because the reference is built from the
// object number alone. m_page changes only when the guarded step went through.
int VTQPDFAnnotation::AddToPage(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !page->GetPDFDocument() || !m_dict)
        return 0;
    pdf_document* doc = page->GetPDFDocument();
    const bool added = vtq::guarded(ctx, [&] {
        pdf_obj* pageDict = page->GetPageDict();
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        // A page without annotations may have no /Annots, so the array is made here.
        if (!pdf_is_array(ctx, annots))
            annots = pdf_dict_put_array(ctx, pageDict, PDF_NAME(Annots), 1);
        // The _drop form hands the new reference over to the array, so nothing is left to release.
        pdf_array_push_drop(ctx, annots, pdf_new_indirect(ctx, doc, pdf_to_num(ctx, m_dict), 0));
        const int pageNum = pdf_to_num(ctx, pageDict);
        // A page dictionary without an object number cannot be referred to; /P is then left alone
        // and the annotation still counts as added.
        if (pageNum > 0)
            pdf_dict_put_drop(ctx, m_dict, PDF_NAME(P), pdf_new_indirect(ctx, doc, pageNum, 0));
    });
    // Called after a failure too, because the array may have been changed before the error.
    vtq::annots::annotationListsChanged();
    if (!added)
        return 0;
    m_page = page;
    return 1;
}

// The result speaks for the annotation alone: 1 is returned even when the popup could not be
// added.
int VTQPDFAnnotation::AddToPageWithPopup(VTQPDFPage* page)
{
    if (!AddToPage(page))
        return 0;
    if (m_popup)
        m_popup->AddToPage(page);
    return 1;
}

// Takes the annotation out of the page and the form while its dictionary lives on through this
// handle, so it can be added again. `leftForm` receives what LeaveForm returned, for a later
// ReturnToForm; for an annotation that is not a widget it is left as it was.
int VTQPDFAnnotation::RemoveFromPage(VTQFormPlaces* leftForm)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_page || !m_dict || !m_page->GetPDFDocument())
        return 0;
    pdf_document* doc = m_page->GetPDFDocument();
    // A widget that stayed a kid of its field would still be one of the field's widgets, on no
    // page.
    if (m_engine && IsWidget()) {
        // Both calls come before the removal below strips the widget from the form's own lists.
        m_engine->LeaveRadioGroup();
        VTQFormPlaces places = m_engine->LeaveForm();
        if (leftForm)
            *leftForm = std::move(places);
    }
    const bool removed = vtq::guarded(ctx, [&] {
        const int number = pdf_to_num(ctx, m_dict);
        auto removeRefs = [&](pdf_obj* array) {
            // Runs backwards because a deletion moves later entries down. With number 12 and [12 0
            // R, 12 0 R, 7 0 R], places 2, 1 and 0 are each seen once; going forwards, the second
            // 12 would slip into place 0 and be missed.
            for (int i = pdf_array_len(ctx, array) - 1; i >= 0; --i) {
                pdf_obj* item = pdf_array_get(ctx, array, i);
                if (pdf_is_indirect(ctx, item) && pdf_to_num(ctx, item) == number)
                    pdf_array_delete(ctx, array, i);
            }
        };
        removeRefs(pdf_dict_get(ctx, m_page->GetPageDict(), PDF_NAME(Annots)));
        // A widget leaves the form's field list and calculation order with its page.
        pdf_obj* form = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
        // A document without a form, or a form without these arrays, gives length 0 and nothing is
        // removed.
        removeRefs(pdf_dict_get(ctx, form, PDF_NAME(Fields)));
        removeRefs(pdf_dict_gets(ctx, form, "CO"));
    });
    vtq::annots::annotationListsChanged();
    return removed ? 1 : 0;
}

// Nothing to put back counts as done, so the places from a removal that recorded none can be
// passed in as they are.
int VTQPDFAnnotation::ReturnToForm(const VTQFormPlaces& places)
{
    if (places.empty())
        return 1;
    return m_engine && HasContext() ? m_engine->ReturnToForm(places) : 0;
}

int VTQPDFAnnotation::IsEqual(const VTQPDFAnnotation* other) const
{
    // Only the same dictionary is the same annotation: two handles on no page are not equal.
    if (!other || !HasContext() || !other->HasContext())
        return 0;
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return 0;
    // Two documents can each have an object 12, so the bound documents are compared as well. A
    // dictionary stored directly has number 0 and equals nothing, not even itself.
    const int mine = pdf_to_num(ctx, m_dict);
    const int theirs = pdf_to_num(ctx, other->m_dict);
    return theirs != 0 && mine == theirs && pdf_get_bound_document(ctx, m_dict) == pdf_get_bound_document(ctx, other->m_dict)
               ? 1
               : 0;
}

// 0 for an unbound handle and also for a dictionary stored directly in its array.
int VTQPDFAnnotation::GetObjectNumber() const
{
    fz_context* ctx = vtq::ctx();
    return ctx && m_dict ? pdf_to_num(ctx, m_dict) : 0;
}

// The same test as IsEqual for a dictionary that has no handle. Pass it as the indirect reference
// found in the file, since the object number is read from that.
int VTQPDFAnnotation::IsSameAnnotDict(pdf_obj* dict) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict || !HasContext())
        return 0;
    volatile int same = 0;
    vtq::guarded(ctx, [&] {
        same = pdf_is_dict(ctx, dict) && pdf_to_num(ctx, dict) != 0 && pdf_to_num(ctx, dict) == pdf_to_num(ctx, m_dict) &&
               pdf_get_bound_document(ctx, dict) == pdf_get_bound_document(ctx, m_dict);
    });
    return same;
}

// Flags that cannot be read count as unlocked.
int VTQPDFAnnotation::IsLocked() const
{
    int flags = 0;
    if (!GetFlag(&flags))
        return 0;
    return (flags & kLockedFlag) ? 1 : 0;
}

// The other flags are kept: 4 becomes 132 when locked and 4 again when unlocked. When the flags
// cannot be read, it starts from 0.
int VTQPDFAnnotation::SetLock(int lock)
{
    int flags = 0;
    if (!GetFlag(&flags))
        flags = 0;
    return SetFlag(lock ? (flags | kLockedFlag) : (flags & ~kLockedFlag));
}

// Goes by whether /Measure is there as a dictionary; what it holds is not looked at.
int VTQPDFAnnotation::IsMeasured() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext())
        return 0;
    volatile int measured = 0;
    vtq::guarded(ctx, [&] { measured = pdf_is_dict(ctx, pdf_dict_gets(ctx, m_dict, "Measure")); });
    return measured;
}

// 0 when the entry is missing or is not a number.
int VTQPDFAnnotation::GetCaptionTypes() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext())
        return 0;
    volatile int types = 0;
    vtq::guarded(ctx, [&] { types = pdf_to_int(ctx, pdf_dict_gets(ctx, m_dict, "MeasurementTypes")); });
    return types;
}

// Goes by the subtype the engine reports, not by the m_type set at construction. A type outside
// the list gets 0 and its rotation is not passed on.
int VTQPDFAnnotation::SetRotation(int degrees)
{
    if (!m_engine)
        return 0;
    switch (VTQAnnotationTypeFromName(m_engine->GetSubtype())) {
    case VTQ_ANNOTATION_FREETEXT:
    case VTQ_ANNOTATION_SQUARE:
    case VTQ_ANNOTATION_CIRCLE:
    case VTQ_ANNOTATION_POLYGON:
    case VTQ_ANNOTATION_STAMP:
    case VTQ_ANNOTATION_INK:
    case VTQ_ANNOTATION_WIDGET:
        return m_engine->SetRotation(degrees) ? 1 : 0;
    default:
        return 0;
    }
}

int VTQPDFAnnotation::SetRect(_VTQ_RECT rect) { return m_engine ? m_engine->SetRect(&rect) : 0; }

// Unlike the plain getters it calls UpdateAp on a free text first, and only then asks the engine
// for the rectangle.
_VTQ_RECT VTQPDFAnnotation::GetFreetextTextRect()
{
    if (!m_engine)
        return _VTQ_RECT();
    if (m_type == VTQ_ANNOTATION_FREETEXT)
        UpdateAp(0);
    return m_engine->GetFreetextTextRect();
}

// The path is stored in the handle and not passed to the engine's call; null clears it. It is
// stored even when the handle is unbound. The scale type goes back to 1 with each new image, and
// copyFrom carries both fields to a copy.
int VTQPDFAnnotation::SetImageStamp(const char* path)
{
    m_imagePath = path ? path : "";
    if (!m_engine)
        return 0;
    m_imageScaleType = 1;
    return m_engine->SetImageStamp();
}

// ---- entries ----

const char* VTQPDFAnnotation::GetSubtype() const
{
    return m_engine ? m_engine->GetSubtype() : nullptr;
}

// On an unbound handle *rect is not written, so a caller has to look at the result before using
// it.
int VTQPDFAnnotation::GetRect(_VTQ_RECT* rect) const
{
    return m_engine ? m_engine->GetRect(rect) : 0;
}

// The result is what lets IsLocked and SetLock tell unreadable flags from flags that are 0.
int VTQPDFAnnotation::GetFlag(int* flags) const
{
    return m_engine ? m_engine->GetFlag(flags) : 0;
}

int VTQPDFAnnotation::SetFlag(int flags)
{
    return m_engine ? m_engine->SetFlag(flags) : 0;
}

const char* VTQPDFAnnotation::GetContents() const
{
    return m_engine ? m_engine->GetContents() : nullptr;
}

int VTQPDFAnnotation::SetContents(const char* utf8)
{
    return m_engine ? m_engine->SetContents(utf8) : 0;
}

// An empty list also stands for an unbound handle.
std::vector<_VTQ_POINT> VTQPDFAnnotation::GetFreetextCallout() const
{
    return m_engine ? m_engine->GetFreetextCallout() : std::vector<_VTQ_POINT>();
}

// The points come by value and are moved on, so the caller's own list is unchanged.
int VTQPDFAnnotation::SetFreetextCallout(std::vector<_VTQ_POINT> points)
{
    return m_engine ? m_engine->SetFreetextCallout(std::move(points)) : 0;
}

int VTQPDFAnnotation::GetFreetextRectDiff(_VTQ_RECT& rect) const
{
    return m_engine ? m_engine->GetFreetextRectDiff(rect) : 0;
}

int VTQPDFAnnotation::SetFreetextRectDiff(_VTQ_RECT& rect)
{
    return m_engine ? m_engine->SetFreetextRectDiff(rect) : 0;
}

// An unbound handle gives the unknown ending, which no caller should take for a stored style.
VTQ_LINETYPE VTQPDFAnnotation::GetFreetextLineEnding() const
{
    return m_engine ? m_engine->GetFreetextLineEnding() : VTQ_LINETYPE_UNKNOWN;
}

int VTQPDFAnnotation::SetFreetextLineEnding(VTQ_LINETYPE type)
{
    return m_engine ? m_engine->SetFreetextLineEnding(type) : 0;
}

// 0 for an unbound handle, with nothing written to the buffer.
int VTQPDFAnnotation::GetContentsUTF16LE(unsigned short* buffer, int capacity) const
{
    return m_engine ? m_engine->GetContentsUTF16LE(buffer, capacity) : 0;
}

int VTQPDFAnnotation::SetContentsUTF16LE(unsigned short* text, int count)
{
    return m_engine ? m_engine->SetContentsUTF16LE(text, count) : 0;
}

int VTQPDFAnnotation::SetFreetextRichText(VTQRichText text)
{
    return m_engine ? m_engine->SetFreetextRichText(std::move(text)) : 0;
}

int VTQPDFAnnotation::GetFreetextRichText(VTQRichText* text) const
{
    return m_engine ? m_engine->GetFreetextRichText(text) : 0;
}

int VTQPDFAnnotation::GetBorderWidth(float* width) const
{
    return m_engine ? m_engine->GetBorderWidth(width) : 0;
}

int VTQPDFAnnotation::SetBorderWidth(float width)
{
    return m_engine ? m_engine->SetBorderWidth(width) : 0;
}

int VTQPDFAnnotation::GetBorderStyle(VTQBorderStyle& border) const
{
    return m_engine ? m_engine->GetBorderStyle(border) : 0;
}

int VTQPDFAnnotation::SetBorderStyle(VTQBorderStyle& border)
{
    return m_engine ? m_engine->SetBorderStyle(border) : 0;
}

int VTQPDFAnnotation::GetBorderEffect(VTQBorderEffect& effect) const
{
    return m_engine ? m_engine->GetBorderEffect(effect) : 0;
}

int VTQPDFAnnotation::SetBorderEffect(VTQBorderEffect& effect)
{
    return m_engine ? m_engine->SetBorderEffect(effect) : 0;
}

// The three components are not written when the handle is unbound, so set them beforehand or test
// the result.
int VTQPDFAnnotation::GetRGBColor(float* r, float* g, float* b) const
{
    return m_engine ? m_engine->GetRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::SetRGBColor(float r, float g, float b)
{
    return m_engine ? m_engine->SetRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::ClearRGBColor()
{
    return m_engine ? m_engine->ClearRGBColor() : 0;
}

int VTQPDFAnnotation::SetCreationDate(const char* date)
{
    return m_engine ? m_engine->SetCreationDate(date) : 0;
}

const char* VTQPDFAnnotation::GetCreationDate() const
{
    return m_engine ? m_engine->GetCreationDate() : nullptr;
}

int VTQPDFAnnotation::SetRecentlyModifyDate(const char* date)
{
    return m_engine ? m_engine->SetRecentlyModifyDate(date) : 0;
}

const char* VTQPDFAnnotation::GetRecentlyModifyDate() const
{
    return m_engine ? m_engine->GetRecentlyModifyDate() : nullptr;
}

int VTQPDFAnnotation::SetTitle(const char* utf8)
{
    return m_engine ? m_engine->SetTitle(utf8) : 0;
}

const char* VTQPDFAnnotation::GetTitle() const
{
    return m_engine ? m_engine->GetTitle() : nullptr;
}

int VTQPDFAnnotation::SetTitleUTF16LE(unsigned short* text, int count)
{
    return m_engine ? m_engine->SetTitleUTF16LE(text, count) : 0;
}

int VTQPDFAnnotation::GetTitleUTF16LE(unsigned short* buffer, int capacity) const
{
    return m_engine ? m_engine->GetTitleUTF16LE(buffer, capacity) : 0;
}

int VTQPDFAnnotation::SetName(const char* name)
{
    return m_engine ? m_engine->SetName(name) : 0;
}

const char* VTQPDFAnnotation::GetName() const
{
    return m_engine ? m_engine->GetName() : nullptr;
}

int VTQPDFAnnotation::SetIconName(const char* name)
{
    return m_engine ? m_engine->SetIconName(name) : 0;
}

const char* VTQPDFAnnotation::GetIconName() const
{
    return m_engine ? m_engine->GetIconName() : nullptr;
}

int VTQPDFAnnotation::SetTransparency(float opacity)
{
    return m_engine ? m_engine->SetTransparency(opacity) : 0;
}

// GetOpacity builds on this: *opacity keeps the caller's value when the handle is unbound.
int VTQPDFAnnotation::GetTransparency(float* opacity) const
{
    return m_engine ? m_engine->GetTransparency(opacity) : 0;
}

int VTQPDFAnnotation::SetFilledRGBColor(float r, float g, float b)
{
    return m_engine ? m_engine->SetFilledRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::GetFilledRGBColor(float* r, float* g, float* b) const
{
    return m_engine ? m_engine->GetFilledRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::ClearFilledRGBColor()
{
    return m_engine ? m_engine->ClearFilledRGBColor() : 0;
}

int VTQPDFAnnotation::SetFilledTransparency(float opacity)
{
    return m_engine ? m_engine->SetFilledTransparency(opacity) : 0;
}

int VTQPDFAnnotation::GetFilledTransparency(float* opacity) const
{
    return m_engine ? m_engine->GetFilledTransparency(opacity) : 0;
}

int VTQPDFAnnotation::ClearFilledTransparency()
{
    return m_engine ? m_engine->ClearFilledTransparency() : 0;
}

int VTQPDFAnnotation::SetLinePoint(_VTQ_POINT start, _VTQ_POINT end)
{
    return m_engine ? m_engine->SetLinePoint(start, end) : 0;
}

int VTQPDFAnnotation::GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) const
{
    return m_engine ? m_engine->GetLinePoint(start, end) : 0;
}

int VTQPDFAnnotation::SetLineType(VTQ_LINETYPE head, VTQ_LINETYPE tail)
{
    return m_engine ? m_engine->SetLineType(head, tail) : 0;
}

VTQ_LINETYPE VTQPDFAnnotation::GetLineHeadType() const
{
    return m_engine ? m_engine->GetLineHeadType() : VTQ_LINETYPE_UNKNOWN;
}

VTQ_LINETYPE VTQPDFAnnotation::GetLineTailType() const
{
    return m_engine ? m_engine->GetLineTailType() : VTQ_LINETYPE_UNKNOWN;
}

int VTQPDFAnnotation::SetFreetextDa(VTQ_FREETEXT_DA da)
{
    return m_engine ? m_engine->SetFreetextDa(da) : 0;
}

int VTQPDFAnnotation::GetFreetextDa(VTQ_FREETEXT_DA* da) const
{
    return m_engine ? m_engine->GetFreetextDa(da) : 0;
}

int VTQPDFAnnotation::SetFreetextIntention(VTQFreetextIntention intent)
{
    return m_engine ? m_engine->SetFreetextIntention(intent) : 0;
}

// The fallback is a real intent, so an unbound handle looks like an ordinary free text here.
VTQFreetextIntention VTQPDFAnnotation::GetFreetextIntention() const
{
    return m_engine ? m_engine->GetFreetextIntention() : VTQ_FREETEXT_INTENT_FREETEXT;
}

int VTQPDFAnnotation::SetFreetextAlignment(VTQ_ALIGNMENT alignment)
{
    return m_engine ? m_engine->SetFreetextAlignment(alignment) : 0;
}

// The fallback -1 is a cast number, so test for it before using the result as an alignment;
// GetFreetextIntention gives no such sign.
VTQ_ALIGNMENT VTQPDFAnnotation::GetFreetextAlignment() const
{
    return m_engine ? m_engine->GetFreetextAlignment() : static_cast<VTQ_ALIGNMENT>(-1);
}

// One inner list for each stroke; the lists are moved to the engine, not copied again.
int VTQPDFAnnotation::SetInkPath(std::vector<std::vector<_VTQ_POINT>> paths)
{
    return m_engine ? m_engine->SetInkPath(std::move(paths)) : 0;
}

int VTQPDFAnnotation::GetInkPath(std::vector<std::vector<_VTQ_POINT>>* paths) const
{
    return m_engine ? m_engine->GetInkPath(paths) : 0;
}

int VTQPDFAnnotation::GetInkPathCount() const
{
    return m_engine ? m_engine->GetInkPathCount() : 0;
}

int VTQPDFAnnotation::GetInkPoints(int index, std::vector<_VTQ_POINT>* points) const
{
    return m_engine ? m_engine->GetInkPoints(index, points) : 0;
}

int VTQPDFAnnotation::SetInkPoints(std::vector<_VTQ_POINT> points)
{
    return m_engine ? m_engine->SetInkPoints(std::move(points)) : 0;
}

int VTQPDFAnnotation::SetInkType(VTQ_INK_TYPE type)
{
    return m_engine ? m_engine->SetInkType(type) : 0;
}

VTQ_INK_TYPE VTQPDFAnnotation::GetInkType() const
{
    return m_engine ? m_engine->GetInkType() : 0;
}

int VTQPDFAnnotation::SetStandardStamp(const char* name, int rotation)
{
    return m_engine ? m_engine->SetStandardStamp(name, rotation) : 0;
}

int VTQPDFAnnotation::SetTextStamp(unsigned short* text, int textCount, unsigned short* date, int dateCount, VTQ_TextStampShape shape, VTQ_TextStampColor color, int rotation)
{
    return m_engine ? m_engine->SetTextStamp(text, textCount, date, dateCount, shape, color, rotation) : 0;
}

int VTQPDFAnnotation::SetImageCStamp()
{
    return m_engine ? m_engine->SetImageCStamp() : 0;
}

int VTQPDFAnnotation::SetDigitalStamp(std::string& first, std::string& second, std::string& third, float r, float g, float b, float opacity)
{
    return m_engine ? m_engine->SetDigitalStamp(first, second, third, r, g, b, opacity) : 0;
}

int VTQPDFAnnotation::GetDigitalStamp(std::string& first, std::string& second, std::string& third, float* r, float* g, float* b, float* opacity) const
{
    return m_engine ? m_engine->GetDigitalStamp(first, second, third, r, g, b, opacity) : 0;
}

int VTQPDFAnnotation::GetStampType() const
{
    return m_engine ? m_engine->GetStampType() : 0;
}

const char* VTQPDFAnnotation::GetStandardStamp() const
{
    return m_engine ? m_engine->GetStandardStamp() : nullptr;
}

int VTQPDFAnnotation::GetTextStamp(std::string& text, std::string& date, int* shape, int* color) const
{
    return m_engine ? m_engine->GetTextStamp(text, date, shape, color) : 0;
}

int VTQPDFAnnotation::SetStampSignature(int on)
{
    return m_engine ? m_engine->SetStampSignature(on) : 0;
}

int VTQPDFAnnotation::IsStampSignature() const
{
    return m_engine ? m_engine->IsStampSignature() : 0;
}

int VTQPDFAnnotation::SetOverLayText(const char* utf8)
{
    return m_engine ? m_engine->SetOverLayText(utf8) : 0;
}

std::string VTQPDFAnnotation::GetOverLayText() const
{
    return m_engine ? m_engine->GetOverLayText() : std::string();
}

int VTQPDFAnnotation::SetBordorRGBColor(float r, float g, float b)
{
    return m_engine ? m_engine->SetBordorRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::GetBordorRGBColor(float* r, float* g, float* b) const
{
    return m_engine ? m_engine->GetBordorRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::SetBgRGBColor(float r, float g, float b)
{
    return m_engine ? m_engine->SetBgRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::GetBgRGBColor(float* r, float* g, float* b) const
{
    return m_engine ? m_engine->GetBgRGBColor(r, g, b) : 0;
}

int VTQPDFAnnotation::SetLinkAction(VTQPDFAction action)
{
    return m_engine ? m_engine->SetLinkAction(action) : 0;
}

int VTQPDFAnnotation::RemoveLinkAction()
{
    return m_engine ? m_engine->RemoveLinkAction() : 0;
}

// An unbound handle gives the empty action, so the result can be examined without a null test.
VTQPDFAction VTQPDFAnnotation::GetLinkAction() const
{
    return m_engine ? m_engine->GetLinkAction() : VTQPDFAction::Empty();
}

int VTQPDFAnnotation::SetLinkDest(VTQPDFDestination dest)
{
    return m_engine ? m_engine->SetLinkDest(dest) : 0;
}

int VTQPDFAnnotation::RemoveLinkDest()
{
    return m_engine ? m_engine->RemoveLinkDest() : 0;
}

// An unbound handle gives a default-constructed destination.
VTQPDFDestination VTQPDFAnnotation::GetLinkDest() const
{
    return m_engine ? m_engine->GetLinkDest() : VTQPDFDestination();
}

int VTQPDFAnnotation::SetSoundPath(const char* path)
{
    return m_engine ? m_engine->SetSoundPath(path) : 0;
}

// An empty string is the answer for an unbound handle, so test for it before opening the result as
// a path.
std::string VTQPDFAnnotation::LoadSoundSource(const char* folder, const char* name) const
{
    return m_engine ? m_engine->LoadSoundSource(folder, name) : std::string();
}

int VTQPDFAnnotation::HasSoundSource() const
{
    return m_engine ? m_engine->HasSoundSource() : 0;
}

int VTQPDFAnnotation::GetMediaSrcType() const
{
    return m_engine ? m_engine->GetMediaSrcType() : 0;
}

std::string VTQPDFAnnotation::LoadRichMediaSource(const char* folder, const char* name) const
{
    return m_engine ? m_engine->LoadRichMediaSource(folder, name) : std::string();
}

const char* VTQPDFAnnotation::GetRichMediaUrl() const
{
    return m_engine ? m_engine->GetRichMediaUrl() : nullptr;
}

int VTQPDFAnnotation::GetAFCColor(float* r, float* g, float* b) const
{
    return m_engine ? m_engine->GetAFCColor(r, g, b) : 0;
}

int VTQPDFAnnotation::SetAFCColor(float r, float g, float b)
{
    return m_engine ? m_engine->SetAFCColor(r, g, b) : 0;
}

int VTQPDFAnnotation::ClearAFCColor()
{
    return m_engine ? m_engine->ClearAFCColor() : 0;
}

int VTQPDFAnnotation::GetOCColor(float* r, float* g, float* b) const
{
    return m_engine ? m_engine->GetOCColor(r, g, b) : 0;
}

int VTQPDFAnnotation::SetOCColor(float r, float g, float b)
{
    return m_engine ? m_engine->SetOCColor(r, g, b) : 0;
}

int VTQPDFAnnotation::ClearOCColor()
{
    return m_engine ? m_engine->ClearOCColor() : 0;
}

int VTQPDFAnnotation::SetQuadPoints(_VTQ_POINT* points, int count)
{
    return m_engine ? m_engine->SetQuadPoints(points, count) : 0;
}

int VTQPDFAnnotation::SetQuadPoints(std::vector<_VTQ_POINT> points)
{
    return m_engine ? m_engine->SetQuadPoints(std::move(points)) : 0;
}

// Takes no capacity, so the caller's array must have room for whatever the engine writes. The
// overload that returns a vector has no such condition.
int VTQPDFAnnotation::GetQuadPoints(_VTQ_POINT* points) const
{
    return m_engine ? m_engine->GetQuadPoints(points) : 0;
}

std::vector<_VTQ_POINT> VTQPDFAnnotation::GetQuadPoints() const
{
    return m_engine ? m_engine->GetQuadPoints() : std::vector<_VTQ_POINT>();
}

int VTQPDFAnnotation::SetMarkedText(const char* text)
{
    return m_engine ? m_engine->SetMarkedText(text) : 0;
}

const char* VTQPDFAnnotation::GetMarkedText() const
{
    return m_engine ? m_engine->GetMarkedText() : nullptr;
}

int VTQPDFAnnotation::SetEFile(std::string path, std::string name)
{
    return m_engine ? m_engine->SetEFile(path, name) : 0;
}

int VTQPDFAnnotation::GetVertices(std::vector<_VTQ_POINT>& points) const
{
    return m_engine ? m_engine->GetVertices(points) : 0;
}

int VTQPDFAnnotation::SetVertices(const std::vector<_VTQ_POINT>& points)
{
    return m_engine ? m_engine->SetVertices(points) : 0;
}

int VTQPDFAnnotation::SetPolygonTextTransparency(float opacity)
{
    return m_engine ? m_engine->SetPolygonTextTransparency(opacity) : 0;
}

int VTQPDFAnnotation::GetPolygonTextTransparency(float* opacity) const
{
    return m_engine ? m_engine->GetPolygonTextTransparency(opacity) : 0;
}

int VTQPDFAnnotation::ClearPolygonTextTransparency()
{
    return m_engine ? m_engine->ClearPolygonTextTransparency() : 0;
}

int VTQPDFAnnotation::SetRectDifference(_VTQ_RECT rect)
{
    return m_engine ? m_engine->SetRectDifference(rect) : 0;
}

int VTQPDFAnnotation::GetRectDifference(_VTQ_RECT& rect) const
{
    return m_engine ? m_engine->GetRectDifference(rect) : 0;
}

int VTQPDFAnnotation::SetIntent(const char* intent)
{
    return m_engine ? m_engine->SetIntent(intent) : 0;
}

int VTQPDFAnnotation::SetLineCap(bool on)
{
    return m_engine ? m_engine->SetLineCap(on) : 0;
}

int VTQPDFAnnotation::SetLineCapStyle(const char* style)
{
    return m_engine ? m_engine->SetLineCapStyle(style) : 0;
}

int VTQPDFAnnotation::SetLeaderLength(float length)
{
    return m_engine ? m_engine->SetLeaderLength(length) : 0;
}

int VTQPDFAnnotation::SetLeaderExtend(float length)
{
    return m_engine ? m_engine->SetLeaderExtend(length) : 0;
}

int VTQPDFAnnotation::SetLeaderOffset(float length)
{
    return m_engine ? m_engine->SetLeaderOffset(length) : 0;
}

int VTQPDFAnnotation::SetMeasureType(int types)
{
    return m_engine ? m_engine->SetMeasureType(types) : 0;
}

int VTQPDFAnnotation::SetSourceRect(_VTQ_RECT rect)
{
    return m_engine ? m_engine->SetSourceRect(rect) : 0;
}

int VTQPDFAnnotation::GetSourceRect(_VTQ_RECT& rect) const
{
    return m_engine ? m_engine->GetSourceRect(rect) : 0;
}

// The 0 of an unbound handle cannot be told from an angle of 0.
int VTQPDFAnnotation::GetRotation() const
{
    return m_engine ? m_engine->GetRotation() : 0;
}

int VTQPDFAnnotation::GetNotRotationRect(_VTQ_RECT& rect) const
{
    return m_engine ? m_engine->GetNotRotationRect(rect) : 0;
}

int VTQPDFAnnotation::GetRotateRectPoint(std::vector<_VTQ_POINT>& points) const
{
    return m_engine ? m_engine->GetRotateRectPoint(points) : 0;
}

int VTQPDFAnnotation::SetAlternateDescriptions(unsigned short* text, int count)
{
    return m_engine ? m_engine->SetAlternateDescriptions(text, count) : 0;
}

int VTQPDFAnnotation::GetAlternateDescriptions(unsigned short* buffer, int capacity) const
{
    return m_engine ? m_engine->GetAlternateDescriptions(buffer, capacity) : 0;
}

std::vector<std::string> VTQPDFAnnotation::GetAnnotDictArray(std::string key) const
{
    return m_engine ? m_engine->GetAnnotDictArray(key) : std::vector<std::string>();
}

std::string VTQPDFAnnotation::GetAnnotDictName(std::string key) const
{
    return m_engine ? m_engine->GetAnnotDictName(key) : std::string();
}

int VTQPDFAnnotation::SetAnnotDictArray(std::string key, std::vector<std::string> values)
{
    return m_engine ? m_engine->SetAnnotDictArray(key, std::move(values)) : 0;
}

int VTQPDFAnnotation::SetAnnotDictName(std::string key, std::string value)
{
    return m_engine ? m_engine->SetAnnotDictName(key, value) : 0;
}

int VTQPDFAnnotation::SetExtensionInfo(const char* utf8)
{
    return m_engine ? m_engine->SetExtensionInfo(utf8) : 0;
}

const char* VTQPDFAnnotation::GetExtensionInfo() const
{
    return m_engine ? m_engine->GetExtensionInfo() : nullptr;
}

int VTQPDFAnnotation::SetMarkupTranslation(int on)
{
    return m_engine ? m_engine->SetMarkupTranslation(on) : 0;
}

int VTQPDFAnnotation::GetMarkupTranslation() const
{
    return m_engine ? m_engine->GetMarkupTranslation() : 0;
}

bool VTQPDFAnnotation::SetState(VTQAnnotationState state)
{
    return m_engine ? m_engine->SetState(state) : false;
}

int VTQPDFAnnotation::SetTitleUTF8(const char* utf8)
{
    return m_engine ? m_engine->SetTitleUTF8(utf8) : 0;
}

const char* VTQPDFAnnotation::GetTitleUTF8() const
{
    return m_engine ? m_engine->GetTitleUTF8() : nullptr;
}

// Asks the engine, while loadedWidgetKind works from the raw dictionary before there is an engine.
// Unbound gives the unknown kind.
int VTQPDFAnnotation::GetWidgetType() const { return m_engine ? m_engine->GetwigetType() : VTQ_WIDGET_UNKNOWN; }

// Drops the engine's result: a failure shows only as whatever the list holds, normally nothing.
std::vector<_VTQ_POINT> VTQPDFAnnotation::GetVertices() const
{
    std::vector<_VTQ_POINT> points;
    if (m_engine)
        m_engine->GetVertices(points);
    return points;
}

// The null test comes first, as *rect is cleared before the engine is asked; a look-up that writes
// nothing then leaves zeros instead of old values.
int VTQPDFAnnotation::GetSourceRect(_VTQ_RECT* rect) const
{
    if (!rect || !m_engine)
        return 0;
    *rect = {};
    return m_engine->GetSourceRect(*rect);
}

// The result is 1 only for text that is not empty, so an entry with an empty name counts as
// missing.
int VTQPDFAnnotation::GetAnnotDictName(const char* key, std::string* value) const
{
    if (!key || !value || !m_engine)
        return 0;
    *value = m_engine->GetAnnotDictName(key);
    return value->empty() ? 0 : 1;
}

// The engine's result is not looked at: if it writes nothing, style and dashes are those of a
// fresh VTQBorderStyle. `dash` may be null when only the style is wanted.
int VTQPDFAnnotation::GetBorderStyle(std::vector<float>* dash) const
{
    VTQBorderStyle border;
    if (!m_engine)
        return 0;
    m_engine->GetBorderStyle(border);
    if (dash)
        *dash = border.dashes;
    return border.style;
}

// Changes style and dashes but keeps the width.
int VTQPDFAnnotation::SetBorderStyle(int style, const std::vector<float>& dash)
{
    if (!m_engine)
        return 0;
    VTQBorderStyle border;
    // The engine takes the whole border at once, so the present width is read into it first;
    // otherwise the default width of a fresh VTQBorderStyle would be passed.
    m_engine->GetBorderWidth(&border.width);
    // A style outside the range from solid to underline becomes solid.
    border.style = style >= VTQ_BORDER_SOLID && style <= VTQ_BORDER_UNDERLINE ? style : VTQ_BORDER_SOLID;
    border.dashes = dash;
    return m_engine->SetBorderStyle(border);
}

// A missing value counts as fully opaque. A stored 1.5 gives 1, -0.2 gives 0 and NaN gives 1; NaN
// is tested apart because std::clamp would let it through.
float VTQPDFAnnotation::GetOpacity() const
{
    float opacity = 1;
    if (m_engine)
        m_engine->GetTransparency(&opacity);
    return std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
}

// The result lies between 0 and 1000: 2500 gives 1000, -3 gives 0, and a width that is infinite or
// unreadable gives 0.
float VTQPDFAnnotation::GetBorderWidthValue() const
{
    float width = 0;
    if (!m_engine || !m_engine->GetBorderWidth(&width))
        return 0;
    return std::isfinite(width) ? std::clamp(width, 0.0f, 1000.0f) : 0.0f;
}

// Stores the operators in `s` as a form XObject and makes it the normal appearance. No /Matrix is
// written, so the box and the operators share one space. `resources` may be null and is not used
// up.
int VTQPDFAnnotation::setNormalAppearance(const std::string& s, float x0, float y0, float x1, float y1,
                                          pdf_obj* resources)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !m_document || !m_document->GetDocument())
        return 0;
    pdf_document* doc = m_document->GetDocument();
    // These are released in fz_always after an error as well, so they start as null and are
    // volatile to keep their values across the jump.
    fz_buffer* volatile content = nullptr;
    pdf_obj* volatile extra = nullptr;
    pdf_obj* volatile ap = nullptr;
    volatile int ok = 1;
    fz_try(ctx) {
        content = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)s.data(), s.size());
        extra = pdf_new_dict(ctx, doc, 5);
        pdf_dict_put(ctx, extra, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, extra, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_rect(ctx, extra, PDF_NAME(BBox), fz_make_rect(x0, y0, x1, y1));
        if (resources)
            pdf_dict_put(ctx, extra, PDF_NAME(Resources), resources);
        // The last argument says that the data is not compressed, so the stream gets no filter.
        ap = pdf_add_stream(ctx, doc, content, extra, 0);
        // Puts a new dictionary in place of /AP, so rollover and down appearances stored before
        // are gone.
        pdf_obj* apDict = pdf_dict_put_dict(ctx, m_dict, PDF_NAME(AP), 1);
        pdf_dict_put(ctx, apDict, PDF_NAME(N), ap);
    }
    fz_always(ctx) {
        // The document and the /AP dictionary hold references of their own by now; these are only
        // the local ones, and null is accepted.
        pdf_drop_obj(ctx, ap);
        pdf_drop_obj(ctx, extra);
        fz_drop_buffer(ctx, content);
    }
    fz_catch(ctx) {
        ok = 0;
    }
    return ok;
}

