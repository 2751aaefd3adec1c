/*
 * Tests the whole link panel, ZQLinkViewController, against a real page view showing the links
 * fixture. A test selects links in the view, reloads the panel, and then acts through the panel's
 * own handlers for radios, typed text, tabs, pagination and the Go button. Results are read from
 * the panel's controls, from the link annotations and, after saving, from the PDF itself. Prompts,
 * opened addresses and delegate reports go to recorders, so no dialog appears and no address
 * leaves the test. The last test puts the panel into its host, ZQRightSideController, and checks
 * that reports are passed on.
 */
#include "LinkPanelTestSupport.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "navigation/ComponentEmpty.h"
#include "navigation/TPDFDestination.h"
#include "panels/link/ZQLinkPropertyController.h"
#include "panels/link/ZQLinkViewController.h"
#include "platform/NotificationCenter.h"
#include "document/ZQPropertyPanels.h"
#include "preferences/UserDefaults.h"
#include "toolbar/ZQRightSideController.h"

#include <gtest/gtest.h>

namespace {

using linktest::LinkFixture;

// Counts the two kinds of report separately: modes for a radio choosing a kind, updates for a
// change such as a newly picked page.
struct HostLog : QObject, ZQLinkViewControllerDelegate {
    int modes = 0, updates = 0;
    void zqLinkViewControllerDidUpdateMode(ZQLinkViewController*) override { ++modes; }
    void zqLinkViewControllerDidAnnotationUpdated(ZQLinkViewController*) override { ++updates; }
};

// Holds the panel with its recorders. The link settings are cleared before and after each test,
// because the kind chosen by one test is stored and would be the starting kind in the next.
class LinkPanel : public ::testing::Test, public LinkFixture {
protected:
    void SetUp() override { start(); }
    void TearDown() override
    {
        // The document controller is shared by the whole process and would otherwise keep this
        // test's prompts.
        orlo::DocumentController::shared().setPrompts(nullptr);
        clearSettings();
    }
    void start()
    {
        openLinks();
        orlo::DocumentController::shared().setPrompts(prompts);
        // Stands in for the system's opener: it records the address and reports success, so a test
        // can check what would have been opened.
        view.setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // The view asks this delegate before it opens an address of another scheme; its answer is
        // no until a test sets allow.
        view.setDelegate(question);
        // Created after openLinks(), which clears the stored settings, because a new panel takes
        // its starting kind from them.
        panel = std::make_unique<ZQLinkViewController>();
        panel->resize(280, 640);
        panel->pdfView = &view;
        panel->delegate = &host;
        panel->updatePDFViewCallback = [this] { ++viewUpdates; };
    }
    void select(std::vector<std::shared_ptr<TPDFAnnotation>> chosen)
    {
        // The selection is changed without telling a delegate, so the panel has to be reloaded
        // explicitly to follow it.
        view.updateActiveAnnotationsWithoutDelegate(chosen);
        panel->reloadData();
    }
    void select(linktest::Link which) { select({link(which)}); }
    // Replaces the whole text and then calls the change handler directly, as an edit in the field
    // would. The handler is what carries the text on to the link.
    static void type(ZQLinkAddressView* address, const QString& text)
    {
        address->inputTextarea->properties()->text = text;
        address->componentTextareaTextDidChange(address->inputTextarea);
    }
    QStringList alertMessages() const
    {
        QStringList shown;
        for (const auto& alert : prompts->alerts)
            shown.append(alert.message);
        return shown;
    }
    // Gives an empty string when the button has no text at all.
    QString goText() const { return panel->goButton->properties()->buttonText.value_or(QString()); }
    bool goEnabled() const { return !panel->goButton->properties()->isDisabled; }
    // The checked states in the fixed order page, web, e-mail. Comparing all three also catches
    // two radios being checked at once.
    std::vector<bool> radios() const
    {
        std::vector<bool> checked;
        for (ComponentRadio* r : {panel->pageCheckBox, panel->webCheckBox, panel->emailCheckBox})
            checked.push_back(r->properties()->checkboxType == componentCheckboxType::selected);
        return checked;
    }

    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    std::shared_ptr<linktest::OpenQuestion> question = std::make_shared<linktest::OpenQuestion>();
    QList<QUrl> opened;
    HostLog host;
    int viewUpdates = 0;
    // Declared last and so destroyed first, before the host log and the inherited view it points
    // to.
    std::unique_ptr<ZQLinkViewController> panel;
};

TEST_F(LinkPanel, TheKindShownFollowsEachLinksTarget)
{
    struct Case {
        linktest::Link link;
        PDFLinkType kind;
        QString email, web;
    };
    const Case cases[] = {
        {linktest::pageLink, PDFLinkType::page, "", ""},
        {linktest::webLink, PDFLinkType::web, "", "https://example.org/a"},
        {linktest::mailLink, PDFLinkType::email, "someone@example.org", ""},
        // A link with a destination and an address is shown by its address.
        {linktest::bothLink, PDFLinkType::web, "", "https://both.example"},
        // One with neither keeps the kind shown.
        {linktest::emptyLink, PDFLinkType::web, "", ""},
    };
    // The order of the cases matters: the link without a target comes right after one shown as
    // web, so web is the kind it has to keep, while its text area must be empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.link));
        select(c.link);
        EXPECT_EQ(panel->pdfLinkType(), c.kind);
        EXPECT_EQ(panel->current_Annotation, link(c.link));
        EXPECT_EQ(radios(), (std::vector<bool>{c.kind == PDFLinkType::page, c.kind == PDFLinkType::web,
                                               c.kind == PDFLinkType::email}));
        EXPECT_EQ(panel->linkPageView->isHidden(), c.kind != PDFLinkType::page);
        EXPECT_EQ(panel->linkWebView->isHidden(), c.kind != PDFLinkType::web);
        EXPECT_EQ(panel->linkEmailView->isHidden(), c.kind != PDFLinkType::email);
        EXPECT_EQ(panel->linkEmailView->text(), c.email);
        EXPECT_EQ(panel->linkWebView->text(), c.web);
        // The position has to match the layout table for the kind, since the radios move as the
        // area of the chosen kind opens between them.
        EXPECT_EQ(panel->webCheckBoxTopConst, ZQLinkViewController::kindLayout(c.kind).webTop);
        EXPECT_FALSE(panel->actionBGView->isHidden());
        EXPECT_FALSE(panel->emptyContendView->isVisibleTo(panel.get()));
    }
}

