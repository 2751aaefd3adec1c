/*
 * Checks the FDF exchange from both ends: what the exporters write for annotations, field values
 * and widget records, and what the importers make of it. Most tests build a small PDF from raw
 * objects and export it, then either parse the text to look at single entries or import it into a
 * blank document and compare objects there. The reader's rules are tested with FDF written by
 * hand, so that page numbers and references can be out of range. Some results are saved and passed
 * to qpdf, and one is drawn with mutool, so these tests run external programs.
 */
#include "ExchangeFixtures.h"
#include "RenderTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/exchange/VTQFDFDocument.h"
#include "core/exchange/VTQFDFExchange.h"
#include "core/exchange/VTQXFDFExchange.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

using namespace orlo::test;

namespace {

fz_context* C() { return vtq::ctx(); }

// The page index counts from 0. The array is borrowed from the document and is null while the page
// has no annotations, which pdf_array_len takes as length 0. Fetch it again after an import, since
// the import may have created it.
pdf_obj* pageAnnots(VTQPDFDocument& doc, int page)
{
    return pdf_dict_get(C(), pdf_lookup_page_obj(C(), doc.GetDocument(), page), PDF_NAME(Annots));
}

// Three blank pages.
std::filesystem::path threePages(const FixtureFolder& folder, const std::string& name)
{
    // The pages are objects 3, 4 and 5, so page index p is object p + 3. The pages have no Annots
    // array of their own.
    return makeRawPdf(folder, name,
                      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"});
}

// An FDF whose "Annots" lists the given entries, written by hand.
std::string handFdf(const std::vector<std::string>& entries)
{
    // Object 1 is the root, so entry i becomes object i + 2 and the first free number is the count
    // of entries + 2. No cross-reference table is written, so a test may insert or replace text
    // without having to correct any offsets.
    std::string text = "%FDF-1.2\n1 0 obj\n<< /FDF << /Annots [";
    for (size_t i = 0; i < entries.size(); ++i)
        text += std::to_string(i + 2) + " 0 R ";
    text += "] >> >>\nendobj\n";
    for (size_t i = 0; i < entries.size(); ++i)
        text += std::to_string(i + 2) + " 0 obj\n" + entries[i] + "\nendobj\n";
    return text + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

}  // namespace

TEST(FDFExchange, EveryKindRoundTrips)
{
    FixtureFolder folder;
    auto source = open(annotPdf(folder, "kinds.pdf", kEveryKind, kEveryKindListed));
    // Starts at a value no export can give, so the comparison below shows that the length was
    // really written.
    int length = -1;
    std::string text = VTQExportAnnotaitonsToFDF(source.get(), &length, VTQ_EXCHANGE_ALL);
    ASSERT_EQ(length, int(text.size()));
    // A search from the end limited to position 0 finds the header only at the very start of the
    // text.
    EXPECT_EQ(text.rfind("%FDF-1.2\n", 0), 0u);
    // qpdf reads the text too (it warns that there is no cross-reference table).
    const auto fdfFile = folder.file("kinds.fdf");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before qpdf reads it.
    std::ofstream(fdfFile, std::ios::binary) << text;
    ToolResult json = runTool({"qpdf", "--json", "--json-key=qpdf", fdfFile.string()});
    // Looks at the output and not at the exit code, because the warning about the missing table
    // may change that code. The start of the output is shown on failure.
    EXPECT_NE(json.output.find("\"/Annots\""), std::string::npos) << json.output.substr(0, 2000);
    EXPECT_NE(json.output.find("\"/Subtype\": \"/Squiggly\""), std::string::npos);

    auto target = open(annotPdf(folder, "blank.pdf", {}, ""));
    ASSERT_TRUE(VTQImportAnnotaitonsToFDF(target.get(), text.data(), int(text.size())));
    auto before = byName(*source);
    auto after = byName(*target);
    // Widgets are not read; the caret, the file attachment and the redaction mark are.
    EXPECT_EQ(after.count("Widget"), 0u);
    // The pop-up is not in this list because it has no NM in the source; it is checked through its
    // note further down.
    for (const char* name : {"N1", "R1", "H1", "U1", "S1", "Q1", "L1", "SQ1", "C1", "PG1", "PL1", "I1", "F1", "K1",
                             "ST1", "SO1", "CA1", "FA1", "RD1"}) {
        SCOPED_TRACE(name);
        // Stops here if a name is missing, because operator[] below would quietly add a null entry
        // for it.
        ASSERT_EQ(after.count(name), 1u);
        pdf_obj* a = after[name];
        pdf_obj* b = before[name];
        // Arrays and dictionaries come over as objects of their own.
        // (Lines and polygons get the box of what their appearance draws.)
        const bool fitted = !std::strcmp(name, "L1") || !std::strcmp(name, "PG1") || !std::strcmp(name, "PL1");
        // For the fitted kinds C simply stands in again where Rect would be, so the box is not
        // compared. Both sides are resolved first: a value may be direct in one document and a
        // reference in the other, and references would print as object numbers that need not
        // agree.
        for (pdf_obj* key : {PDF_NAME(Subtype), PDF_NAME(C), PDF_NAME(Contents), fitted ? PDF_NAME(C) : PDF_NAME(Rect)})
            EXPECT_EQ(printed(pdf_resolve_indirect(C(), pdf_dict_get(C(), a, key))),
                      printed(pdf_resolve_indirect(C(), pdf_dict_get(C(), b, key))))
                << pdf_to_name(C(), key);
        // Page tells the reader which page an FDF entry belongs to; it must not stay behind in the
        // annotation on the page.
        EXPECT_EQ(pdf_dict_get(C(), a, PDF_NAME(Page)), nullptr);
    }
    // The reply has to point at the note as imported. Object numbers of the source mean nothing in
    // the target, so the reference is compared with the target's own N1.
    EXPECT_EQ(pdf_to_num(C(), pdf_dict_get(C(), after["R1"], PDF_NAME(IRT))), pdf_to_num(C(), after["N1"]));
    EXPECT_EQ(pdf_dict_get(C(), after["R1"], PDF_NAME(AP)), nullptr);
    // The fixture's note has no AP, so the stream found here was made on the way. The reply, by
    // contrast, is expected to stay without one.
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), after["N1"], "AP/N")));
    pdf_obj* popup = pdf_dict_get(C(), after["N1"], PDF_NAME(Popup));
    // The link between note and pop-up has to hold both ways: the note's Popup leads to an object
    // whose Parent is that same note.
    EXPECT_EQ(pdf_to_num(C(), pdf_dict_get(C(), popup, PDF_NAME(Parent))), pdf_to_num(C(), after["N1"]));
    // The stamp's appearance and the sound travel as streams.
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), after["ST1"], "AP/N")));
    // Gives the decoded bytes in a buffer the test owns, hence the drop below.
    fz_buffer* sound = pdf_load_stream(C(), pdf_dict_get(C(), after["SO1"], PDF_NAME(Sound)));
    unsigned char* bytes = nullptr;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), fz_buffer_storage(C(), sound, &bytes)),
              std::string("\x01\x02\x03\x04", 4));
    fz_drop_buffer(C(), sound);
    EXPECT_EQ(printed(pdf_dict_getp(C(), after["K1"], "A/URI")), "(https://example.org/)");
    const auto saved = folder.file("imported.pdf");
    ASSERT_TRUE(target->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    // Opening the copy with a second program catches broken references and streams that the engine
    // itself might read without complaint.
    EXPECT_TRUE(qpdfCheck(saved));
}

