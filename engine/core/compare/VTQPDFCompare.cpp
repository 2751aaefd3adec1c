#include "core/compare/VTQPDFCompare.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQRichText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/marks/VTQPDFDocumentMarks.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <unordered_map>

using vtqpdfcompareresult::compare_result;

namespace {

// The author of the highlights a compare adds to its pages, by which a later compare knows them.
constexpr const char* kHighlightAuthor = "Vexoworks";

struct WordInfo {
    int pageIndex = 0;
    int colorSum = 0;
    double fontSize = 0;
    std::string fontName;
    std::string key;
    uint32_t fill[4] = {0, 0, 0, 0};
    FS_RECTF rect;
    int16_t rotation = 0;
};

struct ImageInfo {
    int pageIndex = 0;
    std::string fingerprint;
    FS_RECTF rect;
};

FS_RECTF toRect(const fz_rect& r) { return FS_RECTF{r.x0, r.y1, r.x1, r.y0}; }

bool overlapStrictly(const FS_RECTF& a, const FS_RECTF& b)
{
    return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
}

// Whether a new item belongs before an earlier one in reading order.
bool before(const FS_RECTF& n, const FS_RECTF& e)
{
    if (overlapStrictly(n, e))
        return n.top > e.top;
    const float nc = (n.top + n.bottom) / 2, ec = (e.top + e.bottom) / 2;
    if (std::fabs(nc - ec) < 0.5f && (n.left + n.right) / 2 < (e.left + e.right) / 2)
        return true;
    return e.top <= n.bottom;
}

template <typename T, typename RectOf>
void insertInReadingOrder(std::vector<T>& list, T item, RectOf rectOf)
{
    list.push_back(std::move(item));
    for (size_t i = list.size() - 1; i > 0 && before(rectOf(list[i]), rectOf(list[i - 1])); --i)
        std::swap(list[i], list[i - 1]);
}

bool close(const FS_RECTF& x, const FS_RECTF& y)
{
    if (std::fabs(x.left - y.left) < 1.1f && std::fabs(x.right - y.right) < 1.1f && std::fabs(x.top - y.top) < 1.1f &&
        std::fabs(x.bottom - y.bottom) < 1.1f)
        return true;
    return (std::fabs(x.right - y.left) < 10 || std::fabs(x.left - y.right) < 10) &&
           std::max(x.bottom, y.bottom) <= std::min(x.top, y.top);
}

FS_RECTF unite(const FS_RECTF& a, const FS_RECTF& b)
{
    return FS_RECTF{std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool samePlace(const FS_RECTF& a, const FS_RECTF& b)
{
    return std::fabs(a.left - b.left) < 1.1f && std::fabs(a.right - b.right) < 1.1f && std::fabs(a.top - b.top) < 1.1f &&
           std::fabs(a.bottom - b.bottom) < 1.1f;
}

bool separator(uint32_t u, const fz_rect& box)
{
    return u <= 32 || (u >= 127 && u <= 159) || std::fabs((box.y1 - box.y0) * (box.x1 - box.x0)) < 2;
}

bool latin(uint32_t u) { return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'); }

std::string fontNameOf(const VTQTextObject* text)
{
    if (!text || !text->font || !text->font->font)
        return {};
    const std::string raw = fz_font_name(vtq::ctx(), text->font->font);
    size_t from = raw.size() >= 7 && raw[6] == '+' ? 7 : 0;
    std::string name;
    for (size_t i = from; i < raw.size(); ++i) {
        name += raw[i];
        if (name == "font")
            break;
    }
    return name;
}

void fillOf(const VTQTextObject* text, uint32_t out[4])
{
    const unsigned rgb = text ? text->graphState.fill.rgb() : 0;
    out[0] = (rgb >> 16) & 0xFF;
    out[1] = (rgb >> 8) & 0xFF;
    out[2] = rgb & 0xFF;
    out[3] = text ? uint32_t(std::clamp(text->graphState.fillAlpha, 0.0f, 1.0f) * 255) : 255;
}

// The word's characters as decimal UTF-16 units, each followed by a blank.
std::string unicodeKey(const VTQPDFTextPage& text, int first, int count)
{
    count = std::min(count, 511);
    std::vector<unsigned short> buffer(size_t(count) + 1);
    const int written = text.GetText(_VTQ_RANGE{first, count}, buffer.data());
    std::string key;
    for (int i = 0; i < written && i < count; ++i) {
        const unsigned short u = buffer[size_t(i)];
        if (u <= 32 || (u >= 127 && u <= 159))
            continue;
        key += std::to_string(u) + " ";
    }
    return key;
}

std::vector<WordInfo> pageWords(VTQPDFPage& page, int pageIndex)
{
    std::vector<WordInfo> words;
    page.ParseContent();
    VTQPDFTextPage text(&page);
    const int count = text.GetCountChars();
    WordInfo word;
    int first = -1;
    bool digitWord = false;
    auto flush = [&](int end) {
        if (first >= 0) {
            word.key = unicodeKey(text, first, end - first);
            if (!word.key.empty())
                insertInReadingOrder(words, word, [](const WordInfo& w) { return w.rect; });
        }
        first = -1;
    };
    for (int i = 0; i < count; ++i) {
        const VTQTextPageChar* ch = text.GetCharInfo(i);
        if (!ch)
            continue;
        const fz_rect box = ch->charBox;
        const uint32_t u = ch->unicode;
        if (separator(u, box)) {
            flush(i);
            continue;
        }
        if (first < 0) {
            first = i;
            word = WordInfo();
            word.pageIndex = pageIndex;
            word.rect = toRect(box);
            word.fontSize = ch->textObject ? ch->textObject->textState.size : 0;
            fillOf(ch->textObject, word.fill);
            word.fontName = fontNameOf(ch->textObject);
            digitWord = u >= '0' && u <= '9';
        } else {
            uint32_t c[4];
            fillOf(ch->textObject, c);
            word.colorSum += int(c[0] + c[1] + c[2] + c[3]);
            word.rect = unite(word.rect, toRect(box));
        }
        if (i == count - 1) {
            flush(i + 1);
            break;
        }
        if (latin(u))
            continue;
        if (digitWord && ((u >= 0x21 && u <= 0x7E) || u == 0xD7 || u == 0xF7 || (u >= 0xA0 && u <= 0xBF)))
            continue;
        if (first < i) {
            flush(i);  // the word's rectangle already covers this character
            first = i;
            word.rect = toRect(box);
            word.colorSum = 0;
            word.fontSize = ch->textObject ? ch->textObject->textState.size : 0;
            fillOf(ch->textObject, word.fill);
            word.fontName = fontNameOf(ch->textObject);
        }
        flush(i + 1);
    }
    flush(count);

    // The size and turn of each word from the first top-level text object over it.
    struct TextObj {
        fz_matrix m;
        FS_RECTF rect;
    };
    std::vector<TextObj> objects;
    for (const auto& object : page.GetObjects())
        if (object->type() == VTQPageObjectText && object->bounds.x0 != object->bounds.x1) {
            const auto& t = static_cast<const VTQTextObject&>(*object);
            insertInReadingOrder(objects, TextObj{fz_concat(t.textMatrix, t.matrix), toRect(object->bounds)},
                                 [](const TextObj& o) { return o.rect; });
        }
    for (WordInfo& w : words)
        for (const TextObj& o : objects)
            if (overlapStrictly(o.rect, w.rect)) {
                w.fontSize *= o.m.a;
                int degrees = int(std::lround(std::atan2(o.m.b, o.m.a) * 180 / M_PI)) % 360;
                w.rotation = int16_t(degrees < 0 ? degrees + 360 : degrees);
                break;
            }
    return words;
}

bool sameFont(const WordInfo& a, const WordInfo& b)
{
    if (a.key != b.key || std::fabs(a.fontSize - b.fontSize) >= 1 || a.fontName != b.fontName || a.rotation != b.rotation)
        return false;
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a.fill[i]) - int(b.fill[i])) > 9)
            return false;
    return true;
}

compare_result make(int type, int oldIndex, int newIndex, const FS_RECTF& o, const FS_RECTF& n)
{
    compare_result r;
    r.type = type;
    r.oldPageIndex = oldIndex;
    r.newPageIndex = newIndex;
    r.oldRect = o;
    r.newRect = n;
    return r;
}

FS_RECTF edge(const FS_RECTF& r) { return FS_RECTF{r.left, r.top, r.left, r.bottom}; }

// The edit-distance table of two sequences of n and m items, row by row, (n + 1) × (m + 1).
template <typename Equal>
std::vector<int> editTable(size_t n, size_t m, Equal equal)
{
    std::vector<int> D((n + 1) * (m + 1));
    auto at = [&](size_t i, size_t j) -> int& { return D[i * (m + 1) + j]; };
    for (size_t i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (size_t j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            at(i, j) = equal(i - 1, j - 1) ? at(i - 1, j - 1) : 1 + std::min({at(i - 1, j), at(i - 1, j - 1), at(i, j - 1)});
    return D;
}

// Word alignment by edit distance on the keys, walked back from the end.
void alignWords(const std::vector<WordInfo>& o, const std::vector<WordInfo>& w, size_t o0, size_t o1, size_t w0,
                size_t w1, int oldIndex, int newIndex, std::vector<compare_result>& out)
{
    const size_t n = o1 - o0, m = w1 - w0;
    std::vector<int> D = editTable(n, m, [&](size_t i, size_t j) { return o[o0 + i].key == w[w0 + j].key; });
    auto at = [&](size_t i, size_t j) -> int& { return D[i * (m + 1) + j]; };
    size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (j == 0) {
            const FS_RECTF newEdge = m ? edge(w[w0].rect) : edge(o[o0 + i - 1].rect);
            out.push_back(make(1, oldIndex, newIndex, o[o0 + i - 1].rect, newEdge));
            --i;
        } else if (i == 0) {
            const FS_RECTF oldEdge = n ? edge(o[o0].rect) : edge(w[w0 + j - 1].rect);
            out.push_back(make(2, oldIndex, newIndex, oldEdge, w[w0 + j - 1].rect));
            --j;
        } else {
            const WordInfo& a = o[o0 + i - 1];
            const WordInfo& b = w[w0 + j - 1];
            if (a.key == b.key) {
                if (!(sameFont(a, b) && a.colorSum == b.colorSum))
                    out.push_back(make(3, oldIndex, newIndex, a.rect, b.rect));
                --i;
                --j;
                continue;
            }
            const int v = std::min({at(i, j - 1), at(i - 1, j - 1), at(i - 1, j)});
            if (at(i - 1, j - 1) == v) {
                out.push_back(make(3, oldIndex, newIndex, a.rect, b.rect));
                --i;
                --j;
            } else if (at(i, j - 1) == v) {
                out.push_back(make(2, oldIndex, newIndex, a.rect, b.rect));
                --j;
            } else {
                out.push_back(make(1, oldIndex, newIndex, a.rect, b.rect));
                --i;
            }
        }
    }
}

// Lines of consecutive words in reading order whose vertical centres lie within half a height.
std::vector<std::pair<size_t, size_t>> lines(const std::vector<WordInfo>& words, size_t from, size_t to)
{
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = from; i < to;) {
        size_t j = i + 1;
        const float centre = (words[i].rect.top + words[i].rect.bottom) / 2;
        const float half = std::max(1.0f, (words[i].rect.top - words[i].rect.bottom) / 2);
        while (j < to && std::fabs((words[j].rect.top + words[j].rect.bottom) / 2 - centre) < half)
            ++j;
        out.emplace_back(i, j);
        i = j;
    }
    return out;
}

// Past the table budget: lines are aligned by their keys first, and words only within each pair
// of differing lines that fits the budget (a pair that does not is one replacement).
void alignByLines(const std::vector<WordInfo>& o, const std::vector<WordInfo>& w, size_t o0, size_t o1, size_t w0,
                  size_t w1, int oldIndex, int newIndex, std::vector<compare_result>& out)
{
    const auto ol = lines(o, o0, o1), wl = lines(w, w0, w1);
    auto key = [](const std::vector<WordInfo>& words, std::pair<size_t, size_t> line) {
        std::string k;
        for (size_t i = line.first; i < line.second; ++i)
            k += words[i].key + "|";
        return k;
    };
    auto span = [](const std::vector<WordInfo>& words, std::pair<size_t, size_t> line) {
        FS_RECTF r = words[line.first].rect;
        for (size_t i = line.first + 1; i < line.second; ++i)
            r = unite(r, words[i].rect);
        return r;
    };
    std::vector<std::string> ok, wk;
    for (auto l : ol)
        ok.push_back(key(o, l));
    for (auto l : wl)
        wk.push_back(key(w, l));
    const size_t n = ol.size(), m = wl.size();
    if ((n + 1) * (m + 1) > VTQPDFCompare::kMaxTableCells) {
        // Even the lines are too many: one replacement of everything that is left.
        out.push_back(make(3, oldIndex, newIndex, span(o, {o0, o1}), span(w, {w0, w1})));
        return;
    }
    std::vector<int> D = editTable(n, m, [&](size_t i, size_t j) { return ok[i] == wk[j]; });
    auto at = [&](size_t i, size_t j) -> int& { return D[i * (m + 1) + j]; };
    size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (j == 0 || (i > 0 && j > 0 && ok[i - 1] != wk[j - 1] && at(i - 1, j) + 1 == at(i, j) &&
                       at(i - 1, j - 1) + 1 != at(i, j) && at(i, j - 1) + 1 != at(i, j))) {
            for (size_t k = ol[i - 1].second; k-- > ol[i - 1].first;)
                out.push_back(make(1, oldIndex, newIndex, o[k].rect, edge(m ? w[w0].rect : o[k].rect)));
            --i;
        } else if (i == 0 || (ok[i - 1] != wk[j - 1] && at(i, j - 1) + 1 == at(i, j) && at(i - 1, j - 1) + 1 != at(i, j))) {
            for (size_t k = wl[j - 1].second; k-- > wl[j - 1].first;)
                out.push_back(make(2, oldIndex, newIndex, edge(n ? o[o0].rect : w[k].rect), w[k].rect));
            --j;
        } else {
            const auto a = ol[i - 1], b = wl[j - 1];
            if ((a.second - a.first + 1) * (b.second - b.first + 1) <= VTQPDFCompare::kMaxTableCells)
                alignWords(o, w, a.first, a.second, b.first, b.second, oldIndex, newIndex, out);
            else
                out.push_back(make(3, oldIndex, newIndex, span(o, a), span(w, b)));
            --i;
            --j;
        }
    }
}

