#pragma once

#include "core/page/VTQPDFTypes.h"
#include "core/pageobjects/VTQPageObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class VTQPDFPage;

// One selection run of a text page.
struct VTQPDFSelection {
    _VTQ_RECT rect;
    _VTQ_RANGE range;
    std::vector<_VTQ_POINT> quadPoints;
};

// The character record of a text page, built from the page's text objects.
struct VTQTextPageChar {
    enum Type { Normal = 0, Generated = 1, Hyphen = 2, Piece = 3 };
    int type = Normal;
    unsigned int charCode = 0;
    uint32_t unicode = 0;
    fz_point origin = {0, 0};
    fz_rect charBox = {0, 0, 0, 0};
    const VTQTextObject* textObject = nullptr;  // null for a generated character
    const VTQTextGlyph* glyph = nullptr;
    // The text object's matrix with the text space scaling but without the font size, so that
    // (a, b) is the baseline direction; e and f are the origin.
    fz_matrix matrix = fz_identity;
};

// The text view of one parsed page. Characters follow the content order of the page's text
// objects (forms included), with spaces and line ends generated where the layout shows them.
// The page must outlive its text page.
class VTQPDFTextPage {
public:
    explicit VTQPDFTextPage(VTQPDFPage* page);
    // The text page without the listed top-level objects of the page: a listed text object adds
    // no characters and a listed form is not entered (objects inside forms are never left out).
    VTQPDFTextPage(VTQPDFPage* page, const std::unordered_set<const VTQPageObject*>& skip);
    // The page's text read for its characters only, from a reading of the content of its own:
    // the characters, their codes, Unicode, places and the generated spaces and line ends are
    // those of the full text page, but every character box is empty. The page need not be parsed
    // and may go first.
    struct TextOnly {};
    VTQPDFTextPage(VTQPDFPage* page, TextOnly);
    ~VTQPDFTextPage();
    VTQPDFTextPage(const VTQPDFTextPage&) = delete;
    VTQPDFTextPage& operator=(const VTQPDFTextPage&) = delete;

    int GetCountChars() const;
    const VTQTextPageChar* GetCharInfo(int index) const;
    _VTQ_RECT GetCharBox(int index) const;
    // UTF-16 of the range with a terminating zero; the buffer holds length + 1 units. Returns
    // the units written, the terminator included.
    int GetText(_VTQ_RANGE range, unsigned short* buffer) const;
    // The text inside a rectangle; a null buffer asks for the length. Returns the units of the
    // text (without terminator); copies only when the buffer is large enough.
    int GetBoundedText(_VTQ_RECT rect, unsigned short* buffer, int bufferLength) const;
    int GetCharIndexAtPos(_VTQ_POINT point, _VTQ_POINT tolerance) const;
    _VTQ_RANGE GetCharsRangeAtPos(_VTQ_POINT start, _VTQ_POINT end, _VTQ_POINT tolerance) const;
    std::vector<VTQPDFSelection> GetSelectionForWordAtPos(_VTQ_POINT point, _VTQ_POINT tolerance) const;
    VTQPDFSelection GetSelectionForLineAtPos(_VTQ_POINT point, _VTQ_POINT tolerance) const;
    std::vector<VTQPDFSelection> GetSelectionsByTextForRange(_VTQ_RANGE range) const;
    std::vector<VTQPDFSelection> GetSelectionsByLineForRange(_VTQ_RANGE range) const;
    std::vector<VTQPDFSelection> GetSelectionsByLineForRect(_VTQ_RECT rect) const;
    std::vector<_VTQ_POINT> GetQuadPoints(_VTQ_RANGE range) const;
    std::vector<_VTQ_POINT> GetCharQuadPoints(int index) const;

    // The whole text as the search sees it, one unit per character.
    const std::u16string& Text() const { return m_text; }
    // The character angle: atan2(c, a) of the character matrix in [0, 2π).
    float GetCharAngle(int index) const;

private:
    using RunTest = std::function<bool(const VTQTextPageChar& first, const VTQTextPageChar& ch, int index)>;
    std::vector<VTQPDFSelection> selectionsInRuns(_VTQ_RANGE range, const RunTest& sameRun) const;
    void build(const VTQPageObjectList& objects, const std::unordered_set<const VTQPageObject*>* skip = nullptr);
    void addObject(const VTQTextObject& object);

    bool m_loaded = false;
    VTQPageObjectList m_ownObjects;  // the text-only reading's objects, which the characters point into
    std::vector<VTQTextPageChar> m_chars;
    std::u16string m_text;
};
