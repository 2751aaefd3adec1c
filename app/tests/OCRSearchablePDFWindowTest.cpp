#include "OCRTestSupport.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/panels/ZQSearchablePDFController.h"

#include "shell/ZQDataManager.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace orlo::test {
namespace {

void setLanguage(ZQSearchablePDFController& window, const QString& code, bool chosen)
{
    for (int i = 0; i < window.languageSelect->count(); ++i) {
        QListWidgetItem* item = window.languageSelect->item(i);
        if (item->data(Qt::UserRole).toString() == code)
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

class SearchablePDFWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* key : {"searchablePDFAuto", "searchablePDFSaveAs", "searchablePDFLanguageCodes"})
            orlo::SettingsStore::standard().remove(QString::fromLatin1(key));
    }
    std::unique_ptr<ZQSearchablePDFController> open(int64_t pageCount = 5)
    {
        auto window = std::make_unique<ZQSearchablePDFController>();
        window->model = ZQSearchablePDFController::openerModel("/tmp/scan.pdf");
        window->pageCount = pageCount;
        window->alert = [this](const QString& message) { alerts << message; };
        window->callback = [this](std::shared_ptr<ZQOCRModel> model) { handedOver.push_back(model); };
        window->dismiss = [this] { ++dismissed; };
        window->view();
        return window;
    }
    void start(ZQSearchablePDFController& window)
    {
        window.okAction();
        spinFor(400);
    }

    QStringList alerts;
    std::vector<std::shared_ptr<ZQOCRModel>> handedOver;
    int dismissed = 0;
};

TEST_F(SearchablePDFWindowTest, StoredChoicesAreReadByTheirRules)
{
    EXPECT_TRUE(ZQSearchablePDFController::storedAutoDetection()) << "missing reads as on";
    struct Case {
        QVariant stored;
        bool read;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"yes", false}}) {
        ZQDataManager::shared().udSetValue(c.stored, "searchablePDFSaveAs", true);
        EXPECT_EQ(ZQSearchablePDFController::storedSaveAsNewFile(), c.read) << c.stored.toString().toStdString();
    }
    ZQDataManager::shared().udSetValue(QStringList{"fr-FR", "ja"}, "searchablePDFLanguageCodes", true);
    EXPECT_EQ(ZQSearchablePDFController::storedLanguageCodes(), QStringList({"fr-FR", "ja"}));
    ZQDataManager::shared().udSetValue(QVariantList{"fr-FR", 3}, "searchablePDFLanguageCodes", true);
    EXPECT_TRUE(ZQSearchablePDFController::storedLanguageCodes().isEmpty());
    const auto model = ZQSearchablePDFController::openerModel("/tmp/a.pdf");
    EXPECT_EQ(model->ocrType, 2);
    EXPECT_EQ(model->languageType, 16);
    EXPECT_EQ(model->fileUrl, QUrl::fromLocalFile("/tmp/a.pdf"));
}

TEST_F(SearchablePDFWindowTest, StartNeedsALanguageUnlessDetectionIsAutomatic)
{
    ZQDataManager::shared().udSetValue("0", "searchablePDFAuto", true);
    auto window = open();
    EXPECT_FALSE(window->autoSwitch->isChecked());
    EXPECT_FALSE(window->okButton->isEnabled());
    setLanguage(*window, "fr", true);
    EXPECT_TRUE(window->okButton->isEnabled());
    setLanguage(*window, "german", true);  // the same script family
    EXPECT_EQ(window->model->languages, QList<int64_t>({6}));
    EXPECT_EQ(window->languageSelectText(), "French,German");
    setLanguage(*window, "fr", false);
    EXPECT_EQ(window->model->languages, QList<int64_t>({6}));
    EXPECT_TRUE(window->okButton->isEnabled());
    setLanguage(*window, "german", false);
    EXPECT_FALSE(window->okButton->isEnabled());

    // Switching detection on keeps the chosen codes for later and clears the choice.
    setLanguage(*window, "japan", true);
    window->autoSwitch->setChecked(true);
    EXPECT_TRUE(window->okButton->isEnabled());
    EXPECT_FALSE(window->languageSelect->isEnabled());
    EXPECT_TRUE(window->selectedLanguageCodes().isEmpty());
    EXPECT_EQ(window->model->languageType, 16);
    EXPECT_EQ(ZQSearchablePDFController::storedLanguageCodes(), QStringList({"japan"}));
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey("searchablePDFAuto"), "1");
    window->autoSwitch->setChecked(false);
    EXPECT_EQ(window->selectedLanguageCodes(), QStringList({"japan"}));
}

