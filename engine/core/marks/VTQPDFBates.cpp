/*
 * Stamps running numbers on pages by specialising the header and footer mark. Loading, clearing
 * and drawing go to the base class helpers under the kind "Bates", while the maker supplies its
 * own mark name and its own rule for expanding tokens. FormatString picks between the two token
 * rules, and FormatStringR2 turns each token into prefix, padded number and suffix for one page.
 */
#include "core/marks/VTQPDFBates.h"

#include "core/document/VTQLibrary.h"
#include "core/marks/VTQPDFDocumentMarks.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A plain comparison, free of locale and of trouble with negative char values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A field's leading decimal number (what follows it is ignored); 0 without digits.
int64_t leadingNumber(const std::string& field)
{
    int64_t value = 0;
    for (char c : field) {
        if (!isDigit(c))
            break;
        // Further digits are ignored once the value reaches 2^40, so the result stays far below
        // the int64 limit. "007x" gives 7.
        if (value < (int64_t(1) << 40))
            value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool VTQPDFBates::Load() { return loadKinds({"Bates"}); }

bool VTQPDFBates::Clear(bool allPages) { return clearKinds(allPages, {"Bates"}); }

bool VTQPDFBates::Update()
{
    if (loaded)
        Clear(false);
    return CreateBates();
}

bool VTQPDFBates::CreateBates()
{
    VTQPDFBatesMaker maker(document, this);
    return createWith(maker);
}

void VTQPDFBatesMaker::GeneratePieceInfo(pdf_obj* piece, pdf_obj* settings)
{
    char* now = VTQGetCurrentTime();
    vtq::marks::GeneratePieceInfo(m_document, piece, "Bates", now, settings);
    std::free(now);
}

std::string VTQPDFBatesMaker::FormatString(const char* text, int pageIndex)
{
    // The order matters: AsBates is only used once IsBates has answered true.
    if (owner->IsBates() && owner->AsBates()->useBatesTokens == 1)
        return FormatStringR2(text, pageIndex);
    return FormatStringR1(text, pageIndex);
}

std::string VTQPDFBatesMaker::FormatStringR1(const char* text, int pageIndex)
{
    return ReplaceNumberedTokens(text, pageIndex, 0);
}

std::string VTQPDFBatesMaker::FormatStringR2(const char* text, int pageIndex)
{
    const std::string in = text ? text : "";
    const size_t n = in.size();
    // For each place, the next "#" at or after it, and the start of the last ">>" that ends at
    // or before it: a token's end is then found without searching, however long the text.
    std::vector<size_t> nextHash(n + 1, n);
    // Filled from the end, with n meaning that no "#" follows. "a#b" gives 1, 1, 3, 3.
    for (size_t i = n; i-- > 0;)
        nextHash[i] = in[i] == '#' ? i : nextHash[i + 1];
    std::vector<long long> lastClose(n + 1, -1);
    for (size_t k = 2; k <= n; ++k)
        lastClose[k] = (in[k - 2] == '>' && in[k - 1] == '>') ? (long long)(k - 2) : lastClose[k - 1];

    std::string out;
    size_t i = 0;
    while (i < n) {
        // <<#digits#digits, then up to two more "#"-led fields, then >>, as far as it reaches.
        size_t end = 0;
        // compare stops at the end of the string, so a short tail is no problem.
        if (in.compare(i, 3, "<<#") == 0) {
            size_t at = i + 3;
            const size_t firstDigits = at;
            while (at < n && isDigit(in[at]))
                ++at;
            if (at > firstDigits && at < n && in[at] == '#') {
                const size_t second = ++at;
                while (at < n && isDigit(in[at]))
                    ++at;
                if (at > second) {
                    const size_t from = at < n && in[at] == '#' ? at + 1 : at;
                    const size_t hash = nextHash[from];
                    if (hash < n) {
                        // `hash` opens the last field, so the token runs to the last ">>" before
                        // another "#". In "<<#6#1#A#B>>" hash is 8, close is 10 and end is 12.
                        const size_t after = nextHash[hash + 1];
                        const long long close = lastClose[after];
                        if (close > (long long)hash)
                            end = size_t(close) + 2;
                    }
                    // No close was found after that "#", so a shorter token ending before it is
                    // tried, such as "<<#6#1>>".
                    if (!end) {
                        const long long close = lastClose[hash];
                        if (close >= (long long)from)
                            end = size_t(close) + 2;
                    }
                }
            }
        }
        // No token starts here: one character is copied as it is and the scan moves on by one.
        if (!end) {
            out += in[i++];
            continue;
        }
        // The body begins with "#", so fields[0] is empty and the digit count sits in fields[1].
        const std::string body = in.substr(i + 2, end - i - 4);
        std::vector<std::string> fields;
        size_t pos = 0;
        for (;;) {
            const size_t hash = body.find('#', pos);
            fields.push_back(body.substr(pos, hash == std::string::npos ? std::string::npos : hash - pos));
            if (hash == std::string::npos)
                break;
            pos = hash + 1;
        }
        const int64_t digits = fields.size() > 1 ? leadingNumber(fields[1]) : 0;
        const int64_t start = fields.size() > 2 ? leadingNumber(fields[2]) : 0;
        std::string number = std::to_string(start + pageIndex + owner->pageOffset);
        // Limits how many zeros a text can ask for; a number longer than the width is not cut.
        // Width 6, start 1, page index 4 and offset 0 give "000005".
        const size_t pad = size_t(std::min<int64_t>(digits, kMaxNumberWidth));
        if (pad > number.size())
            number.insert(0, pad - number.size(), '0');
        out += (fields.size() > 3 ? fields[3] : "") + number + (fields.size() > 4 ? fields[4] : "");
        // Scanning resumes after the token, so prefix and suffix are not expanded again.
        i = end;
    }
    return out;
}
