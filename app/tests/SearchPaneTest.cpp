#include "SearchTestSupport.h"

#include "contentedit/ZQContentEditCallbacks.h"
#include "search/ZQBotaSearchViewController.h"
#include "widgets/ZQNBotaSearchViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/TPDFDestination.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/ZQCustomTextFields.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace searchtest;
using std::chrono::milliseconds;

namespace {

const std::vector<std::string> kPages = {
    textPage({"beta first", "then beta again"}),
    textPage({"nothing here"}),
    textPage({"last beta"}),
};

class ModeRecorder : public QObject, public ZQBotaSearchViewControllerDelegate {
public:
    int modeChanges = 0;
    int windowRequests = 0;
    void searchTypeDidChangeWithController(ZQBotaSearchViewController*) override { ++modeChanges; }
    void switchSearchPopWindowWithController(ZQBotaSearchViewController*) override { ++windowRequests; }
};

// The pane over a made file, its engine on a manual clock.
struct Pane {
    orlo::test::FixtureFolder folder;
    std::filesystem::path file;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EditingDouble> editing = std::make_shared<EditingDouble>();
    ZQBotaSearchViewController pane;
    ModeRecorder recorder;

    explicit Pane(const std::vector<std::string>& pages = kPages, std::filesystem::path made = {})
    {
        auto& settings = orlo::SettingsStore::standard();
        settings.setValue(kBotaSearchCaseSensitiveKey, false);
        settings.setValue(kBotaSearchWholeWordsKey, false);
        file = made.empty() ? folder.makePdfFromPages("doc.pdf", pages) : made;
        document = TPDFDocument::createWithURL(qs(file));
        view.resize(500, 600);
        view.setDocument(document);
        view.show();
        pane.setHanddler(ZQNSearchHanddler::create(clock, editing));
        pane.setPdfView(&view);
        pane.setDelegate(&recorder, &recorder);
        pane.resize(280, 600);
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }
    ZQNSearchHanddler& engine() { return *pane.handdler(); }
    ZQNBotaSearchTopView& top() { return *pane.topContentView_; }
    // Types the text into the search field and lets the debounce fire.
    void type(const QString& text)
    {
        top().searchInput_->setText(text);
        clock->advance(milliseconds(500));
        spinUntil([&] { return engine().searchKey == ZQNSearchHanddler::normalizedKey(text); });
        drain();
    }
    bool disabled(ComponentButton* button) { return button->properties()->isDisabled; }
    std::vector<bool> rowKinds()
    {
        std::vector<bool> kinds;
        for (const auto& row : pane.datas())
            kinds.push_back(row.isResult());
        return kinds;
    }
    QPoint windowPointOfRow(int row)
    {
        const QRect rect = pane.tableView->visualRect(pane.tableView->model()->index(row, 0));
        return pane.tableView->viewport()->mapTo(pane.window(), rect.center());
    }
};

// The annotations of the saved file, as qpdf reads them: subtype and quad points.
std::vector<std::pair<QString, QJsonArray>> savedAnnotations(const std::filesystem::path& file)
{
    const auto result = orlo::test::runTool({"qpdf", "--json=2", "--json-key=qpdf", file.string()});
    const QJsonArray qpdf = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("qpdf").toArray();
    std::vector<std::pair<QString, QJsonArray>> out;
    const QJsonObject objects = qpdf.size() > 1 ? qpdf.at(1).toObject() : QJsonObject();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject value = it.value().toObject().value("value").toObject();
        if (value.value("/Type").toString() == QLatin1String("/Annot") || value.contains("/QuadPoints"))
            out.emplace_back(value.value("/Subtype").toString(), value.value("/QuadPoints").toArray());
    }
    return out;
}

size_t annotationCount(TPDFDocument& document)
{
    const auto& list = document.pageAtIndex(0)->annotations();
    return list ? list->size() : 0;
}

}  // namespace