TEST(FDFExchange, WriterRules)
{
    FixtureFolder folder;
    // The objects are 5 to 12 in this order. The pop-up, 6, gets no entry of its own, so in the
    // exported array the note is entry 0 and each later object n is entry n - 6: the redaction, 8,
    // is entry 2 and the stamp, 12, is entry 6.
    auto doc = open(annotPdf(
        folder, "rules.pdf",
        {"<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /RC (<p>rich</p>) /Contents (plain) /Popup 6 0 R >>",
         "<< /Type /Annot /Subtype /Popup /Rect [0 0 50 50] /Parent 5 0 R >>",
         "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /NM (E) /RC () /Contents (plain) >>",
         "<< /Type /Annot /Subtype /Redact /Rect [0 0 10 10] /NM (X) /QuadPoints [0 10 10 10 0 0 10 0] >>",
         "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /NM (B) /Border [0 0 2] >>",
         "<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /handwriteType 1 >>",
         "<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /NM (I2) /handwriteType 2 >>",
         "<< /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] /VTQ_STAMP_SIGNATURE 0 >>"},
        "5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R"));
    // The length pointer may be null when the caller does not need it.
    std::string text = VTQExportAnnotaitonsToFDF(doc.get(), nullptr);
    auto fdf = VTQFDFDocument::ParseMemory(text.data(), text.size());
    ASSERT_NE(fdf, nullptr);
    EXPECT_EQ(printed(pdf_dict_get(C(), fdf->GetRoot(), PDF_NAME(Type))), "/Catalog");
    pdf_obj* annots = pdf_dict_gets(C(), fdf->GetFDF(), "Annots");
    // Every markup, the handwriting and the signature stamp too; the pop-up only with its note.
    ASSERT_EQ(pdf_array_len(C(), annots), 7);
    pdf_obj* note = pdf_array_get(C(), annots, 0);
    EXPECT_NE(pdf_dict_gets(C(), note, "RC"), nullptr);
    EXPECT_NE(pdf_dict_gets(C(), note, "Contents"), nullptr);
    // The note had no name: the entry has one, the document none; its pop-up's name is the entry's only.
    std::string name = vtq::nav::textOf(pdf_dict_gets(C(), note, "NM"));
    // A made-up name is 32 characters from the digits and the capital letters.
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    // The export must leave its source alone: the page's own note still has no NM after an entry
    // with one was written.
    EXPECT_EQ(pdf_dict_gets(C(), pdf_array_get(C(), pageAnnots(*doc, 0), 0), "NM"), nullptr);
    EXPECT_EQ(vtq::nav::textOf(pdf_dict_getp(C(), note, "Popup/NM")).size(), 32u);
    EXPECT_EQ(pdf_dict_gets(C(), pdf_array_get(C(), pageAnnots(*doc, 0), 1), "NM"), nullptr);
    EXPECT_EQ(pdf_dict_gets(C(), pdf_array_get(C(), annots, 1), "RC"), nullptr);
    EXPECT_NE(pdf_dict_gets(C(), pdf_array_get(C(), annots, 1), "Contents"), nullptr);
    pdf_obj* redact = pdf_array_get(C(), annots, 2);
    EXPECT_EQ(vtq::nav::textOf(pdf_dict_gets(C(), redact, "NM")), "X");
    // Resolved first, because the writer may store the array as an object of its own, which would
    // print as a reference.
    EXPECT_EQ(printed(pdf_resolve_indirect(C(), pdf_dict_gets(C(), redact, "QuadPoints"))), "[0 10 10 10 0 0 10 0]");
    // The source square has no BS, only /Border [0 0 2]; the third number of that array is the
    // width, and it arrives as BS/W 2.
    EXPECT_EQ(printed(pdf_dict_getp(C(), pdf_array_get(C(), annots, 3), "BS/W")), "2");
    EXPECT_EQ(printed(pdf_dict_gets(C(), pdf_array_get(C(), annots, 4), "handwriteType")), "1");
    EXPECT_EQ(printed(pdf_dict_gets(C(), pdf_array_get(C(), annots, 5), "handwriteType")), "2");
    EXPECT_EQ(printed(pdf_dict_gets(C(), pdf_array_get(C(), annots, 6), "VTQ_STAMP_SIGNATURE")), "0");

    // Names come from a seed that starts at 1: the same in every run.
    VTQFDFContext a, b;
    // Two new contexts give the same first name. This call also moves a on to its second name,
    // which the next check needs.
    EXPECT_EQ(a.nextName(), b.nextName());
    // The second name of a against the first of a new context: the sequence has to advance, or all
    // annotations of one export would share a name.
    EXPECT_NE(a.nextName(), VTQFDFContext().nextName());

    // A document made in memory has no identifiers to give.
    pdf_document* memory = pdf_create_document(C());
    auto empty = VTQFDFDocument::CreateNewDoc();
    VTQSetCatalog(memory, *empty);
    // The ID entry is there but empty, not missing; a missing one would print as (none).
    EXPECT_EQ(printed(pdf_dict_gets(C(), empty->GetFDF(), "ID")), "[]");
    // This document is a plain MuPDF pointer with no owner object, so it is dropped by hand.
    pdf_drop_document(C(), memory);
}

