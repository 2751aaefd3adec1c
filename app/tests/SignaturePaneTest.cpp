/*
 * Drives the signature pane, the sidebar that hosts it and a whole document tab with PDFs signed
 * on the spot, using the clicks, keys, menu actions and notices they meet in use. The pane tests
 * verify a file's signatures, hand them to a page view and let the pane read its rows from that
 * view. The tab tests leave the verification to the tab, which runs it in its own time, so they
 * wait on its counter before they look at a verdict. Trust list, settings, prompts and
 * notification centre are shared by the whole process: a test sets the trust it needs before it
 * verifies, and puts scripted prompts in place before anything can ask.
 */
#include "AnnotationPaneTestSupport.h"
#include "SignatureTestSupport.h"

#include "document/ZQDocumentPageView.h"
#include "document/ZQNAlertTipViewController.h"
#include "document/ZQMainViewController.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQServerConfig.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSigner.h"
#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"
#include "signatures/digitalid/DSignatureConfigWindowController.h"
#include "signatures/document/DSignatureDetailsViewController.h"
#include "signatures/document/ZQNSignatureListViewController.h"
#include "theme/ComponentLibrary.h"
#include "widgets/base/ZQOwnerPasswordGate.h"
#include "widgets/base/ZQSheet.h"

#include "controls/ComponentButton.h"
#include "support/EventualValue.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QStackedWidget>
#include <QMenu>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using annotpanetest::PromptScript;
using sigapp::qpath;

namespace {

// The verdict is kept on the signature objects, reached under the trust list in force during this
// call. A later trustOnly() does not change it; the file has to be loaded and verified again.
std::vector<std::shared_ptr<TPDFSignature>> verified(const std::shared_ptr<TPDFDocument>& document)
{
    // A document that yields no signature list counts as one with an empty list, so callers can
    // loop over the result without a check.
    auto list = document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
    for (const auto& signature : list)
        signature->verifySignatureWithDocument(document);
    return list;
}

// The certificate manager behind the pane asks the console for the latest trusted lists when it
// is first made: with no console address that request is never sent, so no test here waits on,
// or leaves running at its exit, a lookup of the maker's host.
void withoutConsole()
{
    // The store is shared and nothing here puts the old value back, so the setting also holds for
    // whatever runs later in the process.
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kConsoleBaseKey, QString());
}

// The tab of the file, attached to its page view and shown.
bool showInTab(ZQMainViewController& tab, const QString& file)
{
    // The document goes into the tab before the page view is attached to it. When attaching fails
    // the tab is not shown, so callers assert the result before they use listView().
    tab.setDocument(TPDFDocument::createWithURL(file));
    if (!ZQDocumentPageView::attach(tab))
        return false;
    tab.view()->resize(900, 700);
    // The tab has to be really shown: widgets inside it report isVisible() only then, and sheets
    // are looked up on its window.
    tab.view()->show();
    return true;
}

// The sheet up on the tab's window (the digital-ID wizard), once one shows within `milliseconds`.
QWidget* sheetOn(ZQMainViewController& tab, int milliseconds = 0)
{
    // Asks afresh at each call, because the wizard comes up some time after the call that opens it
    // and is gone again once it is closed.
    const auto sheet = [&] { return ZQSheet::attachedSheet(tab.view()->window()); };
    // With the default of 0 this is a check of the present state, used to assert that no sheet is
    // up. Tests that expect the wizard pass a time limit, such as 3000.
    return QTest::qWaitFor([&] { return sheet() != nullptr; }, milliseconds) ? sheet() : nullptr;
}

// The pane over a page view of one file, its signatures verified as the tab does.
struct SignaturePane {
    // Members are destroyed in the reverse of this order, so the pane goes before the page view it
    // points to, and the folder with the files goes last. Keep that order when adding one.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    ZQNSignatureListViewController pane;
    // Stands in for the alerts and file panels of the application. It records each alert in
    // `alerts` and answers with `alertAnswer`, the index of a button; open() shares it with the
    // document controller.
    std::shared_ptr<PromptScript> prompts = std::make_shared<PromptScript>();
    int passwordPrompts = 0;
    // What the scripted password prompt types. The default is the password that restrictedCopy()
    // gives its files, so a test sets this only to get a refusal.
    QString typedPassword = QStringLiteral("owner");
    // The code the prompt answers with: 0 submits typedPassword, 1 cancels.
    int passwordResult = 0;

    // Returns void because gtest's ASSERT macros can only be used in a function that returns
    // nothing.
    void open(const std::filesystem::path& file)
    {
        withoutConsole();
        orlo::DocumentController::shared().setPrompts(prompts);
        document = TPDFDocument::createWithURL(qpath(file));
        ASSERT_TRUE(document);
        view.resize(400, 500);
        view.setDocument(document);
        // The signatures are verified and set before the pane gets the view, since the pane fills
        // its rows when setPdfView() is called. A test that changes the view's list afterwards
        // calls reloadData() itself.
        view.setSignatures(verified(document));
        // Replaces the password sheet, so the gate is answered at once from the two fields above
        // and no window waits for input. passwordPrompts counts how often the gate asked.
        pane.signatureListView()->ownerPasswordGate().setPrompt(
            [this](const QString&, std::function<bool(int, const QString&)> answer) {
                ++passwordPrompts;
                // A password that the gate refuses is followed by Cancel, as a user would.
                if (!answer(passwordResult, typedPassword))
                    answer(1, QString());
            });
        pane.setPdfView(&view);
    }
    ZQNSignatureListView& list() { return *pane.signatureListView(); }
    QStringList imageNames()
    {
        // Reads the icon names from the model instead of comparing pixels, so this works while the
        // pane is not shown.
        QStringList names;
        for (int row = 0; row < list().tableView()->model()->rowCount(); ++row)
            names << list().tableView()->model()->index(row, 0).data(ZQNSignatureListModel::kImageNameRole).toString();
        return names;
    }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The pane must be shown and laid out before this, or visualRect() has no place for the
        // row to click. The click goes to the viewport, because that is the widget of an item view
        // that receives the mouse.
        QListView* table = list().tableView();
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
};

// Two signed files merged would need an incremental writer; several rows come from one
// document's list given more than once, each a verified signature of its own.
std::vector<std::shared_ptr<TPDFSignature>> signaturesOf(const std::vector<std::filesystem::path>& files,
                                                         std::vector<std::shared_ptr<TPDFDocument>>& keep)
{
    // Each path is loaded anew, even when it is given twice: {good, good, good} makes three
    // documents and so three rows, none sharing a signature object. The caller's `keep` holds
    // those documents for as long as the rows are used, and is only added to.
    std::vector<std::shared_ptr<TPDFSignature>> all;
    for (const auto& file : files) {
        keep.push_back(TPDFDocument::createWithURL(qpath(file)));
        for (const auto& signature : verified(keep.back()))
            all.push_back(signature);
    }
    return all;
}