void mergeSameType(std::vector<compare_result>& results, int kind)
{
    std::vector<bool> removed(results.size(), false);
    for (size_t k = 0; k + 1 < results.size(); ++k) {
        compare_result& a = results[k];
        compare_result& b = results[k + 1];
        if (a.type != kind || b.type != kind)
            continue;
        if (close(a.oldRect, b.oldRect) && close(a.newRect, b.newRect)) {
            b.oldRect = unite(a.oldRect, b.oldRect);
            b.newRect = unite(a.newRect, b.newRect);
            removed[k] = true;
        } else if (kind == 1 && close(a.oldRect, b.oldRect)) {
            b.oldRect = unite(a.oldRect, b.oldRect);
            b.newRect = a.newRect;
            removed[k] = true;
        } else if (kind == 2 && close(a.newRect, b.newRect)) {
            b.newRect = unite(a.newRect, b.newRect);
            b.oldRect = a.oldRect;
            removed[k] = true;
        }
    }
    std::vector<compare_result> kept;
    for (size_t k = 0; k < results.size(); ++k)
        if (!removed[k])
            kept.push_back(results[k]);
    results.swap(kept);
}

FS_RECTF marker(float left, float top) { return FS_RECTF{left, top, left + 10, top - 10}; }

void count(const std::vector<compare_result>& list, VTQPDFCompareResults& r)
{
    for (const auto& c : list) {
        if (c.type == 1)
            ++r.deleteCount;
        else if (c.type == 2)
            ++r.insertCount;
        else
            ++r.replaceCount;
    }
}

