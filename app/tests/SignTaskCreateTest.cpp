// Building a signing request in its tab: the steps and the step bar, adding documents, the
// signer rows and their order marks, reordering by drag, the review sheet with its copy
// recipients, and sending it to a loopback signing-request server.

#include "SignTaskTestSupport.h"

#include "support/EventLoopWait.h"
#include "support/FixtureFolder.h"

#include "esign/SignTaskListController.h"
#include "esign/ZQSignTaskImages.h"
#include "shell/AppLocalizedString.h"
#include "esign/create/ZQSignAddFilesView.h"
#include "esign/create/ZQSignAddSignerViewController.h"
#include "esign/create/ZQSignInfoController.h"
#include "esign/create/ZQSignStepView.h"
#include "esign/create/ZQSignTaskEditSheets.h"
#include "esign/create/ZQSignTaskReviewWindowController.h"
#include "esign/create/ZQSignerOrderViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "controls/ComponentMarkView.h"
#include "base/ComponentToolTipsHelp.h"
#include "cards/ComponentCSelectorItem.h"
#include "inputs/ComponentTextarea.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QMimeData>
#include <QUrl>

using signtasktest::SignTaskTest;

namespace {

// Drives the request tab, its step bar and its sheets by calling the methods that a click or a
// keystroke ends in, then checks the task and the widgets against each other. The task is the
// shared state: a test that writes into it directly calls refresh() or reloadData() before it
// reads the views, and fetches the rows again after the list has changed. Documents are real PDF
// files in a temporary folder, and the file dialog is replaced by a list of paths. Tests that send
// set the server's answer first, press the button, and then run the event loop until the result
// shows.
std::shared_ptr<ZQSigner> signer(const QString& name, const QString& email)
{
    auto s = std::make_shared<ZQSigner>();
    s->name = name;
    s->email = email;
    return s;
}

// Replaces the file dialog with the list in chosen. Each opening of the dialog gets the list as it
// is at that moment, and the list is not emptied afterwards, so a second opening in one test gets
// the earlier paths again.
class SignTaskCreateTest : public SignTaskTest {
protected:
    void SetUp() override
    {
        SignTaskTest::SetUp();
        ZQSignOpenPanel::setChooser([this](QWidget*) { return chosen; });
    }
    void TearDown() override
    {
        // The chooser is static and holds this fixture's address. It has to go here, or the next
        // opening of the panel would call into a fixture that no longer exists.
        ZQSignOpenPanel::setChooser(nullptr);
        SignTaskTest::TearDown();
    }
    // Returns the path of a newly made PDF. The name matters where the task takes its title from
    // the first document, the page count where a row shows it.
    QString pdf(const std::string& name, int pages = 1)
    {
        return QString::fromStdString(folder.makePdf(name, pages).string());
    }
    // A host in the signer step with one document and one valid signer.
    void fillSignerStep(ZQSignInfoController& host)
    {
        // Adding the first document is what moves the host on to the signer step. The name has two
        // dots, so that a title of "contract.final" proves that just the last ending is cut off.
        host.addFilesAction({pdf("contract.final.pdf", 2)});
        host.signTask->signers.append(signer(QStringLiteral("Ann"), QStringLiteral("ann@example.org")));
        host.refresh();
    }

    orlo::test::FixtureFolder folder;
    QStringList chosen;
};

// Asks isHidden() and not isVisible(): the hosts here are never shown on screen, and a child of a
// window that is not shown is never visible. A view that was not created counts as not shown.
bool shows(const ZQSignInfoController&, const QWidget* view) { return view && !view->isHidden(); }

}  // namespace

TEST_F(SignTaskCreateTest, StepTableOfTheHost)
{
    // Next from every step; a step without its own Next stays.
    const struct {
        ZQSignViewType from;
        ZQSignViewType afterNext;
    } cases[] = {
        {ZQSignViewType::addFile, ZQSignViewType::addFile},
        {ZQSignViewType::addSigner, ZQSignViewType::previewAndSend},
        {ZQSignViewType::previewAndSend, ZQSignViewType::previewAndSend},
        {ZQSignViewType::viewDetails, ZQSignViewType::viewDetails},
    };
    // Each case gets a new host, so no step leaks into the next. No prepare factory is set, which
    // is why the signers lead straight to the review. The file step stays because adding a
    // document leads out of it, not Next.
    for (const auto& c : cases) {
        ZQSignInfoController host;
        host.signTask->signViewType = c.from;
        host.nextAction();
        EXPECT_EQ(host.signTask->signViewType, c.afterNext) << int(c.from);
        if (c.afterNext != ZQSignViewType::previewAndSend)
            host.reviewAndSendWC->window()->hide();
    }
    {
        ZQSignInfoController host;
        // A bare widget is enough for the prepare step: whether Next may leave it is decided from
        // the fields in the task, not from the view.
        host.prepareViewFactory = [](const std::shared_ptr<ZQSignTask>&) { return new QWidget; };
        host.signTask->signViewType = ZQSignViewType::addSigner;
        host.nextAction();
        EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::prepare);
        EXPECT_TRUE(shows(host, host.viewForStep(ZQSignViewType::prepare)));
        EXPECT_TRUE(host.addSignerView->isHidden());
        host.nextAction();
        EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::prepare) << "no signature field placed yet";
        // Only the kind is set. A signature field lets Next pass whatever its signer, page and
        // rectangle are.
        ZQSignPlacedField signature;
        signature.kind = ZQSignFormFieldType::signature;
        host.signTask->placedFields.append(signature);
        host.nextAction();
        EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);
        host.reviewAction(0);
        EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::prepare) << "Cancel goes back to prepare";
    }
    // One view at a time, and review codes other than 0 and 1 ignored.
    ZQSignInfoController host;
    EXPECT_TRUE(shows(host, host.addFilesView));
    // The step is written without a refresh, because reviewAction() reads it from the task. Code 7
    // must leave it alone, and 0 is Cancel.
    host.signTask->signViewType = ZQSignViewType::previewAndSend;
    host.reviewAction(7);
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);
    host.reviewAction(0);
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::addSigner) << "no prepare step: back to the signers";
    // Counts the direct children of the content area that are not hidden. A view left over from
    // the step before would make this 2.
    int shown = 0;
    for (QWidget* view : host.infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        shown += view->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, 1);
    // Exit closes the tab from any step, without asking.
    int closed = 0;
    host.closeTabHandle = [&] { ++closed; };
    host.exitAction();
    EXPECT_EQ(closed, 0) << "the tab goes after the click";
    // The close is queued, not called from exitAction(). Called directly, it could destroy the
    // host while the handler of its own button is still running. One pass of the event loop
    // delivers it.
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