// The file restricted with the owner password "owner", readable without a password.
void restrictedCopy(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // --modify=none withdraws the right to change the file, and "owner" is the password that gives
    // it back. A document opened from the copy therefore starts with allowsDocumentChanges()
    // false, which the tests on restricted files build on.
    const auto made = orlo::test::runTool(
        {"qpdf", "--encrypt", "", "owner", "256", "--modify=none", "--", source.string(), target.string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

}  // namespace

// Gets three verdicts from two files: the signed one verified with its root trusted, the same one
// verified with no trust, and a tampered one. The expected icons follow the order in which the
// signatures are put into the view.
TEST(SignaturePane, RowsAndIconsFollowTheLastVerification)
{
    FixtureFolder dir;
    // Trust comes before signaturesOf(), which verifies as it loads; set afterwards it would leave
    // the signer unknown.
    sigapp::trustOnly({"good.pem"});
    const auto good = sigapp::signedPdf(dir, "good.pdf");
    const auto tampered = sigapp::tamperedPdf(dir, "tampered.pdf");
    std::vector<std::shared_ptr<TPDFDocument>> keep;
    auto trustedList = signaturesOf({good}, keep);
    auto tamperedList = signaturesOf({tampered}, keep);
    // Emptying the trust here leaves trustedList with the verdict it already has, and gives the
    // next load of the very same file an unknown signer.
    sigapp::trustOnly({});
    auto untrustedList = signaturesOf({good}, keep);

    SignaturePane pane;
    pane.open(good);
    std::vector<std::shared_ptr<TPDFSignature>> mixed = {trustedList[0], untrustedList[0], tamperedList[0]};
    // A signature without signers (the unsigned second field) has no row.
    for (const auto& unsigned_ : pane.document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (unsigned_->signers().empty())
            mixed.push_back(unsigned_);
    // Replaces the list that open() set. However many entries without signers were added after the
    // three signed ones, three rows are expected.
    pane.view.setSignatures(mixed);
    pane.list().reloadData();
    EXPECT_EQ(pane.imageNames(), (QStringList{"ZQNImageNameSigntureVerifySuccess", "ZQNImageNameSigntureTrustedFailure",
                                              "ZQNImageNameSigntureVerifyFailures"}));
    // The title has to come through with its letters outside ASCII unharmed.
    EXPECT_EQ(pane.list().dataSource()[0].title, QString::fromUtf8("Jürgen Grüße"));
    // isVisibleTo() tells whether the text would show if the pane did. The pane is never shown in
    // this test, so isVisible() would be false either way and prove nothing.
    EXPECT_FALSE(pane.list().emptyView()->isVisibleTo(&pane.pane));

    // Trusted but not verified is still not valid.
    untrustedList[0]->signers().front()->setIsCertTrusted(true);
    untrustedList[0]->signers().front()->setIsSignVerified(false);
    // Reloading reads the flags from the same signature objects without verifying again. Row 1 had
    // the icon for an untrusted signer; with trusted true and verified false it gets the one for a
    // failed verification, so the failure outweighs the trust.
    pane.list().reloadData();
    EXPECT_EQ(pane.imageNames()[1], "ZQNImageNameSigntureVerifyFailures");
}

// The form has signature fields but no signature in them: fields alone make no row, and with
// nothing to select there is no menu.
TEST(SignaturePane, UnsignedDocumentShowsNoSignatures)
{
    FixtureFolder dir;
    SignaturePane pane;
    pane.open(sigapp::formPdf(dir, "form.pdf"));
    EXPECT_EQ(pane.list().tableView()->model()->rowCount(), 0);
    EXPECT_TRUE(pane.list().emptyView()->isVisibleTo(&pane.pane));
    EXPECT_EQ(pane.list().emptyView()->text(), "No Signatures");
    EXPECT_TRUE(pane.list().menuIdentifiers().isEmpty());
}

TEST(SignaturePane, ClickGoesToThePageAndModifiersExtendTheSelection)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    const auto good = sigapp::signedPdf(dir, "good.pdf");
    std::vector<std::shared_ptr<TPDFDocument>> keep;
    // One signed file loaded three times, for three rows whose fields all lie on the first page.
    auto list = signaturesOf({good, good, good}, keep);
    SignaturePane pane;
    // The page view shows a three-page form while the rows come from another file, which gives the
    // click a page to come back from.
    pane.open(sigapp::formPdf(dir, "three.pdf", 3));
    pane.view.setSignatures(list);
    pane.pane.resize(260, 500);
    pane.pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane.pane));
    pane.list().reloadData();
    ASSERT_EQ(pane.list().dataSource().size(), 3u);

    // Starts on the last page, so that ending on page 0 can only come from the click.
    pane.view.goToPageIndex(2, false);
    pane.click(1);
    EXPECT_EQ(pane.list().selectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(pane.view.currentPageIndex(), 0) << "the signature's field is on the first page";

    // Control adds row 2 to the selected row 1.
    pane.click(2, Qt::ControlModifier);
    EXPECT_EQ(pane.list().selectedRows(), (std::vector<int>{1, 2}));
    // Shift takes the rows from the last one clicked, 2, up to row 0, with row 1 between them.
    pane.click(0, Qt::ShiftModifier);
    EXPECT_EQ(pane.list().selectedRows(), (std::vector<int>{0, 1, 2}));
    pane.click(1);
    EXPECT_EQ(pane.list().selectedRows(), (std::vector<int>{1})) << "a plain click narrows the selection";
}

namespace {

// A pane of three rows of one signed file, shown, its page view on the last page.
struct ShownPane : SignaturePane {
    // The documents the rows' signatures belong to; the page view itself holds three.pdf.
    std::vector<std::shared_ptr<TPDFDocument>> keep;
    void show()
    {
        sigapp::trustOnly({"good.pem"});
        const auto good = sigapp::signedPdf(folder, "good.pdf");
        const auto signatures = signaturesOf({good, good, good}, keep);
        open(sigapp::formPdf(folder, "three.pdf", 3));
        // Comes after open(), which gives the view the signatures of three.pdf, a form without
        // signed fields.
        view.setSignatures(signatures);
        pane.resize(260, 500);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        // The rows are reloaded once the window is exposed, so that they are laid out in a visible
        // list and can be clicked at their rectangles.
        list().reloadData();
        ASSERT_EQ(list().dataSource().size(), 3u);
        // Leaves the view away from the signatures' page, so a test can tell whether an action
        // went there.
        view.goToPageIndex(2, false);
    }
    // In the coordinates of the viewport, which the row widgets' geometry, the mouse events and
    // the grabbed image in the tests below use as well.
    QRect rowRect(int row) { return list().tableView()->visualRect(list().tableView()->model()->index(row, 0)); }
    // Looks for a visible menu among the list's children, since one that was closed may still
    // exist as a child. Null when no menu is up.
    QMenu* shownMenu()
    {
        for (QMenu* menu : list().findChildren<QMenu*>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    // Names the items by their data, the identifiers that runMenuAction() takes, and writes a
    // separator as a dash, so one string list checks content and order together.
    QStringList menuData(QMenu* menu)
    {
        QStringList data;
        for (QAction* action : menu->actions())
            data << (action->isSeparator() ? QStringLiteral("—") : action->data().toString());
        return data;
    }
};

}  // namespace

TEST(SignaturePane, RowButtonSelectsItsRowAloneAndOpensTheMenuBelowIt)
{
    ShownPane pane;
    pane.show();
    pane.click(0);
    pane.click(2, Qt::ControlModifier);
    // The selection starts as two rows without row 1, so that {1} after the button press shows
    // both that the row was selected and that the others were dropped.
    ASSERT_EQ(pane.list().selectedRows(), (std::vector<int>{0, 2}));
    // The plain click on row 0 went to the first page. Going back to the last one lets the check
    // after the button press notice any move.
    pane.view.goToPageIndex(2, false);

    ZQNSignatureCellView* cell = pane.list().cellView(1);
    ASSERT_TRUE(cell);
    // The rows are 0 to 2; a row past the end has no cell, and asking for it gives null.
    EXPECT_FALSE(pane.list().cellView(3));
    // The list places its row widgets once it has laid out its rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cell->geometry() == ZQNSignatureRowView::moreButtonRect(pane.rowRect(1)); }));
    EXPECT_TRUE(pane.rowRect(1).contains(cell->geometry()));
    ComponentButton* button = cell->moreButton();
    EXPECT_EQ(button->property("imageName").toString(), "icon_signatrue_list_more");
    EXPECT_TRUE(button->properties()->onlyIcon);
    EXPECT_EQ(button->properties()->type, componentButtonType::textGray);
    EXPECT_EQ(button->properties()->size, ComponentSize::xxs);

    // The press goes to the button inside the component, the widget that takes the mouse, and not
    // to the component around it.
    QTest::mouseClick(button->contendButton, Qt::LeftButton, Qt::NoModifier, button->contendButton->rect().center());
    EXPECT_EQ(pane.list().selectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(pane.view.currentPageIndex(), 2) << "the button does not go to the signature's page";
    QMenu* menu = pane.shownMenu();
    ASSERT_TRUE(menu);
    // The menu's top left corner is the button's bottom left one: (0, height) in the button's own
    // coordinates, turned into screen coordinates.
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_EQ(pane.menuData(menu), (QStringList{"View signature details", "View certificate details", "—", "Delete"}));
    // An open popup would go on taking the input, so it is closed before the pane goes away.
    menu->close();
}

TEST(SignaturePane, RightClickKeepsTheSelectionItFallsInAndSelectsAnOtherRowAlone)
{
    ShownPane pane;
    pane.show();
    pane.click(0);
    pane.click(2, Qt::ControlModifier);
    QWidget* viewport = pane.list().tableView()->viewport();
    // The cases run in this order on one pane. Row 2 lies in the selection {0, 2}, which stays and
    // offers what works on several rows, Delete. Row 1 lies outside the selection the first case
    // left, so it replaces it and brings the full menu of a single row.
    const struct {
        int row;
        std::vector<int> selected;
        QStringList menu;
    } cases[] = {
        {2, {0, 2}, {"Delete"}},
        {1, {1}, {"View signature details", "View certificate details", "—", "Delete"}},
    };
    for (const auto& c : cases) {
        const QPoint point = pane.rowRect(c.row).center();
        // Sends the context menu event itself to the viewport, with the point twice: in the
        // viewport's coordinates to find the row, and on the screen to place the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &event);
        EXPECT_EQ(pane.list().selectedRows(), c.selected) << c.row;
        QMenu* menu = pane.shownMenu();
        ASSERT_TRUE(menu) << c.row;
        EXPECT_EQ(pane.menuData(menu), c.menu) << c.row;
        menu->close();
        // Lets the events left over from closing the menu run before the next case opens another.
        QApplication::processEvents();
    }
}

// Compares pixels of the drawn list, since the fill of a row is painted and can't be read from the
// model. Row 0 stays plain, row 1 is selected and row 2 is under the pointer, so one picture has
// all three looks.
TEST(SignaturePane, RowsFillTheirInsetBoxWhenSelectedOrHoveredOnly)
{
    ComponentLibrary::shared()->parserExcel(QString());
    ShownPane pane;
    pane.show();
    pane.list().selectIndexWithIndex(1);
    QWidget* viewport = pane.list().tableView()->viewport();
    const QPoint over = pane.rowRect(2).center();
    // A made-up hover puts row 2 under the pointer without moving the real one. The old position
    // of (-1, -1) lies outside the list, as for a pointer that has just come in.
    QHoverEvent hover(QEvent::HoverEnter, over, viewport->mapToGlobal(over), QPointF(-1, -1));
    QApplication::sendEvent(viewport, &hover);
    const QImage drawn = viewport->grab().toImage();
    // rgb() leaves out the alpha value, so colours are compared as they look on the opaque
    // picture.
    auto at = [&](int x, int y) { return drawn.pixelColor(x, y).rgb(); };

    const QColor selected = ZQNSignatureRowView::boxColor(true, false), hovered = ZQNSignatureRowView::boxColor(false, true);
    // With a clear fill the pixel checks below could not tell the rows apart, so the test stops
    // here if either colour is missing.
    ASSERT_GT(selected.alpha(), 0);
    ASSERT_GT(hovered.alpha(), 0);
    EXPECT_EQ(ZQNSignatureRowView::boxColor(false, false).alpha(), 0);
    EXPECT_EQ(ZQNSignatureRowView::boxColor(true, true), selected) << "a selected row keeps its fill under the pointer";

    // Left of the box, and in the 4 points under it, every row shows the list's background:
    // no system selection across the row.
    const QRgb background = at(pane.rowRect(0).left() + 4, pane.rowRect(0).center().y());
    // One sample from inside each row's box, compared once the loop has taken all three.
    QRgb inside[3];
    for (int row = 0; row < 3; ++row) {
        const QRect bounds = pane.rowRect(row);
        const QRect box = ZQNSignatureRowView::boxRect(bounds);
        // The box keeps 16 points free at the left and right and 4 at the bottom: in a row 260
        // wide it starts at 16 and is 260 - 16 - 16 = 228 wide.
        EXPECT_EQ(box, bounds.adjusted(16, 0, -16, -4));
        // 8 points in is the middle of the 16-point margin, outside the box.
        EXPECT_EQ(at(bounds.left() + 8, bounds.center().y()), background) << row;
        // The box ends 4 points above the row's last line, so one point above that line lies in
        // the gap under the box, although the sample's x is within the box.
        EXPECT_EQ(at(box.left() + 6, bounds.bottom() - 1), background) << row;
        inside[row] = at(box.left() + 4, box.center().y());
    }
    EXPECT_EQ(inside[0], background) << "a plain row's box is clear";
    EXPECT_NE(inside[1], background) << "the selected row's box";
    EXPECT_NE(inside[2], background) << "the hovered row's box";
    // Selected and hovered must also differ from each other, not just from the background.
    EXPECT_NE(inside[1], inside[2]);
}

// Checks the identifiers and the menu built from them against one list, so the two can't drift
// apart.
TEST(SignaturePane, MenuItemsFollowTheSelection)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    const auto good = sigapp::signedPdf(dir, "good.pdf");
    std::vector<std::shared_ptr<TPDFDocument>> keep;
    SignaturePane pane;
    pane.open(good);
    pane.view.setSignatures(signaturesOf({good, good}, keep));
    pane.list().reloadData();

    // The signed document of a signing request offers only to look at a signature.
    const struct {
        bool signTask;
        std::vector<int> rows;
        // In the order of the menu, with the dash for the separator; an empty list stands for a
        // menu without items.
        QStringList identifiers;
    } cases[] = {
        {false, {0}, {"View signature details", "View certificate details", "—", "Delete"}},
        {false, {0, 1}, {"Delete"}},
        {false, {}, {}},
        {true, {0}, {"View signature details", "View certificate details"}},
        {true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signTask ? "signing request" : "document");
        pane.list().setIsSignTask(c.signTask);
        // The rows are added below with Select, which keeps what is already selected, so the
        // selection of the case before has to go first.
        pane.list().tableView()->clearSelection();
        for (int row : c.rows)
            pane.list().tableView()->selectionModel()->select(pane.list().tableView()->model()->index(row, 0),
                                                                QItemSelectionModel::Select);
        EXPECT_EQ(pane.list().menuIdentifiers(), c.identifiers) << c.rows.size() << " rows";
        // Made without a parent, the menu belongs to the caller, and the unique_ptr deletes it at
        // the end of the case.
        std::unique_ptr<QMenu> menu(pane.list().makeMenu(nullptr));
        QStringList data;
        for (QAction* action : menu->actions())
            data << (action->isSeparator() ? QStringLiteral("—") : action->data().toString());
        EXPECT_EQ(data, c.identifiers);
        // Items that don't apply are left out of the menu and not greyed out, so those that are
        // there can be used.
        for (QAction* action : menu->actions())
            EXPECT_TRUE(action->isEnabled());
    }
}

TEST(SignaturePane, DetailsOpenTheStatePanelOfTheSelectedSignature)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    SignaturePane pane;
    pane.open(sigapp::signedPdf(dir, "good.pdf"));
    pane.list().selectIndexWithIndex(0);
    pane.list().runMenuAction("View signature details");
    CDSignatureCertificateStateViewController* panel = pane.pane.signaturestateVC();
    ASSERT_TRUE(panel->signature);
    // The panel gets the row's own signature object, with the verdict it already has, and not a
    // copy or a new reading of the file.
    EXPECT_EQ(panel->signature, pane.list().dataSource()[0].signature);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->texts().imageName, "ZQNImageNameSigntureVerifySuccess");
    // Its "Signature Properties" opens the certificate viewer on the signer's chain.
    ASSERT_TRUE(panel->signPropertiesButton()->isVisibleTo(panel));
    // This viewer belongs to the state panel, which is why it is reached through the panel here
    // and closed before it.
    panel->signPropertiesButton()->click();
    ASSERT_TRUE(panel->certificateViewer());
    EXPECT_EQ(panel->certificateViewer()->chainModel()->rowCount(), 3);
    // The page view is handed on from the pane through the panel to the viewer.
    EXPECT_EQ(panel->certificateViewer()->pdfListView, &pane.view);
    panel->certificateViewer()->closeButton()->click();
    panel->closeButton()->click();
    EXPECT_FALSE(panel->isVisible());

    // "View certificate details" opens the viewer straight away.
    pane.list().runMenuAction("View certificate details");
    // This one belongs to the pane, not to the state panel, which is closed by now. It shows the
    // same chain of three rows for the same signature.
    ASSERT_TRUE(pane.pane.certificateVC());
    EXPECT_EQ(pane.pane.certificateVC()->chainModel()->rowCount(), 3);
    EXPECT_EQ(pane.pane.certificateVC()->signature, pane.list().dataSource()[0].signature);
    pane.pane.certificateVC()->closeButton()->click();
}

TEST(SignaturePane, DeletionAsksFirstAndRemovesTheSignature)
{
    const struct {
        const char* name;
        int answer;  // the index of the button pressed
        bool removed;
    } cases[] = {{"cancel", 1, false}, {"delete", 0, true}};
    for (const auto& c : cases) {
        // A deletion changes the open document, so each case signs its own file and starts with a
        // new pane.
        FixtureFolder dir;
        sigapp::trustOnly({"good.pem"});
        SignaturePane pane;
        pane.open(sigapp::signedPdf(dir, "good.pdf"));
        int posted = 0;
        // Counts the notices posted about this page view. A tab answers such a notice by verifying
        // again, so one must come with a removal and none with a cancelled question.
        auto token = orlo::NotificationCenter::defaultCenter().addObserver(
            kSignatureTrustCerDidChangeNotification, &pane.view, [&](const orlo::Notification&) { ++posted; });
        pane.prompts->alertAnswer = c.answer;
        pane.list().selectIndexWithIndex(0);
        pane.list().runMenuAction("Delete");
        // The question is asked once whatever the answer will be; the answer decides only what
        // follows.
        ASSERT_EQ(pane.prompts->alerts.size(), 1) << c.name;
        EXPECT_EQ(pane.prompts->alerts[0].message, "Do you want to delete Signature?");
        // The field outlives the deletion in both cases. What goes is the signature in it, which
        // is why the field is looked up by name and then asked for its signature.
        const auto field = sigapp::fieldNamed(pane.document, "Approval");
        ASSERT_TRUE(field);
        EXPECT_EQ(!field->signature(), c.removed) << c.name;
        EXPECT_EQ(posted, c.removed ? 1 : 0) << c.name;
        EXPECT_EQ(pane.list().dataSource().size(), c.removed ? 0u : 1u) << c.name;
    }
}

// The gate comes before the question: the confirmation appears only after the password was
// accepted, so the cases without owner rights record no alert at all.
TEST(SignaturePane, RestrictedDocumentAsksForTheOwnerPasswordOnce)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    const auto signedFile = sigapp::signedPdf(dir, "good.pdf");
    // Encrypting rewrites the file after it was signed. The test needs only the row of the
    // signature and does not look at its verdict.
    restrictedCopy(signedFile, dir.file("restricted.pdf"));

    const struct {
        const char* name;
        int result;
        const char* password;
        int alerts;  // the confirmation when the password gave owner rights
        bool removed;
    } cases[] = {
        {"right", 0, "owner", 1, true},
        {"cancelled", 1, "", 0, false},
        {"wrong", 0, "wrong", 0, false},
    };
    for (const auto& c : cases) {
        SignaturePane pane;
        pane.passwordResult = c.result;
        pane.typedPassword = c.password;
        // Agrees to the deletion in every case, so when the signature stays it is the password
        // that kept it and not the answer.
        pane.prompts->alertAnswer = 0;
        pane.open(dir.file("restricted.pdf"));
        // Makes sure that the copy really is restricted; otherwise no password would be asked for
        // and the case would test nothing.
        ASSERT_FALSE(pane.document->allowsDocumentChanges());
        ASSERT_EQ(pane.list().dataSource().size(), 1u);
        pane.list().selectIndexWithIndex(0);
        pane.list().deleteSignatureAction();
        // The prompt may come after deleteSignatureAction() has returned, so the count is waited
        // for.
        EXPECT_TRUE(orlotest::becomes([&] { return pane.passwordPrompts; }, 1)) << c.name;
        // Gives a second prompt or a late alert the time to turn up before the exact counts are
        // checked.
        QTest::qWait(50);
        EXPECT_EQ(pane.passwordPrompts, 1) << c.name;
        EXPECT_EQ(pane.prompts->alerts.size(), c.alerts) << c.name;
        EXPECT_EQ(pane.list().dataSource().empty(), c.removed) << c.name;
    }
}