void compareText(VTQPDFPage& oldPage, VTQPDFPage& newPage, int oldIndex, int newIndex, VTQPDFCompareResults& r)
{
    const std::vector<WordInfo> o = pageWords(oldPage, oldIndex), w = pageWords(newPage, newIndex);
    size_t o0 = 0, o1 = o.size(), w0 = 0, w1 = w.size();
    while (o0 < o1 && w0 < w1 && sameFont(o[o0], w[w0]))
        ++o0, ++w0;
    while (o1 > o0 && w1 > w0 && sameFont(o[o1 - 1], w[w1 - 1]))
        --o1, --w1;
    std::vector<compare_result>& out = r.textResults;
    if (o0 < o1 && w0 == w1) {
        for (size_t i = o0; i < o1; ++i)
            out.push_back(make(1, oldIndex, newIndex, o[i].rect, edge(o[i].rect)));
    } else if (w0 < w1 && o0 == o1) {
        for (size_t j = w0; j < w1; ++j)
            out.push_back(make(2, oldIndex, newIndex, edge(w[j].rect), w[j].rect));
    } else if (o0 < o1 && w0 < w1) {
        if ((o1 - o0 + 1) * (w1 - w0 + 1) <= VTQPDFCompare::kMaxTableCells)
            alignWords(o, w, o0, o1, w0, w1, oldIndex, newIndex, out);
        else
            alignByLines(o, w, o0, o1, w0, w1, oldIndex, newIndex, out);
    }
    for (int kind : {3, 2, 1})
        mergeSameType(out, kind);
    for (auto& c : out) {
        if (c.type == 2)
            c.oldRect = FS_RECTF{c.oldRect.right + 3, c.oldRect.top, c.oldRect.right + 13, c.oldRect.top - 10};
        else if (c.type == 1)
            c.newRect = FS_RECTF{c.newRect.right + 3, c.newRect.top, c.newRect.right + 13, c.newRect.top - 10};
    }
    count(out, r);
}

