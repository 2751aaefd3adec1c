/*
 * Runs the component download window against a loopback HTTP server and checks its rows, progress,
 * failures, re-download, cancelling and the offline case. The fixture writes the server's address
 * to the settings store, from which the download manager takes it. serve() registers a list and
 * the package it names; startDownload then requests the list first and the package second. The
 * tests turn the event loop with serveUntil or serveFor until labels, buttons or the two callback
 * counters tell the outcome. Settings, reachability, the manager and the bundle folders are shared
 * by the whole process, so the fixture resets them around each test.
 */
#include "account/NetworkChecker.h"
#include "conversion/ZQOCRDownloadView.h"
#include "conversion/ZQOCRDownloadViewController.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "conversion/common/nimzip.h"
#include "platform/SettingsStore.h"
#include "support/EventLoopWait.h"
#include "support/FixtureFolder.h"
#include "support/LoopbackHttpServer.h"

#include "controls/ComponentButton.h"
#include "feedback/ComponentProgressLine.h"
#include "inputs/ComponentProgressProperty.h"
#include "support/TestNetworkState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>

#include <cmath>
#include <limits>
#include <thread>

namespace orlo::test {
namespace {

using Type = ZQResourceDownloadType;
using HttpAnswer = orlotest::HttpAnswer;

using orlotest::serveUntil;

class ComponentDownloadViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        // The address has to be in the store before a test calls startDownload; a test may
        // overwrite it between two downloads.
        SettingsStore::standard().setValue(ZQResourceDownloadManager::serverAddressKey, server.baseUrl());
        orlo::test::setNetworkReachability(true);
        // Records and unpacked bundles outlive a test. A bundle left on disk would let a later
        // QFile::exists check pass without any download.
        for (const Type type : {Type::layout, Type::ocr}) {
            ZQResourceDownloadManager::clearDownloadRecord(type);
            QDir(ZQResourceDownloadManager::bundlePath(type)).removeRecursively();
        }
        controller.closeAction = [this](ZQOCRDownloadViewController*) { ++closed; };
        controller.completionAction = [this](ZQOCRDownloadViewController*) { ++completed; };
        controller.view()->show();
        // The view belongs to the controller, and the tests use this pointer without a check, so a
        // null one must end the test here.
        view = controller.progressView;
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        // The manager is a singleton, so a download still running would otherwise go on into the
        // next test.
        ZQResourceDownloadManager::shared().cancelAllDownloads();
        SettingsStore::standard().remove(ZQResourceDownloadManager::serverAddressKey);
        orlo::test::setNetworkReachability(std::nullopt);
    }