TEST(SignaturePane, StillRestrictedAfterTheUnlockTellsOnceInsteadOfAskingAgain)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    const auto signedFile = sigapp::signedPdf(dir, "good.pdf");
    restrictedCopy(signedFile, dir.file("restricted.pdf"));
    SignaturePane pane;
    pane.open(dir.file("restricted.pdf"));
    // The file on disk is replaced by an unencrypted one: the gate answers yes without a
    // password, and the open document stays restricted.
    std::filesystem::copy_file(signedFile, dir.file("restricted.pdf"), std::filesystem::copy_options::overwrite_existing);
    // Would confirm a deletion if the question came up, so the row that stays at the end is not
    // owed to a refusal.
    pane.prompts->alertAnswer = 0;
    pane.list().selectIndexWithIndex(0);
    pane.list().deleteSignatureAction();
    // The test is about things that do not happen, which leaves nothing to wait for but a fixed
    // time.
    QTest::qWait(100);
    EXPECT_EQ(pane.passwordPrompts, 0);
    // The single alert is the notice that changes are not allowed, not the question whether to
    // delete.
    ASSERT_EQ(pane.prompts->alerts.size(), 1);
    EXPECT_EQ(pane.prompts->alerts[0].message, "This document does not allow changes.");
    EXPECT_EQ(pane.list().dataSource().size(), 1u);
}

