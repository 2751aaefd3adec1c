/*
 * Converts a loaded document to tagged PDF/UA in memory and tests whether a document declares
 * itself as such. The conversion embeds fonts, rewrites the page content, sets title, language and
 * viewer preference, then hands over to Impl. Impl first walks the pages, building a tree of Tag
 * nodes and filling tables keyed by tag id or page index, and only then writes structure elements,
 * parent tree and ID tree from those tables. The XMP packet comes last because it copies the Info
 * entries set earlier. Failures travel as a code that becomes the Result, with messageOf supplying
 * the text.
 */
#include "standards/VTQPDFUA.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/pageobjects/VTQPageObject.h"
#include "standards/ToPDFA1.h"
#include "standards/VTQPDFAObjectWalk.h"
#include "standards/VTQPDFAPageSteps.h"
#include "standards/VTQPDFAMetaData.h"
#include "standards/VTQPDFPdfX4Font.h"
#include "standards/VTQStandardIdentity.h"

#include <mupdf/pdf.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// The position is the language code minus one, so code 1 is "cs-CZ", code 4 is "en-US" and code 25
// is "zh-MO". Reordering or inserting an entry changes what stored codes mean.
constexpr std::array<const char*, 25> kLanguages = {
    "cs-CZ", "de-DE", "en-GB", "en-US", "es-ES", "fi-FI", "fr-FR", "hu-HU", "it-IT",
    "ja-JP", "ko-KR", "nl-BE", "nl-NL", "no-NO", "pl-PL", "pt-BR", "pt-PT", "ru-RU",
    "sk-SK", "sv-SE", "tr-TR", "zh-CN", "zh-TW", "zh-HK", "zh-MO",
};

// Captured during static initialisation, so "main" in a warning means the thread that ran the
// initialisers.
const pthread_t mainThread = pthread_self();

// The line is put together in a local stream and sent to cerr as one string, so that its pieces do
// not mix with output from other threads.
void warn(const std::string& message)
{
    std::ostringstream line;
    line << "[WARNING] [thread-";
    if (pthread_equal(pthread_self(), mainThread))
        line << "main";
    else
        line << std::this_thread::get_id();
    line << "] " << message << '\n';
    std::cerr << line.str() << std::flush;
}

// Values from 0x110000 up lie outside Unicode and are dropped; the rest take one to four bytes, so
// U+00E9 becomes C3 A9.
std::string utf8Of(const std::u32string& text)
{
    std::string out;
    char bytes[FZ_UTFMAX];
    for (char32_t c : text)
        if (c < 0x110000)
            out.append(bytes, size_t(fz_runetochar(bytes, int(c))));
    return out;
}

// A StructTreeRoot entry is enough by itself, whatever MarkInfo says. Without one, Marked has to
// be a real boolean with the value true.
bool isTaggedPDF(fz_context* ctx, pdf_document* document)
{
    pdf_obj* catalog = VTQCatalog(ctx, document);
    if (!pdf_is_dict(ctx, catalog))
        return false;
    if (pdf_dict_gets(ctx, catalog, "StructTreeRoot"))
        return true;
    pdf_obj* marked = pdf_dict_gets(ctx, pdf_dict_gets(ctx, catalog, "MarkInfo"), "Marked");
    return pdf_is_bool(ctx, marked) && pdf_to_bool(ctx, marked);
}

using vtq::ua::Malformed;

// One node of the logical structure before it is written. A parent owns its children, and the id
// is the key under which the tables of Impl hold the node's page content and annotations.
struct Tag {
    int id = 0;
    std::string type;
    std::string title, alt;  // UTF-8
    std::vector<std::unique_ptr<Tag>> children;
};

// The page is a zero-based index, and mcid is unique only within that page.
struct MarkedContent {
    int page;
    int mcid;
};

// Keeps a number rather than a pointer, so it holds no reference on the annotation; reference()
// turns it back into an object when the tree is written.
struct AnnotationRef {
    int page;
    int num;  // object number of the annotation dictionary
};

// The working tables of one tagging pass.
class Impl {
public:
    explicit Impl(pdf_document* document) : m_document(document), m_ctx(vtq::ctx()) {}

    // Stays 0 until a step fails; a later step does not reset it.
    int code = 0;
    // When empty, the result takes the text messageOf gives for the code.
    std::string message;

    void AddTags();

private:
    std::unique_ptr<Tag> GenerateLogicalHierachy();
    bool tagPage(int index, pdf_obj* page, Tag& pageTag);
    bool tagAnnotations(int index, pdf_obj* page, Tag& pageTag);
    void tagObjects(int index, pdf_obj* page, Tag& pageTag);
    // Ids rise in order of creation. The Document root is not made here and keeps id 0, which is
    // why the counter starts at 1.
    std::unique_ptr<Tag> newTag(const char* type)
    {
        auto tag = std::make_unique<Tag>();
        tag->id = m_nextId++;
        tag->type = type;
        return tag;
    }
    // Numbers each name separately across the whole document: the first two widgets get Widget-0
    // and Widget-1, and the first link still gets Link-0.
    std::string makeLabel(const std::string& name) { return name + "-" + std::to_string(m_labels[name]++); }