    // Serves the component's list naming a package of its bundle, or the given answer for it.
    void serve(Type type, std::optional<HttpAnswer> packageAnswer = std::nullopt, int listDelay = 0)
    {
        // The flag picks the bundle folder, the package path and the list path together; the three
        // must stay matched for a download to succeed.
        const bool layout = type == Type::layout;
        const std::string bundle = layout ? "Layout.bundle" : "Pagemind.bundle";
        const std::string zip = folder.file(bundle + ".zip").string();
        nimbra::nimzip::Writer writer;
        ASSERT_TRUE(writer.open(zip));
        // Both packages hold a Pagemind.model, each under its own bundle folder. The tests look
        // for this file to tell that a bundle was unpacked.
        ASSERT_TRUE(writer.add(bundle + "/Pagemind.model", std::string(200000, 'm')));
        // The archive must be closed before it is read back below, or the bytes that are hashed
        // and served would be incomplete.
        ASSERT_TRUE(writer.close());
        QFile file(QString::fromStdString(zip));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray package = file.readAll();
        const QString path = layout ? "/files/Layout.zip" : "/files/Pagemind.zip";
        // A given answer replaces only what is served. The list below still carries the hash of
        // the real package, so another body no longer matches it.
        server.route("GET", path, packageAnswer.value_or(HttpAnswer(200, "application/zip", package)));
        const QString list = QStringLiteral("<resources><resource><minVersion>0</minVersion><maxVersion>99</maxVersion>"
                                            "<resourceURL>%1</resourceURL><sha256>%2</sha256></resource></resources>")
                                 .arg(server.baseUrl() + path,
                                      QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
        // The delay holds back the list alone, which leaves a test time to cancel before the
        // package address is known.
        server.route("GET", layout ? "/xml/OrloPDF_Conversion_Mac.xml" : "/xml/OrloPDF_OCR_Mac.xml",
                     HttpAnswer(200, "text/xml", list.toUtf8(), listDelay));
    }

    // Members are destroyed in reverse order, so the controller goes before the server and the
    // folder it may still be using.
    orlotest::LoopbackHttpServer server;
    FixtureFolder folder;
    ZQOCRDownloadViewController controller;
    ZQOCRDownloadView* view = nullptr;
    // Raised by closeAction and completionAction, so a test can tell a cancelled download from a
    // finished one, and one report from two.
    int closed = 0;
    int completed = 0;
};

TEST_F(ComponentDownloadViews, RowsFollowTheComponents)
{
    // The order of types decides the rows: the first type fills the first row. Setting types alone
    // is not relied on to redraw; reloadRows follows it.
    controller.types = {Type::layout, Type::ocr};
    controller.reloadRows();
    EXPECT_EQ(view->progressNameLabel->text(), "Conversion Component");
    EXPECT_EQ(view->progressNameLabel2->text(), "OCR Component");
    EXPECT_FALSE(view->progressItemView2->isHidden());
    EXPECT_EQ(view->bottomViewTopConst, 84);
    EXPECT_EQ(view->titleLabel->text(), "Downloading the component, please wait...");
    EXPECT_TRUE(view->reDownLoadButton->isHidden());
    // 24 goes with a hidden Re-Download button; the failure test expects 144 once that button
    // shows.
    EXPECT_EQ(view->cancelWidthConstraint, 24);

    controller.types = {Type::ocr};
    controller.reloadRows();
    // With one type left, OCR moves up from the second row to the first, and the second row is
    // hidden instead of being left empty.
    EXPECT_EQ(view->progressNameLabel->text(), "OCR Component");
    EXPECT_TRUE(view->progressItemView2->isHidden());
    EXPECT_EQ(view->bottomViewTopConst, 0);
    EXPECT_EQ(view->height(), 208);
}

TEST_F(ComponentDownloadViews, ProgressShowsTheSizesAndIgnoresSizesThatAreNoNumber)
{
    // The second argument is a fraction and the third the total in bytes: 0.5 of 2000000 must show
    // as 1000000 of 2000000.
    view->updateProgressWithIndex(0, 0.5f, 2000000.0f);
    const QLocale locale;
    // Built with the same locale as the user's, so the test does not depend on a decimal mark or
    // unit spelling.
    const QString half = locale.formattedDataSize(1000000, 1, QLocale::DataSizeSIFormat) + " / "
                         + locale.formattedDataSize(2000000, 1, QLocale::DataSizeSIFormat);
    EXPECT_EQ(view->progressTitleLabel->text(), half);
    EXPECT_DOUBLE_EQ(view->progressView->properties()->progress, 0.5);

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        float total;
    };
    // Each case must leave the text and bar of the half-way update untouched. 1e30 is a finite
    // float but far above the 64-bit integer maximum of about 9.2e18, so a check for infinity
    // alone would let it through.
    for (const Case& c : {Case{nan, 100.0f}, Case{0.5f, inf}, Case{1.0f, 1e30f}, Case{0.5f, -1.0f}, Case{inf, 10.0f}}) {
        view->updateProgressWithIndex(0, c.value, c.total);
        EXPECT_EQ(view->progressTitleLabel->text(), half) << c.value << " " << c.total;
        EXPECT_DOUBLE_EQ(view->progressView->properties()->progress, 0.5);
    }
    // From another thread the row changes on the GUI thread.
    std::thread([this] { view->updateProgressWithIndex(1, 1.0f, 1000.0f); }).join();
    // join() has returned by now, yet the row changes only when this thread's event loop runs. The
    // result is not asserted, because an empty text fails the next check anyway.
    serveUntil([&] { return !view->progressTitleLabel2->text().isEmpty(); }, 2000);
    EXPECT_TRUE(view->progressTitleLabel2->text().endsWith(locale.formattedDataSize(1000, 1, QLocale::DataSizeSIFormat)));
}

