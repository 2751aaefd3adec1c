// The page's edits that reach beyond its own content: a page made over a copied dictionary,
// joining another page onto its right, and taking signature appearances out of its content.

#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/document/VTQGuarded.h"
#include "core/appearance/VTQPDFCopyDictExporter.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <map>
#include <set>
#include <string>

namespace {

using vtq::guarded;

// Computes the visible page area as the CropBox cut to the MediaBox, both looked up through the
// page tree. A MediaBox of 0 0 612 792 with a CropBox of 100 100 700 700 gives 100 100 612 700.
// The result is never empty: a missing CropBox, or one wholly outside the MediaBox, yields the
// MediaBox.
fz_rect effectiveBox(fz_context* ctx, pdf_obj* page)
{
    fz_rect box = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox)));
    fz_rect media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    // Without a usable MediaBox the size falls back to 612 by 792, so callers can subtract edges
    // without checking.
    if (fz_is_empty_rect(media))
        media = fz_make_rect(0, 0, 612, 792);
    box = fz_is_empty_rect(box) ? media : fz_intersect_rect(box, media);
    return fz_is_empty_rect(box) ? media : box;
}

using ClipMemo = std::map<const VTQClipNode*, std::shared_ptr<const VTQClipNode>>;

// Declared ahead because shiftObject calls it; the default depth belongs to this declaration
// alone.
std::shared_ptr<const VTQClipNode> shiftClip(const std::shared_ptr<const VTQClipNode>& node, const fz_matrix& shift,
                                             ClipMemo& memo, int depth = 0);

// Moves one object and everything positioned with it. Form children get the same shift as the
// form, since their matrices are held in page space too and do not follow the form's matrix by
// themselves.
void shiftObject(VTQPageObject& object, const fz_matrix& shift, ClipMemo& memo, int depth = 0)
{
    // The shift is the second factor, so it acts after the object's own scaling: a matrix scaling
    // by 2 with x offset 10, shifted by 612, ends at 622 and not at 1234.
    object.matrix = fz_concat(object.matrix, shift);
    object.bounds = fz_transform_rect(object.bounds, shift);
    object.clip = shiftClip(object.clip, shift, memo);
    if (object.type() == VTQPageObjectText)
        for (VTQTextGlyph& ch : static_cast<VTQTextObject&>(object).chars) {
            ch.origin = fz_transform_point(ch.origin, shift);
            ch.trm = fz_concat(ch.trm, shift);
            ch.box = fz_transform_rect(ch.box, shift);
        }
    if (object.type() == VTQPageObjectForm && depth < 64)
        for (auto& child : static_cast<VTQFormObject&>(object).objects)
            shiftObject(*child, shift, memo, depth + 1);
}

// Returns a moved copy of a clip chain, parents included. The nodes are const and shared between
// objects, so they are replaced rather than edited; a null node means no clip and stays null.
std::shared_ptr<const VTQClipNode> shiftClip(const std::shared_ptr<const VTQClipNode>& node, const fz_matrix& shift,
                                             ClipMemo& memo, int depth)
{
    if (!node || depth > 4096)
        return node;
    // Objects under the same clip get the same copy back, which keeps the sharing and avoids
    // copying a common parent chain once per object.
    auto found = memo.find(node.get());
    if (found != memo.end())
        return found->second;
    auto copy = std::make_shared<VTQClipNode>(*node);
    copy->ctm = fz_concat(node->ctm, shift);
    // An infinite box stands for no limit, so it has nothing to move.
    if (!fz_is_infinite_rect(node->box))
        copy->box = fz_transform_rect(node->box, shift);
    copy->parent = shiftClip(node->parent, shift, memo, depth + 1);
    // The copied node still points at the source node's texts. They are dropped and cloned so that
    // moving them leaves the source node unchanged.
    copy->texts.clear();
    for (const auto& text : node->texts) {
        auto moved = text->clone();
        moved->matrix = fz_concat(moved->matrix, shift);
        copy->texts.push_back(moved);
    }
    memo[node.get()] = copy;
    return copy;
}