    bool CanDiscard(const Tag& tag);
    pdf_obj* PrepareStructElem(pdf_obj* parent, const Tag& tag);
    void GenerateStructTree(const Tag& root);
    void WriteMetadata();

    pdf_document* m_document;
    fz_context* m_ctx;
    int m_nextId = 1;
    std::map<std::string, int> m_labels;
    // Page index to tag ids, one pushed for each new MCID, so position n in a list is the tag of
    // MCID n. The parent tree relies on this.
    std::map<int, std::vector<int>> m_pageMarkedTags;
    std::unordered_map<int, std::vector<MarkedContent>> m_markedContents;
    // Ordered by tag id, so the annotations get their StructParent keys in the order they were
    // met.
    std::map<int, std::vector<AnnotationRef>> m_annotationRefs;
    // Page index to the object number of the page dictionary, needed for the Pg entries.
    std::unordered_map<int, int> m_pageObjectNumbers;
    // Answers of CanDiscard by tag id; they are valid only because the tables no longer change
    // once the first answer is stored.
    std::unordered_map<int, bool> m_discard;
    std::unordered_map<int, int> m_elements;  // tag id -> object number of its element
    // Tag id and object number of each element written; discarded tags are absent.
    std::vector<std::pair<int, int>> m_idTree;
};

// Makes a new reference with generation 0 that the caller owns, so it goes to a call that takes it
// over or is dropped by hand.
pdf_obj* reference(fz_context* ctx, pdf_document* document, int num) { return pdf_new_indirect(ctx, document, num, 0); }

// A missing entry, an entry that is not a string and a string of length zero all count as empty.
bool hasEmptyContents(fz_context* ctx, pdf_obj* annot)
{
    pdf_obj* contents = pdf_dict_get(ctx, annot, PDF_NAME(Contents));
    return !pdf_is_string(ctx, contents) || pdf_to_str_len(ctx, contents) == 0;
}

// Makes one child tag for each annotation and fills in the descriptive text it lacks. A page
// without an Annots array succeeds with nothing to do, while an entry that is not a dictionary
// returns false and ends the conversion as Malformed.
bool Impl::tagAnnotations(int index, pdf_obj* page, Tag& pageTag)
{
    pdf_obj* annots = pdf_dict_get(m_ctx, page, PDF_NAME(Annots));
    if (!pdf_is_array(m_ctx, annots))
        return true;
    // The page's bounding box: the crop box within the media box.
    fz_rect pageBox = pdf_to_rect(m_ctx, pdf_dict_get_inheritable(m_ctx, page, PDF_NAME(MediaBox)));
    if (pdf_obj* crop = pdf_dict_get_inheritable(m_ctx, page, PDF_NAME(CropBox)); pdf_is_array(m_ctx, crop))
        pageBox = fz_intersect_rect(pageBox, pdf_to_rect(m_ctx, crop));
    // A repaired annotation moves to the end of the list; it is tagged once, where it was met.
    const int count = pdf_array_len(m_ctx, annots);
    // k is the position in the list and seen counts the entries handled. With a direct A followed
    // by an indirect B, A is copied to the end and k stays 0, B is then read at 0, and the loop
    // stops at two before it meets the copy of A.
    int k = 0;
    for (int seen = 0; seen < count; ++seen) {
        pdf_obj* annot = pdf_array_get(m_ctx, annots, k);
        if (!pdf_is_dict(m_ctx, annot))
            return false;
        auto tag = newTag("Annot");
        const std::string subtype = pdf_is_name(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Subtype)))
                                        ? pdf_to_name(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Subtype)))
                                        : "";
        if (subtype == "Widget") {
            tag->type = "Form";
            tag->alt = makeLabel(subtype);
        } else if (subtype == "Link") {
            tag->type = "Link";
            pdf_obj* action = pdf_dict_get(m_ctx, annot, PDF_NAME(A));
            pdf_obj* dest = pdf_dict_get(m_ctx, annot, PDF_NAME(Dest));
            // A web link takes its address as Contents, but only where the annotation has no text
            // of its own.
            if (pdf_is_dict(m_ctx, action) && pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, action, PDF_NAME(S)), PDF_NAME(URI))) {
                pdf_obj* uri = pdf_dict_get(m_ctx, action, PDF_NAME(URI));
                if (hasEmptyContents(m_ctx, annot) && pdf_is_string(m_ctx, uri))
                    pdf_dict_put_string(m_ctx, annot, PDF_NAME(Contents), pdf_to_str_buf(m_ctx, uri), pdf_to_str_len(m_ctx, uri));
                pdf_dict_put_bool(m_ctx, action, PDF_NAME(IsMap), 0);
            } else if (pdf_is_string(m_ctx, dest)) {
                pdf_dict_put(m_ctx, annot, PDF_NAME(Contents), dest);
            } else if (pdf_is_name(m_ctx, dest)) {
                pdf_dict_put_text_string(m_ctx, annot, PDF_NAME(Contents), pdf_to_name(m_ctx, dest));
            }
            // Covers links with another kind of action or destination, and those whose text is
            // still empty, so a link leaves this block with Contents that are not empty.
            if (hasEmptyContents(m_ctx, annot))
                pdf_dict_put_text_string(m_ctx, annot, PDF_NAME(Contents), makeLabel(subtype).c_str());
        }
        // The value 2 is the Hidden flag: F of 4 passes this test and F of 6 does not. Alternative
        // text is needed only where the rectangle overlaps the page box with a positive width and
        // height; touching edges give no area.
        if ((pdf_dict_get_int(m_ctx, annot, PDF_NAME(F)) & 2) == 0) {
            const fz_rect shown = fz_intersect_rect(pdf_dict_get_rect(m_ctx, annot, PDF_NAME(Rect)), pageBox);
            if (shown.x1 > shown.x0 && shown.y1 > shown.y0 && hasEmptyContents(m_ctx, annot))
                tag->alt = makeLabel(subtype);
        }
        // For a direct dictionary this is 0, and the number of the new object replaces it below.
        int num = pdf_to_num(m_ctx, pdf_array_get(m_ctx, annots, k));
        if (pdf_is_indirect(m_ctx, pdf_array_get(m_ctx, annots, k))) {
            ++k;
        } else {
            warn("-- this annotation dictionary shall be an indirect object, and referenced from /Annots of the page. "
                 "see PDF32000_2008, 7.7.3.3, Table 30, Entry /Annots");
            // The copy has to come before the deletion, since annot is only borrowed from the list
            // and the deletion may free it. Coming after the edits above, it also carries the new
            // Contents.
            pdf_obj* copy = pdf_add_object_drop(m_ctx, m_document, pdf_deep_copy_obj(m_ctx, annot));
            num = pdf_to_num(m_ctx, copy);
            pdf_array_delete(m_ctx, annots, k);
            pdf_array_push_drop(m_ctx, annots, copy);
        }
        m_annotationRefs[tag->id].push_back({index, num});
        pageTag.children.push_back(std::move(tag));
    }
    return true;
}

