// Beginning and ending the edit of a page, its areas, and removing and restoring them.
#include "EditPageFixtures.h"

#include "RenderTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

using namespace orlo::test;

// Beginning an edit twice must not wrap the blocks again: the count, the undo history and the area
// pointers all stay the same. The second half follows the mark of unfinished work through an edit
// and EndEdit.
TEST(EditPageTest, BeginEditWrapsEveryTextBlockOnceAndEndEditKeepsEditing)
{
    FixtureFolder folder;
    auto page = openForEditing(makeAnalysisFixture(folder, "two-columns"));
    ASSERT_EQ(page->edit->EditAreaCount(), 2);
    VTQPDFEditUndo* undo = page->edit->GetUndo();
    VTQPDFEditArea* first = page->edit->GetEditArea(0);
    page->edit->BeginEdit(VTQPDFEditPage::kEditText);
    EXPECT_EQ(page->edit->EditAreaCount(), 2);
    EXPECT_EQ(page->edit->GetUndo(), undo);
    EXPECT_EQ(page->edit->GetEditArea(0), first);
    // Area i stands for text block i, so the two lists have to keep the same order and length.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(page->edit->GetEditArea(i)->AsTextArea()->GetTextBlock(), page->edit->GetTextData()->GetTextBlock((size_t)i));
    // An index past either end is answered with null.
    EXPECT_EQ(page->edit->GetEditArea(2), nullptr);
    EXPECT_EQ(page->edit->GetEditArea(-1), nullptr);
    EXPECT_EQ(page->edit->GetAreaIndex(first), 0);

    // Nothing done since BeginEdit; an edit sets the mark, EndEdit clears it.
    EXPECT_FALSE(page->edit->DoSomethingAfterEnd());
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    area->InsertText(range.begin_pos, "big ", 1, true);
    EXPECT_TRUE(page->edit->DoSomethingAfterEnd());
    page->edit->EndEdit();
    EXPECT_FALSE(page->edit->DoSomethingAfterEnd());
    // EndEdit clears the mark but not the history, so the insertion can still be undone, and the
    // undo names the page it belongs to.
    EXPECT_TRUE(page->edit->CanUndo());
    EXPECT_EQ(page->edit->Undo().page_index, 0);
}

TEST(EditPageTest, AreaAtAPointIsTheLastWhoseFrameHoldsItEdgesIncluded)
{
    FixtureFolder folder;
    auto page = openForEditing(makeAnalysisFixture(folder, "two-columns"));
    ASSERT_EQ(page->edit->EditAreaCount(), 2);
    VTQPDFEditArea* left = page->edit->GetEditArea(0);
    VTQPDFEditArea* right = page->edit->GetEditArea(1);
    _VTQ_RECT l = left->GetFrame(), r = right->GetFrame();
    // The corner itself is asked for, which only hits if the frame's edges count as inside.
    EXPECT_EQ(page->edit->GetEditAreaAtPos(l.left, l.bottom), left);
    EXPECT_EQ(page->edit->GetEditAreaAtPos((r.left + r.right) / 2, (r.bottom + r.top) / 2), right);
    // A point in the margin, outside both frames.
    EXPECT_EQ(page->edit->GetEditAreaAtPos(5, 5), nullptr);
    // Made to overlap, the later area wins.
    _VTQ_RECT over = l;
    // The left frame is stretched to the right column's far edge, so the centre of the right
    // column now lies in both frames. SetFrame is given the old bottom and top, which works
    // because the columns stand side by side.
    over.right = r.right;
    left->SetFrame(over, 0);
    EXPECT_EQ(page->edit->GetEditAreaAtPos((r.left + r.right) / 2, (r.bottom + r.top) / 2), right);
}

