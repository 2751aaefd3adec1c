// The optimiser's page pass: thumbnails, annotations and their actions, the fonts and pictures
// pages draw (marks, embedded programs, unused resource entries), alternate descriptions, and
// the optional-content layers.
#include "core/optimize/Optimize.h"

#include "core/analysis/VTQContentWalker.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/pageobjects/VTQPageObject.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

// IsInvalidlink reads a result below 0 as a destination that leads to no page.
int OptimizeDestPageIndex(pdf_document* doc, pdf_obj* dest);
bool OptimizeIsGoTo(pdf_obj* action, bool withRemote);

namespace {

bool nameIs(fz_context* ctx, pdf_obj* obj, const char* name)
{
    return pdf_is_name(ctx, obj) && std::strcmp(pdf_to_name(ctx, obj), name) == 0;
}

// True for the three actions that send, clear or load form data. A missing or malformed action is
// no dictionary and gives false, so callers need no check of their own.
bool isFormAction(fz_context* ctx, pdf_obj* action)
{
    if (!pdf_is_dict(ctx, action))
        return false;
    pdf_obj* s = pdf_dict_get(ctx, action, PDF_NAME(S));
    return nameIs(ctx, s, "SubmitForm") || pdf_name_eq(ctx, s, PDF_NAME(ResetForm)) || nameIs(ctx, s, "ImportData");
}

bool isMultimedia(fz_context* ctx, pdf_obj* annot)
{
    pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
    return pdf_name_eq(ctx, subtype, PDF_NAME(Sound)) || pdf_name_eq(ctx, subtype, PDF_NAME(Movie)) ||
           pdf_name_eq(ctx, subtype, PDF_NAME(3D)) || nameIs(ctx, subtype, "RichMedia");
}

// The font descriptors whose programs an embedded font carries: its own, or its descendant's.
std::vector<pdf_obj*> fontDescriptors(fz_context* ctx, pdf_obj* font)
{
    // The descriptors are borrowed from the font. A simple font has its own and the search ends
    // there; a Type0 font has none and keeps them on the fonts in /DescendantFonts.
    std::vector<pdf_obj*> out;
    pdf_obj* own = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
    if (pdf_is_dict(ctx, own)) {
        out.push_back(own);
        return out;
    }
    pdf_obj* descendants = pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts));
    const int n = pdf_array_len(ctx, descendants);
    for (int i = 0; i < n; ++i) {
        pdf_obj* d = pdf_dict_get(ctx, pdf_array_get(ctx, descendants, i), PDF_NAME(FontDescriptor));
        if (pdf_is_dict(ctx, d))
            out.push_back(d);
    }
    return out;
}

bool hasProgram(fz_context* ctx, pdf_obj* descriptor)
{
    return pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile)) || pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2)) ||
           pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
}

// Sets the mark of the numbered objects that can be reached from `root`. It keeps its own stack
// instead of recursing, so deep nesting cannot exhaust the call stack, and it adds to `marks`
// without clearing any.
void markReachable(fz_context* ctx, pdf_document* doc, pdf_obj* root, std::map<uint32_t, bool>& marks)
{
    std::vector<pdf_obj*> stack{pdf_keep_obj(ctx, root)};
    // Starts empty in each call instead of relying on `marks`: an object marked earlier as drawn
    // may still hold children that were not. Entering a number once also ends loops.
    std::vector<bool> seen(static_cast<size_t>(pdf_xref_len(ctx, doc)), false);
    while (!stack.empty()) {
        pdf_obj* obj = stack.back();
        stack.pop_back();
        fz_try(ctx) {
            bool enter = true;
            if (pdf_is_indirect(ctx, obj)) {
                const int num = pdf_to_num(ctx, obj);
                enter = num > 0 && num < static_cast<int>(seen.size()) && !seen[num];
                if (enter) {
                    seen[num] = true;
                    marks[static_cast<uint32_t>(num)] = true;
                }
            }
            pdf_obj* target = pdf_resolve_indirect_chain(ctx, obj);
            if (enter && pdf_is_dict(ctx, target)) {
                const int n = pdf_dict_len(ctx, target);
                for (int i = 0; i < n; ++i) {
                    pdf_obj* key = pdf_dict_get_key(ctx, target, i);
                    // /Parent and /P lead back up to the page or the field tree; following them
                    // could reach the whole document and mark everything as used.
                    if (pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(P)))
                        continue;
                    stack.push_back(pdf_keep_obj(ctx, pdf_dict_get_val(ctx, target, i)));
                }
            } else if (enter && pdf_is_array(ctx, target)) {
                const int n = pdf_array_len(ctx, target);
                for (int i = 0; i < n; ++i)
                    stack.push_back(pdf_keep_obj(ctx, pdf_array_get(ctx, target, i)));
            }
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, obj);
        }
        fz_catch(ctx) {
        }
    }
}

}  // namespace