TEST(SearchPaneTest, ResultsCounterAndSteppingSkipHeaders)
{
    Pane p;
    EXPECT_TRUE(p.pane.emptyBox->isVisible());
    p.type(QStringLiteral("beta"));
    ASSERT_EQ(p.engine().resultCount, 3);
    // Page 1 with two hits, page 3 with one: headers count from 1.
    EXPECT_EQ(p.rowKinds(), (std::vector<bool>{false, true, true, false, true}));
    EXPECT_EQ(p.pane.tableView->model()->index(3, 0).data().toString(), QStringLiteral("Page 3"));
    EXPECT_FALSE(p.pane.emptyBox->isVisible());
    EXPECT_EQ(p.pane.selectedRow(), 0);
    EXPECT_EQ(p.top().resultLabel_->text(), QStringLiteral("Result: 1/3"));
    // A search that ends within a second never shows the loading indicator.
    EXPECT_FALSE(p.pane.isLoadingShown());
    EXPECT_FALSE(p.pane.isLoadingPending());
    EXPECT_EQ(p.pane.topHeightConst(), 40 + 32 + 8);
    EXPECT_TRUE(p.disabled(p.top().previousButton_));
    EXPECT_FALSE(p.disabled(p.top().nextButton_));

    // Choosing a row moves the engine's index and highlights the hit.
    p.pane.selectRow(2);
    EXPECT_EQ(p.engine().showIdx, 1);
    EXPECT_EQ(p.top().resultLabel_->text(), QStringLiteral("Result: 2/3"));
    ASSERT_EQ(p.view.highlightedSelections().size(), 3u) << "the other hits too";
    EXPECT_EQ(p.view.highlightedSelections()[0], p.engine().searchResults[1]->selection);

    // Next skips page 3's header; past the last hit nothing moves.
    p.top().nextActon();
    EXPECT_EQ(p.pane.selectedRow(), 4);
    EXPECT_EQ(p.engine().showIdx, 2);
    EXPECT_EQ(p.top().resultLabel_->text(), QStringLiteral("Result: 3/3"));
    EXPECT_TRUE(p.disabled(p.top().nextButton_));
    p.top().nextActon();
    EXPECT_EQ(p.pane.selectedRow(), 4);
    // Return in the field is next as well; up from the first hit stays on it.
    p.pane.selectRow(1);
    p.top().previousAction();
    EXPECT_EQ(p.pane.selectedRow(), 1);
    p.top().enterAction(QString());
    EXPECT_EQ(p.pane.selectedRow(), 2);
    QTest::keyClick(p.pane.tableView, Qt::Key_Down);
    EXPECT_EQ(p.pane.selectedRow(), 4);

    // Keyboard moves through the results wrap around.
    p.pane.searchResultIndex_ = 2;
    p.pane.moveToResult(ZQBotaSearchViewController::Direction::next);
    EXPECT_EQ(p.pane.searchResultIndex_, 0);
    p.pane.moveToResult(ZQBotaSearchViewController::Direction::previous);
    EXPECT_EQ(p.pane.searchResultIndex_, 2);

    // Emptying the field clears everything and disables the buttons.
    p.top().searchInput_->clear();
    drain();
    EXPECT_EQ(p.engine().resultCount, 0);
    EXPECT_TRUE(p.pane.datas().empty());
    EXPECT_EQ(p.top().resultLabel_->text(), QString());
    for (ComponentButton* button : {p.top().previousButton_, p.top().nextButton_, p.top().centerView_->replaceButton_,
                                    p.top().centerView_->replaceAllButton_})
        EXPECT_TRUE(p.disabled(button));
    EXPECT_TRUE(p.pane.emptyBox->isVisible());
}

