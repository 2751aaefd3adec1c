#include "platform/pdf/PDFDocument.h"

#include "common/mupdf/NamedDestinations.h"
#include "platform/pdf/PDFContext.h"
#include "platform/pdf/PDFSource.h"

#include <QSaveFile>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace orlo {
namespace {

bool validIndex(int64_t index, size_t count) { return index >= 0 && uint64_t(index) < count; }

struct GraftMap {
    pdf::Source* source;
    pdf_graft_map* map;
};

fz_rect toFz(const QRectF& r)
{
    return fz_make_rect(float(r.left()), float(r.top()), float(r.left() + r.width()), float(r.top() + r.height()));
}

// Stores this page object's rotation and boxes on the written page. The caller's fz_try catches.
void applyGeometry(fz_context* ctx, pdf_document* out, pdf_obj* pageObj, const pdf::PageGeometry& g)
{
    static pdf_obj* const keys[5] = {PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(BleedBox),
                                     PDF_NAME(TrimBox), PDF_NAME(ArtBox)};
    for (int i = 0; i < 5; ++i)
        if (g.present[i])
            pdf_dict_put_drop(ctx, pageObj, keys[i], pdf_new_rect(ctx, out, toFz(g.boxes[i])));
    pdf_dict_put_int(ctx, pageObj, PDF_NAME(Rotate), g.rotation);
}

// Where each page of the written file came from, so that links into a source page can point
// at that page's copy.
struct Placement {
    pdf::Source* source;  // null for a page without a page reference
    int sourceIndex;
    pdf_obj* written;     // the written page, borrowed from the written page tree
};

struct Placements {
    const Placement* items;
    int count;
};

// A reference to a page dictionary: followed while copying, it would drag the source's whole
// page tree into the written file.
bool pointsAtPage(fz_context* ctx, pdf_obj* obj)
{
    return pdf_is_dict(ctx, obj) && pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
}

// The written copy of a source page, null when the page was not written.
pdf_obj* writtenPage(fz_context* ctx, pdf::Source* source, pdf_obj* page, const Placements& placements)
{
    const int index = pdf_lookup_page_number(ctx, source->doc, page);
    for (int k = 0; k < placements.count; ++k)
        if (placements.items[k].source == source && placements.items[k].sourceIndex == index)
            return placements.items[k].written;
    return nullptr;
}

bool isGoTo(fz_context* ctx, pdf_obj* action)
{
    return pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo));
}

// A destination of the source, named or explicit, as an explicit destination array for the
// written file: a name is looked up in the source (the written file holds none of its names);
// the page, given by reference or by number, becomes its written copy. Null when the page was not
// written or the name leads nowhere. Kept (returned as a new reference).
pdf_obj* mapDestination(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, pdf_document* out, pdf_obj* dest,
                        const Placements& placements)
{
    pdf_obj* const explicitDest = orlo::mupdf::explicitDestination(ctx, source->doc, dest);
    pdf_obj* first = orlo::mupdf::destinationPage(ctx, source->doc, explicitDest);
    if (!pointsAtPage(ctx, first))
        return nullptr;
    pdf_obj* target = writtenPage(ctx, source, first, placements);
    if (!target)
        return nullptr;
    const int length = pdf_array_len(ctx, explicitDest);
    pdf_obj* mapped = pdf_new_array(ctx, out, length);
    fz_try(ctx) {
        pdf_array_push(ctx, mapped, target);
        for (int i = 1; i < length; ++i)
            pdf_array_push_drop(ctx, mapped, pdf_graft_mapped_object(ctx, map, pdf_array_get(ctx, explicitDest, i)));
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, mapped);
        fz_rethrow(ctx);
    }
    return mapped;
}

// A link's action for the written file: a go-to action gets its destination mapped; a go-to
// action whose page is not written, or a chain of actions, is left out (null). Kept.
pdf_obj* mapAction(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, pdf_document* out, pdf_obj* action,
                   const Placements& placements)
{
    if (!pdf_is_dict(ctx, action) || pdf_dict_get(ctx, action, PDF_NAME(Next)))
        return nullptr;
    if (!isGoTo(ctx, action))
        return pdf_graft_mapped_object(ctx, map, action);
    pdf_obj* dest = pdf_dict_get(ctx, action, PDF_NAME(D));
    pdf_obj* mappedDest = mapDestination(ctx, map, source, out, dest, placements);
    if (!mappedDest)
        return nullptr;
    pdf_obj* mapped = nullptr;
    fz_try(ctx) {
        mapped = pdf_new_dict(ctx, out, pdf_dict_len(ctx, action));
        const int keys = pdf_dict_len(ctx, action);
        for (int k = 0; k < keys; ++k) {
            pdf_obj* key = pdf_dict_get_key(ctx, action, k);
            if (pdf_name_eq(ctx, key, PDF_NAME(D)))
                pdf_dict_put(ctx, mapped, key, mappedDest);
            else
                pdf_dict_put_drop(ctx, mapped, key, pdf_graft_mapped_object(ctx, map, pdf_dict_get_val(ctx, action, k)));
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, mappedDest);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, mapped);
        fz_rethrow(ctx);
    }
    return mapped;
}

// The form fields of the written widgets. A widget's field (and the fields above it) is copied
// once per source; its kids are the written widgets and fields that hang from it, so a field of
// a page that was not written stays behind. Each source's form defaults (resources, default
// appearance, NeedAppearances) go with its fields.
class FormCopy {
public:
    // The copy of the field `field` of `source`, linked to the copies of its parents. The caller's
    // fz_try catches.
    pdf_obj* field(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, pdf_document* out, pdf_obj* field,
                   int depth = 0)
    {
        const int num = pdf_to_num(ctx, field);
        for (const Copied& known : m_fields)
            if (known.source == source && known.instance == m_instance && num > 0 && known.num == num)
                return known.copy;
        pdf_obj* copy = pdf_add_new_dict(ctx, out, pdf_dict_len(ctx, field));
        m_fields.push_back({source, m_instance, num, copy});  // the list keeps it: dropped with the list
        copyKeys(ctx, map, field, copy);
        m_climbing.push_back(num);
        hang(ctx, map, source, out, field, copy, depth);
        m_climbing.pop_back();
        return copy;
    }