TEST(SignatureFieldNames, NewNamesAvoidEveryFieldOfTheDocument)
{
    FixtureFolder dir;
    auto document = TPDFDocument::createWithURL(qpath(sigapp::formPdf(dir, "form.pdf", 2)));
    ASSERT_TRUE(document);
    // Without a page there is no document to search, and the plain stem comes back without a
    // number.
    EXPECT_EQ(SignatureWidgetTools::getValidNameInPage(nullptr), "Signature");
    auto first = sigapp::fieldNamed(document, "Approval");
    ASSERT_TRUE(first);
    // Takes the first number on page 0, so that the next free name, asked for from the other page,
    // shows whether the whole document is searched.
    first->setFieldName("Signature1");
    // The second page has no field of its own; its new field must not be "Signature1" again.
    EXPECT_EQ(SignatureWidgetTools::getValidNameInPage(document->pageAtIndex(1)), "Signature2");
    // With "Signature1" and "Signature2" both taken the count goes on to 3, now asked for from the
    // page that holds the fields.
    sigapp::fieldNamed(document, "Second")->setFieldName("Signature2");
    EXPECT_EQ(SignatureWidgetTools::getValidNameInPage(document->pageAtIndex(0)), "Signature3");

    // A dot in a full field name separates a field from its parents, and the parents' names are
    // taken too: "A.b.c" also takes "A" and "A.b", listed after the full name from the top down.
    // So a new field can't be named "Signature3" while there is a "Signature3.a". Other spellings,
    // in case or with a space, are kept as they are.
    const struct {
        QStringList names;
        QStringList taken;
    } cases[] = {
        {{"Signature3.a"}, {"Signature3.a", "Signature3"}},
        {{"A.b.c"}, {"A.b.c", "A", "A.b"}},
        {{"signature1", "Signature 1"}, {"signature1", "Signature 1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignatureWidgetTools::takenFieldNames(c.names), c.taken);
}

namespace {

// The field's dictionary, its signature value and the form's field list of a saved copy, as
// qpdf prints them.
QJsonObject fieldObjects(const std::shared_ptr<TPDFDocument>& document, const std::filesystem::path& copy)
{
    // EXPECT and not ASSERT, because this function returns a value.
    EXPECT_TRUE(document->writeCopyToURL(qpath(copy)));
    const auto json = orlo::test::runTool({"qpdf", "--json=2", "--json-key=qpdf", copy.string()});
    // In version 2 of qpdf's JSON the "qpdf" entry is an array with a header first and the map of
    // objects second, hence at(1).
    const QJsonObject objects =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).object().value("qpdf").toArray().at(1).toObject();
    // A reference is followed to its object.
    const auto resolved = [&](const QJsonValue& value) {
        // qpdf writes a reference as a string such as "12 0 R" and keeps the object under the key
        // "obj:12 0 R". A value written in place is no string here and is returned as it is.
        return value.isString() ? objects.value("obj:" + value.toString()).toObject().value("value") : value;
    };
    QJsonObject picked;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject dict = it.value().toObject().value("value").toObject();
        // "u:" is the mark qpdf's JSON puts before a text string, so this finds the field named
        // Approval.
        if (dict.value("/T").toString() == "u:Approval") {
            // A drawn appearance is a new object each time; that there is one counts.
            QJsonObject field = dict;
            if (field.contains("/AP"))
                field.insert("/AP", true);
            picked.insert("field", field);
            // If the field has no /V the value is undefined, and inserting that into a QJsonObject
            // leaves the key out. Callers then read an empty object, in which there is no
            // /Contents.
            picked.insert("value", resolved(dict.value("/V")));
        }
        // The catalog names the form, either in place or by reference; resolving it makes both
        // cases comparable.
        if (dict.contains("/AcroForm"))
            picked.insert("form", resolved(dict.value("/AcroForm")));
    }
    return picked;
}

}  // namespace

// Compares what is written to a file and not what the objects in memory say: a saved copy before
// the deletion, after it, after undo and after redo.
TEST(SignaturePane, UndoPutsTheSignatureBackAndRedoRemovesItAgain)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    SignaturePane pane;
    pane.open(sigapp::signedPdf(dir, "good.pdf"));
    const QJsonObject before = fieldObjects(pane.document, dir.file("before.pdf"));
    ASSERT_TRUE(before.contains("field"));
    ASSERT_TRUE(before.value("value").toObject().contains("/Contents"));

    int posted = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        kSignatureTrustCerDidChangeNotification, &pane.view, [&](const orlo::Notification&) { ++posted; });
    pane.prompts->alertAnswer = 0;
    pane.list().selectIndexWithIndex(0);
    pane.list().deleteSignatureAction();
    // Ends the undo group here, so that the deletion is a finished step of its own before undo()
    // is called.
    pane.view.undoManager().closeEventGroupNow();
    const QJsonObject removed = fieldObjects(pane.document, dir.file("removed.pdf"));
    EXPECT_FALSE(removed.value("value").toObject().contains("/Contents"));
    // The deletion changes the form's own dictionary as well as the field, so undo has to put back
    // both.
    EXPECT_NE(removed.value("form"), before.value("form"));
    ASSERT_TRUE(pane.view.undoManager().canUndo());

    ASSERT_TRUE(pane.view.undoManager().undo());
    EXPECT_EQ(fieldObjects(pane.document, dir.file("undone.pdf")), before);
    EXPECT_TRUE(sigapp::fieldNamed(pane.document, "Approval")->signature());
    // The restored signature verifies as before.
    const auto again = verified(pane.document);
    // Takes the first entry that has signers, since a field without a signature has none and no
    // verdict to check.
    const auto restored = std::find_if(again.begin(), again.end(), [](const auto& s) { return !s->signers().empty(); });
    ASSERT_NE(restored, again.end());
    EXPECT_EQ(signatureStateOf(*restored), CPromptDignSignaturesStateTrusted);

    ASSERT_TRUE(pane.view.undoManager().redo());
    EXPECT_EQ(fieldObjects(pane.document, dir.file("redone.pdf")), removed);
    // Saving the copies and verifying by hand in between post nothing, so the three notices are
    // one for each of the changes.
    EXPECT_EQ(posted, 3) << "removal, undo and redo each start a verification";
}

