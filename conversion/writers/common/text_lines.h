#pragma once

// How the flowing writers keep a paragraph's lines where the source has them: a contents or index
// line whose dots lead to its page references, and a line that starts with a bullet.
//
// A leader drawn as dots reflows as words: in another face the dots of one line no longer fit it
// and wrap onto the next. A writer sets such a line as its entry, one tab to a right-aligned stop
// with a dot leader, and the references, with a line break after it.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::writers {

struct LeaderLine {
    // The entry's spans, then the references' spans; the first of those starts at one tab.
    base::TextLine line;
    size_t references = 0;  // the index of the references' first span
    float leader_left = 0;  // where the dots began on the page
    float right = 0;        // the references' right edge on the page
};

// `line` without the dots that lead from its entry to its page references (numbers, ranges or
// lower-case roman numerals); nullopt for a line without such a leader.
std::optional<LeaderLine> split_dot_leader(const base::TextLine& line);

// Where the leader lines of `text` begin the leftmost dots and end the rightmost references;
// nullopt when no line of it has a dot leader.
struct LeaderStop {
    float leader_left = 0;
    float right = 0;
};
std::optional<LeaderStop> dot_leader_stop(const base::TextObject& text);

// Whether `line` of a text whose leader lines end at `stop` is an entry without dots whose page
// reference stands flush with theirs (a part's entry set in bold above its sections' dotted ones):
// it ends there as they do, where run on it took the next entry's words onto its line.
bool ends_at_leader_stop(const base::TextLine& line, const LeaderStop& stop);

// Whether `line`'s text starts with a bullet: the line starts an item of its own, whatever room
// the line before it left.
bool starts_with_bullet(const base::TextLine& line);

// How much of its last run's text `line` keeps when it ends in a word the source broke with a
// hyphen and `next` goes on with it: a letter and a hyphen end the line (the spaces after them
// aside) and a lower-case letter starts `next`. A writer joining the two lines into one of its
// own drops the hyphen, or keeps a soft one where it was: left, it stands in the middle of the
// line wherever the reader's lines break. nullopt for any other line end (a dash between
// numbers, a word that ends the line).
std::optional<size_t> broken_word_end(const base::TextLine& line, const base::TextLine& next);

// Whether `text` is lines of their own, each set at an indent of its own, as the names of a tree
// of folders are: past the first line they start at two or more places. A hanging or first-line
// indent moves one line, or all but one, alike; one paragraph keeps those, but not these, which a
// writer sets a line at a time.
bool lines_at_own_indents(const base::TextObject& text);

// `text` cut at the ends of the paragraphs it runs together, in order: where a line the source
// ended short is followed by one set in by a first-line indent from the text's left edge, which
// the line after it (if any) steps back out to, as paragraphs set without a gap between them
// start. A text of one paragraph comes back whole. Each piece keeps the text's properties, its
// own lines and box, and ends at its last word (without the space that parted it from the text
// after it); a later piece's first line carries its indent, and only the first piece keeps the
// room above, only the last the room below.
std::vector<base::TextObject> paragraphs_of(const base::TextObject& text);

// `text` cut after each line i that `ends(i)` (the source ended it short), each piece as
// paragraphs_of gives it: the lines of a paragraph set justified, which a reader would spread
// across the measure before a line break. A text without such a line comes back whole.
std::vector<base::TextObject> ended_short(const base::TextObject& text, const std::function<bool(size_t)>& ends);

// Whether line `i` of `text` reaches the right edge its full lines end at: within half an em of
// the middle right end of the lines that run on to the next, or of the rightmost end where every
// line but the last is ended short. A line of a justified text that the layout took for short
// and reaches that edge (the indented first line of a paragraph) is full in the source: it runs
// on, as a reader sets it, where a paragraph ended after it would leave it ragged.
bool reaches_measure(const base::TextObject& text, size_t i);

// The body lines at the page's foot that stand at their places in frames: the one-line texts of
// its lowest line, in its lowest fifth and under everything else across their widths, when each
// holds the page's number (digits or a roman numeral, perhaps between dashes) or a running foot,
// which the lowest line of another of `pages` repeats at the same height (its numbers aside: a
// slide's footer beside its number). Empty otherwise. Set in the flow, they take the room a
// reader setting the text a little taller needs, and spill alone onto a page of their own.
using FootLines = std::vector<const base::PageObject*>;
FootLines foot_lines(const base::Page& page, const std::vector<base::Page>& pages);

inline bool is_foot_line(const FootLines& foot, const base::PageObject* object)
{
    return std::find(foot.begin(), foot.end(), object) != foot.end();
}

// The bottom margin that keeps the page's flow clear of a running foot, which stands in its frame
// under it: a reader setting the text a little taller carries it on to the next page, where it
// would run behind the foot's words. The page's own margin where its foot is no more than its
// number, which the text may run past.
float foot_margin(const base::Page& page, const FootLines& foot);

// Whether `column` holds something, and nothing but lines of the foot.
inline bool holds_only_foot(const base::Column& column, const FootLines& foot)
{
    const auto in_foot = [&foot](const base::PageObject& o) { return is_foot_line(foot, &o); };
    return !column.objects.empty() && std::all_of(column.objects.begin(), column.objects.end(), in_foot);
}

// Whether a band holds lines of the foot and nothing else: it has no text left to flow.
inline bool only_foot(const base::Section& band, const FootLines& foot)
{
    bool any = false;
    for (const base::Column& column : band.columns) {
        if (column.objects.empty())
            continue;
        if (!holds_only_foot(column, foot))
            return false;
        any = true;
    }
    return any;
}

// Whether two one-line texts at `r` and `q` stand side by side on one line: neither centred nor
// right-aligned, overlapping by half the lower one's height.
bool texts_beside(const base::TextObject* first, const base::Rect& r, const base::TextObject* second,
                  const base::Rect& q);
// The same for two page objects of a text kind.
bool one_line_beside(const base::PageObject& a, const base::PageObject& b);

// How many texts from `objects[k]` on stand side by side on one line (the words of a line of code
// a slide program drew one by one), none of them a line of the foot; 0 below two. A third text
// and those after it stand beside every one before them, sharing more than half of the taller
// one's height: the pieces of a formula (a numerator, the sign before the fraction's bar) share
// less of their row. Written one under the other, each piece took a line of its own.
size_t texts_in_row(const std::vector<base::PageObject>& objects, size_t k, const FootLines& foot);

// Whether `object`, written right after `before`, is a line of text that starts inside the box of
// the table `before` and reaches down past its bottom (a line of a small listing the table's
// region took in): a writer sets it at its place. In the flow under the table, which a reader
// sets taller than the source, it took a line below the page's end and a page of its own.
bool line_over_table_bottom(const base::PageObject& before, const base::PageObject& object);

// Whether `objects[k]` is one line of text in white or a colour close to it (a slide's label in
// the corner of the box drawn behind it) with nothing after it in its column but lines of the
// foot: the Word writer sets it at its place. In the flow, under text a reader sets a little
// taller, it stood off its box, unreadable on the page's white, and went on alone onto a page of
// its own.
bool light_last_line(const std::vector<base::PageObject>& objects, size_t k, const FootLines& foot);

}  // namespace nimbra::writers
