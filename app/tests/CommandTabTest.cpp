/*
 * Starts File menu commands on one tab, changes the active tab or the file on disk before the
 * command ends, and finds out from the written PDF which document was used. Each document holds a
 * single word, alpha or bravo, so the text extracted from the output names its source. A table
 * gives each command an optional preparation, the menu action and a finishing step that drives the
 * sheet of the tab it was started from. targets->passThrough is switched on before each menu click
 * and off again once the output is checked.
 */
#include "MenuTestSupport.h"

#include "compress/ZQCompressSettingModel.h"
#include "compress/ZQCompressView.h"
#include "compress/ZQCompressWindowController.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "security/ZQRemovePasswordWindowController.h"
#include "security/ZQSecureEncryptModel.h"
#include "security/ZQSecurityWindowController.h"
#include "support/FixtureFolder.h"
#include "tabs/HBBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

using namespace doctest;

namespace {

// The "-" sends the text to standard output, which runTool returns. The -upw option is given only
// with a password, for the file the Protect case writes.
std::string textOf(const QString& file, const std::string& password = {})
{
    std::vector<std::string> command{"pdftotext"};
    if (!password.empty())
        command.insert(command.end(), {"-upw", password});
    command.insert(command.end(), {file.toStdString(), "-"});
    return orlo::test::runTool(command).output;
}

// A command of the File menu started on the tab just opened, finished after the user went back
// to the other tab: what it wrote, or an empty path when it wrote nothing.
struct CommandCase {
    const char* name;
    const char* action;
    std::function<void(const QString& file)> prepare;  // on the new tab's file, before it opens
    // Returns an empty path when the sheet did not open on the given tab, which the test reports
    // as a failure of its own.
    std::function<QString(ZQMainViewController& started, const QString& folder)> finish;
    const char* writtenName;
};

class CommandTabTest : public MenuShellTest {
protected:
    // A page with its word and a noisy picture that compression can shrink.
    QString pagesWith(const std::string& name, const std::string& word)
    {
        // Each pixel is random, so the picture hardly shrinks without loss and leaves the
        // compression something to gain.
        QImage noise(300, 300, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, QRandomGenerator::global()->generate());
        const std::string picture = fixtures.file(name + ".png").string();
        noise.save(QString::fromStdString(picture));
        // The lines with %% name the page size, font and picture for makePdfFromPages; the rest is
        // page content. The picture covers y 20 to 320, so the word at y 350 stands clear above
        // it.
        const std::string page = "%%MediaBox 0 0 400 400\n%%Font F1 Helvetica\n%%Image Im0 " + picture +
                                 "\nq 300 0 0 300 50 20 cm /Im0 Do Q\nBT /F1 24 Tf 40 350 Td (" + word + ") Tj ET\n";
        return QString::fromStdString(fixtures.makePdfFromPages(name, {page}).string());
    }
    // The index is looked up from the document at each use and not remembered, so it stays right
    // if tabs move.
    int32_t indexOf(const std::shared_ptr<ZQMainDocument>& document)
    {
        return window->browser()->indexOfTabContents(document.get());
    }
    // A file that cannot be opened gives an empty array, not a failure.
    static QByteArray bytesOf(const QString& file)
    {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }
};

TEST_F(CommandTabTest, ACommandWritesTheDocumentOfTheTabItWasStartedFrom)
{
    using Level = ZQCompressModelsType;
    const std::vector<CommandCase> cases = {
        {"Compress", "menuItemClick_Compress:", nullptr,
         [](ZQMainViewController& started, const QString& folder) {
             ZQCompressWindowController* sheet = started.compressWindowController();
             if (!sheet)
                 return QString();
             QString written;
             // Takes the place of the file dialog: the proposed name is kept and only the folder
             // is changed. The lambda refers to a local variable that is returned right after
             // compress(), so the destination has to be asked for before compress() returns.
             sheet->chooseDestination = [&](QWidget*, const QString& proposed) -> std::optional<QString> {
                 written = QDir(folder).filePath(QFileInfo(proposed).fileName());
                 return written;
             };
             // The medium trial has to be finished before compress() is called for that level,
             // hence the wait of up to 30 seconds.
             EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->isTrialFinished(Level::medium); }, 30000));
             sheet->compress(Level::medium);
             return written;
         },
         "bravo_Compressed.pdf"},
        {"Protect", "menuItemAction_addPassword:", nullptr,
         [](ZQMainViewController& started, const QString& folder) {
             ZQSecurityWindowController* sheet = started.securityWindowController();
             if (!sheet)
                 return QString();
             // The folder is captured by value because the controller keeps this function after
             // the lambda that sets it has returned.
             started.chooseSecureFolder = [folder](QWidget*) -> std::optional<QString> { return folder; };
             ZQSecureEncryptModel model;
             model.openPasswordOn = true;
             model.openPassword = "open";
             sheet->doneAction(sheet, ZQSecurityWindowController::writeOptions(model), {});
             // The path is put together from the expected name and not asked from the sheet, so
             // the file may not be there yet; the test waits for it.
             return QDir(folder).filePath(QStringLiteral("bravo_SetPassword.pdf"));
         },
         "bravo_SetPassword.pdf"},
        {"Remove Security", "menuItemAction_removePassword:",
         [](const QString& file) {
             // The plain file is moved aside and an encrypted one takes its name. Its user
             // password is empty, so it opens without a question, yet the owner password leaves a
             // security to remove.
             const std::string plain = file.toStdString() + ".plain.pdf";
             // A failed fatal assertion leaves only this lambda; the test around it goes on.
             ASSERT_TRUE(QFile::rename(file, QString::fromStdString(plain)));
             ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "", "owner", "256", "--", plain, file.toStdString()})
                           .exitCode,
                       0);
         },
         [](ZQMainViewController& started, const QString&) {
             ZQRemovePasswordWindowController* sheet = started.removePasswordWindowController();
             if (!sheet)
                 return QString();
             sheet->doneAction(sheet);
             // The result is the document's own file, so the expected name is that of the source.
             return started.document()->documentURL().value_or(QString());
         },
         "bravo.pdf"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the vector is the case's index: case-0, case-1, case-2.
        // With a folder each, the cases can use the same two file names.
        const std::string sub = std::string("case-") + std::to_string(&c - cases.data());
        ASSERT_TRUE(QDir().mkpath(path(sub)));
        const QString alphaFile = pagesWith(sub + "/alpha.pdf", "alpha");
        const QString bravoFile = pagesWith(sub + "/bravo.pdf", "bravo");
        if (c.prepare)
            c.prepare(bravoFile);
        const QByteArray alphaBytes = bytesOf(alphaFile);
        const auto alpha = showDocument(alphaFile);
        ASSERT_TRUE(alpha);
        // Opened into the running window, and the command chosen at once.
        const auto bravo = openInWindow(bravoFile);
        ASSERT_TRUE(bravo);
        // Without bravo in front the click would start the command on alpha, and the case would
        // show nothing.
        ASSERT_EQ(window->browser()->activeTabIndex(), indexOf(bravo));
        targets->passThrough = true;
        ASSERT_TRUE(click(QString::fromLatin1(c.action)));
        // Back to the other tab before the command ends.
        window->browser()->selectTabContentsAtIndex(indexOf(alpha), true);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->browser()->activeTabIndex(), indexOf(alpha));

        QTemporaryDir out;
        // The sheet is reached through bravo's own controller, although alpha is now the active
        // tab.
        const QString written = c.finish(*bravo->mainViewControllerObject(), out.path());
        ASSERT_FALSE(written.isEmpty()) << "the sheet opened on the tab it was started from";
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(written); }, 10000)) << written.toStdString();
        EXPECT_EQ(QFileInfo(written).fileName().toStdString(), c.writtenName);
        // The action is compared with a std::string, so the characters count and not the pointers.
        // Only the protected output needs its password.
        const std::string words = textOf(written, c.action == std::string("menuItemAction_addPassword:") ? "open" : "");
        EXPECT_NE(words.find("bravo"), std::string::npos) << words;
        EXPECT_EQ(words.find("alpha"), std::string::npos) << words;
        EXPECT_EQ(bytesOf(alphaFile), alphaBytes) << "the other tab's file is untouched";
        targets->passThrough = false;
    }
}

