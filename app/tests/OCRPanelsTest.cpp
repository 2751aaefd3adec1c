#include "OCRTestSupport.h"

#include "support/FixtureFolder.h"

#include "ocr/panels/ZQBatchOCRView.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "ocr/panels/ZQOCRAreaView.h"

#include "shell/ZQDataManager.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace orlo::test {
namespace {

TEST(OCRAreaView, TheLanguageListSearchesAndRemembersTheChoice)
{
    ZQOCRAreaView view;
    auto model = std::make_shared<ZQOCRModel>();
    model->languageStringKey.clear();
    view.setModel(model);
    const QStringList all = view.visibleTitles();
    ASSERT_GT(all.size(), 10);
    EXPECT_EQ(all.first(), "OCR Auto Detection");
    EXPECT_EQ(all.at(1), "Abaza - Абаза");
    EXPECT_EQ(view.selectIndex, 0);

    view.languageSearch->setText("germ");
    EXPECT_EQ(view.visibleTitles(), QStringList({"German - Deutsch"}));
    view.languageSearch->setText("zzz");
    EXPECT_TRUE(view.visibleTitles().isEmpty());
    view.languageSearch->clear();
    EXPECT_EQ(view.visibleTitles(), all);

    int changes = 0;
    view.languageChangeAction = [&](ZQOCRAreaView*) { ++changes; };
    view.chooseLanguageRow(24);  // German
    EXPECT_EQ(model->language, "de-DE");
    EXPECT_EQ(model->languageStringKey, "German");
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey(ZQOCRAreaView::languageCodeKey), "de-DE");
    view.chooseLanguageRow(0);
    EXPECT_TRUE(model->language.isEmpty());
    EXPECT_TRUE(model->languageStringKey.isEmpty());
    EXPECT_EQ(changes, 2);
}

TEST(OCRAreaView, CopyPutsTheTextOnTheClipboardAndTheEmptyStateFollowsTheText)
{
    ZQOCRAreaView view;
    view.resize(300, 400);
    auto model = std::make_shared<ZQOCRModel>();
    view.setModel(model);
    EXPECT_FALSE(view.copyButton->isEnabled());
    EXPECT_EQ(view.emptyLabel->text(), "Extraction results will appear here");
    view.isNoDataFlag = true;
    view.reloadData();
    EXPECT_EQ(view.emptyLabel->text(), "No Results");

    model->text = "Recognised words";
    view.reloadData();
    EXPECT_TRUE(view.copyButton->isEnabled());
    view.copyButton->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Recognised words");
    ASSERT_TRUE(view.toolTipView);
    EXPECT_EQ(view.toolTipView->text(), "Copied");

    view.indicatorLoading();
    EXPECT_FALSE(view.copyButton->isEnabled());
    view.indicatorEndLoading();
    view.reloadData();
    EXPECT_TRUE(view.copyButton->isEnabled());
}

TEST(OCRAreaView, EachPlanRadioStoresItsOwnPlan)
{
    ZQOCRAreaView view;
    auto model = std::make_shared<ZQOCRModel>();
    view.setModel(model);
    int changes = 0;
    view.changeAction = [&](ZQOCRAreaView*, const std::shared_ptr<ZQOCRModel>&) { ++changes; };
    view.OCRPlan1Button->click();
    EXPECT_EQ(model->ocrType, 0);
    EXPECT_TRUE(view.OCRPlan1Button->isChecked());
    EXPECT_TRUE(model->languageStringKey.isEmpty());
    view.OCRPlan2Button->click();
    EXPECT_EQ(model->ocrType, 1);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(view.OCRPlan2Button->toolTip().contains("Tesseract"));
}

TEST(OCRExtractText, SaveNeedsTextAndAnIdlePanel)
{
    ZQDataManager::shared().udSetValue("xx-unknown", ZQOCRAreaView::languageCodeKey, true);
    ZQExtractTextController unknown;
    EXPECT_TRUE(unknown.model->language.isEmpty()) << "a code the list lacks leaves automatic detection";
    EXPECT_TRUE(unknown.model->languageStringKey.isEmpty());

    ZQDataManager::shared().udSetValue("fr-FR", ZQOCRAreaView::languageCodeKey, true);
    ZQExtractTextController panel;
    EXPECT_EQ(panel.kind(), ZQRightPanelKind::extractText);
    EXPECT_EQ(panel.model->language, "fr-FR");
    EXPECT_EQ(panel.model->languageStringKey, "French");
    EXPECT_EQ(panel.model->showType, ZQOCRShowType::area);
    EXPECT_FALSE(panel.saveButton->isEnabled());

    panel.model->text = "Extracted";
    panel.areaView->reloadData();
    panel.updateSaveButtonState();
    EXPECT_TRUE(panel.saveButton->isEnabled());
    panel.isDisable = true;  // a recognition runs
    panel.reloadOnMainThread();
    EXPECT_FALSE(panel.saveButton->isEnabled());
    EXPECT_FALSE(panel.areaView->languageSelectButton->isEnabled());
    panel.isDisable = false;
    panel.reloadOnMainThread();

    std::shared_ptr<ZQOCRModel> saved;
    panel.doneAction = [&](ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>& model) { saved = model; };
    panel.saveButton->click();
    ASSERT_EQ(saved, panel.model);
    FixtureFolder folder;
    const QString file = qpath(folder.file("area.txt"));
    ASSERT_TRUE(ZQExtractTextController::writeText("Extracted äöü", file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), "Extracted äöü");

    // The owner hears of a new language before the view is refreshed.
    QStringList order;
    panel.languageChangeAction = [&](ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>& model) {
        order << "owner " + model->language + " " + QString::number(panel.areaView->selectIndex);
    };
    panel.areaView->chooseLanguageRow(33);
    EXPECT_EQ(order, QStringList({"owner it-IT 33"}));
}

