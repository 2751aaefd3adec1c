#pragma once

// A page view in content editing over a small file, and the real edit cells it shows.
#include "EditingTestSupport.h"

#include "editing/cell/TPDFEditPageCell.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "view/TPDFView.h"

#include <gtest/gtest.h>

namespace editingtest {

// The visible edit cell that shows the page; none when no cell shows it.
inline TPDFEditPageCell* shownEditCell(TPDFView& view, const std::shared_ptr<TPDFPage>& page)
{
    if (!view.pdfScrollView() || !page)
        return nullptr;
    for (TPDFScrollViewCell* cell : view.pdfScrollView()->visibleCells())
        if (auto* edit = qobject_cast<TPDFEditPageCell*>(cell); edit && edit->page() == page)
            return edit;
    return nullptr;
}

// Opens the file in the view, 800 x 800 at a zoom of 1, and enters content editing of every
// kind; none when the file does not open.
inline std::shared_ptr<TPDFDocument> openInContentEditing(TPDFView& view, const std::shared_ptr<TPDFViewDelegate>& delegate,
                                                          const std::filesystem::path& file)
{
    auto document = TPDFDocument::createWithURL(kittest::qpath(file));
    if (!document)
        return nullptr;
    view.setDelegate(delegate);
    view.resize(800, 800);
    view.show();
    view.setDocument(document);
    kittest::drainMainQueue();
    view.setScaleFactor(1);
    view.beginEditingLoadType(7);
    kittest::drainMainQueue();
    return document;
}

class CellRecorder : public TPDFViewDelegate {
public:
    int begins = 0;
    int ends = 0;
    int selectCharChanges = 0;
    int operations = 0;
    void PDFViewEditingPageContentDidBeginRendering(TPDFView*) override { ++begins; }
    void PDFViewEditingPageContentDidEndRendering(TPDFView*) override { ++ends; }
    void PDFViewEditingSelectCharDidChanged(TPDFView*) override { ++selectCharChanges; }
    void PDFViewEditingOperationDidChanged(TPDFView*) override { ++operations; }
};

class EditCellFixture : public ::testing::Test {
protected:
    void open(const std::filesystem::path& file, QSize size = QSize(700, 900))
    {
        document = TPDFDocument::createWithURL(kittest::qpath(file));
        ASSERT_TRUE(document);
        view.setDelegate(recorder);
        view.resize(size);
        view.show();
        view.setDocument(document);
        kittest::drainMainQueue();
        view.beginEditingLoadType(7);
        kittest::drainMainQueue();
    }
    void SetUp() override { open(twoPageFile(folder)); }
    std::shared_ptr<TPDFPage> first() { return document->pageAtIndex(0); }
    TPDFEditPageCell* cellOf(const std::shared_ptr<TPDFPage>& page)
    {
        return shownEditCell(view, page);
    }
    TPDFEditPageTextWidget* textOf(const std::shared_ptr<TPDFPage>& page)
    {
        TPDFEditPageCell* cell = cellOf(page);
        return cell ? cell->textWidget() : nullptr;
    }
    // Waits until the cell has no tile left to draw.
    static bool settled(TPDFEditPageCell* cell)
    {
        return kittest::spinUntil([&] { return cell->pageLayer()->pendingCount() == 0; });
    }
    // Waits until the cell has no tile left to draw and has begun no drawing for a while: the
    // layout after a zoom may still ask for tiles, later on a slow build.
    bool quiet(TPDFEditPageCell* cell)
    {
        kittest::drainMainQueue();
        for (int seen = -1; seen != recorder->begins;) {
            seen = recorder->begins;
            kittest::spinUntil([] { return false; }, 300);
            if (!settled(cell))
                return false;
        }
        return true;
    }
    void zoomTo(double scale)
    {
        view.setScaleFactor(scale);
        kittest::drainMainQueue();
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<CellRecorder> recorder = std::make_shared<CellRecorder>();
    TPDFView view;
};

}  // namespace editingtest
