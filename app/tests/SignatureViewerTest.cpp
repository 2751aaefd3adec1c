/*
 * Drives the certificate viewer on a freshly signed document, from the signature's state panel
 * through to the viewer's tabs, buttons and trust store. SignedView signs a file, empties the
 * trust store, opens and verifies the document, and records alerts and trust notifications. Most
 * tests then open the viewer through the panel and compare models, labels and drawn pixels with
 * the test PKI's three-certificate chain. The viewer fills itself in after it is opened, so tests
 * wait on its models or on an alert before they check anything that depends on that work.
 */
#include "AnnotationPaneTestSupport.h"
#include "SignatureTestSupport.h"

#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"
#include "signature/TPDFSigner.h"
#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"
#include "signatures/document/DSignatureDetailsViewController.h"
#include "signatures/document/ZQNSignatureState.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using annotpanetest::PromptScript;
using orlo::test::FixtureFolder;
using sigapp::qpath;

namespace {

// A signed file open in a page view, its signature verified with nothing trusted, and the state
// panel on it.
struct SignedView {
    // Declared first and so destroyed last: the folder outlives the document and the view that
    // were opened from it.
    FixtureFolder dir;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFSignature> signature;
    TPDFListView view;
    CDSignatureCertificateStateViewController panel;
    std::shared_ptr<PromptScript> prompts = std::make_shared<PromptScript>();
    int posted = 0;
    // Declared last and so destroyed first, before the counter and the view that its callback is
    // tied to.
    orlo::ObserverToken token;

