#include "core/document/VTQEngineContext.h"
#include "common/mupdf/Base14Fonts.h"
#include "common/mupdf/StoreBudget.h"

#include <mupdf/fitz.h>

#include <mutex>

namespace vtq {
namespace {

// Recursive: MuPDF takes its allocation lock again while it holds it, when a look-up in its store
// compares a key that reads a cross-reference entry the table first has to make room for (a font
// looked up in a document with objects added since it was read): a plain mutex waited for itself
// there, and the engine with it, and every thread that then waited for the engine.
std::recursive_mutex g_locks[FZ_LOCK_MAX];
fz_context* g_main = nullptr;
thread_local fz_context* t_clone = nullptr;

void lockFn(void*, int lock) { g_locks[lock].lock(); }
void unlockFn(void*, int lock) { g_locks[lock].unlock(); }

fz_locks_context g_lockContext = {nullptr, lockFn, unlockFn};

}  // namespace

fz_context* ctx() { return t_clone ? t_clone : g_main; }

fz_context* mainContext() { return g_main; }

bool createMainContext()
{
    if (g_main)
        return true;
    g_main = fz_new_context(nullptr, &g_lockContext, orlo::mupdf::kStoreBytes);
    if (!g_main)
        return false;
    fz_try(g_main) {
        fz_register_document_handlers(g_main);
    }
    fz_catch(g_main) {
        fz_drop_context(g_main);
        g_main = nullptr;
        return false;
    }
    // The engine reports through its own result values; MuPDF's warnings would only be noise.
    fz_set_warning_callback(g_main, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(g_main, [](void*, const char*) {}, nullptr);
    // Before any clone exists: see Base14Fonts.h.
    orlo::mupdf::primeBase14Fonts(g_main);
    return true;
}

void dropMainContext()
{
    if (!g_main)
        return;
    fz_drop_context(g_main);
    g_main = nullptr;
}

ScopedContext::ScopedContext() : m_previous(t_clone)
{
    if (g_main)
        m_ctx = fz_clone_context(g_main);
    if (m_ctx)
        t_clone = m_ctx;
}

ScopedContext::~ScopedContext()
{
    if (m_ctx) {
        t_clone = m_previous;
        fz_drop_context(m_ctx);
    }
}

}  // namespace vtq