void Optimize::reportProgress(int index) const
{
    // The callback's result is ignored; a caller stops the run through `canceled`.
    if (progress)
        progress(index);
}

// A link is judged by its action when it has one and by its own /Dest otherwise; an action that is
// not a go-to is never invalid. A read error also gives false, which keeps the link.
bool Optimize::IsInvalidlink(pdf_obj* annot) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return false;
    volatile bool invalid = false;
    fz_try(ctx) {
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Type)), PDF_NAME(Annot)) &&
            pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link))) {
            pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
            if (!action)
                invalid = OptimizeDestPageIndex(doc, pdf_dict_get(ctx, annot, PDF_NAME(Dest))) < 0;
            else if (pdf_is_dict(ctx, action) && OptimizeIsGoTo(action, false))
                invalid = OptimizeDestPageIndex(doc, pdf_dict_get(ctx, action, PDF_NAME(D))) < 0;
        }
    }
    fz_catch(ctx) {
        invalid = false;
    }
    return invalid;
}

// Removes or trims the annotations of one page as the switches say. Errors in its own reads are
// not caught here: they reach OptimizObjects, which then gives up the pruning of resources.
void Optimize::handleAnnotations(pdf_obj* page, int index)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    if (!pdf_is_array(ctx, annots))
        return;
    // Under switch 25. The keystroke, format, validate and calculate entries go whatever they
    // hold; the other triggers go only when their action is JavaScript, so a go-to action there
    // stays.
    auto javascript = [&](pdf_obj* widget) {
        if (!switches[25])
            return;
        pdf_obj* aa = pdf_dict_get(ctx, widget, PDF_NAME(AA));
        if (!pdf_is_dict(ctx, aa))
            return;
        for (const char* key : {"K", "F", "V", "C"})
            pdf_dict_dels(ctx, aa, key);
        for (const char* key : {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"}) {
            pdf_obj* action = pdf_dict_gets(ctx, aa, key);
            if (pdf_is_dict(ctx, action) &&
                pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(JavaScript))) {
                std::printf("type=%s\n", pdf_to_name(ctx, pdf_dict_get(ctx, action, PDF_NAME(S))));
                std::fflush(stdout);
                pdf_dict_dels(ctx, aa, key);
            }
        }
    };
    // Under switch 24. A form action in /A is removed and ends the work. Otherwise, with `withAA`,
    // a form action on mouse-down takes the whole /AA with it, and the javascript step that
    // follows finds nothing left to do.
    auto formActions = [&](pdf_obj* widget, bool withAA) {
        if (!switches[24])
            return;
        if (isFormAction(ctx, pdf_dict_get(ctx, widget, PDF_NAME(A)))) {
            pdf_dict_del(ctx, widget, PDF_NAME(A));
            return;
        }
        pdf_obj* aa = pdf_dict_get(ctx, widget, PDF_NAME(AA));
        if (withAA && pdf_is_dict(ctx, aa) && isFormAction(ctx, pdf_dict_get(ctx, aa, PDF_NAME(D))))
            pdf_dict_del(ctx, widget, PDF_NAME(AA));
    };
    for (int b = 0; b < pdf_array_len(ctx, annots); ++b) {
        pdf_obj* annot = pdf_array_get(ctx, annots, b);
        if (!pdf_is_dict(ctx, annot)) {
            reportProgress(index);
            continue;
        }
        const bool widget = pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Widget));
        bool remove = false;
        // A dead link goes first, whatever switches 8 to 10 say. Switch 8 removes everything but
        // widgets, and widgets too when 9 is on; 9 alone removes just the widgets. With 8 on and 9
        // off, a text note goes while a form field stays, trimmed of its actions. With both off,
        // switch 10 still takes sound, movie, 3D and rich media annotations.
        if (switches[4] && IsInvalidlink(annot)) {
            remove = true;
        } else if (switches[8]) {
            if (switches[9] || !widget) {
                remove = true;
            } else {
                formActions(annot, false);
                javascript(annot);
            }
        } else if (switches[9] && widget) {
            remove = true;
        } else {
            if (widget) {
                formActions(annot, true);
                javascript(annot);
            }
            remove = switches[10] && isMultimedia(ctx, annot);
        }
        if (remove) {
            pdf_array_delete(ctx, annots, b);
            // Deletion moves the next entry into this slot: once entry 1 of 0 to 2 is gone, the
            // old entry 2 sits at 1, and stepping back makes the loop look at it.
            --b;
            reportProgress(index);
        }
    }
}