std::vector<ImageInfo> pageImages(VTQPDFPage& page, int pageIndex)
{
    std::vector<ImageInfo> images;
    page.ParseContent();
    for (const auto& object : page.GetObjects()) {
        if (object->type() != VTQPageObjectImage)
            continue;
        const auto& image = static_cast<const VTQImageObject&>(*object);
        std::string raw;
        if (image.isInline) {
            raw = image.inlineData;
        } else if (image.xobject) {
            raw = vtq::marks::StreamData(image.xobject, true);
        }
        unsigned char digest[16];
        fz_md5 md5;
        fz_md5_init(&md5);
        fz_md5_update(&md5, reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
        fz_md5_final(&md5, digest);
        ImageInfo info;
        info.pageIndex = pageIndex;
        char hex[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        info.fingerprint = hex;
        info.rect = toRect(object->bounds);
        insertInReadingOrder(images, info, [](const ImageInfo& i) { return i.rect; });
    }
    return images;
}

void compareImages(VTQPDFPage& oldPage, VTQPDFPage& newPage, int oldIndex, int newIndex, VTQPDFCompareResults& r)
{
    std::vector<ImageInfo> o = pageImages(oldPage, oldIndex), w = pageImages(newPage, newIndex);
    for (size_t i = 0; i < o.size();) {
        auto match = std::find_if(w.begin(), w.end(), [&](const ImageInfo& n) {
            return n.fingerprint == o[i].fingerprint && samePlace(n.rect, o[i].rect);
        });
        if (match != w.end()) {
            w.erase(match);
            o.erase(o.begin() + long(i));
        } else {
            ++i;
        }
    }
    std::vector<compare_result>& out = r.imageResults;
    const size_t pairs = std::min(o.size(), w.size());
    for (size_t k = 0; k < pairs; ++k) {
        const bool sameImage = o[k].fingerprint == w[k].fingerprint, place = samePlace(o[k].rect, w[k].rect);
        if (sameImage && place)
            continue;
        if (sameImage)
            out.push_back(make(4, oldIndex, newIndex, o[k].rect, w[k].rect));
        else if (place)
            out.push_back(make(3, oldIndex, newIndex, o[k].rect, w[k].rect));
        else {
            out.push_back(make(1, oldIndex, newIndex, o[k].rect, FS_RECTF()));
            out.push_back(make(2, oldIndex, newIndex, FS_RECTF(), w[k].rect));
        }
    }
    for (size_t k = pairs; k < o.size(); ++k)
        out.push_back(make(1, oldIndex, newIndex, o[k].rect, FS_RECTF()));
    for (size_t k = pairs; k < w.size(); ++k)
        out.push_back(make(2, oldIndex, newIndex, FS_RECTF(), w[k].rect));
    for (auto& c : out) {
        if (c.type == 2)
            c.oldRect = marker(c.newRect.left, c.newRect.top);
        else if (c.type == 1)
            c.newRect = marker(c.oldRect.left, c.oldRect.top);
    }
    count(out, r);
}

// One drawing of a page: a filled or stroked path of its content, or an annotation shown over it.
struct DrawingInfo {
    std::string look;   // what paints it: its kind, colours, opacities and line
    std::string shape;  // what it covers: its outline in page space
    FS_RECTF rect;
};

// A number as a whole count of units, so that keys compare what shows and not rounding noise; a
// number out of any page's reach reads as one mark.
std::string units(double value, double unit)
{
    const double n = value / unit;
    return std::isfinite(n) && std::fabs(n) < 1e15 ? std::to_string(std::llround(n)) + " " : "* ";
}

std::string pathLook(const VTQPathObject& path)
{
    const VTQGraphState& gs = path.graphState;
    std::string look = "path " + std::to_string(path.fillMode);
    if (path.fillMode != 0)
        look += " fill " + std::to_string(gs.fill.rgb()) + " " + gs.fill.patternName + " " + units(gs.fillAlpha, 0.01);
    if (path.stroke) {
        look += " stroke " + std::to_string(gs.stroke.rgb()) + " " + gs.stroke.patternName + " " +
                units(gs.strokeAlpha, 0.01) + units(gs.lineWidth, 0.1) + std::to_string(gs.lineCap) + " " +
                std::to_string(gs.lineJoin) + " [";
        for (float length : gs.dash)
            look += units(length, 0.1);
        look += "]";
    }
    return look;
}

// The outline's points in page space, to a tenth of a point; a closing return to the first point
// is left out, so that a rectangle reads the same however it was written.
std::string pathShape(const VTQPathObject& path)
{
    std::vector<fz_point> points = path.path.points();
    for (fz_point& p : points)
        p = fz_transform_point(p, path.matrix);
    if (points.size() > 1 && std::fabs(points.front().x - points.back().x) < 0.05f &&
        std::fabs(points.front().y - points.back().y) < 0.05f)
        points.pop_back();
    std::string shape;
    for (const fz_point& p : points)
        shape += units(p.x, 0.1) + units(p.y, 0.1);
    return shape;
}

// The numbers of an entry, nested arrays read in order (two levels, as an ink list has them).
void numbersOf(fz_context* ctx, pdf_obj* value, std::vector<float>& out, int depth = 0)
{
    if (pdf_is_number(ctx, value)) {
        out.push_back(pdf_to_real(ctx, value));
        return;
    }
    for (int i = 0; depth < 2 && i < pdf_array_len(ctx, value); ++i)
        numbersOf(ctx, pdf_array_get(ctx, value, i), out, depth + 1);
}

// The annotations a reader shows over the page: not links, pop-ups, form fields, hidden ones or
// the marks of an earlier compare.
void annotationDrawings(pdf_obj* pageDict, std::vector<DrawingInfo>& drawings)
{
    fz_context* ctx = vtq::ctx();
    volatile int count = 0;
    if (!ctx || !vtq::guarded(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_get(ctx, pageDict, PDF_NAME(Annots))); }))
        return;
    static const char* const kLook[] = {"C", "IC", "CA", "ca", "BS", "Border", "BE"};
    static const char* const kShape[] = {"L", "Vertices", "InkList", "QuadPoints", "RD"};
    for (int i = 0; i < count; ++i) {
        std::string subtype, author, text;
        std::vector<float> rect;
        std::vector<std::vector<float>> look(std::size(kLook)), shape(std::size(kShape));
        volatile int flags = 0;
        const bool read = vtq::guarded(ctx, [&] {
            pdf_obj* annot = pdf_array_get(ctx, pdf_dict_get(ctx, pageDict, PDF_NAME(Annots)), i);
            if (!pdf_is_dict(ctx, annot))
                return;
            subtype = pdf_to_name(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)));
            author = pdf_to_text_string(ctx, pdf_dict_get(ctx, annot, PDF_NAME(T)));
            if (subtype == "FreeText")
                text = pdf_to_text_string(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Contents)));
            flags = pdf_dict_get_int(ctx, annot, PDF_NAME(F));
            numbersOf(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect)), rect);
            for (size_t k = 0; k < std::size(kLook); ++k) {
                pdf_obj* value = pdf_dict_gets(ctx, annot, kLook[k]);
                numbersOf(ctx, pdf_is_dict(ctx, value) ? pdf_dict_get(ctx, value, PDF_NAME(W)) : value, look[k]);
            }
            for (size_t k = 0; k < std::size(kShape); ++k)
                numbersOf(ctx, pdf_dict_gets(ctx, annot, kShape[k]), shape[k]);
        });
        if (!read || subtype.empty() || rect.size() != 4 || (flags & (2 | 32)) != 0 || subtype == "Link" ||
            subtype == "Popup" || subtype == "Widget" || (subtype == "Highlight" && author == kHighlightAuthor))
            continue;
        DrawingInfo info;
        info.look = "annotation " + subtype + " " + text;
        for (size_t k = 0; k < look.size(); ++k) {
            info.look += std::string(" ") + kLook[k] + " ";
            for (float v : look[k])
                info.look += units(v, 0.01);
        }
        for (size_t k = 0; k < shape.size(); ++k) {
            info.shape += std::string(" ") + kShape[k] + " ";
            for (float v : shape[k])
                info.shape += units(v, 0.1);
        }
        const fz_rect box = fz_make_rect(std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]),
                                          std::max(rect[1], rect[3]));
        info.shape += " Rect " + units(box.x0, 0.1) + units(box.y0, 0.1) + units(box.x1, 0.1) + units(box.y1, 0.1);
        info.rect = toRect(box);
        insertInReadingOrder(drawings, std::move(info), [](const DrawingInfo& d) { return d.rect; });
    }
}

