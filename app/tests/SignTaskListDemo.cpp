// The signing-request list with a few requests in it (signed, waiting, voided, expired), and the
// change-signer sheet over it, to take a screenshot of (scripts/sign-task-screenshots.sh).
//
//   sign_task_list_demo [--dark] [--sheet] [--detail] --out FILE.png

#include "DemoPalette.h"
#include "esign/DSChangeSignerWindowController.h"
#include "esign/SignTaskListController.h"
#include "esign/SignTaskListItem.h"
#include "esign/ZQSignTaskDetailController.h"
#include "esign/ZQSignTaskManager.h"
#include "inputs/ComponentTextField.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// Fills the shared ZQSignTaskManager from JSON literals, then builds the windows on top of it and
// grabs the screen after a fixed delay. The order matters: the requests are applied before the
// list reloads, and the detail is attached before the detail view or the sheet asks for it. Both
// work on the one request object taken from the manager.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"sheet", "Show the change-signer sheet."},
                       {"detail", "Show the detail view of the waiting request."},
                       {"out", "Where to write the PNG.", "file"}});
    parser.process(app);
    applyDemoLook(parser.isSet("dark"));

    // Times are Unix seconds, so 1766311200 is 21 December 2025, 10:00 UTC. The last entry has no
    // last_modified_at, which puts a row with a missing time in the picture.
    const QByteArray tasks = R"({"tasks": [
        {"file_name": "Rental agreement 2026.pdf", "created_at": 1766311200, "last_modified_at": 1766574000, "status": "completed", "task_id": 1},
        {"file_name": "Supplier contract.pdf", "created_at": 1766656800, "last_modified_at": 1766743200, "status": "inSigning", "task_id": 2},
        {"file_name": "Offer letter - J. Doe.pdf", "created_at": 1765000000, "last_modified_at": 1765100000, "status": "cancelled", "task_id": 3},
        {"file_name": "NDA draft.pdf", "created_at": 1760000000, "status": "expired", "task_id": 4}]})";
    ZQSignTaskServerReply reply;
    // The payload is the object that holds "tasks" itself, without an outer "data" object.
    reply.payload = QJsonDocument::fromJson(tasks).object();
    ZQSignTaskManager::shared().applyTaskList(true, reply, {});
    // Index 1 is the second entry above, the one in signing; reordering the literal changes which
    // request gets the detail.
    const std::shared_ptr<ZQSignTask> waiting = ZQSignTaskManager::shared().signTaskList.at(1);
    waiting->detail = std::make_shared<ZQSignTask_Detail>(*ZQSignTask_Detail::decode(QJsonDocument::fromJson(R"({
        "has_order": true, "owned_by_me": true, "read_only": false, "last_modified_by_owner": true,
        "task_id": 2, "file_name": "Supplier contract.pdf", "created_at": 1766656800, "last_modified_at": 1766743200,
        "status": "inSigning",
        "details": [{"sequence": 1, "name": "Anna Berg", "email": "anna.berg@example.com", "status": "signed"},
                    {"sequence": 2, "name": "Bo Lindqvist", "email": "bo@example.com", "status": "waiting"}],
        "current_stage_infos": [{"stage_id": 21, "email": "bo@example.com", "name": "Bo Lindqvist"},
                                {"stage_id": 22, "email": "cara@example.com", "name": "Cara Diaz"}]})").object()));

    auto* host = new QWidget;
    host->setWindowTitle(QStringLiteral("Agreement"));
    host->resize(1100, 520);
    host->move(20, 20);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new SignTaskListController(host);
    layout->addWidget(list->view());
    list->reloadTaskList();
    host->show();
    if (parser.isSet("detail")) {
        auto* detail = new ZQSignTaskDetailController(host);
        // The download button stays disabled without a handler, so an empty one makes it look
        // usable.
        detail->downloadHandler = [](const std::shared_ptr<ZQSignTask>&) {};
        detail->setSignTask(waiting);
        detail->view()->setWindowTitle(QStringLiteral("Detail"));
        detail->view()->resize(300, 700);
        // The host spans x 20 to 1120, so 1140 leaves a gap of 20 pixels.
        detail->view()->move(1140, 20);
        detail->view()->show();
    }
    if (parser.isSet("sheet")) {
        // Opens the sheet; its fields can be filled only after this call.
        list->editAction(int(SignTaskListItemAction::changeSigner), waiting);
        list->changeSignerWC->nameInput->inputField->setText(QStringLiteral("Dana Fischer"));
        list->changeSignerWC->emailInput->inputField->setText(QStringLiteral("dana.fischer@example.com"));
        list->changeSignerWC->updateOKButtonState();
    }
    const QString out = parser.value("out");
    // The grab has to run inside the event loop, once the windows have been laid out and painted.
    // Without --out the program still quits after 1.5 seconds.
    QTimer::singleShot(1500, [out] {
        if (!out.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(out);
        QApplication::quit();
    });
    return app.exec();
}