// Records what the page draws and, under switch 3, strips font programs on the way. The marks of
// all pages together decide what pruneResources takes out, so no resource entry is removed here.
void Optimize::markPage(int index)
{
    fz_context* ctx = vtq::ctx();
    VTQContentWalker walker(ctx, doc);
    walker.onImage([&](pdf_obj* image, const VTQContentWalker::Matrix&) {
        const int num = pdf_to_num(ctx, image);
        if (num > 0)
            object_marks[static_cast<uint32_t>(num)] = true;
    });
    walker.onFont([&](pdf_obj* font) {
        const int num = pdf_to_num(ctx, font);
        if (num > 0)
            object_marks[static_cast<uint32_t>(num)] = true;
        if (!switches[3] || !pdf_is_dict(ctx, font))
            return;
        bool embedded = false;
        for (pdf_obj* d : fontDescriptors(ctx, font))
            embedded = embedded || hasProgram(ctx, d);
        // A font whose program was taken at an earlier use has none left and ends here.
        if (!embedded)
            return;
        // Fonts the first scan did not list, such as Type0 fonts with the program on a descendant,
        // are added here with `keep` false and so lose it at once. Only an entry whose `keep` was
        // set through SetRmFont is spared.
        auto entry = embed_fonts.find(num);
        if (entry == embed_fonts.end())
            entry = embed_fonts.emplace(num, font_info{pdf_to_name(ctx, pdf_dict_get(ctx, font, PDF_NAME(BaseFont))), false}).first;
        if (!entry->second.keep)
            RmEmbedFont(font);
    });
    walker.walkPage(index);
    // Every appearance state counts as drawn: any of them may be shown.
    walker.walkAnnotationAppearances(index, true);
    pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
    pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    if (walker.errors() > 0) {
        // Content that could not be read to its end may draw anything its resources hold.
        markReachable(ctx, doc, resources, object_marks);
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        markReachable(ctx, doc, annots, object_marks);
        // Returning here also keeps these dictionaries out of m_resources. If another page queues
        // the same one, the marks just set protect its entries.
        return;
    }
    if (pdf_is_dict(ctx, resources))
        m_resources.push_back(resources);
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    const int n = pdf_array_len(ctx, annots);
    for (int a = 0; a < n; ++a) {
        pdf_obj* normal = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, annots, a), PDF_NAME(AP)), PDF_NAME(N));
        // Only a single normal appearance is queued. Where /N is a dictionary of states, the
        // appearances were walked above, but their resources are not queued for pruning.
        if (pdf_is_stream(ctx, normal)) {
            pdf_obj* r = pdf_dict_get(ctx, normal, PDF_NAME(Resources));
            if (pdf_is_dict(ctx, r))
                m_resources.push_back(r);
        } else {
            reportProgress(index);
        }
    }
}

