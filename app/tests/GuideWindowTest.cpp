#include "GuideTestSupport.h"
#include "ai/ZQTranslateRectView.h"
#include "preferences/SettingsManager.h"
#include "userfeedback/ZQGuideImages.h"
#include "userfeedback/ZQGuideInfo.h"
#include "userfeedback/ZQGuideViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentSwitch.h"
#include "platform/NotificationCenter.h"
#include "theme/ComponentLibrary.h"
#include "platform/SettingsStore.h"

#include <QLabel>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

using GT = ZQGuideInfoType;
using GA = ZQGuideActionType;


}  // namespace

// The guide window's reports.
struct GuideReportRecorder : ZQGuideInfoWindowControllerDelegate {
    std::vector<std::pair<int64_t, int>> reports;
    void guideInfoWindowDidClicked(ZQGuideInfoWindowController*, int64_t type, int action) override
    {
        reports.emplace_back(type, action);
    }
};

// The other tests keep the guides away by recording them seen under these keys: a guide with a key
// they miss would lie over their windows.
TEST(GuideKeysTest, TheTestsRecordEveryFeatureTipAsSeen)
{
    QStringList keys;
    for (int64_t type = 0; type <= 64; ++type)
        if (const QString key = ZQGuideInfo::defaultsKey(type); !key.isEmpty())
            keys << key;
    EXPECT_EQ(keys, featureGuideKeys());
}

// A document window to lay the guide over, with every flag cleared.
class GuideWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& key : featureGuideKeys())
            orlo::SettingsStore::standard().remove(key);
        document.resize(900, 600);
        document.show();
        guide.delegate = &recorder;
    }
    void TearDown() override
    {
        guide.closeGuide();
        markEveryGuideShown();
    }

    bool build(GT type, QRectF target = QRectF(100, 60, 80, 30))
    {
        guide.setType(int64_t(type));
        guide.targetRect = target;
        guide.attach(&document);
        return guide.buildGuideView(true);
    }

    QWidget document;
    GuideReportRecorder recorder;
    ZQGuideInfoWindowController guide;
};

