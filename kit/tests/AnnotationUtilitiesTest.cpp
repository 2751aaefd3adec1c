/*
 * Checks small services that annotations of several kinds share: the text they stand for, the
 * action of a link, and the state string of a widget. The first two tests write a PDF from raw
 * objects and open it as a document, while the third starts from a blank one. Values are changed
 * through the setters and read back from the objects; the link and widget tests also save and look
 * at the dictionaries in the file.
 */
#include "AnnotationTestSupport.h"
#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "page/TPDFPage.h"

#include <gtest/gtest.h>

using namespace kittest;
using orlo::test::FixtureFolder;

TEST(AnnotationUtilities, TextOfNotesAndOfMarkedLines)
{
    FixtureFolder folder;
    // Two lines of text, a highlight over both (two whole quadrilaterals and a trailing pair of
    // points, which is ignored), and two notes.
    const std::string content = "BT /F1 20 Tf 100 700 Td (First line) Tj 0 -100 Td (Second line) Tj ET";
    // The objects of the second list are numbered from 100 in the order given: highlight, font,
    // page content, and the two notes as 103 and 104. The references in the page entries depend on
    // that order.
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "in.pdf",
        {"/MediaBox[0 0 612 792]/Resources<</Font<</F1 101 0 R>>>>/Contents 102 0 R/Annots[100 0 R 103 0 R 104 0 R]"},
        {"<</Type/Annot/Subtype/Highlight/Rect[90 590 300 730]"
         "/QuadPoints[95 725 250 725 95 695 250 695 95 625 250 625 95 595 250 595 0 0 1 1]>>",
         "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
         "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream",
         "<</Type/Annot/Subtype/Text/Rect[10 10 30 30]/Contents(note text)/F 0>>",
         "<</Type/Annot/Subtype/Text/Rect[40 10 60 30]>>"})));
    auto page = document->pageAtIndex(0);
    ASSERT_EQ(page->annotations()->size(), 3u);
    auto highlight = page->annotations()->at(0);
    auto note = page->annotations()->at(1);
    auto empty = page->annotations()->at(2);
    // The baselines are at 700 and 600. The first quadrilateral spans y from 695 to 725 and the
    // second from 595 to 625, so each covers one line, and the two texts are joined by a line
    // break.
    EXPECT_EQ(highlight->string(), QString("First line\nSecond line"));
    EXPECT_EQ(note->string(), QString("note text"));
    // The fallback tells an empty string from no value at all: a note without /Contents must give
    // the former.
    EXPECT_EQ(empty->string().value_or("none"), "");
    EXPECT_TRUE(note->choices().empty());
    EXPECT_EQ(note->widgetStringValue(), "");
    EXPECT_FALSE(note->mouseUpAction());
    // A wrapped note without a date gives an empty string, while an annotation that belongs to no
    // document, on the next line, gives no value.
    EXPECT_EQ(note->modificationDateString(), QString(""));
    EXPECT_FALSE(TPDFAnnotation().modificationDateString());

    // Setting no value clears the text; it reads back as empty and not as missing.
    note->setString(std::nullopt);
    EXPECT_EQ(note->contents(), "");
    EXPECT_EQ(note->string().value_or("none"), "");
    EXPECT_TRUE(note->setButtonWidgetStateString(QString("Ann")));
    EXPECT_EQ(note->buttonWidgetStateString(), QString("Ann"));
    // The state string set on the other note must not show up here.
    EXPECT_FALSE(empty->buttonWidgetStateString());
}

TEST(AnnotationUtilities, AnActionBecomesTheLinksOwn)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "in.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R 101 0 R]"},
        {"<</Type/Annot/Subtype/Link/Rect[10 10 50 50]/A<</S/URI/URI(https://example.org/)>>>>",
         "<</Type/Annot/Subtype/Link/Rect[60 10 100 50]/Dest[10 0 R/Fit]>>"})));
    auto page = document->pageAtIndex(0);
    auto withAction = page->annotations()->at(0);
    auto withDest = page->annotations()->at(1);
    auto action = withAction->action();
    ASSERT_TRUE(std::dynamic_pointer_cast<TPDFURLAction>(action));
    // The target had a destination and no action, so this both adds an action and has to drop the
    // destination.
    withDest->setAction(action);
    EXPECT_TRUE(std::dynamic_pointer_cast<TPDFURLAction>(withDest->action()));
    withDest->setAction(nullptr);  // ignored
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annots = annotationsInFile(out);
    ASSERT_EQ(annots.size(), 2u);
    // PDF does not allow a link to have both an action and a destination.
    EXPECT_FALSE(annots[1].dict.contains("/Dest"));
    const QJsonValue a = annots[1].dict.value("/A");
    // The action may be stored inside the link or as an object of its own; both forms are
    // accepted.
    const QJsonObject actionDict = a.isObject() ? a.toObject() : referredDict(out, a);
    EXPECT_EQ(actionDict.value("/S").toString(), "/URI");
}

TEST(AnnotationUtilities, AWidgetsStateStringIsItsFieldsName)
{
    BlankDocument blank({"/Subtype/Widget/FT/Tx/T(old)/Rect[40 40 140 80]/F 4"});
    ASSERT_TRUE(blank.page);
    auto field = blank.page->annotations()->at(0);
    // No value is refused, and the result says so.
    EXPECT_FALSE(field->setButtonWidgetStateString(std::nullopt));
    EXPECT_TRUE(field->setButtonWidgetStateString(QString::fromUtf8("Näme")));
    EXPECT_EQ(field->buttonWidgetStateString(), QString::fromUtf8("Näme"));
    const auto saved = blank.save();
    ASSERT_EQ(saved.size(), 1u);
    // A text string in PDFDocEncoding ("ä" is 0xE4), which qpdf shows as bytes.
    EXPECT_EQ(saved[0].dict.value("/T").toString(), QString::fromUtf8("b:4ee46d65"));
    // Reading the file again shows that the single byte for "ä" is turned back into the same
    // character.
    const auto reread = blank.reread();
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_EQ(reread[0]->buttonWidgetStateString(), QString::fromUtf8("Näme"));
}