TEST_F(SignTaskCreateTest, StepBarTitlesAndButtonsPerStep)
{
    // The emphasised step is an index from 0, or -1 for none. The filled boxes are the emphasised
    // one and those before it, and the solid dividers are the ones between them: for the signers
    // that is index 1, two boxes and one divider. Prepare and review share index 2, so they look
    // alike in the bar.
    const struct {
        ZQSignViewType step;
        int emphasised;
        int filled;
        int solid;
        bool nextShown;
        const char* nextTitle;
    } cases[] = {
        {ZQSignViewType::addFile, 0, 1, 0, false, "Next"},
        {ZQSignViewType::addSigner, 1, 2, 1, true, "Next"},
        {ZQSignViewType::prepare, 2, 3, 2, true, "Next"},
        {ZQSignViewType::previewAndSend, 2, 3, 2, true, "Next"},
        {ZQSignViewType::sended, 3, 4, 3, true, "Go to Agreements"},
        {ZQSignViewType::viewDetails, -1, 0, 0, false, "Next"},
    };
    // One bar goes through all cases, so each reload also has to undo the one before. After the
    // sent step, the details view must take the filled boxes from 4 back to 0 and the title from
    // "Go to Agreements" back to "Next".
    ZQSignStepView bar;
    bar.signTask = std::make_shared<ZQSignTask>();
    int exits = 0;
    bar.exitAction = [&](ZQSignStepView*) { ++exits; };
    for (const auto& c : cases) {
        bar.signTask->signViewType = c.step;
        bar.reloadData();
        EXPECT_EQ(bar.emphasisedStep(), c.emphasised) << int(c.step);
        // The flags are summed as 0 or 1, which checks how many are set, not which.
        int filled = 0, solid = 0;
        for (auto* box : bar.stepBoxes)
            filled += box->filled;
        for (auto* divider : bar.stepDividers)
            solid += divider->solid;
        EXPECT_EQ(filled, c.filled) << int(c.step);
        EXPECT_EQ(solid, c.solid) << int(c.step);
        EXPECT_EQ(!bar.nextButton->isHidden(), c.nextShown) << int(c.step);
        EXPECT_EQ(bar.nextButton->properties()->buttonText.value_or(QString()), QString::fromLatin1(c.nextTitle));
        EXPECT_FALSE(bar.exitButton->isHidden());
    }
    bar.exitButton->contendButtonClick(nullptr);
    EXPECT_EQ(exits, 1);
}

TEST_F(SignTaskCreateTest, NextNeedsNameDocumentAndValidSigners)
{
    const QString file = pdf("a.pdf");
    const struct {
        const char* name;
        QString taskName;
        bool withFile;
        QList<std::pair<QString, QString>> signers;
        bool enabled;
    } cases[] = {
        {"complete", "A", true, {{"Ann", "ann@example.org"}}, true},
        {"no name", "", true, {{"Ann", "ann@example.org"}}, false},
        {"no document", "A", false, {{"Ann", "ann@example.org"}}, false},
        {"no signer", "A", true, {}, false},
        {"signer without name", "A", true, {{"", "ann@example.org"}}, false},
        {"address without domain ending", "A", true, {{"Ann", "ann@example"}}, false},
        {"one of two invalid", "A", true, {{"Ann", "ann@example.org"}, {"Bob", "bob@x.c"}}, false},
    };
    for (const auto& c : cases) {
        ZQSignStepView bar;
        bar.signTask = std::make_shared<ZQSignTask>();
        bar.signTask->signViewType = ZQSignViewType::addSigner;
        bar.signTask->task_name = c.taskName;
        if (c.withFile)
            ZQSignTaskFile::makeFiles(file, bar.signTask, {});
        for (const auto& [name, email] : c.signers)
            bar.signTask->signers.append(signer(name, email));
        // The enabled state is worked out in the reload, so it comes after name, document and
        // signers are all in the task.
        bar.reloadData();
        EXPECT_EQ(!bar.nextButton->properties()->isDisabled, c.enabled) << c.name;
    }
}