TEST_F(GuideWindowTest, BuildingAGuideMarksItShownAndOnlyWhenItHasAView)
{
    struct Case {
        GT type;
        bool built;
    };
    // The crop guide belongs to a view not hosted here.
    const Case cases[] = {{GT::openFileNormal, true},  {GT::customColor, true},  {GT::editPDFPopWindow, true},
                          {GT::protectDigitalSign, true}, {GT::toolsCompare, true}, {GT::pdfviewPopup, true},
                          {GT::convertGuide, true},    {GT::aiTipIconInfo, true}, {GT::cropPopWindow, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EXPECT_TRUE(ZQGuideInfoWindowController::availableShow(int64_t(c.type)));
        EXPECT_EQ(build(c.type), c.built);
        EXPECT_EQ(ZQGuideInfoWindowController::availableShow(int64_t(c.type)), !c.built);
        QWidget* view = guide.guideView(int64_t(c.type));
        EXPECT_EQ(view != nullptr, c.built);
        if (view) {
            EXPECT_EQ(view->parentWidget(), guide.coverView());
            EXPECT_TRUE(view->isVisibleTo(guide.window()));
            EXPECT_EQ(view->geometry(), guide.coverView()->rect());
            EXPECT_TRUE(ZQGuideManager::shared().showGuide);
        }
        // The window covers the document window's client area.
        EXPECT_EQ(guide.window()->geometry(), QRect(document.mapToGlobal(QPoint()), document.size()));
    }
    // A new guide replaces the last one on the cover.
    build(GT::editPDFPopWindow);
    build(GT::customColor);
    EXPECT_FALSE(guide.guideView(int64_t(GT::editPDFPopWindow))->isVisibleTo(guide.window()));
    guide.closeGuide();
    EXPECT_FALSE(guide.isVisible());
    EXPECT_FALSE(ZQGuideManager::shared().showGuide);
}

TEST_F(GuideWindowTest, ButtonsCloseTheGuideAndReportWhatTheOwnerActsOn)
{
    struct Case {
        GT type;
        GA action;
        bool closes;
        bool reports;
    };
    const Case cases[] = {
        {GT::openFileNormal, GA::gotIt, true, true},   {GT::pdfviewPopup, GA::gotIt, true, true},
        {GT::customColor, GA::gotIt, true, false},     {GT::editPDFPopWindow, GA::gotIt, true, false},
        {GT::toolsCompare, GA::gotIt, true, false},    {GT::customColor, GA::confirm, false, false},
        {GT::openFileNormal, GA::cancel, false, false}, {GT::aiTipIconInfo, GA::gotIt, true, false},
        {GT::aiTipIconInfo, GA::continueGuide, true, true},
        {GT::convertGuide, GA::cancel, true, false},
        {GT::convertGuide, GA::confirm, true, true},    {GT::convertGuide, GA::gotIt, false, false},
        {GT::toolsAITools, GA::gotIt, true, true},      {GT::toolsAITools, GA::cancel, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        orlo::SettingsStore::standard().remove(ZQGuideInfo::defaultsKey(int64_t(c.type)));
        recorder.reports.clear();
        ASSERT_TRUE(build(c.type));
        QWidget* view = guide.guideView(int64_t(c.type));
        if (auto* panel = dynamic_cast<ZQOpenFileGuidePanel*>(view))
            panel->clickHandle(panel, int(c.action));
        else if (auto* popup = dynamic_cast<ZQPopupGuideView*>(view))
            popup->clickHandle(popup, int(c.action));
        else if (auto* card = dynamic_cast<ZQGuideCardView*>(view))
            card->clickHandle(card, int(c.action));
        else if (auto* convert = dynamic_cast<ZQConvertGuideView*>(view))
            convert->clickHandle(convert, int(c.action));
        EXPECT_EQ(guide.isVisible(), !c.closes);
        const std::vector<std::pair<int64_t, int>> expected =
            c.reports ? std::vector<std::pair<int64_t, int>>{{int64_t(c.type), int(c.action)}}
                      : std::vector<std::pair<int64_t, int>>{};
        EXPECT_EQ(recorder.reports, expected);
        guide.closeGuide();
    }
    // The real button of a card sends "Got it".
    orlo::SettingsStore::standard().remove(ZQGuideInfo::defaultsKey(int64_t(GT::toolsCompare)));
    ASSERT_TRUE(build(GT::toolsCompare));
    static_cast<ZQGuideCardView*>(guide.guideView(int64_t(GT::toolsCompare)))->cancelButtonAction();
    EXPECT_FALSE(guide.isVisible());
    // The AI card's "Try it" sends the continue action.
    orlo::SettingsStore::standard().remove(ZQGuideInfo::defaultsKey(int64_t(GT::aiTipIconInfo)));
    recorder.reports.clear();
    ASSERT_TRUE(build(GT::aiTipIconInfo));
    static_cast<ZQGuideCardView*>(guide.guideView(int64_t(GT::aiTipIconInfo)))->continueButtonAction();
    EXPECT_FALSE(guide.isVisible());
    EXPECT_EQ(recorder.reports, (std::vector<std::pair<int64_t, int>>{{int64_t(GT::aiTipIconInfo), int(GA::continueGuide)}}));
}

// A guide set to go by itself goes after its interval, reporting nothing; the next guide, not so
// set, stays. While a finish handle is set, it takes the report in the delegate's place.
TEST_F(GuideWindowTest, AnAutoClosingGuideGoesByItselfAndAFinishHandleTakesItsReport)
{
    guide.autoClose = true;
    guide.autoCloseTimeInterval = 0.3;
    ASSERT_TRUE(build(GT::toolsAITools));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !guide.isVisible(); }, 5000));
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_FALSE(ZQGuideInfoWindowController::availableShow(int64_t(GT::toolsAITools)));

    ASSERT_TRUE(build(GT::toolsAITools));
    guide.autoClose = false;
    ASSERT_TRUE(build(GT::customColor));
    QTest::qWait(600);
    EXPECT_TRUE(guide.isVisible()) << "the earlier guide's timer went with it";
    guide.closeGuide();

    std::vector<int> finished;
    guide.finishHandle = [&finished](int action) { finished.push_back(action); };
    ASSERT_TRUE(build(GT::toolsAITools));
    auto* card = static_cast<ZQGuideCardView*>(guide.guideView(int64_t(GT::toolsAITools)));
    card->cancelButtonAction();
    EXPECT_FALSE(guide.isVisible());
    EXPECT_EQ(finished, std::vector<int>{int(GA::gotIt)});
    EXPECT_TRUE(recorder.reports.empty());
    guide.finishHandle = nullptr;
}

