#pragma once

// List-marker recognition: finds the number, letter, numeral or bullet that opens a line of text,
// with its numbering format, value and Word-style level text, and removes it from a page-model
// line. Everything works on the UTF-8 bytes of a line; every offset is a byte offset into the
// text that buildLineUtf8 makes of the line. Page text never reaches std::regex: the ASCII
// marker patterns are small hand-written matchers.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::utils {

using nimbra::base::LevelNumFmt;

struct NumberingOptions {
    bool allow_all_formats = true;
    std::unordered_set<LevelNumFmt> allowed_formats;
    bool build_template = false;
    std::string delimiters;  // empty: the built-in delimiter set
    bool normalize_delimiters = true;
    bool keep_space = false;
    std::string extra_bullets = "•·▪◦–—*◉◎○●♦■▫✦✧→»›‣⁃※❖❥➤➔➣➢▶▷▸▹►▻";
    bool bullets_at_line_start = true;
    bool allow_bracketed_bullets = true;
    bool two_pass = true;
    bool disambiguate_roman = true;
    int roman_window = 4;
    int roman_lookahead = 1;
    int max_single_letter_roman = 20;
    int roman_value_tolerance = 5;
    bool require_sequence = true;
    bool allow_hex = false;
    bool reject_cjk_numeral_in_word = true;
    bool require_delimiter_at_line_start = true;
    bool check_after_bracket = true;
};

// Finds the leftmost match of a marker pattern in `text` at or after `from`; on success sets
// [start, end) and returns true. Behaves as a regular-expression search of `pattern` would.
using MarkerMatcher = bool (*)(const std::string& text, size_t from, size_t& start, size_t& end);

struct PatternSpec {
    LevelNumFmt fmt = LevelNumFmt::none;
    MarkerMatcher match = nullptr;
    int priority = 0;
    std::function<bool(const std::string&)> validator;  // empty: every match is accepted
    const char* pattern = "";  // the expression the matcher implements
};

struct Candidate {
    LevelNumFmt fmt = LevelNumFmt::none;
    size_t start = 0;
    size_t end = 0;
    int priority = 0;
    std::string token;
    bool strip_suffix = false;
    int value = -1;
};

// Best first: smaller start, higher priority, longer span, smaller format value.
bool candidateBefore(const Candidate& a, const Candidate& b);

struct TwoPassLineCands {
    std::vector<Candidate> cands;
};

struct MatchResult {
    bool matched = false;
    LevelNumFmt fmt = LevelNumFmt::none;
    std::string token;
    std::string level_text;
    int value = 0;
    std::string rest;
    int start = -1;
    int end = -1;
    int content_start = -1;
};

struct ListLineProcessResult {
    MatchResult match;
    float marker_right = 0;
    std::string line_text;
    std::string text;
    nimbra::base::Style style;
    bool has_style = false;

    // Two results are equal when their markers agree in kind, format and level text.
    bool operator==(const ListLineProcessResult& other) const;
};

// Token values.
int parseTokenValue(LevelNumFmt fmt, const std::string& token);
bool parseDottedDecimalSegments(const std::string& token, std::vector<int>& levels);
bool isValidUpperRoman(const std::string& token);
bool isValidLowerRoman(const std::string& token);
bool isHexMarkerToken(const std::string& token);

// Candidates of one line.
std::vector<PatternSpec> buildPatterns(const NumberingOptions* options);
void collectMultibyteTokens(const std::string& text, std::vector<Candidate>& out, const NumberingOptions* options);
void collectEnglishWordTokens(const std::string& line, std::vector<Candidate>& out);
void collectAllCandidatesRaw(const std::string& line, const NumberingOptions* options, std::vector<Candidate>& out);
void skipSpaces(const std::string& line, size_t& pos);
bool isFullWidthDigitAt(const std::string& line, size_t pos, int* value = nullptr);
bool shouldConsiderDottedAtLineStart(const std::string& line, size_t start, size_t end);
bool startsWithAnyUnit(const std::string& text);

// A candidate made into the line's match.
MatchResult finalizeMatch(const std::string& line, Candidate cand, const NumberingOptions* options);

// Batch detection.
void filterRequireSequencePerLineTwoPass(const std::vector<std::string>& lines, const NumberingOptions& options,
                                         std::vector<TwoPassLineCands>& cands);
int classifyRescueKind(const MatchResult& result);
std::vector<MatchResult> detectBatchTwoPass(const std::vector<std::string>& lines, const NumberingOptions* options);
std::vector<MatchResult> detectBatch(const std::vector<std::string>& lines, const NumberingOptions* options);
MatchResult detectListNumbering(const std::string& line, const NumberingOptions* options);

// Page-model lines.
std::string buildLineUtf8(const nimbra::base::TextLine& line);
float removeListPrefixWithMatcher(nimbra::base::TextLine& line, const MatchResult& match);
float adaptAndRemoveListPrefix(nimbra::base::TextLine& line);
ListLineProcessResult processListLine(nimbra::base::TextLine& line, const NumberingOptions* options, bool remove);

}  // namespace nimbra::utils
