// Office files to PDF through LibreOffice: real Word, Excel and PowerPoint files, and the runs
// that fail (no LibreOffice, a damaged file, a run that hangs) or wait for each other.

#include "shell/ZQNewDocumentServices.h"

#include "support/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// Keeps "never called back" apart from "called back with a failure", since success is false in
// both.
struct Outcome {
    bool called = false;
    bool success = false;
    std::optional<QVariantMap> error;
};

// Turns the asynchronous conversion into a blocking call. The callback holds its own reference to
// the outcome, so an answer that comes after the wait has ended still writes to live memory. After
// a time-out the returned copy has called == false, which callers must check first.
Outcome convert(const QString& source, const QString& target, int waitMs = 60000)
{
    auto outcome = std::make_shared<Outcome>();
    ZQConvertPDFManager::shared().convertFileToPDF(
        source, target, [outcome](bool success, const std::optional<QVariantMap>& error, const QString&, const QString&) {
            outcome->called = true;
            outcome->success = success;
            outcome->error = error;
        });
    orlotest::serveUntil([&] { return outcome->called; }, waitMs);
    return *outcome;
}

// Reads the PDF back with pdftotext. A missing or unreadable file gives an empty string, so a
// search for words in it fails.
QString pdfText(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// ASSERT_ macros return without a value, so this helper has to be void. A failed open ends the
// helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The stub script is started as a program, which needs the execute bit.
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// Gives each test its own temporary folder and puts back the process-wide settings the tests
// change. The search path decides which soffice is found, so a test picks the installed
// LibreOffice, a stub or none by setting PATH.
class OfficeToPDFTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_path = qgetenv("PATH");
    }
    void TearDown() override
    {
        // PATH and the time limit belong to the whole process. Without this a later test would
        // find this test's stub, or the 1.5 second limit of the failing runs. googletest calls
        // TearDown after a failed assertion in the test body too.
        qputenv("PATH", m_path);
        ZQConvertPDFManager::setOfficeTimeLimitMs(120000);
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // A folder holding only `soffice`, a shell script of the given body, put first on the search path.
    void installStub(const QByteArray& body)
    {
        QDir().mkpath(path(QStringLiteral("bin")));
        writeFile(path(QStringLiteral("bin/soffice")), "#!/bin/sh\n" + body, true);
        // The system folders stay on the path because the stub scripts call sleep, which the shell
        // has to find.
        qputenv("PATH", QFile::encodeName(path(QStringLiteral("bin"))) + ":/usr/bin:/bin");
    }
    // LibreOffice saves a flat text, spreadsheet or presentation file in an office format.
    QString makeOfficeFile(const QString& name, const QByteArray& bytes, const QString& format)
    {
        const QString flat = path(name);
        writeFile(flat, bytes);
        QProcess office;
        // A profile inside the test folder keeps this run apart from the user's own profile and
        // from a LibreOffice already open on it.
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("-env:UserInstallation=file://") + path(QStringLiteral("profile")),
                      QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), path(QStringLiteral("made")), flat});
        office.waitForFinished(60000);
        // LibreOffice names its output after the source: letter.txt saved as docx becomes
        // made/letter.docx. The run's exit code isn't looked at, so the caller has to check that
        // the file exists.
        return path(QStringLiteral("made/") + QFileInfo(name).completeBaseName() + QLatin1Char('.') + format);
    }

    QTemporaryDir m_folder;
    // The search path as it was before the test, used to undo stubs between cases and at the end.
    QByteArray m_path;
};

TEST_F(OfficeToPDFTest, WordExcelAndPowerPointFilesBecomePDFsWithTheirWords)
{
    if (ZQConvertPDFManager::officeProgram().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // A presentation of one slide with one text box, written as flat XML so that the test needs no
    // binary fixture.
    const QByteArray slide =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\""
        " office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:body><office:presentation>"
        "<draw:page draw:name=\"one\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"20cm\" svg:height=\"3cm\">"
        "<draw:text-box><text:p>Quarterly slide words</text:p></draw:text-box></draw:frame></draw:page>"
        "</office:presentation></office:body></office:document>";
    // Each source is first saved in the Office format by LibreOffice and then converted by the
    // code under test; the words are looked for in the resulting PDF.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* format;
        const char* words;
    } cases[] = {
        {"letter.txt", "Dear reader, these are the letter words.\n", "docx", "letter words"},
        {"sheet.csv", "Fruit,Amount\nApples,12\nPears,7\n", "xlsx", "Apples"},
        {"deck.fodp", slide, "pptx", "Quarterly slide words"},
    };
    for (const auto& c : cases) {
        const QString source = makeOfficeFile(QString::fromLatin1(c.name), c.bytes, QString::fromLatin1(c.format));
        ASSERT_TRUE(QFileInfo::exists(source)) << c.name;
        // An earlier file at the target is replaced by the whole new one.
        const QString target = path(QStringLiteral("out-") + QString::fromLatin1(c.format) + QStringLiteral(".pdf"));
        writeFile(target, "earlier");
        const Outcome outcome = convert(source, target);
        ASSERT_TRUE(outcome.called) << c.format;
        EXPECT_TRUE(outcome.success) << c.format;
        EXPECT_FALSE(outcome.error) << c.format;
        EXPECT_TRUE(pdfText(target).contains(QString::fromLatin1(c.words))) << c.format;
    }
}

