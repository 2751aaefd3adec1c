// The signature pane with three signatures (valid and trusted, unknown signer, invalid) beside
// the state panel of the second, to take a screenshot of under a virtual X server:
// signature_pane_demo [light|dark] FOLDER [viewer], the folder for the signed files it makes;
// with "viewer", the certificate viewer on the trusted signature's chain opens over it on its
// Details tab; with "signtask", the pane as a signing request's document shows it, its menu open.
// app/tests/signature-screenshots.sh runs it. Not shipped.

#include "SignatureTestSupport.h"

#include "pdfview/TPDFListView.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSigner.h"
#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"
#include "signatures/document/DSignatureDetailsViewController.h"
#include "signatures/document/ZQNSignatureListViewController.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using sigapp::qpath;

namespace {

std::shared_ptr<TPDFSignature> verifiedSignature(const std::shared_ptr<TPDFDocument>& document)
{
    for (const auto& signature : document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (!signature->signers().empty()) {
            signature->verifySignatureWithDocument(document);
            return signature;
        }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const bool dark = argc > 1 && QString(argv[1]) == "dark";
    applyDemoLook(dark);
    orlo::test::FixtureFolder dir;

    sigapp::trustOnly({"good.pem"});
    auto good = TPDFDocument::createWithURL(qpath(sigapp::signedPdf(dir, "good.pdf")));
    auto tampered = TPDFDocument::createWithURL(qpath(sigapp::tamperedPdf(dir, "tampered.pdf")));
    const auto trusted = verifiedSignature(good), invalid = verifiedSignature(tampered);
    sigapp::trustOnly({});
    auto second = TPDFDocument::createWithURL(qpath(dir.file("good.pdf")));
    const auto unknown = verifiedSignature(second);

    TPDFListView view;
    view.setDocument(good);
    view.setSignatures({trusted, unknown, invalid});

    QWidget window;
    window.setWindowTitle(QString("Signatures (%1)").arg(dark ? "dark" : "light"));
    auto* row = new QHBoxLayout(&window);
    auto* pane = new ZQNSignatureListViewController;
    pane->setFixedSize(264, 420);
    pane->setPdfView(&view);
    pane->signatureListView()->selectIndexWithIndex(1);
    row->addWidget(pane, 0, Qt::AlignTop);
    auto* panel = new CDSignatureCertificateStateViewController;
    panel->setWindowFlags(Qt::Widget);
    panel->signature = unknown;
    panel->reloadData();
    row->addWidget(panel, 0, Qt::AlignTop);
    window.move(0, 0);
    window.show();
    // A signing request's document: the close button, and the menu that only shows.
    if (argc > 3 && QString(argv[3]) == "signtask") {
        ZQNSignatureListView* list = pane->signatureListView();
        list->setIsSignTask(true);
        list->selectIndexWithIndex(0);
        QTimer::singleShot(500, &window, [list] {
            QListView* table = list->tableView();
            const QRect row = table->visualRect(table->model()->index(0, 0));
            list->makeMenu(list)->popup(table->viewport()->mapToGlobal(row.center()));
        });
    }
    if (argc > 3 && QString(argv[3]) == "viewer") {
        QTimer::singleShot(500, &window, [&] {
            if (auto* viewer = showSignerCertificates(&window, trusted, &view, false)) {
                viewer->tabsView()->setCurrentIndex(1);
                // Once the chain's last certificate has filled the table.
                QTimer::singleShot(1500, viewer, [viewer] { viewer->detailsTableView()->selectRow(2); });
            }
        });
    }
    return app.exec();
}