// The page dictionary has neither /Resources nor /Contents. Before BeginEdit the calls answer with
// empty results: no area, a section index of -1, and null in place of a new text box.
TEST(EditPageTest, BeforeBeginEditThereIsNothingToUndoAndAPageWithoutResourcesGetsThem)
{
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "bare.pdf",
                           {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(path.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    page.ParseContent();
    VTQPDFEditPage edit(&page);
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.CanRedo());
    EXPECT_EQ(edit.Undo().area, nullptr);
    EXPECT_EQ(edit.Redo().char_item.place.section_index, -1);
    EXPECT_FALSE(edit.DoSomethingAfterEnd());
    _VTQ_RECT rect {10, 10, 100, 40};
    EXPECT_EQ(edit.CreateNewTextArea(rect, "Helvetica", 12, 0, 0, 0, 1, 0, 0, VTQPDFEditTextSection::AlignLeft, 1), nullptr);

    edit.BeginEdit(VTQPDFEditPage::kEditText);
    EXPECT_EQ(edit.EditAreaCount(), 0);
    // pdf_dict_get returns the entry as it is stored, so the first check sees the reference
    // itself, while pdf_is_dict follows it to the object. The resources must therefore be an
    // object of their own and not a dictionary written into the page.
    pdf_obj* resources = pdf_dict_get(vtq::ctx(), page.GetPageDict(), PDF_NAME(Resources));
    EXPECT_TRUE(pdf_is_indirect(vtq::ctx(), resources));
    EXPECT_TRUE(pdf_is_dict(vtq::ctx(), resources));
}

TEST(EditPageTest, ACallbackSetAfterBeginEditReachesTheHistoryAndTheAreas)
{
    FixtureFolder folder;
    auto page = openForEditing(makeAnalysisFixture(folder, "heading"));
    CallbackLog log;
    // The areas exist already at this point, so the record has to be handed on to them and to the
    // history as well as kept by the page.
    page->edit->SetCallBack(&log.record);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("evening", range);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetCallBack(), &log.record);
    area->InsertText(range.begin_pos, "late ", 1, true);
    EXPECT_GE(log.updateUI, 1) << "rebuilt text objects are reported";
    // Undo rebuilds text as well, so it must raise the count above what the insertion had already
    // reached.
    int before = log.updateUI;
    page->edit->Undo();
    // The insertion was the only step, so after undoing it there is nothing to undo and one step
    // to redo. The log starts these fields at -1, so 0 can only come from a call.
    EXPECT_EQ(log.lastCanUndo, 0);
    EXPECT_EQ(log.lastCanRedo, 1);
    EXPECT_EQ(log.lastPage, 0);
    EXPECT_GT(log.updateUI, before);
    EXPECT_EQ(log.lastData, &log);
}

// Goes through removal with and without recording, then through the creation of a text box, saving
// after most steps so that the file is checked as well as the lists in memory.
TEST(EditPageTest, RemovingATextAreaCanBeUndoneAndCreatedAreasGoAgainWithUndo)
{
    FixtureFolder folder;
    auto source = makeAnalysisFixture(folder, "two-columns");
    auto page = openForEditing(source);
    ASSERT_EQ(page->edit->EditAreaCount(), 2);
    VTQPDFEditArea* second = page->edit->GetEditArea(1);
    page->edit->RemoveEditArea(0, true);
    EXPECT_EQ(page->edit->EditAreaCount(), 1);
    EXPECT_EQ(page->edit->GetEditArea(0), second) << "the areas after it move down";
    // The text block has to go along with its area, or the pairing by index would break for the
    // areas after it.
    EXPECT_EQ(page->edit->GetTextData()->CountBlocks(), 1);
    auto removed = folder.file("removed.pdf");
    ASSERT_TRUE(page->save(removed));
    EXPECT_EQ(layoutText(removed).find("termites"), std::string::npos);
    EXPECT_NE(layoutText(removed).find("Beavers"), std::string::npos);

    page->edit->Undo();
    ASSERT_EQ(page->edit->EditAreaCount(), 2);
    // The untouched area keeps its identity and returns to index 1, because the restored one goes
    // back in at 0 and not at the end.
    EXPECT_EQ(page->edit->GetEditArea(1), second);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(page->edit->GetEditArea(i)->AsTextArea()->GetTextBlock(), page->edit->GetTextData()->GetTextBlock((size_t)i));
    auto back = folder.file("back.pdf");
    ASSERT_TRUE(page->save(back));
    EXPECT_NE(layoutText(back).find("termites"), std::string::npos);

    // Without recording nothing can be undone.
    while (page->edit->CanUndo())
        page->edit->Undo();
    page->edit->RemoveEditArea(page->edit->GetEditArea(0), false);
    EXPECT_EQ(page->edit->EditAreaCount(), 1);
    EXPECT_FALSE(page->edit->CanUndo());

    // A created text box is the last area; undo takes it away again, redo brings it back.
    _VTQ_RECT rect {100, 100, 300, 130};
    // The colour parts are fractional on purpose: they are cut off, not rounded, so 127.9 becomes
    // 127 and 0.5 becomes 0.
    VTQPDFEditTextArea* box =
        page->edit->CreateNewTextArea(rect, "Helvetica", 12, 127.9f, 0.5f, 255.0f, 1, 0, 0, VTQPDFEditTextSection::AlignLeft, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page->edit->GetAreaIndex(box), page->edit->EditAreaCount() - 1);
    VTQPDFEditTextStyle style = box->GetCurProperty().style;
    EXPECT_EQ(style.color_red, 127);
    EXPECT_EQ(style.color_green, 0);
    EXPECT_EQ(style.color_blue, 255);
    // Typed without recording, so the creation of the box stays the only step and the single Undo
    // below removes box and text together.
    box->InsertText(box->GetBeginCharPlace().place, "Zebras", 1, false);
    auto typed = folder.file("typed.pdf");
    ASSERT_TRUE(page->save(typed));
    EXPECT_NE(layoutText(typed).find("Zebras"), std::string::npos);
    page->edit->Undo();
    EXPECT_EQ(page->edit->EditAreaCount(), 1);
    auto gone = folder.file("gone.pdf");
    ASSERT_TRUE(page->save(gone));
    EXPECT_EQ(layoutText(gone).find("Zebras"), std::string::npos);
    page->edit->Redo();
    EXPECT_EQ(page->edit->EditAreaCount(), 2);
    auto again = folder.file("again.pdf");
    ASSERT_TRUE(page->save(again));
    // The text was never a step of its own, yet it has to come back with the box.
    EXPECT_NE(layoutText(again).find("Zebras"), std::string::npos);
    EXPECT_TRUE(qpdfCheck(again));
}

