/*
 * Exercises text deletion, font resource removal, subset prefixes and page change marks on small
 * PDFs written into a fixture folder. The editing tests parse a page first, because the text
 * objects they pass on are borrowed from that page's object list, then change them and look at the
 * result in memory. Two of them also save a full copy, which is rendered against a reference or
 * opened again. The resource and change-mark tests build the same two-page document, whose pages
 * name one Resources object, so an effect on one page can be told from an effect on both.
 */
#include "ContentFixtures.h"
#include "PageFixtures.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "fonttables/SubsetPageFunctions.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// Uses EXPECT because the ASSERT macros return without a value and would not compile here. After a
// failed load the caller still gets a document object, so its own ASSERT on ParseContent is what
// stops the test.
std::unique_ptr<VTQPDFDocument> open(const std::filesystem::path& path) {
    auto doc = std::make_unique<VTQPDFDocument>();
    EXPECT_EQ(doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    return doc;
}

// Looks only at the page's own object list, not inside forms, and gives null when no text is
// there. The pointer is borrowed: it is good only while the page lives and keeps that object.
VTQTextObject* firstText(VTQPDFPage& page) {
    for (const auto& object : page.GetObjects())
        if (object->type() == VTQPageObjectText) return static_cast<VTQTextObject*>(object.get());
    return nullptr;
}

// Shared by the edited source and its reference, so that the two PDFs differ only in their content
// streams.
const char* kHead = "%%MediaBox 0 0 120 60\n%%Font F1 Helvetica";

}  // namespace

TEST(SubsetTag, SixCapitalLettersEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        std::string tag = GeneratePrefix();
        ASSERT_EQ(tag.size(), 6u);
        for (char c : tag) EXPECT_TRUE(c >= 'A' && c <= 'Z') << tag;
        seen.insert(tag);
    }
    // Asks only for two different tags among the eight, so a chance repeat does not fail the test
    // while a constant prefix does.
    EXPECT_GT(seen.size(), 1u);
}