// One glyph with no Unicode value, or with the replacement character U+FFFD first, makes the
// answer false for the whole object. A text without glyphs answers true.
bool textHasUnicode(const VTQTextObject& text)
{
    return std::all_of(text.chars.begin(), text.chars.end(),
                       [](const VTQTextGlyph& g) { return !g.unicode.empty() && g.unicode[0] != 0xFFFD; });
}

// Replaces the marks of an object with its optional-content marks followed by one new mark. A
// negative mcid gives a mark without properties, as artifacts need.
void setMark(fz_context* ctx, pdf_document* document, VTQPageObject& object, const char* tag, int mcid)
{
    // Optional-content marks stay: the object keeps its layer.
    std::vector<VTQContentMark> kept;
    for (const VTQContentMark& mark : object.marks)
        if (mark.isOptionalContent())
            kept.push_back(mark);
    VTQContentMark mark;
    mark.tag = tag;
    if (mcid >= 0) {
        pdf_obj* properties = pdf_new_dict(ctx, document, 1);
        pdf_dict_put_int(ctx, properties, PDF_NAME(MCID), mcid);
        mark.properties = VTQAdoptObj(properties);
    }
    kept.push_back(mark);
    object.marks = std::move(kept);
    object.dirty = true;
}

// The kind of element a page object belongs to: text, a drawing (paths) or a picture.
enum class ContentKind { Artifact, Text, Drawing, Picture };

// Text that cannot be mapped to Unicode becomes an artifact, because a reader could not speak it.
// Object types other than text, path and image are artifacts too.
ContentKind contentKindOf(const VTQPageObject& object)
{
    if (object.type() == VTQPageObjectText)
        return textHasUnicode(static_cast<const VTQTextObject&>(object)) ? ContentKind::Text : ContentKind::Artifact;
    if (object.type() == VTQPageObjectPath)
        return ContentKind::Drawing;
    if (object.type() == VTQPageObjectImage)
        return ContentKind::Picture;
    return ContentKind::Artifact;
}

// Layers match when names and property pointers agree in the same order. Pointers are compared and
// not contents, so two separate but equal dictionaries count as different layers, which only
// splits a run.
bool sameLayers(const VTQPageObject& a, const VTQPageObject& b)
{
    auto layers = [](const VTQPageObject& object) {
        std::vector<std::pair<std::string, pdf_obj*>> kept;
        for (const VTQContentMark& mark : object.marks)
            if (mark.isOptionalContent())
                kept.emplace_back(mark.propertyName, mark.properties.get());
        return kept;
    };
    return layers(a) == layers(b);
}