TEST_F(SignTaskCreateTest, AddingFilesRefusesLockedEncryptedDuplicateAndEleventh)
{
    const std::filesystem::path plain = folder.makePdf("plain.pdf", 3);
    const QString locked = QString::fromStdString(folder.encrypt(plain, "locked.pdf", "user1", "owner1", 256).string());
    // This one has an empty user password: it opens without asking but forbids printing. It is
    // refused all the same, so the check looks at the encryption and not just at whether the file
    // opens.
    const QString restricted =
        QString::fromStdString(folder.encrypt(plain, "perm.pdf", "", "owner1", 128, {"--print=none"}).string());
    ZQSignInfoController host;
    // The title comes from the first document that is accepted. With both refused it stays empty,
    // and the host does not leave the file step.
    host.addFilesAction({locked, restricted});
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::addFile) << "only refused files: the step stays";
    EXPECT_TRUE(host.signTask->task_name.isEmpty());
    EXPECT_FALSE(host.errorAlert->isHidden());
    host.componentAlertDidCloseButtonClick(host.errorAlert);
    EXPECT_TRUE(host.errorAlert->isHidden());

    // Three paths, two of them the same file, all in one call. The duplicate is found among the
    // files added a moment before, and refusing it does not undo the other two.
    host.addFilesAction({pdf("report.final.pdf", 2), QString::fromStdString(plain.string()), QString::fromStdString(plain.string())});
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::addSigner);
    EXPECT_EQ(host.signTask->task_name, QStringLiteral("report.final"));
    EXPECT_EQ(host.signTask->files.size(), 2) << "the duplicate path is refused";
    EXPECT_EQ(host.errorAlert->properties()->subTitle.value_or(QString()),
              QStringLiteral("This document has already been added."));

    // Two documents are in the task. The loop adds eight paths, for i from 2 to 9, which fills the
    // ten places, and the ninth path is one too many. The list is taken up to the limit and not
    // refused as a whole.
    for (int i = 2; i < 10; ++i)
        chosen.append(pdf("doc" + std::to_string(i) + ".pdf"));
    chosen.append(pdf("eleventh.pdf"));
    host.addSignerView->fileHeader->buttonAction();
    EXPECT_EQ(host.signTask->files.size(), 10);
    EXPECT_FALSE(host.errorAlert->isHidden());
    EXPECT_EQ(host.errorAlert->properties()->subTitle.value_or(QString()),
              QStringLiteral("You can upload a maximum of 10 documents."));
    // At ten the button itself is disabled, so the alert is needed just for a choice that crosses
    // the limit in one go.
    EXPECT_TRUE(host.addSignerView->fileHeader->selectFileButton->properties()->isDisabled);
    EXPECT_EQ(host.addSignerView->fileItems().size(), 10);
    EXPECT_EQ(host.addSignerView->fileItems()[0]->pagesLabel->text(), QString::number(2) + appLocalizedString(QStringLiteral("Pages")));

    // Drops take PDF files only, each on its own.
    ZQSignAddFilesView drop;
    QList<QStringList> reported;
    drop.addFilesAction = [&](ZQSignAddFilesView*, const QStringList& paths) { reported.append(paths); };
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.docx"))});
    // One file of another type refuses the whole drop, a.pdf included: reported holds no entry
    // from this call when it is compared below.
    EXPECT_FALSE(drop.dropFiles(&mixed));
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.PDF"))});
    EXPECT_TRUE(drop.dropFiles(&two));
    // The ending is compared without regard to case, and each path arrives in a call of its own.
    EXPECT_EQ(reported, (QList<QStringList>{{QStringLiteral("/tmp/a.pdf")}, {QStringLiteral("/tmp/b.PDF")}}));
}

TEST_F(SignTaskCreateTest, DragReordersWithinASectionOnly)
{
    ZQSignInfoController host;
    host.addFilesAction({pdf("one.pdf"), pdf("two.pdf"), pdf("three.pdf")});
    auto a = signer(QStringLiteral("A"), QStringLiteral("a@example.org"));
    auto b = signer(QStringLiteral("B"), QStringLiteral("b@example.org"));
    auto c = signer(QStringLiteral("C"), QStringLiteral("c@example.org"));
    host.signTask->signers = {a, b, c};
    host.refresh();
    ZQSignAddSignerViewController& list = *host.addSignerView;
    // The row with the request's name offers no drag data, so it cannot be moved.
    EXPECT_EQ(list.pasteboardWriter(ZQSignAddSignerViewController::kNameSection, 0), nullptr);

    // Goes through a drag in its real order: the list learns the row, hands out the data, then
    // gets that data back at the target. The data belongs to the caller, hence the unique_ptr.
    // Section 1 holds the documents and section 2 the signers.
    auto drag = [&](int section, int from, int toSection, int to) {
        list.beginDrag(section, from);
        std::unique_ptr<QMimeData> data(list.pasteboardWriter(section, from));
        return list.acceptDrop(data.get(), toSection, to);
    };
    // The target is the row's index once it has been taken out. A, B, C with row 0 moved to 2
    // becomes B, C and then B, C, A. The next drag takes A from 2 to 1 and gives B, A, C.
    EXPECT_TRUE(drag(2, 0, 2, 2));
    EXPECT_EQ(host.signTask->signers, (QList<std::shared_ptr<ZQSigner>>{b, c, a}));
    EXPECT_TRUE(drag(2, 2, 2, 1));
    EXPECT_EQ(host.signTask->signers, (QList<std::shared_ptr<ZQSigner>>{b, a, c}));
    EXPECT_FALSE(drag(2, 0, 1, 0)) << "a signer onto the documents";
    EXPECT_FALSE(drag(1, 0, 2, 0)) << "a document onto the signers";
    // Three rows accept the targets 0 to 2, so 3 is refused and the order below is unchanged.
    EXPECT_FALSE(drag(2, 0, 2, 3)) << "after the last row";
    EXPECT_EQ(host.signTask->signers, (QList<std::shared_ptr<ZQSigner>>{b, a, c}));
    // Keeps the pointer, so the comparison below asks for the same document object at its new
    // index and not for an equal one.
    const auto first = host.signTask->files[0];
    EXPECT_TRUE(drag(1, 0, 1, 2));
    EXPECT_EQ(host.signTask->files[2], first);
    EXPECT_EQ(list.fileItems()[2]->nameLabel->text(), QStringLiteral("one.pdf"));
    EXPECT_EQ(list.signerItems()[0]->signer, b);
}