    // A page written a second time gets a form of its own: its fields are copied again. `instance`
    // counts the earlier copies of the page whose widgets are added next.
    void setInstance(int instance) { m_instance = instance; }

    // A widget copy joins the field its source widget belongs to, or is a field of its own.
    void addWidget(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, pdf_document* out, pdf_obj* widget,
                   pdf_obj* copy)
    {
        m_climbing.clear();  // a throw may have left some behind
        m_climbing.push_back(pdf_to_num(ctx, widget));
        hang(ctx, map, source, out, widget, copy, 0);
        m_climbing.clear();
    }

    // The written file's /AcroForm, when any field was written; top-level names that another
    // source's fields already use get a suffix, so that every field keeps its own value.
    bool write(fz_context* ctx, const std::function<pdf_graft_map*(pdf::Source*)>& mapOf, pdf_document* out);

    bool empty() const { return m_tops.empty(); }
    void release(fz_context* ctx)
    {
        for (const Copied& known : m_fields)
            pdf_drop_obj(ctx, known.copy);
        m_fields.clear();
    }

private:
    static constexpr int kMaxDepth = 32;
    struct Top {
        pdf::Source* source;
        pdf_obj* copy;  // borrowed from m_fields, or the written widget
    };
    struct Copied {
        pdf::Source* source;
        int instance;
        int num;
        pdf_obj* copy;
    };

    static void copyKeys(fz_context* ctx, pdf_graft_map* map, pdf_obj* from, pdf_obj* to)
    {
        const int keys = pdf_dict_len(ctx, from);
        for (int k = 0; k < keys; ++k) {
            pdf_obj* key = pdf_dict_get_key(ctx, from, k);
            pdf_obj* value = pdf_dict_get_val(ctx, from, k);
            if (pdf_name_eq(ctx, key, PDF_NAME(Kids)) || pdf_name_eq(ctx, key, PDF_NAME(Parent)) ||
                pdf_name_eq(ctx, key, PDF_NAME(P)) || pointsAtPage(ctx, value))
                continue;
            pdf_dict_put_drop(ctx, to, key, pdf_graft_mapped_object(ctx, map, value));
        }
    }

    // Hangs `copy` (of `node`) under the copy of node's parent, or makes it a top-level field.
    void hang(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, pdf_document* out, pdf_obj* node,
              pdf_obj* copy, int depth)
    {
        pdf_obj* parent = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        if (!pdf_is_dict(ctx, parent) || depth >= kMaxDepth) {
            m_tops.push_back({source, copy});
            return;
        }
        // A loop of parents in the file ends where it comes back: the loop is not copied.
        const int parentNum = pdf_to_num(ctx, parent);
        if (parent == node ||
            (parentNum > 0 && std::find(m_climbing.begin(), m_climbing.end(), parentNum) != m_climbing.end())) {
            m_tops.push_back({source, copy});
            return;
        }
        pdf_obj* parentCopy = field(ctx, map, source, out, parent, depth + 1);
        pdf_dict_put(ctx, copy, PDF_NAME(Parent), parentCopy);
        pdf_obj* kids = pdf_dict_get(ctx, parentCopy, PDF_NAME(Kids));
        if (!pdf_is_array(ctx, kids))
            kids = pdf_dict_put_array(ctx, parentCopy, PDF_NAME(Kids), 1);
        pdf_array_push(ctx, kids, copy);
    }

    std::vector<Copied> m_fields;
    std::vector<Top> m_tops;
    std::vector<int> m_climbing;  // the fields whose parents are being copied, innermost last
    int m_instance = 0;
};

pdf_obj* copyString(fz_context* ctx, pdf_obj* string)
{
    return pdf_new_string(ctx, pdf_to_str_buf(ctx, string), pdf_to_str_len(ctx, string));
}

QByteArray fieldName(fz_context* ctx, pdf_obj* field)
{
    return QByteArray(pdf_dict_get_text_string(ctx, field, PDF_NAME(T)));
}

