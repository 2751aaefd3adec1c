// Inserting, deleting, splitting and joining text in a block; the pending style; font choice
// while typing; the page's text data and style sheet.
#include "EditFixtures.h"

#include <gtest/gtest.h>

namespace {

using P = VTQPDFEditCharPlace;

// Reports itself as an image, so the page data can hold a block that is not text. EndingBlock
// below derives from it to log its own destruction.
class FakeImageBlock : public VTQPDFEditBlock {
public:
    int32_t GetType() const override { return kTypeImage; }
    bool IsImage() const override { return true; }
};

const _VTQ_RECT kFrame{0, 0, 200, 400};

// A place stands behind the character its char_index names, and -1 stands before the first. So X
// typed at index 0 of "abc" gives "aXbc", and a break at -1 leaves an empty paragraph in front,
// "|abc".
TEST(EditBlockInsertTest, TypedTextWithTabsAndBreaks)
{
    // A tab goes in as a space. CR LF counts as one break, as does a lone CR or LF, so two CR LF
    // pairs leave an empty paragraph between "a1" and "2bc".
    struct Case {
        std::u16string text;
        P at;
        std::string expected;
    } cases[] = {
        {u"X", {0, 0, 0, 0}, "aXbc"},
        {u"\t", {0, 0, 0, 0}, "a bc"},
        {u"\n", {0, 0, 0, 0}, "a|bc"},
        {u"\r\n", {0, 0, 0, 0}, "a|bc"},
        {u"\r", {0, 0, 0, 0}, "a|bc"},
        {u"1\r\n\r\n2", {0, 0, 0, 0}, "a1||2bc"},
        {u"\n", {0, 0, 0, -1}, "|abc"},
        {u"\n", {0, 0, 0, 2}, "abc|"},
    };
    for (const Case& c : cases) {
        EditFixture fx;
        auto block = fx.block({u"abc"}, kFrame);
        P after = block->InsertText(c.at, c.text, kCharsetANSI, nullptr);
        EXPECT_EQ(sections(*block), c.expected) << utf8(c.text);
        // The answered place must name a paragraph that exists once the breaks are in, or the
        // caller could not go on typing there.
        EXPECT_TRUE(after.section_index >= 0 && after.section_index < block->CountSections());
        // The same rules hold for ready characters.
        EditFixture again;
        // This needs a block of its own, because the first one already contains the inserted text.
        auto other = again.block({u"abc"}, kFrame);
        other->InsertText(c.at, again.chars(c.text, 0));
        EXPECT_EQ(sections(*other), c.expected) << "ready " << utf8(c.text);
    }
}

TEST(EditBlockInsertTest, PlaceAfterTypedTextContinuesTyping)
{
    EditFixture fx;
    auto block = fx.block({u"ab"}, kFrame);
    // The answer is the place behind "4", index 1 of the new paragraph; the old tail "b" now
    // follows it. The next character therefore lands at index 2 and pushes "b" on to index 3.
    P p = block->InsertText({0, 0, 0, 0}, u"12\r\n34", kCharsetANSI, nullptr);
    fx.arrange(*block);
    p = block->InsertChar(p, u'5', kCharsetANSI, nullptr);
    EXPECT_EQ(sections(*block), "a12|345b");
    EXPECT_EQ(p.section_index, 1);
    EXPECT_EQ(p.char_index, 2);
}

TEST(EditBlockDeleteTest, SplitAndJoinAtBothEnds)
{
    // On a join the caret lands behind the last character of the earlier paragraph, index 1 for
    // "ab"; after a split it lands at the head of the later one. A negative section means the
    // begin of the text whatever its char_index, so (-4,0,0,0) gives "|ab" and not "a|b".
    struct Case {
        const char* what;
        std::vector<std::u16string> texts;
        P (*edit)(VTQPDFEditTextBlock&);
        std::string expected;
        P caret;
    } cases[] = {
        {"backspace joins at a paragraph start", {u"ab", u"cd"}, [](VTQPDFEditTextBlock& b) { return b.BackSpaceChar({1, 0, 0, -1}); },
         "abcd", {0, 0, 0, 1}},
        {"backspace removes an empty paragraph", {u"ab", u"", u"cd"}, [](VTQPDFEditTextBlock& b) { return b.BackSpaceChar({1, 0, 0, -1}); },
         "ab|cd", {0, 0, 0, 1}},
        {"backspace at the begin changes nothing", {u"ab"}, [](VTQPDFEditTextBlock& b) { return b.BackSpaceChar({0, 0, 0, -1}); }, "ab",
         {0, 0, 0, -1}},
        {"backspace in a paragraph", {u"abc"}, [](VTQPDFEditTextBlock& b) { return b.BackSpaceChar({0, 0, 0, 1}); }, "ac", {0, 0, 0, 0}},
        {"delete joins at a paragraph end", {u"ab", u"cd"}, [](VTQPDFEditTextBlock& b) { return b.DeleteChar({0, 0, 0, 1}); }, "abcd",
         {0, 0, 0, 1}},
        {"delete at the end changes nothing", {u"ab"}, [](VTQPDFEditTextBlock& b) { return b.DeleteChar({0, 0, 0, 1}); }, "ab",
         {0, 0, 0, 1}},
        {"delete in a paragraph", {u"abc"}, [](VTQPDFEditTextBlock& b) { return b.DeleteChar({0, 0, 0, -1}); }, "bc", {0, 0, 0, -1}},
        {"split at a paragraph start", {u"ab"}, [](VTQPDFEditTextBlock& b) { return b.InsertSection({0, 0, 0, -1}); }, "|ab",
         {1, 0, 0, -1}},
        {"split at a paragraph end", {u"ab"}, [](VTQPDFEditTextBlock& b) { return b.InsertSection({0, 0, 0, 1}); }, "ab|", {1, 0, 0, -1}},
        {"a negative section splits at the begin", {u"ab"}, [](VTQPDFEditTextBlock& b) { return b.InsertSection({-4, 0, 0, 0}); }, "|ab",
         {1, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        EditFixture fx;
        auto block = fx.block(c.texts, kFrame);
        P caret = c.edit(*block);
        EXPECT_EQ(sections(*block), c.expected) << c.what;
        EXPECT_EQ(caret, c.caret) << c.what << ": (" << caret.section_index << "," << caret.char_index << ")";
    }
}

// A range spares the character at its begin and takes the one at its end. From (0,0,0,0) to
// (2,0,0,1), "a" stays, "bc", "def" and "gh" go, and the remaining "i" joins the first paragraph.
TEST(EditBlockDeleteTest, RangesAcrossSections)
{
    // A range starting at -1 takes all the characters of the first paragraph but leaves the
    // paragraph itself, hence "|ghi" and not "ghi" in the third case.
    struct Case {
        P begin, end;
        std::string expected;
        int32_t endSection;
    } cases[] = {
        {{0, 0, 0, 0}, {2, 0, 0, 1}, "ai", 0},    // head of the first, tail of the last
        {{0, 0, 0, 0}, {2, 0, 0, 2}, "a", 0},     // to the end of the last section
        {{0, 0, 0, -1}, {1, 0, 0, 2}, "|ghi", 0}, // whole first two sections
        {{1, 0, 0, 0}, {1, 0, 0, 1}, "abc|df|ghi", 1},
        {{1, 0, 0, 1}, {1, 0, 0, 1}, "abc|def|ghi", 1},  // empty: nothing
    };
    for (const Case& c : cases) {
        EditFixture fx;
        auto block = fx.block({u"abc", u"def", u"ghi"}, kFrame);
        VTQPDFEditCharRange result = block->DeleteChars({c.begin, c.end});
        EXPECT_EQ(sections(*block), c.expected);
        EXPECT_EQ(result.begin_pos, c.begin);
        // The end place is renumbered to the section that took in the remainder; its old section 2
        // may be gone.
        EXPECT_EQ(result.end_pos.section_index, c.endSection) << c.expected;
    }
}

TEST(EditBlockDeleteTest, EmptySectionsAndTheLastOne)
{
    EditFixture fx;
    auto block = fx.block({u""}, kFrame);
    EXPECT_TRUE(block->IsEmpty());
    // A block keeps at least one paragraph, so clearing its only one is refused even though it is
    // empty.
    EXPECT_FALSE(block->ClearEmptySection({0, 0, 0, -1}));
    EXPECT_EQ(block->CountSections(), 1);
    auto three = fx.block({u"a", u"", u"", u"b"}, kFrame);
    // Both empty paragraphs in the range go, which moves "b" from section 3 to section 1, and the
    // returned end moves with it.
    VTQPDFEditCharRange r = three->ClearEmptySections({{0, 0, 0, 0}, {3, 0, 0, 0}});
    EXPECT_EQ(sections(*three), "a|b");
    EXPECT_EQ(r.end_pos.section_index, 1);
    three->ClearSectionRightWords({0, 0, 0, -1});
    EXPECT_EQ(sections(*three), "|b");
}

TEST(EditBlockSplitTest, SplittingKeepsLeadingAndStyle)
{
    EditFixture fx;
    int32_t twelve = fx.styleIndex(0, 12);
    auto block = fx.block({u"abcd"}, kFrame, twelve);
    // These values are set on the first paragraph only, so finding them on section 1 later shows
    // that the split copied them.
    block->GetSeciont(0)->line_leading = 1.5f;
    block->GetSeciont(0)->align_type = VTQPDFEditTextSection::AlignCenter;
    // Index 3 is behind "d", the last character, so the new paragraph has no character of its own
    // to take a style from.
    P p = block->InsertSection({0, 0, 0, 3});
    EXPECT_EQ(p, P(1, 0, 0, -1));
    // The 6 equals the size of 12 times 0.5, the part of the leading of 1.5 that exceeds 1.
    EXPECT_FLOAT_EQ(block->GetSeciont(0)->after_leading, 6.0f);
    EXPECT_EQ(block->GetSeciont(1)->align_type, VTQPDFEditTextSection::AlignCenter);
    EXPECT_FLOAT_EQ(block->GetSeciont(1)->line_leading, 1.5f);
    // A paragraph left empty types on in the style at the caret.
    EXPECT_EQ(block->GetSeciont(1)->first_style, twelve);
    fx.arrange(*block);
    block->InsertChar(p, u'z', kCharsetANSI, nullptr);
    EXPECT_EQ(block->GetSeciont(1)->chars[0].style_index, twelve);
}

TEST(EditBlockFontTest, TypingOutsideTheFontSwitchesOnceAndNeverDrops)
{
    // Glyph widths are thousandths of the font size: at size 10 a Latin character is 5 wide and a
    // Wide one 10.
    EditFixture fx({{"Latin", u"abcdefghijklmnopqrstuvwxyz ", 500}, {"Wide", u"", 1000}});
    auto block = fx.block({u"ab"}, kFrame);
    std::vector<std::pair<std::string, std::string>> calls;
    auto callback = [&](const char* from, const char* to) { calls.emplace_back(from, to); };

    // U+4E2D is not among the characters listed for Latin, so the insertion moves on to Wide and
    // reports the pair of names through the callback.
    P p = block->InsertChar({0, 0, 0, 1}, 0x4E2D, kCharsetGB2312, callback);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("Latin"), std::string("Wide")));
    EXPECT_EQ(p.run_index, 1);  // it starts a run of its own
    const VTQTextChar& typed = block->GetSeciont(0)->chars[2];
    EXPECT_EQ(fx.sheet->GetTextStyle(typed.style_index).font_index, 1);
    EXPECT_FLOAT_EQ(typed.width, 10.0f);

    fx.arrange(*block);
    // The place is behind the character already set in Wide, so that font is taken over and there
    // is no switch to report.
    block->InsertChar({0, 0, 1, 2}, 0x6587, kCharsetGB2312, callback);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(fx.sheet->GetTextStyle(block->GetSeciont(0)->chars[3].style_index).font_index, 1);

    // Nothing can show U+FFFE: the text and the place stay as they were.
    std::string before = sections(*block);
    // The log is where a refused character leaves its trace: it must grow while the text, the
    // place and the number of callbacks stay.
    size_t logBefore = block->GetFontLog().size();
    P same = block->InsertChar({0, 0, 0, 0}, 0xFFFE, kCharsetANSI, callback);
    EXPECT_EQ(same, P(0, 0, 0, 0));
    EXPECT_EQ(utf8(block->GetSeciont(0)->GetAllText()).size(), before.size());
    EXPECT_GT(block->GetFontLog().size(), logBefore);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(EditBlockFontTest, FontLogIsCapped)
{
    EditFixture fx;
    auto block = fx.block({u"a"}, kFrame);
    for (int i = 0; i < 5000; ++i)
        block->InsertChar({0, 0, 0, 0}, 0xFFFE, kCharsetANSI, nullptr);
    // The upper bound caps the log; the lower one shows that reaching the cap does not throw the
    // whole log away.
    EXPECT_LE(block->GetFontLog().size(), VTQPDFEditTextBlock::kFontLogLimit);
    EXPECT_GT(block->GetFontLog().size(), VTQPDFEditTextBlock::kFontLogLimit / 2);
}

TEST(EditBlockPendingStyleTest, BoldWithoutABoldFaceIsStroked)
{
    EditFixture fx({{"Plain", u"", 500}, {"Other", u"", 500}});
    auto block = fx.block({u"ab"}, kFrame);
    VTQPDFEditTextStyle bold = fx.style(0, 20);
    bold.bold = true;
    // The pending style belongs to this place. The insertion below uses the same place, so it
    // takes that style instead of its neighbour's.
    block->SetCurPlace(P{0, 0, 0, 1});
    // The style still carries font index 0; the name given here decides, and the typed character
    // ends up with index 1.
    block->SetCurTextStyle(bold, "Other");
    P p = block->InsertChar({0, 0, 0, 1}, u'x', kCharsetANSI, nullptr);
    const VTQPDFEditTextStyle& used = fx.sheet->GetTextStyle(block->GetSeciont(0)->chars[2].style_index);
    EXPECT_EQ(used.font_index, 1);
    // In PDF, render mode 2 fills and strokes a glyph, which thickens it. At size 20 the stroke is
    // 20 * 0.0286 = 0.572 wide.
    EXPECT_EQ(used.render_mode, 2);
    EXPECT_FLOAT_EQ(used.stroke_width, 20 * 0.0286f);
    // One insertion uses the pending style up.
    EXPECT_TRUE(block->GetCurPlace().isNone());
    // The next character takes the same style from its neighbour.
    block->InsertChar(p, u'y', kCharsetANSI, nullptr);
    EXPECT_EQ(block->GetSeciont(0)->chars[3].style_index, block->GetSeciont(0)->chars[2].style_index);
}

TEST(EditBlockPendingStyleTest, DeletingKeepsTheDeletedStylePending)
{
    EditFixture fx;
    int32_t big = fx.styleIndex(0, 30);
    auto block = fx.block({u"abc"}, kFrame, big);
    block->BackSpaceChar({0, 0, 0, 2});
    // With "c" gone, the text has no index 2 any more, yet its style is still answered for that
    // old place.
    VTQPDFEditTextBlock::PlaceStyle pending = block->GetTextStyle({0, 0, 0, 2});
    EXPECT_EQ(pending.place, P(0, 0, 0, 2));
    EXPECT_FLOAT_EQ(pending.style.font_size, 30);
    EXPECT_EQ(pending.fontName, "Latin");
}

TEST(EditBlockTest, ClipNameString)
{
    // The cut is at the first plus sign, whatever the length of the prefix, so "A+B+C" keeps its
    // second one.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"ABCDEF+Helvetica", "Helvetica"}, {"+Times", "Times"}, {"Times+", ""}, {"Courier", "Courier"}, {"A+B+C", "B+C"}};
    for (const Case& c : cases)
        EXPECT_EQ(VTQPDFEditTextBlock::clipNameString(c.in), c.out) << c.in;
}

TEST(EditBlockTest, FrameAndContentRect)
{
    EditFixture fx;
    auto block = fx.block({u"ab"}, {0, 0, 100, 100});
    float x = block->GetSeciont(0)->chars[0].origin.x;
    // Left and right both move by 10, so the width stays 100 and the characters shift by the move
    // alone.
    block->SetFrame({10, 0, 110, 80}, true);
    EXPECT_FLOAT_EQ(block->GetSeciont(0)->chars[0].origin.x, x + 10);
    EXPECT_TRUE(block->GetSeciont(0)->modified);
    // The last argument decides whether the frame follows the content: right stays 110 with false
    // and becomes 50 with true.
    block->SetContentRect({10, 20, 50, 80}, false);
    EXPECT_FLOAT_EQ(block->GetFrame().right, 110);
    block->SetContentRect({10, 20, 50, 80}, true);
    EXPECT_FLOAT_EQ(block->GetFrame().right, 50);
}

TEST(EditTextDataTest, BlocksAndStyles)
{
    EditFixture fx;
    auto text = fx.block({u"a"}, kFrame);
    auto image = std::make_shared<FakeImageBlock>();
    fx.data->InsertBlock(image, (size_t)fx.data->CountBlocks());
    EXPECT_EQ(fx.data->BlockIndex(image.get()), 1);
    // GetTextBlock answers null for an image as well as for an index out of range, while
    // GetTextBlockShared hands out either kind of block.
    EXPECT_EQ(fx.data->GetTextBlock(1), nullptr);
    EXPECT_EQ(fx.data->GetTextBlockShared(1), image);
    EXPECT_EQ(fx.data->GetTextBlock(0), text.get());
    EXPECT_EQ(fx.data->GetTextBlock(9), nullptr);
    fx.data->RemoveBlock(1);
    EXPECT_EQ(fx.data->BlockIndex(image.get()), -1);
    fx.data->RemoveBlock(7);
    EXPECT_EQ(fx.data->CountBlocks(), 1);

    int32_t count = fx.sheet->GetTextStyleCount();
    // Asking for an equal style again answers the existing index, so three requests for sizes 11,
    // 12 and 11 add two entries.
    int32_t a = fx.styleIndex(0, 11), b = fx.styleIndex(0, 12);
    EXPECT_EQ(fx.styleIndex(0, 11), a);
    EXPECT_EQ(fx.sheet->GetTextStyleCount(), count + 2);
    EXPECT_NE(a, b);

    VTQTextChar none;
    none.style_index = -1;
    EXPECT_EQ(fx.sheet->GetVTQTextCharSpace(none), 0);
    EXPECT_EQ(fx.sheet->GetVTQTextCharWidth(none), 0);
    // A glyph without advance takes the width table's.
    fx.map->zeroWidth.insert(u' ');
    VTQTextChar space = fx.chars(u" ", 0)[0];
    EXPECT_FLOAT_EQ(space.width, 5.0f);
}

TEST(EditTextDataTest, EndsWithTheSheetThenTheBlocksFromTheLast)
{
    // Declared first so that it outlives the map and the blocks, which write to it through
    // references as they are destroyed.
    std::vector<std::string> ended;
    struct EndingMap : StubFontMap {
        explicit EndingMap(std::vector<std::string>& log) : StubFontMap({latin()}), log(log) {}
        ~EndingMap() override { log.push_back("font map"); }
        // Static because it supplies the base constructor's argument, before this object's own
        // members exist.
        static Font latin()
        {
            Font font;
            font.name = "Latin";
            return font;
        }
        std::vector<std::string>& log;
    };
    struct EndingBlock : FakeImageBlock {
        EndingBlock(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
        ~EndingBlock() override { log.push_back(name); }
        std::vector<std::string>& log;
        std::string name;
    };
    auto kept = std::make_shared<EndingBlock>(ended, "kept");
    {
        // The data holds first, kept, second and third when this scope ends. It releases the
        // blocks from the last, but kept has a second owner outside and logs nothing until that
        // one lets go.
        VTQPDFEditTextData data(std::make_unique<EndingMap>(ended));
        for (const char* name : {"first", "second"})
            data.AppendBlock(std::make_shared<EndingBlock>(ended, name));
        data.InsertBlock(kept, 1);
        data.AppendBlock(std::make_shared<EndingBlock>(ended, "third"));
    }
    // A block an undo command still holds outlives the data.
    EXPECT_EQ(ended, (std::vector<std::string>{"font map", "third", "second", "first"}));
    kept.reset();
    EXPECT_EQ(ended.back(), "kept");
}

}  // namespace
