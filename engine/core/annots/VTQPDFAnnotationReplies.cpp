// Replies, review states and pop-ups of an annotation: replies are annotations of their own on
// the same page whose /IRT refers to the main annotation; a pop-up's /Parent refers back.

#include "core/annots/VTQPDFAnnotation.h"

#include "core/annots/VTQAnnotIndex.h"
#include "core/annots/VTQReplyIndex.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace {

// Print, NoZoom and NoRotate; state replies are also Hidden.
constexpr int kReplyFlags = 28;
// 30 is 28 (4 + 8 + 16) plus 2, the Hidden bit, so a state reply keeps the bits of an ordinary
// reply and is just not drawn.
constexpr int kStateReplyFlags = 30;
// Reply chains are walked recursively; deeper chains than this are left on the page.
constexpr int kMaxReplyDepth = 64;

// Reads a value that may be stored as a name or as a string. Anything else, null included, gives
// "" rather than a null pointer, so callers can hand the result straight to strcmp. The text
// belongs to the object and is not to be freed.
const char* nameOrText(fz_context* ctx, pdf_obj* obj)
{
    return pdf_is_name(ctx, obj) ? pdf_to_name(ctx, obj) : pdf_is_string(ctx, obj) ? pdf_to_str_buf(ctx, obj) : "";
}

// Works depth first: replies go before the annotation they answer, then its pop-up, then the
// annotation itself. The result is that of the last step alone; how the removal of replies or the
// pop-up went is not reported.
int removeWithReplies(VTQPDFAnnotation& annot, VTQPDFPage* page, std::unordered_set<int>& seen, int depth,
                      VTQFormPlaces* leftForm)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !annot.GetDict())
        return 0;
    // Marked before descending, so that /IRT references forming a loop (A answers B, B answers A)
    // end here instead of recursing until the depth limit.
    seen.insert(pdf_to_num(ctx, annot.GetDict()));
    // The first annotation has depth 0. One reached at depth 64 is still removed itself, but its
    // replies are no longer looked up.
    if (depth < kMaxReplyDepth) {
        // All replies are loaded before the first one is removed, so the shifting positions in
        // /Annots do not disturb the loop. The loaded objects belong to this function, which
        // deletes them even when they are skipped as seen.
        for (VTQPDFAnnotation* reply : annot.GetReplies(page)) {
            if (!seen.count(pdf_to_num(ctx, reply->GetDict())))
                removeWithReplies(*reply, page, seen, depth + 1, nullptr);
            delete reply;
        }
    }
    if (VTQPDFAnnotation* popup = annot.GetPopup())
        popup->RemoveFromPage();
    // Only the outermost call passes leftForm on; the recursive calls hand down null, so form
    // places are collected for the annotation the caller asked about and not for its replies.
    return annot.RemoveFromPage(leftForm);
}

// The object numbers /Annots refers to, in order; 0 for an element that is no reference.
std::vector<int> annotNumbers(fz_context* ctx, pdf_obj* pageDict)
{
    std::vector<int> numbers;
    vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, annots, i);
            // The 0 keeps the list in step with the array: position i here is index i in /Annots,
            // which RemoveFromPageKeepingPlaces relies on.
            numbers.push_back(pdf_is_indirect(ctx, item) ? pdf_to_num(ctx, item) : 0);
        }
    });
    return numbers;
}

}  // namespace

// Makes this annotation a reply by pointing its /IRT at main's object number. Both must already
// have a context, and main must be an object of the same document, since only its number is
// written.
bool VTQPDFAnnotation::SetReplyAnnotation(VTQPDFAnnotation& main)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext() || !main.HasContext() || !m_page->GetPDFDocument())
        return false;
    pdf_document* doc = m_page->GetPDFDocument();
    const int number = pdf_to_num(ctx, main.m_dict);
    const bool linked =
        vtq::guarded(ctx, [&] { pdf_dict_put_drop(ctx, m_dict, PDF_NAME(IRT), pdf_new_indirect(ctx, doc, number, 0)); });
    // Replies are looked up through the page's index, so a changed /IRT has to be announced just
    // as a changed /Annots is.
    vtq::annots::annotationListsChanged();
    return linked;
}

