#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;

namespace vtq::annots {

// Told by every edit the engine makes to a page's /Annots or to a reply's /IRT: the reply
// indexes of every page read their page again at their next lookup.
void annotationListsChanged();

// The replies on one page: for each annotation with replies, the positions in /Annots of the
// entries whose /IRT refers to it, in /Annots order. Made in one walk of /Annots at the first
// lookup, and again after an edit of the engine or once /Annots is another array or of another
// length. It keeps no MuPDF object of its own.
class ReplyIndex {
public:
    // The positions of the replies to the annotation with this object number; empty for none.
    std::vector<int> repliesTo(fz_context* ctx, pdf_obj* pageDict, int number);

private:
    void read(fz_context* ctx, pdf_obj* annots, int length);

    bool m_read = false;
    pdf_obj* m_annots = nullptr;
    int m_length = 0;
    uint64_t m_generation = 0;
    std::unordered_map<int, std::vector<int>> m_replies;
};

}  // namespace vtq::annots