TEST_F(ComponentDownloadViews, AFailedRowOffersReDownloadOfWhatFailed)
{
    serve(Type::layout);
    // The list names the hash of the real package, so this body arrives with status 200 and still
    // fails the comparison.
    serve(Type::ocr, HttpAnswer(200, "application/zip", "not the listed package"));
    controller.startDownload({Type::layout, Type::ocr});
    ASSERT_TRUE(serveUntil([&] { return !view->progressAlertLabel2->isHidden(); }));
    // The alert may show before the other row is done, so a second wait lets the controller reduce
    // types to what failed.
    ASSERT_TRUE(serveUntil([&] { return controller.types.size() == 1; }));
    EXPECT_EQ(controller.types, QList<Type>{Type::ocr});
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(view->progressAlertLabel->isHidden());
    EXPECT_EQ(view->progressAlertLabel2->text(), "Download Failed");
    EXPECT_EQ(view->progressView2->properties()->progressSubType, componentProgressSubType::lineError);
    EXPECT_EQ(view->progressView->properties()->progressSubType, componentProgressSubType::linePercent);
    EXPECT_DOUBLE_EQ(view->progressView->properties()->progress, 1.0);
    EXPECT_FALSE(view->reDownLoadButton->isHidden());
    EXPECT_EQ(view->cancelWidthConstraint, 144);
    // Two rows without an alert take 84; the failed row's alert raises this to 112, 28 more.
    EXPECT_EQ(view->bottomViewTopConst, 112);
    EXPECT_EQ(view->progressBottomConst2, 36);
    // The failure of one component does not undo the other: Layout is installed although OCR
    // failed.
    EXPECT_TRUE(QFile::exists(ZQResourceDownloadManager::layoutBundlePath() + "/Pagemind.model"));

    // Re-Download fetches only the OCR component, now in the first row, and completes.
    serve(Type::ocr);
    // The rows are checked right after this call without turning the event loop, so the action has
    // to rebuild them before it returns.
    view->reDownLoadButtonAction(view->reDownLoadButton);
    EXPECT_EQ(view->progressNameLabel->text(), "OCR Component");
    EXPECT_TRUE(view->progressItemView2->isHidden());
    EXPECT_TRUE(view->reDownLoadButton->isHidden());
    ASSERT_TRUE(serveUntil([&] { return completed == 1; }));
    EXPECT_TRUE(controller.types.isEmpty());
    EXPECT_TRUE(QFile::exists(ZQResourceDownloadManager::pagemindBundlePath() + "/Pagemind.model"));
    EXPECT_EQ(closed, 0);
}