TEST_F(SignTaskCreateTest, SignerRowsDeleteAndOrderMarks)
{
    ZQSignInfoController host;
    fillSignerStep(host);
    // Two signers alike: delete takes the row's own.
    auto twin = signer(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    host.signTask->signers.append(twin);
    host.refresh();
    ZQSignAddSignerViewController& list = *host.addSignerView;
    ASSERT_EQ(list.signerItems().size(), 2);
    for (auto* row : list.signerItems())
        EXPECT_TRUE(row->orderContendView->isHidden());
    // The action reads the state from the checkbox, so the state is set first and the action
    // called after it, as a click would do.
    list.signerHeader->signInorderCheckbox->properties()->checkboxType = componentCheckboxType::selected;
    list.signerHeader->signInOrderCheckboxAction();
    EXPECT_TRUE(host.signTask->detail->has_order);
    // The rows are fetched again after the switch, and the count is asserted because the lines
    // below index into them.
    ASSERT_EQ(list.signerItems().size(), 2);
    EXPECT_FALSE(list.signerItems()[0]->orderContendView->isHidden());
    // The order mark sits left of the signer's data, which moves 24 to the right to make room and
    // goes back to 0 when the order is switched off.
    EXPECT_EQ(list.signerItems()[0]->infoContendLeftConst, 24);
    EXPECT_TRUE(list.signerItems()[0]->orderItemView->isFirstIndex);
    EXPECT_FALSE(list.signerItems()[0]->orderItemView->isLastIndex);
    EXPECT_TRUE(list.signerItems()[1]->orderItemView->isLastIndex);
    list.signerItems()[1]->deleteButtonAction();
    ASSERT_EQ(host.signTask->signers.size(), 1);
    // The pointers differ, so the signer that stayed is the original and the second row removed
    // its own.
    EXPECT_NE(host.signTask->signers[0], twin);
    ASSERT_EQ(list.signerItems().size(), 1);
    EXPECT_TRUE(list.signerItems()[0]->orderItemView->isFirstIndex) << "a single row is the first";
    list.signerHeader->signInorderCheckbox->properties()->checkboxType = componentCheckboxType::unselected;
    list.signerHeader->signInOrderCheckboxAction();
    EXPECT_TRUE(list.signerItems()[0]->orderContendView->isHidden());
    EXPECT_EQ(list.signerItems()[0]->infoContendLeftConst, 0);
    // Typing fills the signer and re-checks Next; Add Signer stops at ten.
    ZQSignerInfoItem* row = list.signerItems()[0];
    // Puts the text into the input, then calls the row's change handler, which carries it into the
    // signer and on to the step bar. The row has to outlive this: typing must not rebuild the list
    // under the cursor.
    setSignTaskInputText(row->emailInput, QStringLiteral("ann@broken"));
    row->componentInputDidChanged(row->emailInput);
    EXPECT_EQ(host.signTask->signers[0]->email, QStringLiteral("ann@broken"));
    EXPECT_TRUE(host.signStepView->nextButton->properties()->isDisabled);
    // One signer is left at this point, so nine more make ten and the button goes off. The new
    // rows are empty, but they count.
    for (int i = 0; i < 9; ++i)
        list.signerFooter->addSignerAction();
    EXPECT_EQ(host.signTask->signers.size(), 10);
    EXPECT_TRUE(list.signerFooter->selectSignerButton->properties()->isDisabled);
    // The chain view's rings.
    EXPECT_EQ(ZQSignSignerOrderView::ringCentres(143), QList<int>{80});
    EXPECT_EQ(ZQSignSignerOrderView::ringCentres(96), QList<int>{80});
    EXPECT_TRUE(ZQSignSignerOrderView::ringCentres(95).isEmpty());
}

TEST_F(SignTaskCreateTest, CopyRecipientRowAddsOnlyValidAddresses)
{
    auto task = std::make_shared<ZQSignTask>();
    // The settings are optional in the task. They are filled in here because the checks below read
    // the recipients through them.
    task->detail->task_setting = ZQSignTask_setting{};
    ZQSignCCInfoController list;
    list.signTask = task;
    list.reloadData();
    ZQSignCCInfoHeader& header = *list.header;
    // The first two rows are the same on purpose: a recipient may be listed twice. The rest lack a
    // name, an address or the ending of the domain.
    const struct {
        const char* name;
        const char* email;
        bool added;
    } cases[] = {
        {"Cy", "cy@example.org", true},
        {"Cy", "cy@example.org", true},
        {"", "cy@example.org", false},
        {"Cy", "", false},
        {"Cy", "cy@example", false},
    };
    qsizetype count = 0;
    for (const auto& c : cases) {
        setSignTaskInputText(header.nameInput, QString::fromLatin1(c.name));
        setSignTaskInputText(header.emailInput, QString::fromLatin1(c.email));
        // In the header row this action adds the typed recipient; in a recipient's own row the
        // delete button removes it.
        header.deleteButtonAction();
        count += c.added;
        EXPECT_EQ(task->detail->task_setting->ccInfos.size(), count) << c.email;
        // The inputs are emptied after a recipient was added, while a refused address stays for
        // correction. The row without an address expects an empty input as well, because nothing
        // was typed there.
        EXPECT_EQ(signTaskInputText(header.emailInput).isEmpty(), c.added || !*c.email) << c.email;
    }
    EXPECT_EQ(list.rowTexts().size(), 2);
}

TEST_F(SignTaskCreateTest, ReviewSheetChoosesRecipientExpiryCopiesAndCountsTheMessage)
{
    ZQSignInfoController host;
    fillSignerStep(host);
    host.signTask->signers.append(signer(QStringLiteral("Bob"), QStringLiteral("bob@example.org")));
    host.nextAction();
    ASSERT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);
    ZQSignTaskReviewWindowController& review = *host.reviewAndSendWC;
    // Collects the titles of a select in menu order, so that the index of a title is the index to
    // select.
    const auto titles = [](const ComponentSelect* select) {
        QStringList texts;
        for (const auto& entry : select->menuitemPropertys)
            texts << entry->text;
        return texts;
    };

    // "Send to": all signers or one of them, none chosen at first.
    EXPECT_EQ(review.messageSendLabel->text(), QStringLiteral("Send to"));
    EXPECT_EQ(review.messageSelect->properties()->placeholder, QStringLiteral("Select signer"));
    EXPECT_EQ(titles(review.messageSelect),
              (QStringList{"All signers", "Ann <ann@example.org>", "Bob <bob@example.org>"}));
    EXPECT_EQ(review.messageSelect->indexOfSelect(), -1);
    // Nothing is chosen yet, but the settings already say 0, which stands for all signers. The
    // default of -1 tells a real 0 from a missing value.
    EXPECT_EQ(review.settings().value("message_to").toInt(-1), 0);
    // Entry 0 is "All signers", so entry 2 is Bob, the second signer. The number sent counts the
    // signers from 1.
    review.messageSelect->selectItemAtIndex(2, false);
    EXPECT_EQ(review.settings().value("message_to").toInt(), 2);

    // The date item opens a calendar from tomorrow on; a date chosen there is the expiry.
    EXPECT_EQ(review.expireDateItem->properties()->size, ComponentSize::m);
    EXPECT_TRUE(review.expireDateItem->shownIcon());
    // A real mouse click, so that the item's own event handling is what opens the calendar.
    QTest::mouseClick(review.expireDateItem, Qt::LeftButton, Qt::NoModifier, review.expireDateItem->rect().center());
    EXPECT_TRUE(review.expireDatePicker->isVisible());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(review.expireDatePicker->minimumDate(), today.addDays(1));
    review.expireDatePicker->hide();
    review.chooseExpireDate(today.addDays(10));
    // Today is before the earliest date allowed and is ignored. The choice made one line above
    // stays: entry 4 shows that date, and the settings give 10 days.
    review.chooseExpireDate(today);
    EXPECT_EQ(review.expireDateSelect->indexOfSelect(), 4);
    EXPECT_EQ(titles(review.expireDateSelect).value(4), QLocale().toString(today.addDays(10), QLocale::ShortFormat));
    EXPECT_EQ(review.settings().value("expire_days").toInt(), 10);

    // "Add CC" takes the member to the recipient's name; a recipient's row shows it in inputs
    // that correct it, and its delete button removes it.
    EXPECT_EQ(review.addCCButton->properties()->buttonText, QStringLiteral("Add CC"));
    EXPECT_EQ(review.addCCButton->properties()->type, componentButtonType::textPrimary);
    EXPECT_EQ(review.addCCButton->properties()->size, ComponentSize::xxs);
    EXPECT_FALSE(review.addCCToolTips->toolTip().value_or(QString()).isEmpty());
    review.addCCButton->contendButtonClick(review.addCCButton->contendButton);
    // Asks the sheet's window for its focus widget. The application's focus widget would be null
    // if the test window is not the active one.
    EXPECT_EQ(review.window()->focusWidget(), review.ccInfoController->header->nameInput->inputField);
    ZQSignCCInfoHeader& header = *review.ccInfoController->header;
    setSignTaskInputText(header.nameInput, QStringLiteral("Cy"));
    setSignTaskInputText(header.emailInput, QStringLiteral("cy@example.org"));
    header.deleteButtonAction();
    ASSERT_EQ(review.ccInfoController->items().size(), 1);
    // A reference into the list's rows. It stays valid while the inputs are edited and must not be
    // used after the delete button below.
    ZQSignCCInfoItem& row = *review.ccInfoController->items().first();
    EXPECT_EQ(signTaskInputText(row.nameInput), QStringLiteral("Cy"));
    EXPECT_EQ(signTaskInputText(row.emailInput), QStringLiteral("cy@example.org"));
    EXPECT_EQ(row.nameInput->properties()->placeholder, QStringLiteral("Name"));
    EXPECT_EQ(row.emailInput->properties()->placeholder, QStringLiteral("Email"));
    setSignTaskInputText(row.nameInput, QStringLiteral("Cyril"));
    row.componentInputDidChanged(row.nameInput);
    setSignTaskInputText(row.emailInput, QStringLiteral("cyril@"));
    row.componentInputDidChanged(row.emailInput);
    // A reference to the list in the task, not a copy, so that the removal further down shows in
    // it.
    const auto& copies = host.signTask->detail->task_setting->ccInfos;
    EXPECT_EQ(copies.first()->name, QStringLiteral("Cyril"));
    // The name is taken over with each change, the address only once it is complete. With "cyril@"
    // in the input the task keeps the last valid one.
    EXPECT_EQ(copies.first()->email, QStringLiteral("cy@example.org")) << "an unfinished address is not kept";
    row.deleteButton->contendButtonClick(row.deleteButton->contendButton);
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_TRUE(review.ccInfoController->items().isEmpty());

    // The message is counted against 500 and shows its error beyond it.
    EXPECT_EQ(review.messageTextarea->properties()->totalCount, 500);
    // The limit itself is allowed and the first character beyond it is not. The last case goes
    // back to a short text to show that the error is taken away again. Nothing is cut off: at 501
    // the counter reads 501/500.
    const struct {
        int length;
        bool error;
    } lengths[] = {{500, false}, {501, true}, {3, false}};
    for (const auto& c : lengths) {
        review.messageTextarea->textView->setPlainText(QString(c.length, QLatin1Char('x')));
        EXPECT_EQ(review.messageTextarea->properties()->isError, c.error) << c.length;
        EXPECT_EQ(review.messageTextarea->textCountLabel->stringValue(), QStringLiteral("%1/500").arg(c.length));
    }
    review.window()->hide();
}