TEST(SearchPaneTest, CollapseCopyHoverAndHeights)
{
    Pane p;
    p.type(QStringLiteral("beta"));
    ASSERT_EQ(p.pane.datas().size(), 5u);
    // A click on the header's expand button collapses its page: only the header stays.
    const QRect headerRect = p.pane.tableView->visualRect(p.pane.tableView->model()->index(0, 0));
    const QPoint button(headerRect.right() - 22, headerRect.center().y());
    QTest::mouseClick(p.pane.tableView->viewport(), Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(p.rowKinds(), (std::vector<bool>{false, false, true}));
    QTest::mouseClick(p.pane.tableView->viewport(), Qt::LeftButton, Qt::NoModifier, headerRect.center());
    EXPECT_EQ(p.rowKinds(), (std::vector<bool>{false, false, true}));  // the title is not the button
    p.pane.toggleSection(p.pane.datas()[0].section);
    ASSERT_EQ(p.pane.datas().size(), 5u);

    // Copying: one line per hit with the page number as the headers show it.
    const QString copied = p.pane.copyText({0, 1, 2});
    EXPECT_EQ(copied, QStringLiteral("* Page 1: beta\n* Page 1: beta\n"));
    p.pane.tableView->selectionModel()->clearSelection();
    EXPECT_FALSE(p.pane.tableView->validateMenuItem(QStringLiteral("copy:")));
    p.pane.selectRow(4);
    p.pane.tableView->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("* Page 3: beta\n"));

    // The hover destination: the hit's page at the centre of its bounds, at the view's scale.
    const auto destination = p.pane.imageContextForRow(1);
    ASSERT_TRUE(destination);
    const auto* made = std::get_if<std::shared_ptr<TPDFDestination>>(&*destination);
    ASSERT_TRUE(made);
    const auto hit = p.engine().searchResults[0];
    EXPECT_EQ((*made)->pageIndex(), 0);
    EXPECT_EQ((*made)->point(), hit->selection->bounds().center());
    EXPECT_DOUBLE_EQ((*made)->zoom(), p.view.scaleFactor());
    // Its preview is the page around the hit.
    const auto preview = p.pane.tableViewImageContextForRow(p.pane.tableView, 1);
    ASSERT_TRUE(preview && *preview);
    const auto image = (*preview)->toolTipImage();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isNull());
    const auto header = p.pane.imageContextForRow(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(std::get<int>(*header), -1);
    EXPECT_FALSE(p.pane.imageContextForRow(99));

    // Rows: headers 40 and clear when selected; hits the snippet's height plus 24, inset and rounded.
    EXPECT_EQ(p.pane.rowHeight(0), 40);
    EXPECT_GT(p.pane.rowHeight(1), 24);
    EXPECT_EQ(p.pane.rowHeight(99), 40);
    const ZQTableRowView* resultRow = p.pane.rowViewForRow(1);
    ASSERT_TRUE(resultRow);
    EXPECT_EQ(resultRow->selectionRect(QRectF(0, 0, 200, 60)), QRectF(16, 8, 168, 44));
    EXPECT_EQ(p.pane.rowViewForRow(0)->selectionBackgroundColorBlock().alpha(), 0);
}

TEST(SearchPaneTest, ModesAndTheOptionsMenu)
{
    Pane p;
    p.type(QStringLiteral("beta"));
    p.recorder.modeChanges = 0;
    p.top().replaceAction();
    EXPECT_EQ(p.engine().type, ZQNBotaSearchType::replace);
    EXPECT_FALSE(p.top().centerBox->isHidden());
    EXPECT_EQ(p.pane.topHeightConst(), 40 + 72 + 32 + 8);
    EXPECT_EQ(p.recorder.modeChanges, 1);
    auto checked = [&] {
        std::vector<bool> marks;
        for (const auto& item : ZQBotaSearchViewController::searchOptionItems(p.engine().type))
            marks.push_back(item->righticon.has_value());
        return marks;
    };
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false, false}));
    p.top().replaceAction();
    EXPECT_EQ(p.engine().type, ZQNBotaSearchType::search);
    EXPECT_TRUE(p.top().centerBox->isHidden());
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false, false, false}));
    p.top().switchAction();
    EXPECT_EQ(p.recorder.windowRequests, 1);

    // "Case Sensitive" from the menu: the setting flips, the selection is forgotten, and the
    // search runs again.
    p.pane.showSearchOptionsMenu(p.top().searchButton_);
    ASSERT_TRUE(p.pane.searchGroupView);
    ASSERT_EQ(p.pane.searchGroupView->menuItemArr.size(), 5);
    const int starts = p.clock->starts;
    p.pane.componentGroupDidSelect(p.pane.searchGroupView, p.pane.searchGroupView->menuItemArr[4]);
    EXPECT_TRUE(orlo::SettingsStore::standard().boolForKey(kBotaSearchCaseSensitiveKey));
    EXPECT_FALSE(p.pane.currentSel);
    EXPECT_EQ(p.clock->starts, starts + 1);
    EXPECT_EQ(checked()[4], true);
    // Closing the menu puts its button back.
    p.pane.componentGroupDidDismiss(p.pane.searchGroupView);
    EXPECT_FALSE(p.pane.searchGroupTarget);
    // "Find and Replace" from the menu.
    p.pane.showSearchOptionsMenu(p.top().searchButton_);
    p.pane.componentGroupDidSelect(p.pane.searchGroupView, p.pane.searchGroupView->menuItemArr[1]);
    EXPECT_EQ(p.engine().type, ZQNBotaSearchType::replace);
    orlo::SettingsStore::standard().setValue(kBotaSearchCaseSensitiveKey, false);
}

