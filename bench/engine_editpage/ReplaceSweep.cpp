// Replaces one whole-word, case-matched occurrence of a word on one page of a real file through
// the content-editing model, as Find and Replace does (or, with "typed", as typing over a
// selected word does: the selection deleted, then the new text inserted at the caret; with "keys"
// one character per insertion, as the editor's keys send them), and saves
// the document whole. A judging program, not a test: replace-sweep.py drives it over many files
// and checks the outputs with outside tools.
//   engine_replace_sweep IN OUT PAGE WORD REPLACEMENT [all] [typed] [keys]
// Prints "match x0 y0 x1 y1" per line box of each replaced occurrence, in page space (points,
// y up), then "mediabox x0 y0 x1 y1" (the box pdftotext measures from); with "all" every occurrence on the page is replaced, from
// the last back. Exits 2 when the word is not on the page, 3 when a replacement is not made
// because its paragraph would grow past the page's foot, 1 on any failure.
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPageFind.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int sweep(const char* in, const char* out, int pageIndex, const std::string& word, const std::string& replacement,
          bool all, bool typed, bool keys)
{
    VTQPDFDocument doc;
    if (doc.LoadDocument(in, nullptr) != 0)
        return std::fprintf(stderr, "cannot open %s\n", in), 1;
    VTQPDFPage page(&doc, pageIndex);
    page.ParseContent();
    VTQPDFEditPage edit(&page);
    edit.BeginEdit(VTQPDFEditPage::kEditText);
    const std::u16string pattern(word.begin(), word.end());
    auto find = [&] {
        edit.FindStart(reinterpret_cast<const unsigned short*>(pattern.c_str()),
                       VTQPDFSearchMatchCase | VTQPDFSearchMatchWholeWord);
        std::vector<VTQPDFFindSelection> found = edit.GetFindSelections();
        edit.FindClose();
        found.erase(std::remove_if(found.begin(), found.end(), [](const VTQPDFFindSelection& s) { return !s.area; }),
                    found.end());
        return found;
    };
    std::vector<VTQPDFFindSelection> found = find();
    if (found.empty())
        return 2;
    if (!all)
        found.resize(1);
    for (const VTQPDFFindSelection& s : found)
        for (const VTQEditQuad& q : s.quads) {
            float x0 = q[0].x, x1 = x0, y0 = q[0].y, y1 = y0;
            for (const _VTQ_POINT& p : q)
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            std::printf("match %g %g %g %g\n", x0, y0, x1, y1);
        }
    _VTQ_RECT box = page.GetBoundsForBox(VTQPDFDisplayBoxMedia);
    if (box.right <= box.left || box.top <= box.bottom)  // inherited from further up the tree
        box = page.GetBounds();
    std::printf("mediabox %g %g %g %g\n", box.left, box.bottom, box.right, box.top);
    // From the last back, each found again, as Replace All does: an edit may lay out the lines
    // of its paragraph again, which moves the places of the matches before it.
    for (size_t k = found.size(); k-- > 0;) {
        if (k + 1 < found.size())
            found = find();
        if (k >= found.size())
            return std::fprintf(stderr, "match %zu gone\n", k), 1;
        VTQPDFEditTextArea* area = found[k].area;
        const VTQPDFEditCharRange range = area->RefreshRange(found[k].range);
        if (keys) {
            VTQPDFEditCharPlace at = area->DeleteChars(range, true).place;
            for (char c : replacement)
                at = area->InsertText(at, std::string(1, c).c_str(), 1, true).place;
        } else if (typed) {
            area->InsertText(area->DeleteChars(range, true).place, replacement.c_str(), 1, true);
        } else if (!area->ReplaceText(range, replacement.c_str(), 1, true).made) {
            // The paragraph would grow past the page's foot: the word keeps its text.
            return std::fprintf(stderr, "no room for the replacement\n"), 3;
        }
    }
    edit.EndEdit();
    if (!doc.SaveAsCopy(out, VTQPDFDocumentSaveFull, 0))
        return std::fprintf(stderr, "cannot save %s\n", out), 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool all = false, typed = false, keys = false, known = argc >= 6;
    for (int i = 6; i < argc; ++i) {
        all = all || std::strcmp(argv[i], "all") == 0;
        typed = typed || std::strcmp(argv[i], "typed") == 0;
        keys = keys || std::strcmp(argv[i], "keys") == 0;
        known = known && (std::strcmp(argv[i], "all") == 0 || std::strcmp(argv[i], "typed") == 0 ||
                          std::strcmp(argv[i], "keys") == 0);
    }
    if (!known)
        return std::fprintf(stderr, "usage: %s IN OUT PAGE WORD REPLACEMENT [all] [typed] [keys]\n", argv[0]), 1;
    VTQLibrary::VTQInitialize();
    const int result = sweep(argv[1], argv[2], std::atoi(argv[3]), argv[4], argv[5], all, typed, keys);
    VTQLibrary::VTQTerminate();
    return result;
}