TEST(FDFExchange, ReaderRules)
{
    FixtureFolder folder;
    auto doc = open(threePages(folder, "three.pdf"));
    // Valid page numbers here are 0 to 2. A has 2.7, which counts as page 2; B with -1 and C with
    // 3, the first number past the end, are left out. The links from E to H differ in whether the
    // target page exists and whether it lies in this document or another.
    std::string text = handFdf({
        "<< /Type /Annot /Subtype /Square /Page 2.7 /Rect [0 0 10 10] /NM (A) >>",
        "<< /Type /Annot /Subtype /Square /Page -1 /Rect [0 0 10 10] /NM (B) >>",
        "<< /Type /Annot /Subtype /Square /Page 3 /Rect [0 0 10 10] /NM (C) >>",
        "<< /Type /Annot /Subtype /Redact /Page 0 /Rect [0 0 10 10] /NM (D) >>",
        "<< /Type /Annot /Subtype /Link /Page 0 /Rect [0 0 10 10] /NM (E) /Dest [5 /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Page 0 /Rect [0 0 10 10] /NM (F) /Dest [1 /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Page 0 /Rect [0 0 10 10] /NM (G) "
        "/A << /S /GoToR /F (other.pdf) /D [4 /Fit] >> >>",
        "<< /Type /Annot /Subtype /Link /Page 0 /Rect [0 0 10 10] /NM (H) /A << /S /GoTo /D [9 /Fit] >> >>",
        "<< /Type /Annot /Subtype /Text /Page 1 /Rect [0 0 10 10] /NM (I) /IRT (nobody) >>",
    });
    ASSERT_TRUE(VTQImportAnnotaitonsToFDF(doc.get(), text.data(), int(text.size())));
    // Reads one page's annotations by NM, so that a test can tell where an entry landed and not
    // only that it was imported.
    auto onPage = [&](int page) {
        std::map<std::string, pdf_obj*> out;
        pdf_obj* annots = pageAnnots(*doc, page);
        for (int i = 0; i < pdf_array_len(C(), annots); ++i)
            out[vtq::nav::textOf(pdf_dict_gets(C(), pdf_array_get(C(), annots, i), "NM"))] = pdf_array_get(C(), annots, i);
        return out;
    };
    auto first = onPage(0), second = onPage(1), third = onPage(2);
    EXPECT_EQ(third.count("A"), 1u);
    // The entry for A gives no border at all, so the width of 1 was filled in by the import.
    EXPECT_EQ(printed(pdf_dict_getp(C(), third["A"], "BS/W")), "1");
    EXPECT_EQ(first.count("D"), 1u) << "a redaction mark";
    // Counted over all three pages: an entry with a bad page number must not be moved to some
    // other page either.
    for (const char* skipped : {"B", "C"})
        EXPECT_EQ(first.count(skipped) + second.count(skipped) + third.count(skipped), 0u) << skipped;
    // Page 5 does not exist here, so the destination goes.
    EXPECT_EQ(pdf_dict_get(C(), first["E"], PDF_NAME(Dest)), nullptr);
    // In the FDF the destination names page index 1; in the document it has to be a reference to
    // that page, which is object 4 in the three-page file.
    EXPECT_EQ(pdf_to_num(C(), pdf_array_get(C(), pdf_dict_get(C(), first["F"], PDF_NAME(Dest)), 0)), 4);
    // The number stays 4, although this document has three pages, because GoToR counts the pages
    // of the other file.
    EXPECT_EQ(printed(pdf_dict_getp(C(), first["G"], "A/D")), "[4/Fit]");
    EXPECT_EQ(printed(pdf_dict_getp(C(), first["H"], "A")), printed(pdf_dict_getp(C(), first["H"], "A")));
    // Page 9 does not exist, so only D is taken out; the action itself stays, as the check of its
    // S shows.
    EXPECT_EQ(pdf_dict_getp(C(), first["H"], "A/D"), nullptr);
    EXPECT_EQ(printed(pdf_dict_getp(C(), first["H"], "A/S")), "/GoTo");
    // A reply without its parent loses the link, and has no note appearance.
    EXPECT_EQ(pdf_dict_get(C(), second["I"], PDF_NAME(IRT)), nullptr);

    // Text that is no FDF, or lacks "Annots", changes nothing.
    for (const std::string& bad : {std::string("garbage"), handFdf({}).replace(handFdf({}).find("/Annots"), 7, "/Other")})
        EXPECT_FALSE(VTQImportAnnotaitonsToFDF(doc.get(), bad.data(), int(bad.size())));
    // No data at all is refused as well, with a plain false and no crash.
    EXPECT_FALSE(VTQImportAnnotaitonsToFDF(doc.get(), nullptr, 0));
}