class BatchOCRViewTest : public ::testing::Test {
protected:
    void apply()
    {
        panel.saveButtonClicked();
        panel.saveButtonClicked();
        spinFor(450);
    }
    ZQBatchOCRView panel;
    std::vector<std::shared_ptr<ZQOCRModel>> runs;
    void SetUp() override
    {
        panel.batchExport = [this](ZQBatchOCRView*, const std::shared_ptr<ZQOCRModel>& model) { runs.push_back(model); };
    }
};

TEST_F(BatchOCRViewTest, ApplyNeedsFilesAndALanguageOrAutomaticDetection)
{
    EXPECT_FALSE(panel.applyButton->isEnabled()) << "no files";
    panel.setFilesData({"/tmp/a.pdf"});
    EXPECT_TRUE(panel.applyButton->isEnabled()) << "automatic detection from the start";
    apply();
    ASSERT_EQ(runs.size(), 1u) << "two clicks, one run";
    EXPECT_TRUE(runs[0]->isOpenAuto);
    EXPECT_TRUE(runs[0]->languages.isEmpty());
    EXPECT_TRUE(runs[0]->saveAsPDF);
    EXPECT_EQ(runs[0]->saveType, ZQOCRSaveType::pdf);

    panel.autoSwitch->setChecked(false);
    EXPECT_FALSE(panel.applyButton->isEnabled());
    panel.setLanguageChosen("fr", true);
    panel.setLanguageChosen("es", true);
    panel.setLanguageChosen("japan", true);
    EXPECT_TRUE(panel.applyButton->isEnabled());
    apply();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1]->languages, QList<int64_t>({6, 5}));

    panel.setIsDisable(true);
    EXPECT_FALSE(panel.applyButton->isVisibleTo(&panel));
    EXPECT_TRUE(panel.cancelButton->isVisibleTo(&panel));
    EXPECT_FALSE(panel.saveAsTxtRadio->isEnabled());
    int cancels = 0;
    panel.cancelAction = [&](ZQBatchOCRView*) { ++cancels; };
    panel.cancelButton->click();
    EXPECT_EQ(cancels, 1);
    panel.setIsDisable(false);
    EXPECT_TRUE(panel.saveAsTxtRadio->isEnabled());
}

TEST_F(BatchOCRViewTest, SwitchingTheOutputClearsTheLanguages)
{
    panel.setFilesData({"/tmp/a.pdf", "/tmp/b.pdf"});
    panel.autoSwitch->setChecked(false);
    panel.setLanguageChosen("german", true);
    panel.saveAsTxtRadio->click();
    EXPECT_TRUE(panel.languageCodes().isEmpty());
    EXPECT_FALSE(panel.applyButton->isEnabled());
    EXPECT_FALSE(panel.onlyScanPageCheckBox->isVisibleTo(&panel));
    // One language for text output: a second choice replaces the first.
    panel.setLanguageChosen("de-DE", true);
    panel.setLanguageChosen("japan", true);
    EXPECT_EQ(panel.languageCodes(), QStringList({"japan"}));
    apply();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->language, "japan");
    EXPECT_EQ(runs[0]->languageType, 5);
    EXPECT_EQ(runs[0]->languageStringKey, "Japanese");

    // Automatic detection with text output: the empty code, family 16, no name.
    panel.setLanguageChosen("japan", false);
    panel.autoSwitch->setChecked(true);
    apply();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1]->language.isEmpty());
    EXPECT_EQ(runs[1]->languageType, 16);
    EXPECT_TRUE(runs[1]->languageStringKey.isEmpty());

    panel.saveAsPDFRadio->click();
    EXPECT_EQ(panel.model->saveType, ZQOCRSaveType::pdf);
    EXPECT_TRUE(panel.onlyScanPageCheckBox->isVisibleTo(&panel));
}

}  // namespace
}  // namespace orlo::test
