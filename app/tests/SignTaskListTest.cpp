// The signing-request list in a host window against a loopback server: loading, the row
// actions, the change-signer sheet and the download of a signed document.

#include "SignTaskTestSupport.h"

#include "esign/DSChangeSignerWindowController.h"
#include "esign/SignTaskListController.h"
#include "esign/SignTaskListItem.h"
#include "esign/ZQSignTaskDetailController.h"
#include "esign/ZQSignTaskServerManager.h"
#include "support/FixtureFolder.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentMenuitemProperty.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QVBoxLayout>

using signtasktest::SignTaskTest;

namespace {

// Drives the list controller through its rows, menus and sheets, and checks what reaches the
// loopback server, what the labels say and what ends up on disk. The fixture puts the list in a
// shown host widget, and loadList fetches the four requests below. Tests then act on a row or call
// editAction, and wait for the outcome while the event loop runs. The requests live in the shared
// ZQSignTaskManager, so task(1) and the second row stand for the same one. Answers to save panels
// and alerts are queued in prompts before the action that asks for them. The last test builds the
// detail view alone, without the server.
const QByteArray kTaskList = R"({"code": 200, "msg": "success", "data": {"tasks": [
    {"file_name": "Lease.pdf", "created_at": 1700000000, "last_modified_at": 1700086400, "status": "completed", "task_id": 11},
    {"file_name": "Offer.pdf", "last_modified_at": 1700090000, "status": "inSigning", "task_id": 12},
    {"file_name": "Old.pdf", "created_at": 1690000000, "last_modified_at": 1690000000, "status": "cancelled", "task_id": 13},
    {"file_name": "Odd.pdf", "status": "InSigning"}]}})";

// The detail of Offer.pdf, task 12, with two stages waiting. It has neither created_at nor
// details; a test that needs them adds them to its own copy.
QJsonObject detailWithStages()
{
    return QJsonDocument::fromJson(R"({"has_order": true, "owned_by_me": true, "read_only": false,
        "last_modified_by_owner": false, "task_id": 12, "file_name": "Offer.pdf",
        "current_stage_infos": [{"stage_id": 5, "email": "ann@example.com", "name": "Ann"},
                                {"stage_id": 6, "email": "bob@example.com", "name": "Bob"}]})")
        .object();
}

}  // namespace

class SignTaskListTest : public SignTaskTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the list exists only in between.
        SignTaskTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(980, 560);
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        list = std::make_unique<SignTaskListController>();
        layout->addWidget(list->view());
        // Qt puts off laying out a hidden widget until it is shown, and the tests compare row
        // widths with the viewport.
        host->show();
    }
    void TearDown() override
    {
        // The layout made the list's view a child of the host, so deleting the host first would
        // take the view away from a controller that is still alive.
        list.reset();
        host.reset();
        SignTaskTest::TearDown();
    }

    void loadList()
    {
        // The route has to be in place before the reload sends its request.
        server.route("GET", ZQSignTaskServerManager::kTaskListPath, orlotest::HttpAnswer::json(kTaskList));
        list->reloadTaskList();
        // All four entries count, including the last, which has no task_id and an unknown status.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->items().size() == 4; }, 5000));
    }

    // Rows and requests share one order. The pointer is the manager's own, so what a test changes
    // through it is what the list works with.
    std::shared_ptr<ZQSignTask> task(int row) const { return ZQSignTaskManager::shared().signTaskList.at(row); }

    // The detail reply of a task whose signed document lies at `path` on the server.
    void answerDetail(const std::optional<QString>& path)
    {
        // The reply nests two results, each with its own "data" object. Without a path the
        // downloadLink key is left out altogether.
        QJsonObject result{{QStringLiteral("detail"), QJsonObject{{QStringLiteral("data"), detailWithStages()}}}};
        if (path)
            result.insert(QStringLiteral("downloadLink"),
                          QJsonObject{{QStringLiteral("data"),
                                       QJsonObject{{QStringLiteral("task"), server.url(*path).toString() +
                                                                                QStringLiteral("?sig=SECRET-link")}}}});
        // The route names only the path, so the detail of task 12 answers whichever task is asked
        // about. The file routes likewise leave out the query that the address carries.
        server.route("GET", ZQSignTaskServerManager::kTaskDetailPath,
                     orlotest::HttpAnswer::json(json(QJsonObject{{QStringLiteral("code"), 200},
                                                                 {QStringLiteral("msg"), QStringLiteral("success")},
                                                                 {QStringLiteral("result"), result}})));
    }

    QStringList filesIn(const orlo::test::FixtureFolder& folder) const
    {
        // Hidden files are listed too, so a partial download left under a dotted name would show
        // up.
        return QDir(QString::fromStdString(folder.path().string())).entryList(QDir::Files | QDir::Hidden);
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<SignTaskListController> list;
};

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with the expected old
// content fails if the file has gone.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

}  // namespace

