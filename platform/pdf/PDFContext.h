#pragma once

// The platform layer's own MuPDF context. MuPDF is linked privately into this library, so the
// engine's context cannot be shared with it: the platform keeps one main context, made once with
// the lock callbacks installed, and every call works on a clone of it, so any thread may call.

#include <cstdint>

typedef struct fz_context fz_context;

namespace orlo::pdf {

// Every MuPDF document the platform layer opens (files and bytes) is counted: a debug counter
// that shows how often one user action parses a file.
void noteDocumentOpen();
uint64_t documentOpenCount();

// The bytes MuPDF holds allocated for the platform (its store, parsed objects, fonts); -1 where
// the allocator cannot tell a block's size.
int64_t heapBytes();

// A clone of the platform's main context for the life of the object; get() is null when MuPDF
// could not be started.
class ScopedContext {
public:
    ScopedContext();
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

    fz_context* get() const { return m_ctx; }
    explicit operator bool() const { return m_ctx != nullptr; }

private:
    fz_context* m_ctx = nullptr;
};

}  // namespace orlo::pdf
