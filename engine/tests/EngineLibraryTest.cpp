#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQPDFFont.h"

#include <gtest/gtest.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

TEST(EngineLibraryTest, VersionText)
{
    EXPECT_EQ(VTQLibrary::GetLibVersion(), "2.7.0_beta");
    struct Case { uint8_t stage; const char* text; };
    for (const Case c : {Case{0, "2.7.0"}, Case{1, "2.7.0_alpha"}, Case{2, "2.7.0_beta"}, Case{3, "2.7.0_rc"}}) {
        VTQPDFSDKVersion v = VTQPDFSDKVersion::GetSDKVersion();
        v.releaseStage = c.stage;
        EXPECT_EQ(v.ToString(), c.text);
    }
    const VTQPDFSDKVersion v = VTQPDFSDKVersion::GetSDKVersion();
    EXPECT_EQ(v.major, 2);
    EXPECT_EQ(v.minor, 7);
    EXPECT_EQ(v.patch, 0);
    EXPECT_EQ(v.releaseStage, 2);
    EXPECT_EQ((VTQPDFSDKVersion{10, 0, 12, 0}.ToString()), "10.0.12");
}

class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old, m_had = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    bool m_had = false;
};

// Seconds since the epoch of a local wall-clock time in the current zone.
static long long localInstant(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<long long>(mktime(&t));
}

TEST(EngineLibraryTest, PDFDateStringByZone)
{
    struct Case { const char* tz; const char* suffix; };
    // POSIX zone strings name offsets west of UTC as positive.
    const Case cases[] = {
        {"CST-8", "+08'00"}, {"UTC0", "+00'00"}, {"EST5", "-05'00"}, {"IST-5:30", "+05'00"},
        {"NZST-12", "+12'00"}, {"TOT-13", "+13'00"}, {"NST3:30", "-03'00"},
    };
    for (const Case& c : cases) {
        ZoneGuard zone(c.tz);
        const std::string text = VTQFormatPDFDate(localInstant(2026, 12, 17, 11, 6, 40));
        EXPECT_EQ(text, std::string("D:20261217110640") + c.suffix) << c.tz;
    }
    ZoneGuard zone("CST-8");
    EXPECT_EQ(VTQFormatPDFDate(localInstant(2027, 1, 5, 9, 3, 7)), "D:20270105090307+08'00");
}

TEST(EngineLibraryTest, CurrentTimeIsAllocatedPDFDate)
{
    char* now = VTQGetCurrentTime();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::strlen(now), 22u);
    EXPECT_TRUE(std::regex_match(now, std::regex(R"(D:\d{14}[+-]\d\d'00)"))) << now;
    std::free(now);
}

TEST(EngineLibraryTest, FontServiceIsOnePerRunningEngine)
{
    VTQPDFFont* first = VTQLibrary::GetVTQPDFFont();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(VTQLibrary::GetVTQPDFFont(), first);
    EXPECT_EQ(first->platformSetting(), 3);
    EXPECT_TRUE(first->GetFontName().empty());
    EXPECT_TRUE(first->GetOutFontName().empty());
}

TEST(EngineLibraryTest, StopAndStartAgain)
{
    VTQLibrary::VTQTerminate();
    EXPECT_FALSE(VTQLibrary::IsInitialized());
    EXPECT_EQ(VTQLibrary::GetVTQPDFFont(), nullptr);
    EXPECT_EQ(vtq::ctx(), nullptr);
    VTQLibrary::VTQInitialize();
    EXPECT_TRUE(VTQLibrary::IsInitialized());
    EXPECT_NE(VTQLibrary::GetVTQPDFFont(), nullptr);
}

// Other threads work on clones of the main context; the lock callbacks make the shared
// stores safe. Each thread builds and measures its own document.
TEST(EngineLibraryTest, ClonedContextsWorkSideBySide)
{
    std::vector<std::thread> threads;
    std::vector<int> pages(8, -1);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &pages] {
            vtq::ScopedContext scoped;
            fz_context* ctx = vtq::ctx();
            if (!ctx || ctx != scoped.get())
                return;
            pdf_document* volatile doc = nullptr;
            fz_try(ctx) {
                doc = pdf_create_document(ctx);
                for (int i = 0; i <= t; ++i) {
                    pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
                    fz_buffer* contents = fz_new_buffer_from_shared_data(ctx, (const unsigned char*)"", 0);
                    pdf_obj* page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, 100, 100), 0, resources, contents);
                    pdf_insert_page(ctx, doc, -1, page);
                    pdf_drop_obj(ctx, page);
                    pdf_drop_obj(ctx, resources);
                    fz_drop_buffer(ctx, contents);
                }
                pages[t] = pdf_count_pages(ctx, doc);
            }
            fz_always(ctx) {
                pdf_drop_document(ctx, doc);
            }
            fz_catch(ctx) {
                pages[t] = -2;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(pages[t], t + 1);
    EXPECT_EQ(vtq::ctx(), vtq::mainContext());
}

// MuPDF allocates while it holds its allocation lock (a look-up in its store whose key comparison
// reads a cross-reference entry the table first has to make room for): the thread that holds a
// lock takes it again. Tried in a child process, which a lock waiting for itself would hold for
// ever.
TEST(EngineLibraryTest, TheThreadHoldingTheAllocationLockAllocatesUnderIt)
{
    fz_context* ctx = vtq::ctx();
    ASSERT_TRUE(ctx);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The context's own lock calls, as MuPDF makes them (fz_lock checks the order of locks
        // in a debug build of MuPDF only).
        ctx->locks.lock(ctx->locks.user, FZ_LOCK_ALLOC);
        void* p = fz_malloc_no_throw(ctx, 64);
        ctx->locks.unlock(ctx->locks.user, FZ_LOCK_ALLOC);
        fz_free(ctx, p);
        _exit(p ? 0 : 2);
    }
    int status = 0;
    pid_t ended = 0;
    for (int tenth = 0; tenth < 100 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++tenth)
        usleep(100 * 1000);
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "an allocation under the allocation lock waited for that lock";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