TEST(SearchPaneTest, ReplaceGoesThroughContentEditing)
{
    Pane p;
    int posted = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"), nullptr, [&](const orlo::Notification&) { ++posted; });
    QStringList alerts;
    p.pane.showAlert = [&](const QString& message) { alerts << message; };
    p.type(QStringLiteral("beta"));
    p.pane.selectRow(1);
    auto setReplacement = [&](const QString& text) {
        ComponentInput* input = p.top().centerView_->input_;
        input->properties()->text = text;
        input->reloadData();
    };
    setReplacement(QStringLiteral("gamma"));

    // Outside content editing nothing reaches it.
    p.top().centerView_->replaceAction();
    p.top().centerView_->replaceAllAction();
    EXPECT_TRUE(p.editing->replaced.empty());
    EXPECT_TRUE(p.editing->replacedAll.empty());

    p.editing->editing = true;
    auto inserted = std::make_shared<TPDFSelection>();
    p.editing->replaceAnswers = {inserted};
    posted = 0;
    p.top().centerView_->replaceAction();
    EXPECT_EQ(p.editing->replaced, (std::vector<std::pair<QString, QString>>{{"beta", "gamma"}}));
    p.top().centerView_->replaceAllAction();
    ASSERT_TRUE(spinUntil([&] { return posted >= 3; }));
    EXPECT_EQ(p.editing->replacedAll, (std::vector<std::pair<QString, QString>>{{"beta", "gamma"}}));
    EXPECT_FALSE(p.pane.currentSel);
    EXPECT_EQ(p.pane.datas().size(), 5u);  // the list keeps its rows

    // Editing's previous and next step through its own search.
    p.editing->stepAnswer = inserted;
    p.engine().showIdx = 0;
    p.pane._nextAction();
    EXPECT_EQ(p.editing->forwardSteps, 1);
    EXPECT_EQ(p.pane.currentSel, inserted);

    // Replace All with nothing found says so.
    p.type(QStringLiteral("absent"));
    p.pane._replaceAllAction();
    EXPECT_EQ(alerts, QStringList{"No related content found, please change keyword."});
}

