#pragma once

// How near a text's reading order is to an expected one. The text is first turned into the
// positions its items have in the expected sequence; the figures then compare that list with the
// rising one.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orlo::test {

// A page of labelled boxes as a periodic table draws them: `rows` x `columns` boxes 46 points
// wide, 62 high, each a number at its top left, a symbol in a larger type and a name under it,
// framed when `ruled`. Box k's labels are numbered 3k, 3k + 1 and 3k + 2 in reading order (box by
// box, row by row); as a charting program draws, the page holds them layer by layer (frames,
// symbols, numbers, names), each layer column by column, so the order of the content is no help.
// LaTeX source for pdflatex.
inline std::string labelledBoxesTex(int rows, int columns, bool ruled)
{
    std::string tex = "\\documentclass{article}\\usepackage[margin=1.5cm]{geometry}\\pagestyle{empty}"
                      "\\setlength{\\unitlength}{1pt}\\begin{document}\\noindent\\begin{picture}(" +
                      std::to_string(50 * columns) + "," + std::to_string(68 * rows) + ")\n";
    const auto at = [](int x, int y) { return "\\put(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
    for (int layer = ruled ? 0 : 1; layer < 4; ++layer)
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                const int k = r * columns + c, x = c * 50, y = 68 * (rows - 1 - r);
                const std::string n = std::to_string(3 * k + (layer == 2 ? 0 : layer == 1 ? 1 : 2));
                if (layer == 0)
                    tex += at(x, y) + "{\\framebox(46,62){}}\n";
                else if (layer == 1)
                    tex += at(x, y + 22) + "{\\makebox(46,20)[c]{\\Large Sy" + n + "}}\n";
                else if (layer == 2)
                    tex += at(x + 3, y + 52) + "{\\scriptsize n" + n + "}\n";
                else
                    tex += at(x, y + 4) + "{\\makebox(46,10)[c]{\\tiny name" + n + "}}\n";
            }
    return tex + "\\end{picture}\n\\end{document}\n";
}

// The numbers that end the words of `text` made of letters then digits ("Sy12" gives 12), in the
// order they stand: the labels of a fixture numbered in the order they are meant to be read.
inline std::vector<int> labelNumbers(const std::string& text)
{
    std::vector<int> numbers;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        size_t k = 0;
        while (k < word.size() && std::isalpha(static_cast<unsigned char>(word[k])))
            ++k;
        if (k == 0 || k == word.size() || !std::isdigit(static_cast<unsigned char>(word[k])))
            continue;
        numbers.push_back(std::atoi(word.c_str() + k));
    }
    return numbers;
}

// The words of `text` in lower case with everything but letters and digits taken out; words left
// shorter than two characters are dropped.
inline std::vector<std::string> plainWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        std::string kept;
        for (unsigned char c : word)
            if (std::isalnum(c))
                kept += char(std::tolower(c));
        if (kept.size() >= 2)
            words.push_back(std::move(kept));
    }
    return words;
}

// For each word of `words` found in `reference`, the position of its match there: the k-th time a
// word is met, its k-th place in the reference. Words met more often than there are left out.
inline std::vector<int> referencePositions(const std::vector<std::string>& reference,
                                           const std::vector<std::string>& words)
{
    std::map<std::string, std::vector<int>> places;
    for (size_t k = 0; k < reference.size(); ++k)
        places[reference[k]].push_back(int(k));
    std::map<std::string, size_t> used;
    std::vector<int> positions;
    for (const std::string& word : words) {
        const auto found = places.find(word);
        if (found == places.end())
            continue;
        size_t& next = used[word];
        if (next < found->second.size())
            positions.push_back(found->second[next++]);
    }
    return positions;
}

// Kendall's tau of `positions` against their rising order: 1 in order, -1 reversed, about 0 at
// random. Ties count as neither. Inversions are counted by a merge sort, so long texts are cheap.
inline double kendallTau(std::vector<int> positions)
{
    const size_t n = positions.size();
    if (n < 2)
        return 1.0;
    std::vector<int> merged(n);
    long long inversions = 0, ties = 0;
    {
        std::vector<int> sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        for (size_t k = 0; k < n;) {
            size_t end = k;
            while (end < n && sorted[end] == sorted[k])
                ++end;
            ties += (long long)((end - k) * (end - k - 1) / 2);
            k = end;
        }
    }
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) {
                if (positions[b] < positions[a]) {
                    inversions += (long long)(mid - a);
                    merged[out++] = positions[b++];
                } else {
                    merged[out++] = positions[a++];
                }
            }
            while (a < mid)
                merged[out++] = positions[a++];
            while (b < hi)
                merged[out++] = positions[b++];
        }
        positions.swap(merged);
    }
    const double pairs = double(n) * double(n - 1) / 2 - double(ties);
    return pairs <= 0 ? 1.0 : (pairs - 2.0 * double(inversions)) / pairs;
}

// The share of neighbouring items of `positions` that are neighbours in the expected order too:
// the next one stands after the current one, at most `reach` places on (1 asks for the very next;
// a little more forgives a word the text dropped).
inline double adjacentShare(const std::vector<int>& positions, int reach = 1)
{
    if (positions.size() < 2)
        return 1.0;
    size_t kept = 0;
    for (size_t k = 1; k < positions.size(); ++k) {
        const int step = positions[k] - positions[k - 1];
        if (step >= 1 && step <= reach)
            ++kept;
    }
    return double(kept) / double(positions.size() - 1);
}

}  // namespace orlo::test