TEST_F(OfficeToPDFTest, FailedRunsEndWithAnErrorAndLeaveNoFile)
{
    const QString damaged = path(QStringLiteral("damaged.docx"));
    // Begins with the signature of a ZIP package, as a real docx does, but nothing valid follows.
    writeFile(damaged, QByteArray("PK\003\004not really a package"));
    // The hung stub writes the process number of its background sleep here, so that the test can
    // look for that process afterwards.
    const QString child = path(QStringLiteral("child.pid"));
    const struct {
        const char* name;
        QByteArray stub;  // empty: the installed LibreOffice
        bool noOffice;
    } cases[] = {
        {"no LibreOffice", {}, true},
        {"damaged file", {}, false},
        // Hangs, with a child of its own that must go with it.
        {"hung run", "sleep 60 &\necho $! > '" + QFile::encodeName(child) + "'\nsleep 60\n", false},
        {"run that fails", "echo 'Error: source file could not be loaded' >&2\nexit 1\n", false},
    };
    // Far below the stub's 60 second sleeps, so the limit ends the hung run, and far below the 20
    // seconds that convert waits for the answer.
    ZQConvertPDFManager::setOfficeTimeLimitMs(1500);
    for (const auto& c : cases) {
        // Starts every case from the real search path; otherwise a stub or the empty path of one
        // case would carry over into the next.
        qputenv("PATH", m_path);
        if (c.noOffice)
            qputenv("PATH", QFile::encodeName(path(QStringLiteral("nothing"))));
        else if (!c.stub.isEmpty())
            installStub(c.stub);
        else if (ZQConvertPDFManager::officeProgram().isEmpty())
            continue;
        // The cases share one target. It is checked to be absent after each of them, so a file
        // found there comes from the case just run.
        const QString target = path(QStringLiteral("target.pdf"));
        const Outcome outcome = convert(damaged, target, 20000);
        ASSERT_TRUE(outcome.called) << c.name;
        EXPECT_FALSE(outcome.success) << c.name;
        EXPECT_TRUE(outcome.error) << c.name;
        EXPECT_FALSE(QFileInfo::exists(target)) << c.name;
    }
    // The time limit stopped the whole group of the hung run.
    QFile pid(child);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t leftover = pid.readAll().trimmed().toInt();
    // Unreadable text converts to 0, and kill with 0 would address the test's own process group,
    // so the number has to be positive before it is used.
    ASSERT_GT(leftover, 0);
    // Signal 0 sends nothing and only asks whether the process exists. A killed process still
    // counts as existing until it is reaped, hence the repeated check for up to five seconds.
    EXPECT_TRUE(orlotest::serveUntil([&] { return ::kill(leftover, 0) != 0; }, 5000));
}

TEST_F(OfficeToPDFTest, RunsGoOneAtATime)
{
    const QString log = path(QStringLiteral("runs.log"));
    // Each run logs its start, stays alive for 0.3 seconds and logs its end. Two runs at once
    // would write "start" twice in a row.
    installStub("echo start >> '" + QFile::encodeName(log) + "'\nsleep 0.3\necho end >> '" + QFile::encodeName(log)
                + "'\nexit 1\n");
    writeFile(path(QStringLiteral("a.docx")), "a");
    writeFile(path(QStringLiteral("b.docx")), "b");
    int finished = 0;
    // Both conversions are requested before the wait below, so the second one comes while the
    // first is still pending.
    for (const char* name : {"a.docx", "b.docx"})
        ZQConvertPDFManager::shared().convertFileToPDF(path(QString::fromLatin1(name)), path(QStringLiteral("x.pdf")),
                                                       [&](bool, const std::optional<QVariantMap>&, const QString&,
                                                           const QString&) { ++finished; });
    ASSERT_TRUE(orlotest::serveUntil([&] { return finished == 2; }, 10000));
    QFile lines(log);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    // The stub exits with 1, so this also shows that a failed run lets the waiting one start.
    EXPECT_EQ(lines.readAll(), QByteArray("start\nend\nstart\nend\n"));
}

}  // namespace