// Groups the page objects into marked-content sequences, makes a tag for each, and writes the page
// content again with the new marks. Two texts, two paths and two images in a row get MCIDs 0, 0,
// 1, 1, 2 and 3, which makes four elements.
void Impl::tagObjects(int index, pdf_obj* page, Tag& pageTag)
{
    VTQPageObjectList objects;
    VTQBuildPageObjects(m_ctx, m_document, page, objects);
    // Both counters restart on each page: an MCID has to be unique only within its page, and
    // Figure-0 can occur once per page.
    int mcid = 0;
    int figure = 0;
    // Objects drawn one after another that make one thing (the lines of a text, the strokes and
    // fills of a chart) are one element in one marked-content sequence: an element per object
    // would give a reader hundreds of fragments a page and weigh more than the page itself. A
    // picture is an element of its own.
    const VTQPageObject* previous = nullptr;
    ContentKind previousKind = ContentKind::Artifact;
    for (const auto& object : objects) {
        const ContentKind kind = contentKindOf(*object);
        if (kind == ContentKind::Artifact) {
            setMark(m_ctx, m_document, *object, "Artifact", -1);
            // An artifact ends the run, so text on either side of it becomes two elements.
            previous = nullptr;
            continue;
        }
        // Points recorded between two objects would end up inside a merged sequence, so either
        // list being filled starts a new element. The layer test matters because a continuing
        // object takes over all the marks of the one before.
        const bool continues = previous && kind == previousKind && kind != ContentKind::Picture &&
                               previous->pointsAfter.empty() && object->pointsBefore.empty() &&
                               sameLayers(*previous, *object);
        if (continues) {
            // The same marks mean the same MCID, which puts both objects in one sequence; no tag
            // or table entry is added.
            object->marks = previous->marks;
            object->dirty = true;
        } else {
            const char* type = kind == ContentKind::Text ? "Span" : "Figure";
            setMark(m_ctx, m_document, *object, type, mcid);
            auto tag = newTag(type);
            if (kind != ContentKind::Text)
                tag->alt = "Figure-" + std::to_string(figure++);
            // The two tables and the counter have to move together: exactly one id is pushed for
            // each MCID used.
            m_markedContents[tag->id].push_back({index, mcid});
            m_pageMarkedTags[index].push_back(tag->id);
            pageTag.children.push_back(std::move(tag));
            ++mcid;
        }
        previous = object.get();
        previousKind = kind;
    }
    // Written whole: kept bytes of a text block would keep it out of its marked-content sequence.
    VTQPDFPageContentGenerator generator(m_document, page, &objects);
    generator.DirtyAllObject();
    generator.GenerateContent();
}

// The page number is recorded before anything refers to the page. Tabs set to S makes the tab
// order follow the structure.
bool Impl::tagPage(int index, pdf_obj* page, Tag& pageTag)
{
    m_pageObjectNumbers.emplace(index, pdf_to_num(m_ctx, page));
    pdf_dict_puts_drop(m_ctx, page, "Tabs", pdf_new_name(m_ctx, "S"));
    return tagAnnotations(index, page, pageTag);
}

// Builds a Document root with one NonStruct child per page, titled from "Page 1". It returns null
// with the code set to Malformed when the catalog, a page or an annotation is not a dictionary.
std::unique_ptr<Tag> Impl::GenerateLogicalHierachy()
{
    if (!pdf_is_dict(m_ctx, VTQCatalog(m_ctx, m_document))) {
        code = Malformed;
        return nullptr;
    }
    auto root = std::make_unique<Tag>();
    root->type = "Document";
    const int pages = pdf_count_pages(m_ctx, m_document);
    for (int i = 0; i < pages; ++i) {
        // A failed lookup leaves this null, and the dictionary test below then reports it.
        pdf_obj* volatile page = nullptr;
        vtq::guarded(m_ctx, [&] { page = pdf_lookup_page_obj(m_ctx, m_document, i); });
        if (!pdf_is_dict(m_ctx, page)) {
            code = Malformed;
            return nullptr;
        }
        auto pageTag = newTag("NonStruct");
        pageTag->title = "Page " + std::to_string(i + 1);
        // Stays false when a MuPDF error leaves tagPage early, so an error and a refused
        // annotation end the same way.
        volatile bool ok = false;
        vtq::guarded(m_ctx, [&] { ok = tagPage(i, page, *pageTag); });
        if (!ok) {
            code = Malformed;
            return nullptr;
        }
        // Runs after tagPage, so on each page the annotation tags have lower ids and come before
        // the content tags among the children.
        tagObjects(i, page, *pageTag);
        root->children.push_back(std::move(pageTag));
    }
    return root;
}

// A tag can go when it has no marked content, no annotation and no child that must stay. An empty
// page is therefore left out, and with nothing but empty pages the root goes as well.
bool Impl::CanDiscard(const Tag& tag)
{
    if (const auto it = m_discard.find(tag.id); it != m_discard.end())
        return it->second;
    bool discard = !m_markedContents.count(tag.id) && !m_annotationRefs.count(tag.id);
    // The recursive call comes first in the expression, so every child is visited and stored even
    // after the answer is settled.
    for (const auto& child : tag.children)
        discard = !CanDiscard(*child) ? false : discard;
    m_discard[tag.id] = discard;
    return discard;
}

// The zero padding makes text order equal number order, as the ID tree needs: Node-00000009 sorts
// before Node-00000010, where 9 and 10 unpadded would not. This holds up to eight digits.
std::string nodeId(int id)
{
    char text[32];
    std::snprintf(text, sizeof text, "Node-%08d", id);
    return text;
}