TEST_F(SignTaskListTest, ReloadFillsTheRowsOnceAndShowsEachStatus)
{
    loadList();
    const QList<SignTaskListItem*> rows = list->items();
    EXPECT_EQ(rows[0]->nameLabel->text(), QStringLiteral("Lease.pdf"));
    EXPECT_EQ(rows[0]->statusLabel->text(), QStringLiteral("Completed"));
    EXPECT_EQ(rows[0]->statusIconName, QStringLiteral("signTask_Status_Completed"));
    EXPECT_EQ(rows[0]->statusColorToken, QStringLiteral("colorSuccess/base"));
    EXPECT_EQ(rows[1]->statusLabel->text(), QStringLiteral("In Signing"));
    EXPECT_EQ(rows[1]->statusIconName, QStringLiteral("signTask_Status_Signing"));
    EXPECT_EQ(rows[1]->statusColorToken, QStringLiteral("colorPrimary/base"));
    // Offer.pdf has no created_at, and a missing time shows as a dash.
    EXPECT_EQ(rows[1]->intiationDateLabel->text(), QStringLiteral("-"));
    // The expected text is worked out in local time, so the test passes in any time zone.
    EXPECT_EQ(rows[1]->modifiedTimeLabel->text(),
              QDateTime::fromSecsSinceEpoch(1700090000).toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    EXPECT_EQ(rows[2]->statusIconName, QStringLiteral("signTask_Status_Cancel"));
    // "InSigning" differs from "inSigning" only in its first letter, yet it matches no status and
    // leaves both icon and text empty.
    EXPECT_TRUE(rows[3]->statusIconName.isEmpty()) << "the status is compared exactly";
    EXPECT_TRUE(rows[3]->statusLabel->text().isEmpty());
    // Lets pending layout work run before the sizes are read.
    QTest::qWait(20);
    for (SignTaskListItem* row : rows) {
        EXPECT_EQ(row->height(), SignTaskListItem::kRowHeight);
        EXPECT_EQ(row->width(), list->scrollView->viewport()->width());
    }
    // The rows have to follow the viewport when the window gets narrower.
    host->resize(700, 500);
    QTest::qWait(20);
    for (SignTaskListItem* row : list->items())
        EXPECT_EQ(row->width(), list->scrollView->viewport()->width());

    // Forgets the first fetch, so that a request seen after the wait could only come from the
    // second reload.
    server.clearRequests();
    list->reloadTaskList();
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty()) << "a list once loaded is not fetched again";
    EXPECT_EQ(list->items().size(), 4);
}

