#pragma once

// MuPDF's context is used by one thread at a time. The engine owns one main context, made at
// engine start with the lock callbacks installed; the kit's engine queue uses it. Any other
// thread that needs MuPDF holds a VTQScopedContext, which clones the main context for its life.

typedef struct fz_context fz_context;

namespace vtq {

// The context of the calling thread: its clone while a VTQScopedContext lives, else the main one.
// Null when the engine is not running.
fz_context* ctx();

// Made and dropped by VTQLibrary::VTQInitialize and VTQTerminate.
bool createMainContext();
void dropMainContext();
fz_context* mainContext();

class ScopedContext {
public:
    ScopedContext();
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    fz_context* get() const { return m_ctx; }

private:
    fz_context* m_ctx = nullptr;
    fz_context* m_previous = nullptr;
};

}  // namespace vtq
