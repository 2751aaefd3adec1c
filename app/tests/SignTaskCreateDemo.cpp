// The tab that builds a signing request, in one of its steps, to take a screenshot of
// (scripts/sign-task-create-screenshots.sh).
//
//   sign_task_create_demo [--dark] --step files|signers|prepare|review|sent --pdf A.pdf [--pdf B.pdf] --out FILE.png
//
// In the prepare step a field of each kind is placed by a click on the page, and the text field
// selected.

#include "DemoPalette.h"
#include "esign/ZQSignTask.h"
#include "esign/create/ZQSignInfoController.h"
#include "esign/create/ZQSignTaskReviewWindowController.h"
#include "esign/prepare/ZQSignPrepareViewController.h"
#include "inputs/ComponentTextarea.h"

#include "document/TPDFDocument.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

// Opens the request tab as a real window, brings it to the step named on the command line and
// saves a picture of the primary screen. Everything before app.exec() drives the host directly:
// documents, then signers, then Next, each change going through the one task the host holds. Two
// timers do the rest once the event loop runs: one clicks fields onto the page in the prepare
// step, the other takes the picture and ends the program. The hold time therefore has to outlast
// the placing of the fields.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"step", "files, signers, prepare, review or sent.", "step", "files"},
                       {"pdf", "A document of the request.", "file"},
                       {"out", "Where to write the PNG.", "file"},
                       {"hold", "Milliseconds before the picture is taken and the demo ends.", "ms", "1500"}});
    parser.process(app);
    applyDemoLook(parser.isSet("dark"));

    auto* host = new ZQSignInfoController;
    // Gives the host a prepare step. Without a factory, Next from the signers leads straight to
    // the review.
    host->prepareViewFactory = [](const std::shared_ptr<ZQSignTask>&) { return new ZQSignPrepareViewController; };
    host->setWindowTitle(QStringLiteral("eSign"));
    host->resize(1100, 700);
    host->move(20, 20);
    host->show();
    const QString step = parser.value("step");
    // In the files step the host stays as constructed, so --pdf has no effect there.
    if (step != QLatin1String("files")) {
        host->addFilesAction(parser.values("pdf"));
        // The third signer has no address on purpose: the signers step shows an incomplete row,
        // and the later steps fill it in before they call Next.
        for (const auto& [name, email] : {std::pair{"Anna Berg", "anna.berg@example.com"},
                                          std::pair{"Bo Lindqvist", "bo@example.com"}, std::pair{"Cara Diaz", ""}}) {
            auto signer = std::make_shared<ZQSigner>();
            signer->name = QString::fromUtf8(name);
            signer->email = QString::fromUtf8(email);
            host->signTask->signers.append(signer);
        }
        // Signers and order are written straight into the task, so refresh() has to follow before
        // the rows show them.
        host->signTask->detail->has_order = true;
        host->refresh();
    }
    if (step == QLatin1String("prepare")) {
        host->signTask->signers.last()->email = QStringLiteral("cara@example.com");
        // Both flags are set before Next, so the prepare view finds them in the task when it comes
        // up.
        host->signTask->signerIsExpand = true;
        host->signTask->formFieldsIsExpand = true;
        host->nextAction();
        // Waits for the event loop to lay out the window, since the clicks below need the page's
        // final place in the view. With the default hold of 1500 ms this leaves about 800 ms for
        // painting; a hold below 700 takes the picture before a field exists.
        QTimer::singleShot(700, [host] {
            auto* prepare = static_cast<ZQSignPrepareViewController*>(host->viewForStep(ZQSignViewType::prepare));
            ZQSignTaskPDFView* view = prepare->pdfView;
            const auto page = view->document()->pageAtIndex(0);
            // Takes a point in page coordinates and sends a press and a release there. The release
            // names the left button as its cause but reports no button as still down, as Qt does
            // for a real click.
            const auto click = [view, page](const QPointF& onPage) {
                const QPointF at = view->convertPointFromPage(onPage, page);
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(view, &event);
                }
            };
            // One spot for each kind, 80 apart on the page: kind 2 uses spots[1], which is (220,
            // 480).
            const QPointF spots[] = {{220, 560}, {220, 480}, {220, 400}, {220, 320}};
            for (int kind = 1; kind <= 4; ++kind) {
                view->updateActiveAnnotations({});
                prepare->armFieldKind(kind);
                click(spots[kind - 1]);
            }
            view->updateActiveAnnotations({});
            // No kind is armed now, so this click picks the field of kind 2 that already lies
            // there.
            click(spots[1]);
        });
    }
    if (step == QLatin1String("review") || step == QLatin1String("sent")) {
        host->signTask->signers.last()->email = QStringLiteral("cara@example.com");
        host->nextAction();  // prepare
        host->nextAction();
        host->reviewAndSendWC->messageTextarea->textView->setPlainText(QStringLiteral("Please sign the supplier contract by Friday."));
        host->reviewAndSendWC->ccInfoController->signTask->addCCInfo(QStringLiteral("Legal"), QStringLiteral("legal@example.com"));
        host->reviewAndSendWC->ccInfoController->reloadData();
    }
    if (step == QLatin1String("sent")) {
        host->reviewAndSendWC->endOwnSheet();
        // Setting the step in the task and refreshing shows the sent view without an answer from a
        // server.
        host->signTask->signViewType = ZQSignViewType::sended;
        host->refresh();
    }
    const QString out = parser.value("out");
    // Window 0 means the whole screen, so a sheet in a window of its own is in the picture too.
    // Without --out nothing is written, but the demo still ends. A hold that is not a number
    // counts as 0.
    QTimer::singleShot(parser.value("hold").toInt(), [out] {
        if (!out.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(out);
        QApplication::quit();
    });
    return app.exec();
}