// Returns a new object the caller must delete, or null when no reply could be made. The reply
// takes over this annotation's rectangle.
VTQPDFAnnotation* VTQPDFAnnotation::CreateReplyAnnotation(VTQPDFPage* page, VTQ_ANNOTATION_TYPE type)
{
    if (!page || !page->GetDocument() || !m_engine)
        return nullptr;
    auto* reply = new VTQPDFAnnotation(page->GetDocument(), type);
    if (!reply->IsValid()) {
        delete reply;
        return nullptr;
    }
    // Must come before SetReplyAnnotation, which reaches the document through the reply's m_page.
    reply->AddToPage(page);
    char* now = VTQGetCurrentTime();
    _VTQ_RECT rect;
    GetRect(&rect);
    reply->SetRect(rect);
    reply->SetFlag(kReplyFlags);
    if (now) {
        reply->SetCreationDate(now);
        reply->SetRecentlyModifyDate(now);
        // The time string is a C allocation owned by the caller. Without one the reply simply gets
        // no dates.
        std::free(now);
    }
    reply->SetReplyAnnotation(*this);
    return reply;
}

VTQPDFAnnotation* VTQPDFAnnotation::CreateReplyStateAnnotation(VTQPDFPage* page, VTQAnnotationState state,
                                                               VTQ_ANNOTATION_TYPE type)
{
    VTQPDFAnnotation* reply = CreateReplyAnnotation(page, type);
    if (!reply)
        return nullptr;
    // Replaces the flags CreateReplyAnnotation has just set.
    reply->SetFlag(kStateReplyFlags);
    reply->SetState(state);
    return reply;
}

// Finds direct replies only; replies to replies come from calling this on each result. Every
// element is a freshly loaded object that the caller must delete, and entries that fail to load
// are left out.
std::vector<VTQPDFAnnotation*> VTQPDFAnnotation::GetReplies(VTQPDFPage* page) const
{
    std::vector<VTQPDFAnnotation*> replies;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext() || !page || !page->GetPageDict())
        return replies;
    // The page's index answers what a walk of /Annots for this annotation's /IRT would.
    for (const int i : page->GetReplyIndex().repliesTo(ctx, page->GetPageDict(), pdf_to_num(ctx, m_dict)))
        if (VTQPDFAnnotation* reply = LoadAnnotation(page, i))
            replies.push_back(reply);
    return replies;
}

// Tests only that /IRT is there, not that its target is still on a page; IsExitMainAnnot answers
// that.
bool VTQPDFAnnotation::IsReplyAnnot() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext())
        return false;
    // Volatile because MuPDF reports errors by longjmp, after which an ordinary local changed in
    // between may hold a stale value. The same holds for the other volatile locals here.
    volatile bool reply = false;
    vtq::guarded(ctx, [&] { reply = pdf_dict_get(ctx, m_dict, PDF_NAME(IRT)) != nullptr; });
    return reply;
}

// Both entries must be present, but only the model is compared, case-sensitively. An unknown
// /State under the right model still matches.
bool VTQPDFAnnotation::hasStateModel(const char* model) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext())
        return false;
    volatile bool match = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* state = pdf_dict_gets(ctx, m_dict, "State");
        pdf_obj* stateModel = pdf_dict_gets(ctx, m_dict, "StateModel");
        match = state && stateModel && std::strcmp(nameOrText(ctx, stateModel), model) == 0;
    });
    return match;
}

bool VTQPDFAnnotation::IsMarkedStateAnnot() const { return hasStateModel("Marked"); }

bool VTQPDFAnnotation::IsReviewStateAnnot() const { return hasStateModel("Review"); }