// Writes a tag and, by recursion, the children that stay. K lists child elements first, then
// marked content, then annotations. The caller owns the returned reference and passes it to a call
// that takes it over.
pdf_obj* Impl::PrepareStructElem(pdf_obj* parent, const Tag& tag)
{
    pdf_obj* elem = pdf_add_new_dict(m_ctx, m_document, 8);
    // Recorded for the parent tree, which is built afterwards and needs the object number of each
    // element.
    m_elements[tag.id] = pdf_to_num(m_ctx, elem);
    pdf_dict_put_name(m_ctx, elem, PDF_NAME(Type), "StructElem");
    pdf_dict_put_name(m_ctx, elem, PDF_NAME(S), tag.type.empty() ? "NonStruct" : tag.type.c_str());
    pdf_obj* kids = pdf_dict_put_array(m_ctx, elem, PDF_NAME(K), 1);
    pdf_dict_put(m_ctx, elem, PDF_NAME(P), parent);
    if (!tag.title.empty())
        pdf_dict_put_text_string(m_ctx, elem, PDF_NAME(T), tag.title.c_str());
    if (!tag.alt.empty())
        pdf_dict_put_text_string(m_ctx, elem, PDF_NAME(Alt), tag.alt.c_str());
    pdf_dict_put_text_string(m_ctx, elem, PDF_NAME(ID), nodeId(tag.id).c_str());
    m_idTree.emplace_back(tag.id, pdf_to_num(m_ctx, elem));
    for (const auto& child : tag.children)
        if (!CanDiscard(*child))
            pdf_array_push_drop(m_ctx, kids, PrepareStructElem(elem, *child));
    if (const auto it = m_markedContents.find(tag.id); it != m_markedContents.end())
        for (const MarkedContent& mc : it->second) {
            pdf_obj* mcr = pdf_array_push_dict(m_ctx, kids, 3);
            pdf_dict_put_name(m_ctx, mcr, PDF_NAME(Type), "MCR");
            // The element itself has no Pg entry, so each MCR names the page on which its MCID is
            // counted.
            pdf_dict_puts_drop(m_ctx, mcr, "Pg", reference(m_ctx, m_document, m_pageObjectNumbers[mc.page]));
            pdf_dict_put_int(m_ctx, mcr, PDF_NAME(MCID), mc.mcid);
        }
    if (const auto it = m_annotationRefs.find(tag.id); it != m_annotationRefs.end())
        for (const AnnotationRef& ref : it->second) {
            pdf_obj* objr = pdf_array_push_dict(m_ctx, kids, 3);
            pdf_dict_put_name(m_ctx, objr, PDF_NAME(Type), "OBJR");
            pdf_dict_puts_drop(m_ctx, objr, "Obj", reference(m_ctx, m_document, ref.num));
            pdf_dict_puts_drop(m_ctx, objr, "Pg", reference(m_ctx, m_document, m_pageObjectNumbers[ref.page]));
        }
    return elem;
}