TEST_F(GuideWindowTest, CardsTakeTheirTextsAndRingFromTheTarget)
{
    build(GT::protectDigitalSign, QRectF(200, 40, 60, 30));
    auto* card = dynamic_cast<ZQCompareGuideView*>(guide.guideView(int64_t(GT::protectDigitalSign)));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel->text(), "Digital Signature");
    EXPECT_DOUBLE_EQ(card->circleViewXConst, 200);
    const auto picture = [card] { return card->iconImage->pixmap().toImage(); };
    const auto named = [](const char* name) {
        return QPixmap::fromImage(ZQGuideImages::named(QString::fromLatin1(name))).toImage();
    };
    EXPECT_FALSE(card->iconImage->isHidden());
    EXPECT_EQ(picture(), named("guide_digitalSign"));
    // The same card for compare, with its own texts and the ring moved.
    build(GT::toolsCompare, QRectF(320, 40, 60, 30));
    EXPECT_EQ(guide.guideView(int64_t(GT::toolsCompare)), card);
    EXPECT_EQ(card->titleLabel->text(), "Compare PDFs");
    EXPECT_EQ(picture(), named("guide_Compare"));
    // A ring narrower than the control stands centred over it.
    EXPECT_EQ(card->circleView->x() + card->circleView->width() / 2, 350);
    // Another type gives empty texts.
    card->type = 0;
    card->setupUI();
    EXPECT_TRUE(card->titleLabel->text().isEmpty());
    EXPECT_EQ(picture(), named("guide_Compare"));
    // The edit card's ring spans its target; the box stays inside the window.
    build(GT::editPDFPopWindow, QRectF(860, 40, 300, 30));
    auto* edit = static_cast<ZQGuideCardView*>(guide.guideView(int64_t(GT::editPDFPopWindow)));
    EXPECT_EQ(edit->circleView->width(), 300);
    EXPECT_LE(edit->infoContendView->parentWidget()->geometry().right(), edit->width());
    EXPECT_EQ(edit->titleLabel->text(), "Enhanced PDF Editing Tools");
    // The AI card: its texts, both buttons, and the ring 5 above the target's top.
    build(GT::aiTipIconInfo, QRectF(40, 100, 44, 44));
    auto* ai = dynamic_cast<ZQAIIconGuideView*>(guide.guideView(int64_t(GT::aiTipIconInfo)));
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->titleLabel->text(), "Smartly Process PDF with AI Tools");
    EXPECT_DOUBLE_EQ(ai->circleViewYConst, 95);
    ASSERT_NE(ai->doneButton, nullptr);
    EXPECT_EQ(ai->doneButton->properties()->buttonText, "Try it");
    EXPECT_EQ(ai->cancelButton->properties()->buttonText, "Got it");
    EXPECT_LT(ai->cancelButton->geometry().right(), ai->doneButton->geometry().left());
    // The next guide takes its place.
    build(GT::toolsCompare, QRectF(320, 40, 60, 30));
    EXPECT_FALSE(ai->isVisibleTo(guide.window()));
    // A card without a handler ignores its button.
    edit->clickHandle = nullptr;
    edit->cancelButtonAction();
    EXPECT_TRUE(guide.isVisible());
}

TEST_F(GuideWindowTest, OpenFilePanelCutsOutItsTargets)
{
    guide.targetRects = {QRectF(8, 30, 120, 32), QRectF(300, 30, 260, 32), QRectF(700, 30, 180, 32),
                         QRectF(0, 80, 40, 200)};
    ASSERT_TRUE(build(GT::openFileNormal));
    auto* panel = dynamic_cast<ZQOpenFileGuidePanel*>(guide.guideView(int64_t(GT::openFileNormal)));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->baseView->holeRect, guide.targetRects);
    // Inside a hole the window shows through; outside it is dimmed.
    EXPECT_FALSE(panel->baseView->overlayLayer().mask.contains(QPointF(60, 45)));
    EXPECT_TRUE(panel->baseView->overlayLayer().mask.contains(QPointF(200, 300)));
    EXPECT_EQ(panel->topCenterLabel->text(), "Main toolbar");
    // Each callout hangs below its target, inside the panel.
    EXPECT_GT(panel->topCenterView->y(), 62);
    EXPECT_LE(panel->rightTopView->geometry().right(), panel->width());
    EXPECT_GT(panel->leftBottomView->x(), 40);
    // New targets after the window moved or resized.
    guide.targetRects[1] = QRectF(320, 30, 200, 32);
    guide.refreshGuideView();
    EXPECT_EQ(panel->baseView->holeRect[1], QRectF(320, 30, 200, 32));
}