TEST(EditPageTest, ANewTextBoxIsBoldByStrokingOnlyInARegularFont)
{
    struct Case {
        const char* font;
        int renderMode;
        float strokeWidth;
    };
    // For the regular font, bold is render mode 2, fill and stroke, with a line of 12 * 0.0286 =
    // 0.3432. A font that is bold already keeps mode -1 and width 1, since stroking would thicken
    // it twice.
    const Case cases[] = {{"Helvetica", 2, 12 * 0.0286f}, {"Helvetica-Bold", -1, 1.0f}};
    FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        auto page = openForEditing(makeAnalysisFixture(folder, "heading"));
        _VTQ_RECT rect {100, 100, 300, 130};
        VTQPDFEditTextArea* box =
            page->edit->CreateNewTextArea(rect, c.font, 12, 0, 0, 0, 1, 1, 0, VTQPDFEditTextSection::AlignLeft, 0);
        ASSERT_NE(box, nullptr);
        VTQPDFEditTextStyle style = box->GetCurProperty().style;
        EXPECT_TRUE(style.bold);
        EXPECT_EQ(style.render_mode, c.renderMode);
        EXPECT_NEAR(style.stroke_width, c.strokeWidth, 1e-5);
        // An empty box answers its start for both ends, the caret at its left edge.
        VTQPDFEditCharItem begin = box->GetBeginCharPlace(), end = box->GetEndCharPlace();
        // Character -1 is the place before the first character, the only one an empty section has.
        EXPECT_EQ(begin.place, VTQPDFEditCharPlace(0, 0, 0, -1));
        EXPECT_EQ(end.place, VTQPDFEditCharPlace(0, 0, 0, -1));
        // The rectangle runs from (100, 100) to (300, 130), so the caret hangs from its upper left
        // corner.
        EXPECT_NEAR(begin.caret_top.x, 100, 0.01);
        EXPECT_NEAR(begin.caret_top.y, 130, 0.01);
        EXPECT_LT(begin.caret_bottom.y, 130);
        VTQPDFEditCharItem typed = box->InsertText(begin.place, "Bold words", 1, false);
        // Typed characters must take on the style of the box, not only the empty box report it.
        EXPECT_EQ(box->GetTextStyleFromCharPlace(typed.place).render_mode, c.renderMode);
        auto out = folder.file(std::string(c.font) + ".pdf");
        ASSERT_TRUE(page->save(out));
        EXPECT_NE(layoutText(out).find("Bold words"), std::string::npos);
    }
}

namespace {

// What qpdf shows of a page: its dictionary, its resources when they are an object of their own,
// and the stored bytes of each content stream.
std::string pageAsStored(const std::filesystem::path& pdf, int pageNo)
{
    const std::string pages = runTool({"qpdf", "--show-pages", pdf.string()}).output;
    // The colon ends the number, so page 1 does not match the line of page 10.
    const std::string head = "page " + std::to_string(pageNo) + ": ";
    const size_t at = pages.find(head);
    if (at == std::string::npos)
        return {};
    std::istringstream lines(pages.substr(at + head.size()));
    std::string pageObject, line, shown;
    lines >> pageObject;
    // With `raw`, the stream comes out still compressed, so a stream that was only packed anew
    // would show as a difference too.
    auto show = [&](const std::string& num, bool raw) {
        std::vector<std::string> argv = {"qpdf", "--show-object=" + num, pdf.string()};
        if (raw)
            argv.push_back("--raw-stream-data");
        return runTool(argv).output;
    };
    const std::string dict = show(pageObject, false);
    shown = dict;
    // "/Resources " is 11 characters long. A digit after it begins a reference: "/Resources 7 0 R"
    // gives "7", and that object is appended. Resources written into the page are already part of
    // `dict`.
    if (const size_t r = dict.find("/Resources "); r != std::string::npos && std::isdigit((unsigned char)dict[r + 11]))
        shown += show(dict.substr(r + 11, dict.find(' ', r + 11) - r - 11), false);
    // Drops the rest of the "page N:" line, whose object number has been read; the lines up to the
    // next page heading then list the content streams.
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("page ", 0) != 0)
        if (line.find(" 0 R") != std::string::npos && line.find("content:") == std::string::npos) {
            std::istringstream ref(line);
            std::string num;
            // Reading with >> skips the indentation and stops at the space, so "    4 0 R" gives
            // "4".
            ref >> num;
            shown += show(num, true);
        }
    return shown;
}

}  // namespace