    SignedView()
    {
        // Alerts go to this script instead of the screen, which lets tests count them and keeps a
        // modal box from blocking the run.
        orlo::DocumentController::shared().setPrompts(prompts);
        const auto file = sigapp::signedPdf(dir, "signed.pdf");
        // Signing trusts the signer's own certificate; the viewer starts from an empty store.
        sigapp::trustOnly({});
        // Opened after the store is emptied, so the verification below finds nothing trusted.
        document = TPDFDocument::createWithURL(qpath(file));
        view.setDocument(document);
        // The form has two fields and just one is signed; an entry without signers is passed over.
        for (const auto& found : document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
            if (!found->signers().empty()) {
                // Verified here because the tests read the signer's trust state straight from this
                // object.
                found->verifySignatureWithDocument(document);
                signature = found;
            }
        token = orlo::NotificationCenter::defaultCenter().addObserver(kSignatureTrustCerDidChangeNotification, &view,
                                                                      [this](const orlo::Notification&) { ++posted; });
    }
    // "Signature Properties" in the state panel, once the viewer's first refresh is done.
    DSignatureDetailsViewController* openViewer()
    {
        // The viewer is reached the way a user reaches it, through the panel's button, so the
        // panel's own wiring is tested as well.
        panel.presentSignature(signature, &view);
        EXPECT_TRUE(panel.signPropertiesButton()->isVisibleTo(&panel));
        panel.signPropertiesButton()->click();
        DSignatureDetailsViewController* viewer = panel.certificateViewer();
        EXPECT_TRUE(viewer);
        // EXPECT_TRUE does not stop the function, so the pointer is checked again before use;
        // callers assert on the returned value.
        if (viewer) {
            // The detail rows arrive after the click returns, so rows in the model mark the end of
            // the first refresh.
            EXPECT_TRUE(QTest::qWaitFor([&] { return viewer->detailsModel()->rowCount() > 0; }, 10000));
        }
        return viewer;
    }
    // Counts exact matches, so that a test can tell an alert shown once from one shown twice.
    int alertsSaying(const QString& message) const
    {
        int count = 0;
        for (const auto& alert : prompts->alerts)
            count += alert.message == message ? 1 : 0;
        return count;
    }
};

// Keys come in the order of the table's rows, so the index of a key here is also its row number in
// the viewer.
QStringList detailKeys(const TPDFSignatureCertificate& certificate)
{
    QStringList keys;
    for (const auto& [key, value] : certificatetexts::detailRows(certificate))
        keys << key;
    return keys;
}

}  // namespace

TEST(CertificateViewer, ChainRowsIndentAndConnectByLevel)
{
    SignedView signedView;
    DSignatureDetailsViewController* viewer = signedView.openViewer();
    ASSERT_TRUE(viewer);
    const auto& models = viewer->chainModel()->models();
    ASSERT_EQ(models.size(), 3u);
    // Each level moves the icon 20 to the right: 24, 44, 64. The horizontal connector grows by the
    // same step, 8 at level 1 and 28 at level 2. The count is the number of certificates below the
    // row, and a row with none draws no line downwards.
    const struct {
        int64_t level, count;
        int leftOffset, hLine, vBottom;
        bool hLineShown, vBottomShown;
        const char* name;
        const char* image;
    } rows[] = {
        {0, 2, 24, 0, 31, false, true, "Orlo Test Root", "ZQNImageNameSigntureRootCerTrustedKeyFailure"},
        {1, 1, 44, 8, 12, true, true, "Orlo Test Intermediate", "ZQNImageNameSigntureCerTrustedKeyFailure"},
        {2, 0, 64, 28, 12, true, false, "Jürgen Grüße", "ZQNImageNameSigntureCerTrustedKeyFailure"},
    };
    for (size_t i = 0; i < 3; ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(models[i].level, row.level) << i;
        EXPECT_EQ(models[i].count, row.count) << i;
        const DSignDetailTypeALayout layout = chainCellLayout(&models[i], false);
        EXPECT_EQ(layout.leftOffset, row.leftOffset) << i;
        EXPECT_EQ(layout.hLineWidth, row.hLine) << i;
        EXPECT_EQ(layout.vBottomLineHeight, row.vBottom) << i;
        EXPECT_EQ(layout.showsHLine, row.hLineShown) << i;
        // The line coming in from above belongs with the horizontal one: both appear just on rows
        // that have a parent.
        EXPECT_EQ(layout.showsVTopLine, row.hLineShown) << i;
        EXPECT_EQ(layout.showsVBottomLine, row.vBottomShown) << i;
        EXPECT_EQ(layout.name, QString::fromUtf8(row.name)) << i;
        EXPECT_EQ(layout.imageName.toStdString(), row.image) << i;
    }
    // Drawn, the connectors make one unbroken line from under the top icon down to the last row's
    // joint, and nothing above the top icon or below the last joint.
    ComponentLibrary::shared()->parserExcel(QString());
    QListView* chain = viewer->tableView();
    // A fixed size large enough to show the three rows together, since the grab holds nothing but
    // what is in the viewport.
    chain->resize(240, 400);
    const QImage drawn = chain->viewport()->grab().toImage();
    const QRect first = chain->visualRect(viewer->chainModel()->index(0)), last = chain->visualRect(viewer->chainModel()->index(2));
    const int trunk = first.left() + 35;
    // Compares the connector's column with the pixel three to its left in the same row, so the
    // test needs no colour of its own.
    auto isLine = [&](int y) { return drawn.pixelColor(trunk, y).rgb() != drawn.pixelColor(trunk - 3, y).rgb(); };
    // The joint lies in the middle of the row less its last 4 pixels: in a row 44 high, that is 20
    // below the top.
    const int lastJoint = last.top() + (last.height() - 4) / 2;
    // Starts 8 pixels under the middle of the first row to clear the icon. Each pixel row is
    // checked, so a one-pixel gap where two cells meet is caught.
    for (int y = first.top() + (first.height() - 4) / 2 + 8; y < lastJoint; ++y)
        EXPECT_TRUE(isLine(y)) << "a gap at " << y;
    EXPECT_FALSE(isLine(first.top() + 1)) << "nothing above the top icon";
    EXPECT_FALSE(isLine(last.bottom() - 1)) << "nothing below the last joint";

    // A single entry has no connector at all; a trusted root picks the icon by where the ID lives.
    CDSPDFSigntureModel alone{models[0].certificate, 0, 1023, 0, true};
    EXPECT_FALSE(chainCellLayout(&alone, false).showsVBottomLine);
    EXPECT_FALSE(chainCellLayout(&alone, false).showsHLine);

    // The signer's own certificate is selected at open; selecting the root changes the icon.
    EXPECT_EQ(viewer->selectedChainRow(), 2);
    // Icons are compared by the image name kept as a property on the label, not by their pixels.
    EXPECT_EQ(viewer->summaryIconImageView()->property("imageName").toString(), "ZQNImageNameSigntureCerSaveKey");
    EXPECT_TRUE(viewer->summaryNameLabel()->text().startsWith(QString::fromUtf8("Jürgen Grüße\n")));
    EXPECT_TRUE(viewer->summaryNameLabel()->text().endsWith("\nOrlo Test\njg@example.test"));
    EXPECT_EQ(viewer->issuedByDescLabel()->text(), "Orlo Test Intermediate\nOrlo Test");
    // Row 0 is the root. The summary is refreshed after the call returns, hence the wait for the
    // icon before the usage text is read.
    viewer->selectChainRow(0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return viewer->summaryIconImageView()->property("imageName").toString() == "ZQNImageNameSigntureRootCerSaveKey"; },
        10000));
    // The summary joins usages with commas, while the details tab puts each on its own line.
    EXPECT_EQ(viewer->usageDescView()->toPlainText(), "CRL Signature,Certificate Signature");
    EXPECT_EQ(viewer->tabsView()->count(), 5);
    EXPECT_EQ(viewer->tabsView()->currentIndex(), 0);
}