TEST(SignaturePane, NothingRemovedRegistersNoUndoStep)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    SignaturePane pane;
    pane.open(sigapp::signedPdf(dir, "good.pdf"));
    // Holds the signature by itself, because its row is gone after the first removal and the
    // second call still needs it.
    const auto signature = pane.list().dataSource().at(0).signature;
    // Calls the handler directly, past the question and the password gate. It returns whether a
    // signature was removed.
    EXPECT_TRUE(pane.list().handdler().removeSignature(signature));
    pane.view.undoManager().closeEventGroupNow();
    // The field holds no signature any more: a second removal changes nothing.
    EXPECT_FALSE(pane.list().handdler().removeSignature(signature));
    // The group is closed after the call that changed nothing too, so an empty step would be on
    // the stack by now and leave canUndo() true after the single undo below.
    pane.view.undoManager().closeEventGroupNow();
    ASSERT_TRUE(pane.view.undoManager().undo());
    EXPECT_FALSE(pane.view.undoManager().canUndo()) << "one step, for the one removal";
}

TEST(SignatureTab, VerifiesAfterSetUpAndAfterATrustChangeAndAnswersSignatureFields)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    withoutConsole();
    auto prompts = std::make_shared<PromptScript>();
    orlo::DocumentController::shared().setPrompts(prompts);
    ZQMainViewController tab;
    ASSERT_TRUE(showInTab(tab, qpath(sigapp::signedPdf(dir, "good.pdf"))));
    TPDFListView& view = *tab.listView();
    // The first verification starts from setting up the tab; the test asks for none. It ends some
    // time later, hence the wait of up to five seconds.
    ASSERT_TRUE(orlotest::becomes([&] { return tab.signatureVerificationCount(); }, 1, 5000));
    const auto signedOne = std::find_if(view.signatures().begin(), view.signatures().end(),
                                        [](const auto& s) { return !s->signers().empty(); });
    ASSERT_NE(signedOne, view.signatures().end());
    EXPECT_EQ(signatureStateOf(*signedOne), CPromptDignSignaturesStateTrusted);

    // Another view's notice is not this tab's.
    TPDFListView other;
    // Goes out before the notice for the tab's own view. If the tab took it as well, the count
    // would pass 2 during the wait that follows.
    orlo::NotificationCenter::defaultCenter().post(kSignatureTrustCerDidChangeNotification, &other);
    orlo::NotificationCenter::defaultCenter().post(kSignatureTrustCerDidChangeNotification, &view);
    EXPECT_TRUE(orlotest::becomes([&] { return tab.signatureVerificationCount(); }, 2, 5000));
    // The count has just reached 2; this leaves time for a third verification to show up if one
    // was started.
    QTest::qWait(100);
    EXPECT_EQ(tab.signatureVerificationCount(), 2);

    // A signed field shows its state panel; an unsigned one opens the digital-ID wizard.
    tab.PDFListViewEditAnnotation(&view, sigapp::fieldNamed(view.document(), "Approval"));
    ASSERT_TRUE(tab.signatureStatePanel());
    EXPECT_TRUE(tab.signatureStatePanel()->isVisible());
    EXPECT_EQ(tab.signatureStatePanel()->texts().imageName, "ZQNImageNameSigntureVerifySuccess");
    EXPECT_FALSE(sheetOn(tab));
    tab.signatureStatePanel()->closeButton()->click();
    EXPECT_FALSE(tab.signatureStatePanel()->isVisible());
    tab.PDFListViewEditAnnotation(&view, sigapp::fieldNamed(view.document(), "Second"));
    // The wizard comes up after the call has returned, so it gets up to three seconds.
    EXPECT_TRUE(sheetOn(tab, 3000));
}

