/*
 * Checks the entries a free text or stamp annotation writes to its PDF dictionary and what the
 * readers make of them, including dictionaries put together by hand. A test opens a one-page
 * document in a temporary folder, creates or loads VTQPDFAnnotation objects on that page, calls a
 * setter, then compares either the raw entry or the matching getter. Out parameters start with odd
 * values, so that a field the reader leaves alone can be told from one it sets. Tests that end
 * with saveAndJson also put the finished document through a save.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

TEST(FreeTextEntries, DefaultAppearanceIsWrittenWithTheFillColourAndReadInOrderOfPreference)
{
    // The folder is declared before the document opened from it, so the document is closed first
    // when the test ends.
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    VTQPDFAnnotation a(open.doc.get(), VTQ_ANNOTATION_FREETEXT);
    ASSERT_EQ(a.AddToPage(open.page.get()), 1);

    // Holds the value to write and the exact /DA text it must give. The space in "Times New"
    // becomes #20, because a raw space would end the PDF name. The size 0.00001 is written as 0.
    // The last row passes a component count of 0 and still gets three numbers before rg, so the
    // count read back is 3 for it too.
    struct Write {
        VTQ_FREETEXT_DA da;
        const char* stored;
    } writes[] = {
        {{"Helvetica", 12, {1, 0, 0}, 3}, "1 0 0 rg /Helvetica 12 Tf"},
        {{"Times New", 10.5f, {0.2f, 0.4f, 0.6f}, 3}, "0.2 0.4 0.6 rg /Times#20New 10.5 Tf"},
        {{"F1", 0.00001f, {0, 0, 0}, 0}, "0 0 0 rg /F1 0 Tf"},
    };
    for (const Write& w : writes) {
        ASSERT_EQ(a.SetFreetextDa(w.da), 1);
        EXPECT_EQ(stringEntry(a.GetDict(), "DA"), w.stored);
        VTQ_FREETEXT_DA back;
        ASSERT_EQ(a.GetFreetextDa(&back), 1);
        EXPECT_EQ(back.fontName, w.da.fontName);
        EXPECT_EQ(back.colorComponents, 3);
    }

    // The second row has both a fill colour (0 0 1 rg) and a stroke colour (1 0 0 RG). The
    // expected first component is 1, so RG wins over rg. Without a Tf the font name and size are
    // reset, while without a colour operator the count becomes 0 and the old components stay.
    struct Read {
        const char* da;
        int result;
        const char* font;
        float size;
        int components;
        float first;
    } reads[] = {
        {"0.5 g /Helv 9 Tf", 1, "Helv", 9, 1, 0.5f},
        {"/F1 0 Tf 0 0 1 rg 1 0 0 RG", 1, "F1", 0, 3, 1},
        {"0 0 0 rg", 1, "", 0, 3, 0},
        {"/F1 5 Tf", 1, "F1", 5, 0, 7},
        {"", 0, "keep", 3, 7, 7},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.da);
        ASSERT_EQ(a.SetAnnotDictName("DA", r.da), 1);
        // The values keep, 3 and 7 appear in no successful expectation by accident: the 7 in the
        // row "/F1 5 Tf" shows that the colour array was not touched.
        VTQ_FREETEXT_DA da{"keep", 3, {7, 7, 7, 7}, 7};
        EXPECT_EQ(a.GetFreetextDa(&da), r.result);
        EXPECT_EQ(da.fontName, r.font);
        EXPECT_FLOAT_EQ(da.fontSize, r.size);
        EXPECT_EQ(da.colorComponents, r.components);
        EXPECT_FLOAT_EQ(da.color[0], r.first);
    }

    // The value 5 is accepted by the setter, yet it reads back as the plain free text intent, so a
    // return of 1 does not mean the value was kept as given.
    EXPECT_EQ(a.SetFreetextIntention(static_cast<VTQFreetextIntention>(5)), 1);
    EXPECT_EQ(a.GetFreetextIntention(), VTQ_FREETEXT_INTENT_FREETEXT);
    ASSERT_EQ(a.SetFreetextIntention(VTQ_FREETEXT_INTENT_TYPEWRITER), 1);
    EXPECT_EQ(a.GetFreetextIntention(), VTQ_FREETEXT_INTENT_TYPEWRITER);
    EXPECT_EQ(a.GetFreetextAlignment(), 0) << "absent /Q";
    ASSERT_EQ(a.SetFreetextAlignment(VTQ_ALIGNMENT_RIGHT), 1);
    EXPECT_EQ(a.GetFreetextAlignment(), VTQ_ALIGNMENT_RIGHT);
    saveAndJson(*open.doc, folder, "out.pdf");
}

TEST(FreeTextEntries, RichTextIsStoredAsTextStringsAndReadFromRcBeforeDs)
{
    FixtureFolder folder;
    // Another producer's /RC in UTF-16BE: its bytes hold zeros, which must not cut the text.
    std::string rc = "\xFE\xFF";
    // UTF-16BE puts the high byte first. For an ASCII letter such as H (0x48) the pair is 00 48,
    // which is where the zero bytes come from.
    for (unsigned short u : utf16("<body><p><span style=\"font-size:9pt\">Hi \xC3\xA9</span></p></body>")) {
        rc.push_back(static_cast<char>(u >> 8));
        rc.push_back(static_cast<char>(u & 0xFF));
    }
    std::string hex;
    // The loop variable is unsigned on purpose. As a signed char, 0xFE would be widened to
    // FFFFFFFE and cut to FF by the three-byte buffer, which has room for two digits and the
    // terminator.
    for (unsigned char c : rc) {
        char b[3];
        std::snprintf(b, sizeof b, "%02X", c);
        hex += b;
    }
    // The listed objects are numbered from 5 upwards, so the last argument places the three of
    // them on the page in loading order 0, 1 and 2.
    auto open = openPage(annotPdf(folder, "rc.pdf",
                                  {"<< /Type /Annot /Subtype /FreeText /Rect [0 0 9 9] /RC <" + hex + "> /DS (font-size:20pt) >>",
                                   "<< /Type /Annot /Subtype /FreeText /Rect [0 0 9 9] /DS (font-size:20pt) >>",
                                   "<< /Type /Annot /Subtype /FreeText /Rect [0 0 9 9] >>"},
                                  "5 0 R 6 0 R 7 0 R"));
    std::unique_ptr<VTQPDFAnnotation> both(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> style(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    std::unique_ptr<VTQPDFAnnotation> none(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 2));
    VTQRichText text;
    ASSERT_EQ(both->GetFreetextRichText(&text), 1);
    ASSERT_EQ(text.paragraphs.size(), 1u);
    EXPECT_EQ(text.GetContent(), "Hi \xC3\xA9") << "the UTF-16BE string is read whole";
    EXPECT_EQ(text.fontSize, 0) << "/DS is not consulted when /RC is there";
    VTQRichText defaults;
    // With /DS alone the reader succeeds and fills in the defaults, here size 20, but yields no
    // paragraphs. With neither entry it returns 0.
    ASSERT_EQ(style->GetFreetextRichText(&defaults), 1);
    EXPECT_EQ(defaults.fontSize, 20);
    EXPECT_TRUE(defaults.paragraphs.empty());
    EXPECT_EQ(none->GetFreetextRichText(&defaults), 0);

    VTQRichText written;
    written.fontSize = 12;
    written.fontName = "Helvetica";
    // The three bytes are the UTF-8 form of U+4E2D, which is 20013 in decimal. That is why the
    // markup is searched for the numeric reference further down.
    written.paragraphs.push_back({{VTQSpan{12, "Helvetica", "\xE4\xB8\xAD"}}, ""});
    ASSERT_EQ(none->SetFreetextRichText(written), 1);
    EXPECT_EQ(stringEntry(none->GetDict(), "DS"), "font-size:12; font-family:Helvetica; font-weight:300;");
    EXPECT_NE(stringEntry(none->GetDict(), "RC").find("&#20013;"), std::string::npos) << "pure ASCII";
    saveAndJson(*open.doc, folder, "out.pdf");
}

TEST(StampEntries, StandardTextImageAndDigitalStamps)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    // EXPECT is used here since the ASSERT macros return without a value and so do not compile in
    // a lambda that returns a pointer.
    auto stamp = [&] {
        auto a = std::make_unique<VTQPDFAnnotation>(open.doc.get(), VTQ_ANNOTATION_STAMP);
        EXPECT_EQ(a->AddToPage(open.page.get()), 1);
        return a;
    };
    // The rotation counts quarter turns: Approved is 164 x 50 upright and 50 x 164 after one turn,
    // and SignHere after three turns is 30 x 100. Lookup is case-sensitive, and the casing differs
    // between names: Approved and revised have sizes, approved and Revised do not. A name without
    // a size is still stored and returns 1, but the rectangle stays at zero.
    struct Standard {
        const char* name;
        int rotation;
        float width;
        float height;
    } standards[] = {
        {"Approved", 0, 164, 50}, {"Approved", 1, 50, 164}, {"approved", 0, 0, 0},
        {"revised", 2, 130, 50}, {"Revised", 0, 0, 0}, {"SignHere", 3, 30, 100},
    };
    for (const Standard& s : standards) {
        SCOPED_TRACE(s.name);
        auto a = stamp();
        ASSERT_EQ(a->SetStandardStamp(s.name, s.rotation), 1);
        _VTQ_RECT r;
        a->GetRect(&r);
        EXPECT_EQ(r.right, s.width);
        EXPECT_EQ(r.top, s.height);
        EXPECT_STREQ(a->GetStandardStamp(), s.name);
        EXPECT_EQ(a->GetStampType(), VTQ_STAMP_STANDARD);
    }

    auto text = stamp();
    // The literal is split in two because f is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    auto content = utf16("Gepr\xC3\xBC" "ft");
    auto date = utf16("2026-12-19 \xE4\xB8\xAD");
    ASSERT_EQ(text->SetTextStamp(content.data(), static_cast<int>(content.size()), date.data(),
                                 static_cast<int>(date.size()), 2, 2, 0), 1);
    EXPECT_EQ(text->GetStampType(), VTQ_STAMP_TEXT);
    std::string name, when;
    int shape = -1, color = -1;
    ASSERT_EQ(text->GetTextStamp(name, when, &shape, &color), 1);
    EXPECT_EQ(name, "Gepr\xC3\xBC" "ft");
    EXPECT_EQ(when, "2026-12-19 \xE4\xB8\xAD");
    EXPECT_EQ(shape, 2);
    EXPECT_EQ(color, 2);
    // No colour index is set in this loop. Changing the annotation's RGB colour is enough to
    // change the index GetTextStamp returns, so the index is derived from the colour: an even grey
    // gives 0, a mostly red one 1 and a mostly green one 2.
    struct Near {
        float r, g, b;
        int color;
    } nears[] = {{0.3f, 0.5f, 0.2f, 2}, {0.5f, 0.5f, 0.5f, 0}, {0.57f, 0.06f, 0.02f, 1}};
    for (const Near& n : nears) {
        ASSERT_EQ(text->SetRGBColor(n.r, n.g, n.b), 1);
        ASSERT_EQ(text->GetTextStamp(name, when, &shape, &color), 1);
        EXPECT_EQ(color, n.color);
    }

    auto image = stamp();
    // The path is stored as text and the call succeeds without an image having to be there.
    ASSERT_EQ(image->SetImageStamp("/nowhere/logo.png"), 1);
    EXPECT_EQ(image->GetStampType(), VTQ_STAMP_IMAGE);
    EXPECT_EQ(image->GetImagePath(), "/nowhere/logo.png");
    // After this call the stamp no longer counts as an image stamp, and its type reads as none.
    ASSERT_EQ(image->SetImageCStamp(), 1);
    EXPECT_EQ(image->GetStampType(), VTQ_STAMP_NONE);

    auto digital = stamp();
    std::string first = "Signed by \xC3\xA9", second, third = "today";
    ASSERT_EQ(digital->SetDigitalStamp(first, second, third, 0.1f, 0.2f, 0.3f, 0.5f), 1);
    // The reader appends to the strings it is given, so they start with a letter each. A caller
    // that reuses its strings has to empty them first.
    std::string a = "A", b = "B", c = "C";
    float r, g, bl, op = 1;
    ASSERT_EQ(digital->GetDigitalStamp(a, b, c, &r, &g, &bl, &op), 1);
    EXPECT_EQ(a, "A" + first);
    EXPECT_EQ(b, "B") << "an empty line is left out";
    EXPECT_EQ(c, "Ctoday");
    EXPECT_FLOAT_EQ(op, 0.5f);
    EXPECT_EQ(digital->GetStampType(), VTQ_STAMP_DIGITAL);

    ASSERT_EQ(digital->SetStampSignature(1), 1);
    EXPECT_EQ(digital->IsStampSignature(), 1);
    ASSERT_EQ(digital->SetStampSignature(0), 1);
    EXPECT_EQ(digital->IsStampSignature(), 0);
    // The flag depends on the value and not on the entry being present: other text under this key
    // reads as 0.
    ASSERT_EQ(digital->SetAnnotDictName("VTQ_STAMP_SIGNATURE", "other"), 1);
    EXPECT_EQ(digital->IsStampSignature(), 0);

    const std::string json = saveAndJson(*open.doc, folder, "stamps.pdf");
    EXPECT_NE(json.find("\"/VTQKEY_STAMPTYPE\": \"/VTQVAL_STAMPTYPE_TEXT\""), std::string::npos);
}

TEST(StampEntries, AnOlderColourIndexIsReadWhenTheStampHasNoColour)
{
    FixtureFolder folder;
    // The dictionary has no /C and no shape entry, and it holds two dates, one on the annotation
    // and one in the inner stamp dictionary. The reader must take the index 3 as it stands, turn
    // the missing shape into 0 in place of the 9 passed in, and choose the outer date.
    auto open = openPage(annotPdf(folder, "old.pdf",
                                  {"<< /Type /Annot /Subtype /Stamp /Rect [0 0 9 9] /Name /Old /VTQKEY_STAMPCREATEDATE (then) "
                                   "/VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_TEXT /VTQKEY_STAMPCOLOR 3 "
                                   "/VTQKEY_STAMPCREATEDATE (inner) >> >>"},
                                  "5 0 R"));
    std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::string name, date;
    int shape = 9, color = 0;
    ASSERT_EQ(a->GetTextStamp(name, date, &shape, &color), 1);
    EXPECT_EQ(color, 3);
    EXPECT_EQ(shape, 0);
    EXPECT_EQ(date, "then") << "the annotation's own date comes first";
}
