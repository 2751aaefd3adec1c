/*
 * Presents several byte ranges of the stream beneath as one continuous stream, in the form of an
 * OpenSSL filter BIO. Each reader carries its own ranges and position: BIO_set_segments stores the
 * ranges, the read and ctrl callbacks move the position. The stream beneath must support seeking,
 * because reading jumps to the start of each range.
 */
#include "signature/yopenssl/bf_segments.h"

#include <cstdint>
#include <limits>
#include <mutex>

namespace {

struct Segments {
    long long offset[kMaxSegments] = {};
    long long length[kMaxSegments] = {};
    int count = 0;
    int current = 0;
    long long inner = 0;  // offset inside the current range
};

constexpr long long kLargestOffset = std::numeric_limits<int32_t>::max();

Segments* segmentsOf(BIO* b) { return static_cast<Segments*>(BIO_get_data(b)); }

// Moves the position to `pos` bytes into the ranges; past their end it stands at the end.
void placeAt(Segments& s, long long pos)
{
    // Whole ranges are subtracted until the rest falls inside one. With lengths 100 and 50,
    // position 120 becomes range 1, inner 20, while 150 ends with current equal to count.
    s.current = 0;
    s.inner = 0;
    for (; s.current < s.count; ++s.current) {
        if (pos < s.length[s.current]) {
            s.inner = pos;
            return;
        }
        pos -= s.length[s.current];
    }
}

int bsegs_read(BIO* b, char* out, int outl)
{
    Segments* s = segmentsOf(b);
    BIO* next = BIO_next(b);
    if (s == nullptr || next == nullptr || out == nullptr || outl <= 0)
        return 0;
    BIO_clear_retry_flags(b);
    int delivered = 0;
    while (delivered < outl && s->current < s->count) {
        long long want = s->length[s->current] - s->inner;
        if (want > outl - delivered)
            want = outl - delivered;
        // Reached when the range is used up or empty, since the buffer still has room here.
        if (want <= 0) {
            ++s->current;
            s->inner = 0;
            continue;
        }
        // Seeking happens only where a range begins; later reads rely on the stream still standing
        // where the previous one stopped.
        if (s->inner == 0 && BIO_seek(next, s->offset[s->current]) < 0)
            break;
        const int got = BIO_read(next, out + delivered, static_cast<int>(want));
        if (got <= 0)
            break;
        delivered += got;
        s->inner += got;
        // A short read ends the call; inner keeps the place for the next one.
        if (got < want)
            break;
    }
    return delivered;
}

long bsegs_ctrl(BIO* b, int cmd, long num, void* ptr)
{
    Segments* s = segmentsOf(b);
    BIO* next = BIO_next(b);
    if (s == nullptr || next == nullptr)
        return 0;
    // Only a seek or a reset moves the position; every other request (pending, EOF, flush, ...)
    // leaves it where it is, so that a digest asking for pending bytes does not rewind.
    if (cmd == BIO_C_FILE_SEEK) {
        placeAt(*s, num < 0 ? 0 : num);
        // At the start of a range the next read seeks by itself; inside one it does not, so the
        // stream is moved here.
        if (s->current >= s->count || s->inner == 0)
            return 0;
        return BIO_seek(next, s->offset[s->current] + s->inner) < 0 ? -1 : 0;
    }
    if (cmd == BIO_CTRL_RESET)
        placeAt(*s, 0);
    return BIO_ctrl(next, cmd, num, ptr);
}

long bsegs_callback_ctrl(BIO* b, int cmd, BIO_info_cb* fp)
{
    BIO* next = BIO_next(b);
    return next == nullptr ? 0 : BIO_callback_ctrl(next, cmd, fp);
}

int bsegs_new(BIO* b)
{
    BIO_set_data(b, new Segments);
    BIO_set_init(b, 1);
    return 1;
}

// The stream under the reader is released with the chain (BIO_free_all), not here: freeing it
// here as well would free it twice.
int bsegs_free(BIO* b)
{
    if (b == nullptr)
        return 0;
    delete segmentsOf(b);
    BIO_set_data(b, nullptr);
    BIO_set_init(b, 0);
    return 1;
}

}  // namespace

namespace {
int g_segmentsType = 0;
}

const BIO_METHOD* BIO_f_segments()
{
    static BIO_METHOD* method = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        g_segmentsType = BIO_get_new_index() | BIO_TYPE_FILTER;
        method = BIO_meth_new(g_segmentsType, "segment reader");
        BIO_meth_set_read(method, bsegs_read);
        BIO_meth_set_ctrl(method, bsegs_ctrl);
        BIO_meth_set_create(method, bsegs_new);
        BIO_meth_set_destroy(method, bsegs_free);
        BIO_meth_set_callback_ctrl(method, bsegs_callback_ctrl);
    });
    return method;
}

bool BIO_set_segments(BIO* reader, const long long* pairs, int count)
{
    // Calling BIO_f_segments first ensures g_segmentsType is set; the type match then makes the
    // cast in segmentsOf valid.
    if (reader == nullptr || BIO_f_segments() == nullptr || BIO_method_type(reader) != g_segmentsType)
        return false;
    Segments* s = segmentsOf(reader);
    if (s == nullptr || pairs == nullptr || count < 0 || count > kMaxSegments)
        return false;
    // All pairs are checked before any is stored, so a refusal cannot leave old and new ranges
    // mixed.
    for (int i = 0; i < count; ++i) {
        const long long offset = pairs[2 * i];
        const long long length = pairs[2 * i + 1];
        // Subtracting avoids overflow in offset + length: offset 2147483000 allows lengths up to
        // 647.
        if (offset < 0 || length < 0 || offset > kLargestOffset || length > kLargestOffset - offset)
            return false;
    }
    for (int i = 0; i < count; ++i) {
        s->offset[i] = pairs[2 * i];
        s->length[i] = pairs[2 * i + 1];
    }
    s->count = count;
    return true;
}
