// The PDF previews: the pagination control in step with the one-page view, the inset layout,
// and files that do not open.

#include "widgets/ZQPreViews.h"

#include "document/TPDFDocument.h"
#include "view/TPDFView.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

QString pdf(const FixtureFolder& folder, const char* name, int pages)
{
    return QString::fromStdString(folder.makePdf(name, pages).string());
}

// The control counts pages from 1 and the page view from 0, so each direction has to shift by one.
// The properties object is fetched once and read after later reloads, which works only while
// reloadPagination() updates that same object.
TEST(ZQNPreViewTest, PaginationAndPageViewMoveTogether)
{
    FixtureFolder folder;
    ZQNPreView preview;
    preview.resize(300, 400);
    preview.pdfPreView()->setDocument(pdf(folder, "ten.pdf", 10), std::nullopt);
    preview.reloadPagination();
    auto properties = preview.pagination()->properties();
    EXPECT_EQ(properties->totalCount, 10);
    EXPECT_EQ(properties->currentIndex, 1) << "page index 0 is the control's page 1";
    EXPECT_EQ(preview.pdfPreView()->pdfView()->displayMode(), 0);
    properties->currentIndex = 3;  // as the control does when page 3 is chosen
    preview.componentPaginationDidValueChangedWithPagination(preview.pagination());
    EXPECT_EQ(preview.pdfPreView()->pdfView()->currentPageIndex(), 2);
    preview.reloadPagination();
    EXPECT_EQ(properties->currentIndex, 3);

    // The control stood at page 3, so loading a shorter document must also bring its index back
    // into range.
    preview.pdfPreView()->setDocument(pdf(folder, "one.pdf", 1), std::nullopt);
    preview.reloadPagination();
    EXPECT_EQ(properties->totalCount, 1);
    EXPECT_EQ(properties->currentIndex, 1);
}

TEST(ZQNPreViewTest, FileThatDoesNotOpenLeavesThePreviewEmpty)
{
    FixtureFolder folder;
    ZQNPreView preview;
    preview.pdfPreView()->setDocument(QString::fromStdString((folder.path() / "missing.pdf").string()), std::nullopt);
    EXPECT_FALSE(preview.pdfPreView()->pdfView()->document());
    preview.reloadPagination();
    // Without a document the control still counts one page, not zero.
    EXPECT_EQ(preview.pagination()->properties()->totalCount, 1);
}

TEST(ZQNPreViewTest, InsetsApplyOnlyWhenAsked)
{
    ZQNPreView preview;
    preview.resize(300, 400);
    preview.show();  // a hidden widget gets its resize event only when shown
    EXPECT_EQ(preview.pdfPreView()->geometry().topLeft(), QPoint(16, 16));
    // The order is top, left, bottom, right. The width becomes 300 - 6 - 6 = 288, and the
    // pagination box ends 16 above the lower edge, at 383, because QRect::bottom() is the last row
    // inside.
    preview.contentInset = {6, 6, 16, 6};
    EXPECT_EQ(preview.pdfPreView()->x(), 16) << "until applied the layout keeps its own";
    preview.applyContentInset();
    EXPECT_EQ(preview.pdfPreView()->geometry().topLeft(), QPoint(6, 6));
    EXPECT_EQ(preview.pdfPreView()->width(), 288);
    EXPECT_EQ(preview.paginationBox()->geometry().bottom(), 400 - 16 - 1);
}

TEST(ZQNPDFPreViewTest, BoxIsInsetAndPageChangesAreReported)
{
    FixtureFolder folder;
    ZQNPDFPreView preview;
    preview.contentInset = {4, 8, 12, 16};
    preview.resize(200, 100);
    // The widget is not shown, so the layout is run by hand. The box starts at (8, 4) and measures
    // 200 - 8 - 16 = 176 by 100 - 4 - 12 = 84.
    preview.layoutContentBox();
    EXPECT_EQ(preview.contentBox()->geometry(), QRect(8, 4, 176, 84));
    // The counter proves that the callback ran; the check inside it would pass unnoticed if it
    // were never called.
    int calls = 0;
    preview.currentPageDidChanged = [&calls](ZQNPDFPreView*, int value) {
        EXPECT_EQ(value, 1);
        ++calls;
    };
    preview.PDFViewCurrentPageDidChanged();
    EXPECT_EQ(calls, 1);
}

}  // namespace