std::vector<DrawingInfo> pageDrawings(VTQPDFPage& page)
{
    std::vector<DrawingInfo> drawings;
    page.ParseContent();
    for (const auto& object : page.GetObjects()) {
        if (object->type() != VTQPageObjectPath)
            continue;
        const auto& path = static_cast<const VTQPathObject&>(*object);
        if (path.fillMode == 0 && !path.stroke)
            continue;  // paints nothing
        // A straight stroke has an outline without area: the line's width gives it one.
        fz_rect box = path.path.bounds(path.matrix);
        if (!(box.x0 <= box.x1 && box.y0 <= box.y1) || fz_is_infinite_rect(box))
            continue;
        if (path.stroke)
            box = fz_expand_rect(box, path.graphState.lineWidth * fz_matrix_expansion(path.matrix) / 2);
        insertInReadingOrder(drawings, DrawingInfo{pathLook(path), pathShape(path), toRect(box)},
                             [](const DrawingInfo& d) { return d.rect; });
    }
    annotationDrawings(page.GetPageDict(), drawings);
    return drawings;
}

// Drawings that look and lie the same are unchanged. Of the rest, one that keeps its look over
// the place it had is changed (moved a little, resized or reshaped, kind 4); one of another look
// in the same place is replaced; the others are deleted or inserted.
void compareDrawings(VTQPDFPage& oldPage, VTQPDFPage& newPage, int oldIndex, int newIndex, VTQPDFCompareResults& r)
{
    const std::vector<DrawingInfo> o = pageDrawings(oldPage), w = pageDrawings(newPage);
    std::vector<bool> oldDone(o.size(), false), newDone(w.size(), false);
    std::unordered_multimap<std::string, size_t> newByKey;
    for (size_t j = 0; j < w.size(); ++j)
        newByKey.emplace(w[j].look + "\n" + w[j].shape, j);
    for (size_t i = 0; i < o.size(); ++i) {
        const auto [from, to] = newByKey.equal_range(o[i].look + "\n" + o[i].shape);
        for (auto it = from; it != to; ++it)
            if (!newDone[it->second]) {
                oldDone[i] = newDone[it->second] = true;
                break;
            }
    }
    std::vector<size_t> oldLeft, newLeft;
    for (size_t i = 0; i < o.size(); ++i)
        if (!oldDone[i])
            oldLeft.push_back(i);
    for (size_t j = 0; j < w.size(); ++j)
        if (!newDone[j])
            newLeft.push_back(j);
    std::vector<compare_result>& out = r.drawingResults;
    // Pairs are looked for only while their count fits the word table's budget; past it the
    // remaining drawings are deleted and inserted.
    if (oldLeft.size() * newLeft.size() <= VTQPDFCompare::kMaxTableCells) {
        auto pair = [&](int kind, auto matches) {
            for (size_t i : oldLeft)
                for (size_t j : newLeft)
                    if (!oldDone[i] && !newDone[j] && matches(o[i], w[j])) {
                        out.push_back(make(kind, oldIndex, newIndex, o[i].rect, w[j].rect));
                        oldDone[i] = newDone[j] = true;
                    }
        };
        pair(4, [](const DrawingInfo& a, const DrawingInfo& b) {
            return a.look == b.look && (overlapStrictly(a.rect, b.rect) || samePlace(a.rect, b.rect));
        });
        pair(3, [](const DrawingInfo& a, const DrawingInfo& b) { return samePlace(a.rect, b.rect); });
    }
    for (size_t i : oldLeft)
        if (!oldDone[i])
            out.push_back(make(1, oldIndex, newIndex, o[i].rect, marker(o[i].rect.left, o[i].rect.top)));
    for (size_t j : newLeft)
        if (!newDone[j])
            out.push_back(make(2, oldIndex, newIndex, marker(w[j].rect.left, w[j].rect.top), w[j].rect));
    // Neighbouring differences of one kind are one, as a run of words is: a chart's strokes move
    // together.
    for (int kind : {4, 3, 2, 1})
        mergeSameType(out, kind);
    count(out, r);
}

