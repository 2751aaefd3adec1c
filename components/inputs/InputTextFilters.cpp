/*
 * Counts, cuts and filters text by user-perceived characters or by Unicode scalars, while the
 * caret and insertion positions follow the edit. The filters first mark each UTF-16 unit as kept
 * or dropped, then keepUnits rebuilds the text and maps both positions in one pass. Counting,
 * cutting, emoji removal and the length limit rest on boundaries, which lists the grapheme edges.
 * Positions are UTF-16 offsets, whereas limits are numbers of characters.
 */
#include "InputTextFilters.h"

#include <QApplication>
#include <QSet>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <vector>

namespace InputText {

namespace {

// The start of every character and the text's end.
std::vector<int> boundaries(const QString& text)
{
    // A text of n characters gives n + 1 offsets: "ab" gives 0, 1, 2, and an empty text just 0,
    // which makes characterCount 0.
    std::vector<int> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    result.push_back(0);
    while (finder.toNextBoundary() > 0)
        result.push_back(int(finder.position()));
    if (result.back() != text.size())
        result.push_back(int(text.size()));
    return result;
}

QSet<char32_t> scalarsOf(const QString& text)
{
    QSet<char32_t> set;
    for (char32_t c : text.toUcs4())
        set.insert(c);
    return set;
}

// Rebuilds the text from the code units `keep` says stay; positions count the kept units
// before them.
Edited keepUnits(const Edited& in, const std::vector<bool>& keep)
{
    Edited out;
    const int n = int(in.text.size());
    // The loop runs one step past the last unit so that a position at the end is mapped too.
    // Keeping the digits of "a1b2" with the caret at 3 gives "12" and caret 1, since one kept unit
    // precedes it.
    for (int i = 0; i <= n; ++i) {
        if (i == in.caret)
            out.caret = int(out.text.size());
        if (i == in.insertionStart)
            out.insertionStart = int(out.text.size());
        if (i < n && keep[size_t(i)])
            out.text.append(in.text.at(i));
    }
    return out;
}

// Calls `decide(scalar)` for each scalar and keeps both units of a surrogate pair together.
template <typename Decide>
Edited filterScalars(const Edited& in, Decide decide)
{
    std::vector<bool> keep(size_t(in.text.size()), true);
    for (int i = 0; i < in.text.size();) {
        char32_t c = in.text.at(i).unicode();
        int units = 1;
        // An unpaired surrogate fails this test and reaches decide as a value of its own.
        if (in.text.at(i).isHighSurrogate() && i + 1 < in.text.size() && in.text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(in.text.at(i), in.text.at(i + 1));
            units = 2;
        }
        const bool stays = decide(c);
        for (int k = 0; k < units; ++k)
            keep[size_t(i + k)] = stays;
        i += units;
    }
    return keepUnits(in, keep);
}

std::function<void()>& beepHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

int characterCount(const QString& text) { return int(boundaries(text).size()) - 1; }

QString firstCharacters(const QString& text, int count)
{
    if (count <= 0)
        return QString();
    const std::vector<int> b = boundaries(text);
    if (count >= int(b.size()) - 1)
        return text;
    return text.left(b[size_t(count)]);
}

Edited keepScalars(const Edited& in, const QString& allowed)
{
    const QSet<char32_t> set = scalarsOf(allowed);
    return filterScalars(in, [&](char32_t c) { return set.contains(c); });
}

Edited removeScalars(const Edited& in, const QString& forbidden)
{
    const QSet<char32_t> set = scalarsOf(forbidden);
    return filterScalars(in, [&](char32_t c) { return !set.contains(c); });
}

bool containsAnyScalar(const QString& text, const QString& set)
{
    const QSet<char32_t> scalars = scalarsOf(set);
    for (char32_t c : text.toUcs4())
        if (scalars.contains(c))
            return true;
    return false;
}

Edited removeEmojis(const Edited& in)
{
    std::vector<bool> keep(size_t(in.text.size()), true);
    const std::vector<int> b = boundaries(in.text);
    for (size_t k = 0; k + 1 < b.size(); ++k) {
        const QString character = in.text.mid(b[k], b[k + 1] - b[k]);
        const QList<uint> scalars = character.toUcs4();
        if (scalars.isEmpty())
            continue;
        const char32_t first = scalars.first();
        // The digits, # and * carry the Emoji property themselves, so without this exception plain
        // numbers would be removed.
        const bool keycapBase = first == '#' || first == '*' || (first >= '0' && first <= '9');
        // The whole cluster goes, so joiners, skin tones and variation selectors leave together
        // with their base.
        if (!keycapBase && u_hasBinaryProperty(UChar32(first), UCHAR_EMOJI))
            for (int i = b[k]; i < b[k + 1]; ++i)
                keep[size_t(i)] = false;
    }
    return keepUnits(in, keep);
}

Edited limitInsertion(const Edited& in, int maxCount)
{
    if (characterCount(in.text) <= maxCount)
        return in;
    // Out-of-range positions are clamped to a valid slice; a caret before the insertion start
    // counts as an empty insertion.
    const int start = qBound(0, in.insertionStart, int(in.text.size()));
    const int end = qBound(start, in.caret, int(in.text.size()));
    const QString before = in.text.left(start);
    const QString inserted = in.text.mid(start, end - start);
    const QString after = in.text.mid(end);
    // Takes one more inserted character at a time while the whole still fits.
    const std::vector<int> b = boundaries(inserted);
    int kept = 0;
    for (size_t k = 1; k < b.size(); ++k) {
        // The joined text is recounted each time because an inserted piece can merge with its
        // neighbours, as a combining accent does. Inserting "xyz" after the "a" of "ab" with a
        // limit of 4 keeps "xy": the text becomes "axyb" and the caret 3.
        if (characterCount(before + inserted.left(b[k]) + after) > maxCount)
            break;
        kept = b[k];
    }
    Edited out;
    out.text = before + inserted.left(kept) + after;
    out.insertionStart = start;
    out.caret = start + kept;
    return out;
}

void beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void setBeepHook(std::function<void()> hook) { beepHook() = std::move(hook); }

}  // namespace InputText