TEST_F(SearchablePDFWindowTest, TextOutputSavesAsANewFile)
{
    ZQDataManager::shared().udSetValue("0", "searchablePDFSaveAs", true);
    auto window = open();
    EXPECT_FALSE(window->saveAsCheckBox->isChecked());
    window->saveAsTxtRadio->click();
    EXPECT_EQ(window->model->saveType, ZQOCRSaveType::txt);
    EXPECT_TRUE(window->saveAsCheckBox->isChecked());
    EXPECT_FALSE(window->saveAsCheckBox->isEnabled());
    EXPECT_TRUE(window->model->saveAsPDF);
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey("searchablePDFSaveAs"), "1");
    window->saveAsPDFRadio->click();
    EXPECT_EQ(window->model->saveType, ZQOCRSaveType::pdf);
    EXPECT_TRUE(window->saveAsCheckBox->isEnabled());
    EXPECT_TRUE(window->saveAsCheckBox->isChecked());
}

TEST_F(SearchablePDFWindowTest, StartChecksThePageRangeAndHandsTheModelOverOnce)
{
    struct Case {
        int64_t pageCount;
        int rangeIndex;
        QString text;
        bool accepted;
    };
    const Case cases[] = {
        {1, 3, "", false},      // even pages of a one-page document
        {1, 2, "", true},       // odd pages of it
        {5, 4, "", false},      // a custom range left empty
        {5, 4, "9", false},     // past the end
        {5, 4, "1,3-4", true},
        {5, 0, "", true},       // the current page
    };
    for (const Case& c : cases) {
        alerts.clear();
        handedOver.clear();
        dismissed = 0;
        auto window = open(c.pageCount);
        window->pageRangeSelect->setCurrentIndex(c.rangeIndex);
        window->pageRangeChosen(c.rangeIndex);
        window->pageRangeText->setText(c.text);
        start(*window);
        EXPECT_EQ(handedOver.size(), c.accepted ? 1u : 0u) << c.rangeIndex << " " << c.text.toStdString();
        EXPECT_EQ(alerts, c.accepted ? QStringList() : QStringList({"Invalid page range"})) << c.text.toStdString();
        EXPECT_EQ(dismissed, c.accepted ? 1 : 0);
        if (c.accepted && c.rangeIndex == 4)
            EXPECT_EQ(handedOver.front()->pageRangeString, c.text);
    }
    // Three presses within 0.3 s: one run.
    handedOver.clear();
    auto window = open();
    window->okAction();
    window->okAction();
    window->okAction();
    spinFor(500);
    EXPECT_EQ(handedOver.size(), 1u);
}

TEST_F(SearchablePDFWindowTest, CancelKeepsTheLanguagesAndCallsNothing)
{
    ZQDataManager::shared().udSetValue("0", "searchablePDFAuto", true);
    auto window = open();
    setLanguage(*window, "it", true);
    window->cancelButton->click();
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(ZQSearchablePDFController::storedLanguageCodes(), QStringList({"it"}));
    auto again = open();
    EXPECT_EQ(again->selectedLanguageCodes(), QStringList({"it"}));
    EXPECT_EQ(again->model->languages, QList<int64_t>({6}));
}

TEST_F(SearchablePDFWindowTest, TheSearchNarrowsTheLanguageList)
{
    auto window = open();
    const int all = window->languageSelect->count();
    EXPECT_EQ(all, int(ZQOCRLanguages::convertOCRSupportLanguages().size()));
    window->autoSwitch->setChecked(false);
    window->languageSearch->setText("CHIN");
    EXPECT_EQ(window->languageSelect->count(), 2);
    window->languageSearch->setText("");
    EXPECT_EQ(window->languageSelect->count(), all);
}

}  // namespace
}  // namespace orlo::test
