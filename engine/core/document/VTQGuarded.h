#pragma once

#include <mupdf/fitz.h>

namespace vtq {

// Runs `fn` inside fz_try on `ctx`: false when MuPDF raised an error. `fn` must not throw, and
// locals it changes that are read afterwards must be volatile.
template <typename Fn>
bool guarded(fz_context* ctx, Fn&& fn)
{
    volatile bool ok = true;
    fz_try(ctx) {
        fn();
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

}  // namespace vtq