// Works on the document, not on a page: it clears /Alt from Figure elements directly under the
// structure root, where /K may be one element or an array. Repeated calls find nothing more to
// remove.
void Optimize::rmAltText()
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* tree = pdf_dict_gets(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), "StructTreeRoot");
    pdf_obj* k = pdf_dict_get(ctx, tree, PDF_NAME(K));
    auto figure = [&](pdf_obj* element) {
        if (pdf_is_dict(ctx, element) && nameIs(ctx, pdf_dict_get(ctx, element, PDF_NAME(S)), "Figure"))
            pdf_dict_del(ctx, element, PDF_NAME(Alt));
    };
    if (pdf_is_array(ctx, k)) {
        const int n = pdf_array_len(ctx, k);
        for (int i = 0; i < n; ++i)
            figure(pdf_array_get(ctx, k, i));
    } else {
        figure(k);
    }
}

// Runs once after the last page, in two stages: it first gathers the dictionaries and completes
// the marks, then deletes. Mixing the two could drop an entry that a pattern in a dictionary
// gathered later still needs.
void Optimize::pruneResources()
{
    fz_context* ctx = vtq::ctx();
    // What the walk of drawn content does not see — patterns, soft masks, Type 3 glyphs, the
    // form's default resources — may still draw an entry of a shared dictionary: everything they
    // reach counts as used.
    std::vector<bool> enteredForms(static_cast<size_t>(pdf_xref_len(ctx, doc)), false);
    std::vector<pdf_obj*> all;
    std::function<void(pdf_obj*, int)> collect = [&](pdf_obj* resources, int depth) {
        if (!pdf_is_dict(ctx, resources) || depth > VTQContentWalker::kMaxFormDepth)
            return;
        all.push_back(resources);
        for (pdf_obj* key : {PDF_NAME(Pattern), PDF_NAME(ExtGState), PDF_NAME(Shading)})
            markReachable(ctx, doc, pdf_dict_get(ctx, resources, key), object_marks);
        pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
        for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) {
            pdf_obj* font = pdf_dict_get_val(ctx, fonts, i);
            // The glyphs of a Type 3 font draw with resources of their own, so a drawn one keeps
            // all it reaches. A font without a number looks up entry 0, which this pass never
            // sets.
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3)) &&
                object_marks[static_cast<uint32_t>(std::max(0, pdf_to_num(ctx, font)))])
                markReachable(ctx, doc, font, object_marks);
        }
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        for (int i = 0; i < pdf_dict_len(ctx, xobjects); ++i) {
            pdf_obj* x = pdf_dict_get_val(ctx, xobjects, i);
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, x, PDF_NAME(Subtype)), PDF_NAME(Form)))
                continue;
            const int num = pdf_to_num(ctx, x);
            if (num > 0 && num < static_cast<int>(enteredForms.size())) {
                if (enteredForms[num])
                    continue;
                enteredForms[num] = true;
            }
            collect(pdf_dict_get(ctx, x, PDF_NAME(Resources)), depth + 1);
        }
    };
    for (pdf_obj* r : m_resources)
        collect(r, 0);
    // This goes through the fields as well as the default resources, so fonts and pictures that a
    // field's widget refers to survive.
    markReachable(ctx, doc, pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(AcroForm)),
                  object_marks);
    auto marked = [&](pdf_obj* obj) {
        const int num = pdf_to_num(ctx, obj);
        auto it = object_marks.find(static_cast<uint32_t>(num));
        // Direct objects have no number to mark, so they count as used.
        return num <= 0 || (it != object_marks.end() && it->second);
    };
    // Drops repeats of the same pointer, as pages often share a dictionary. Two references to one
    // dictionary may both remain; the second turn then finds the unused entries already gone.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (pdf_obj* resources : all) {
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        // Goes from the back, as a deletion shifts the entries after it. Only images are dropped
        // here; forms stay even when they are not drawn.
        for (int i = pdf_dict_len(ctx, xobjects) - 1; i >= 0; --i) {
            pdf_obj* x = pdf_dict_get_val(ctx, xobjects, i);
            if (pdf_is_indirect(ctx, x) && pdf_is_stream(ctx, x) &&
                pdf_name_eq(ctx, pdf_dict_get(ctx, x, PDF_NAME(Subtype)), PDF_NAME(Image)) && !marked(x))
                pdf_dict_del(ctx, xobjects, pdf_dict_get_key(ctx, xobjects, i));
        }
        pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
        for (int i = pdf_dict_len(ctx, fonts) - 1; i >= 0; --i) {
            pdf_obj* f = pdf_dict_get_val(ctx, fonts, i);
            if (pdf_is_indirect(ctx, f) && !marked(f))
                pdf_dict_del(ctx, fonts, pdf_dict_get_key(ctx, fonts, i));
        }
    }
}