// Saved as another file, the tab is that file: a command takes it, not the file it was read from,
// even once something else stands at the old place on disk.
TEST_F(CommandTabTest, AfterSaveAsACommandReadsTheNewFile)
{
    const QString bravoFile = pagesWith("bravo.pdf", "bravo");
    const auto bravo = showDocument(bravoFile);
    ASSERT_TRUE(bravo);
    const QString saved = path("charlie.pdf");
    // The scripted answer has to be queued before saveDocumentAs() asks for a name.
    prompts->panels.push_back(orlo::SavePanelResult{saved, ZQMainDocument::kPDFType});
    bravo->saveDocumentAs();
    ASSERT_EQ(bravo->fileURL(), saved);
    // This file holds the word alpha and is copied to bravo's old path. A command that still read
    // from that path would write alpha and fail the last check.
    const QString other = pagesWith("other.pdf", "alpha");
    ASSERT_TRUE(QFile::remove(bravoFile));
    ASSERT_TRUE(QFile::copy(other, bravoFile));

    targets->passThrough = true;
    ASSERT_TRUE(click(QStringLiteral("menuItemClick_Compress:")));
    ZQCompressWindowController* sheet = bravo->mainViewControllerObject()->compressWindowController();
    ASSERT_TRUE(sheet);
    const QList<QLabel*> labels = sheet->compressView()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "charlie.pdf"; }))
        << "the sheet names the file saved as";
    QTemporaryDir out;
    QString proposedName;
    sheet->chooseDestination = [&](QWidget*, const QString& proposed) -> std::optional<QString> {
        proposedName = QFileInfo(proposed).fileName();
        return QDir(out.path()).filePath(proposedName);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isTrialFinished(ZQCompressModelsType::medium); }, 30000));
    sheet->compress(ZQCompressModelsType::medium);
    EXPECT_EQ(proposedName.toStdString(), "charlie_Compressed.pdf");
    const QString written = QDir(out.path()).filePath(proposedName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(written); }, 10000));
    const std::string words = textOf(written);
    EXPECT_NE(words.find("bravo"), std::string::npos) << words;
    EXPECT_EQ(words.find("alpha"), std::string::npos) << words;
    targets->passThrough = false;
}

}  // namespace