void highlight(pdf_obj* page, const FS_RECTF& rect, const vtqpdfcompare::_res_color& color, const char* contents)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* annot = VTQPDFCreateHighlight(page);
    if (!annot)
        return;
    VTQPDFSetRectAndQuadpoints(annot, &rect);
    VTQPDFSetHighlightContent(annot, contents);
    vtq::guarded(ctx, [&] {
        pdf_obj* c = pdf_dict_put_array(ctx, annot, PDF_NAME(C), 3);
        pdf_array_push_real(ctx, c, color.red / 255.0);
        pdf_array_push_real(ctx, c, color.green / 255.0);
        pdf_array_push_real(ctx, c, color.blue / 255.0);
        pdf_dict_put_real(ctx, annot, PDF_NAME(CA), color.alpha / 255.0);
    });
    VTQPDFAPEngineFX appearance(pdf_get_bound_document(ctx, page), annot);
    appearance.UpdateMarkupAP(VTQ_ANNOTATION_HIGHLIGHT);
}

void addHighlights(const std::vector<compare_result>& list, pdf_obj* oldPage, pdf_obj* newPage, const VTQPDFCompare& c)
{
    for (const auto& r : list) {
        switch (r.type) {
        case 1: highlight(oldPage, r.oldRect, c.deleteColor, "delete"); break;
        case 2: highlight(newPage, r.newRect, c.insertColor, "insert"); break;
        case 3:
            highlight(oldPage, r.oldRect, c.replaceColor, "replace");
            highlight(newPage, r.newRect, c.replaceColor, "replace");
            break;
        case 4:
            highlight(oldPage, r.oldRect, c.changeColor, "modified");
            highlight(newPage, r.newRect, c.changeColor, "modified");
            break;
        default: break;
        }
    }
}