// Each page is trimmed and marked, resource dictionaries are pruned once all marks are in, and
// images are recompressed last. An error on a page does not stop the loop, but it rules out the
// pruning.
void Optimize::OptimizObjects()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    ConvertEncodings();
    m_resources.clear();
    volatile bool complete = true;
    for (int i = 0;; ++i) {
        volatile bool more = false;
        fz_try(ctx) {
            more = i < pdf_count_pages(ctx, doc);
        }
        fz_catch(ctx) {
            more = false;
        }
        if (!more)
            break;
        // Reported before the cancel check: a caller that decides to stop on hearing of page i
        // stops the run before page i is worked on.
        reportProgress(i);
        if (Canceled()) {
            complete = false;
            break;
        }
        fz_try(ctx) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            if (switches[26])
                pdf_dict_dels(ctx, page, "Thumb");
            // Annotations are trimmed before marking, so what only a removed annotation draws gets
            // no mark from this page and can be pruned.
            handleAnnotations(page, i);
            markPage(i);
            if (switches[27])
                rmAltText();
        }
        fz_catch(ctx) {
            complete = false;
        }
    }
    // Unused entries go only when every page was seen: an entry a skipped page draws must stay.
    if (complete) {
        fz_try(ctx) {
            pruneResources();
        }
        fz_catch(ctx) {
        }
    }
    m_resources.clear();
    if (switches[6] && !Canceled())
        RecompressImages();
}

// Does not ask about `keep`; markPage checks that before it calls. The font and its descriptors
// stay, so a viewer can pick a substitute by name and metrics. The program streams are only
// unlinked, not freed.
void Optimize::RmEmbedFont(pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return;
    fz_try(ctx) {
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Type)), PDF_NAME(Font))) {
            for (pdf_obj* d : fontDescriptors(ctx, font)) {
                pdf_dict_del(ctx, d, PDF_NAME(FontFile));
                pdf_dict_del(ctx, d, PDF_NAME(FontFile2));
                pdf_dict_del(ctx, d, PDF_NAME(FontFile3));
            }
        }
    }
    fz_catch(ctx) {
    }
}

// Relies on the marks that markPage sets. The constructor starts them all at false, so before a
// page pass this would take out each image that has a number.
void Optimize::RmExtraPictures(pdf_obj* xobjects)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return;
    fz_try(ctx) {
        for (int i = pdf_dict_len(ctx, xobjects) - 1; i >= 0; --i) {
            pdf_obj* x = pdf_dict_get_val(ctx, xobjects, i);
            const int num = pdf_to_num(ctx, x);
            if (num == 0 || !pdf_is_stream(ctx, x) ||
                !pdf_name_eq(ctx, pdf_dict_get(ctx, x, PDF_NAME(Subtype)), PDF_NAME(Image)))
                continue;
            auto mark = object_marks.find(static_cast<uint32_t>(num));
            if (mark == object_marks.end() || !mark->second)
                pdf_dict_del(ctx, xobjects, pdf_dict_get_key(ctx, xobjects, i));
        }
    }
    fz_catch(ctx) {
    }
}

