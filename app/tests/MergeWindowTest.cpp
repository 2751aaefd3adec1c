/*
 * Takes files through the whole merge, from the list in ZQMergeWindowController to a saved PDF
 * that pdfinfo then inspects. The save panel and the reveal step are replaced by lambdas, and
 * alerts are answered by scripted prompts. A test fills mergeView, sets saveTo and the answers,
 * then calls merge(), which presses the button and runs the event loop for the queued work.
 */
#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergeWindowController.h"

#include "DocumentTestSupport.h"
#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;

class MergeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        ZQDocumentController::shared()->setPrompts(prompts);
        // An empty saveTo plays a cancelled panel. The proposed name is recorded in both cases, so
        // an empty proposedNames proves that the panel was never reached.
        controller.chooseSavePath = [this](const QString& proposed) -> std::optional<ZQMergeWindowController::SaveChoice> {
            proposedNames << proposed;
            if (!saveTo)
                return std::nullopt;
            return ZQMergeWindowController::SaveChoice{*saveTo, false};
        };
        controller.revealFile = [this](const QString& path) { revealed << path; };
        controller.window();
    }
    void TearDown() override { ZQDocumentController::shared()->setPrompts(nullptr); }

    QString pdf(const std::string& name, int pages)
    {
        return QString::fromStdString(fixtures.makePdf(name, pages).string());
    }
    // Presses Merge and lets the queued steps run.
    void merge()
    {
        controller.mergeView->mergeButtonAction();
        QElapsedTimer clock;
        clock.start();
        // The loop runs its full 300 ms even if the merge is done sooner. Work that takes longer
        // would still be under way when the checks begin.
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QStringList names() const
    {
        QStringList shown;
        for (const auto& file : controller.mergeView->files)
            shown << file->fileName;
        return shown;
    }

    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
    ZQMergeWindowController controller;
    std::optional<QString> saveTo;
    QStringList proposedNames;
    QStringList revealed;
};

TEST_F(MergeWindowTest, ListDropsDuplicatesAndReordersByDrag)
{
    ZQMergeView& view = *controller.mergeView;
    const QString a = pdf("a.pdf", 1), b = pdf("b.pdf", 2), c = pdf("c.pdf", 3);
    // A path is dropped whether it repeats within one call, like a, or across calls, like b: five
    // paths leave three rows.
    view.addFilePathsWithUrls({a, b, a});
    view.addFilePathsWithUrls({b, c});
    EXPECT_EQ(names(), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));

    // Row 0 dragged below the last row.
    QMimeData drag;
    drag.setData(ZQMergeFileTableModel::kDraggedType, "0");
    EXPECT_TRUE(view.model()->dropMimeData(&drag, Qt::MoveAction, 3, 0, {}));
    EXPECT_EQ(names(), (QStringList{"b.pdf", "c.pdf", "a.pdf"}));
    EXPECT_EQ(view.model()->index(2, ZQMergeFileTableModel::numberColumn).data().toString(), "3");
    EXPECT_EQ(view.model()->index(1, ZQMergeFileTableModel::pagesColumn).data().toInt(), 3);

    // The page choice is edited in its cell.
    const QModelIndex range = view.model()->index(1, ZQMergeFileTableModel::rangeColumn);
    // One column takes both kinds of choice. "2-3" is kept as a custom range, while the title of a
    // listed choice switches pagesType.
    EXPECT_TRUE(view.model()->setData(range, "2-3", Qt::EditRole));
    EXPECT_EQ(view.files[1]->fetchSelectPages(), (QList<int64_t>{2, 3}));
    EXPECT_TRUE(view.model()->setData(range, "Odd Pages Only", Qt::EditRole));
    EXPECT_EQ(view.files[1]->pagesType, ZQNFileAttribute::oddPage);
}

TEST_F(MergeWindowTest, MergeSavesAndResets)
{
    const QString report = pdf("Report.pdf", 2);
    controller.mergeView->addFilePathsWithUrls({report, pdf("b.pdf", 3)});
    controller.mergeView->chooseSize("A4");

    // A cancelled save panel keeps the list.
    merge();
    // The proposed name is the first file's name without its suffix, plus "_Merged".
    EXPECT_EQ(proposedNames, QStringList{"Report_Merged"});
    EXPECT_EQ(controller.mergeView->files.size(), 2u);

    saveTo = QString::fromStdString(fixtures.file("out.pdf").string());
    merge();
    EXPECT_EQ(revealed, QStringList{*saveTo});
    EXPECT_TRUE(controller.mergeView->files.empty());
    const auto info = runTool({"pdfinfo", saveTo->toStdString()}).output;
    // The page count is 2 + 3, and A4 is 595 by 842 points. The text must match pdfinfo's column
    // spacing exactly.
    EXPECT_NE(info.find("Pages:           5"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842"), std::string::npos) << info;
}

TEST_F(MergeWindowTest, LockedFilesAndBadSizesAreAlerts)
{
    const QString a = pdf("a.pdf", 1);
    const QString locked =
        QString::fromStdString(fixtures.encrypt(fixtures.file("a.pdf"), "locked.pdf", "u", "o", 128).string());
    controller.mergeView->addFilePathsWithUrls({a, locked, pdf("b.pdf", 1)});

    // Cancel at the notice merges nothing; Continue merges the two open files.
    prompts->alertAnswers = {1};
    merge();
    ASSERT_EQ(prompts->alerts.size(), 1);
    // Cancel takes effect before the save panel, so no name has been proposed yet.
    EXPECT_TRUE(proposedNames.isEmpty());
    prompts->alertAnswers = {0};
    saveTo = QString::fromStdString(fixtures.file("two.pdf").string());
    merge();
    EXPECT_EQ(revealed, QStringList{*saveTo});

    // The successful merge emptied the list, so a can be added again without counting as a
    // duplicate.
    controller.mergeView->addFilePathsWithUrls({a, pdf("c.pdf", 1)});
    controller.mergeView->chooseSize("Custom");
    controller.mergeView->setCustomSize("abc", "297");
    merge();
    // A width of "abc" is not a number. The earlier notices are still in the list, so the newest
    // alert is read.
    EXPECT_EQ(prompts->alerts.back().message, "Please enter the correct size.");
}

}  // namespace
