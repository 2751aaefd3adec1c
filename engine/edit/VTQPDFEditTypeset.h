#pragma once

#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQTextChar.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class VTQAnalyserTextPage;
class VTQPDFEditTextSection;
class VTQTextObject;
struct VTQPDFEditTextLine;

// Lays out one paragraph: breaks its characters into lines at the available width, places every
// line and character, groups each line into runs of one style and answers the paragraph's
// rectangle. Filled by its user, run once, discarded; it owns nothing.
class VTQPDFEditTypeset {
public:
    // The metrics source of the characters.
    template <typename Char>
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual float GetCharAscent(const Char& ch) = 0;
        virtual float GetCharDescent(const Char& ch) = 0;
        virtual float GetCharWidth(const Char& ch) = 0;
        virtual float GetCharSpace(const Char& ch) = 0;
        virtual float GetWordSpace(const Char& ch) = 0;
        virtual float GetLineAscent(int32_t styleIndex) = 0;
        virtual float GetLineDescent(int32_t styleIndex) = 0;
    };

    float originX = 0;
    float originY = 0;
    float pivotY = 0;
    float pivotX = 0;
    float rightEdge = 0;
    float pageRight = 0;
    float pageMargin = 0;
    float columnRight = 0;  // the column's measure; 0: a growing paragraph goes to the page's margin
    bool grow = false;
    _VTQ_RECT result;
    VTQPDFEditTextSection* section = nullptr;  // not owned
    Provider<VTQTextChar>* provider = nullptr;  // not owned

    void SetProvider(Provider<VTQTextChar>* p) { provider = p; }
    _VTQ_RECT Typeset();
    void SplitLines(bool measure);
    void OutputLines();

    // The first word of an analysed line: its first and last page character index and its
    // width, cut to a whole number.
    struct FirstWord {
        int32_t first = 0;
        int32_t last = 0;
        float width = 0;
    };
    // Where each text object's characters first stand on a text page: [first, end).
    using ObjectStretches = std::unordered_map<const VTQTextObject*, std::pair<int32_t, int32_t>>;
    static ObjectStretches FindObjectStretches(VTQAnalyserTextPage* textPage);
    // A caller measuring many lines of one page passes the page's stretches, found once.
    static FirstWord FirstWordInLine(const VTQPDFEditTextLine* line, VTQAnalyserTextPage* textPage,
                                     const ObjectStretches* stretches = nullptr);
    // The first UTF-16 unit of an item of a text object (0 for a kerning item or one without a
    // mapping); 32 without an object or font.
    static uint32_t GetUnicode(const VTQTextObject* object, int32_t item);

    static bool Contains(const std::vector<int32_t>& values, int32_t value);

private:
    float m_emptyHeight = 0;
};