TEST_F(SignTaskCreateTest, SendPostsDocumentsAndTaskAndShowsSentOnlyOnSuccess)
{
    // The answer is set before anything is sent. Setting the same path again further down replaces
    // it, which is how one review sheet meets each outcome in turn.
    server.route("POST", ZQSignTaskServerManager::kCreateTaskPath,
                 orlotest::HttpAnswer::json(R"({"code": 500, "msg": "server busy"})", 500));
    server.route("GET", ZQSignTaskServerManager::kTaskListPath, orlotest::HttpAnswer::json(R"({"data": {"list": []}})"));
    ZQSignInfoController host;
    fillSignerStep(host);
    // A document added in the signer step joins the list without renaming the request: the title
    // sent below is still "contract.final".
    host.addFilesAction({pdf("second.pdf", 3)});
    host.signTask->signers.append(signer(QStringLiteral("Bob"), QStringLiteral("bob@example.org")));
    host.signTask->detail->has_order = true;
    int reloads = 0;
    // Counts the requests to reload the list. It has to stay 0 through the failures and be 1 after
    // the one success.
    host.taskListReloadHandle = [&] { ++reloads; };
    host.nextAction();
    ASSERT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);
    ZQSignTaskReviewWindowController& review = *host.reviewAndSendWC;
    EXPECT_EQ(review.signerTexts(), (QStringList{QStringLiteral("Ann ann@example.org"), QStringLiteral("Bob bob@example.org")}));
    setSignTaskInputText(review.ccInfoController->header->nameInput, QStringLiteral("Cy"));
    setSignTaskInputText(review.ccInfoController->header->emailInput, QStringLiteral("cy@example.org"));
    review.ccInfoController->header->deleteButtonAction();
    review.messageTextarea->textView->setPlainText(QStringLiteral("Bitte unterschreiben"));
    // Two fields as the prepare step leaves them: Bob's signature on the second page, Ann's date.
    ZQSignPlacedField signature;
    signature.kind = ZQSignFormFieldType::signature;
    signature.signerIndex = 1;
    signature.pageIndex = 1;
    // The half point in y shows that the position is sent as a fraction and not rounded.
    signature.rect = QRectF(72, 100.5, 180, 40);
    ZQSignPlacedField date;
    date.kind = ZQSignFormFieldType::date;
    date.signerIndex = 0;
    // The page is left at its default, which is the first page, index 0.
    date.rect = QRectF(300, 700, 90, 20);
    host.signTask->placedFields = {signature, date};

    // A 500 keeps the sheet with its message.
    review.buttonAction(review.okButton);
    // Two waits, because two things happen: the request reaches the server, and later its answer
    // reaches the sheet.
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(orlotest::serveUntil([&] { return !review.errorLabel->isHidden(); }));
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);
    EXPECT_TRUE(host.signSendVC->isHidden());
    // The button has to be usable again after a failure, or the request could not be sent a second
    // time, as it is below.
    EXPECT_FALSE(review.okButton->properties()->isDisabled);

    // A copy of the record, since the sends further down add more requests to the server's list.
    const orlotest::HttpRequestRecord sent = server.requests().last();
    EXPECT_EQ(sent.headers.value("authorization"), QByteArray("Bearer ") + signtasktest::kToken);
    EXPECT_EQ(sent.headers.value("user-agent"), ZQSignTaskServerManager::kUserAgent);
    const QList<orlotest::HttpFormPart> files = sent.formParts("file");
    ASSERT_EQ(files.size(), 2);
    // The parts follow the order of the documents in the task, and each holds the file's bytes
    // unchanged.
    for (int i = 0; i < 2; ++i) {
        QFile original(*host.signTask->files[i]->path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(files[i].body, original.readAll()) << i;
    }
    const QList<orlotest::HttpFormPart> taskPart = sent.formParts("task");
    ASSERT_EQ(taskPart.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(taskPart[0].body).object();
    EXPECT_EQ(body.value("task_name").toString(), QStringLiteral("contract.final"));
    EXPECT_TRUE(body.value("has_order").toBool());
    EXPECT_EQ(body.value("message").toString(), QStringLiteral("Bitte unterschreiben"));
    // No expiry was chosen, and the body says so with a 0. The default of -1 would show if the key
    // were missing.
    EXPECT_EQ(body.value("expire_days").toInt(-1), 0);
    const QJsonArray signers = body.value("signers").toArray();
    ASSERT_EQ(signers.size(), 2);
    EXPECT_EQ(signers[1].toObject().value("email").toString(), QStringLiteral("bob@example.org"));
    // The sequence counts from 1, so Bob at index 1 is number 2.
    EXPECT_EQ(signers[1].toObject().value("sequence").toInt(), 2);
    EXPECT_EQ(body.value("cc_infos").toArray().size(), 1);
    const QJsonArray fields = body.value("fields").toArray();
    ASSERT_EQ(fields.size(), 2);
    // Signers are counted from 0 in the task but from 1 in the body, while pages count from 0 in
    // both. Bob's signature with signerIndex 1 and pageIndex 1 goes out as signer 2 on page 1, and
    // Ann's date with signerIndex 0 as signer 1 on page 0.
    const struct {
        int kind, signer, page;
        double x, y, width, height;
    } placed[] = {{1, 2, 1, 72, 100.5, 180, 40}, {3, 1, 0, 300, 700, 90, 20}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject field = fields[i].toObject();
        const QJsonObject rect = field.value("rect").toObject();
        EXPECT_EQ(field.value("kind").toInt(), placed[i].kind) << i;
        EXPECT_EQ(field.value("signer").toInt(), placed[i].signer) << i;
        EXPECT_EQ(field.value("page").toInt(-1), placed[i].page) << i;
        // Compared as rectangles, because QRectF allows for the small differences of
        // floating-point numbers.
        EXPECT_EQ(QRectF(rect.value("x").toDouble(), rect.value("y").toDouble(), rect.value("width").toDouble(),
                         rect.value("height").toDouble()),
                  QRectF(placed[i].x, placed[i].y, placed[i].width, placed[i].height))
            << i;
    }

    // A refused envelope (no data) keeps the sheet too; a request without fields sends none.
    host.signTask->placedFields.clear();
    // The refusal is in the code of the body and not in an HTTP status, so the sheet has to read
    // the envelope to notice it. Its msg is shown word for word.
    server.route("POST", ZQSignTaskServerManager::kCreateTaskPath,
                 orlotest::HttpAnswer::json(R"({"code": 400, "msg": "Invalid signer"})"));
    // Hidden by hand, because the wait below ends as soon as the label shows. Left visible from
    // the failure before, it would end the wait at once with the old text.
    review.errorLabel->hide();
    review.buttonAction(review.okButton);
    ASSERT_TRUE(orlotest::serveUntil([&] { return !review.errorLabel->isHidden(); }));
    EXPECT_EQ(review.errorLabel->text(), QStringLiteral("Invalid signer"));
    EXPECT_FALSE(QJsonDocument::fromJson(server.requests().last().formParts("task").value(0).body).object().contains("fields"));
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);
    EXPECT_EQ(reloads, 0);

    // A server that was not reached: the message names the connection.
    server.route("POST", ZQSignTaskServerManager::kCreateTaskPath, orlotest::HttpAnswer::dropped());
    review.errorLabel->hide();
    review.buttonAction(review.okButton);
    ASSERT_TRUE(orlotest::serveUntil([&] { return !review.errorLabel->isHidden(); }));
    EXPECT_TRUE(review.errorLabel->text().startsWith(QStringLiteral("The agreement could not be sent. "))) << review.errorLabel->text().toStdString();
    EXPECT_TRUE(review.errorLabel->text().contains(QStringLiteral("connection"))) << review.errorLabel->text().toStdString();
    EXPECT_EQ(host.signTask->signViewType, ZQSignViewType::previewAndSend);

    // Accepted: the sent view and the list reloaded.
    server.route("POST", ZQSignTaskServerManager::kCreateTaskPath,
                 orlotest::HttpAnswer::json(R"({"code": 200, "msg": "success", "data": {"task_id": 4711}})"));
    review.buttonAction(review.okButton);
    // Waits for the step and not for the label, so the error left from the last attempt does not
    // matter here.
    ASSERT_TRUE(orlotest::serveUntil([&] { return host.signTask->signViewType == ZQSignViewType::sended; }));
    EXPECT_FALSE(host.signSendVC->isHidden());
    // The id comes from the data of the answer and is kept in the same task that was sent.
    EXPECT_EQ(host.signTask->detail->task_id, 4711);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(host.signStepView->nextButton->properties()->buttonText.value_or(QString()),
              QStringLiteral("Go to Agreements"));
}

