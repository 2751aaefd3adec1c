#include "platform/pdf/PDFContext.h"

#include "common/mupdf/Base14Fonts.h"
#include "common/mupdf/StoreBudget.h"

#include <mupdf/fitz.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orlo::pdf {
namespace {

// Recursive: MuPDF takes its allocation lock again while it holds it, when a look-up in its store
// compares a key that reads a cross-reference entry the table first has to make room for (a font
// looked up in a document with objects added since it was read): a plain mutex waited for itself
// there, and the engine with it, and every thread that then waited for the engine.
std::recursive_mutex g_locks[FZ_LOCK_MAX];

void lockFn(void*, int lock) { g_locks[lock].lock(); }
void unlockFn(void*, int lock) { g_locks[lock].unlock(); }

fz_locks_context g_lockContext = {nullptr, lockFn, unlockFn};

// What MuPDF has allocated for the platform, counted by the blocks' usable sizes, so that the
// store can be trimmed to a size in bytes: MuPDF says how much its store holds to nobody, and
// the fonts it keeps hold more (FreeType's faces, glyph boxes) than the store counts for them.
std::atomic<int64_t> g_heapBytes{0};

#if defined(__GLIBC__)
size_t blockBytes(void* block) { return block ? malloc_usable_size(block) : 0; }
#else
size_t blockBytes(void*) { return 0; }
#endif

void* allocFn(void*, size_t size)
{
    void* block = std::malloc(size);
    g_heapBytes += int64_t(blockBytes(block));
    return block;
}

void* reallocFn(void*, void* old, size_t size)
{
    const size_t before = blockBytes(old);
    void* block = std::realloc(old, size);
    // A failed realloc leaves the old block as it was.
    if (block || size == 0)
        g_heapBytes += int64_t(blockBytes(block)) - int64_t(before);
    return block;
}

void freeFn(void*, void* block)
{
    g_heapBytes -= int64_t(blockBytes(block));
    std::free(block);
}

const fz_alloc_context g_allocContext = {nullptr, allocFn, reallocFn, freeFn};

std::atomic<uint64_t> g_openCount{0};

// Made on first use and kept for the life of the process: documents may be dropped from static
// destructors, which must still find a context to clone.
fz_context* mainContext()
{
    static fz_context* const main = [] {
        fz_context* ctx = fz_new_context(&g_allocContext, &g_lockContext, orlo::mupdf::kStoreBytes);
        if (!ctx)
            return static_cast<fz_context*>(nullptr);
        // Failures are reported through our own results; MuPDF's messages would only be noise.
        fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
        fz_set_error_callback(ctx, [](void*, const char*) {}, nullptr);
        // Before any clone exists: see Base14Fonts.h.
        orlo::mupdf::primeBase14Fonts(ctx);
        return ctx;
    }();
    return main;
}

}  // namespace

int64_t heapBytes()
{
#if defined(__GLIBC__)
    return g_heapBytes.load();
#else
    return -1;
#endif
}

void noteDocumentOpen()
{
    ++g_openCount;
}

uint64_t documentOpenCount()
{
    return g_openCount.load();
}

ScopedContext::ScopedContext()
{
    if (fz_context* main = mainContext())
        m_ctx = fz_clone_context(main);
    if (m_ctx) {
        fz_set_warning_callback(m_ctx, [](void*, const char*) {}, nullptr);
        fz_set_error_callback(m_ctx, [](void*, const char*) {}, nullptr);
    }
}

ScopedContext::~ScopedContext()
{
    if (m_ctx)
        fz_drop_context(m_ctx);
}

}  // namespace orlo::pdf