TEST(DeleteTexts, KeepsTheOtherCharactersWhereTheyWereDrawn) {
    // Helvetica advances: A 667, B 667, C 722 thousandths. The reference draws the remaining
    // characters at the positions they had, computed from those widths.
    struct Case {
        const char* what;
        std::string state;  // text state operators before the showing
        // Both count items, not characters. (ABC) holds no kerning markers, so here the two
        // numberings agree.
        int start, count;
        int expectedReturn;
        std::string expectedCodes;
        std::string reference;
    };
    // The x positions follow from 24 pt text starting at 20. Without A, B starts at 20 + 0.667 *
    // 24 = 36.008; without B, C stays at 20 + 2 * 16.008 = 52.016. Character spacing is added
    // before the scaling: 20 + 2 * (16.008 + 3) * 0.8 = 50.4128.
    const std::vector<Case> cases = {
        {"first of three", "", 0, 1, -1, "BC", "BT /F1 24 Tf 36.008 20 Td (BC) Tj ET"},
        {"middle of three", "", 1, 1, 1, "AC", "BT /F1 24 Tf 20 20 Td (A) Tj ET BT /F1 24 Tf 52.016 20 Td (C) Tj ET"},
        {"last of three", "", 2, 1, 1, "AB", "BT /F1 24 Tf 20 20 Td (AB) Tj ET"},
        {"middle with spacing and scaling", "3 Tc 80 Tz ", 1, 1, 1, "AC",
         "BT /F1 24 Tf 3 Tc 80 Tz 20 20 Td (A) Tj ET BT /F1 24 Tf 3 Tc 80 Tz 50.4128 20 Td (C) Tj ET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        auto source = makeContentPdf(folder, "abc.pdf", kHead, "BT /F1 24 Tf " + c.state + "20 20 Td (ABC) Tj ET");
        auto reference = makeContentPdf(folder, "reference.pdf", kHead, c.reference);
        auto doc = open(source);
        {
            VTQPDFPage page(doc.get(), 0);
            ASSERT_EQ(page.ParseContent(), 1);
            VTQTextObject* text = firstText(page);
            ASSERT_NE(text, nullptr);
            // A deletion that takes the leading character returns -1, as refused calls do in the
            // next test, so the result alone does not tell them apart; the remaining codes are
            // compared as well.
            EXPECT_EQ(DeleteTexts(text, c.start, c.count), c.expectedReturn);
            std::string codes;
            for (const VTQTextGlyph& ch : text->chars) codes += char(ch.code);
            EXPECT_EQ(codes, c.expectedCodes);
            // The deletion was made on the parsed text object. The content has to be generated
            // from the page's objects before the copy is saved, or the rendering below would not
            // show the edit.
            VTQPDFPageContentGenerator generator(&page);
            ASSERT_TRUE(generator.GenerateContent());
        }
        auto edited = folder.file("edited.pdf");
        ASSERT_TRUE(doc->SaveAsCopy(edited.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(edited));
        Rendering a = renderPage(folder, edited, 1, 144), b = renderPage(folder, reference, 1, 144);
        ASSERT_TRUE(a.valid() && b.valid());
        EXPECT_EQ(differingShare(a, b, 48), 0.0);
        // The comparison sees characters: the unedited page differs from the reference.
        EXPECT_GT(differingShare(renderPage(folder, source, 1, 144), b, 48), 0.0);
    }
}

TEST(DeleteTexts, ItemsCountKerningMarkers) {
    FixtureFolder folder;
    auto source = makeContentPdf(folder, "kerned.pdf", kHead, "BT /F1 24 Tf 20 20 Td [(A) -200 (B) 100 (C)] TJ ET");
    auto doc = open(source);
    // Built on a raw document pointer, so the document is declared first and destroyed last.
    VTQPDFPage page(doc.get(), 0);
    ASSERT_EQ(page.ParseContent(), 1);
    VTQTextObject* text = firstText(page);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->chars.size(), 3u);
    // Items: A, marker, B, marker, C. Removing B and the marker after it keeps A and C in place.
    fz_point cBefore = text->chars[2].origin;
    EXPECT_EQ(DeleteTexts(text, 2, 2), 1);
    ASSERT_EQ(text->chars.size(), 2u);
    // C's kerning now has to cover the old markers and B's width: -200 + 100 - 667 = -767
    // thousandths. With A's width of 16.008 that gives an advance of 16.008 + 18.408 = 34.416, the
    // distance C had before.
    EXPECT_NE(text->chars[1].kerningBefore, 0);
    // Recomputing the layout of C from A gives its old place.
    float advance = (text->chars[0].width - text->chars[1].kerningBefore / 1000 * text->textState.size);
    EXPECT_NEAR(text->chars[0].origin.x + advance, cBefore.x, 0.01);

    EXPECT_EQ(DeleteTexts(nullptr, 0, 1), -1);
    EXPECT_EQ(DeleteTexts(text, 0, 9), -1);  // beyond the items: nothing changes
    EXPECT_EQ(text->chars.size(), 2u);
    // Three items are left, A, the marker and C. Removing them all returns 0, unlike the 1 of a
    // partial deletion.
    EXPECT_EQ(DeleteTexts(text, 0, 3), 0);
    EXPECT_TRUE(text->chars.empty());
}

namespace {

// Two pages sharing one indirect Resources dictionary; page 1 also draws a form with fonts of
// its own.
std::filesystem::path sharedResourcesPdf(const FixtureFolder& folder) {
    // The strings become objects 1, 2, 3 and so on in list order, and the references inside them
    // rely on it: 5 is the shared Resources, 8 Helvetica, 9 Courier, 10 the form. Inserting or
    // moving an entry means renumbering them, and the {8} in the test below too.
    return makeRawPdf(folder, "shared.pdf",
                      {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 5 0 R /Contents 6 0 R >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 5 0 R /Contents 7 0 R >>",
                       "<< /Font << /F1 8 0 R /F2 9 0 R >> /XObject << /X1 10 0 R >> >>",
                       streamObject("", "BT /F1 12 Tf 10 10 Td (AB) Tj ET /X1 Do"),
                       streamObject("", "BT /F1 12 Tf 10 50 Td (CD) Tj ET"),
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
                       streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 100] "
                                    "/Resources << /Font << /F2 9 0 R /F1 8 0 R >> >>",
                                    "BT /F2 12 Tf 10 30 Td (EF) Tj ET")});
}

// Works for a page dictionary or a form XObject, as both keep fonts under Resources/Font. MuPDF
// follows indirect references on the way and counts a missing dictionary as length 0, which gives
// an empty set. Resources inherited from a parent node are not looked up.
std::set<std::string> fontKeys(pdf_obj* holder) {
    fz_context* ctx = vtq::ctx();
    std::set<std::string> keys;
    pdf_obj* fonts = pdf_dict_getp(ctx, holder, "Resources/Font");
    for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) keys.insert(pdf_to_name(ctx, pdf_dict_get_key(ctx, fonts, i)));
    return keys;
}

}  // namespace