TEST_F(SignTaskListTest, FailedMalformedOrEmptyRepliesAndNoTokenSayWhyTheListIsEmpty)
{
    const QString failed = QStringLiteral("The agreements could not be loaded. Please try again later.");
    // The cases run in turn on one list. That works because none of them leaves a row behind, and
    // a list that is empty is fetched again on each reload.
    const struct {
        const char* why;
        std::optional<orlotest::HttpAnswer> answer;  // none: a host name that does not resolve
        QString shown;  // what the empty list says; empty: it names the connection
    } cases[] = {
        {"an error status", orlotest::HttpAnswer::json("{}", 500), failed},
        {"tasks that are no list", orlotest::HttpAnswer::json(R"({"data": {"tasks": {}}})"), failed},
        {"no tasks", orlotest::HttpAnswer::json(R"({"data": {"tasks": []}})"),
         QStringLiteral("No agreements yet. Choose Invite to Sign to send a document for signing.")},
        {"a dropped connection", orlotest::HttpAnswer::dropped(), QString()},
        {"an unknown host", std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The ending .invalid is reserved and never resolves, so that case fails at name lookup,
        // before a connection is tried.
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kSigningBaseKey,
                                                 c.answer ? server.baseUrl() : QStringLiteral("https://nonexistent.invalid"));
        if (c.answer)
            server.route("GET", ZQSignTaskServerManager::kTaskListPath, *c.answer);
        server.clearRequests();
        list->reloadTaskList();
        // Read before the event loop runs again, so the reload itself must set this text; the
        // reply replaces it later.
        EXPECT_EQ(list->emptyLabel->text(), QStringLiteral("Loading agreements…"));
        // A request to the unknown host never reaches this server, so there is nothing to wait
        // for.
        if (c.answer) {
            ASSERT_TRUE(server.waitForRequests(1));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->emptyLabel->text() != QStringLiteral("Loading agreements…"); }, 10000));
        EXPECT_TRUE(list->items().isEmpty());
        // isVisibleTo asks whether the label would show within the list's view, whatever the state
        // of the windows above it.
        EXPECT_TRUE(list->emptyLabel->isVisibleTo(list->view()));
        const QString shown = list->emptyLabel->text();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown, c.shown);
        } else {
            // A dropped connection and an unknown host may be worded differently, so only the
            // fixed start and the word "connection" are checked.
            EXPECT_TRUE(shown.startsWith(QStringLiteral("The agreements could not be loaded. "))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("connection"))) << shown.toStdString();
        }
    }
    // The last case left the address at the host that does not resolve.
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kSigningBaseKey, server.baseUrl());
    // An empty list is fetched each time the list shows; without a token nothing is sent.
    ZQMemberInfo::shared().setAccess_token(QString());
    server.clearRequests();
    list->reloadTaskList();
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(list->items().isEmpty());
    EXPECT_EQ(list->emptyLabel->text(),
              QStringLiteral("Log in to see your agreements. The list is kept online and needs an internet connection."));
    // Rows hide the label.
    ZQMemberInfo::shared().setAccess_token(QString::fromLatin1(signtasktest::kToken));
    // The same list recovers after all the failures: once the token is back, a reload fetches the
    // rows.
    loadList();
    EXPECT_FALSE(list->emptyLabel->isVisibleTo(list->view()));
}

TEST_F(SignTaskListTest, RowMenuCodesAndTerminate)
{
    loadList();
    EXPECT_EQ(SignTaskListItem::actionCode(QStringLiteral("TerminateTask_ID")), 0);
    EXPECT_EQ(SignTaskListItem::actionCode(QStringLiteral("ChangeSignerID")), 1);
    EXPECT_EQ(SignTaskListItem::actionCode(QStringLiteral("DownloadDocumentID")), 2);
    // Identifiers are matched with their case, so a small "t" is not recognised.
    EXPECT_FALSE(SignTaskListItem::actionCode(QStringLiteral("terminateTask_ID")));

    server.route("GET", ZQSignTaskServerManager::kVoidTaskPath, orlotest::HttpAnswer::json(R"({"data": {}})"));
    server.clearRequests();
    SignTaskListItem* row = list->items().at(1);
    // Hands the row a menu item as if it had been picked, without opening the menu. Only the
    // identifier matters here; the other arguments are neutral fillers.
    const auto choose = [row](const QString& identifier) {
        row->componentDropdownToolDidClicked(
            row->moreDropdown, std::make_shared<ComponentMenuitemProperty>(
                                   MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt,
                                   std::nullopt, std::nullopt, QString(), identifier, QVariant()));
    };
    // The answer is an index into the alert's buttons: 0 is Cancel, 1 is Terminate.
    prompts->alertAnswers = {0};
    choose(QStringLiteral("TerminateTask_ID"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts->alerts.size() == 1; }, 2000));
    EXPECT_EQ(prompts->alerts[0].message, QStringLiteral("Terminate this task?"));
    EXPECT_EQ(prompts->alerts[0].buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Terminate")}));
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty()) << "Cancel sends nothing";

    prompts->alertAnswers = {1};
    choose(QStringLiteral("TerminateTask_ID"));
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests()[0].path, ZQSignTaskServerManager::kVoidTaskPath);
    // The second row is Offer.pdf, whose task_id is 12.
    EXPECT_EQ(server.requests()[0].query.queryItemValue(QStringLiteral("task_id")), QStringLiteral("12"));
    // Gives the reply time to be handled. The row still says "In Signing" afterwards, because a
    // successful void neither changes the status locally nor reloads the list.
    QTest::qWait(50);
    EXPECT_EQ(list->items().at(1)->statusLabel->text(), QStringLiteral("In Signing"));
    EXPECT_EQ(server.requests().size(), 1) << "the list is not fetched again";
}