// Writes the structure tree from the finished tables, so all pages have to be tagged first. With
// nothing to keep it returns without touching the catalog.
void Impl::GenerateStructTree(const Tag& root)
{
    const int pages = pdf_count_pages(m_ctx, m_document);
    if (CanDiscard(root))
        return;
    pdf_obj* tree = pdf_add_new_dict(m_ctx, m_document, 6);
    fz_try(m_ctx) {
        pdf_dict_put_name(m_ctx, tree, PDF_NAME(Type), "StructTreeRoot");
        // Has to come before the parent tree, because this call fills m_elements and m_idTree.
        pdf_dict_put_drop(m_ctx, tree, PDF_NAME(K), PrepareStructElem(tree, root));
        pdf_obj* parentTree = pdf_add_new_dict(m_ctx, m_document, 2);
        // The dictionary takes over the reference, and the pointer stays usable because the
        // dictionary keeps the object alive. The same pattern is used for nums, leaf and the lists
        // below.
        pdf_dict_puts_drop(m_ctx, tree, "ParentTree", parentTree);
        pdf_dict_put_name(m_ctx, parentTree, PDF_NAME(Type), "ParentTree");
        pdf_obj* nums = pdf_dict_put_array(m_ctx, parentTree, PDF_NAME(Nums), 4);
        // The map gives the pages in rising order, as a number tree requires of its keys.
        for (const auto& [page, ids] : m_pageMarkedTags) {
            pdf_obj* list = pdf_add_new_array(m_ctx, m_document, int(ids.size()));
            // Each id here has marked content, so neither it nor its ancestors were discarded and
            // its element number is known.
            for (int id : ids)
                pdf_array_push_drop(m_ctx, list, reference(m_ctx, m_document, m_elements[id]));
            pdf_array_push_int(m_ctx, nums, page);
            pdf_array_push_drop(m_ctx, nums, list);
            pdf_obj* pageDict = pdf_lookup_page_obj(m_ctx, m_document, page);
            pdf_dict_put_int(m_ctx, pageDict, PDF_NAME(StructParents), page);
        }
        // Pages use their own index as key, so annotations start after the last page. With 3 pages
        // and 2 annotations the pages have 0 to 2 at most, the annotations 3 and 4, and
        // ParentTreeNextKey is 5.
        int next = pages;
        for (const auto& [id, refs] : m_annotationRefs) {
            const auto element = m_elements.find(id);
            if (element == m_elements.end())
                continue;
            pdf_array_push_int(m_ctx, nums, next);
            pdf_array_push_drop(m_ctx, nums, reference(m_ctx, m_document, element->second));
            for (const AnnotationRef& ref : refs) {
                pdf_obj* annot = reference(m_ctx, m_document, ref.num);
                // Setting a value through the reference changes the annotation it points to. The
                // key has to equal the one just pushed to nums, or a reader cannot get from the
                // annotation to its element.
                pdf_dict_put_int(m_ctx, annot, PDF_NAME(StructParent), next);
                pdf_drop_obj(m_ctx, annot);
            }
            ++next;
        }
        pdf_dict_puts_drop(m_ctx, tree, "ParentTreeNextKey", pdf_new_int(m_ctx, next));
        if (!m_idTree.empty()) {
            // Sorted by id, which through nodeId is also the text order that Names must have, and
            // it makes front and back the right values for Limits.
            std::sort(m_idTree.begin(), m_idTree.end());
            pdf_obj* idRoot = pdf_add_new_dict(m_ctx, m_document, 1);
            pdf_dict_puts_drop(m_ctx, tree, "IDTree", idRoot);
            pdf_obj* leaf = pdf_add_new_dict(m_ctx, m_document, 2);
            pdf_obj* kids = pdf_dict_put_array(m_ctx, idRoot, PDF_NAME(Kids), 1);
            pdf_array_push_drop(m_ctx, kids, leaf);
            pdf_obj* limits = pdf_dict_put_array(m_ctx, leaf, PDF_NAME(Limits), 2);
            pdf_array_push_text_string(m_ctx, limits, nodeId(m_idTree.front().first).c_str());
            pdf_array_push_text_string(m_ctx, limits, nodeId(m_idTree.back().first).c_str());
            pdf_obj* names = pdf_dict_put_array(m_ctx, leaf, PDF_NAME(Names), int(m_idTree.size() * 2));
            for (const auto& [id, num] : m_idTree) {
                pdf_array_push_text_string(m_ctx, names, nodeId(id).c_str());
                pdf_array_push_drop(m_ctx, names, reference(m_ctx, m_document, num));
            }
        }
        // Attached last, so an error above leaves the catalog without a half-built tree. The
        // catalog takes a reference of its own, and the one held here is dropped below.
        pdf_dict_puts(m_ctx, VTQCatalog(m_ctx, m_document), "StructTreeRoot", tree);
    }
    fz_always(m_ctx) {
        pdf_drop_obj(m_ctx, tree);
    }
    fz_catch(m_ctx) {
        fz_rethrow(m_ctx);
    }
}

// Returns UTF-8 whichever text encoding the PDF string uses; a missing entry or another type gives
// an empty string.
std::string utf8InfoText(fz_context* ctx, pdf_obj* info, const char* key)
{
    pdf_obj* value = pdf_dict_gets(ctx, info, key);
    return pdf_is_string(ctx, value) ? pdf_to_text_string(ctx, value) : std::string();
}

// An empty value returns nothing at all, not even the prefix, so the whole XMP element is left
// out. Only the two characters that would break element text are replaced, so the result is not
// fit for an attribute value.
std::string EscapeXml(const std::string& value, const std::string& prefix, const std::string& suffix)
{
    if (value.empty())
        return {};
    std::string out = prefix;
    for (char c : value) {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out + suffix;
}

std::string utcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[40];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give 2024-01. The offset is fixed
    // at +00:00 because the time was taken as UTC.
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u%c%02d:%02d", unsigned(utc.tm_year + 1900),
                  unsigned(utc.tm_mon + 1), unsigned(utc.tm_mday), unsigned(utc.tm_hour), unsigned(utc.tm_min),
                  unsigned(utc.tm_sec), '+', 0, 0);
    return text;
}