TEST_F(LinkPanel, NoLinkShowsTheEmptyStateAndANewLinkStartsWithTheStoredKind)
{
    // The explicit type selects the overload for a list; a bare pair of braces would be ambiguous
    // to read and to resolve.
    select(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    EXPECT_TRUE(panel->emptyContendView->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->actionBGView->isHidden());
    EXPECT_FALSE(panel->current_Annotation);
    EXPECT_EQ(panel->emptyContendView->properties()->text, "Link");

    // A radio without a link still stores the kind and tells the host.
    panel->typeCheckboxAction(panel->emailCheckBox);
    // The kind is stored as a number; this file sees 1 for web and 2 for e-mail.
    EXPECT_EQ(userDefaultsInt("CLinkNoteTypeKey"), 2);
    EXPECT_EQ(host.modes, 1);

    // A second panel built after the choice shows that the kind comes from the settings and not
    // from the first panel. The link selected next has no target, so reloading gives no reason to
    // leave e-mail.
    ZQLinkViewController fresh;
    EXPECT_EQ(fresh.pdfLinkType(), PDFLinkType::email);
    fresh.pdfView = &view;
    view.updateActiveAnnotationsWithoutDelegate({link(linktest::emptyLink)});
    fresh.reloadData();
    EXPECT_EQ(fresh.pdfLinkType(), PDFLinkType::email);
}

TEST_F(LinkPanel, TypedTextsStayForTheSameLinkAndGoForAnother)
{
    select(linktest::emptyLink);
    panel->typeCheckboxAction(panel->emailCheckBox);
    type(panel->linkEmailView, "ann@");
    // Selecting the same link again runs a full reload, which must not wipe a half-typed address.
    select(linktest::emptyLink);
    EXPECT_EQ(panel->linkEmailView->text(), "ann@");
    // A web address shows in the form the link stores.
    panel->typeCheckboxAction(panel->webCheckBox);
    type(panel->linkWebView, "exam");
    select(linktest::emptyLink);
    // The typed "exam" was stored on the link with a scheme added, and the reload shows that
    // stored form.
    EXPECT_EQ(panel->linkWebView->text(), "https://exam");
    select(linktest::pageLink);
    // Both areas are emptied, not only the visible one, so no text from the previous link can end
    // up on this one.
    EXPECT_EQ(panel->linkWebView->text(), "");
    EXPECT_EQ(panel->linkEmailView->text(), "");
}

TEST_F(LinkPanel, TheRadiosRewriteTheTarget)
{
    // Kept in a variable because every radio below rewrites this same annotation.
    const auto target = link(linktest::pageLink);
    select(linktest::pageLink);
    // The web kind with an empty area: no destination and no address.
    panel->typeCheckboxAction(panel->webCheckBox);
    EXPECT_FALSE(target->destination());
    EXPECT_EQ(target->URL(), std::nullopt);
    EXPECT_EQ(userDefaultsInt("CLinkNoteTypeKey"), 1);
    // The e-mail kind with an empty area stores no "mailto:".
    panel->typeCheckboxAction(panel->emailCheckBox);
    EXPECT_EQ(target->URL(), std::nullopt);
    type(panel->linkEmailView, "a@b.org");
    // Choosing the kind that is already chosen writes the target again from the typed text, and it
    // counts as a mode report too.
    panel->typeCheckboxAction(panel->emailCheckBox);
    EXPECT_EQ(target->URL(), "mailto:a@b.org");
    // Back to a page: the page chosen in the page view, at its top left.
    panel->typeCheckboxAction(panel->pageCheckBox);
    EXPECT_EQ(target->URL(), std::nullopt);
    ASSERT_TRUE(target->destination());
    // The page view still holds page 2, chosen when the link was first shown, although the
    // destination itself was removed in between. Page 2 is index 1 and 400 points high, hence the
    // point (0, 400).
    EXPECT_EQ(document->indexForPage(target->destination()->page()), 1u);
    EXPECT_EQ(target->destination()->point(), QPointF(0, 400));
    // One report for each radio call so far: web, e-mail, e-mail again and page.
    EXPECT_EQ(host.modes, 4);

    // Before any page was chosen the link is left without a destination.
    panel->linkPageView->choosedIndex = 0;
    panel->typeCheckboxAction(panel->pageCheckBox);
    EXPECT_FALSE(target->destination());
    EXPECT_EQ(target->URL(), std::nullopt);
}

TEST_F(LinkPanel, GoAndBackOnAPageLinkTwice)
{
    // Sets the page that Back has to return to.
    view.goToPageIndex(0, false);
    select(linktest::pageLink);
    EXPECT_EQ(goText(), "Go");
    EXPECT_TRUE(goEnabled());
    // The second round shows that Back fully resets the state: a leftover would make the next Go
    // behave as another Back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel->goButtonAction();
        EXPECT_EQ(view.currentPageIndex(), 1);
        EXPECT_EQ(goText(), "Back");
        panel->goButtonAction();
        EXPECT_EQ(view.currentPageIndex(), 0);
        EXPECT_EQ(goText(), "Go");
    }
    // Two rounds with one Go and one Back each make four calls of the callback.
    EXPECT_EQ(viewUpdates, 4);

    // The pop-up toolbar's visit turns the button to Back; showing another link turns it off.
    orlo::NotificationCenter::defaultCenter().post(ZQLinkTargets::kGoButtonStateChangeNotification);
    EXPECT_EQ(goText(), "Back");
    // The flag is kept for the view, not for the link, so it has to be cleared when another link
    // is shown. Otherwise the new link would start with Back.
    select(linktest::bothLink);
    EXPECT_FALSE(ZQLinkTargets::isLinkAnnotGo(&view));
}