namespace {

// The index in /Annots of the reply's main annotation, -1 when it is not on the page.
int mainAnnotIndex(fz_context* ctx, pdf_obj* reply, VTQPDFPage* page)
{
    if (!ctx || !page || !page->GetPageDict())
        return -1;
    volatile int found = -1;
    vtq::guarded(ctx, [&] {
        pdf_obj* irt = pdf_dict_get(ctx, reply, PDF_NAME(IRT));
        if (irt)
            found = vtq::annots::annotIndex(ctx, page->GetPageDict(), pdf_to_num(ctx, irt));
    });
    return found;
}

}  // namespace

bool VTQPDFAnnotation::IsExitMainAnnot(VTQPDFPage* page) const
{
    return HasContext() && mainAnnotIndex(vtq::ctx(), m_dict, page) >= 0;
}

// Gives the bytes of /NM as stored, without converting them; empty when the main annotation is not
// on the page or has no string there.
std::string VTQPDFAnnotation::GetMainAnnotNM(VTQPDFPage* page) const
{
    fz_context* ctx = vtq::ctx();
    if (!HasContext())
        return {};
    const int index = mainAnnotIndex(ctx, m_dict, page);
    // An index of 0 or more also shows that the page and its dictionary exist, which the lookup
    // below depends on.
    if (index < 0)
        return {};
    const char* volatile nm = nullptr;
    volatile size_t length = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* main = pdf_array_get(ctx, pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots)), index);
        pdf_obj* value = pdf_dict_gets(ctx, main, "NM");
        if (pdf_is_string(ctx, value)) {
            nm = pdf_to_str_buf(ctx, value);
            // The length is carried along because the text may contain zero bytes: "A" in UTF-16BE
            // with its mark is FE FF 00 41, 4 bytes, where strlen would stop at 2.
            length = pdf_to_str_len(ctx, value);
        }
    });
    return nm ? std::string(nm, length) : std::string();
}

int VTQPDFAnnotation::RemoveFromPageIncludeReplyAnnot(VTQPDFPage* page, VTQFormPlaces* leftForm)
{
    if (!page)
        return 0;
    std::unordered_set<int> seen;
    return removeWithReplies(*this, page, seen, 0, leftForm);
}

// Returns (index, object number) pairs for ReturnToPage, with indexes counted in the array as it
// was before the removal. An empty result means that nothing was removed.
VTQPDFAnnotation::AnnotPlaces VTQPDFAnnotation::RemoveFromPageKeepingPlaces(VTQPDFPage* page, VTQFormPlaces* leftForm)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict())
        return {};
    const std::vector<int> before = annotNumbers(ctx, page->GetPageDict());
    if (!RemoveFromPageIncludeReplyAnnot(page, leftForm))
        return {};
    // A removal only takes entries out: what is left is the array before with gaps.
    const std::vector<int> after = annotNumbers(ctx, page->GetPageDict());
    AnnotPlaces places;
    size_t kept = 0;
    // Walks both lists in step. With before 12, 15, 18, 20 and after 12, 20, number 12 matches, 15
    // and 18 differ from the waiting 20 and are recorded as (1, 15) and (2, 18), then 20 matches.
    for (size_t i = 0; i < before.size(); ++i) {
        if (kept < after.size() && after[kept] == before[i])
            ++kept;
        else
            places.emplace_back(int(i), before[i]);
    }
    return places;
}