TEST(CertificateViewer, DetailRowsAndTheirFullTexts)
{
    SignedView signedView;
    DSignatureDetailsViewController* viewer = signedView.openViewer();
    ASSERT_TRUE(viewer);
    // The chain runs from the root down, so index 2 is the signer's own certificate.
    const TPDFSignatureCertificate& leaf = *viewer->chainModel()->models()[2].certificate;
    // The order matters as much as the names, because the cases below turn a key's position into a
    // table row.
    EXPECT_EQ(detailKeys(leaf),
              QStringList({"Version", "Signature algorithm", "Subject", "Issuer", "Serial number", "Validity Starts",
                           "Validity ends", "Authority info access", "Subject key identifier", "Key usage",
                           "Certificate policies", "Authority key identifier", "CRL distribution points", "Basic constraints",
                           "Public key", "SHA1 digest of Public key", "X.509 data", "SHA1 digest", "MD5 digest"}));
    EXPECT_EQ(viewer->detailsModel()->rowCount(), 19);
    EXPECT_EQ(viewer->usageDescView()->toPlainText(), "Non-Repudiation,Digital Signature");
    const struct {
        const char* key;
        QString full;
    } cases[] = {
        {"Signature algorithm", "SHA256RSA(1.2.840.113549.1.1.11)"},
        {"Key usage", "Non-Repudiation\nDigital Signature"},
        {"Authority info access", "Method = OCSP\nURL = http://127.0.0.1:9/ocsp\n\nMethod = CA Issuers\nURL = http://127.0.0.1:9/inter.cer"},
        {"Version", leaf.version()},
        {"Subject key identifier", leaf.subjectKeyIdentifier().value_or(QString()).toUpper()},
    };
    for (const auto& c : cases) {
        const QStringList keys = detailKeys(leaf);
        const int row = int(keys.indexOf(QString::fromLatin1(c.key)));
        // indexOf gives -1 for a key that isn't there, which would select no row and leave the
        // previous text standing.
        ASSERT_GE(row, 0) << c.key;
        // Making a row current is what fills the full-text box; no click is needed.
        viewer->detailsTableView()->setCurrentIndex(viewer->detailsModel()->index(row, 0));
        EXPECT_EQ(viewer->detailDescView()->toPlainText(), c.full) << c.key;
    }
    EXPECT_FALSE(viewer->detailDescView()->toPlainText().isEmpty());

    // The rows and the header are drawn in the theme's colours, the selected row in the active fill.
    QTableView* table = viewer->detailsTableView();
    ASSERT_TRUE(qobject_cast<ZQNSignatureDetailRowView*>(table->itemDelegate()));
    ASSERT_TRUE(qobject_cast<ZQNSignatureDetailHeaderCell*>(table->horizontalHeader()));
    ComponentLibrary::shared()->parserExcel(QString());
    // If both fills were equal, the pixel checks below could not tell a selected row from a plain
    // one.
    EXPECT_NE(ZQNSignatureDetailRowView::fillColor(true), ZQNSignatureDetailRowView::fillColor(false));
    table->resize(608, 600);
    const int selected = 1;
    table->setCurrentIndex(viewer->detailsModel()->index(selected, 0));
    // The cases above made rows far down the table current, which may have scrolled it; rows 0 and
    // 1 must be in view for the grab.
    table->scrollToTop();
    const QImage rows = table->viewport()->grab().toImage();
    for (int row : {selected, 0}) {
        const QRect cell = table->visualRect(viewer->detailsModel()->index(row, 1));
        ASSERT_TRUE(rows.rect().contains(cell.center())) << row;
        // Three pixels in from the cell's left edge is meant to hit the fill, not the text.
        EXPECT_EQ(rows.pixelColor(cell.left() + 3, cell.center().y()).rgb(),
                  ZQNSignatureDetailRowView::fillColor(row == selected).rgb()) << row;
    }
    const QImage header = table->horizontalHeader()->grab().toImage();
    EXPECT_EQ(header.pixelColor(20, 2).rgb(),
              ComponentLibrary::shared()->getComponentColorFromKey("colorFill/4").rgb());
    EXPECT_EQ(certificatetexts::algorithmName(3), "");
    // A known number gives its name, while an unused one such as 3 above gives an empty text
    // instead of a guess.
    EXPECT_EQ(certificatetexts::algorithmName(6), "SM3SM2");
    // 0x8001 sets the lowest bit, Encipher Only, and 0x8000, Decipher Only. Names come out from
    // the lowest bit up, as in the leaf's list, where Non-Repudiation (0x40) precedes Digital
    // Signature (0x80).
    EXPECT_EQ(certificatetexts::keyUsageNames(0x8001), QStringList({"Encipher Only", "Decipher Only"}));
}