// Matches their page has no room for are left, and the pane says so as the find window does; a
// Replace All that replaced nothing leaves the current hit and its highlight as they were.
TEST(SearchPaneTest, MatchesThePageHasNoRoomForAreLeftAndTheUserIsTold)
{
    struct Case {
        const char* name;
        bool all;
        TPDFDocument::EditReplaceCount count;
        QStringList alerts;
    };
    const Case cases[] = {
        {"Replace", false, {0, 1}, {"The text was not replaced: the page has no room for the longer text."}},
        {"Replace All", true, {1, 2}, {"1 replaced, 2 left as they were: their pages have no room for the longer text."}},
        {"Replace All, all left", true, {0, 3}, {"0 replaced, 3 left as they were: their pages have no room for the longer text."}},
        {"Replace All, the matches gone", true, {0, 0}, {"No related content found, please change keyword."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pane p;
        QStringList alerts;
        p.pane.showAlert = [&](const QString& message) { alerts << message; };
        p.editing->editing = true;
        p.type(QStringLiteral("beta"));
        p.pane.selectRow(1);
        p.editing->replaceCount = p.editing->replaceAllCount = c.count;
        if (c.all) {
            const auto hit = p.pane.currentSel;
            const auto shown = p.view.highlightedSelections();
            ASSERT_TRUE(hit);
            ASSERT_FALSE(shown.empty());
            p.pane._replaceAllAction();
            ASSERT_TRUE(spinUntil([&] { return !ZQViewExtensions::loadingMask(&p.pane); }));
            drain();
            if (!c.count.replaced) {
                EXPECT_EQ(p.pane.currentSel, hit);
                EXPECT_EQ(p.view.highlightedSelections(), shown);
            } else {
                EXPECT_FALSE(p.pane.currentSel);
            }
        } else {
            p.pane._replaceAction();
        }
        EXPECT_EQ(alerts, c.alerts);
    }
}

// Replace and Replace All act only in content editing: outside it they are disabled, and they
// follow the page view into the mode and out of it.
TEST(SearchPaneTest, ReplaceButtonsFollowContentEditing)
{
    Pane p;
    p.pane.setHanddler(ZQNSearchHanddler::create(p.clock));
    p.pane.setPdfView(&p.view);
    auto editing = std::make_shared<ZQContentEditCallbacks>(&p.view, ZQContentEditHost{});
    p.type(QStringLiteral("beta"));
    ASSERT_EQ(p.engine().resultCount, 3);
    const auto replaceButtons = [&] {
        return std::vector<bool>{p.disabled(p.top().centerView_->replaceButton_),
                                 p.disabled(p.top().centerView_->replaceAllButton_)};
    };
    const std::vector<bool> off = {true, true}, on = {false, false};
    EXPECT_EQ(replaceButtons(), off);
    EXPECT_FALSE(p.disabled(p.top().nextButton_)) << "stepping through the results still works";

    editing->beginContentEditing();
    drain();
    ASSERT_TRUE(p.view.isEditing());
    EXPECT_EQ(replaceButtons(), on);

    // The tab leaves the mode as it changes the tool.
    p.view.setToolMode(0);
    editing->endContentEditing();
    drain();
    ASSERT_FALSE(p.view.isEditing());
    EXPECT_EQ(replaceButtons(), off);
}

// In content editing, Replace All changes the text under the list: the list and its count are
// of what is left to find once it is done, not of the hits it replaced.
TEST(SearchPaneTest, ReplaceAllListsWhatIsLeftToFind)
{
    const std::string head = "%%MediaBox 0 0 300 400\n%%Font F1 Helvetica\n";
    const std::vector<std::string> pages = {head + "BT /F1 20 Tf 40 300 Td (cat and dog and cat) Tj ET\n",
                                            head + "BT /F1 20 Tf 40 300 Td (one cat here) Tj ET\n"};
    struct Case {
        const char* search;
        const char* replacement;
        size_t rows;  // page headers and hits
        const char* label;
    };
    const Case cases[] = {
        {"dog", "cow", 0, ""},
        {"cat", "cat cat", 8, "Result: 1/6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        Pane p(pages);
        p.view.setIsEditing(true);
        p.pane.setHanddler(ZQNSearchHanddler::create(p.clock));
        p.pane.setPdfView(&p.view);
        p.type(QString::fromLatin1(c.search));
        ASSERT_FALSE(p.pane.datas().empty());
        ComponentInput* input = p.top().centerView_->input_;
        input->properties()->text = QString::fromLatin1(c.replacement);
        input->reloadData();
        p.pane._replaceAllAction();
        EXPECT_TRUE(spinUntil([&] {
            p.clock->advance(milliseconds(500));
            return p.pane.datas().size() == c.rows && !p.pane.isLoadingShown();
        })) << p.pane.datas().size();
        drain();
        EXPECT_EQ(p.engine().resultCount, c.rows == 0 ? 0 : int64_t(c.rows) - 2);
        EXPECT_EQ(p.top().resultLabel_->text(), QString::fromLatin1(c.label));
    }
}

TEST(SearchPaneTest, AddNewHighlightSavesAMarkupOverTheHit)
{
    Pane p;
    p.type(QStringLiteral("beta"));
    // A header row or empty space gives no menu.
    EXPECT_EQ(p.pane.menuForClick(p.windowPointOfRow(0)), nullptr);
    EXPECT_FALSE(p.pane.menuGroupView_);
    EXPECT_EQ(p.pane.menuForClick(p.windowPointOfRow(4)), nullptr);
    ASSERT_TRUE(p.pane.menuGroupView_);
    ASSERT_EQ(p.pane.menuModels_.size(), 1u);
    EXPECT_EQ(p.pane.menuModels_[0], p.engine().searchResults[2]);
    EXPECT_EQ(p.pane.menuGroupView_->menuItemArr.size(), 6);
    EXPECT_EQ(p.pane.menuGroupView_->menuItemArr[2]->identifier, QStringLiteral("Add New Highlight"));
    p.pane.componentGroupDidSelect(p.pane.menuGroupView_, p.pane.menuGroupView_->menuItemArr[2]);
    drain();
    EXPECT_EQ(p.pane.menuType_, 8);

    const auto out = p.folder.file("saved.pdf");
    ASSERT_TRUE(p.document->writeToURL(qs(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annotations = savedAnnotations(out);
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_EQ(annotations[0].first, QStringLiteral("/Highlight"));
    const QJsonArray quad = annotations[0].second;
    ASSERT_EQ(quad.size(), 8);
    QRectF covered;
    for (int i = 0; i + 1 < quad.size(); i += 2)
        covered = covered.united(QRectF(quad[i].toDouble(), quad[i + 1].toDouble(), 0.001, 0.001));
    const QRectF hit = p.engine().searchResults[2]->selection->bounds();
    EXPECT_LE(covered.left(), hit.left() + 0.5);
    EXPECT_GE(covered.right(), hit.right() - 0.5);
    EXPECT_LE(covered.top(), hit.top() + 0.5);
    EXPECT_GE(covered.bottom(), hit.bottom() - 0.5);

    // Every entry of the menu makes its kind over the hit.
    const char* kinds[] = {"Circle", "Square", "Highlight", "Underline", "Strikeout", "Squiggly"};
    for (int position = 0; position < 6; ++position) {
        p.pane.menuForClick(p.windowPointOfRow(1));
        p.pane.chooseAnnotationMenuItem(position);
        drain();
        const auto& list = p.document->pageAtIndex(0)->annotations();
        ASSERT_TRUE(list && !list->empty());
        EXPECT_EQ(list->back()->type(), QString::fromLatin1(kinds[position])) << position;
    }

    // With annotations hidden no menu comes up.
    p.view.setHideNotes(true);
    delete p.pane.menuGroupView_;
    p.pane.menuGroupView_ = nullptr;
    EXPECT_EQ(p.pane.menuForClick(p.windowPointOfRow(4)), nullptr);
    EXPECT_FALSE(p.pane.menuGroupView_);
}

TEST(SearchPaneTest, ARestrictedDocumentAsksOnceAndActsOnlyWithTheRight)
{
    orlo::test::FixtureFolder fixtures;
    const auto source = fixtures.makePdfFromPages("source.pdf", kPages);
    const auto restricted =
        fixtures.encrypt(source, "restricted.pdf", "", "owner", 256, {"--annotate=n", "--modify=none"});
    Pane p(kPages, restricted);
    ASSERT_FALSE(p.document->allowsCommenting());
    int prompts = 0;
    QString answer;
    p.pane.gate().setPrompt([&](const QString&, std::function<bool(int, const QString&)> respond) {
        ++prompts;
        if (answer.isEmpty())
            respond(1, QString());
        else
            respond(0, answer);
    });
    p.type(QStringLiteral("beta"));

    // Cancelled: one question, no mode change, no annotation.
    p.top().replaceAction();
    spinUntil([&] { return prompts == 1; });
    drain();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(p.engine().type, ZQNBotaSearchType::search);
    p.pane.menuForClick(p.windowPointOfRow(1));
    p.pane.chooseAnnotationMenuItem(2);
    spinUntil([&] { return prompts == 2; });
    drain();
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(annotationCount(*p.document) == 0);

    // The owner password: asked once more, then the highlight is added once.
    answer = QStringLiteral("owner");
    p.pane.chooseAnnotationMenuItem(2);
    spinUntil([&] { return annotationCount(*p.document) > 0; });
    drain();
    EXPECT_EQ(prompts, 3);
    EXPECT_EQ(annotationCount(*p.document), 1u);
    EXPECT_TRUE(p.document->allowsCommenting());
    // Unlocked, replace mode needs no question.
    p.top().replaceAction();
    drain();
    EXPECT_EQ(prompts, 3);
    EXPECT_EQ(p.engine().type, ZQNBotaSearchType::replace);
}

// A hit's preview is the page around the hit: its point is a page point, counted up from the
// page's foot, and the preview is cut from the page as it is shown, also when the page is turned.
TEST(SearchPaneTest, AHitsPreviewShowsThePageAroundTheHit)
{
    struct Case {
        const char* name;
        const char* page;
    };
    // A dark square near the page's head, and the hit at its centre.
    const std::string square = "0 0 0 rg 280 680 40 40 re f\n";
    const Case cases[] = {
        {"upright", "%%MediaBox 0 0 600 800\n"},
        {"turned a quarter", "%%MediaBox 0 0 600 800\n%%Rotate 90\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orlo::test::FixtureFolder folder;
        const auto file = folder.makePdfFromPages("square.pdf", {std::string(c.page) + square});
        const auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
        ASSERT_TRUE(document && document->pageCount() == 1);
        const ZQSearchDestinationContext preview(std::make_shared<TPDFDestination>(document, 0, QPointF(300, 700), 1.0));
        const std::optional<QImage> image = preview.toolTipImage();
        ASSERT_TRUE(image && !image->isNull());
        // The square is whole in it (a preview at the page's edge is cut there, off centre).
        const QImage pixels = image->convertToFormat(QImage::Format_RGB32);
        int dark = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                dark += pixels.pixelColor(x, y).lightness() < 60;
        EXPECT_GE(dark, 40 * 40 * 9 / 10) << "the preview misses the hit: " << pixels.width() << "x" << pixels.height();
    }
}