// Brings the Info dictionary up to date and then builds the XMP packet from it, in that order, so
// that the two agree.
void Impl::WriteMetadata()
{
    pdf_obj* catalog = VTQCatalog(m_ctx, m_document);
    pdf_obj* info = pdf_dict_get(m_ctx, pdf_trailer(m_ctx, m_document), PDF_NAME(Info));
    if (!pdf_is_dict(m_ctx, info)) {
        info = pdf_add_new_dict(m_ctx, m_document, 4);
        pdf_dict_put_drop(m_ctx, pdf_trailer(m_ctx, m_document), PDF_NAME(Info), info);
    }
    // The document keeps its creation date; the file is this application's product now.
    const std::string modified = utcNow();
    // The current time stands in when CreationDate is missing, is not a string or cannot be
    // normalised.
    std::string created = modified;
    pdf_obj* creation = pdf_dict_get(m_ctx, info, PDF_NAME(CreationDate));
    if (pdf_is_string(m_ctx, creation)) {
        const std::string date =
            NormalisedPDFDate(std::string(pdf_to_str_buf(m_ctx, creation), pdf_to_str_len(m_ctx, creation)));
        if (!date.empty())
            created = GetXMPDate(date);
    }
    // Producer is always replaced, Creator only when empty. Both have to be set before the packet
    // below reads them.
    pdf_dict_put_text_string(m_ctx, info, PDF_NAME(Producer), VTQStandardProducer());
    if (utf8InfoText(m_ctx, info, "Creator").empty())
        pdf_dict_put_text_string(m_ctx, info, PDF_NAME(Creator), VTQStandardProducer());
    // The line break is part of the suffix, so an absent entry leaves no blank line in the packet.
    auto text = [&](const char* key, const char* prefix, const char* suffix) {
        return EscapeXml(utf8InfoText(m_ctx, info, key), prefix, std::string(suffix) + "\n");
    };
    std::string packet;
    packet += "<?xml version=\"1.0\" encoding=\"utf-8\"?><?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    packet += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"\n";
    packet += " x:xmptk=\"Adobe XMP Core 5.6-c015 91.163280, 2018/06/22-11:31:03\">\n";
    packet += "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    packet += "<rdf:Description rdf:about=\"\"\n";
    packet += " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n";
    packet += " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n";
    packet += " xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n";
    packet += " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n";
    packet += " xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n";
    // This property declares the conformance, and IsPDFUA searches for its name.
    packet += "<pdfuaid:part>1</pdfuaid:part>\n";
    packet += "<xmp:ModifyDate>" + modified + "</xmp:ModifyDate>\n";
    packet += "<xmp:CreateDate>" + created + "</xmp:CreateDate>\n";
    packet += text("Creator", "<xmp:CreatorTool>", "</xmp:CreatorTool>");
    packet += "<dc:format>application/pdf</dc:format>\n";
    packet += text("Title", "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">", "</rdf:li></rdf:Alt></dc:title>");
    packet += text("Subject", "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">",
                   "</rdf:li></rdf:Alt></dc:description>");
    packet += text("Author", "<dc:creator><rdf:Seq><rdf:li>", "</rdf:li></rdf:Seq></dc:creator>");
    // The whole Keywords string goes in as one item, without splitting, and is repeated below as
    // pdf:Keywords.
    packet += text("Keywords", "<dc:subject><rdf:Bag><rdf:li>", "</rdf:li></rdf:Bag></dc:subject>");
    packet += "<xmpMM:DocumentID>" + VTQStandardDocumentID(m_document) + "</xmpMM:DocumentID>\n";
    packet += "<xmpMM:InstanceID>" + VTQNewInstanceID() + "</xmpMM:InstanceID>\n";
    packet += text("Producer", "<pdf:Producer>", "</pdf:Producer>");
    packet += text("Keywords", "<pdf:Keywords>", "</pdf:Keywords>");
    packet += "</rdf:Description>\n";
    packet += "</rdf:RDF>\n";
    packet += "</x:xmpmeta>\n";
    packet += "<?xpacket end=\"w\"?>\n";

    pdf_obj* volatile stream = pdf_dict_get(m_ctx, catalog, PDF_NAME(Metadata));
    // Created before fz_try, so the fz_always block has a valid buffer to drop on success and on
    // failure.
    fz_buffer* buffer = fz_new_buffer_from_copied_data(m_ctx, reinterpret_cast<const unsigned char*>(packet.data()),
                                                       packet.size());
    fz_try(m_ctx) {
        // An existing metadata stream is rewritten in place and keeps its object number; otherwise
        // a new one is added and the catalog takes over its reference.
        if (!pdf_is_stream(m_ctx, stream)) {
            pdf_obj* dict = pdf_new_dict(m_ctx, m_document, 2);
            pdf_dict_put(m_ctx, dict, PDF_NAME(Type), PDF_NAME(Metadata));
            pdf_dict_put(m_ctx, dict, PDF_NAME(Subtype), PDF_NAME(XML));
            stream = pdf_add_stream(m_ctx, m_document, buffer, dict, 0);
            pdf_drop_obj(m_ctx, dict);
            pdf_dict_put_drop(m_ctx, catalog, PDF_NAME(Metadata), stream);
        } else {
            pdf_update_stream(m_ctx, m_document, stream, buffer, 0);
        }
        // The packet is stored as plain text, so an old filter entry would make readers try to
        // decode data that is not compressed.
        pdf_dict_del(m_ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(m_ctx, stream, PDF_NAME(DecodeParms));
    }
    fz_always(m_ctx) {
        fz_drop_buffer(m_ctx, buffer);
    }
    fz_catch(m_ctx) {
        fz_rethrow(m_ctx);
    }
}

// Builds the tag tree, then writes structure, MarkInfo and metadata. A null root means the code is
// already set. A MuPDF error in the second half sets Malformed, and changes made up to then stay
// in the document.
void Impl::AddTags()
{
    const std::unique_ptr<Tag> root = GenerateLogicalHierachy();
    if (!root)
        return;
    if (!vtq::guarded(m_ctx, [&] {
            GenerateStructTree(*root);
            pdf_obj* mark = pdf_new_dict(m_ctx, m_document, 1);
            // Replaces an old MarkInfo whole. The catalog owns the dictionary before Marked is
            // added, which is fine because it is the same object.
            pdf_dict_puts_drop(m_ctx, VTQCatalog(m_ctx, m_document), "MarkInfo", mark);
            pdf_dict_puts_drop(m_ctx, mark, "Marked", PDF_TRUE);
            WriteMetadata();
        }))
        code = Malformed;
}

// Malformed and any code without a case of its own share the default text.
const char* messageOf(int32_t code)
{
    switch (code) {
    case vtq::ua::Converted: return "No error";
    case vtq::ua::AlreadyTagged: return "The document has been tagged and can't be tagged again";
    case vtq::ua::NoTitle:
        return "The /Info dictionary of the document doesn't contain the entry /Title, and the field `title` of "
               "`Config` is empty";
    default: return "The document is not a well-formed PDF file";
    }
}

}  // namespace

namespace vtq::ua {

// Runs the conversion in a fixed order: fonts and page content, the catalog and tag checks, title
// and language, then the tags. Each early return carries the code of the step that stopped it.
Result VTQPDFToPDFUA(VTQPDFDocument& document, const Config& config)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document.GetDocument();
    if (!ctx || !doc)
        return {Malformed, messageOf(Malformed)};
    // Fonts embedded, then every page written again from its objects.
    VTQEmbedAllFonts(&document);
    VTQForEachPage(doc, [&](int, pdf_obj* page) {
        VTQPageObjectList objects;
        VTQBuildPageObjects(ctx, doc, page, objects);
        SetHolderDirty(objects);
        VTQPDFPageContentGenerator(doc, page, &objects).GenerateContent();
        return true;
    });

    Impl impl(doc);
    // Captures impl by reference, so it reports the code as it stands at the time of the call.
    auto finish = [&] {
        return Result{impl.code, impl.message.empty() ? messageOf(impl.code) : impl.message};
    };
    if (!pdf_is_dict(ctx, VTQCatalog(ctx, doc))) {
        impl.code = Malformed;
        return finish();
    }
    // With retag set, an already tagged document goes on, and the new tree takes the place of the
    // old StructTreeRoot entry.
    if (isTaggedPDF(ctx, doc) && !config.retag) {
        impl.code = AlreadyTagged;
        return finish();
    }
    // Only the branch without a configured title can make this false.
    volatile bool titled = true;
    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* catalog = VTQCatalog(ctx, doc);
        pdf_obj* preferences = pdf_dict_gets(ctx, catalog, "ViewerPreferences");
        if (!pdf_is_dict(ctx, preferences)) {
            preferences = pdf_new_dict(ctx, doc, 1);
            pdf_dict_puts_drop(ctx, catalog, "ViewerPreferences", preferences);
        }
        pdf_dict_puts_drop(ctx, preferences, "DisplayDocTitle", PDF_TRUE);
        // Code 0 or one out of range leaves an existing Lang entry as it is; code 3 writes
        // "en-GB".
        if (config.language >= 1 && config.language <= int32_t(kLanguages.size()))
            pdf_dict_put_text_string(ctx, catalog, PDF_NAME(Lang), kLanguages[size_t(config.language - 1)]);
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        // Without an Info dictionary an empty one is added, so a conversion with no configured
        // title then ends as NoTitle.
        if (!pdf_is_dict(ctx, info)) {
            warn("This Document has no /Info");
            info = pdf_add_new_dict(ctx, doc, 1);
            pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), info);
        }
        // A configured title replaces the one in the document. Without it, the presence of a Title
        // entry is enough, and its text is not looked at.
        if (config.title.empty())
            titled = pdf_dict_get(ctx, info, PDF_NAME(Title)) != nullptr;
        else
            pdf_dict_put_text_string(ctx, info, PDF_NAME(Title), utf8Of(config.title).c_str());
    });
    // Tested before titled, which may still hold its starting value after an error.
    if (!ok) {
        impl.code = Malformed;
        return finish();
    }
    if (!titled) {
        impl.code = NoTitle;
        return finish();
    }
    impl.AddTags();
    return finish();
}