bool FormCopy::write(fz_context* ctx, const std::function<pdf_graft_map*(pdf::Source*)>& mapOf, pdf_document* out)
{
    pdf_obj* volatile form = nullptr;
    pdf_obj* volatile fields = nullptr;
    pdf_obj* volatile resources = nullptr;
    fz_try(ctx) {
        form = pdf_dict_put_dict(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, out), PDF_NAME(Root)), PDF_NAME(AcroForm), 4);
        fields = pdf_dict_put_array(ctx, form, PDF_NAME(Fields), int(m_tops.size()));
    }
    fz_catch(ctx) {
        return false;
    }
    QByteArray defaultAppearance;
    volatile bool hasDefaultAppearance = false;
    volatile bool needAppearances = false;
    std::set<QByteArray> taken;
    std::vector<pdf::Source*> seen;
    for (const Top& top : m_tops) {
        // Not inside the fz_try: a throw would skip the lock's release.
        std::lock_guard sourceLock(top.source->mutex);
        pdf_graft_map* map = mapOf(top.source);
        if (!map)
            return false;
        const volatile bool first = std::find(seen.begin(), seen.end(), top.source) == seen.end();
        if (first)
            seen.push_back(top.source);
        QByteArray name;
        volatile bool ok = true;
        fz_try(ctx) {
            pdf_obj* sourceForm = pdf_dict_getp(ctx, pdf_trailer(ctx, top.source->doc), "Root/AcroForm");
            pdf_obj* sourceAppearance = pdf_dict_get(ctx, sourceForm, PDF_NAME(DA));
            const QByteArray appearance = pdf_is_string(ctx, sourceAppearance)
                                              ? QByteArray(pdf_to_str_buf(ctx, sourceAppearance), qsizetype(pdf_to_str_len(ctx, sourceAppearance)))
                                              : QByteArray();
            if (first) {
                needAppearances = needAppearances || pdf_to_bool(ctx, pdf_dict_gets(ctx, sourceForm, "NeedAppearances"));
                if (!hasDefaultAppearance && pdf_is_string(ctx, sourceAppearance)) {
                    defaultAppearance = appearance;
                    hasDefaultAppearance = true;
                }
                // Each source's resources by name; a name another source took first keeps its first.
                pdf_obj* sourceResources = pdf_dict_get(ctx, sourceForm, PDF_NAME(DR));
                if (pdf_is_dict(ctx, sourceResources)) {
                    if (!resources)
                        resources = pdf_dict_put_dict(ctx, form, PDF_NAME(DR), 2);
                    for (int k = 0; k < pdf_dict_len(ctx, sourceResources); ++k) {
                        pdf_obj* kind = pdf_dict_get_key(ctx, sourceResources, k);
                        pdf_obj* entries = pdf_dict_get_val(ctx, sourceResources, k);
                        pdf_obj* into = pdf_dict_get(ctx, resources, kind);
                        if (!pdf_is_dict(ctx, entries) || !pdf_is_dict(ctx, into)) {
                            if (!into)
                                pdf_dict_put_drop(ctx, resources, kind, pdf_graft_mapped_object(ctx, map, entries));
                            continue;
                        }
                        for (int e = 0; e < pdf_dict_len(ctx, entries); ++e)
                            if (!pdf_dict_get(ctx, into, pdf_dict_get_key(ctx, entries, e)))
                                pdf_dict_put_drop(ctx, into, pdf_dict_get_key(ctx, entries, e),
                                                  pdf_graft_mapped_object(ctx, map, pdf_dict_get_val(ctx, entries, e)));
                    }
                }
            }
            // A field without an appearance string of its own keeps its source's default.
            if (pdf_is_string(ctx, sourceAppearance) && !pdf_dict_get(ctx, top.copy, PDF_NAME(DA)) &&
                appearance != defaultAppearance)
                pdf_dict_put_drop(ctx, top.copy, PDF_NAME(DA), copyString(ctx, sourceAppearance));
            name = fieldName(ctx, top.copy);
        }
        fz_catch(ctx) {
            ok = false;
        }
        if (!ok)
            return false;
        // Each top-level field is one object: a name already taken (another file's field, or
        // the same page merged twice) gets the first free suffix.
        volatile bool renamed = false;
        if (!name.isEmpty() && taken.count(name)) {
            for (int n = 2;; ++n)
                if (!taken.count(name + '_' + QByteArray::number(n))) {
                    name += '_' + QByteArray::number(n);
                    break;
                }
            renamed = true;
        }
        if (!name.isEmpty())
            taken.insert(name);
        fz_try(ctx) {
            if (renamed)
                pdf_dict_put_text_string(ctx, top.copy, PDF_NAME(T), name.constData());
            pdf_array_push(ctx, fields, top.copy);
        }
        fz_catch(ctx) {
            ok = false;
        }
        if (!ok)
            return false;
    }
    fz_try(ctx) {
        if (hasDefaultAppearance)
            pdf_dict_put_string(ctx, form, PDF_NAME(DA), defaultAppearance.constData(), size_t(defaultAppearance.size()));
        if (needAppearances)
            pdf_dict_puts_drop(ctx, form, "NeedAppearances", PDF_TRUE);
    }
    fz_catch(ctx) {
        return false;
    }
    return true;
}

constexpr int kMaxAnnotations = 100000;