unsigned span(VTQPDFDocument* a, VTQPDFDocument* b)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !a || !b || !a->GetDocument() || !b->GetDocument())
        return 0;
    volatile int ca = 0, cb = 0;
    vtq::guarded(ctx, [&] {
        ca = pdf_count_pages(ctx, a->GetDocument());
        cb = pdf_count_pages(ctx, b->GetDocument());
    });
    return unsigned(std::max(ca, cb));
}

std::unique_ptr<VTQPDFPage> loadPage(VTQPDFDocument* doc, int index)
{
    fz_context* ctx = vtq::ctx();
    volatile int count = 0;
    vtq::guarded(ctx, [&] { count = pdf_count_pages(ctx, doc->GetDocument()); });
    if (index < 0 || index >= count)
        return nullptr;
    auto page = std::make_unique<VTQPDFPage>(doc, index);
    return page->IsValid() ? std::move(page) : nullptr;
}

unsigned clamp255(unsigned v) { return std::min(v, 255u); }

}  // namespace

void VTQPDFCompareResults::Clear()
{
    std::vector<compare_result>().swap(textResults);
    std::vector<compare_result>().swap(imageResults);
    std::vector<compare_result>().swap(drawingResults);
    deleteCount = insertCount = replaceCount = 0;
}

VTQPDFCompare::VTQPDFCompare(VTQPDFDocument* oldDoc, VTQPDFDocument* newDoc)
    : oldDocument(oldDoc), newDocument(newDoc), pageSpan(span(oldDoc, newDoc))
{
}

unsigned VTQPDFCompare::initWithFilePath(VTQPDFDocument* oldDoc, VTQPDFDocument* newDoc)
{
    pageSpan = span(oldDoc, newDoc);
    return pageSpan;
}

void VTQPDFCompare::setReplaceResColor(unsigned r, unsigned g, unsigned b)
{
    replaceColor.red = clamp255(r), replaceColor.green = clamp255(g), replaceColor.blue = clamp255(b);
}
void VTQPDFCompare::setInsertResColor(unsigned r, unsigned g, unsigned b)
{
    insertColor.red = clamp255(r), insertColor.green = clamp255(g), insertColor.blue = clamp255(b);
}
void VTQPDFCompare::setDeleteResColor(unsigned r, unsigned g, unsigned b)
{
    deleteColor.red = clamp255(r), deleteColor.green = clamp255(g), deleteColor.blue = clamp255(b);
}
void VTQPDFCompare::setChangeResColor(unsigned r, unsigned g, unsigned b)
{
    changeColor.red = clamp255(r), changeColor.green = clamp255(g), changeColor.blue = clamp255(b);
}

VTQPDFCompareResults VTQPDFCompare::doCompare(int oldPageIndex, int newPageIndex, unsigned type, bool drawHighlight)
{
    VTQPDFCompareResults results;
    if (!oldDocument || !newDocument || !oldDocument->GetDocument() || !newDocument->GetDocument())
        return results;
    std::unique_ptr<VTQPDFPage> oldPage = loadPage(oldDocument, oldPageIndex);
    std::unique_ptr<VTQPDFPage> newPage = loadPage(newDocument, newPageIndex);
    if (!oldPage && !newPage)
        return results;
    auto whole = [](VTQPDFPage& page) {
        const _VTQ_SIZE size = page.GetSize();
        return FS_RECTF{0, size.height, size.width, 0};
    };
    if (!newPage) {
        results.textResults.push_back(make(1, oldPageIndex, -1, whole(*oldPage), FS_RECTF()));
        results.deleteCount = 1;
    } else if (!oldPage) {
        results.textResults.push_back(make(2, -1, newPageIndex, FS_RECTF(), whole(*newPage)));
        results.insertCount = 1;
    } else {
        if (type == 0 || type == 2)
            compareText(*oldPage, *newPage, oldPageIndex, newPageIndex, results);
        if (type == 1 || type == 2) {
            compareImages(*oldPage, *newPage, oldPageIndex, newPageIndex, results);
            compareDrawings(*oldPage, *newPage, oldPageIndex, newPageIndex, results);
        }
    }
    if (drawHighlight) {
        pdf_obj* o = oldPage ? oldPage->GetPageDict() : nullptr;
        pdf_obj* n = newPage ? newPage->GetPageDict() : nullptr;
        addHighlights(results.textResults, o, n, *this);
        addHighlights(results.imageResults, o, n, *this);
        addHighlights(results.drawingResults, o, n, *this);
    }
    return results;
}