bool IsPDFUA(VTQPDFDocument& document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document.GetDocument();
    if (!ctx || !doc)
        return false;
    volatile bool found = false;
    vtq::guarded(ctx, [&] {
        if (!isTaggedPDF(ctx, doc) || document.GetMajorVersion() != 1 || document.GetMinorVersion() > 7)
            return;
        pdf_obj* metadata = pdf_dict_get(ctx, VTQCatalog(ctx, doc), PDF_NAME(Metadata));
        if (!pdf_is_stream(ctx, metadata) ||
            !pdf_name_eq(ctx, pdf_dict_get(ctx, metadata, PDF_NAME(Type)), PDF_NAME(Metadata)) ||
            !pdf_name_eq(ctx, pdf_dict_get(ctx, metadata, PDF_NAME(Subtype)), PDF_NAME(XML)))
            return;
        fz_buffer* buffer = pdf_load_stream(ctx, metadata);
        // Copied with its explicit length, so the buffer can be dropped before the search and a
        // zero byte does not cut the text short.
        const std::string bytes(reinterpret_cast<const char*>(buffer->data), buffer->len);
        fz_drop_buffer(ctx, buffer);
        found = bytes.find("pdfuaid:part") != std::string::npos;
    });
    return found;
}

}  // namespace vtq::ua