// Lists the fonts that have a number and a program on their own descriptor, in `resources` and in
// the resources of XObjects below it. A Type0 font with its program on a descendant is not listed
// here.
void Optimize::GetEmbedFileFromRes(pdf_obj* resources)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    std::vector<int> entered;
    std::function<void(pdf_obj*, int)> walk = [&](pdf_obj* res, int depth) {
        if (!pdf_is_dict(ctx, res) || depth > VTQContentWalker::kMaxFormDepth)
            return;
        pdf_obj* xobjects = pdf_dict_get(ctx, res, PDF_NAME(XObject));
        for (int i = 0; i < pdf_dict_len(ctx, xobjects); ++i) {
            pdf_obj* x = pdf_dict_get_val(ctx, xobjects, i);
            const int num = pdf_to_num(ctx, x);
            if (num > 0) {
                // An XObject is entered once per call, which ends loops between forms that name
                // each other.
                if (std::find(entered.begin(), entered.end(), num) != entered.end())
                    continue;
                entered.push_back(num);
            }
            walk(pdf_dict_get(ctx, x, PDF_NAME(Resources)), depth + 1);
        }
        pdf_obj* fonts = pdf_dict_get(ctx, res, PDF_NAME(Font));
        for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) {
            pdf_obj* font = pdf_dict_get_val(ctx, fonts, i);
            const int num = pdf_to_num(ctx, font);
            if (num <= 0 || !pdf_is_dict(ctx, font))
                continue;
            // The entry is written anew with `keep` false, so a choice made through SetRmFont must
            // come after this scan.
            if (hasProgram(ctx, pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor))))
                embed_fonts[num] = font_info{pdf_to_name(ctx, pdf_dict_get(ctx, font, PDF_NAME(BaseFont))), false};
        }
    };
    fz_try(ctx) {
        walk(resources, 0);
    }
    fz_catch(ctx) {
    }
}

// Runs from the constructor, so the list is ready before SetRmFont can be called. One fz_try
// covers the scan: an error caught here ends it, and the fonts found so far stay listed.
void Optimize::collectEmbeddedFonts()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    fz_try(ctx) {
        const int pages = pdf_count_pages(ctx, doc);
        for (int i = 0; i < pages; ++i) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            if (!page)
                continue;
            // Read from the page itself, without inherited resources; a font found only there is
            // added by markPage when it is drawn under switch 3.
            GetEmbedFileFromRes(pdf_dict_get(ctx, page, PDF_NAME(Resources)));
            pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            for (int a = 0; a < pdf_array_len(ctx, annots); ++a) {
                pdf_obj* ap = pdf_dict_get(ctx, pdf_array_get(ctx, annots, a), PDF_NAME(AP));
                for (int k = 0; k < pdf_dict_len(ctx, ap); ++k) {
                    pdf_obj* stream = pdf_dict_get_val(ctx, ap, k);
                    if (pdf_is_stream(ctx, stream))
                        GetEmbedFileFromRes(pdf_dict_get(ctx, stream, PDF_NAME(Resources)));
                }
            }
        }
    }
    fz_catch(ctx) {
    }
}

// Has to be called before the page pass, where markPage reads the flag. A number that is not
// listed changes nothing and gives false.
bool Optimize::SetRmFont(int objnum, bool keep)
{
    auto it = embed_fonts.find(objnum);
    if (it == embed_fonts.end())
        return false;
    it->second.keep = keep;
    return true;
}

// ---- layers ----

namespace {

// The group an image or form XObject belongs to through its /OC dictionary's /OCGs entry.
int xobjectLayer(fz_context* ctx, pdf_obj* xobject)
{
    // The result is 0, for no layer, when /OC names a group directly or when /OCGs is an array of
    // groups.
    pdf_obj* oc = pdf_dict_get(ctx, xobject, PDF_NAME(OC));
    pdf_obj* ocgs = pdf_dict_get(ctx, oc, PDF_NAME(OCGs));
    return pdf_is_dict(ctx, ocgs) ? pdf_to_num(ctx, ocgs) : 0;
}

}  // namespace