// A signing request's signed document: its pane takes one row at a time, deletes nothing, not
// even on the Delete key, and its close button reaches the sidebar's owner.
TEST(SignatureTab, ASigningRequestsDocumentShowsItsSignaturesToLookAt)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    const auto good = sigapp::signedPdf(dir, "good.pdf");
    SignaturePane shown;
    shown.open(good);
    std::vector<std::shared_ptr<TPDFDocument>> keep;
    // Two rows, so that there is something to select together and the limit to one row can be
    // seen.
    shown.view.setSignatures(signaturesOf({good, good}, keep));
    struct Owner : ZQNLeftSideViewControllerDelegate {
        int closed = 0;
        void leftSideViewControllerSignatureListDidClose(ZQNLeftSideViewController*) override { ++closed; }
    } owner;
    // The sidebar works on the page view's own undo manager, so both share one history.
    ZQNLeftSideViewController left(shown.document, &shown.view.undoManager());
    left.leftSideViewDelegate = &owner;
    left.pdfView = &shown.view;
    // Set before showPaneForLeftsideType(), which passes it on to the pane.
    left.isSignTaskDocument = true;
    left.leftsideType = ZQPDFSidebarType::signature;
    left.resize(300, 500);
    left.show();
    left.showPaneForLeftsideType();
    ZQNSignatureListView& list = *left.signatureViewC()->signatureListView();
    ASSERT_EQ(list.dataSource().size(), 2u);
    EXPECT_TRUE(list.isSignTask());
    ASSERT_TRUE(list.closeButton()->isVisible());

    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QListView* table = list.tableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(table->model()->index(row, 0)).center());
    };
    click(0, Qt::NoModifier);
    click(1, Qt::ControlModifier);
    // In an ordinary pane a click with Control would give {0, 1}. Here it moves the selection to
    // row 1.
    EXPECT_EQ(list.selectedRows(), (std::vector<int>{1}));
    // Tries both ways to delete. The menu does not offer Delete here, but runMenuAction() can
    // still be called with its identifier and has to refuse by itself.
    QTest::keyClick(list.tableView(), Qt::Key_Delete);
    list.runMenuAction(ZQNSignatureListView::kDelete);
    EXPECT_TRUE(shown.prompts->alerts.isEmpty()) << "no question to delete";
    EXPECT_TRUE(shown.document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}).size() == 1u);
    EXPECT_EQ(list.dataSource().size(), 2u);

    // The click travels from the list through the sidebar to its delegate, which counts it.
    list.closeButton()->click();
    EXPECT_EQ(owner.closed, 1);
    // An ordinary document's pane has no close button.
    left.isSignTaskDocument = false;
    // Showing the pane again carries the new mode into the same pane, so `list` stays valid and
    // loses both the button and the mode.
    left.showPaneForLeftsideType();
    EXPECT_FALSE(list.closeButton()->isVisible());
    EXPECT_FALSE(list.isSignTask());
}