// The view opens every page it shows for editing and draws them; an edit on one page, then the
// end of editing and a save, leaves the other pages' content and resources byte for byte, and
// they draw as before.
TEST(EditPageTest, AnEditOnOnePageLeavesTheOtherOpenPagesAsTheyWere)
{
    FixtureFolder folder;
    std::vector<std::string> descriptions;
    // The pages differ in one word only. Each has a filled path, a kerned TJ array and a second
    // line, content that would not come out byte for byte if it were written anew.
    for (const char* word : {"first", "middle", "last"})
        descriptions.push_back(std::string("%%MediaBox 0 0 300 200\n%%Font F1 Helvetica\n") +
                               "0.2 0.4 0.8 rg 20 20 120 30 re f 0 g\n"
                               "BT /F1 14 Tf 20 150 Td [(Kerned) -120 (line) 40 (of)] TJ 0 -20 Td (the " + word +
                               " page) Tj ET\n");
    const auto source = folder.makePdfFromPages("three.pdf", descriptions);
    const auto out = folder.file("out.pdf");
    {
        auto edited = openForEditing(source, 1);
        // Declared after `edited`, so these pages are destroyed before the document they borrow
        // from it.
        std::vector<std::unique_ptr<EditedPage>> others;
        // openForEditing would load the file again; these pages have to share the document of the
        // edited one, so they are put together by hand and their `doc` stays null.
        for (int index : {0, 2}) {
            auto other = std::make_unique<EditedPage>();
            other->page = std::make_unique<VTQPDFPage>(edited->doc.get(), index);
            other->page->ParseContent();
            other->edit = std::make_unique<VTQPDFEditPage>(other->page.get());
            // The other pages are opened for more kinds of content than the edited page, which
            // gives them more chances to be changed by accident.
            other->edit->BeginEdit(VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath |
                                   VTQPDFEditPage::kEditShading | VTQPDFEditPage::kEditForm);
            others.push_back(std::move(other));
        }
        auto drawAll = [&] {
            for (EditedPage* page : {edited.get(), others[0].get(), others[1].get()}) {
                TestBitmap bitmap(300, 200);
                page->edit->RenderEditPage(bitmap.bitmap, 0, 0, 300, 200, 0, 0, 0, {});
            }
        };
        // Drawn both before and after the edit, because drawing an open page must not change what
        // is saved either.
        drawAll();
        VTQPDFEditCharRange range;
        VTQPDFEditTextArea* area = edited->findWord("middle", range);
        ASSERT_NE(area, nullptr);
        area->ReplaceText(range, "centre", 1, true);
        drawAll();
        // Ends the edit on the untouched pages before the save; save does so itself for the edited
        // one.
        for (auto& other : others)
            other->edit->EndEdit();
        ASSERT_TRUE(edited->save(out));
    }
    EXPECT_TRUE(qpdfCheck(out));
    // pdftotext counts pages from 1, so its page 2 is index 1, the edited one.
    EXPECT_NE(runTool({"pdftotext", "-f", "2", "-l", "2", out.string(), "-"}).output.find("centre"), std::string::npos);
    for (int pageNo : {1, 3}) {
        SCOPED_TRACE(pageNo);
        const std::string was = pageAsStored(source, pageNo);
        // pageAsStored answers with an empty string when it does not find the page, and two empty
        // strings would compare equal.
        ASSERT_FALSE(was.empty());
        // The dictionary refers to its objects by number, so this match also needs the full save
        // to keep those numbers.
        EXPECT_EQ(pageAsStored(out, pageNo), was);
        const std::string page = std::to_string(pageNo);
        // With -singlefile the output is named "before.ppm" or "after.ppm" without a page number.
        // At 72 dpi one point is one pixel.
        for (const auto& [pdf, name] : {std::pair{source, "before"}, std::pair{out, "after"}})
            runTool({"pdftoppm", "-r", "72", "-f", page, "-l", page, "-singlefile", pdf.string(),
                     folder.file(name).string()});
        EXPECT_EQ(folder.readFile("before.ppm"), folder.readFile("after.ppm"));
    }
}