TEST_F(SignTaskCreateTest, InviteToSignListReloadsAfterSending)
{
    // The list the host reloads fetches its requests again.
    server.route("GET", ZQSignTaskServerManager::kTaskListPath, orlotest::HttpAnswer::json(R"({"data": {"list": []}})"));
    SignTaskListController list;
    list.view();
    ZQSignTaskManager::shared().signTaskList.append(std::make_shared<ZQSignTask>());
    // Forgets what has been requested so far, so that the one request waited for below is the
    // reload's.
    server.clearRequests();
    ZQSignTaskManager::shared().signTaskList.clear();
    list.reloadTaskList();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests()[0].path, ZQSignTaskServerManager::kTaskListPath);
}

TEST_F(SignTaskCreateTest, EditDocumentsSheetWorksOnCopies)
{
    auto task = std::make_shared<ZQSignTask>();
    for (const char* name : {"contract.pdf", "annex.pdf"})
        ZQSignTaskFile::makeFiles(pdf(name), task, {});
    // Copies the list but shares its documents. Comparing with it later shows whether the task
    // still holds the very same objects.
    const auto originals = task->files;
    // One sheet is opened twice, so the second opening also checks that nothing is left over from
    // the first.
    ZQSignTaskEditFilesWindowController sheet;
    QWidget parent;
    int done = 0;

    // Cancel: renamed, deleted and added in the sheet, nothing in the request.
    sheet.editFilesOf(task, &parent, [&] { ++done; });
    ASSERT_EQ(sheet.items().size(), 2);
    // The sheet has a task of its own with copies of the documents, and the choices act on those.
    // The rename window gets the name without its ending.
    sheet.menuChoice(QStringLiteral("Rename"), sheet.signTask->files[0]);
    EXPECT_EQ(sheet.renameWC->nameValue, QStringLiteral("contract"));
    // Calls the handler that Save would call. The sheet puts the ending back, so "contract 2"
    // becomes "contract 2.pdf".
    sheet.renameWC->saveHandler(QStringLiteral("contract 2"));
    EXPECT_EQ(sheet.signTask->files[0]->fileName, QStringLiteral("contract 2.pdf"));
    sheet.renameWC->buttonClicked(sheet.renameWC->cancelButton);
    EXPECT_TRUE(sheet.renameWC->nameValue.isEmpty());
    // One document goes and one comes, so the count is 2 again. That is why the checks after
    // Cancel compare the objects and the names as well.
    sheet.menuChoice(QStringLiteral("Delete"), sheet.signTask->files[1]);
    chosen = {pdf("extra.pdf")};
    sheet.buttonAction(sheet.selectFileButton);
    EXPECT_EQ(sheet.signTask->files.size(), 2);
    sheet.buttonAction(sheet.cancelButton);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(task->files, originals);
    EXPECT_EQ(task->files[0]->fileName, QStringLiteral("contract.pdf"));

    // OK: the sheet's list replaces the request's.
    sheet.editFilesOf(task, &parent, [&] { ++done; });
    EXPECT_EQ(sheet.signTask->files.size(), 2) << "the next opening refills the list";
    sheet.menuChoice(QStringLiteral("Delete"), sheet.signTask->files[0]);
    // The chooser's list still holds extra.pdf from the first round, so eleven paths are offered.
    // After the delete one document is left and nine places are free: nine are taken, and the rest
    // raise the banner.
    for (int i = 0; i < 10; ++i)
        chosen.append(pdf("more" + std::to_string(i) + ".pdf"));
    sheet.buttonAction(sheet.selectFileButton);
    EXPECT_EQ(sheet.signTask->files.size(), 10);
    EXPECT_TRUE(sheet.showErrorState) << "the eleventh is refused with the banner";
    EXPECT_FALSE(sheet.errorAlertView->isHidden());
    sheet.buttonAction(sheet.okButton);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(task->files.size(), 10);
    // The first document was deleted in the sheet, so the annex has moved up to index 0.
    EXPECT_EQ(task->files[0]->fileName, QStringLiteral("annex.pdf"));
    // OK puts new objects into the request. A pointer to one of its documents taken before the
    // sheet was opened no longer leads to what the request holds.
    EXPECT_NE(task->files[0], originals[1]) << "the request holds the sheet's copies";
}