TEST(CertificateViewer, ExportWritesAPemCertificate)
{
    SignedView signedView;
    DSignatureDetailsViewController* viewer = signedView.openViewer();
    ASSERT_TRUE(viewer);
    QString proposed;
    const QString target = qpath(signedView.dir.file("leaf.cer"));
    // Stands in for the save dialog: it notes the file name the viewer proposes and answers with a
    // path in the test's folder.
    viewer->chooseExportPath = [&](const QString& name) {
        proposed = name;
        return target;
    };
    viewer->summaryExportBtn()->click();
    EXPECT_EQ(proposed, QString::fromUtf8("Jürgen Grüße_CertExchange.cer"));
    // An outside program reads the file, so the check doesn't lean on the code that wrote it.
    const auto read = orlo::test::runTool({"openssl", "x509", "-in", target.toStdString(), "-noout", "-subject"});
    EXPECT_EQ(read.exitCode, 0) << read.output;
    // The address is plain ASCII; openssl may print the umlauts of the name in escaped form.
    EXPECT_NE(read.output.find("jg@example.test"), std::string::npos) << read.output;

    // A place that cannot be written tells so.
    viewer->chooseExportPath = [&](const QString&) { return qpath(signedView.dir.file("missing/leaf.cer")); };
    viewer->summaryExportBtn()->click();
    EXPECT_EQ(signedView.alertsSaying("Export Failure!"), 1);
    // Neither the good export nor the failed one touches trust, so no notification goes out.
    EXPECT_EQ(signedView.posted, 0);
}

TEST(CertificateViewer, TrustingACertificateReverifiesAndTellsOnce)
{
    SignedView signedView;
    DSignatureDetailsViewController* viewer = signedView.openViewer();
    ASSERT_TRUE(viewer);
    // The starting state has to be untrusted, or the checks after the click would prove nothing.
    ASSERT_FALSE(signedView.signature->signers().front()->isCertTrusted());
    EXPECT_EQ(viewer->trustTitleLabel()->text(), "This certificate is not trusted.");
    EXPECT_EQ(viewer->trustSettingsignImageView()->property("imageName").toString(), "ImageNameSigntureTrustedFailureIcon");
    EXPECT_TRUE(viewer->addToTrustButton()->isEnabled());
    viewer->addToTrustButton()->click();
    // Trusting verifies the signature again in the background; the success alert marks its end,
    // and the labels are read after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedView.alertsSaying("Add to Trusted Certificate Successfully!") == 1; }, 20000));
    EXPECT_EQ(signedView.posted, 1);
    EXPECT_EQ(viewer->trustTitleLabel()->text(), "This certificate is trusted because you have the corresponding private key.");
    EXPECT_EQ(viewer->trustSettingsignImageView()->property("imageName").toString(), "ImageNameSigntureTrustedIcon");
    EXPECT_FALSE(viewer->addToTrustButton()->isEnabled());
    // The chain row changes from the failure icon to the success icon without the viewer being
    // reopened.
    EXPECT_EQ(chainCellLayout(&viewer->chainModel()->models()[2], false).imageName, "ZQNImageNameSigntureCerTrustedKeySuccess");
    // The signature verified again takes the store as it now is: its signer is trusted, and so is
    // the signer of the same signature read afresh from the document.
    EXPECT_TRUE(signedView.signature->signers().front()->isCertTrusted());
    const auto reread = signedView.document->signatures();
    ASSERT_TRUE(reread && !reread->empty());
    EXPECT_TRUE(reread->front()->signers().front()->isCertTrusted());
}