TEST_F(ComponentDownloadViews, AFailureNamesTheCauseWhenTheServerWasNotReached)
{
    const QString notFound = "The server could not be found. Please check your internet connection and try again.";
    const QString refused = "The server refused the connection. Please try again later.";
    struct Case {
        const char* why;
        QString listServer;  // empty: the local server, whose list names a package at a closed port
        QString message;
    };
    // The top-level name "invalid" is reserved and never resolves. The other two cases use a port
    // nobody listens on, once for the list and once for the package.
    const Case cases[] = {
        {"a list host that does not resolve", "https://nonexistent.invalid", notFound},
        {"a list server that refuses", orlotest::LoopbackHttpServer::closedBaseUrl(), refused},
        {"a package server that refuses", QString(), refused},
    };
    const QString closedPackage = orlotest::LoopbackHttpServer::closedBaseUrl() + "/files/Pagemind.zip";
    // Only the last case reads this list. The hash merely has the 64 hex digits of a SHA-256; no
    // package arrives to be compared with it.
    server.route("GET", "/xml/OrloPDF_OCR_Mac.xml",
                 HttpAnswer(200, "text/xml",
                            QStringLiteral("<resources><resource><minVersion>0</minVersion><maxVersion>99</maxVersion>"
                                           "<resourceURL>%1</resourceURL><sha256>%2</sha256></resource></resources>")
                                .arg(closedPackage, QString(64, 'a'))
                                .toUtf8()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SettingsStore::standard().setValue(ZQResourceDownloadManager::serverAddressKey,
                                           c.listServer.isEmpty() ? server.baseUrl() : c.listServer);
        controller.startDownload({Type::ocr});
        // The view is reused for all cases, so this wait depends on startDownload hiding the alert
        // of the case before.
        ASSERT_TRUE(serveUntil([&] { return !view->progressAlertLabel->isHidden(); }, 10000));
        EXPECT_EQ(view->progressAlertLabel->text().toStdString(), c.message.toStdString());
        EXPECT_FALSE(view->reDownLoadButton->isHidden());
        // The whole cause is shown: the label holds its lines, the buttons stay below it.
        const QRect alert = view->progressAlertLabel->geometry();
        EXPECT_GE(alert.height(), view->progressAlertLabel->heightForWidth(alert.width()));
        EXPECT_LT(alert.bottom(), view->cancelButton->y());
        EXPECT_LE(view->cancelButton->geometry().bottom(), view->height());
        // A language change sets the texts anew; the cause must survive it and not fall back to a
        // general text.
        view->updateUILanguage();
        EXPECT_EQ(view->progressAlertLabel->text().toStdString(), c.message.toStdString()) << "kept across a language change";
    }
    EXPECT_EQ(completed, 0);
}

TEST_F(ComponentDownloadViews, CancelStopsTheDownloadsAndReportsNothing)
{
    serve(Type::ocr, HttpAnswer::never());
    controller.startDownload({Type::ocr});
    // The second request is the one for the package, which is never answered, so the cancel falls
    // into the package download.
    ASSERT_TRUE(server.waitForRequests(2));
    view->cancelButtonAction(view->cancelButton);
    EXPECT_EQ(closed, 1);
    // Keeps the loop running after the cancel, so that a late completion or alert would have time
    // to appear.
    orlotest::serveFor(300);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(view->progressAlertLabel->isHidden());
    EXPECT_FALSE(QFile::exists(ZQResourceDownloadManager::pagemindBundlePath()));

    // Cancelled while the list is on its way: no package is fetched afterwards.
    server.clearRequests();
    serve(Type::ocr, std::nullopt, 300);
    controller.startDownload({Type::ocr});
    // The counter was cleared, so this one request is the list, whose answer is still held back.
    ASSERT_TRUE(server.waitForRequests(1));
    view->closeButtonAction(view->closeButton);
    EXPECT_EQ(closed, 2);
    // Twice the list's delay, so the list's answer would have come by then and a package request
    // would have followed.
    orlotest::serveFor(600);
    EXPECT_EQ(server.requestsTo("/files/Pagemind.zip").size(), 0);
    EXPECT_TRUE(view->progressAlertLabel->isHidden());
}

TEST_F(ComponentDownloadViews, WithoutANetworkNothingStarts)
{
    serve(Type::ocr);
    // Overrides the reachability set in SetUp. The server could answer, so an empty request log
    // shows that not even the list was asked for.
    orlo::test::setNetworkReachability(false);
    controller.startDownload({Type::ocr});
    orlotest::serveFor(300);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(view->reDownLoadButton->isHidden());
    EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace orlo::test