// A copied form field must not share its name with the field it was copied from: the two would
// be one field to a reader. The copy becomes a top-level field of its own, with a new name.
void separateField(fz_context* ctx, pdf_document* doc, pdf_obj* widget, std::set<std::string>& names)
{
    // Attributes a widget may take from its ancestors; they have to be written on the widget
    // itself before its Parent link goes.
    static pdf_obj* const kInheritable[] = {PDF_NAME(FT), PDF_NAME(Ff), PDF_NAME(V), PDF_NAME(DV), PDF_NAME(DA),
                                            PDF_NAME(Q), PDF_NAME(Opt), PDF_NAME(MaxLen)};
    std::string name;
    // Builds the full name from the leaf upwards by prepending: T "Street" under a parent
    // "Address" gives "Address.Street". Levels without a T add nothing, and the length limit ends
    // a Parent chain that keeps adding names.
    for (pdf_obj* field = widget; field && name.size() < 4096; field = pdf_dict_get(ctx, field, PDF_NAME(Parent))) {
        const char* part = pdf_dict_get_text_string(ctx, field, PDF_NAME(T));
        if (part && *part)
            name = name.empty() ? std::string(part) : std::string(part) + "." + name;
        if (field != widget && pdf_dict_len(ctx, field) > 64)
            break;
    }
    // Must run while Parent is still present, because the inherited lookup climbs through it.
    // Values the widget already has win.
    for (pdf_obj* key : kInheritable)
        if (!pdf_dict_get(ctx, widget, key))
            if (pdf_obj* value = pdf_dict_get_inheritable(ctx, widget, key))
                pdf_dict_put(ctx, widget, key, value);
    pdf_dict_del(ctx, widget, PDF_NAME(Parent));
    if (name.empty())
        name = "Field";
    std::string unique = name;
    // Tries suffixes until one is free: with "Name" and "Name_1" taken, the copy becomes "Name_2".
    for (int n = 1; names.count(unique); ++n)
        unique = name + "_" + std::to_string(n);
    // Recorded at once so that the next copied widget of the same join cannot choose this name.
    names.insert(unique);
    pdf_dict_put_text_string(ctx, widget, PDF_NAME(T), unique.c_str());
    pdf_obj* acroform = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
    if (!acroform)
        acroform = pdf_dict_put_dict(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root"), PDF_NAME(AcroForm), 2);
    pdf_obj* fields = pdf_dict_get(ctx, acroform, PDF_NAME(Fields));
    if (!pdf_is_array(ctx, fields))
        fields = pdf_dict_put_array(ctx, acroform, PDF_NAME(Fields), 4);
    // The widget is expected as an indirect reference, so the form's Fields and the page's Annots
    // name the same object.
    pdf_array_push(ctx, fields, widget);
}

// Gathers the full names of a field and its descendants, intermediate levels included. A kid
// without a T passes on its parent's name, which the set absorbs. The object numbers in `seen`
// stop a Kids loop.
void collectFieldNames(fz_context* ctx, pdf_obj* field, const std::string& prefix, std::set<std::string>& names,
                       std::set<int>& seen, int depth)
{
    if (!field || depth > 32 || !seen.insert(pdf_to_num(ctx, field)).second)
        return;
    const char* part = pdf_dict_get_text_string(ctx, field, PDF_NAME(T));
    std::string name = prefix;
    if (part && *part)
        name = prefix.empty() ? std::string(part) : prefix + "." + part;
    if (!name.empty())
        names.insert(name);
    pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
    for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
        collectFieldNames(ctx, pdf_array_get(ctx, kids, i), name, names, seen, depth + 1);
}

}  // namespace

// Only attaches the dictionary and computes the bounds; the content is not parsed here. With
// unusable arguments it returns before assigning m_pPage, which the methods below test first.
VTQPDFPage::VTQPDFPage(VTQPDFDocument* document, pdf_obj* pageDict) : m_pDocument(document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !document->GetDocument() || !pdf_is_dict(ctx, pageDict))
        return;
    m_documentAlive = document->GetPageLifeToken();
    m_pPage = document->KeepPageDict(pageDict);
    recomputeBounds();
}