TEST_F(SignTaskListTest, ChangeSignerSendsTheChosenStage)
{
    loadList();
    server.route("POST", ZQSignTaskServerManager::kUpdateSignerPath, orlotest::HttpAnswer::json(R"({"data": {}})"));
    const std::shared_ptr<ZQSignTask> offer = task(1);
    // The stages are attached by hand, so the sheet has signers to offer without a detail request.
    offer->detail = std::make_shared<ZQSignTask_Detail>(*ZQSignTask_Detail::decode(detailWithStages()));
    list->editAction(int(SignTaskListItemAction::changeSigner), offer);
    DSChangeSignerWindowController& sheet = *list->changeSignerWC;
    // The sheet starts on the first waiting stage, which is Ann's with id 5.
    ASSERT_TRUE(sheet.curTaskStage);
    EXPECT_EQ(sheet.curTaskStage->stage_id, 5);
    EXPECT_TRUE(sheet.window()->isVisible());

    const struct {
        const char* name;
        const char* email;
        bool enabled;
    } cases[] = {
        {"", "ann@example.com", false}, {"Nia", "a@b.cd", true},  {"Nia", "a@b.c", false},
        {"Nia", "a@bcd", false},        {"Nia", "a b@c.de", false}, {" ", "nia@example.com", true},
    };
    for (const auto& c : cases) {
        sheet.nameInput->inputField->setText(QString::fromLatin1(c.name));
        sheet.emailInput->inputField->setText(QString::fromLatin1(c.email));
        // Called directly, so the check does not rest on the fields reporting a text set by code.
        sheet.updateOKButtonState();
        EXPECT_EQ(!sheet.okButton->properties()->isDisabled, c.enabled) << c.name << " <" << c.email << ">";
    }
    sheet.nameInput->inputField->setText(QStringLiteral("Nia"));
    sheet.emailInput->inputField->setText(QStringLiteral("nia@example.com"));
    sheet.updateOKButtonState();
    // Index 1 is Bob's stage, id 6. The stage is switched after typing, and the body checked below
    // still carries "Nia", so a switch must keep the typed values.
    sheet.signerSelect->selectItemAtIndex(1, true);
    EXPECT_EQ(sheet.curTaskStage->stage_id, 6);
    server.clearRequests();
    sheet.buttonAction(sheet.okButton);
    ASSERT_TRUE(server.waitForRequests(1));
    // The old name and email come from the chosen stage, the new ones from the fields.
    const QJsonObject body = QJsonDocument::fromJson(server.requests()[0].body).object();
    EXPECT_EQ(body.value(QStringLiteral("stage_id")).toInteger(), 6);
    EXPECT_EQ(body.value(QStringLiteral("old_name")).toString(), QStringLiteral("Bob"));
    EXPECT_EQ(body.value(QStringLiteral("old_email")).toString(), QStringLiteral("bob@example.com"));
    EXPECT_EQ(body.value(QStringLiteral("new_signer")).toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Nia"));
    // The waiting view covers the sheet while the request is under way, so its absence shows that
    // the reply has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.window()->findChild<QWidget*>(QStringLiteral("WaitingView")); }, 5000));
    EXPECT_TRUE(sheet.window()->isVisible()) << "the sheet stays open with the typed values";
    EXPECT_EQ(sheet.nameInput->inputField->text(), QStringLiteral("Nia"));

    // Another request starts at its own first stage; without a token nothing is sent.
    auto other = std::make_shared<ZQSignTask>();
    // Decoding again gives this request stages of its own; dropping the first leaves only stage 6
    // and does not touch the other request.
    other->detail = std::make_shared<ZQSignTask_Detail>(*ZQSignTask_Detail::decode(detailWithStages()));
    (*other->detail->current_stage_infos).removeFirst();
    sheet.signTask = other;
    sheet.reloadData();
    EXPECT_EQ(sheet.curTaskStage->stage_id, 6);
    ZQMemberInfo::shared().setAccess_token(QString());
    server.clearRequests();
    sheet.buttonAction(sheet.okButton);
    // The waiting view must not appear either, since no reply would come to remove it.
    EXPECT_FALSE(sheet.window()->findChild<QWidget*>(QStringLiteral("WaitingView")));
    sheet.buttonAction(sheet.cancelButton);
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(sheet.window()->isVisible());
}

TEST_F(SignTaskListTest, DownloadReplacesTheTargetWhenComplete)
{
    loadList();
    orlo::test::FixtureFolder folder;
    folder.writeFile("Offer.pdf", "old file");
    const QString target = QString::fromStdString(folder.file("Offer.pdf").string());
    // 3 << 20 is 3,145,728 bytes after a header of 16. A body this large arrives in several
    // pieces, which gives the progress sheet time to be seen.
    const QByteArray document = QByteArray("%PDF-1.4 signed\n") + QByteArray(3 << 20, 'x');
    answerDetail(QStringLiteral("/files/offer.pdf"));
    server.route("GET", QStringLiteral("/files/offer.pdf"), orlotest::HttpAnswer(200, "application/pdf", document));
    prompts->savePaths = {target};
    QStringList opened;
    // Takes the place of opening the document, and records the path instead.
    list->openDownloadedHandle = [&](const QString& path) { opened << path; };
    QList<double> seen;
    list->editAction(int(SignTaskListItemAction::downloadDocument), task(1));
    // Checked straight after the call: the save panel comes up within editAction, before a reply
    // from the server can be handled, and suggests the file name of the request.
    EXPECT_EQ(prompts->savePanels.at(0).nameFieldValue, QStringLiteral("Offer.pdf"));
    // The condition also does the sampling. The sheet is not up yet when the wait begins, so "not
    // shown" alone would end it at once; it has to be seen at least once and then be gone.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (list->progressWC->isSheetShown())
            seen.append(list->progressWC->properties()->progress);
        return !seen.isEmpty() && !list->progressWC->isSheetShown();
    }, 10000));
    EXPECT_EQ(list->progressWC->properties()->progress, 1.0);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), document);
    // Nothing but the target may remain, so a temporary file next to it would fail here.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Offer.pdf")});
    EXPECT_EQ(opened, QStringList{target}) << "the signed document opens";
    EXPECT_TRUE(prompts->alerts.isEmpty());
    // The list reply carries no stages, so these two can only come from the detail fetched on the
    // way to the download.
    EXPECT_EQ(task(1)->detail->current_stage_infos->size(), 2) << "the detail reply filled the task";
}

