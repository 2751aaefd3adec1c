#include "common/mupdf/Base14Fonts.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Nothing but the result lives across the jump of a failed load.
fz_font* loadBase14(fz_context* ctx, const char* name)
{
    fz_font* volatile font = nullptr;
    fz_try(ctx) {
        font = fz_new_base14_font(ctx, name);
    }
    fz_catch(ctx) {
        font = nullptr;
    }
    return font;
}

std::mutex& lockFor(int lock)
{
    static std::mutex locks[FZ_LOCK_MAX];
    return locks[lock];
}

// The standard fonts made once for a new context family: threads that first ask for them at
// once, each through a clone of its own, all get the copy the family keeps, and no copy is made
// and lost beside it (the sanitizer build counts what is lost).
TEST(Base14Fonts, ThreadsAskingAtOnceAllGetTheOneCopyKept)
{
    fz_locks_context locks = {nullptr, [](void*, int lock) { lockFor(lock).lock(); },
                              [](void*, int lock) { lockFor(lock).unlock(); }};
    fz_context* base = fz_new_context(nullptr, &locks, FZ_STORE_DEFAULT);
    ASSERT_TRUE(base);
    orlo::mupdf::primeBase14Fonts(base);
    const char* const names[] = {"Helvetica", "Times-Roman", "ZapfDingbats"};

    constexpr int kThreads = 8;
    std::vector<std::vector<const void*>> got(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            fz_context* clone = fz_clone_context(base);
            ++ready;
            while (ready < kThreads)
                std::this_thread::yield();
            for (const char* name : names) {
                fz_font* font = loadBase14(clone, name);
                got[size_t(t)].push_back(font);
                fz_drop_font(clone, font);
            }
            fz_drop_context(clone);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<fz_font*> kept;
    for (const char* name : names)
        kept.push_back(fz_new_base14_font(base, name));

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(got[size_t(t)].size(), std::size(names));
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(got[size_t(t)][i], kept[i]) << "thread " << t << ", " << names[i];
    }
    for (fz_font* font : kept)
        fz_drop_font(base, font);
    fz_drop_context(base);
}

}  // namespace