int VTQPDFAnnotation::ReturnToPage(VTQPDFPage* page, const AnnotPlaces& places)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict() || !page->GetPDFDocument() || !m_dict)
        return 0;
    pdf_document* doc = page->GetPDFDocument();
    pdf_obj* pageDict = page->GetPageDict();
    const int own = pdf_to_num(ctx, m_dict);
    volatile bool listed = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
        if (!pdf_is_array(ctx, annots))
            annots = pdf_dict_put_array(ctx, pageDict, PDF_NAME(Annots), int(places.size()));
        AnnotPlaces sorted = places;
        // Ascending order makes each old index valid again by the time it is used. For 12, 20 with
        // (1, 15) and (2, 18), inserting 15 and then 18 restores 12, 15, 18, 20; the other way
        // round would give 12, 15, 20, 18.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, number] : sorted) {
            // Skips direct entries, recorded as 0, which cannot be referred to by number, and
            // entries already listed.
            if (number <= 0 || vtq::annots::annotIndex(ctx, pageDict, number) >= 0)
                continue;
            // The array may have become shorter since the places were taken; an index beyond its
            // end then appends.
            const int at = std::clamp(index, 0, pdf_array_len(ctx, annots));
            pdf_array_insert_drop(ctx, annots, pdf_new_indirect(ctx, doc, number, 0), at);
        }
        // Covers places that do not mention this annotation: it is appended at the end.
        if (own > 0 && vtq::annots::annotIndex(ctx, pageDict, own) < 0)
            pdf_array_push_drop(ctx, annots, pdf_new_indirect(ctx, doc, own, 0));
        // Set last, so an error part way through counts as failure and leaves m_page as it was.
        listed = own > 0;
    });
    vtq::annots::annotationListsChanged();
    if (!listed)
        return 0;
    m_page = page;
    if (m_popup)
        m_popup->m_page = page;
    return 1;
}

// Compares /State with the names of states 0 to 6; a missing, empty or unknown value reads as
// VTQ_STATE_OTHER.
VTQAnnotationState VTQPDFAnnotation::GetState() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext())
        return VTQ_STATE_OTHER;
    volatile int state = VTQ_STATE_OTHER;
    vtq::guarded(ctx, [&] {
        const char* name = nameOrText(ctx, pdf_dict_gets(ctx, m_dict, "State"));
        for (int i = 0; i <= VTQ_STATE_NONE; ++i)
            if (*name && std::strcmp(name, VTQAnnotationStateName(i)) == 0) {
                state = i;
                return;
            }
    });
    return static_cast<VTQAnnotationState>(state);
}

namespace {

// Sets the state on every reply of the chosen model and creates a state reply only when there is
// none. The title is used for a new reply only; existing ones keep theirs.
int setModelState(VTQPDFAnnotation& main, VTQPDFPage* page, VTQAnnotationState state, const char* title, bool marked)
{
    // The marked model takes states 0 and 1, the review model 2 to 6. Accepted (2) with marked
    // set, or 7 with either model, returns 0 before anything is written.
    const bool inModel = marked ? (state == VTQ_STATE_MARKED || state == VTQ_STATE_UNMARKED)
                                : (state >= VTQ_STATE_ACCEPTED && state <= VTQ_STATE_NONE);
    if (!inModel || !page)
        return 0;
    bool found = false;
    for (VTQPDFAnnotation* reply : main.GetReplies(page)) {
        if (marked ? reply->IsMarkedStateAnnot() : reply->IsReviewStateAnnot()) {
            reply->SetState(state);
            found = true;
        }
        delete reply;
    }
    if (!found) {
        VTQPDFAnnotation* reply = main.CreateReplyStateAnnotation(page, state, VTQ_ANNOTATION_TEXT);
        if (reply && title)
            reply->SetTitleUTF8(title);
        delete reply;
    }
    return 1;
}

}  // namespace

int VTQPDFAnnotation::SetMarkedAnnotState(VTQPDFPage* page, VTQAnnotationState state, const char* title)
{
    return setModelState(*this, page, state, title, true);
}

int VTQPDFAnnotation::SetReviewAnnotState(VTQPDFPage* page, VTQAnnotationState state, const char* title)
{
    return setModelState(*this, page, state, title, false);
}

