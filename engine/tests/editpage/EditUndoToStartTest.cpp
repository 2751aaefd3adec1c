// Undoing every edit of a page gives the page its content and resources as they were read, not
// the editor's rewriting of what they draw; a save made in between changes nothing of that, and
// redo goes forward from there.
#include "EditPageFixtures.h"

#include "support/PdfFromObjects.h"
#include "support/PdfPageBytes.h"
#include "support/PopplerWords.h"
#include "support/SignTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQObjectGraph.h"

#include <mupdf/pdf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <set>

using namespace orlo::test;

namespace {

// Text set as TeX sets it (Td and TJ with kerning, a paragraph's lines divided over two content
// streams) beside a filled rule: what the editor writes of it reads differently.
std::filesystem::path makeTexLikePage(const FixtureFolder& folder)
{
    const std::string first = "BT /F1 14 Tf 40 330 Td [(Hea)20(ding)]TJ 0 -30 Td [(One)-250(word)-250(after)]TJ";
    const std::string second = " 0 -20 Td [(another)-250(line)]TJ ET\n0 0 1 rg 40 200 120 2 re f\n"
                               "BT /F1 12 Tf 40 150 Td [(Closing)-250(remark)]TJ ET";
    const auto stream = [](const std::string& data) {
        return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    folder.writeFile("tex.pdf",
                     pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Resources << /Font << /F1 4 0 R "
                                     ">> /ProcSet [/PDF /Text] >> /Contents [5 0 R 6 0 R] >>",
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                                     stream(first), stream(second)}));
    return folder.file("tex.pdf");
}

// Object `num` of a file written by pdfFromObjects, as its text stands between "obj" and "endobj".
std::string pageStream(const std::string& file, int num)
{
    const std::string head = "\n" + std::to_string(num) + " 0 obj\n";
    const size_t from = file.find(head) + head.size();
    return file.substr(from, file.find("\nendobj", from) - from);
}

std::string words(const std::filesystem::path& file)
{
    std::string text;
    for (const PopplerWord& word : popplerWords(file))
        text += word.text + ' ';
    return text;
}

// The edits a user makes on the page, each drawn (written into the content) as the editor draws
// it: a word typed over, a range deleted, a new text box filled.
void edit(EditedPage& page)
{
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page.findWord("word", range);
    ASSERT_NE(area, nullptr);
    area->ReplaceText(range, "phrase", 1, true);
    page.edit->SyncContent();
    area = page.findWord("Closing", range);
    ASSERT_NE(area, nullptr);
    area->DeleteChars(range, true);
    page.edit->SyncContent();
    _VTQ_RECT rect{200, 100, 360, 80};
    VTQPDFEditTextArea* box =
        page.edit->CreateNewTextArea(rect, "Helvetica", 12, 0, 0, 0, 1, 0, 0, VTQPDFEditTextSection::AlignLeft, 1);
    ASSERT_NE(box, nullptr);
    box->InsertText(box->GetBeginCharPlace().place, "Added", 1, true);
    page.edit->SyncContent();
}

void step(EditedPage& page, bool back)
{
    while (back ? page.edit->CanUndo() : page.edit->CanRedo()) {
        back ? page.edit->Undo() : page.edit->Redo();
        page.edit->SyncContent();
    }
}

}  // namespace

