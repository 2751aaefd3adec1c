/*
 * Checks the layout of the export panel's accessory view, then runs real shell tasks to see
 * whether the mailer acts on the file a task was to write. The layout test measures outwards from
 * the option matrix, because the pop-up and the view's width are placed relative to it. The mailer
 * test swaps the static tool runner and beep handler for recorders, so the mail command is noted
 * down rather than started, and each run resets both before the next begins.
 */
#include "tools/SKAttachmentEmailer.h"
#include "shell/SKExportAccessoryController.h"
#include "tools/ZQTools.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(ExportAccessoryTest, TheFormatPopUpFitsItsWidestItemAboveTheOptions)
{
    SKExportAccessoryController controller;
    EXPECT_EQ(controller.nibName(), "ExportAccessoryView");
    controller.setLabel("Export:");
    controller.setOptions({"Without notes", "With embedded notes"});
    QWidget* view = controller.view();
    const QRect m = controller.matrix->geometry();
    EXPECT_EQ(m.x(), controller.labelField->width() + SKExportAccessoryController::kLabelGap);

    auto* popUp = new QComboBox;
    popUp->addItems({"PDF", "PDF with every embedded note and its pop-up", "Text"});
    popUp->setCurrentIndex(2);
    // A box holding just the long item gives the width to expect whichever item the real pop-up
    // has selected.
    QComboBox widestOnly;
    widestOnly.addItem("PDF with every embedded note and its pop-up");
    widestOnly.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QSize fitted = widestOnly.sizeHint();

    controller.addFormatPopUpButton(popUp);
    EXPECT_EQ(popUp->parentWidget(), view);
    EXPECT_EQ(popUp->currentIndex(), 2) << "the selection survives the fitting";
    const QRect p = popUp->geometry();
    EXPECT_EQ(p.x(), m.x() - 3);
    // QRect::bottom() is y + height - 1, so the 1 turns it into the true lower edge.
    EXPECT_EQ(p.bottom() + 1 + 16, m.y()) << "16 points above the options";
    EXPECT_EQ(p.width(), std::max(fitted.width(), m.width() + 6));
    // With a matrix at x 60 and 200 wide, the pop-up spans 57 to 263 and both terms give 276; a
    // wider pop-up makes the second term win.
    EXPECT_EQ(view->width(), std::max(m.x() + m.width() + 16, p.x() + p.width() + 13));
}

// Runs `sh -c SCRIPT` as the task that writes the file, and collects what the mailer does.
struct MailerRun {
    // The handlers and the emailer are in place before the task starts, so a script that ends at
    // once is still noticed.
    explicit MailerRun(const QString& file, const QString& subject, const QString& script)
    {
        ZQTools::setToolRunner([this](const QString& program, const QStringList& arguments) {
            runs.append(QStringList{program} + arguments);
            return ZQTools::ToolRun{0, QString()};
        });
        SKAttachmentEmailer::setBeepHandler([this] { ++beeps; });
        task.setProgram("sh");
        task.setArguments({"-c", script});
        emailer = SKAttachmentEmailer::attachmentEmailerWithFileURL(QUrl::fromLocalFile(file).toString(), subject, &task);
        task.start();
        EXPECT_TRUE(task.waitForFinished(5000));
        // Turns the event loop so that deferred deletion of the emailer can happen before the test
        // looks at the QPointer.
        QTest::qWait(20);
    }
    // Both handlers capture this object, so they must be dropped before it dies.
    ~MailerRun()
    {
        ZQTools::setToolRunner({});
        SKAttachmentEmailer::setBeepHandler({});
    }
    QProcess task;
    QPointer<SKAttachmentEmailer> emailer;
    QList<QStringList> runs;
    int beeps = 0;
};

TEST(AttachmentEmailerTest, TheFileIsMailedOnlyWhenItsTaskSucceeded)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("notes.pdf");
    struct Case {
        const char* name;
        QString script;
        bool mailed;
    };
    // The cases share one path. The second writes the file yet exits with 3, so a file alone is
    // not enough; the third deletes what earlier cases left and exits with 0, so success alone is
    // not enough either.
    const Case cases[] = {
        {"written", "printf x > '" + file + "'", true},
        {"failed", "printf x > '" + file + "'; exit 3", false},
        {"no file", "rm -f '" + file + "'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString subject = "Notes of \"Report\" \\ 2";
        MailerRun run(file, subject, c.script);
        EXPECT_EQ(run.beeps, c.mailed ? 0 : 1);
        ASSERT_EQ(run.runs.size(), c.mailed ? 1 : 0);
        if (c.mailed) {
            EXPECT_EQ(run.runs[0], (QStringList{"xdg-email", "--subject", subject, "--attach",
                                                QUrl::fromLocalFile(file).toString()}))
                << "the subject is one argument, quotes and all";
        }
        EXPECT_FALSE(run.emailer) << "the mailer goes once it has acted";
    }
}

}  // namespace