TEST_F(SignTaskListTest, FailedDownloadsKeepTheOldFileAndSaySo)
{
    loadList();
    // One reply is a complete error answer, the other breaks off after the document has begun.
    // Both must end the same way.
    for (const orlotest::HttpAnswer& answer :
         {orlotest::HttpAnswer(500, "text/plain", "broken"), orlotest::HttpAnswer::cutOff("%PDF-1.4 half")}) {
        orlo::test::FixtureFolder folder;
        folder.writeFile("Lease.pdf", "old file");
        const QString target = QString::fromStdString(folder.file("Lease.pdf").string());
        answerDetail(QStringLiteral("/files/lease.pdf"));
        server.route("GET", QStringLiteral("/files/lease.pdf"), answer);
        prompts->savePaths = {target};
        // Without this the alert of the first round would satisfy the wait below at once, and
        // alerts[0] would be the wrong one.
        prompts->alerts.clear();
        list->openDownloadedHandle = [](const QString&) { ADD_FAILURE() << "a failed download opens nothing"; };
        list->editAction(int(SignTaskListItemAction::downloadDocument), task(0));
        // The alert marks the end of the attempt; the sheet and the file are looked at only after
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts->alerts.isEmpty(); }, 10000));
        EXPECT_FALSE(list->progressWC->isSheetShown());
        EXPECT_EQ(prompts->alerts[0].style, orlo::AlertRequest::Style::Critical);
        // The target may be replaced only by a complete document, so the earlier content has to
        // survive.
        EXPECT_EQ(readAll(target), QStringLiteral("old file"));
        EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Lease.pdf")});
    }
}

