#pragma once

// The segment reader: a filter stream that presents up to six byte ranges of the stream under it
// (the signed ranges of a PDF) as one continuous stream.

#include <openssl/bio.h>

inline constexpr int kMaxSegments = 6;

const BIO_METHOD* BIO_f_segments();
// pairs holds count (offset, length) pairs. More than six pairs, a negative value, or a range
// that reaches beyond 2^31 - 1 is refused and the reader keeps its ranges. Answers whether set.
bool BIO_set_segments(BIO* reader, const long long* pairs, int count);