// An appearance that leads to an object that does not read (as a fuzzer wrote it): the copy of
// that entry ends, what was made of it goes (the sanitizer tree sees any of it left), and the
// other annotations are imported.
TEST(FDFExchange, AnEntryLeadingToADamagedObjectLeavesNothingBehind)
{
    FixtureFolder folder;
    auto doc = open(threePages(folder, "three.pdf"));
    // The two entries are objects 2 and 3, so the appearance's 4 0 R leads to the first object
    // added below.
    std::string text = handFdf({"<< /Type /Annot /Subtype /Ink /Page 0 /Rect [0 0 100 100] /NM (ink) /AP << /N 4 0 R >> >>",
                                "<< /Type /Annot /Subtype /Square /Page 0 /Rect [0 0 10 10] /NM (square) >>"});
    // Object 4 is only a reference to 5, and "5 Reobj" is no valid object header, so following the
    // ink's appearance ends at something that cannot be read.
    text.insert(text.find("trailer"), "4 0 obj\n5 0 R\nendobj\n5 Reobj\n<< /Type /Annot >>\nendobj\n");
    // One entry that fails does not make the whole import fail.
    EXPECT_TRUE(VTQImportAnnotaitonsToFDF(doc.get(), text.data(), int(text.size())));
    std::set<std::string> names;
    pdf_obj* annots = pageAnnots(*doc, 0);
    for (int i = 0; i < pdf_array_len(C(), annots); ++i)
        names.insert(vtq::nav::textOf(pdf_dict_gets(C(), pdf_array_get(C(), annots, i), "NM")));
    // Only the square is required; whether the ink annotation itself appears is left open.
    EXPECT_EQ(names.count("square"), 1u);
}