bool VTQPDFCompare::buildNewDoc(VTQPDFDocument& out)
{
    fz_context* ctx = vtq::ctx();
    if (!out.CreateNewDocument())
        return false;
    volatile int oldCount = 0, newCount = 0;
    vtq::guarded(ctx, [&] {
        oldCount = pdf_count_pages(ctx, oldDocument->GetDocument());
        newCount = pdf_count_pages(ctx, newDocument->GetDocument());
    });
    for (unsigned i = 0; i < 2 * pageSpan; ++i) {
        const int k = int(i / 2) + 1;
        VTQPDFDocument* source = i % 2 == 0 ? oldDocument : newDocument;
        const int sourceCount = i % 2 == 0 ? oldCount : newCount;
        if (k <= sourceCount) {
            out.ImportPages(source, std::to_string(k).c_str(), int(i));
            continue;
        }
        _VTQ_SIZE size{612, 792};
        if (sourceCount > 0)
            size = VTQPDFPage(source, 0).GetSize();
        out.InsertPage(int(i), size);
    }
    return true;
}

bool VTQPDFCompare::generateNewDoc(const char* path)
{
    if (!oldDocument || !newDocument || !oldDocument->GetDocument() || !newDocument->GetDocument())
        return false;
    VTQPDFDocument out;
    if (!path || !buildNewDoc(out))
        return false;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return out.SaveAsCopy(path, VTQPDFDocumentSaveFull, 0);
}

bool VTQPDFCompare::generateNewDoc(FPDF_FILEWRITE* sink)
{
    if (!oldDocument || !newDocument || !oldDocument->GetDocument() || !newDocument->GetDocument())
        return false;
    VTQPDFDocument out;
    return sink && buildNewDoc(out) && out.SaveAsCopy(sink, VTQPDFDocumentSaveFull, 0);
}

pdf_obj* VTQPDFCreateHighlight(pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = ctx && page ? pdf_get_bound_document(ctx, page) : nullptr;
    if (!doc)
        return nullptr;
    pdf_obj* volatile annot = nullptr;
    // An empty black paragraph of 10.5 points, the mark's rich text, and the time it was made.
    VTQRichText rich;
    rich.fontSize = 10.5f;
    rich.red = rich.green = rich.blue = 0;
    rich.alignment = 0;
    VTQSpan empty;
    empty.fontSize = 10.5f;
    empty.red = empty.green = empty.blue = 0;
    empty.alignment = 0;
    rich.paragraphs.push_back(VTQParagraph{{empty}, {}});
    const std::string richText = rich.GenerateRichTextStream();
    const std::string created = VTQFormatPDFDate(static_cast<long long>(std::time(nullptr)));
    const bool ok = vtq::guarded(ctx, [&] {
        annot = pdf_add_new_dict(ctx, doc, 10);
        pdf_dict_put(ctx, annot, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put(ctx, annot, PDF_NAME(Subtype), PDF_NAME(Highlight));
        pdf_dict_put_int(ctx, annot, PDF_NAME(F), 4);
        pdf_dict_put(ctx, annot, PDF_NAME(P), page);
        pdf_dict_put_text_string(ctx, annot, PDF_NAME(T), kHighlightAuthor);
        pdf_dict_put_text_string(ctx, annot, PDF_NAME(Contents), "");
        pdf_dict_put_text_string(ctx, annot, PDF_NAME(RC), richText.c_str());
        pdf_dict_put_text_string(ctx, annot, PDF_NAME(CreationDate), created.c_str());
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        if (!pdf_is_array(ctx, annots))
            annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), 1);
        pdf_array_push(ctx, annots, annot);
    });
    pdf_obj* result = ok ? annot : nullptr;
    pdf_drop_obj(ctx, annot);  // the page's /Annots keeps it
    return result;
}

bool VTQPDFSetRectAndQuadpoints(pdf_obj* annot, const FS_RECTF* rect)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annot || !rect)
        return false;
    return vtq::guarded(ctx, [&] {
        pdf_dict_put_rect(ctx, annot, PDF_NAME(Rect), fz_make_rect(rect->left, rect->bottom, rect->right, rect->top));
        pdf_obj* q = pdf_dict_put_array(ctx, annot, PDF_NAME(QuadPoints), 8);
        for (float v : {rect->left, rect->top, rect->right, rect->top, rect->left, rect->bottom, rect->right, rect->bottom})
            pdf_array_push_real(ctx, q, v);
    });
}

bool VTQPDFSetHighlightContent(pdf_obj* annot, const char* text)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annot)
        return false;
    return vtq::guarded(ctx, [&] { pdf_dict_put_text_string(ctx, annot, PDF_NAME(Contents), text ? text : ""); });
}

bool VTQPDFSetHighlightWriter(pdf_obj* annot, const char* text)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annot)
        return false;
    return vtq::guarded(ctx, [&] { pdf_dict_put_text_string(ctx, annot, PDF_NAME(T), text ? text : ""); });
}