// MuPDF's page graft leaves the annotations behind. Each one is copied as a new dictionary of the
// written page; its links to other annotations of the page (pop-up, parent, reply) point at their
// copies, and a link into a page of its source points at that page's copy. Links to anything
// else of the source, and links into pages that were not written, are left out; a link
// annotation that led only into such a page is left out itself.
bool copyAnnotations(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, int srcIndex, pdf_document* out,
                     pdf_obj* pageObj, const Placements& placements, FormCopy& form)
{
    pdf_obj* volatile annots = nullptr;
    volatile int count = 0;
    fz_var(annots);
    fz_try(ctx) {
        annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, source->doc, srcIndex), PDF_NAME(Annots));
        count = std::min(pdf_array_len(ctx, annots), kMaxAnnotations);
    }
    fz_catch(ctx) {
        return false;
    }
    if (count <= 0)
        return true;
    std::vector<int> numbers(size_t(count), -1);
    std::vector<pdf_obj*> copies(size_t(count), nullptr);
    std::vector<char> leadsNowhere(size_t(count), 0);
    int* volatile nums = numbers.data();
    pdf_obj** volatile refs = copies.data();
    char* volatile dead = leadsNowhere.data();
    volatile bool ok = true;
    fz_try(ctx) {
        pdf_obj* list = pdf_dict_put_array(ctx, pageObj, PDF_NAME(Annots), count);
        for (int i = 0; i < count; ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            if (!pdf_is_dict(ctx, annot))
                continue;
            nums[i] = pdf_is_indirect(ctx, annot) ? pdf_to_num(ctx, annot) : 0;
            refs[i] = pdf_add_new_dict(ctx, out, pdf_dict_len(ctx, annot));
            pdf_array_push(ctx, list, refs[i]);
        }
        for (int i = 0; i < count; ++i) {
            if (!refs[i])
                continue;
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            const bool widget = pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Widget));
            const bool link = pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link));
            const int keys = pdf_dict_len(ctx, annot);
            for (int k = 0; k < keys; ++k) {
                pdf_obj* key = pdf_dict_get_key(ctx, annot, k);
                pdf_obj* value = pdf_dict_get_val(ctx, annot, k);
                if (pdf_name_eq(ctx, key, PDF_NAME(P))) {
                    if (pdf_is_indirect(ctx, pageObj))
                        pdf_dict_put(ctx, refs[i], key, pageObj);
                } else if (pdf_name_eq(ctx, key, PDF_NAME(Parent)) && widget) {
                    continue;  // the form's copy links it
                } else if (pdf_name_eq(ctx, key, PDF_NAME(Popup)) || pdf_name_eq(ctx, key, PDF_NAME(Parent)) ||
                           pdf_name_eq(ctx, key, PDF_NAME(IRT))) {
                    const int target = pdf_is_indirect(ctx, value) ? pdf_to_num(ctx, value) : -1;
                    for (int j = 0; j < count; ++j)
                        if (target > 0 && nums[j] == target && refs[j])
                            pdf_dict_put(ctx, refs[i], key, refs[j]);
                } else if (pdf_name_eq(ctx, key, PDF_NAME(Dest))) {
                    if (pdf_obj* dest = mapDestination(ctx, map, source, out, value, placements))
                        pdf_dict_put_drop(ctx, refs[i], key, dest);
                    else
                        dead[i] = link;
                } else if (pdf_name_eq(ctx, key, PDF_NAME(A))) {
                    if (pdf_obj* action = mapAction(ctx, map, source, out, value, placements))
                        pdf_dict_put_drop(ctx, refs[i], key, action);
                    else
                        dead[i] = link && isGoTo(ctx, value);
                } else if (!pointsAtPage(ctx, value)) {
                    pdf_dict_put_drop(ctx, refs[i], key, pdf_graft_mapped_object(ctx, map, value));
                }
            }
            if (widget)
                form.addWidget(ctx, map, source, out, annot, refs[i]);
        }
        for (int i = 0; i < count; ++i)
            for (int at = dead[i] ? pdf_array_len(ctx, list) - 1 : -1; at >= 0; --at)
                if (pdf_to_num(ctx, pdf_array_get(ctx, list, at)) == pdf_to_num(ctx, refs[i]))
                    pdf_array_delete(ctx, list, at);
    }
    fz_always(ctx) {
        for (int i = 0; i < count; ++i)
            pdf_drop_obj(ctx, refs[i]);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

bool graftPage(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, int index, pdf_document* out, int at,
               const pdf::PageGeometry& geometry)
{
    fz_try(ctx) {
        pdf_graft_mapped_page(ctx, map, -1, source->doc, index);
        applyGeometry(ctx, out, pdf_lookup_page_obj(ctx, out, at), geometry);
    }
    fz_catch(ctx) {
        return false;
    }
    return true;
}

pdf_obj* writtenPageAt(fz_context* ctx, pdf_document* out, int at)
{
    pdf_obj* volatile page = nullptr;
    fz_try(ctx) {
        page = pdf_lookup_page_obj(ctx, out, at);
    }
    fz_catch(ctx) {
        return nullptr;
    }
    return page;
}

// A decimal without an exponent, as every reader takes it.
QByteArray plainNumber(double value)
{
    if (!std::isfinite(value) || std::abs(value) < 5e-7)
        return "0";
    QByteArray text = QByteArray::number(value, 'f', 6);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

// A page showing another: the shown page's content becomes a form XObject clipped to its crop
// box, drawn through the transform on a page of its own media box.
bool appendShowingPage(fz_context* ctx, pdf_graft_map* map, pdf::Source* source, int srcIndex, pdf_document* out,
                       const pdf::PageGeometry& geometry, const QRectF& clip, const QTransform& t)
{
    const QByteArray draw = "q " + plainNumber(t.m11()) + ' ' + plainNumber(t.m12()) + ' ' + plainNumber(t.m21()) +
                            ' ' + plainNumber(t.m22()) + ' ' + plainNumber(t.dx()) + ' ' + plainNumber(t.dy()) +
                            " cm /Fm0 Do Q\n";
    const fz_rect bbox = toFz(clip);
    const fz_rect media = toFz(geometry.boxes[0]);
    fz_buffer* volatile content = nullptr;
    fz_buffer* volatile part = nullptr;
    fz_buffer* volatile drawing = nullptr;
    pdf_obj* volatile resources = nullptr;
    pdf_obj* volatile form = nullptr;
    pdf_obj* volatile pageResources = nullptr;
    pdf_obj* volatile pageObj = nullptr;
    fz_var(content);
    fz_var(part);
    fz_var(drawing);
    fz_var(resources);
    fz_var(form);
    fz_var(pageResources);
    fz_var(pageObj);
    volatile bool ok = true;
    fz_try(ctx) {
        pdf_obj* shown = pdf_lookup_page_obj(ctx, source->doc, srcIndex);
        content = fz_new_buffer(ctx, 1024);
        pdf_obj* contents = pdf_dict_get(ctx, shown, PDF_NAME(Contents));
        const int parts = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
        for (int i = 0; i < parts; ++i) {
            pdf_obj* stream = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
            if (!pdf_is_stream(ctx, stream))
                continue;
            part = pdf_load_stream(ctx, stream);
            fz_append_buffer(ctx, content, part);
            fz_append_byte(ctx, content, '\n');
            fz_drop_buffer(ctx, part);
            part = nullptr;
        }
        pdf_obj* shownResources = pdf_dict_get_inheritable(ctx, shown, PDF_NAME(Resources));
        resources = shownResources ? pdf_graft_mapped_object(ctx, map, shownResources) : pdf_new_dict(ctx, out, 1);
        form = pdf_new_xobject(ctx, out, bbox, fz_identity, resources, content);
        pageResources = pdf_new_dict(ctx, out, 1);
        pdf_obj* xobjects = pdf_dict_put_dict(ctx, pageResources, PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, xobjects, "Fm0", form);
        drawing = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(draw.constData()),
                                                 size_t(draw.size()));
        pageObj = pdf_add_page(ctx, out, media, 0, pageResources, drawing);
        pdf_insert_page(ctx, out, -1, pageObj);
        applyGeometry(ctx, out, pageObj, geometry);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, part);
        fz_drop_buffer(ctx, content);
        fz_drop_buffer(ctx, drawing);
        pdf_drop_obj(ctx, resources);
        pdf_drop_obj(ctx, form);
        pdf_drop_obj(ctx, pageResources);
        pdf_drop_obj(ctx, pageObj);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

// A page without a page reference is written as an empty page of its media box.
bool appendEmptyPage(fz_context* ctx, pdf_document* out, const pdf::PageGeometry& g)
{
    pdf_obj* volatile resources = nullptr;
    fz_buffer* volatile contents = nullptr;
    pdf_obj* volatile pageObj = nullptr;
    fz_var(resources);
    fz_var(contents);
    fz_var(pageObj);
    volatile bool ok = true;
    const fz_rect media = g.present[0] && !g.boxes[0].isEmpty() ? toFz(g.boxes[0]) : fz_make_rect(0, 0, 612, 792);
    fz_try(ctx) {
        resources = pdf_new_dict(ctx, out, 1);
        contents = fz_new_buffer(ctx, 1);
        pageObj = pdf_add_page(ctx, out, media, 0, resources, contents);
        pdf_insert_page(ctx, out, -1, pageObj);
        applyGeometry(ctx, out, pageObj, g);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, pageObj);
        fz_drop_buffer(ctx, contents);
        pdf_drop_obj(ctx, resources);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

constexpr int kMaxOutlineDepth = 64;
constexpr int kMaxOutlineItems = 100000;

// One outline item as the file has it; `title` points into the source document.
struct RawOutlineItem {
    pdf_obj* first = nullptr;
    pdf_obj* next = nullptr;
    int number = 0;
    const char* title = nullptr;
    int page = -1;
    float x = 0;
    float y = 0;
    bool hasX = false;
    bool hasY = false;
};

bool readOutlineItem(fz_context* ctx, pdf_document* doc, pdf_obj* item, RawOutlineItem& raw)
{
    fz_try(ctx) {
        raw.number = pdf_is_indirect(ctx, item) ? pdf_to_num(ctx, item) : 0;
        raw.first = pdf_dict_get(ctx, item, PDF_NAME(First));
        raw.next = pdf_dict_get(ctx, item, PDF_NAME(Next));
        raw.title = pdf_dict_get_text_string(ctx, item, PDF_NAME(Title));
        pdf_obj* dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
        if (!dest) {
            pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
                dest = pdf_dict_get(ctx, action, PDF_NAME(D));
        }
        if (dest && !pdf_is_array(ctx, dest))
            dest = pdf_lookup_dest(ctx, doc, dest);  // a named destination
        if (pdf_is_dict(ctx, dest))
            dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        if (pdf_is_array(ctx, dest)) {
            pdf_obj* page = pdf_array_get(ctx, dest, 0);
            raw.page = pdf_is_dict(ctx, page) ? pdf_lookup_page_number(ctx, doc, page) : -1;
            pdf_obj* kind = pdf_array_get(ctx, dest, 1);
            auto number = [&](int i, float& into, bool& has) {
                pdf_obj* v = pdf_array_get(ctx, dest, i);
                if (pdf_is_number(ctx, v)) {
                    into = pdf_to_real(ctx, v);
                    has = true;
                }
            };
            if (pdf_name_eq(ctx, kind, PDF_NAME(XYZ))) {
                number(2, raw.x, raw.hasX);
                number(3, raw.y, raw.hasY);
            } else if (pdf_name_eq(ctx, kind, PDF_NAME(FitH)) || pdf_name_eq(ctx, kind, PDF_NAME(FitBH))) {
                number(2, raw.y, raw.hasY);
            } else if (pdf_name_eq(ctx, kind, PDF_NAME(FitV)) || pdf_name_eq(ctx, kind, PDF_NAME(FitBV))) {
                number(2, raw.x, raw.hasX);
            } else if (pdf_name_eq(ctx, kind, PDF_NAME(FitR))) {
                number(2, raw.x, raw.hasX);
                number(5, raw.y, raw.hasY);
            }
        }
    }
    fz_catch(ctx) {
        return false;
    }
    return true;
}

// An item's destination, set once the file's lock is let go: a page that has not read its boxes
// yet (the default point is its crop box's top left) reads them under that lock.
struct OutlineDestination {
    std::shared_ptr<PDFOutline> node;
    std::shared_ptr<PDFPage> page;
    std::optional<float> x, y;
};

// The outline of a file is hostile input: each item is read once (a loop in the Next or First
// links ends the walk there), nesting and size are limited.
void readOutlineItems(fz_context* ctx, pdf_document* doc, pdf_obj* first, PDFOutline& parent, int depth,
                      std::set<int>& visited, int& budget, const std::vector<std::shared_ptr<PDFPage>>& pages,
                      std::vector<OutlineDestination>& destinations)
{
    for (pdf_obj* item = first; item && budget > 0;) {
        RawOutlineItem raw;
        if (!readOutlineItem(ctx, doc, item, raw))
            return;
        if (raw.number > 0 && !visited.insert(raw.number).second)
            return;
        --budget;
        auto node = PDFOutline::create();
        node->setLabel(QString::fromUtf8(raw.title ? raw.title : ""));
        if (raw.page >= 0 && size_t(raw.page) < pages.size())
            destinations.push_back({node, pages[size_t(raw.page)], raw.hasX ? std::optional(raw.x) : std::nullopt,
                                    raw.hasY ? std::optional(raw.y) : std::nullopt});
        parent.insertChild(node, parent.numberOfChildren());
        if (raw.first && depth < kMaxOutlineDepth)
            readOutlineItems(ctx, doc, raw.first, *node, depth + 1, visited, budget, pages, destinations);
        item = raw.next;
    }
}

// One item of the outline to write, in a flat list; the root is item 0.
struct FlatOutlineItem {
    int parent = -1;
    int first = -1;
    int last = -1;
    int prev = -1;
    int next = -1;
    int children = 0;
    QByteArray title;
    int page = -1;  // index among the written pages
    QPointF point;
};

std::vector<FlatOutlineItem> flattenOutline(const PDFOutline& root, const std::vector<std::shared_ptr<PDFPage>>& pages)
{
    std::vector<FlatOutlineItem> flat(1);
    struct Pending {
        const PDFOutline* node;
        int index;
        int depth;
    };
    std::vector<Pending> stack{{&root, 0, 0}};
    while (!stack.empty() && int(flat.size()) < kMaxOutlineItems) {
        const Pending at = stack.back();
        stack.pop_back();
        if (at.depth >= kMaxOutlineDepth)
            continue;
        int previous = -1;
        std::vector<Pending> children;
        for (int64_t i = 0; i < at.node->numberOfChildren() && int(flat.size()) < kMaxOutlineItems; ++i) {
            const auto child = at.node->childAtIndex(i);
            FlatOutlineItem item;
            item.parent = at.index;
            item.prev = previous;
            item.title = child->label().toUtf8();
            if (const auto page = child->destinationPage()) {
                const auto found = std::find(pages.begin(), pages.end(), page);
                if (found != pages.end()) {
                    item.page = int(found - pages.begin());
                    item.point = child->destinationPoint();
                }
            }
            const int index = int(flat.size());
            flat.push_back(std::move(item));
            if (previous >= 0)
                flat[size_t(previous)].next = index;
            else
                flat[size_t(at.index)].first = index;
            flat[size_t(at.index)].last = index;
            flat[size_t(at.index)].children += 1;
            previous = index;
            children.push_back({child.get(), index, at.depth + 1});
        }
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return flat;
}

// Items are written closed: an item with children counts them negatively.
bool writeOutline(fz_context* ctx, pdf_document* out, const std::vector<FlatOutlineItem>& flat,
                  const std::vector<Placement>& placements)
{
    std::vector<pdf_obj*> objects(flat.size(), nullptr);
    pdf_obj** volatile refs = objects.data();
    const FlatOutlineItem* const items = flat.data();
    const int count = int(flat.size());
    const Placement* const written = placements.data();
    volatile bool ok = true;
    fz_try(ctx) {
        for (int i = 0; i < count; ++i)
            refs[i] = pdf_add_new_dict(ctx, out, 8);
        pdf_dict_put(ctx, refs[0], PDF_NAME(Type), PDF_NAME(Outlines));
        for (int i = 0; i < count; ++i) {
            const FlatOutlineItem& item = items[i];
            if (item.first >= 0) {
                pdf_dict_put(ctx, refs[i], PDF_NAME(First), refs[item.first]);
                pdf_dict_put(ctx, refs[i], PDF_NAME(Last), refs[item.last]);
                pdf_dict_put_int(ctx, refs[i], PDF_NAME(Count), i == 0 ? item.children : -item.children);
            }
            if (i == 0)
                continue;
            pdf_dict_put_text_string(ctx, refs[i], PDF_NAME(Title), item.title.constData());
            pdf_dict_put(ctx, refs[i], PDF_NAME(Parent), refs[item.parent]);
            if (item.prev >= 0)
                pdf_dict_put(ctx, refs[i], PDF_NAME(Prev), refs[item.prev]);
            if (item.next >= 0)
                pdf_dict_put(ctx, refs[i], PDF_NAME(Next), refs[item.next]);
            if (item.page >= 0) {
                pdf_obj* dest = pdf_dict_put_array(ctx, refs[i], PDF_NAME(Dest), 5);
                pdf_array_push(ctx, dest, written[item.page].written);
                pdf_array_push(ctx, dest, PDF_NAME(XYZ));
                pdf_array_push_real(ctx, dest, item.point.x());
                pdf_array_push_real(ctx, dest, item.point.y());
                pdf_array_push(ctx, dest, PDF_NULL);
            }
        }
        pdf_dict_put(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, out), PDF_NAME(Root)), PDF_NAME(Outlines), refs[0]);
    }
    fz_always(ctx) {
        for (int i = 0; i < count; ++i)
            pdf_drop_obj(ctx, refs[i]);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

}  // namespace

std::shared_ptr<PDFDocument> PDFDocument::create()
{
    auto document = std::shared_ptr<PDFDocument>(new PDFDocument());
    document->m_pagesLoaded = true;
    return document;
}

std::shared_ptr<PDFDocument> PDFDocument::open(const QString& path)
{
    return fromSource(pdf::Source::openFile(path), path);
}

uint64_t PDFDocument::openCount()
{
    return pdf::documentOpenCount();
}

int64_t PDFDocument::parsedObjectCount() const
{
    if (!m_source)
        return 0;
    pdf::ScopedContext c;
    if (!c)
        return 0;
    fz_context* ctx = c.get();
    std::lock_guard lock(m_source->mutex);
    volatile int64_t parsed = 0;
    fz_try(ctx) {
        const int length = pdf_xref_len(ctx, m_source->doc);
        for (int i = 1; i < length; ++i)
            if (pdf_get_xref_entry_no_null(ctx, m_source->doc, i)->obj)
                parsed = parsed + 1;
    }
    fz_catch(ctx) {
    }
    return parsed;
}

bool PDFDocument::releaseParsedObjects()
{
    if (!m_source)
        return false;
    pdf::ScopedContext c;
    if (!c)
        return false;
    fz_context* ctx = c.get();
    std::lock_guard lock(m_source->mutex);
    // A source made in memory (a blank page, a picture) has nothing in a file to read again.
    if (m_source->locked || pdf_has_unsaved_changes(ctx, m_source->doc))
        return false;
    fz_try(ctx) {
        pdf_clear_xref(ctx, m_source->doc);
    }
    fz_catch(ctx) {
        // The objects stay parsed, which costs memory only; the reason goes to the log.
        qWarning("PDFDocument: the parsed objects could not be let go of: %s", fz_caught_message(ctx));
        return false;
    }
    return true;
}

namespace {

// -1 when the page tree cannot be read.
int pageCountOf(fz_context* ctx, pdf_document* doc)
{
    volatile int count = -1;
    fz_try(ctx) {
        count = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        count = -1;
    }
    return count;
}

// A page whose dictionary cannot be read keeps its place with no size.
QSizeF shownSize(fz_context* ctx, pdf_document* doc, int index)
{
    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    fz_try(ctx) {
        pdf_page_obj_transform(ctx, pdf_lookup_page_obj(ctx, doc, index), &box, &ctm);
    }
    fz_catch(ctx) {
        return {};
    }
    const fz_rect shown = fz_transform_rect(box, ctm);
    return {double(shown.x1 - shown.x0), double(shown.y1 - shown.y0)};
}

}  // namespace

std::vector<QSizeF> PDFDocument::filePageSizes()
{
    if (!m_source || m_path.isEmpty())
        return {};
    pdf::ScopedContext c;
    if (!c)
        return {};
    fz_context* ctx = c.get();
    // Pages a lock: a drawing of the file waits for no more than a few page dictionaries.
    constexpr int kPagesAtATime = 32;
    std::vector<QSizeF> sizes;
    for (int from = 0;; from += kPagesAtATime) {
        // The drawings waiting for the file go first: a lock taken again at once would keep it.
        if (from > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard lock(m_source->mutex);
        const int count = m_source->locked ? -1 : pageCountOf(ctx, m_source->doc);
        if (count < 0)
            return {};
        if (from >= count)
            break;
        sizes.reserve(size_t(count));
        for (int i = from; i < std::min(count, from + kPagesAtATime); ++i)
            sizes.push_back(shownSize(ctx, m_source->doc, i));
    }
    return sizes;
}

int64_t PDFDocument::loadedBytes() { return pdf::heapBytes(); }

void PDFDocument::trimLoadedResources(int64_t bytes)
{
    pdf::ScopedContext c;
    if (!c)
        return;
    fz_context* ctx = c.get();
    if (pdf::heapBytes() < 0) {
        fz_empty_store(ctx);
        return;
    }
    // A quarter of what the store holds at each step, the least recently used first, until the
    // total is under the bytes or a step frees nothing (what is left is in use or not the store's).
    constexpr int kSteps = 32;
    for (int step = 0; step < kSteps; ++step) {
        const int64_t before = pdf::heapBytes();
        if (before <= bytes)
            return;
        fz_shrink_store(ctx, 75);
        if (pdf::heapBytes() >= before)
            return;
    }
}

std::shared_ptr<PDFDocument> PDFDocument::openData(const QByteArray& data)
{
    return fromSource(pdf::Source::openData(data), QString());
}

std::shared_ptr<PDFDocument> PDFDocument::fromSource(std::shared_ptr<pdf::Source> source, QString path)
{
    if (!source)
        return nullptr;
    auto document = std::shared_ptr<PDFDocument>(new PDFDocument());
    document->m_source = std::move(source);
    document->m_path = std::move(path);
    std::lock_guard lock(document->m_mutex);
    document->loadPagesLocked();
    return document;
}

PDFDocument::~PDFDocument() = default;

void PDFDocument::loadPagesLocked()
{
    if (m_pagesLoaded)
        return;
    pdf::ScopedContext c;
    if (!c)
        return;
    fz_context* ctx = c.get();
    std::lock_guard sourceLock(m_source->mutex);
    if (m_source->locked)
        return;
    volatile int count = 0;
    fz_try(ctx) {
        // The count comes from the file's page tree and may be a lie; every real page is an
        // object of the file.
        count = std::min(pdf_count_pages(ctx, m_source->doc), pdf_xref_len(ctx, m_source->doc));
    }
    fz_catch(ctx) {
        count = 0;
    }
    std::vector<std::shared_ptr<PDFPage>> pages;
    pages.reserve(size_t(count));
    // Each page reads its boxes when first asked for them: a long file opens without its page
    // dictionaries (and the object streams around them) being read, and the first page is drawn
    // without waiting for a walk of the whole tree. A page whose dictionary cannot be read stays
    // in the list with the default size, so that indexes agree with the file; it renders nothing.
    for (int i = 0; i < count; ++i)
        pages.push_back(std::shared_ptr<PDFPage>(new PDFPage(m_source, i)));
    m_pages = std::move(pages);
    m_pagesLoaded = true;
}

void PDFDocument::loadOutlineLocked() const
{
    if (m_outlineLoaded || !m_pagesLoaded)
        return;
    m_outlineLoaded = true;
    if (!m_source)
        return;
    pdf::ScopedContext c;
    if (!c)
        return;
    fz_context* ctx = c.get();
    auto root = PDFOutline::create();
    std::vector<OutlineDestination> destinations;
    {
        std::lock_guard sourceLock(m_source->mutex);
        pdf_obj* volatile first = nullptr;
        volatile bool hasOutline = false;
        fz_try(ctx) {
            pdf_obj* outlines = pdf_dict_getp(ctx, pdf_trailer(ctx, m_source->doc), "Root/Outlines");
            hasOutline = pdf_is_dict(ctx, outlines);
            first = pdf_dict_get(ctx, outlines, PDF_NAME(First));
        }
        fz_catch(ctx) {
            return;
        }
        if (!hasOutline)
            return;
        std::set<int> visited;
        int budget = kMaxOutlineItems;
        readOutlineItems(ctx, m_source->doc, first, *root, 0, visited, budget, m_pages, destinations);
    }
    for (const OutlineDestination& d : destinations) {
        const QRectF crop = d.page->boundsForBox(PDFDisplayBox::CropBox);
        d.node->setDestination(d.page, QPointF(d.x.value_or(crop.left()), d.y.value_or(crop.bottom())));
    }
    m_outline = std::move(root);
}

std::shared_ptr<PDFOutline> PDFDocument::outlineRoot() const
{
    std::lock_guard lock(m_mutex);
    loadOutlineLocked();
    return m_outline;
}

void PDFDocument::setOutlineRoot(std::shared_ptr<PDFOutline> root)
{
    std::lock_guard lock(m_mutex);
    m_outline = std::move(root);
    m_outlineLoaded = true;
}

bool PDFDocument::isEncrypted() const { return m_source && m_source->encrypted; }

bool PDFDocument::isLocked() const
{
    if (!m_source)
        return false;
    std::lock_guard lock(m_source->mutex);
    return m_source->locked;
}

bool PDFDocument::unlockWithPassword(const QString& password)
{
    if (!m_source)
        return true;
    std::lock_guard lock(m_mutex);
    {
        std::lock_guard sourceLock(m_source->mutex);
        if (m_source->locked) {
            pdf::ScopedContext c;
            if (!c)
                return false;
            fz_context* ctx = c.get();
            const QByteArray utf8 = password.toUtf8();
            volatile int granted = 0;
            fz_try(ctx) {
                granted = pdf_authenticate_password(ctx, m_source->doc, utf8.constData());
            }
            fz_catch(ctx) {
                granted = 0;
            }
            if (!granted)
                return false;
            m_source->locked = false;
        }
    }
    loadPagesLocked();
    return true;
}

int64_t PDFDocument::pageCount() const
{
    std::lock_guard lock(m_mutex);
    return int64_t(m_pages.size());
}

std::shared_ptr<PDFPage> PDFDocument::pageAtIndex(int64_t index) const
{
    std::lock_guard lock(m_mutex);
    return validIndex(index, m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

int64_t PDFDocument::indexForPage(const std::shared_ptr<PDFPage>& page) const
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return page && found != m_pages.end() ? int64_t(found - m_pages.begin()) : NotFound;
}

bool PDFDocument::insertPage(const std::shared_ptr<PDFPage>& page, int64_t index)
{
    std::lock_guard lock(m_mutex);
    if (!page || !m_pagesLoaded || index < 0 || uint64_t(index) > m_pages.size())
        return false;
    m_pages.insert(m_pages.begin() + index, page);
    return true;
}

bool PDFDocument::removePageAtIndex(int64_t index)
{
    std::lock_guard lock(m_mutex);
    if (!m_pagesLoaded || !validIndex(index, m_pages.size()))
        return false;
    m_pages.erase(m_pages.begin() + index);
    return true;
}

bool PDFDocument::exchangePageAtIndex(int64_t first, int64_t second)
{
    std::lock_guard lock(m_mutex);
    if (!m_pagesLoaded || !validIndex(first, m_pages.size()) || !validIndex(second, m_pages.size()))
        return false;
    std::swap(m_pages[size_t(first)], m_pages[size_t(second)]);
    return true;
}

bool PDFDocument::movePage(int64_t from, int64_t to)
{
    std::lock_guard lock(m_mutex);
    if (!m_pagesLoaded || !validIndex(from, m_pages.size()) || !validIndex(to, m_pages.size()))
        return false;
    auto page = m_pages[size_t(from)];
    m_pages.erase(m_pages.begin() + from);
    m_pages.insert(m_pages.begin() + to, std::move(page));
    return true;
}

std::vector<std::shared_ptr<PDFPage>> PDFDocument::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_pages;
}

QByteArray PDFDocument::dataRepresentation() const
{
    if (isLocked())
        return {};
    const std::vector<std::shared_ptr<PDFPage>> pages = snapshot();
    const std::shared_ptr<PDFOutline> outline = outlineRoot();
    pdf::ScopedContext c;
    if (!c)
        return {};
    fz_context* ctx = c.get();

    pdf_document* volatile out = nullptr;
    fz_var(out);
    fz_try(ctx) {
        out = pdf_create_document(ctx);
    }
    fz_catch(ctx) {
        return {};
    }

    // Objects shared by pages of one source (fonts, images) are copied once: one graft map
    // per source document.
    std::vector<GraftMap> maps;
    maps.reserve(pages.size());
    auto mapFor = [&](pdf::Source* source) -> pdf_graft_map* {
        for (const GraftMap& m : maps)
            if (m.source == source)
                return m.map;
        pdf_graft_map* volatile map = nullptr;
        fz_try(ctx) {
            map = pdf_new_graft_map(ctx, out);
        }
        fz_catch(ctx) {
            return nullptr;
        }
        maps.push_back({source, map});
        return map;
    };

    // First the pages, then their annotations, whose links may point at any written page.
    std::vector<Placement> placements(pages.size(), Placement{nullptr, -1, nullptr});
    volatile bool ok = true;
    for (size_t at = 0; at < pages.size() && ok; ++at) {
        const PDFPage& page = *pages[at];
        const PDFPage::Geometry geometry = page.geometry();
        pdf::Source* source = page.m_source.get();
        if (page.m_shown) {
            pdf::Source* shownSource = page.m_shown->m_source.get();
            const QRectF clip = page.m_shown->boundsForBox(PDFDisplayBox::CropBox);
            std::lock_guard sourceLock(shownSource->mutex);
            pdf_graft_map* map = mapFor(shownSource);
            ok = map && appendShowingPage(ctx, map, shownSource, page.m_shown->m_sourceIndex, out, geometry, clip,
                                          page.m_transform);
        } else if (!source) {
            ok = appendEmptyPage(ctx, out, geometry);
        } else {
            std::lock_guard sourceLock(source->mutex);
            pdf_graft_map* map = mapFor(source);
            if (!map) {
                ok = false;
                break;
            }
            ok = graftPage(ctx, map, source, page.m_sourceIndex, out, int(at), geometry);
            placements[at].source = source;
            placements[at].sourceIndex = page.m_sourceIndex;
        }
    }
    for (size_t at = 0; at < pages.size() && ok; ++at) {
        placements[at].written = writtenPageAt(ctx, out, int(at));
        ok = placements[at].written != nullptr;
    }
    const Placements all{placements.data(), int(placements.size())};
    FormCopy form;
    for (size_t at = 0; at < pages.size() && ok; ++at) {
        pdf::Source* source = placements[at].source;
        if (!source)
            continue;
        int instance = 0;
        for (size_t before = 0; before < at; ++before)
            instance += placements[before].source == source && placements[before].sourceIndex == placements[at].sourceIndex;
        form.setInstance(instance);
        std::lock_guard sourceLock(source->mutex);
        pdf_graft_map* map = mapFor(source);
        ok = map && copyAnnotations(ctx, map, source, placements[at].sourceIndex, out, placements[at].written, all, form);
    }
    if (ok && !form.empty())
        ok = form.write(ctx, mapFor, out);
    form.release(ctx);
    if (ok && outline && outline->numberOfChildren() > 0)
        ok = writeOutline(ctx, out, flattenOutline(*outline, pages), placements);

    const unsigned char* volatile data = nullptr;
    volatile size_t length = 0;
    fz_buffer* volatile buffer = nullptr;
    fz_output* volatile output = nullptr;
    fz_var(data);
    fz_var(length);
    fz_var(buffer);
    fz_var(output);
    if (ok) {
        fz_try(ctx) {
            pdf_write_options options = pdf_default_write_options;
            options.do_compress = 1;
            options.do_garbage = 1;
            buffer = fz_new_buffer(ctx, 64 * 1024);
            output = fz_new_output_with_buffer(ctx, buffer);
            pdf_write_document(ctx, out, output, &options);
            fz_close_output(ctx, output);
            unsigned char* storage = nullptr;
            length = fz_buffer_storage(ctx, buffer, &storage);
            data = storage;
        }
        fz_always(ctx) {
            fz_drop_output(ctx, output);
        }
        fz_catch(ctx) {
            ok = false;
        }
    }
    QByteArray bytes;
    if (ok && data && length > 0 && length < size_t(std::numeric_limits<qsizetype>::max()))
        bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));

    fz_drop_buffer(ctx, buffer);
    for (const GraftMap& m : maps)
        pdf_drop_graft_map(ctx, m.map);
    pdf_drop_document(ctx, out);
    return bytes;
}

bool PDFDocument::writeToFile(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = dataRepresentation();
    if (bytes.isEmpty())
        return false;
    // QSaveFile writes a temporary file beside the target and renames it on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace orlo