TEST(ExistReplaceFont, FormsAndSharedResources) {
    FixtureFolder folder;
    auto doc = open(sharedResourcesPdf(folder));
    fz_context* ctx = vtq::ctx();
    // Object numbers of the fonts to remove, not resource names. The form's text itself is drawn
    // with F2, object 9.
    const std::set<int> helvetica = {8};
    {
        VTQPDFPage page1(doc.get(), 0), page2(doc.get(), 1);
        ASSERT_EQ(page1.ParseContent(), 1);
        ASSERT_EQ(page2.ParseContent(), 1);
        const VTQTextObject* pageText = firstText(page1);
        const VTQFormObject* form = nullptr;
        for (const auto& object : page1.GetObjects())
            if (object->type() == VTQPageObjectForm) form = static_cast<const VTQFormObject*>(object.get());
        ASSERT_NE(form, nullptr);
        const VTQTextObject* formText = static_cast<const VTQTextObject*>(form->objects.at(0).get());

        // Page 2 draws none of the texts: nothing is removed, though its resources name font 8.
        EXPECT_FALSE(ExistReplaceFont(&page2, helvetica, {pageText, formText}));
        EXPECT_EQ(fontKeys(page2.GetPageDict()), (std::set<std::string>{"F1", "F2"}));

        // Page 1 draws the form's text: the form and page 1 lose F1; page 2, which shares
        // page 1's resources, keeps it.
        EXPECT_TRUE(ExistReplaceFont(&page1, helvetica, {formText}));
        EXPECT_EQ(fontKeys(form->xobject), std::set<std::string>{"F2"});
        EXPECT_EQ(fontKeys(page1.GetPageDict()), std::set<std::string>{"F2"});
        EXPECT_EQ(fontKeys(page2.GetPageDict()), (std::set<std::string>{"F1", "F2"}));
        // Page 1 started with a reference to object 5 and now holds a dictionary of its own. That
        // is what lets it lose F1 while page 2 keeps both fonts.
        EXPECT_FALSE(pdf_is_indirect(ctx, pdf_dict_get(ctx, page1.GetPageDict(), PDF_NAME(Resources))));
        EXPECT_FALSE(ExistReplaceFont(static_cast<VTQPDFPage*>(nullptr), helvetica, {formText}));
    }
    auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));
    // Page 2 still draws its text with its font.
    auto reopened = open(saved);
    VTQPDFPage page2(reopened.get(), 1);
    ASSERT_EQ(page2.ParseContent(), 1);
    const VTQTextObject* text = firstText(page2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textState.fontName, "F1");
    EXPECT_NE(text->font, nullptr);
    EXPECT_EQ(fontKeys(page2.GetPageDict()), (std::set<std::string>{"F1", "F2"}));
}

TEST(IsDirtyPage, FollowsTheChangeMarks) {
    FixtureFolder folder;
    auto doc = open(sharedResourcesPdf(folder));
    fz_context* ctx = vtq::ctx();
    VTQPDFPage page1(doc.get(), 0), page2(doc.get(), 1);
    EXPECT_FALSE(IsDirtyPage(&page1));
    EXPECT_FALSE(IsDirtyPage(nullptr));
    // The document has two pages, so index 7 names none; such a page counts as unchanged, like a
    // null one.
    VTQPDFPage missing(doc.get(), 7);
    EXPECT_FALSE(IsDirtyPage(&missing));
    // A change inside the resources marks both pages that use them.
    pdf_obj* fonts = pdf_dict_getp(ctx, page1.GetPageDict(), "Resources/Font");
    // F3 is a second name for the font behind F1. The dictionary takes its own reference to the
    // value, so nothing has to be released here.
    pdf_dict_puts(ctx, fonts, "F3", pdf_dict_gets(ctx, fonts, "F1"));
    EXPECT_TRUE(IsDirtyPage(&page1));
    EXPECT_TRUE(IsDirtyPage(&page2));

    // Page 2 of the first document is already marked, so a newly loaded one is needed to see a
    // page go from unchanged to changed through its own dictionary.
    auto fresh = open(sharedResourcesPdf(folder));
    VTQPDFPage page(fresh.get(), 1);
    EXPECT_FALSE(IsDirtyPage(&page));
    pdf_dict_put_int(ctx, page.GetPageDict(), PDF_NAME(Rotate), 90);
    EXPECT_TRUE(IsDirtyPage(&page));
}