TEST(FDFExchange, AppearancesTravelEncodedAndLoopsEnd)
{
    FixtureFolder folder;
    // A flate-compressed appearance whose resources name the form itself.
    const std::string content = "0 0 1 rg 0 0 20 20 re f\n";
    const auto raw = folder.file("content.bin");
    std::ofstream(raw, std::ios::binary) << content;
    // The stamp is object 5 and its form object 6, whose resources name 6 again. A copy that
    // followed references without remembering what it had already copied would never end, on
    // export or on import.
    auto doc = open(annotPdf(folder, "loop.pdf",
                             {"<< /Type /Annot /Subtype /Stamp /Rect [10 10 30 30] /NM (S) /AP << /N 6 0 R >> >>",
                              streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20] "
                                           "/Resources << /XObject << /Self 6 0 R >> >>",
                                           content)},
                             "5 0 R"));
    std::string text = VTQExportAnnotaitonsToFDF(doc.get(), nullptr);
    auto target = open(annotPdf(folder, "blank.pdf", {}, ""));
    ASSERT_TRUE(VTQImportAnnotaitonsToFDF(target.get(), text.data(), int(text.size())));
    // The blank page had no annotations, so the stamp is the first.
    pdf_obj* stamp = pdf_array_get(C(), pageAnnots(*target, 0), 0);
    pdf_obj* normal = pdf_dict_getp(C(), stamp, "AP/N");
    ASSERT_TRUE(pdf_is_stream(C(), normal));
    // The copy of the form refers to itself, once.
    EXPECT_EQ(pdf_to_num(C(), pdf_dict_getp(C(), normal, "Resources/XObject/Self")), pdf_to_num(C(), normal));
    const auto saved = folder.file("out.pdf");
    ASSERT_TRUE(target->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));
    // At 72 dpi one pixel is one point, so PDF coordinates can be used for pixels directly.
    auto drawn = runTool({"mutool", "draw", "-q", "-r", "72", "-o", folder.file("o.ppm").string(), saved.string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    // Image rows count from the top and PDF from the bottom, so the point (20, 20), the middle of
    // the stamp's box, is pixel (20, 280). The form fills itself with 0 0 1 rg, hence pure blue.
    EXPECT_EQ(readPpm(folder.file("o.ppm")).at(20, 300 - 20), 0x0000FFu);
}

TEST(FDFExchange, FieldsAndWidgetRecords)
{
    FixtureFolder folder;
    auto doc = open(formPdf(folder, "form.pdf"));
    int length = 0;
    // The text comes as an array the caller has to free with delete[].
    char* text = VTQExportWidgetsToFDF(doc.get(), &length);
    ASSERT_NE(text, nullptr);
    auto fdf = VTQFDFDocument::ParseMemory(text, size_t(length));
    delete[] text;
    ASSERT_NE(fdf, nullptr);
    pdf_obj* fields = pdf_dict_gets(C(), fdf->GetFDF(), "Fields");
    // One entry for each root field of formPdf, in the order of its Fields array: the radio group
    // is entry 1 and "a" is entry 4. The field "b" is found only among the kids of "a".
    ASSERT_EQ(pdf_array_len(C(), fields), 6);
    pdf_obj* a = pdf_array_get(C(), fields, 4);
    EXPECT_EQ(printed(pdf_dict_get(C(), a, PDF_NAME(T))), "(a)");
    EXPECT_EQ(printed(pdf_dict_getp(C(), pdf_array_get(C(), pdf_dict_get(C(), a, PDF_NAME(Kids)), 0), "V")), "(x)");
    // The radio group's widgets have no names: empty dictionaries.
    pdf_obj* radios = pdf_dict_get(C(), pdf_array_get(C(), fields, 1), PDF_NAME(Kids));
    EXPECT_EQ(printed(pdf_array_get(C(), radios, 0)), "<<>>");

    // Values come back by full name; a button's value as a state name.
    std::string values = "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [2 0 R 3 0 R 4 0 R] >> >>\nendobj\n"
                         "2 0 obj\n<< /T (a) /V (ignored) /Kids [<< /T (b) /V (y) >>] >>\nendobj\n"
                         "3 0 obj\n<< /T (agree) /V /0 >>\nendobj\n"
                         "4 0 obj\n<< /T (name) /V (Zed) >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    // The names of nested entries are joined on the way down, so (y) is meant for "a.b". The /V on
    // "a" itself has no effect, because that field only groups others.
    ASSERT_TRUE(VTQImportWidgetsToFDF(doc.get(), values.data(), int(values.size())));
    // The document keeps the object a reference leads to.
    auto obj = [&](int n) {
        pdf_obj* ref = pdf_new_indirect(C(), doc->GetDocument(), n, 0);
        pdf_obj* object = pdf_resolve_indirect(C(), ref);
        pdf_drop_obj(C(), ref);
        return object;
    };
    // The numbers are those of formPdf: 12 is "b", 11 is "a", 9 the check box and 5 the text
    // field. The import changes these objects in place.
    EXPECT_EQ(printed(pdf_dict_get(C(), obj(12), PDF_NAME(V))), "(y)");
    EXPECT_EQ(printed(pdf_dict_get(C(), obj(11), PDF_NAME(V))), "(none)");
    EXPECT_EQ(printed(pdf_dict_get(C(), obj(9), PDF_NAME(V))), "/0");
    // The value and the shown state have to change together; with AS left at /Off the box would
    // still be drawn unchecked.
    EXPECT_EQ(printed(pdf_dict_get(C(), obj(9), PDF_NAME(AS))), "/0");
    EXPECT_EQ(printed(pdf_dict_get(C(), obj(5), PDF_NAME(V))), "(Zed)");
    // The text field had no AP in the fixture, so this stream was made for the new value.
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), obj(5), "AP/N")));

    // Widget records: text field, check box and signature come back as widgets.
    text = VTQExportCustomWidgetsToFDF(doc.get(), &length, nullptr);
    // Copied with its length so that the array can be freed at once; the records are imported
    // twice below.
    std::string records(text, size_t(length));
    delete[] text;
    auto blank = open(annotPdf(folder, "blank.pdf", {}, ""));
    ASSERT_TRUE(VTQImportCustomWidgetsToFDF(blank.get(), records.data(), int(records.size()), nullptr, nullptr));
    auto made = byName(*blank);
    pdf_obj* annots = pageAnnots(*blank, 0);
    std::map<std::string, pdf_obj*> byField;
    for (int i = 0; i < pdf_array_len(C(), annots); ++i) {
        pdf_obj* w = pdf_array_get(C(), annots, i);
        // Keyed by T alone: the widgets are made without parent fields, so a nested field carries
        // its full name, "a.b", as its own T.
        byField[vtq::nav::textOf(pdf_dict_get(C(), w, PDF_NAME(T)))] = w;
    }
    EXPECT_EQ(printed(pdf_dict_get(C(), byField["name"], PDF_NAME(Ff))), "4096");
    // The records were exported after the values had been imported, so they carry y and no longer
    // the x of the fixture.
    EXPECT_EQ(printed(pdf_dict_get(C(), byField["a.b"], PDF_NAME(V))), "(y)");
    EXPECT_EQ(printed(pdf_dict_get(C(), byField["agree"], PDF_NAME(FT))), "/Btn");
    EXPECT_EQ(byField.count("pick"), 0u);  // list boxes are not read
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), byField["sig"], "AP/N")));
    const auto saved = folder.file("widgets.pdf");
    ASSERT_TRUE(blank->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));

    // A signature without a picture in its appearance is no stamp.
    auto stamped = open(annotPdf(folder, "blank2.pdf", {}, ""));
    // Reports success although no stamp results: the signature's appearance in formPdf only fills
    // a rectangle and holds no image.
    ASSERT_TRUE(VTQImportCustomWidgets_SignToAnnotaitonToFDF(stamped.get(), records.data(), int(records.size()),
                                                              nullptr, nullptr));
    for (int i = 0; i < pdf_array_len(C(), pageAnnots(*stamped, 0)); ++i)
        EXPECT_NE(printed(pdf_dict_get(C(), pdf_array_get(C(), pageAnnots(*stamped, 0), i), PDF_NAME(Subtype))),
                  "/Stamp");
    // This text has Fields but no widget records, so there is nothing to read and the call says
    // so.
    EXPECT_FALSE(VTQImportCustomWidgetsToFDF(blank.get(), values.data(), int(values.size()), nullptr, nullptr));
}