// Gathers the groups that MuPDF does not report as hidden for viewing and folds them into the
// first. With groups 10, 11 and 12, of which 11 is hidden, the list is 10 and 12: XObjects of 12
// are pointed at 10, and 12 leaves the /OCGs array while 11 stays.
void Optimize::MergeVisibleLayers()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    fz_try(ctx) {
        pdf_obj* props = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(OCProperties));
        pdf_obj* ocgs = pdf_dict_get(ctx, props, PDF_NAME(OCGs));
        if (pdf_is_dict(ctx, props)) {
            visible_ocgs.clear();
            for (int i = 0; i < pdf_array_len(ctx, ocgs); ++i) {
                pdf_obj* group = pdf_array_get(ctx, ocgs, i);
                if (pdf_is_dict(ctx, group) && !pdf_is_ocg_hidden(ctx, doc, nullptr, "View", group))
                    visible_ocgs.push_back(pdf_to_num(ctx, group));
            }
            if (visible_ocgs.size() > 1) {
                const int first = visible_ocgs.front();
                // The XObjects of the other visible groups move into the first one; the change lands
                // in their own dictionaries, so no content is rewritten.
                const int pages = pdf_count_pages(ctx, doc);
                std::vector<bool> seen(static_cast<size_t>(pdf_xref_len(ctx, doc)), false);
                VTQContentWalker walker(ctx, doc);
                auto move = [&](pdf_obj* xobject) {
                    const int num = pdf_to_num(ctx, xobject);
                    if (num <= 0 || num >= static_cast<int>(seen.size()) || seen[num])
                        return;
                    seen[num] = true;
                    const int layer = xobjectLayer(ctx, xobject);
                    // Hidden groups are not in the list, so their XObjects keep their layer and do
                    // not become visible.
                    if (layer && layer != first &&
                        std::find(visible_ocgs.begin(), visible_ocgs.end(), layer) != visible_ocgs.end())
                        pdf_dict_put_drop(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(OC)), PDF_NAME(OCGs),
                                          pdf_new_indirect(ctx, doc, first, 0));
                };
                walker.onImage([&](pdf_obj* image, const VTQContentWalker::Matrix&) { move(image); });
                for (int i = 0; i < pages; ++i) {
                    walker.walkPage(i);
                    // The callback set above covers images only, so forms are taken from the
                    // page's resource dictionary, at its first level.
                    pdf_obj* res = pdf_dict_get_inheritable(ctx, pdf_lookup_page_obj(ctx, doc, i), PDF_NAME(Resources));
                    pdf_obj* xobjects = pdf_dict_get(ctx, res, PDF_NAME(XObject));
                    for (int k = 0; k < pdf_dict_len(ctx, xobjects); ++k) {
                        pdf_obj* x = pdf_dict_get_val(ctx, xobjects, k);
                        if (pdf_name_eq(ctx, pdf_dict_get(ctx, x, PDF_NAME(Subtype)), PDF_NAME(Form)))
                            move(x);
                    }
                }
                // The groups leave only after their members have moved, and from the back, so that
                // a deletion does not shift the indexes still to come.
                for (int i = pdf_array_len(ctx, ocgs) - 1; i >= 0; --i) {
                    const int num = pdf_to_num(ctx, pdf_array_get(ctx, ocgs, i));
                    if (num != first && std::find(visible_ocgs.begin(), visible_ocgs.end(), num) != visible_ocgs.end())
                        pdf_array_delete(ctx, ocgs, i);
                }
            }
        }
    }
    fz_catch(ctx) {
    }
}

