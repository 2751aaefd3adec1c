#include "core/annots/VTQReplyIndex.h"

#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <atomic>

namespace vtq::annots {

namespace {

// Counts the edits of annotation lists and reply links, of every document.
std::atomic<uint64_t> g_generation{1};

}  // namespace

void annotationListsChanged() { g_generation.fetch_add(1, std::memory_order_relaxed); }

std::vector<int> ReplyIndex::repliesTo(fz_context* ctx, pdf_obj* pageDict, int number)
{
    if (!ctx || !pageDict || number <= 0)
        return {};
    pdf_obj* volatile annots = nullptr;
    volatile int length = 0;
    if (!vtq::guarded(ctx, [&] {
            annots = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, pageDict, PDF_NAME(Annots)));
            length = pdf_array_len(ctx, annots);
        }))
        return {};
    const uint64_t generation = g_generation.load(std::memory_order_relaxed);
    if (!m_read || annots != m_annots || length != m_length || generation != m_generation) {
        read(ctx, annots, length);
        m_generation = generation;
    }
    const auto found = m_replies.find(number);
    return found == m_replies.end() ? std::vector<int>{} : found->second;
}

void ReplyIndex::read(fz_context* ctx, pdf_obj* annots, int length)
{
    m_replies.clear();
    m_annots = annots;
    m_length = length;
    m_read = true;
    for (int i = 0; i < length; ++i) {
        // An entry that cannot be read is passed over, the others still count.
        volatile int parent = 0;
        vtq::guarded(ctx, [&] {
            pdf_obj* entry = pdf_array_get(ctx, annots, i);
            pdf_obj* irt = pdf_is_dict(ctx, entry) ? pdf_dict_get(ctx, entry, PDF_NAME(IRT)) : nullptr;
            if (pdf_is_dict(ctx, irt))
                parent = pdf_to_num(ctx, irt);
        });
        if (const int main = parent; main > 0)
            m_replies[main].push_back(i);
    }
}

}  // namespace vtq::annots