TEST_F(SignTaskListTest, CancelMidwayLeavesNoFile)
{
    loadList();
    orlo::test::FixtureFolder folder;
    const QString target = QString::fromStdString(folder.file("Offer.pdf").string());
    answerDetail(QStringLiteral("/files/slow.pdf"));
    // The server takes the request and leaves it unanswered, which keeps the download running
    // until the test cancels it.
    server.route("GET", QStringLiteral("/files/slow.pdf"), orlotest::HttpAnswer::never());
    prompts->savePaths = {target};
    list->editAction(int(SignTaskListItemAction::downloadDocument), task(1));
    // Once the file itself has been asked for, the detail step is over and there is a transfer to
    // cancel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(QStringLiteral("/files/slow.pdf")).size() == 1; }, 5000));
    ASSERT_TRUE(list->progressWC->isSheetShown());
    ASSERT_TRUE(list->downloadTask());
    // Passes the close button to the sheet's click handler directly, as a click on it would.
    list->progressWC->contendButtonClick(list->progressWC->closeButton);
    // The download task is gone once the cancel has been carried through; only then is the folder
    // checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->downloadTask(); }, 5000));
    EXPECT_FALSE(list->progressWC->isSheetShown());
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_TRUE(prompts->alerts.isEmpty()) << "a cancelled download says nothing";
}

TEST_F(SignTaskListTest, NoDownloadWithoutAnAcceptedAddress)
{
    loadList();
    orlo::test::FixtureFolder folder;
    const QString target = QString::fromStdString(folder.file("Offer.pdf").string());
    // A detail without an address stops after the save panel.
    answerDetail(std::nullopt);
    prompts->savePaths = {target};
    server.clearRequests();
    list->editAction(int(SignTaskListItemAction::downloadDocument), task(1));
    ASSERT_TRUE(server.waitForRequests(1));
    QTest::qWait(100);
    // The single request is the one for the detail; no file request may follow it.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(list->progressWC->isSheetShown());

    // A plain-http address off the loopback is not fetched.
    task(1)->downloadLink->task = QStringLiteral("http://example.com/doc.pdf");
    ZQMemberInfo::shared().setAccess_token(QString());
    prompts->savePaths = {target};
    list->editAction(int(SignTaskListItemAction::downloadDocument), task(1));
    QTest::qWait(50);
    EXPECT_FALSE(list->progressWC->isSheetShown());

    // A cancelled save panel asks the server nothing.
    ZQMemberInfo::shared().setAccess_token(QString::fromLatin1(signtasktest::kToken));
    server.clearRequests();
    prompts->savePaths = {std::nullopt};
    list->editAction(int(SignTaskListItemAction::downloadDocument), task(1));
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty());
    // The folder serves all three attempts, so this covers each of them.
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST_F(SignTaskListTest, ViewDetailsShowsTheFetchedDetail)
{
    loadList();
    // The view needs only the detail, so the reply can do without a download address.
    answerDetail(std::nullopt);
    list->items().at(1)->viewDetailButton->contendButtonClick(nullptr);
    ASSERT_TRUE(list->detailController());
    EXPECT_TRUE(list->detailController()->view()->isVisible());
    // There is no "created" entry here, because neither the list nor the detail gives a created_at
    // for this request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->detailController()->activityItems().size() == 2; }, 5000))
        << "the two waiting stages of the fetched detail";
    EXPECT_EQ(server.requestsTo(ZQSignTaskServerManager::kTaskDetailPath).at(0).query.queryItemValue(
                  QStringLiteral("task_id")),
              QStringLiteral("12"));
    // Queues a cancelled save panel: the test only wants to see that the card's button leads to
    // the same panel as the row menu.
    prompts->savePaths = {std::nullopt};
    list->detailController()->card()->downloadButton->contendButtonClick(nullptr);
    ASSERT_EQ(prompts->savePanels.size(), 1);
    EXPECT_EQ(prompts->savePanels[0].nameFieldValue, QStringLiteral("Offer.pdf"));
}

TEST_F(SignTaskListTest, InviteButtonRunsTheOwnersAction)
{
    int invited = 0;
    list->reloadTaskList();
    // Without an action from the owner the button is disabled. The state is worked out in
    // reloadTaskList, hence the second reload once the handler is set.
    EXPECT_TRUE(list->inviteButton->properties()->isDisabled);
    // A click without a handler must do nothing; the count of 1 at the end covers this one too.
    list->itemClick();
    list->inviteToSignHandle = [&] { ++invited; };
    list->reloadTaskList();
    EXPECT_FALSE(list->inviteButton->properties()->isDisabled);
    list->itemClick();
    EXPECT_EQ(invited, 1);
    EXPECT_EQ(list->titleLabel->text(), QStringLiteral("Agreement"));
}