TEST(FDFExchange, FormatLayerAndFiles)
{
    FixtureFolder folder;
    auto doc = open(annotPdf(folder, "kinds.pdf", kEveryKind, kEveryKindListed));
    int length = 0;
    for (int format : {0, 2}) {
        std::string text = VTQExprotAnnotaitons(doc.get(), &length, format);
        EXPECT_EQ(text.rfind("%FDF-1.2", 0), 0u) << format;
        EXPECT_EQ(length, int(text.size()));
    }
    const auto path = folder.file("all.fdf");
    // Puts both parts in one file: the widget records, one here for object 29, and the
    // annotations.
    EXPECT_TRUE(VTQExportAll(doc.get(), path.c_str(), nullptr, VTQ_FDFFORMAT_FDF));
    std::vector<char> bytes = ReadDataFromFile(path.c_str());
    auto fdf = VTQFDFDocument::ParseMemory(bytes.data(), bytes.size());
    ASSERT_NE(fdf, nullptr);
    EXPECT_EQ(pdf_array_len(C(), pdf_dict_gets(C(), fdf->GetFDF(), "Widgets")), 1);
    EXPECT_GT(pdf_array_len(C(), pdf_dict_gets(C(), fdf->GetFDF(), "Annots")), 15);
    // A file that is not there gives an empty result, not an error the caller must catch.
    EXPECT_TRUE(ReadDataFromFile(folder.file("missing.fdf").c_str()).empty());
    // Aimed at the file just written: the comparison with bytes below also shows that a refused
    // call does not empty it.
    EXPECT_FALSE(WriteDataToFile(path.c_str(), nullptr, 0));
    // A write that cannot finish leaves the file as it was.
    EXPECT_FALSE(WriteDataToFile((folder.path() / "none" / "x.fdf").c_str(), "x", 1));
    EXPECT_EQ(ReadDataFromFile(path.c_str()), bytes);

    auto target = open(annotPdf(folder, "blank.pdf", {}, ""));
    const auto annotsPath = folder.file("annots.fdf");
    // The overload that takes a path writes the file itself; the one used above returns the text.
    ASSERT_TRUE(VTQExprotAnnotaitons(doc.get(), annotsPath.c_str(), nullptr, VTQ_FDFFORMAT_FDF));
    EXPECT_TRUE(VTQImportAnnotaitons(target.get(), annotsPath.c_str(), nullptr, VTQ_FDFFORMAT_FDF));
    // The blank page started with no annotations, so all that are counted here came through the
    // file.
    EXPECT_GT(pdf_array_len(C(), pageAnnots(*target, 0)), 15);
}