TEST(EditUndoToStartTest, EveryEditUndoneWritesThePageAsItWasRead)
{
    FixtureFolder folder;
    const auto source = makeTexLikePage(folder);
    const std::vector<std::string> original = pageContentAndResources(source);
    ASSERT_EQ(original.size(), 1u);
    const std::string sourceWords = words(source);
    ASSERT_EQ(sourceWords, "Heading One word after another line Closing remark ");

    struct Case {
        const char* name;
        std::function<void(EditedPage&, const FixtureFolder&)> act;
    };
    const Case cases[] = {
        {"undone step by step", [](EditedPage& page, const FixtureFolder&) {
             edit(page);
             step(page, true);
         }},
        {"undone after a save of the edits", [](EditedPage& page, const FixtureFolder& folder) {
             edit(page);
             const auto between = folder.file("between.pdf");
             ASSERT_TRUE(page.save(between));
             EXPECT_NE(pageContentAndResources(between), pageContentAndResources(folder.file("tex.pdf")));
             EXPECT_NE(words(between).find("Added"), std::string::npos);
             step(page, true);
         }},
        {"undone, saved, redone and undone again", [](EditedPage& page, const FixtureFolder& folder) {
             edit(page);
             step(page, true);
             ASSERT_TRUE(page.save(folder.file("start.pdf")));
             step(page, false);
             ASSERT_TRUE(page.save(folder.file("redone.pdf")));
             step(page, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openForEditing(source, 0, VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
        ASSERT_TRUE(page);
        c.act(*page, folder);
        const auto out = folder.file("undone.pdf");
        ASSERT_TRUE(page->save(out));
        EXPECT_TRUE(qpdfCheck(out));
        EXPECT_EQ(pageContentAndResources(out), original);
        EXPECT_EQ(words(out), sourceWords);
    }
}

// From the page put back as read, redo writes the edits again, in full and once; an edit left
// standing keeps the editor's content.
TEST(EditUndoToStartTest, RedoFromThePageAsReadWritesTheEditsAgain)
{
    FixtureFolder folder;
    const auto source = makeTexLikePage(folder);
    auto page = openForEditing(source, 0, VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
    ASSERT_TRUE(page);
    edit(*page);
    const auto edited = folder.file("edited.pdf");
    ASSERT_TRUE(page->save(edited));
    const std::string editedWords = words(edited);
    ASSERT_EQ(editedWords, "Heading One phrase after another line remark Added ");

    step(*page, true);
    ASSERT_TRUE(page->save(folder.file("start.pdf")));
    step(*page, false);
    const auto redone = folder.file("redone.pdf");
    ASSERT_TRUE(page->save(redone));
    EXPECT_TRUE(qpdfCheck(redone));
    EXPECT_EQ(words(redone), editedWords);
    EXPECT_EQ(pageContentAndResources(redone), pageContentAndResources(edited));

    page->edit->Undo();
    page->edit->SyncContent();
    const auto partly = folder.file("partly.pdf");
    ASSERT_TRUE(page->save(partly));
    EXPECT_EQ(words(partly), "Heading One phrase after another line remark ");
    EXPECT_NE(pageContentAndResources(partly), pageContentAndResources(source));
}

namespace {

// The objects the file's cross-reference data lists in use, and how many of them are left once
// mutool collects what nothing refers to.
std::pair<int, int> objectsInUseAndReached(const FixtureFolder& folder, const std::filesystem::path& file)
{
    const auto inUse = [](const std::filesystem::path& pdf) {
        const std::string xref = runTool({"qpdf", "--show-xref", pdf.string()}).output;
        int count = 0;
        for (size_t at = 0, end; (end = xref.find('\n', at)) != std::string::npos; at = end + 1)
            count += xref.compare(at, end - at, "") != 0 && xref.substr(at, end - at).find("free") == std::string::npos;
        return count;
    };
    const auto collected = folder.file("collected.pdf");
    EXPECT_EQ(runTool({"mutool", "clean", "-gg", file.string(), collected.string()}).exitCode, 0);
    return {inUse(file), inUse(collected)};
}

}  // namespace

// An update appended after every edit of a page was undone carries nothing of the page: neither
// its dictionary nor its content streams and font, nor what the edits made and no longer use.
// With nothing else changed nothing is appended; what the file on disk holds of the edits (a
// save in between) is taken back by the update, and an edit left standing is written.
TEST(EditUndoToStartTest, AnUpdateAfterEveryEditWasUndoneCarriesNothingOfThePage)
{
    FixtureFolder folder;
    const auto source = makeTexLikePage(folder);
    const std::string sourceBytes = folder.readFile("tex.pdf");
    const std::string sourceWords = words(source);
    const std::set<int> pageObjects = {3, 4, 5, 6};
    const auto appendTo = [](EditedPage& page, const std::filesystem::path& file) {
        page.edit->EndEdit();
        return page.doc->SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0);
    };
    // The change a save itself makes: the date of the change, in an information dictionary made
    // for it.
    const auto stampDate = [](EditedPage& page) {
        ASSERT_TRUE(page.doc->SetModificationDate("D:20270102120000Z", "2027-01-02T12:00:00Z"));
    };

    struct Case {
        const char* name;
        std::function<void(EditedPage&, const std::filesystem::path&)> act;
        bool dirty;             // the document holds a change before the last update
        bool pageWritten;       // the last update carries the page's objects
        std::string lastWords;  // the file's words after the last update
    };
    const Case cases[] = {
        {"every edit undone", [](EditedPage& page, const std::filesystem::path&) {
             edit(page);
             step(page, true);
         }, false, false, sourceWords},
        {"every edit undone, one of them in a face the page lacked", [](EditedPage& page, const std::filesystem::path&) {
             VTQPDFEditCharRange range;
             VTQPDFEditTextArea* area = page.findWord("another", range);
             ASSERT_NE(area, nullptr);
             area->ReplaceText(range, "an\xCE\xA9ther", 1, true);  // "anΩther": Helvetica's encoding has no Ω
             page.edit->SyncContent();
             edit(page);
             step(page, true);
         }, false, false, sourceWords},
        {"every edit undone beside another change", [&](EditedPage& page, const std::filesystem::path&) {
             edit(page);
             step(page, true);
             stampDate(page);
         }, true, false, sourceWords},
        {"every edit undone, saved, then another change", [&](EditedPage& page, const std::filesystem::path& file) {
             edit(page);
             step(page, true);
             ASSERT_TRUE(appendTo(page, file));
             stampDate(page);
         }, true, false, sourceWords},
        {"some edits undone", [](EditedPage& page, const std::filesystem::path&) {
             edit(page);
             page.edit->Undo();
             page.edit->SyncContent();
         }, true, true, "Heading One phrase after another line remark "},
        {"saved with the edits, then every edit undone", [&](EditedPage& page, const std::filesystem::path& file) {
             edit(page);
             ASSERT_TRUE(appendTo(page, file));
             ASSERT_EQ(words(file), "Heading One phrase after another line remark Added ");
             step(page, true);
         }, true, true, sourceWords},
        {"saved with an edit in a face the page lacked, then every edit undone",
         [&](EditedPage& page, const std::filesystem::path& file) {
             VTQPDFEditCharRange range;
             VTQPDFEditTextArea* area = page.findWord("another", range);
             ASSERT_NE(area, nullptr);
             area->ReplaceText(range, "an\xCE\xA9ther", 1, true);
             page.edit->SyncContent();
             ASSERT_TRUE(appendTo(page, file));
             step(page, true);
         }, true, true, sourceWords},
        {"saved with the edits, every edit undone and saved, then another change",
         [&](EditedPage& page, const std::filesystem::path& file) {
             edit(page);
             ASSERT_TRUE(appendTo(page, file));
             step(page, true);
             ASSERT_TRUE(appendTo(page, file));
             stampDate(page);
         }, true, false, sourceWords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.file("own.pdf");
        folder.writeFile("own.pdf", sourceBytes);
        auto page = openForEditing(file, 0, VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
        ASSERT_TRUE(page);
        c.act(*page, file);
        page->edit->EndEdit();
        EXPECT_EQ(page->doc->isDirty(), c.dirty);
        const std::string before = folder.readFile("own.pdf");
        ASSERT_TRUE(appendTo(*page, file));
        const std::string after = folder.readFile("own.pdf");
        ASSERT_EQ(after.compare(0, before.size(), before), 0);
        const std::string update = after.substr(before.size());
        const std::set<int> written = objectsDefinedIn(update);
        if (c.pageWritten) {
            EXPECT_TRUE(written.count(3)) << update;
        } else {
            std::set<int> ofPage;
            std::set_intersection(written.begin(), written.end(), pageObjects.begin(), pageObjects.end(),
                                  std::inserter(ofPage, ofPage.begin()));
            EXPECT_EQ(ofPage, std::set<int>()) << update;
            EXPECT_EQ(update.find("stream"), std::string::npos) << update;
        }
        if (std::string(c.name) == "every edit undone") {
            EXPECT_EQ(after, before);
        }
        EXPECT_TRUE(qpdfCheck(file));
        EXPECT_EQ(words(file), c.lastWords);
        if (c.lastWords == sourceWords) {
            EXPECT_EQ(pageContentAndResources(file), pageContentAndResources(source));
            // What an undone edit brought (a face) is listed free by the update that undoes it.
            const auto [inUse, reached] = objectsInUseAndReached(folder, file);
            EXPECT_EQ(inUse, reached) << "objects nothing refers to";
        }
    }
}

// On a signed file, where every save is an update after the signed bytes: once every edit is
// undone the save appends nothing and poppler finds the whole file signed and valid; saved with
// the edits in between, the next save takes them back and the signature still verifies.
TEST(EditUndoToStartTest, ASignedFileWhoseEditsWereAllUndoneKeepsItsSignedBytes)
{
    FixtureFolder folder;
    const auto source = makeTexLikePage(folder);
    std::string bytes = folder.readFile("tex.pdf");
    // The same page with a signature field over its lower corner.
    folder.writeFile("form.pdf",
                     pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [7 0 R] >> >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Resources << /Font << /F1 4 0 R "
                                     ">> /ProcSet [/PDF /Text] >> /Contents [5 0 R 6 0 R] /Annots [7 0 R] >>",
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                                     pageStream(bytes, 5), pageStream(bytes, 6),
                                     "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [250 20 390 60] /F 4 /P 3 0 R >>"}));
    const std::string id = signtest::digitalId(folder);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto signedFile = folder.file("signed.pdf");
    ASSERT_EQ(signtest::signWidget(folder.file("form.pdf"), signedFile, 0, sign), 1);
    const std::string signedBytes = folder.readFile("signed.pdf");
    const std::string sourceWords = words(source);
    const auto verdict = [](const std::filesystem::path& file) {
        return runTool({"pdfsig", "-no-ocsp", "-nocert", file.string()}).output;
    };
    ASSERT_NE(verdict(signedFile).find("Total document signed"), std::string::npos) << verdict(signedFile);

    for (const bool savedBetween : {false, true}) {
        SCOPED_TRACE(savedBetween ? "saved with the edits in between" : "not saved in between");
        const auto file = folder.file("own.pdf");
        folder.writeFile("own.pdf", signedBytes);
        auto page = openForEditing(file, 0, VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
        ASSERT_TRUE(page);
        edit(*page);
        if (savedBetween) {
            page->edit->EndEdit();
            ASSERT_TRUE(page->doc->SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
            ASSERT_NE(words(file).find("Added"), std::string::npos);
        }
        step(*page, true);
        page->edit->EndEdit();
        ASSERT_TRUE(page->doc->SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
        const std::string said = verdict(file);
        EXPECT_NE(said.find("Signature is Valid"), std::string::npos) << said;
        EXPECT_EQ(said.find("Total document signed") != std::string::npos, !savedBetween) << said;
        if (!savedBetween) {
            EXPECT_EQ(folder.readFile("own.pdf"), signedBytes);
        }
        EXPECT_TRUE(qpdfCheck(file));
        EXPECT_EQ(words(file), sourceWords);
        EXPECT_EQ(pageContentAndResources(file), pageContentAndResources(signedFile));
    }
}

namespace {

// Every character of every text area on the page deleted, one area at a time, each drawn.
void deleteEveryWord(EditedPage& page)
{
    for (VTQPDFEditArea* area : page.areas()) {
        VTQPDFEditTextArea* text = area->IsTextArea() ? area->AsTextArea() : nullptr;
        if (!text)
            continue;
        text->DeleteChars({text->GetBeginCharPlace().place, text->GetEndCharPlace().place}, true);
        page.edit->SyncContent();
    }
}

// The objects of the update that the file's trailer does not reach, as MuPDF reads the file.
std::set<int> carriedUnreached(const std::filesystem::path& file, const std::set<int>& carried)
{
    VTQPDFDocument document;
    EXPECT_EQ(document.LoadDocument(file.c_str(), nullptr), 0) << file;
    fz_context* ctx = vtq::ctx();
    std::vector<bool> reached;
    fz_try(ctx) {
        reached = vtq::ReachableObjects(ctx, document.GetDocument(), {pdf_trailer(ctx, document.GetDocument())});
    }
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
    std::set<int> unreached;
    for (int num : carried)
        if (num >= static_cast<int>(reached.size()) || !reached[static_cast<size_t>(num)])
            unreached.insert(num);
    return unreached;
}

}  // namespace

// An update written after edits, some of them undone, carries only objects the document reaches:
// a content stream the page no longer names (its words all deleted, then a box added and taken
// back) stays out, and the page's stream, named again once the deletion is undone, goes in. The
// signature still verifies.
TEST(EditUndoToStartTest, AnUpdateAfterSomeEditsWereUndoneCarriesOnlyWhatTheDocumentReaches)
{
    FixtureFolder folder;
    const std::string data = "BT /F1 14 Tf 40 300 Td (One word after) Tj ET";
    folder.writeFile("form.pdf",
                     pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Resources << /Font << /F1 4 0 R "
                                     ">> >> /Contents 5 0 R /Annots [6 0 R] >>",
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                                     "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream",
                                     "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [250 20 390 60] /F 4 /P 3 0 R >>"}));
    const std::string id = signtest::digitalId(folder);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto signedFile = folder.file("signed.pdf");
    ASSERT_EQ(signtest::signWidget(folder.file("form.pdf"), signedFile, 0, sign), 1);
    const std::string signedBytes = folder.readFile("signed.pdf");

    struct Case {
        const char* name;
        std::function<void(EditedPage&)> act;
        std::string words;  // the file's words after the update
    };
    const Case cases[] = {
        {"every word deleted, a box added, the box undone", [](EditedPage& page) {
             deleteEveryWord(page);
             _VTQ_RECT rect{200, 100, 360, 80};
             VTQPDFEditTextArea* box =
                 page.edit->CreateNewTextArea(rect, "Helvetica", 12, 0, 0, 0, 1, 0, 0, VTQPDFEditTextSection::AlignLeft, 1);
             ASSERT_NE(box, nullptr);
             box->InsertText(box->GetBeginCharPlace().place, "Added", 1, true);
             page.edit->SyncContent();
             page.edit->Undo();
             page.edit->SyncContent();
         }, ""},
        {"a word replaced, every word deleted, the deletion undone", [](EditedPage& page) {
             VTQPDFEditCharRange range;
             VTQPDFEditTextArea* area = page.findWord("word", range);
             ASSERT_NE(area, nullptr);
             area->ReplaceText(range, "phrase", 1, true);
             page.edit->SyncContent();
             deleteEveryWord(page);
             page.edit->Undo();
             page.edit->SyncContent();
         }, "One phrase after "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.file("own.pdf");
        folder.writeFile("own.pdf", signedBytes);
        auto page = openForEditing(file, 0, VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
        ASSERT_TRUE(page);
        c.act(*page);
        page->edit->EndEdit();
        ASSERT_TRUE(page->doc->SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
        const std::string after = folder.readFile("own.pdf");
        ASSERT_EQ(after.compare(0, signedBytes.size(), signedBytes), 0);
        const std::set<int> carried = objectsDefinedIn(after.substr(signedBytes.size()));
        EXPECT_TRUE(carried.count(3));
        EXPECT_EQ(carriedUnreached(file, carried), std::set<int>());
        EXPECT_TRUE(qpdfCheck(file));
        EXPECT_EQ(words(file), c.words);
        const std::string said = runTool({"pdfsig", "-no-ocsp", "-nocert", file.string()}).output;
        EXPECT_NE(said.find("Signature is Valid"), std::string::npos) << said;
    }
}
