/*
 * Declares the numbers of the preset list formats and List, which pairs a numbering instance with
 * a level. A List targets either a Document or a text frame, chosen by its constructor and
 * recorded in inTextFrame.
 */
#pragma once

// Numbering instances and the handle through which numbered paragraphs are added.

#include <cstdint>

#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/Shape.h"

namespace nimdocx {

class Document;

// Preset rows of the built-in numbering library.
enum NumberingType : int {
    // 14 and 15 are absent here because MultiLevelNumberingType uses them; no value occurs in both
    // enums.
    BulletDot = 1,
    BulletSquare = 2,
    BulletDiamond = 3,
    BulletCheck = 4,
    BulletArrow = 5,
    BulletHollowSquare = 6,
    DecimalDot = 7,
    DecimalParen = 8,
    ChineseComma = 9,
    UpperLetterDot = 10,
    ChineseParen = 11,
    LowerLetterParen = 12,
    LowerRomanDot = 13,
    LowerLetterDot = 16,
    FullWidthParen = 17,
};

enum MultiLevelNumberingType : int {
    DecimalOutline = 14,
    DecimalOutlineDot = 15,
    Reserved = 18,
};

enum SymbolType : int {
    // The six values match BulletDot to BulletHollowSquare above.
    SymbolDot = 1,
    SymbolSquare = 2,
    SymbolDiamond = 3,
    SymbolCheck = 4,
    SymbolArrow = 5,
    SymbolHollowSquare = 6,
};

// What AppendCustomNumbering writes back as the list style's kind.
inline constexpr int32_t kListKindMultilevel = 0;
inline constexpr int32_t kListKindBullet = 1;

class List {
public:
    List() = default;
    List(Document* document, int32_t number, int32_t level) : document(document), number(number), level(level) {}
    List(const TextFrame& frame, int32_t number, int32_t level)
        : frame(frame), number(number), level(level), inTextFrame(true) {}

    Paragraph AppendParagraph();
    Paragraph AppendParagraph(int32_t level);
    int32_t GetNumber() const { return number; }
    int32_t GetLevel() const { return level; }

private:
    TextFrame frame;
    // Not owned, and null for lists in a text frame.
    Document* document = nullptr;
    // A default List has number -1, while the other constructors store the number they are given.
    int32_t number = -1;
    int32_t level = 0;
    bool inTextFrame = false;
};

}  // namespace nimdocx