TEST_F(LinkPanel, PickingAPageTellsTheHost)
{
    select(linktest::pageLink);
    ComponentPagination* pages = panel->linkPageView->paginationView;
    // Steps from page 2 to page 3, which is index 2 in the document.
    pages->buttonClicked(pages->arrowRightItem);
    EXPECT_EQ(host.updates, 1);
    EXPECT_EQ(document->indexForPage(link(linktest::pageLink)->destination()->page()), 2u);
}

TEST_F(LinkPanel, TheWebGoButtonNeedsTextAndOpensOnlyGoodAddresses)
{
    select(linktest::emptyLink);
    panel->typeCheckboxAction(panel->webCheckBox);
    // The kind is web but its area is empty, so there is nothing to go to.
    EXPECT_FALSE(goEnabled());
    type(panel->linkWebView, " ");
    EXPECT_TRUE(goEnabled());  // spaces count as text

    // Nothing that makes an address: the alert, and nothing opens.
    panel->goButtonAction();
    // The check happens on the click, not while typing: the button was enabled, and the refusal
    // comes as an alert.
    EXPECT_EQ(alertMessages(), QStringList{"Invalid URL. Please try again."});
    EXPECT_EQ(prompts->alerts[0].style, orlo::AlertRequest::Style::Critical);
    EXPECT_EQ(prompts->alerts[0].buttons, QStringList{"OK"});
    EXPECT_TRUE(opened.isEmpty());

    type(panel->linkWebView, "example.org");
    panel->goButtonAction();
    ASSERT_EQ(opened.size(), 1);
    // The scheme is added to the typed text before the address is opened.
    EXPECT_EQ(opened[0].toString(), "https://example.org");
    // Still the one alert from the failed attempt above; the good address added none.
    EXPECT_EQ(prompts->alerts.size(), 1);
}