TEST_F(GuideWindowTest, PopupGuideSwitchesChangeTheSettingsAtOnce)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    settings.showQuickActionBar = true;
    settings.autoExpandPropertyPanel = true;
    ASSERT_TRUE(build(GT::pdfviewPopup, QRectF()));
    auto* popup = dynamic_cast<ZQPopupGuideView*>(guide.guideView(int64_t(GT::pdfviewPopup)));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->showQuickCheckbox->properties()->open);
    EXPECT_TRUE(popup->autoExpandPropertyPanelCheckbox->properties()->open);
    popup->showQuickCheckbox->properties()->open = false;
    popup->propertyPanelAction(popup->showQuickCheckbox);
    EXPECT_FALSE(settings.showQuickActionBar);
    EXPECT_TRUE(settings.autoExpandPropertyPanel);
    popup->autoExpandPropertyPanelCheckbox->properties()->open = false;
    popup->propertyPanelAction(popup->autoExpandPropertyPanelCheckbox);
    EXPECT_FALSE(settings.autoExpandPropertyPanel);
    // The sentence's link opens the settings; the guide stays.
    int opened = 0;
    ZQPopupGuideView::setSettingsOpener([&] { ++opened; });
    EXPECT_TRUE(popup->settingsTextView->toHtml().contains("href=\"Settings\""));
    EXPECT_TRUE(popup->clickedOnLink("Settings"));
    EXPECT_FALSE(popup->clickedOnLink("https://example.com"));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(guide.isVisible());
    ZQPopupGuideView::setSettingsOpener(nullptr);
    settings.showQuickActionBar = true;
    settings.autoExpandPropertyPanel = true;
}

TEST_F(GuideWindowTest, FeatureGuidesComeThroughTheirProvider)
{
    int updates = 0;
    std::function<void(int)> clicked;
    ZQGuideInfoWindowController::setGuideViewProvider(
        int64_t(GT::sidebarSearch),
        {[&](QWidget* cover, std::function<void(int)> click) -> QWidget* {
             clicked = click;
             return new QLabel(QStringLiteral("search"), cover);
         },
         [&](QWidget*, const QRect&, const QRectF&) { ++updates; }});
    // Refreshing before the view exists does nothing.
    guide.setType(int64_t(GT::sidebarSearch));
    guide.refreshGuideView();
    EXPECT_EQ(updates, 0);
    ASSERT_TRUE(build(GT::sidebarSearch));
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(ZQGuideInfoWindowController::availableShow(int64_t(GT::sidebarSearch)));
    clicked(int(GA::gotIt));
    EXPECT_FALSE(guide.isVisible());
    ZQGuideInfoWindowController::setGuideViewProvider(int64_t(GT::sidebarSearch), {});
}

TEST_F(GuideWindowTest, ConverterCardDismissesWithGotItAndFollowsTheAppearance)
{
    ASSERT_TRUE(build(GT::convertGuide, QRectF()));
    auto* card = dynamic_cast<ZQConvertGuideView*>(guide.guideView(int64_t(GT::convertGuide)));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel->text(), "High Quality, Fast PDF Converter");
    EXPECT_EQ(card->subTitleLabel3->text(), "Convert scanned PDFs to editable documents with OCR tool.");
    EXPECT_EQ(card->cancelButton->properties()->buttonText.value_or(QString()), "Got it");
    EXPECT_DOUBLE_EQ(card->cancelBtnRightConst, 24);
    EXPECT_DOUBLE_EQ(card->subTtileTopConst, 8);
    // The panel stands inside the window.
    EXPECT_TRUE(card->rect().contains(card->shadowView->geometry()));
    // An appearance change re-applies the look a few tenths later.
    card->titleLabel->setText(QStringLiteral("changed"));
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    EXPECT_EQ(card->titleLabel->text(), "changed");
    QTest::qWait(ZQConvertGuideView::kThemeDelayMs + 200);
    EXPECT_EQ(card->titleLabel->text(), "High Quality, Fast PDF Converter");
    // Without a handler the button does nothing; with the window's it closes the guide unreported.
    const auto handler = card->clickHandle;
    card->clickHandle = nullptr;
    card->cancelButton->contendButtonClick(nullptr);
    EXPECT_TRUE(guide.isVisible());
    card->clickHandle = handler;
    card->cancelButton->contendButtonClick(nullptr);
    EXPECT_FALSE(guide.isVisible());
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(GuideWindowTest, TheDocumentUnderTheGuideIsShownAsItIsNow)
{
    // A pane that fills in a moment after the guide came up (the annotation list reloads 300 ms
    // after a change) is seen filled, not as the guide found it.
    auto* pane = new QLabel(QStringLiteral("No Annotations"), &document);
    pane->setGeometry(20, 480, 300, 60);
    pane->show();
    QApplication::processEvents();
    ASSERT_TRUE(build(GT::customColor));
    const QRect place(20, 480, 300, 60);
    const QImage found = guide.window()->grab(place).toImage();
    pane->setText(QStringLiteral("Page 1 — a distance measurement"));
    QTest::qWait(300);
    const QImage now = guide.window()->grab(place).toImage();
    EXPECT_NE(now, found) << "the guide keeps the picture it found";
    // And no picture is taken while nothing changes.
    QTest::qWait(200);
    EXPECT_EQ(guide.window()->grab(place).toImage(), now);
}
