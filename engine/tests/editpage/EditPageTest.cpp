// Beginning and ending the edit of a page, its areas, and removing and restoring them.
#include "EditPageFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <gtest/gtest.h>

using namespace orlo::test;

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
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(page->edit->GetEditArea(i)->AsTextArea()->GetTextBlock(), page->edit->GetTextData()->GetTextBlock((size_t)i));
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
    EXPECT_EQ(page->edit->GetEditAreaAtPos(l.left, l.bottom), left);
    EXPECT_EQ(page->edit->GetEditAreaAtPos((r.left + r.right) / 2, (r.bottom + r.top) / 2), right);
    EXPECT_EQ(page->edit->GetEditAreaAtPos(5, 5), nullptr);
    // Made to overlap, the later area wins.
    _VTQ_RECT over = l;
    over.right = r.right;
    left->SetFrame(over, 0);
    EXPECT_EQ(page->edit->GetEditAreaAtPos((r.left + r.right) / 2, (r.bottom + r.top) / 2), right);
}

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
    pdf_obj* resources = pdf_dict_get(vtq::ctx(), page.GetPageDict(), PDF_NAME(Resources));
    EXPECT_TRUE(pdf_is_indirect(vtq::ctx(), resources));
    EXPECT_TRUE(pdf_is_dict(vtq::ctx(), resources));
}

TEST(EditPageTest, ACallbackSetAfterBeginEditReachesTheHistoryAndTheAreas)
{
    FixtureFolder folder;
    auto page = openForEditing(makeAnalysisFixture(folder, "heading"));
    CallbackLog log;
    page->edit->SetCallBack(&log.record);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("evening", range);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetCallBack(), &log.record);
    area->InsertText(range.begin_pos, "late ", 1, true);
    EXPECT_GE(log.updateUI, 1) << "rebuilt text objects are reported";
    int before = log.updateUI;
    page->edit->Undo();
    EXPECT_EQ(log.lastCanUndo, 0);
    EXPECT_EQ(log.lastCanRedo, 1);
    EXPECT_EQ(log.lastPage, 0);
    EXPECT_GT(log.updateUI, before);
    EXPECT_EQ(log.lastData, &log);
}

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
    EXPECT_EQ(page->edit->GetTextData()->CountBlocks(), 1);
    auto removed = folder.file("removed.pdf");
    ASSERT_TRUE(page->save(removed));
    EXPECT_EQ(layoutText(removed).find("termites"), std::string::npos);
    EXPECT_NE(layoutText(removed).find("Beavers"), std::string::npos);

    page->edit->Undo();
    ASSERT_EQ(page->edit->EditAreaCount(), 2);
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
    VTQPDFEditTextArea* box =
        page->edit->CreateNewTextArea(rect, "Helvetica", 12, 127.9f, 0.5f, 255.0f, 1, 0, 0, VTQPDFEditTextSection::AlignLeft, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(page->edit->GetAreaIndex(box), page->edit->EditAreaCount() - 1);
    VTQPDFEditTextStyle style = box->GetCurProperty().style;
    EXPECT_EQ(style.color_red, 127);
    EXPECT_EQ(style.color_green, 0);
    EXPECT_EQ(style.color_blue, 255);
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
        EXPECT_EQ(begin.place, VTQPDFEditCharPlace(0, 0, 0, -1));
        EXPECT_EQ(end.place, VTQPDFEditCharPlace(0, 0, 0, -1));
        EXPECT_NEAR(begin.caret_top.x, 100, 0.01);
        EXPECT_NEAR(begin.caret_top.y, 130, 0.01);
        EXPECT_LT(begin.caret_bottom.y, 130);
        VTQPDFEditCharItem typed = box->InsertText(begin.place, "Bold words", 1, false);
        EXPECT_EQ(box->GetTextStyleFromCharPlace(typed.place).render_mode, c.renderMode);
        auto out = folder.file(std::string(c.font) + ".pdf");
        ASSERT_TRUE(page->save(out));
        EXPECT_NE(layoutText(out).find("Bold words"), std::string::npos);
    }
}