TEST_F(LinkPanel, AddressesOfOtherSchemesOpenOnlyAfterTheUserAgreed)
{
    select(linktest::webLink);
    type(panel->linkWebView, "smb://fileserver/share");
    ASSERT_EQ(link(linktest::webLink)->URL(), "smb://fileserver/share");
    panel->goButtonAction();
    // The first click asks and is refused, so nothing opens. The second asks again, because the
    // earlier answer is not remembered, and this time the address opens.
    ASSERT_EQ(question->asked.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
    question->allow = true;
    panel->goButtonAction();
    EXPECT_EQ(opened.size(), 1);
    // Web addresses are not asked about.
    type(panel->linkWebView, "https://example.org");
    panel->goButtonAction();
    // Both questions belong to the smb address; the third click opened the web address without
    // adding one.
    EXPECT_EQ(question->asked.size(), 2);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(LinkPanel, TheEmailGoChecksTheWholeAddress)
{
    select(linktest::mailLink);
    struct Case {
        const char* typed;
        bool opens;
    };
    // The first six cases probe the ending after the last dot: two, three and four letters pass,
    // while one letter, five letters or no dot at all fail. The last two contain a good address
    // inside a longer text, which must not be enough.
    const Case cases[] = {
        {"ann@example.io", true},   {"ann@example.com", true}, {"ann@example.info", true},
        {"ann@example.c", false},   {"ann@example.comms", false}, {"ann@example", false},
        {"two words@example.org", false}, {"ann@example.org trailing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both recorders are emptied for each case, so the counts below belong to that case alone.
        opened.clear();
        prompts->alerts.clear();
        type(panel->linkEmailView, QString::fromLatin1(c.typed));
        panel->goButtonAction();
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        EXPECT_EQ(alertMessages(), c.opens ? QStringList{} : QStringList{"Invalid Email. Please try again."});
        if (c.opens) {
            EXPECT_EQ(opened[0].toString(), QString("mailto:") + c.typed);
        }
    }
    // A good typed address whose stored form is no usable address opens nothing either.
    type(panel->linkEmailView, "ann@example.org");
    // Set after typing, since typing writes the link's address and would overwrite this one. The
    // text still passes the e-mail check, but "%zz" is not a valid percent escape, so the stored
    // address is refused.
    link(linktest::mailLink)->setURL(QStringLiteral("mailto:ann@example.org%zz"));
    opened.clear();
    prompts->alerts.clear();
    panel->goButtonAction();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(alertMessages(), QStringList{"Invalid Email. Please try again."});
}

TEST_F(LinkPanel, SeveralLinksShowTheAlignmentPanel)
{
    // With two links there is no single current link, so the tabs and the Go area give way to
    // alignment. Spacing links evenly needs at least three, which is why those buttons are
    // disabled here and enabled after the next selection.
    select({link(linktest::pageLink), link(linktest::webLink)});
    EXPECT_FALSE(panel->current_Annotation);
    EXPECT_TRUE(panel->multiController->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->tabsBGView->isHidden());
    EXPECT_TRUE(panel->actionBGView->isHidden());
    EXPECT_TRUE(panel->multiController->aligHorizontalXButton->properties()->isDisabled);
    select({link(linktest::pageLink), link(linktest::webLink), link(linktest::mailLink)});
    EXPECT_FALSE(panel->multiController->aligHorizontalXButton->properties()->isDisabled);
    EXPECT_FALSE(panel->multiController->aligVerticalYButton->properties()->isDisabled);

    const QRectF before = link(linktest::webLink)->bounds();
    panel->alignmentControllerDidClick(panel->multiController, 3);  // top
    EXPECT_EQ(viewUpdates, 1);
    // The fixture's links all have the same top edge, so aligning to the top must leave this one
    // where it was. The callback count shows that the action still ran.
    EXPECT_EQ(link(linktest::webLink)->bounds().top(), before.top());
}

TEST_F(LinkPanel, TheAppearanceTabEditsTheCurrentLink)
{
    select(linktest::webLink);
    // The tab states are set first, as a click would leave them, and then the handler is called to
    // switch the page.
    panel->settingProperty->state = ComponentState::normal;
    panel->appearanceProperty->state = ComponentState::pressed;
    panel->componentTabsDidSelected(panel->tabsView, panel->appearanceProperty);
    EXPECT_TRUE(panel->typeInfoView->isHidden());
    EXPECT_TRUE(panel->propertyController->isVisibleTo(panel.get()));
    // The appearance page has to receive the link as well as become visible, otherwise it would
    // edit nothing or an earlier link.
    EXPECT_EQ(panel->propertyController->linkAnnotation, link(linktest::webLink));
}

TEST_F(LinkPanel, SavedLinksReadBackWithTheirTargets)
{
    // Three links each change to another kind before a single save: none to web, web to e-mail and
    // e-mail to page. This also shows that selecting the next link doesn't undo the edit of the
    // one before.
    select(linktest::emptyLink);
    panel->typeCheckboxAction(panel->webCheckBox);
    type(panel->linkWebView, "example.org/x");
    select(linktest::webLink);
    panel->typeCheckboxAction(panel->emailCheckBox);
    type(panel->linkEmailView, "bo@example.org");
    select(linktest::mailLink);
    panel->typeCheckboxAction(panel->pageCheckBox);

    const QList<QJsonObject> saved = linktest::savedLinks(*document, folder);
    ASSERT_EQ(saved.size(), linktest::linkCount);
    // The "u:" is how qpdf's JSON marks a text string; it is not part of the saved address.
    EXPECT_EQ(saved[linktest::emptyLink]["/A"].toObject()["/URI"].toString(), "u:https://example.org/x");
    EXPECT_EQ(saved[linktest::webLink]["/A"].toObject()["/URI"].toString(), "u:mailto:bo@example.org");
    EXPECT_FALSE(saved[linktest::webLink].contains("/Dest"));
    // A link that now leads to a page must lose its old action, so only one target is left in the
    // file.
    EXPECT_FALSE(saved[linktest::mailLink].contains("/A"));
    EXPECT_TRUE(saved[linktest::mailLink]["/Dest"].isArray());
    EXPECT_TRUE(orlo::test::qpdfCheck(folder.file("saved.pdf")));
}

// Receives what the host passes on from its panel and counts content updates and annotation
// updates apart.
struct TabLog : QObject, ZQRightSideControllerDelegate {
    int contentUpdates = 0, infoUpdates = 0;
    bool zqRightSideControllerDidContendVCUpdated(ZQRightSideController*) override
    {
        ++contentUpdates;
        return true;
    }
    void zqRightSideControllerDidAnnotationInfoUpdated(ZQRightSideController*) override { ++infoUpdates; }
};

TEST_F(LinkPanel, TheHostShowsThePanelForTheLinkToolAndPassesOnItsReports)
{
    QWidget window;
    window.resize(1000, 800);
    auto* rightSide = new ZQRightSideController(&window);
    rightSide->setGeometry(720, 0, 280, 800);
    TabLog tab;
    // The edit mode together with the link sub-tool is what makes the host choose the link panel.
    auto state = std::make_shared<ZQPDFViewManager>();
    state->setToolMode(ZQPDFToolsMode::edit);
    state->setSubToolMode(ZQPDFSubToolMode::editLink);
    // The factory, state, view and selection are all in place before updateContentViewController()
    // builds the panel and reloadData() fills it.
    rightSide->setPanelFactory(makePropertyPanel);
    rightSide->viewManager = state;
    rightSide->pdfView = &view;
    rightSide->delegate = &tab;
    view.updateActiveAnnotationsWithoutDelegate({link(linktest::pageLink)});
    rightSide->updateContentViewController();
    rightSide->reloadData();

    // The cast gives null if the host shows another panel, and the assertion then stops the test
    // before the pointer is used.
    auto* shown = qobject_cast<ZQLinkViewController*>(rightSide->contentViewController());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->current_Annotation, link(linktest::pageLink));
    EXPECT_EQ(rightSide->titleLabel->text(), "Link");

    // Measured as a difference, because setting up the panel may already have caused content
    // reports.
    const int before = tab.contentUpdates;
    shown->typeCheckboxAction(shown->pageCheckBox);
    EXPECT_EQ(tab.contentUpdates, before + 1);
    ComponentPagination* pages = shown->linkPageView->paginationView;
    pages->buttonClicked(pages->arrowRightItem);
    // The page pick reaches the host as an annotation update, separate from the content update
    // caused by the radio.
    EXPECT_EQ(tab.infoUpdates, 1);
}

}  // namespace