TEST(SignatureTab, TheSidebarStripShowsTheSignaturePane)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    SignaturePane shown;
    shown.open(sigapp::signedPdf(dir, "good.pdf"));
    EXPECT_TRUE(ZQNLeftSideViewController::hostsPane(ZQPDFSidebarType::signature));
    ZQNLeftSideViewController left(shown.document, &shown.view.undoManager());
    left.pdfView = &shown.view;
    left.leftsideType = ZQPDFSidebarType::signature;
    left.showPaneForLeftsideType();
    // The strip's box is a stack of panes; the one on top has to be the signature pane that
    // signatureViewC() returns.
    auto* pane = qobject_cast<ZQNSignatureListViewController*>(left.bottomBox()->currentWidget());
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane, left.signatureViewC());
    // Nobody called reloadData(): showing the pane was enough to read the view's signature.
    EXPECT_EQ(pane->signatureListView()->dataSource().size(), 1u);
    // A reload of the sidebar reads the page view's list again.
    shown.view.setSignatures({});
    // The view's list was emptied just before, and the pane learns of it through this call.
    left.reloadIfData();
    EXPECT_TRUE(pane->signatureListView()->dataSource().empty());
}

// Opened, a signed document shows the signature banner once its signatures were verified, off
// the GUI thread, after it loaded: valid, changed after signing, or broken; a document without a
// signature shows none. The banner's button opens the signatures pane.
TEST(SignatureTab, TheBannerTellsASignedDocumentsVerdictOnOpening)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    withoutConsole();
    auto prompts = std::make_shared<PromptScript>();
    orlo::DocumentController::shared().setPrompts(prompts);
    const auto good = sigapp::signedPdf(dir, "good.pdf");
    // The annotation is added after the signing, so the signature no longer speaks for the whole
    // document, though the signed bytes are unchanged. That gives a warning and not an error.
    const auto noted = sigapp::annotatedAfterSigning(dir, good, "noted.pdf");
    const struct {
        const char* name;
        std::filesystem::path file;
        bool shown;
        // The banner's verdict: 2 for valid, 1 for unknown, 0 for invalid. In the case without a
        // signature it is not looked at, because the loop goes on before.
        int type;
        QString message;
        ComponentMessageType kind;
    } cases[] = {
        {"valid", good, true, 2, "1 signature is valid.", ComponentMessageType::success},
        {"annotation added after signing", noted, true, 1, "1 signature is unknown.", ComponentMessageType::warning},
        {"signed byte changed", sigapp::tamperedPdf(dir, "tampered.pdf"), true, 0, "1 signature is invalid.",
         ComponentMessageType::error},
        {"no signature", sigapp::formPdf(dir, "form.pdf"), false, 0, "", ComponentMessageType::info},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tab for each file, so its verification count starts from nothing and no banner is
        // left from the case before.
        ZQMainViewController tab;
        ASSERT_TRUE(showInTab(tab, qpath(c.file)));
        // Tells the tab that its document has loaded, the point from which it may show banners;
        // the test makes this call itself.
        tab.PDFViewDocumentDidLoaded();
        // A document without signatures counts a verification too. Its missing banner is therefore
        // checked after the tab has reached its verdict, not merely before.
        ASSERT_TRUE(orlotest::becomes([&] { return tab.signatureVerificationCount(); }, 1, 5000));
        ZQNAlertTipViewController* banners = tab.alertTipViewController();
        ASSERT_TRUE(banners);
        EXPECT_EQ(banners->shownAlerts().contains(banners->digitalComponentAlert), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(banners->type, c.type);
        const auto record = banners->digitalComponentAlert->properties();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->subTitle.value_or(""), c.message);
        EXPECT_EQ(record->messageType, c.kind);
        // Stands for a press on the banner's button; the sidebar must then have the signatures
        // pane as its type.
        banners->componentAlertDidButtonClick(banners->digitalComponentAlert, 1);
        EXPECT_EQ(tab.pdfSideBarType(), int64_t(ZQPDFSidebarType::signature));
    }
    // The controller is shared by the process, so the script of this test is taken out of it
    // again.
    orlo::DocumentController::shared().setPrompts(nullptr);
}

