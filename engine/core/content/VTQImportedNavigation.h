#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;
struct VTQNamedDestination;

// Source page object number -> that page's copy in the destination (borrowed).
using VTQCopiedPages = std::map<int, pdf_obj*>;

// The named destinations of a source document by the page they lead to, and the destinations of
// its outline items as they are looked up: read once, they serve every import from that source
// until the source changes (pages inserted one at a time would otherwise each read a manual's
// thousands of names, and resolve every outline item again). It also keeps which outline items
// the run's imports copied, so that each comes in once.
class VTQSourceDestinations {
public:
    explicit VTQSourceDestinations(pdf_document* source);
    ~VTQSourceDestinations();
    VTQSourceDestinations(const VTQSourceDestinations&) = delete;
    VTQSourceDestinations& operator=(const VTQSourceDestinations&) = delete;

    pdf_document* source() const { return m_source; }
    // False when MuPDF failed to read them.
    bool read();

    struct Named {
        size_t order;  // the name's place in the catalogue's /Dests, then in the name tree
        pdf_obj* name;
        pdf_obj* dest;  // the explicit destination array in the source
    };
    // The names leading to the copied pages, in the source's order. Borrowed.
    std::vector<const Named*> leadingTo(const VTQCopiedPages& copied) const;

    // The destination array looked up before for the outline item with object number `item`
    // (null for one without); false when it was not looked up yet.
    bool outlineDestination(int item, pdf_obj** dest) const;
    // Keeps `dest`, null included, as the destination of `item`.
    void rememberOutlineDestination(int item, pdf_obj* dest);

    // The outline items an import of the run copied: a later import hangs what it brings below
    // those copies instead of copying their items again. Object numbers: the source item's, its
    // copy's (0 when none was made yet).
    int outlineCopyOf(int item) const;
    void noteOutlineCopy(int item, int copy) { m_outlineCopies.emplace(item, copy); }

    // The pages of a run come one import at a time, so a link may lead to a page a later import
    // of the run brings. Such a link waits without its action until its page comes.
    void noteCopied(int sourcePage, int copy) { m_copiedSoFar.emplace(sourcePage, copy); }
    // The object number of the copy of source page `sourcePage`, 0 when none was made yet.
    int copyOf(int sourcePage) const;
    // `annot` (a copy on the destination's page `page`, its go-to action `action` taken off it,
    // null for a /Dest) waits for source page `from`, where `dest` (of the source) leads. The
    // objects are kept.
    void wait(pdf_obj* annot, int page, pdf_obj* dest, pdf_obj* action, int from);
    // A go-to `action` further down a chain of such a link, or of an /AA, held under `key` of
    // `holder` (a /Next, or an entry of the /AA), waits with its destination taken off; if its
    // page never comes, it leaves the chain when the run ends. The objects are kept.
    void waitInChain(pdf_obj* holder, pdf_obj* key, pdf_obj* action, int page, pdf_obj* dest, int from);
    // Points the waiting links whose page has come. The caller's fz_try catches.
    void pointArrived(pdf_document* destination);
    // The links still waiting when the run ends are taken off their pages in `destination`
    // (other annotations only stay without their action), and the go-tos of chains leave their
    // chains. Returns the indexes of the pages that lost a link or an action.
    std::vector<int> dropWaitingLinks(pdf_document* destination);

private:
    struct WaitingLink {
        pdf_obj* annot;
        int page;
        pdf_obj* dest;
        pdf_obj* action;
        int from;
        pdf_obj* key = nullptr;  // for a go-to of a chain: where `annot`, its holder, has it
        // Lets go of the objects the link keeps.
        void release(fz_context* ctx);
    };

    void forget();
    void letGoOfWaiting();

    pdf_document* m_source;
    bool m_read = false;
    std::unordered_map<int, std::vector<Named>> m_byPage;
    std::unordered_map<int, pdf_obj*> m_outlineDests;
    std::unordered_map<int, int> m_outlineCopies;
    std::map<int, int> m_copiedSoFar;  // source page object number -> its copy's object number
    std::vector<WaitingLink> m_waiting;
};

// Brings the outline items and named destinations of `source` that lead to copied pages into
// `destination`, pointing at the copies: outline items are appended to the destination's
// outline (an item leading elsewhere stays only as the parent of one that is kept), named
// destinations the destination does not have yet go into its /Dests. `known` holds the source's
// named destinations read by an earlier import; without it they are read for this one. In a run
// (`known`), an item an earlier import of it copied is not copied again: its copy takes the new
// children, each where the source has it. The names entered are appended to `entered`. False
// when MuPDF failed; the pages are copied either way.
bool VTQCarryImportedNavigation(pdf_document* destination, pdf_document* source, const VTQCopiedPages& copied,
                                VTQSourceDestinations* known = nullptr,
                                std::vector<VTQNamedDestination>* entered = nullptr);

// Points the links (and go-to actions of other annotations) of the copied pages where they
// pointed in `source`: a destination, named or explicit, is looked up in the source, never in
// the destination, and leads to the copy of its page, keeping its view. A link to a page that
// was not copied is taken off its page; another annotation keeps no action. In a `run` of
// imports from this source, a link whose page a later import may bring waits for it instead.
// Every go-to further down a chain of actions (/Next), and those of the annotations' and pages'
// /AA, is carried as the first one is: it leads to the copy of its page, or waits in a run, or
// leaves its chain, the actions after it taking its place.
// `pages` pairs each copied source page with its copy. False when MuPDF failed on some link.
bool VTQCarryImportedLinks(pdf_document* destination, pdf_document* source,
                           const std::vector<std::pair<pdf_obj*, pdf_obj*>>& pages,
                           VTQSourceDestinations* run = nullptr);