namespace {

// A missing or direct object has number 0 and matches nothing, even if the list should hold a 0.
bool inList(const std::vector<int>& list, int num)
{
    return num > 0 && std::find(list.begin(), list.end(), num) != list.end();
}

// Whether an object belongs to one of the hidden groups: through its XObject's /OC (a group, or
// a membership dictionary naming one) or through the optional-content mark it is drawn in.
bool isHidden(fz_context* ctx, const VTQPageObject& object, const std::vector<int>& hidden)
{
    pdf_obj* xobject = nullptr;
    if (object.type() == VTQPageObjectImage)
        xobject = static_cast<const VTQImageObject&>(object).xobject;
    else if (object.type() == VTQPageObjectForm)
        xobject = static_cast<const VTQFormObject&>(object).xobject;
    if (xobject) {
        pdf_obj* oc = pdf_dict_get(ctx, xobject, PDF_NAME(OC));
        // The first test is for an /OC that names the group itself, the second for a membership
        // dictionary with a single group in /OCGs.
        if (inList(hidden, pdf_to_num(ctx, oc)) || inList(hidden, xobjectLayer(ctx, xobject)))
            return true;
    }
    // One matching mark is enough, so an object nested in several marks is hidden as soon as one
    // of them names a hidden group.
    for (const VTQContentMark& mark : object.marks)
        if (mark.isOptionalContent() && mark.properties &&
            (inList(hidden, pdf_to_num(ctx, mark.properties)) ||
             inList(hidden, pdf_to_num(ctx, pdf_dict_get(ctx, mark.properties, PDF_NAME(OCGs))))))
            return true;
    return false;
}

// Turns a failed lookup into null, so that RemoveHiddenLayers can skip one page and go on with the
// next.
pdf_obj* lookupPage(fz_context* ctx, pdf_document* doc, int index)
{
    pdf_obj* volatile page = nullptr;
    fz_try(ctx) {
        page = pdf_lookup_page_obj(ctx, doc, index);
    }
    fz_catch(ctx) {
        page = nullptr;
    }
    return page;
}

}  // namespace

// Takes the hidden groups from the /OFF list of the default configuration, adds them to hide_ocgs,
// and rewrites each page that draws one of their objects at page level.
void Optimize::RemoveHiddenLayers()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    fz_try(ctx) {
        pdf_obj* props = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(OCProperties));
        pdf_obj* config = pdf_dict_get(ctx, props, PDF_NAME(D));
        if (pdf_is_dict(ctx, config)) {
            default_config = config;
            pdf_obj* off = pdf_dict_get(ctx, config, PDF_NAME(OFF));
            for (int i = 0; i < pdf_array_len(ctx, off); ++i)
                if (pdf_is_dict(ctx, pdf_array_get(ctx, off, i)))
                    hide_ocgs.push_back(pdf_to_num(ctx, pdf_array_get(ctx, off, i)));
        }
    }
    fz_catch(ctx) {
        return;
    }
    if (hide_ocgs.empty())
        return;
    // The page-level objects of hidden groups leave the pages. The groups and the /OFF list that
    // hides them stay: whatever still refers to them (objects inside forms, annotations) must
    // stay hidden, not become visible.
    volatile int pages = 0;
    fz_try(ctx) {
        pages = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        return;
    }
    for (int i = 0; i < pages; ++i) {
        // A cancel takes effect between pages, so earlier pages may already be rewritten when this
        // returns.
        if (Canceled())
            return;
        pdf_obj* page = lookupPage(ctx, doc, i);
        if (!page)
            continue;
        VTQPageObjectList objects;
        if (!VTQBuildPageObjects(ctx, doc, page, objects))
            continue;  // content that cannot be read to its end is left as it is
        VTQPDFPageContentGenerator generator(doc, page, &objects);
        bool removed = false;
        // Counts down from the last object: with 3 objects k takes 2, 1 and 0, so an erase never
        // moves one that is still to be tested.
        for (size_t k = objects.size(); k-- > 0;) {
            if (!isHidden(ctx, *objects[k], hide_ocgs))
                continue;
            // The stream is noted before the erase, as the object that names it is gone from the
            // list afterwards.
            generator.AddDirtyStream(objects[k]->contentStream);
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(k));
            removed = true;
        }
        // Pages without hidden objects keep their content as it is.
        if (removed)
            generator.GenerateContent();
    }
}