// A field placed with the digital-signature tool takes the next free "SignatureN", never the
// author's name (that is the signer's); signed into a new file as an approval, it is taken off
// the tab again, which is then as it was.
TEST(SignatureTab, AFieldPlacedToSignHasAFreeNameAndSigningItIntoANewFileLeavesTheTabAsItWas)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    withoutConsole();
    auto prompts = std::make_shared<PromptScript>();
    orlo::DocumentController::shared().setPrompts(prompts);
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // Kept to be put back at the end. The author is set to a name of its own, so that a field
    // named after the author would be noticed.
    const QVariant author = settings.value(QStringLiteral("settingsAuthorKey"));
    settings.setValue(QStringLiteral("settingsAuthorKey"), QStringLiteral("root"));

    ZQMainViewController tab;
    ASSERT_TRUE(showInTab(tab, qpath(sigapp::formPdf(dir, "form.pdf"))));
    TPDFListView& view = *tab.listView();
    const auto page = view.document()->pageAtIndex(0);
    // Places a field at height y, so that two don't lie on each other, and closes the undo group,
    // which makes each placing a step of its own.
    const auto place = [&](double y) {
        auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(
            view.addFormAnnotationWithType(209, nullptr, page, QRectF(20, y, 150, 20)));
        view.undoManager().closeEventGroupNow();
        return field;
    };
    // Two terminal fields of one name would be one field: each new one has its own.
    const auto first = place(20);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->fieldName(), "Signature1");
    const auto second = place(60);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fieldName(), "Signature2");
    ASSERT_TRUE(view.undoManager().undo());
    // Two placings take two undos, and then the tab counts as unedited again.
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_FALSE(tab.needSaveDocument());
    QCoreApplication::processEvents();

    // The undone fields have freed their names, so this one is "Signature1" again, which the
    // checks on the signed file below rely on.
    const auto placed = place(20);
    ASSERT_TRUE(placed);
    ASSERT_TRUE(view.undoManager().canUndo()) << "placing it is an edit of the tab";
    // The path the scripted save panel answers with; without one it counts as cancelled.
    prompts->savePath = qpath(dir.file("signed.pdf"));
    tab.writeSignatureToWidget(placed, sigapp::digitalId(dir), "pw", TPDFSignatureConfig{}, false);
    ASSERT_TRUE(std::filesystem::exists(dir.file("signed.pdf")));
    const auto left = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    EXPECT_EQ(std::find(left.begin(), left.end(), placed), left.end()) << "the field is off the tab's page";
    EXPECT_FALSE(sigapp::fieldNamed(view.document(), "Signature1"));
    // The step is taken off the history and not merely undone: after a plain undo, redo could
    // bring the field back.
    EXPECT_FALSE(view.undoManager().canUndo());
    EXPECT_FALSE(view.undoManager().canRedo());
    EXPECT_FALSE(tab.needSaveDocument());
    EXPECT_FALSE(view.document()->isModified());
    // The new file holds the signed field under its name, and pdfsig finds it valid.
    auto copy = TPDFDocument::createWithURL(qpath(dir.file("signed.pdf")));
    int signedOnes = 0;
    for (const auto& signature : copy->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (!signature->signers().empty()) {
            // Counted as well as checked: without the count, a copy that has no signed field would
            // pass through the loop unnoticed.
            ++signedOnes;
            EXPECT_EQ(signature->fieldName(), "Signature1");
            EXPECT_FALSE(signature->isCertification());
        }
    EXPECT_EQ(signedOnes, 1);
    const auto verdicts = sigapp::pdfsigVerdicts(dir.file("signed.pdf"));
    // Exactly one signature that is valid and covers the whole file.
    EXPECT_EQ(std::count_if(verdicts.begin(), verdicts.end(), [](const auto& v) { return v.valid && v.whole; }), 1);
    // An approval carries no DocMDP reference, which only a certification named by the catalog may.
    EXPECT_EQ(sigapp::readBytes(dir.file("signed.pdf")).find("DocMDP"), std::string::npos);
    EXPECT_TRUE(orlo::test::qpdfCheck(dir.file("signed.pdf")));

    settings.setValue(QStringLiteral("settingsAuthorKey"), author);
    orlo::DocumentController::shared().setPrompts(nullptr);
}

// A signing abandoned, in the wizard or at the save panel, is no change: the field the tool
// placed for it goes again, with its undo step and the edited mark. A field of the file stays.
TEST(SignatureTab, AFieldPlacedToSignGoesAgainWhenTheSigningIsAbandoned)
{
    FixtureFolder dir;
    withoutConsole();
    auto prompts = std::make_shared<PromptScript>();
    orlo::DocumentController::shared().setPrompts(prompts);
    ZQMainViewController tab;
    ASSERT_TRUE(showInTab(tab, qpath(sigapp::formPdf(dir, "form.pdf"))));
    TPDFListView& view = *tab.listView();
    const auto page = view.document()->pageAtIndex(0);
    const QString id = sigapp::digitalId(dir);
    using Field = std::shared_ptr<TPDFSignatureWidgetAnnotation>;
    // Turns a way to leave the wizard into a complete case step: open the wizard for the field,
    // wait for it, leave it, and check that it is gone. `abandon` is captured by copy, since the
    // function passed in is a temporary that no longer exists when the step runs.
    const auto inWizard = [&](const std::function<void(QWidget*)>& abandon) {
        return [&, abandon](const Field& field) {
            tab.showDigitalSignWindow(field);
            QWidget* wizard = sheetOn(tab, 3000);
            ASSERT_TRUE(wizard);
            abandon(wizard);
            EXPECT_FALSE(sheetOn(tab));
        };
    };
    const auto cancel = inWizard([](QWidget* wizard) {
        const auto buttons = wizard->findChildren<QPushButton*>();
        // Looks for a button that is visible and labelled "Cancel", so that a hidden one of the
        // same name is not pressed.
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [](QPushButton* b) { return b->isVisible() && b->text() == "Cancel"; });
        ASSERT_NE(button, buttons.end());
        (*button)->click();
    });
    const auto closeWindow = inWizard([](QWidget* wizard) { wizard->close(); });
    const auto cancelSavePanel = [&](const Field& field) {
        // With no path the scripted save panel answers as if the user had cancelled it, so the
        // signing stops after the wizard's part is done.
        prompts->savePath.reset();
        tab.writeSignatureToWidget(field, id, "pw", TPDFSignatureConfig{}, false);
    };
    const struct {
        const char* name;
        bool placed;
        std::function<void(const Field&)> abandon;
    } cases[] = {
        {"placed, wizard cancelled", true, cancel},
        {"placed, wizard window closed", true, closeWindow},
        {"placed, save panel cancelled", true, cancelSavePanel},
        {"the file's own field, wizard cancelled", false, cancel},
        {"the file's own field, save panel cancelled", false, cancelSavePanel},
    };
    // All cases run on one tab, and each must leave it as it found it, because the next one starts
    // from there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file's own field, used as it is when the case places none.
        Field field = sigapp::fieldNamed(view.document(), "Approval");
        if (c.placed) {
            field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(
                view.addFormAnnotationWithType(209, nullptr, page, QRectF(20, 20, 150, 20)));
            view.undoManager().closeEventGroupNow();
            // Confirms that placing the field did leave an undo step and the edited mark;
            // otherwise their absence at the end would say nothing about the clean-up.
            ASSERT_TRUE(view.undoManager().canUndo());
            ASSERT_TRUE(view.document()->isModified());
        }
        ASSERT_TRUE(field);
        c.abandon(field);
        // Lets work that was put off until the event loop runs finish before the page is looked
        // at.
        QCoreApplication::processEvents();
        const auto left = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
        // The field is on the page exactly when it came with the file: a placed one must be gone,
        // the file's own one must still be there.
        EXPECT_EQ(std::find(left.begin(), left.end(), field) != left.end(), !c.placed);
        EXPECT_TRUE(sigapp::fieldNamed(view.document(), "Approval"));
        // "Signature1" is the name a placed field gets in this form, so it must not be found in
        // any of the cases.
        EXPECT_FALSE(sigapp::fieldNamed(view.document(), "Signature1"));
        EXPECT_FALSE(view.undoManager().canUndo());
        EXPECT_FALSE(view.undoManager().canRedo()) << "nothing puts the field back";
        EXPECT_FALSE(tab.needSaveDocument());
        EXPECT_FALSE(view.document()->isModified());
    }
    orlo::DocumentController::shared().setPrompts(nullptr);
}