void VTQPDFAnnotation::LoadPopup()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext() || m_popup)
        return;
    pdf_obj* volatile popup = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_get(ctx, m_dict, PDF_NAME(Popup));
        // A pop-up pointing at itself would make the annotation its own pop-up.
        if (pdf_is_dict(ctx, entry) && pdf_to_num(ctx, entry) != pdf_to_num(ctx, m_dict))
            popup = entry;
    });
    if (!popup)
        return;
    auto* loaded = new VTQPDFAnnotation(m_document, m_page, popup);
    if (loaded->IsValid())
        m_popup = loaded;
    else
        delete loaded;
}

// Differs from the other overload in working from a given dictionary and in creating the pop-up
// without a page, a case RemovePopup allows for.
void VTQPDFAnnotation::LoadPopup(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict || m_popup || !m_document || !m_document->GetDocument())
        return;
    pdf_document* doc = m_document->GetDocument();
    pdf_obj* volatile popup = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_get(ctx, dict, PDF_NAME(Popup));
        if (!pdf_is_dict(ctx, entry) || pdf_to_num(ctx, entry) == pdf_to_num(ctx, dict))
            return;
        // Loading writes to the document here: /Parent is pointed at dict whatever it held before.
        pdf_dict_put_drop(ctx, entry, PDF_NAME(Parent), pdf_new_indirect(ctx, doc, pdf_to_num(ctx, dict), 0));
        popup = entry;
    });
    if (!popup)
        return;
    auto* loaded = new VTQPDFAnnotation(m_document, popup);
    if (loaded->IsValid())
        m_popup = loaded;
    else
        delete loaded;
}

VTQPDFAnnotation* VTQPDFAnnotation::CreatePopup()
{
    if (m_popup)
        return m_popup;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !HasContext() || !m_page->GetPDFDocument() || !m_page->GetPageDict())
        return nullptr;
    pdf_document* doc = m_page->GetPDFDocument();
    pdf_obj* volatile popup = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* dict = pdf_add_new_dict(ctx, doc, 4);
        fz_try(ctx) {
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Annot));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Popup));
            pdf_dict_put_drop(ctx, dict, PDF_NAME(Parent), pdf_new_indirect(ctx, doc, pdf_to_num(ctx, m_dict), 0));
            pdf_dict_put_bool(ctx, dict, PDF_NAME(Open), 0);
            pdf_dict_put(ctx, m_dict, PDF_NAME(Popup), dict);
            pdf_obj* annots = pdf_dict_get(ctx, m_page->GetPageDict(), PDF_NAME(Annots));
            if (!pdf_is_array(ctx, annots))
                annots = pdf_dict_put_array(ctx, m_page->GetPageDict(), PDF_NAME(Annots), 1);
            pdf_array_push(ctx, annots, dict);
            // Taken last, so popup is non-null only if every entry was written. The extra
            // reference outlives the drop below and is released once the annotation object has
            // been made.
            popup = pdf_keep_obj(ctx, dict);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, dict);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    vtq::annots::annotationListsChanged();
    if (!popup)
        return nullptr;
    m_popup = new VTQPDFAnnotation(m_document, m_page, popup);
    pdf_drop_obj(ctx, popup);
    return m_popup;
}

// Each step runs only if the one before succeeded, and m_popup is deleted last, so a failure
// leaves the loaded pop-up in place.
int VTQPDFAnnotation::RemovePopup()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_popup || !m_dict)
        return 0;
    // A pop-up not yet listed by the page has nothing to leave there.
    if (m_popup->GetPage() && !m_popup->RemoveFromPage())
        return 0;
    if (!vtq::guarded(ctx, [&] { pdf_dict_del(ctx, m_dict, PDF_NAME(Popup)); }))
        return 0;
    delete m_popup;
    m_popup = nullptr;
    return 1;
}

// Acts on this annotation's own engine, not on that of m_popup.
void VTQPDFAnnotation::SetPopupOpen(int open)
{
    if (m_engine)
        m_engine->SetOpen(open);
}

int VTQPDFAnnotation::GetPopupOpen() const { return m_engine ? m_engine->GetOpen() : 0; }