TEST(SignTaskDetailViewTest, SectionsFromTheRequest)
{
    ZQSignTaskDetailController controller;
    controller.view()->resize(600, 700);
    // Only two of the three sections have a header, the card being the one without.
    EXPECT_EQ(controller.headers().size(), 2) << "an empty request still has its three sections";
    EXPECT_TRUE(controller.stateItems().isEmpty());
    EXPECT_TRUE(controller.card()->downloadButton->properties()->isDisabled) << "no download without a handler";

    auto task = std::make_shared<ZQSignTask>();
    // A copy of the shared detail, extended with a creation time and two signers, the second of
    // them an empty object.
    QJsonObject json = detailWithStages();
    json.insert(QStringLiteral("created_at"), 1700000000);
    json.insert(QStringLiteral("details"),
                QJsonArray{QJsonObject{{QStringLiteral("sequence"), 1}, {QStringLiteral("name"), QStringLiteral("Ann")},
                                       {QStringLiteral("email"), QStringLiteral("ann@example.com")},
                                       {QStringLiteral("status"), QStringLiteral("signed")}},
                           QJsonObject{}});
    task->detail = std::make_shared<ZQSignTask_Detail>(*ZQSignTask_Detail::decode(json));
    std::shared_ptr<ZQSignTask> downloaded;
    // Set before the request is, so the card can enable its button when it is filled.
    controller.downloadHandler = [&](const std::shared_ptr<ZQSignTask>& t) { downloaded = t; };
    controller.setSignTask(task);
    EXPECT_EQ(controller.card()->nameValueLabel->text(), QStringLiteral("Offer.pdf"));
    EXPECT_EQ(controller.card()->timeValueLabel->text(), ZQSignTaskDetailController::localTimeText(1700000000));
    // The detail view uses the short format of the user's locale, unlike the list with its fixed
    // "yyyy/MM/dd HH:mm:ss".
    EXPECT_EQ(ZQSignTaskDetailController::localTimeText(1700000000),
              QLocale().toString(QDateTime::fromSecsSinceEpoch(1700000000).toLocalTime(), QLocale::ShortFormat));
    // The signer without any fields still gets a row.
    ASSERT_EQ(controller.stateItems().size(), 2);
    // The label joins sequence and name, so 1 and "Ann" become "1. Ann".
    EXPECT_EQ(controller.stateItems()[0]->nameLabel->text(), QStringLiteral("1. Ann"));
    // A signer's status is shown just as the server sent it, not turned into a label as in the
    // list.
    EXPECT_EQ(controller.stateItems()[0]->stateLabel->text(), QStringLiteral("signed"));
    // Created, the two waiting stages.
    ASSERT_EQ(controller.activityItems().size(), 3);
    EXPECT_EQ(controller.activityItems()[1]->infoLabel->text(), QStringLiteral("Ann (ann@example.com)"));
    // The line leads on to the next entry, so the last one hides it. This view is never shown, so
    // isHidden is the test to use: isVisible would be false for every item.
    EXPECT_TRUE(controller.activityItems()[2]->lineView->isHidden());
    // One item of each kind is checked; their width is fixed and does not follow the 600 pixels of
    // the view.
    for (QWidget* item : std::initializer_list<QWidget*>{controller.card(), controller.stateItems()[0],
                                                         controller.activityItems()[0], controller.headers()[0]})
        EXPECT_EQ(item->width(), ZQSignTaskDetailController::kItemWidth);
    EXPECT_EQ(controller.card()->height(), 144);
    EXPECT_EQ(controller.stateItems()[0]->height(), 56);
    EXPECT_EQ(controller.activityItems()[0]->height(), 84);
    EXPECT_EQ(controller.headers()[0]->height(), 32);

    controller.card()->downloadButton->contendButtonClick(nullptr);
    // The handler gets the very request that was set, not a copy.
    EXPECT_EQ(downloaded, task);
    // The first header belongs to the signers; the section starts open, so one click folds it.
    controller.headers()[0]->expandButton->contendButtonClick(nullptr);
    EXPECT_TRUE(controller.stateItems()[0]->isHidden());
}