TEST_F(SignTaskCreateTest, RenameSheetSavesTheTypedName)
{
    // The window passes on the text as typed. An ending in it is not noticed, so "a.pdf" becomes
    // "a.pdf.pdf", and two blanks count as a name, since only an empty input blocks Save.
    const struct {
        const char* typed;
        const char* fileName;
    } cases[] = {{"contract 2", "contract 2.pdf"}, {"a.pdf", "a.pdf.pdf"}, {"  ", "  .pdf"}};
    for (const auto& c : cases) {
        ZQSignTaskRenameWindowController rename;
        auto file = std::make_shared<ZQSignTaskFile>();
        // Plays the part of the caller, which adds the ending. The value can be read without a
        // check here because the window is closed with Save.
        rename.saveHandler = [&](const std::optional<QString>& value) { file->fileName = *value + QStringLiteral(".pdf"); };
        rename.showFor(nullptr);
        EXPECT_TRUE(rename.saveButton->properties()->isDisabled) << "an empty name cannot be saved";
        setSignTaskInputText(rename.nameInputView, QString::fromLatin1(c.typed));
        // The button's state is worked out in the change handler, so it has to be called once the
        // text is in.
        rename.componentInputDidChanged(rename.nameInputView);
        EXPECT_FALSE(rename.saveButton->properties()->isDisabled);
        rename.buttonClicked(rename.saveButton);
        EXPECT_EQ(file->fileName, QString::fromLatin1(c.fileName));
        EXPECT_EQ(rename.titleLabel->text(), QStringLiteral("Save as Template"));
    }
}