// Closing the viewer must not lose the news for the document: the trust notification still arrives
// once, but the success alert is dropped.
TEST(CertificateViewer, ClosedWhileTheCheckRunsStillTellsTheDocument)
{
    SignedView signedView;
    DSignatureDetailsViewController* viewer = signedView.openViewer();
    ASSERT_TRUE(viewer);
    // A QPointer turns null when its object is deleted, which shows here that the closed viewer
    // really goes away.
    QPointer<DSignatureDetailsViewController> watched = viewer;
    viewer->addToTrustButton()->click();
    // Follows the first click with no event loop between them, so the result of the check can't
    // have been delivered yet.
    viewer->closeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedView.posted == 1 && !watched; }, 20000));
    // Gives a second notification time to arrive; without the pause a double post could slip past
    // the next check.
    QTest::qWait(50);
    EXPECT_EQ(signedView.posted, 1);
    EXPECT_EQ(signedView.alertsSaying("Add to Trusted Certificate Successfully!"), 0);
}

// A certificate opened from a digital ID has no document behind it. Trusting it still shows the
// alert, but nothing is posted to the view.
TEST(CertificateViewer, ADigitalIdShowsOneRowAndTellsNobody)
{
    SignedView signedView;
    // Loads the good leaf, yet alone in the list it stands at level 0 and gets a root icon;
    // isDigitalFile then chooses between the file and the key variant.
    const auto certificate = TPDFSignatureCertificate::certificateWithPKCS12Path(sigapp::digitalId(signedView.dir), "pw");
    ASSERT_TRUE(certificate);
    const struct {
        bool isDigitalFile;
        const char* icon;
    } cases[] = {{true, "ZQNImageNameSigntureRootCerSaveFile"}, {false, "ZQNImageNameSigntureRootCerSaveKey"}};
    for (const auto& c : cases) {
        // A new viewer for each case, so the wait for rows can't be met by those of the case
        // before.
        DSignatureDetailsViewController viewer;
        viewer.certificates = {certificate};
        viewer.isDigitalFile = c.isDigitalFile;
        viewer.present();
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.detailsModel()->rowCount() > 0; }, 10000));
        EXPECT_EQ(viewer.chainModel()->rowCount(), 1);
        EXPECT_EQ(viewer.selectedChainRow(), 0);
        EXPECT_EQ(viewer.summaryIconImageView()->property("imageName").toString(), c.icon);
    }
    DSignatureDetailsViewController viewer;
    viewer.certificates = {certificate};
    viewer.isDigitalFile = true;
    viewer.present();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.detailsModel()->rowCount() > 0; }, 10000));
    viewer.addToTrustButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedView.alertsSaying("Add to Trusted Certificate Successfully!") == 1; }, 20000));
    // The observer in SignedView is still listening, so 0 means that no post reached it.
    EXPECT_EQ(signedView.posted, 0);
}

TEST(CertificateViewer, WithoutAChainTheStatePanelBeepsAndThePaneShowsAnEmptyViewer)
{
    SignedView signedView;
    // Without a signature there is no chain to show, so the button opens no viewer.
    signedView.panel.presentSignature(nullptr, &signedView.view);
    signedView.panel.signPropertiesButton()->click();
    EXPECT_FALSE(signedView.panel.certificateViewer());
    // This route does open a viewer for a missing signer, one with an empty chain.
    DSignatureDetailsViewController* empty = showSignerCertificates(&signedView.panel, nullptr, &signedView.view, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->chainModel()->rowCount(), 0);
    // With no certificate selected, export and trust must both return quietly: no crash and no
    // alert, neither of success nor of failure.
    empty->summaryExportBtn()->click();
    empty->addToTrustButton()->click();
    EXPECT_TRUE(signedView.prompts->alerts.empty());
    empty->close();
}