// Returns 1 on success and 0 on failure. Both pages must belong to the same document. Annotations
// are handled first, so a failure there returns before either object list is touched. On success
// the other page's object list is left empty.
int VTQPDFPage::CombinePage(VTQPDFPage* other)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    if (!ctx || !doc || !m_pPage || !other || !other->m_pPage || other->GetPDFDocument() != doc || other == this)
        return 0;
    const fz_rect box = effectiveBox(ctx, m_pPage);
    const fz_rect otherBox = effectiveBox(ctx, other->m_pPage);
    // The other page's box goes to the right of this one, bottom edges aligned, whatever the
    // origins of the two boxes are.
    const float dx = box.x1 - otherBox.x0;
    const float dy = box.y0 - otherBox.y0;
    // With boxes 0 0 612 792 and 10 20 310 420 the shift is (602, -20): the other page's corner
    // (10, 20) lands on (612, 0), and the joined box is 0 0 912 792.
    const fz_matrix shift = fz_translate(dx, dy);
    const fz_rect joined = fz_make_rect(box.x0, box.y0, box.x1 + (otherBox.x1 - otherBox.x0),
                                        std::max(box.y1, box.y0 + (otherBox.y1 - otherBox.y0)));

    // Annotations: copies on this page, moved with the content; the other page keeps its own.
    std::set<std::string> fieldNames;
    {
        // The names are read before any widget is copied, so separateField compares against the
        // fields that already existed.
        std::set<int> seen;
        pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields");
        for (int i = 0; i < pdf_array_len(ctx, fields); ++i)
            collectFieldNames(ctx, pdf_array_get(ctx, fields, i), "", fieldNames, seen, 0);
    }
    VTQPDFCopyDictExporter exporter(doc, doc);
    pdf_obj* otherAnnots = pdf_dict_get(ctx, other->m_pPage, PDF_NAME(Annots));
    const int annotCount = pdf_array_len(ctx, otherAnnots);
    bool ok = true;
    // The copies' /P points at this page.
    exporter.MapSource(VTQPDFCopyDictOrganizer::ObjectNumber(ctx, other->m_pPage),
                       VTQPDFCopyDictOrganizer::ObjectNumber(ctx, m_pPage));
    for (int i = 0; ok && i < annotCount; ++i) {
        pdf_obj* annot = pdf_array_get(ctx, otherAnnots, i);
        int copyNum = exporter.GetNewObjId(annot);
        // An annotation that yields no copy is skipped and does not fail the join.
        if (copyNum <= 0)
            continue;
        ok = guarded(ctx, [&] {
            pdf_obj* ref = pdf_new_indirect(ctx, doc, copyNum, 0);
            pdf_obj* copy = pdf_resolve_indirect(ctx, ref);
            pdf_obj* annots = pdf_dict_get(ctx, m_pPage, PDF_NAME(Annots));
            if (!pdf_is_array(ctx, annots))
                annots = pdf_dict_put_array(ctx, m_pPage, PDF_NAME(Annots), 4);
            // The reference is stored, not the resolved dictionary, so later changes to the copy
            // show through the array.
            pdf_array_push(ctx, annots, ref);
            pdf_obj* rect = pdf_dict_get(ctx, copy, PDF_NAME(Rect));
            if (pdf_is_array(ctx, rect))
                pdf_dict_put_rect(ctx, copy, PDF_NAME(Rect), fz_transform_rect(pdf_to_rect(ctx, rect), shift));
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, copy, PDF_NAME(Subtype)), PDF_NAME(Widget)))
                separateField(ctx, doc, ref, fieldNames);
            pdf_drop_obj(ctx, ref);
        });
    }
    if (!ok)
        return 0;

    // Page objects: moved from the other page's model to the end of this one's.
    ParseContent();
    other->ParseContent();
    // One memo serves the whole list, so objects that shared a clip before the move still share
    // one afterwards.
    ClipMemo memo;
    for (auto& object : other->objects()) {
        shiftObject(*object, shift, memo);
        // The old index counted the other page's streams and would name an unrelated one here; -1
        // asks the generator for a new stream.
        object->contentStream = -1;
        object->dirty = true;
        objects().push_back(std::move(object));
    }
    // The moved-from entries hold nothing usable any more.
    other->objects().clear();

    if (!guarded(ctx, [&] {
            // Every box is set on the page itself, overriding inherited values; an old CropBox
            // left in place would cut off the added half.
            static pdf_obj* const kBoxes[] = {PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(BleedBox),
                                              PDF_NAME(TrimBox), PDF_NAME(ArtBox)};
            for (pdf_obj* key : kBoxes)
                pdf_dict_put_rect(ctx, m_pPage, key, joined);
        }))
        return 0;
    recomputeBounds();
    // Created only after the objects and boxes are final. Everything is marked dirty, form
    // contents included, because the children of moved forms changed position as well.
    VTQPDFPageContentGenerator generator(this);
    generator.DirtyAllObject();
    return generator.GenerateContent() ? 1 : 0;
}

// Finds the page's XObjects marked as signatures and takes them out of its content by resource
// name. Returns 0 only when context, page or document is missing; having nothing to remove counts
// as success.
int VTQPDFPage::RemoveAllSign()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_pPage || !GetPDFDocument())
        return 0;
    pdf_obj* xobjects = pdf_dict_getp(ctx, m_pPage, "Resources/XObject");
    if (!pdf_is_dict(ctx, xobjects) || !pdf_is_array(ctx, pdf_dict_get(ctx, m_pPage, PDF_NAME(Contents))))
        return 1;
    // Names are copied out first, so the walk over the dictionary is finished before the removals
    // begin.
    std::vector<std::string> names;
    for (int i = 0; i < pdf_dict_len(ctx, xobjects); ++i) {
        pdf_obj* xobject = pdf_dict_get_val(ctx, xobjects, i);
        pdf_obj* kind = pdf_dict_getp(ctx, xobject, "PieceInfo/ADBE_CompoundType/Private");
        const char* key = pdf_to_name(ctx, pdf_dict_get_key(ctx, xobjects, i));
        if (pdf_is_name(ctx, kind) && std::string(pdf_to_name(ctx, kind)) == "Signature" && key && *key)
            names.emplace_back(key);
    }
    for (const std::string& name : names)
        VTQPDFContentEngineFX::RemoveFromPageContent(m_pPage, name);
    return 1;
}