TEST_F(SignTaskCreateTest, EditSignersSheetWorksOnCopiesAndCarriesOrder)
{
    auto task = std::make_shared<ZQSignTask>();
    task->signers = {signer(QStringLiteral("Ann"), QStringLiteral("ann@example.org")),
                     signer(QStringLiteral("Bob"), QStringLiteral("bob@example.org"))};
    // Shares the signers with the task, so the comparison after Cancel asks for the same objects
    // in the same order.
    const auto originals = task->signers;
    ZQSignTaskEditSignerWindowController sheet;
    QWidget parent;

    sheet.editSignersOf(task, &parent);
    ASSERT_EQ(sheet.rows().size(), 2);
    EXPECT_FALSE(sheet.okButton->properties()->isDisabled);
    // The new row has neither name nor address, and a single incomplete row is enough to block OK.
    sheet.buttonAction(sheet.addSignerButton);
    EXPECT_TRUE(sheet.okButton->properties()->isDisabled) << "an empty new row";
    // rows() hands out a more general type, and the cast gives access to the row's inputs.
    auto* row = static_cast<ZQManagerSignerItem*>(sheet.rows()[0]);
    setSignTaskInputText(row->nameInput, QStringLiteral("Anna"));
    row->componentInputDidChanged(row->nameInput);
    sheet.signInorderCheckbox->properties()->checkboxType = componentCheckboxType::selected;
    sheet.signInOrderCheckboxAction();
    // Cancel drops three things at once: the new name, the added row and the order. The order is
    // held in the sheet until OK, so the task's flag is still false below.
    sheet.buttonAction(sheet.cancelButton);
    EXPECT_EQ(task->signers, originals);
    EXPECT_EQ(task->signers[0]->name, QStringLiteral("Ann")) << "the row edited a copy";
    EXPECT_FALSE(task->detail->has_order);

    sheet.editSignersOf(task, &parent);
    ASSERT_EQ(sheet.rows().size(), 2) << "the added row was dropped with Cancel";
    // Removes Bob's row. The one that is left is complete, so OK can be pressed.
    static_cast<ZQManagerSignerItem*>(sheet.rows()[1])->deleteButton->contendButtonClick(nullptr);
    ASSERT_EQ(sheet.rows().size(), 1);
    sheet.signInorderCheckbox->properties()->checkboxType = componentCheckboxType::selected;
    sheet.signInOrderCheckboxAction();
    sheet.buttonAction(sheet.okButton);
    ASSERT_EQ(task->signers.size(), 1);
    EXPECT_EQ(task->signers[0]->email, QStringLiteral("ann@example.org"));
    // As with the documents, the request now holds the sheet's copy, though nothing about this
    // signer was changed.
    EXPECT_NE(task->signers[0], originals[0]);
    EXPECT_TRUE(task->detail->has_order);
}
