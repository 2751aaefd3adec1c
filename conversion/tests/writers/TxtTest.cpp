// The plain-text document and writer over page models built here, and the word sequence of a
// mutool-made PDF run through the preprocessor and layout stage, compared with pdftotext.

#include "writers/WriterFixtures.h"

#include "conversion/writers/txt/nimtxt.h"
#include "conversion/writers/txt/txt.h"

using namespace nimbra::base;
using nimbra::conversion::Txt;

namespace orlo::test {
namespace {

// The flag of AppendParagraph decides whether a newline closes the text: "abc" with false runs
// straight into "def", which true ends with one newline. The line break appended last adds the
// second.
TEST(NimTxtTest, ParagraphsAndLineBreaks)
{
    nimtxt::NIMTxt doc;
    doc.AppendParagraph("abc", false);
    doc.AppendParagraph("def", true);
    doc.AppendLineBreak("");
    EXPECT_EQ(doc.text(), "abcdef\n\n");
}

TEST(NimTxtTest, TablesInBothLayouts)
{
    // With `format` a cell text is followed by two spaces unless it stands in the last column, and
    // an empty cell adds nothing of its own, so a, empty, c keeps one gap and not two. Without it
    // each filled cell takes a line and empty ones leave none. "x|y" is two paragraphs of one
    // cell, which a space joins.
    struct Case {
        std::vector<std::vector<std::string>> cells;
        bool format;
        std::string expected;
    } cases[] = {
        {{{"a", "b"}, {"c", "d"}}, true, "a  b\nc  d\n"},
        {{{"a", "b"}, {"c", "d"}}, false, "a\nb\nc\nd\n"},
        {{{"a", ""}}, true, "a  \n"},
        {{{"a", ""}}, false, "a\n"},
        {{{"a", "", "c"}}, true, "a  c\n"},
        {{{"x|y"}}, false, "x y\n"},
    };
    for (const Case& c : cases) {
        PageObject object = tableItem(c.cells);
        nimtxt::NIMTxt doc;
        doc.AppendTable(object.get_table(), c.format);
        EXPECT_EQ(doc.text(), c.expected) << c.format << " " << c.expected;
    }
    nimtxt::NIMTxt doc;
    doc.AppendTable(nullptr, true);
    EXPECT_EQ(doc.text(), "");
}

TEST_F(WriterTest, SaveWritesTheMarkAndKeepsTextOnFailure)
{
    nimtxt::NIMTxt doc;
    doc.SetWriteBom(true);
    // A document without text is still saved, and its file holds just the three bytes of the mark.
    ASSERT_TRUE(doc.Save(folder.file("empty.csv").string()));
    EXPECT_EQ(folder.readFile("empty.csv"), "\xEF\xBB\xBF");

    doc.AppendParagraph("kept", true);
    // A failed save keeps the text, so the same document can be saved elsewhere; the save that
    // succeeds empties it. The mark goes to the file alone and does not show in text().
    EXPECT_FALSE(doc.Save(folder.file("no/such/folder/x.txt").string()));
    EXPECT_EQ(doc.text(), "kept\n");
    ASSERT_TRUE(doc.Save(folder.file("later.txt").string()));
    EXPECT_EQ(folder.readFile("later.txt"), "\xEF\xBB\xBFkept\n");
    EXPECT_EQ(doc.text(), "");
}

TEST_F(WriterTest, TextWriterWalksPagesInReadingOrder)
{
    const auto output = folder.file("doc.txt");
    ConvertOptions options;
    options.txt_table_format = true;
    {
        // No finish() is called here: the writer writes when it is destroyed, so the file may be
        // read only after this block.
        Fed<Txt> writer(input, output, options);
        std::vector<PageObject> objects;
        objects.push_back(textItem(kTitle, "Title"));
        objects.push_back(textItem(kParagraph, "Hello"));
        objects.push_back(figureItem({10, 10, 50, 50}, 4, 4, 3));
        objects.push_back(listItem(kOrderedList, {"a", "b"}));
        objects.push_back(tableItem({{"A", "B"}, {"C", "D"}}));
        // textItem finds no text record for this kind, so the string never enters the model; the
        // object must not leave even an empty line behind.
        objects.push_back(textItem(kHeader, "not written"));
        PageObject catalogue(kCatalogue, {72, 400, 400, 420}, 1, 0);
        CatalogueBody entry;
        entry.paragraph = textObject({"Intro ..... 3"});
        catalogue.get_catalogue()->entries.push_back(entry);
        objects.push_back(std::move(catalogue));
        Page first = pageOf(1, std::move(objects));
        first.headers.push_back(textItem(kParagraph, "page header"));
        writer.add(std::move(first));
        writer.add(pageOf(2, {}));
    }
    // The figure, the header object and the page header leave no trace. After the newline of the
    // last entry come two more, with two pages fed, the second of them empty.
    EXPECT_EQ(folder.readFile("doc.txt"), "Title\nHello\na\nb\nA  B\nC  D\nIntro ..... 3\n\n\n");
}

TEST_F(WriterTest, FinishAnswersWhatHappenedToTheOutputOnce)
{
    {
        Fed<Txt> writer(input, folder.file("out/doc.txt"));
        writer.add(pageOf(1, {}));
        std::filesystem::remove_all(folder.file("out"));  // the output folder goes before the write
        EXPECT_EQ(writer.finish(), kOutputWriteFailed);
        // With the folder back a second attempt would succeed, so the same failure shows that
        // finish() hands out its stored answer.
        std::filesystem::create_directories(folder.file("out"));
        EXPECT_EQ(writer.finish(), kOutputWriteFailed);  // answered once, not retried
    }
    // The destructor has run by now with the folder in place, and it made no attempt of its own
    // either.
    EXPECT_FALSE(std::filesystem::exists(folder.file("out/doc.txt")));
    {
        Fed<Txt> writer(input, folder.file("doc.txt"));
        writer.add(pageOf(1, {}));
        EXPECT_EQ(writer.finish(), kSuccess);
        // The file is taken away while the writer still lives, so that a second write by the
        // destructor would show.
        std::filesystem::remove(folder.file("doc.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("doc.txt")));  // the destructor does not write again
    Fed<Txt> cancelled(input, folder.file("doc.txt"));
    cancelled.cancel();
    EXPECT_EQ(cancelled.finish(), kCancelled);
}

TEST_F(WriterTest, CancelledTextConversionWritesNoFile)
{
    {
        Fed<Txt> writer(input, folder.file("doc.txt"));
        writer.add(pageOf(1, {}));
        // The page is already fed and finish() is not called, so it is the destructor that has to
        // respect the cancelling.
        writer.cancel();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("doc.txt")));
}

}  // namespace
}  // namespace orlo::test
