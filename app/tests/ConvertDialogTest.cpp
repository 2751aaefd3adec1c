// The convert dialog, its windows per format, their panels, the page-range row and the OCR block.

#include "batch/ZQBatchRecords.h"
#include "conversion/ZQConversionLibrary.h"
#include "convert/ZQConvertBaseWindowController.h"
#include "conversion/ZQPDFConvertManager.h"
#include "convert/settings/ZQConvertOCRSettingItemView.h"
#include "convert/settings/ZQConvertPageRangeSettingItemView.h"
#include "convert/settings/ZQConvertSettingView.h"
#include "convert/settings/ZQOCRSettingItemController.h"
#include "document/TPDFDocument.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"
#include "view/TPDFView.h"
#include "widgets/ZQPreViews.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "controls/ComponentCheckBox.h"
#include "controls/ComponentSwitch.h"
#include "inputs/ComponentInputProperty.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;

namespace {

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A loaded dialog of a conversion type on a fixture, with every prompt recorded.
struct Dialog {
    std::unique_ptr<ZQConvertBaseWindowController> window;
    QStringList warnings;
    // An entry can itself be empty, since a failure may be reported without an error value.
    QList<std::optional<ZQConvertError>> failures;
    QStringList revealed;
    // What the ending said: the output it named and the pages it said were left out.
    QList<std::pair<QString, QList<int64_t>>> completed;
    // Counts runs of the component check, so a test can tell whether a conversion got past the
    // gates before it.
    int checks = 0;
    // Empty until the run reports its end, which tells a run still going from one that failed.
    std::optional<bool> finished;

    // The hooks are replaced before window() is called as the last step, so whatever loading the
    // window sets off already meets the recorders and not real prompts. The lambdas hold this, so
    // a Dialog has to stay where it was built.
    Dialog(int64_t type, const QString& pdf, const std::optional<QString>& password = std::nullopt)
        : window(makeConvertWindowController(type))
    {
        auto model = std::make_shared<ZQDocumentModel>();
        model->_documentURL = pdf;
        model->_password = password;
        // The model is unlocked before the window gets it, so that the preview can show the pages
        // of a protected file. A path that gives no document skips the unlock.
        if (password)
            model->document() && model->unlock(*password);
        window->documentModel = model;
        window->showWarning = [this](const QString& text) { warnings << text; };
        window->showFailure = [this](const std::optional<ZQConvertError>& error) { failures << error; };
        window->revealFile = [this](const QString& path) { revealed << path; };
        window->showCompleted = [this](const QString& output, const QList<int64_t>& skipped) {
            // Fixes the order of the ending: the message has to come before the output is shown,
            // so nothing may be in revealed yet.
            EXPECT_TRUE(revealed.isEmpty()) << "told after the output was shown";
            completed.append({output, skipped});
        };
        window->conversionFinished = [this](bool success) { finished = success; };
        // Answers at once with nothing missing and no error, so the tests need no network and no
        // download. Tests of this gate put their own check in its place.
        window->checkResources = [this](const auto&, auto completion) {
            ++checks;
            completion({}, std::nullopt);
        };
        window->window();
    }
    // Converts into the folder `out` as the Convert button does; false when it did not end in time.
    bool convertInto(const QString& out)
    {
        // Hands the folder back at once, so no panel opens and the run goes on by itself.
        window->chooseOutputFolder = [out](QWidget*, const QString&, auto chosen) { chosen(out); };
        window->performConvertButtonAction();
        // qWaitFor keeps the event loop turning for up to two minutes while it waits. finished is
        // not reset beforehand, so a second call on the same Dialog would return at once; use a
        // new Dialog for each run.
        return QTest::qWaitFor([this] { return finished.has_value(); }, 120000);
    }
    // Gives null when the window's panel is of another class, so the caller has to name the class
    // that belongs to the conversion type.
    template <class Panel>
    Panel* panel() const
    {
        return qobject_cast<Panel*>(window->settingView());
    }
    // Makes a new operation and fills it from the panel as it stands, without running it. Call it
    // again after a change: an operation taken earlier does not follow the panel.
    std::shared_ptr<ZQPDFConvert> configured() const
    {
        auto operation = window->makeConvert();
        window->configure(*operation);
        return operation;
    }
    // -1 tells a preview that has no document from one whose document has no pages.
    int previewPages() const
    {
        const auto document = window->pdfPreView()->pdfPreView()->pdfView()->document();
        return document ? int(document->pageCount()) : -1;
    }
};

// A click on a switch, a check box or a radio button, as the mouse gives it.
void click(QWidget* control)
{
    // This is a real press and release at the middle of the control, not a call of its handler, so
    // the control's own treatment of a disabled state is tested too.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// Any mark type other than selected counts as off.
bool isOn(const ComponentMarkView* mark)
{
    return mark->properties()->checkboxType == componentCheckboxType::selected;
}

// An entry of a drop-down chosen in its pop-up list.
void pick(ComponentSelect* select, int index)
{
    // at() needs an index inside the list as it is now. A search shortens the list, so positions
    // taken before it may no longer hold.
    select->componentGroupDidSelect(nullptr, select->menuitemPropertys.at(index));
}

// Finds the entry by its code, since positions change while a search narrows the list. In a block
// with multiple choice a pick toggles, so a second call with the same code takes the language out
// again. A code that is not in the list fails the test instead of passing unnoticed.
void pickLanguage(ZQOCRSettingItemController& block, const QString& code)
{
    for (const auto& item : block.languageSelect()->menuitemPropertys)
        if (item->identifier == code) {
            block.languageSelect()->componentGroupDidSelect(nullptr, item);
            return;
        }
    ADD_FAILURE() << "no language " << code.toStdString();
}

// Gives the drop-down a search field's property holding the text, as typing in the pop-up would,
// without opening it. The text has to stay the eleventh argument of this long constructor; the
// others are filled with plain values.
void typeSearch(ComponentSelect* select, const QString& text)
{
    auto field = std::make_shared<ComponentInputProperty>(ComponentSize::m, ComponentState::normal, false, QString(), false,
                                                          false, false, false, std::nullopt, std::nullopt, text,
                                                          ComponentTextAlignment::natural, true, std::nullopt, std::nullopt,
                                                          false);
    select->componentGroupSearchInputDidChanged(nullptr, field);
}

// Gives the words in the closed field. They are checked apart from the chosen index because the
// two can differ: a language index past the end empties the text while the selection stays where
// it was.
QString shown(const ComponentSelect* select)
{
    return select->inputField->text();
}

// A mark without text gives an empty string, so a comparison fails in the ordinary way.
QString textOf(const ComponentMarkView* mark)
{
    return mark->properties()->text.value_or(QString());
}

// The working folder is one for all dialogs, so a copy left behind by an earlier dialog would
// upset the counts of a later test. Folders inside it are not listed.
QStringList workingCopies()
{
    return QDir(ZQConvertBaseWindowController::workingFolder()).entryList(QDir::Files);
}

}  // namespace

// Pages come back in the order typed: "5,1-2" gives 5, 1, 2. One bad part spoils the whole text,
// so "1-3,2" gives nothing because page 2 comes twice. A range has to rise, which rules out "3-3"
// as well as "4-2", and blanks are not skipped.
TEST(ConvertPageRange, TheStrictParserTable)
{
    struct Case {
        const char* text;
        // An empty list stands for a refused text; the parser gives no other sign of an error.
        QList<int64_t> pages;
    };
    // The numbers of 25 digits do not fit into 64 bits. They have to be refused and not wrap round
    // to a page that exists.
    const Case cases[] = {
        {"1-3,5", {1, 2, 3, 5}},
        {"3,1", {3, 1}},
        {"5,1-2", {5, 1, 2}},
        {"10", {10}},
        {"2,2", {}},
        {"1-3,2", {}},
        {"3-3", {}},
        {"5-5", {}},
        {"4-2", {}},
        {"0", {}},
        {"0-2", {}},
        {"1-", {}},
        {"-3", {}},
        {"1-2-3", {}},
        {"1,,2", {}},
        {",1", {}},
        {"1,", {}},
        {"a", {}},
        {"1 2", {}},
        {"", {}},
        {"1-20", {}},
        {"11", {}},
        {"1234567890123456789012345", {}},
        {"1-1234567890123456789012345", {}},
    };
    // The document is taken to have 10 pages, so "10" is the last page that passes, while "11" and
    // "1-20" are refused.
    for (const Case& c : cases)
        EXPECT_EQ(ZQConvertBaseWindowController::pageNumbers(QString::fromLatin1(c.text), 10), c.pages) << c.text;
}

// Drives the row through its panel alone, with no dialog around it, and records what the two
// callbacks of the panel are given.
TEST(ConvertPageRange, TheRowReportsItsItemsAndTypedText)
{
    ZQConvertSettingView* panel = ZQConvertSettingView::create<ZQConvertPPTsSettingView>();
    // The panel comes as a plain pointer. The owner deletes it at the end, also when a failed
    // assertion leaves the test early.
    std::unique_ptr<QWidget> owner(panel);
    QList<ZQPageRange> ranges;
    QStringList texts;
    panel->pageRangeDidChange = [&](ZQPageRange range) { ranges << range; };
    panel->pageRangeDidInputFinishCallback = [&](const QString& text) { texts << text; };
    ZQConvertPageRangeSettingItemView* row = panel->pageRangeItemView();
    ASSERT_TRUE(row);
    EXPECT_EQ(shown(row->pageRangeView()), "All Pages");
    EXPECT_FALSE(row->pageRangeView()->properties()->creatable);
    row->endEditing();  // not the typed choice: nothing is reported
    EXPECT_TRUE(texts.isEmpty());
    // The custom entry comes last, because the checks that follow need the field open for typing.
    for (int index : {0, 1, 2, 3, 4})
        pick(row->pageRangeView(), index);
    EXPECT_EQ(ranges, QList<ZQPageRange>({ZQPageRange::allPages, ZQPageRange::currentPage, ZQPageRange::oddPages,
                                          ZQPageRange::evenPages, ZQPageRange::custom}));
    // The row's entries run from 0 to 4, so 5 is the first index past them, and it falls back to
    // all pages.
    EXPECT_EQ(ZQConvertSettingView::pageRangeForItem(5), ZQPageRange::allPages);
    ASSERT_TRUE(row->pageRangeView()->properties()->creatable);
    EXPECT_EQ(row->text(), "");
    EXPECT_EQ(row->pageRangeView()->properties()->placeholder, "e.g. 1,3-5,10");
    // Typing ends as the field reports it.
    QLineEdit* field = row->pageRangeView()->inputField;
    field->setText("2-3");
    emit row->pageRangeView()->inputField->editingEnded();
    // An emptied field is reported as well, so whoever takes the callback has to cope with an
    // empty text.
    field->setText("");
    emit row->pageRangeView()->inputField->editingEnded();
    EXPECT_EQ(texts, QStringList({"2-3", ""}));
    row->setText("7");
    pick(row->pageRangeView(), 4);  // choosing it again empties the field
    EXPECT_EQ(row->text(), "");
    row->setText("7");
    row->updateUILanguage();  // the field shows "Customize" again
    EXPECT_EQ(row->text(), "Customize");
    // The typed 7 is gone but the entry stays chosen, which is why the text and the index are
    // checked apart.
    EXPECT_EQ(row->pageRangeView()->indexOfSelect(), 4);
    // Leaving the typed entry has to undo both things that choosing it did: the field no longer
    // takes typing, and the example in it goes away.
    pick(row->pageRangeView(), 2);
    EXPECT_FALSE(row->pageRangeView()->properties()->creatable);
    EXPECT_EQ(row->pageRangeView()->properties()->placeholder, "");
}

// Takes the seven panels without a dialog. The lists filled by the callbacks show not only the
// index that was told but also that each change was told once.
TEST(ConvertPanels, StartUpStatesAndTheOCRArea)
{
    struct Case {
        ZQConvertSettingView* panel;
        // Whether the panel has an OCR block; of these seven the image panel alone has none.
        bool ocr;
    };
    const Case cases[] = {
        {ZQConvertSettingView::create<ZQConvertWordSettingView>(), true},
        {ZQConvertSettingView::create<ZQConvertExcelSettingView>(), true},
        {ZQConvertSettingView::create<ZQConvertCSVSettingView>(), true},
        {ZQConvertSettingView::create<ZQConvertPPTsSettingView>(), true},
        {ZQConvertSettingView::create<ZQConvertJsonSettingView>(), true},
        {ZQConvertSettingView::create<ZQConvertHtmlSettingView>(), true},
        {ZQConvertSettingView::create<ZQConvertImageSettingView>(), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> owner(c.panel);
        ASSERT_EQ(c.panel->ocrItemController() != nullptr, c.ocr) << c.panel->metaObject()->className();
        if (!c.ocr)
            continue;
        EXPECT_EQ(c.panel->ocrBox()->height(), 40);
        EXPECT_TRUE(c.panel->ocrItemController()->languageSelect()->isHidden());
        // Both flags on open the area from 40 to 128, and both off close it again. The maximum
        // height is read here, since the real height may wait for the next layout.
        c.panel->updateOCRAreaHeight(true, true);
        EXPECT_EQ(c.panel->ocrBox()->maximumHeight(), 128);
        c.panel->updateOCRAreaHeight(false, false);
        EXPECT_EQ(c.panel->ocrBox()->maximumHeight(), 40);
    }

    std::unique_ptr<ZQConvertWordSettingView> word(ZQConvertSettingView::create<ZQConvertWordSettingView>());
    EXPECT_EQ(word->pageSettingSelectedIndex, 0);
    EXPECT_TRUE(isOn(word->radios.first));
    EXPECT_EQ(textOf(word->radios.first), "Keep Mixed Layout");
    QList<int> layoutsTold;
    word->layoutSettingAction = [&](int index) { layoutsTold << index; };
    // The two radios act as one choice: the click turns the second on and the first off, and index
    // 1 is told once.
    click(word->radios.second);
    EXPECT_EQ(layoutsTold, QList<int>({1}));
    EXPECT_FALSE(isOn(word->radios.first));
    EXPECT_TRUE(isOn(word->radios.second));
    word->updateUILanguage();
    EXPECT_EQ(textOf(word->radios.first), "Retain Flowing Text");
    // Setting the texts anew must not touch the choice, so the index is still that of the click.
    EXPECT_EQ(word->pageSettingSelectedIndex, 1);
    // The flag alone changes nothing on the screen. updateDisableState carries it to the controls,
    // and that includes the switch of the OCR block and not just the radios.
    word->isDisable = true;
    word->updateDisableState();
    EXPECT_TRUE(word->radios.first->properties()->isDisabled);
    EXPECT_TRUE(word->ocrItemController()->ocrSwitch()->properties()->isDisabled);

    std::unique_ptr<ZQConvertExcelSettingView> excel(ZQConvertSettingView::create<ZQConvertExcelSettingView>());
    EXPECT_TRUE(isOn(excel->allContentRadio));
    // Each of the two radios has its own drop-down, and only the one that belongs to the chosen
    // radio is enabled.
    EXPECT_FALSE(excel->sheetSelect->properties()->isDisabled);
    EXPECT_TRUE(excel->tableFormatSelect->properties()->isDisabled);
    EXPECT_TRUE(excel->onlyTextRadio->isHidden());
    QList<int> sheetsTold;
    QList<int> tablesTold;
    QList<int> typesTold;
    excel->allContentTypeAction = [&](ZQConvertExcelSettingView*, int index) { sheetsTold << index; };
    excel->onlyTablesTypeAction = [&](ZQConvertExcelSettingView*, int index) { tablesTold << index; };
    excel->typeAction = [&](ZQConvertExcelSettingView*, int index) { typesTold << index; };
    // An entry is picked under each radio and then the first radio is chosen again, to show that
    // the two drop-downs keep their entries apart: 1 for the sheets and 2 for the tables.
    pick(excel->sheetSelect, 1);
    click(excel->onlyTableRadio);
    EXPECT_EQ(excel->selectedSettingIndex, 1);
    EXPECT_FALSE(isOn(excel->allContentRadio));
    EXPECT_TRUE(excel->sheetSelect->properties()->isDisabled);
    EXPECT_FALSE(excel->tableFormatSelect->properties()->isDisabled);
    pick(excel->tableFormatSelect, 2);
    click(excel->allContentRadio);
    EXPECT_EQ(excel->selectedSheetIndex, 1);  // kept for all content
    EXPECT_EQ(sheetsTold, QList<int>({1}));
    EXPECT_EQ(tablesTold, QList<int>({2}));
    // Only the two clicks on the radios are told here. Picks in the drop-downs go to the callbacks
    // of their own, so a listener that needs all changes has to set all three.
    EXPECT_EQ(typesTold, QList<int>({1, 0}));
    // A language change shows the chosen entries, translated, not the first ones.
    excel->updateUILanguage();
    // Entry 1 of the sheets and entry 2 of the tables carry the same words, so equal texts here do
    // not mean equal indexes.
    EXPECT_EQ(shown(excel->sheetSelect), "Create single Sheet for File");
    EXPECT_EQ(shown(excel->tableFormatSelect), "Create single Sheet for File");

    // The CSV drop-down and its index agree from the start.
    std::unique_ptr<ZQConvertCSVSettingView> csv(ZQConvertSettingView::create<ZQConvertCSVSettingView>());
    EXPECT_EQ(csv->selectedSheetIndex, 0);
    EXPECT_EQ(csv->tableFormatSelect->indexOfSelect(), 0);
    EXPECT_EQ(shown(csv->tableFormatSelect), "Create Sheet for each Table");
    QList<int> told;
    csv->selectedSheetIndexAction = [&](ZQConvertCSVSettingView*, int index) { told << index; };
    pick(csv->tableFormatSelect, 1);
    pick(csv->tableFormatSelect, 2);
    EXPECT_EQ(told, QList<int>({1, 2}));
    csv->updateUILanguage();
    EXPECT_EQ(shown(csv->tableFormatSelect), "Create single Sheet for File");
    EXPECT_EQ(csv->tableFormatSelect->indexOfSelect(), csv->selectedSheetIndex);

    std::unique_ptr<ZQConvertJsonSettingView> json(ZQConvertSettingView::create<ZQConvertJsonSettingView>());
    EXPECT_EQ(json->extractIndex, 0);
    EXPECT_EQ(textOf(json->radios.second), "Contains tables and images");
    // In TitlesPanelsAndOperationFields the same click is what makes isAllInOneSheet true in the
    // operation.
    click(json->radios.second);
    EXPECT_EQ(json->extractIndex, 1);
    json->isDisable = true;
    json->updateDisableState();
    EXPECT_TRUE(json->radios.first->properties()->isDisabled && json->radios.second->properties()->isDisabled);

    std::unique_ptr<ZQConvertImageSettingView> image(ZQConvertSettingView::create<ZQConvertImageSettingView>());
    EXPECT_EQ(shown(image->formatSelect), "JPEG");
    EXPECT_EQ(shown(image->dpiSelect), "150 dpi");
    // selectFormat takes a conversion type and not a position in the list: type 14 is entry 7,
    // since the image types begin at 7. Type 0 belongs to Word.
    image->selectFormat(14);
    EXPECT_EQ(shown(image->formatSelect), "JPEG-2000");
    image->selectFormat(0);  // not an image type: the format stays
    EXPECT_EQ(image->selectedFormatIndex, 7);
    QList<int> resolutionsTold;
    image->resolutionAction = [&](int index) { resolutionsTold << index; };
    // Entry 4 is 300 dpi, as the image cases of TitlesPanelsAndOperationFields show.
    pick(image->dpiSelect, 4);
    EXPECT_EQ(image->selectedResolutionIndex, 4);
    EXPECT_EQ(resolutionsTold, QList<int>({4}));
    image->isDisable = true;
    image->updateDisableState();
    EXPECT_TRUE(image->formatSelect->properties()->isDisabled && image->dpiSelect->properties()->isDisabled);

    std::unique_ptr<ZQConvertHtmlSettingView> html(ZQConvertSettingView::create<ZQConvertHtmlSettingView>());
    // The last entry checked here is far from the first, so a language change that went back to
    // entry 0 would show in both the text and the index.
    pick(html->pageSelect, 3);
    html->updateUILanguage();
    EXPECT_EQ(shown(html->pageSelect), "Multiple Pages with Outlines");
    EXPECT_EQ(html->pageIndex, 3);
}

// Takes one block through choosing, searching, automatic detection and disabling. Each part starts
// from the state the one before it left, so the steps cannot change places. A second block at the
// end shows the single choice.
TEST(ConvertOCRBlock, SearchSelectAutoAndDisabling)
{
    const QList<QVariantMap> languages = ZQOCRLanguages::convertOCRSupportLanguages();
    ASSERT_GT(languages.size(), 3);
    const QString first = languages[0].value(ZQGOCRLanguageCodeKey).toString();
    const QString second = languages[1].value(ZQGOCRLanguageCodeKey).toString();
    auto model = std::make_shared<ZQOCRLanguageModel>();
    // Detection is turned off before the block is built, because with it on the language drop-down
    // is disabled.
    model->autoDetect = false;
    ZQOCRSettingItemController multi(model, languages, true);
    QList<QStringList> reported;
    multi.languagesDidChange = [&](const QStringList& codes) { reported << codes; };
    QList<bool> autos;
    multi.autoSwitchCallback = [&](bool on) { autos << on; };
    multi.view();
    // Cleared before the switch goes on, so turning OCR on has to bring up the language drop-down
    // and still leave this check box hidden.
    multi.showOnlyScanPage = false;
    multi.setOCRSwitchOn(true);
    EXPECT_FALSE(multi.languageSelect()->isHidden());
    EXPECT_TRUE(multi.onlyScanPageCheckBox()->isHidden());
    EXPECT_EQ(multi.languageSelect()->menuitemPropertys.size(), languages.size());
    EXPECT_TRUE(multi.searchRow() && multi.searchRow()->searchProperty);

    // Chosen later in the list first: the text follows the list's order.
    pickLanguage(multi, second);
    pickLanguage(multi, first);
    // The model keeps the languages in the order they were chosen, second before first. Only the
    // text in the field is put into the order of the list.
    EXPECT_EQ(model->languageCodes, QStringList({second, first}));
    EXPECT_EQ(shown(multi.languageSelect()), languages[0].value(ZQGOCRLanguageStringKey).toString() + ","
                                                 + languages[1].value(ZQGOCRLanguageStringKey).toString());
    pickLanguage(multi, second);  // chosen again: removed
    multi.languageSelect()->componentGroupDidSelect(nullptr, nullptr);  // no entry: nothing
    EXPECT_EQ(model->languageCodes, QStringList({first}));
    // Two languages added and one removed make three reports; the pick without an entry told
    // nothing.
    EXPECT_EQ(reported.size(), 3);
    EXPECT_TRUE(multi.languageSelect()->menuitemPropertys.at(0)->itemSelected);

    // A search without a match empties the list of entries, not the choice, which is checked again
    // once the pop-up has been dismissed.
    typeSearch(multi.languageSelect(), "zzzz-no-such");
    EXPECT_TRUE(multi.languageSelect()->menuitemPropertys.isEmpty());
    typeSearch(multi.languageSelect(), "ENGL");  // lowered before the match
    EXPECT_GE(multi.languageSelect()->menuitemPropertys.size(), 1);
    EXPECT_LT(multi.languageSelect()->menuitemPropertys.size(), languages.size());
    // Dismissing the pop-up has to clear the search text and bring back the full list, or the next
    // opening would start with the narrowed one.
    multi.languageSelect()->componentGroupDidDismiss(nullptr);
    EXPECT_EQ(multi.languageSelect()->menuitemPropertys.size(), languages.size());
    EXPECT_TRUE(multi.searchRow()->searchProperty->text.isEmpty());
    EXPECT_TRUE(multi.languageSelect()->menuitemPropertys.at(0)->itemSelected);  // the choice is kept

    // Old events are thrown away and the switch is put to off by the setter. The click then goes
    // from off to on, and its event is the only one in the list, so the setter sends none.
    ZQEventManager::shared().clearEvents();
    multi.setOCRSwitchOn(false);
    click(multi.ocrSwitch());
    EXPECT_TRUE(model->allowOCR);
    EXPECT_EQ(ZQEventManager::shared().events(),
              QList<ZQEventManager::Event>({{"Subtbr", "Convert", "Convert_ToOfficeOCR", 2}}));
    // Turning detection on empties the chosen languages and reports the empty list, so a listener
    // hears of the loss and keeps no stale codes.
    click(multi.autoSwitch());
    EXPECT_TRUE(model->autoDetect);
    EXPECT_TRUE(model->languageCodes.isEmpty());
    EXPECT_EQ(reported.last(), QStringList());
    EXPECT_TRUE(multi.languageSelect()->properties()->isDisabled);
    EXPECT_EQ(autos.last(), true);
    multi.setControlsEnabled(false);
    EXPECT_TRUE(multi.ocrSwitch()->properties()->isDisabled);
    click(multi.ocrSwitch());  // a disabled switch does not flip
    EXPECT_TRUE(model->allowOCR);
    // Enabling the block does not enable all of its controls: the language drop-down stays
    // disabled until detection itself is turned off, as the next click does.
    multi.setControlsEnabled(true);
    EXPECT_TRUE(multi.languageSelect()->properties()->isDisabled);  // automatic detection still on
    click(multi.autoSwitch());
    EXPECT_FALSE(multi.languageSelect()->properties()->isDisabled);

    // With false as the last argument the block holds one language, so the second pick takes the
    // place of the first instead of joining it.
    ZQOCRSettingItemController single(std::make_shared<ZQOCRLanguageModel>(), languages, false);
    single.view();
    click(single.autoSwitch());
    pickLanguage(single, first);
    pickLanguage(single, second);
    EXPECT_EQ(single.model()->languageCodes, QStringList({second}));
    EXPECT_EQ(single.languageSelect()->properties()->type, ComponentSelectType::single);
}

// The language index is kept in the settings as text. This follows it from there into a panel and
// its row, and from a pick in the row back into the settings. The store is the shared one, so the
// key is removed before the test and after it.
TEST(ConvertPanels, TheSavedLanguageIndexAndTheOCRSettingRow)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    const QString key = ZQConvertSettingView::languageIndexKey();
    settings.remove(key);
    const QStringList names =
        ZQOCRLanguageItemController::languageDisplayNames(ZQOCRLanguages::convertOCRSupportLanguages());
    ASSERT_GT(names.size(), 3);
    // The index of English is looked up by its code, so the test holds wherever the list puts it.
    const int english = ZQConvertOCRSettingItemView::languageIndexOfCode("en");
    ASSERT_GE(english, 0);
    EXPECT_EQ(ZQConvertOCRSettingItemView::languageIndexOfCode("no-such-code"), -1);

    std::unique_ptr<ZQConvertPPTsSettingView> panel(ZQConvertSettingView::create<ZQConvertPPTsSettingView>());
    EXPECT_EQ(panel->ocrLanuguageIndex, english);
    // The panel is the row's parent and deletes it, which is why a plain new is enough here.
    auto* row = new ZQConvertOCRSettingItemView(panel.get());
    panel->setOCRItemView(row);
    EXPECT_EQ(shown(row->languageView), names.value(english));
    struct Case {
        const char* saved;
        // The index the panel keeps, which may differ from the one the row shows.
        int index;
        int rowIndex;
    };
    // Text that does not begin with a number falls back to English. "-1" is a number, so the panel
    // keeps it, while the row, which has no such entry, shows English. "+2" and "2x" both count as
    // 2, since a sign is allowed and what follows the digits is ignored.
    for (const Case& c : {Case{"abc", english, english}, Case{"", english, english}, Case{"-1", -1, english},
                          Case{"+2", 2, 2}, Case{"2x", 2, 2}}) {
        settings.setValue(key, QString::fromLatin1(c.saved));
        panel->setCurrentLanguage(QStringLiteral("English"));
        EXPECT_EQ(panel->ocrLanuguageIndex, c.index) << c.saved;
        EXPECT_EQ(row->languageIndex(), c.rowIndex) << c.saved;
    }

    // The row: the drop-down follows the check box, a chosen language is saved and reported.
    EXPECT_TRUE(row->languageView->properties()->isDisabled);
    QList<bool> wanted;
    row->needOCRAction = [&](bool on) { wanted << on; };
    click(row->checkView);
    EXPECT_EQ(wanted, QList<bool>({true}));
    EXPECT_TRUE(row->ocrEnable());
    EXPECT_FALSE(row->languageView->properties()->isDisabled);
    QList<int> reported;
    panel->lanugageDidSelected = [&](int index) { reported << index; };
    // One pick has three effects: it is reported, kept in the panel and saved as the text "3". The
    // panel made next starts from the saved value, although it is given no language name.
    pick(row->languageView, 3);
    EXPECT_EQ(reported, QList<int>({3}));
    EXPECT_EQ(panel->ocrLanuguageIndex, 3);
    EXPECT_EQ(settings.value(key).toString(), "3");
    std::unique_ptr<ZQConvertPPTsSettingView> next(ZQConvertSettingView::create<ZQConvertPPTsSettingView>());
    next->setCurrentLanguage(std::nullopt);
    EXPECT_EQ(next->ocrLanuguageIndex, 3);

    // An index below 0 becomes 0. One past the end is kept as it is, but no name belongs to it, so
    // the field is empty; do not use languageIndex() to read the list without checking its range.
    row->setLanguageIndex(-3);
    EXPECT_EQ(row->languageIndex(), 0);
    EXPECT_EQ(shown(row->languageView), names.first());
    row->setLanguageIndex(int(names.size()) + 4);
    EXPECT_EQ(row->languageIndex(), names.size() + 4);
    EXPECT_EQ(shown(row->languageView), "");
    EXPECT_EQ(row->languageView->indexOfSelect(), 0);  // the selection stays
    row->isDisable = true;
    row->updateEnabledState();
    EXPECT_TRUE(row->checkView->properties()->isDisabled);
    EXPECT_TRUE(row->languageView->properties()->isDisabled);  // even with the box ticked
    settings.remove(key);
}

// Fills the same record twice, with OCR off and then on. The record starts with values of its own,
// which shows the fields that are overwritten and the one that is left alone.
TEST(ConvertPanels, TheBatchRecordGetsTheOCRChoices)
{
    std::unique_ptr<ZQConvertCSVSettingView> csv(ZQConvertSettingView::create<ZQConvertCSVSettingView>());
    ZQOCRSettingItemController* ocr = csv->ocrItemController();
    ZQBatchConvertPDFViewModel record;
    record.onlyScanPage = true;
    record.languages = {3};
    // With OCR off the languages are emptied but onlyScanPage is not touched, so a record that is
    // used again keeps its old value there.
    csv->fillBatchModel(record);  // OCR off
    EXPECT_FALSE(record.needRecognizeText);
    EXPECT_FALSE(record.autoLanguage);
    EXPECT_TRUE(record.languages.isEmpty());
    EXPECT_TRUE(record.onlyScanPage);  // kept
    EXPECT_EQ(record.excelWorksheet, 0);
    click(ocr->ocrSwitch());
    // No language is picked after this click. The record then gets the one value kAutomaticFamily,
    // so its list is not empty while text is to be recognized.
    click(ocr->autoSwitch());
    click(ocr->onlyScanPageCheckBox());  // on at first
    pick(csv->tableFormatSelect, 2);
    csv->fillBatchModel(record);
    EXPECT_TRUE(record.needRecognizeText);
    EXPECT_FALSE(record.onlyScanPage);
    EXPECT_EQ(record.languages, QList<int64_t>({ZQOCRLanguages::kAutomaticFamily}));  // none chosen
    EXPECT_EQ(record.excelWorksheet, 2);
}

// Follows a conversion type through the window's title and panel class to the fields of the
// operation, without running one. PPT, RTF, Text and Markdown share a panel class, so the title
// and the operation's type are what tell them apart.
TEST(ConvertWindows, TitlesPanelsAndOperationFields)
{
    FixtureFolder folder;
    const QString pdf = qpath(folder.makePdf("Report.pdf", 2));
    struct Case {
        int64_t type;
        const char* title;
        const char* panel;
        // Differs from the window's type for images alone: window type 9 gives an operation of
        // type 7, because the panel stands at its first format, JPEG, until selectFormat or the
        // user changes it.
        int64_t operationType;
        // -1 leaves the height unchecked.
        int rightHeight;
    };
    const Case cases[] = {
        {0, "To Word", "ZQConvertWordSettingView", 0, 482},   {1, "To Excel", "ZQConvertExcelSettingView", 1, 423},
        {2, "To PPT", "ZQConvertPPTsSettingView", 2, -1},     {3, "To RTF", "ZQConvertPPTsSettingView", 3, -1},
        {4, "To CSV", "ZQConvertCSVSettingView", 4, -1},      {5, "To HTML", "ZQConvertHtmlSettingView", 5, -1},
        {6, "To Text", "ZQConvertPPTsSettingView", 6, -1},    {9, "To Image", "ZQConvertImageSettingView", 7, -1},
        {15, "To Json", "ZQConvertJsonSettingView", 15, -1},  {16, "To Markdown", "ZQConvertPPTsSettingView", 16, -1},
    };
    for (const Case& c : cases) {
        Dialog dialog(c.type, pdf);
        EXPECT_EQ(dialog.window->titleLabel()->text(), c.title) << c.type;
        EXPECT_STREQ(dialog.window->settingView()->metaObject()->className(), c.panel);
        EXPECT_EQ(dialog.configured()->convertType, c.operationType) << c.type;
        if (c.rightHeight > 0) {
            EXPECT_EQ(dialog.window->rightBox()->maximumHeight(), c.rightHeight);
        }
        EXPECT_EQ(dialog.window->settingView()->pageCount(), 2);
    }
    // No window belongs to 17, and the factory gives null for it, so callers have to check before
    // they use the result.
    EXPECT_FALSE(makeConvertWindowController(17));

    // This window is made directly and not by the factory. A language change then leaves its title
    // as it is, and its operation is the plain one.
    ZQConvertPPTsWindowController plain;
    plain.window();
    plain.titleLabel()->setText("kept");
    plain.updateUILanguage();
    EXPECT_EQ(plain.titleLabel()->text(), "kept");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQPDFConvertPlain>(plain.makeConvert()));

    // The radio index and the option run in opposite directions: the first radio gives 1 and the
    // second 0. The static cast is not checked at run time, so it relies on the Word window making
    // a ZQPDFConvertWord.
    Dialog word(0, pdf);
    EXPECT_EQ(std::static_pointer_cast<ZQPDFConvertWord>(word.configured())->layoutOptions, 1);
    click(word.panel<ZQConvertWordSettingView>()->radios.second);
    EXPECT_EQ(std::static_pointer_cast<ZQPDFConvertWord>(word.configured())->layoutOptions, 0);

    Dialog excel(1, pdf);
    auto* sheets = excel.panel<ZQConvertExcelSettingView>();
    pick(sheets->sheetSelect, 1);
    EXPECT_TRUE(excel.configured()->isAllInOneSheet);
    // The field is set directly, since the drop-down does not offer such an entry. The operation
    // gets true by hand first, to tell "left as it was" from "set to false".
    sheets->selectedSheetIndex = 3;
    auto kept = excel.window->makeConvert();
    kept->isAllInOneSheet = true;
    excel.window->configure(*kept);
    EXPECT_TRUE(kept->isAllInOneSheet);  // an unknown sheet index leaves it
    click(sheets->onlyTableRadio);
    pick(sheets->tableFormatSelect, 2);
    // With the table radio chosen, the table drop-down decides. This is a new operation, so the
    // true that was set by hand above is not carried over.
    const auto tables = excel.configured();
    EXPECT_TRUE(tables->isExtractTable);
    EXPECT_EQ(tables->extractTableIndex, 2);
    EXPECT_FALSE(tables->isAllInOneSheet);

    Dialog csv(4, pdf);
    // The index goes into the worksheet option unchanged. isExtractTable stays false even for
    // entry 0, whose text speaks of tables.
    for (int index : {0, 1, 2}) {
        pick(csv.panel<ZQConvertCSVSettingView>()->tableFormatSelect, index);
        const auto operation = std::static_pointer_cast<ZQPDFConvertCSV>(csv.configured());
        EXPECT_EQ(operation->excelWorksheetOption, index);
        EXPECT_FALSE(operation->isExtractTable);
    }

    Dialog json(15, pdf);
    EXPECT_FALSE(json.configured()->isAllInOneSheet);
    click(json.panel<ZQConvertJsonSettingView>()->radios.second);
    EXPECT_TRUE(json.configured()->isAllInOneSheet);

    Dialog html(5, pdf);
    // The entry's index is passed on as the pane option without any change.
    pick(html.panel<ZQConvertHtmlSettingView>()->pageSelect, 3);
    EXPECT_EQ(std::static_pointer_cast<ZQPDFConvertHTML>(html.configured())->paneOptions, 3);

    Dialog image(7, pdf);
    auto* formats = image.panel<ZQConvertImageSettingView>();
    struct ImageCase {
        int format;
        int resolution;
        int64_t type;
        int64_t code;
        int64_t dpi;
    };
    // The indexes are set directly, so that values past the ends can be tried. Format 8 gives the
    // same type and code as format 0, and resolution 6 the same 150 dpi as resolution 3. The type
    // is the format plus 7, as 2 gives 9, but the code follows no such rule: entry 7 has 2 and
    // entry 2 has 3.
    for (const ImageCase& c : {ImageCase{0, 3, 7, 1, 150}, ImageCase{8, 6, 7, 1, 150}, ImageCase{7, 0, 14, 2, 50},
                               ImageCase{2, 4, 9, 3, 300}}) {
        formats->selectedFormatIndex = c.format;
        formats->selectedResolutionIndex = c.resolution;
        const auto operation = std::static_pointer_cast<ZQPDFConvertImage>(image.configured());
        EXPECT_EQ(operation->convertType, c.type) << c.format;
        EXPECT_EQ(operation->imageType, c.code) << c.format;
        EXPECT_EQ(operation->imageDpi, c.dpi) << c.resolution;
    }

    // With the PowerPoint window's CSV variant the tables are extracted.
    ZQConvertPPTsWindowController tablesOnly;
    tablesOnly.subType = 5;
    tablesOnly.window();
    const auto extracted = tablesOnly.makeConvert();
    tablesOnly.configure(*extracted);
    EXPECT_TRUE(extracted->isExtractTable);
}

// With OCR on, Convert needs either automatic detection or at least one chosen language. The test
// goes through these states by clicks and reads a new operation after the changes that matter.
TEST(ConvertDialog, OCRChoicesReachTheOperationAndGateConvert)
{
    FixtureFolder folder;
    Dialog dialog(2, qpath(folder.makePdf("Report.pdf", 2)));
    ZQOCRSettingItemController* ocr = dialog.window->settingView()->ocrItemController();
    EXPECT_TRUE(dialog.window->convertButton()->isEnabled());
    EXPECT_FALSE(dialog.configured()->isAllowOCR);
    click(ocr->ocrSwitch());
    EXPECT_EQ(dialog.window->settingView()->ocrBox()->maximumHeight(), 128);
    EXPECT_TRUE(dialog.window->convertButton()->isEnabled());  // automatic detection is on
    const auto automatic = dialog.configured();
    EXPECT_TRUE(automatic->isAllowOCR && automatic->isAuto);
    EXPECT_TRUE(automatic->ocrLanguages.isEmpty());
    // The option is 1 while the box is ticked and 3 once it is cleared, as the second operation
    // below shows.
    EXPECT_EQ(automatic->ocrOption, 1);  // "Only Scanned Pages" is on at first
    click(ocr->autoSwitch());
    EXPECT_FALSE(dialog.window->convertButton()->isEnabled());  // no language chosen
    pickLanguage(*ocr, "en");
    EXPECT_TRUE(dialog.window->convertButton()->isEnabled());
    click(ocr->onlyScanPageCheckBox());
    const auto english = dialog.configured();
    EXPECT_EQ(english->ocrLanguages, QList<int64_t>({ZQOCRLanguages::ocrModelFamily("en")}));
    EXPECT_EQ(english->ocrOption, 3);
    // Turning detection on drops the chosen English, so from here the button rests on detection
    // alone.
    click(ocr->autoSwitch());
    EXPECT_TRUE(dialog.window->convertButton()->isEnabled());
}

// Shows what each change drives: an entry of the row changes the preview at once, while typed text
// reaches it only when the edit ends. A refused range leaves the preview on the last pages that
// were good.
TEST(ConvertDialog, RangesPreviewAndConvertState)
{
    FixtureFolder folder;
    Dialog dialog(0, qpath(folder.makePdf("Report.pdf", 10)));
    ZQConvertPageRangeSettingItemView* row = dialog.window->settingView()->pageRangeItemView();
    EXPECT_EQ(dialog.previewPages(), 10);
    // Of ten pages five are even, and the preview holds just the chosen ones.
    row->chooseItem(ZQConvertPageRangeSettingItemView::evenPages);
    EXPECT_EQ(dialog.previewPages(), 5);
    row->chooseItem(ZQConvertPageRangeSettingItemView::customize);
    EXPECT_FALSE(dialog.window->convertButton()->isEnabled());  // no pages typed yet
    // "1-3,5" stands for pages 1, 2, 3 and 5, hence the four pages in the preview.
    row->setText("1-3,5");
    row->endEditing();
    EXPECT_EQ(dialog.previewPages(), 4);
    EXPECT_TRUE(dialog.warnings.isEmpty());
    // The range falls, so it is refused when the edit ends: one warning, an empty field and a
    // disabled button.
    row->setText("4-2");
    row->endEditing();
    EXPECT_EQ(dialog.warnings, QStringList({"Invalid page range"}));
    EXPECT_EQ(row->text(), "");
    EXPECT_EQ(dialog.previewPages(), 4);  // the preview keeps its pages
    EXPECT_FALSE(dialog.window->convertButton()->isEnabled());
    // The range is checked here again and not only through the button's state. Called directly,
    // the method stops before the component check, so the count stays at 0.
    dialog.window->beginConversion();  // stops without a message
    EXPECT_EQ(dialog.checks, 0);
    EXPECT_EQ(dialog.warnings.size(), 1);
    // Convert follows the range as it is typed, key by key; the preview waits for the edit's end.
    row->chooseItem(ZQConvertPageRangeSettingItemView::customize);
    QLineEdit* field = row->pageRangeView()->inputField;
    // The keys give "2-", "2-4", "2-" again and then "2-6". The button is on for the two whole
    // ranges and off for the unfinished one.
    QTest::keyClicks(field, "2-");
    EXPECT_FALSE(dialog.window->convertButton()->isEnabled());
    QTest::keyClicks(field, "4");
    EXPECT_TRUE(dialog.window->convertButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.window->convertButton()->isEnabled());
    QTest::keyClicks(field, "6");
    EXPECT_TRUE(dialog.window->convertButton()->isEnabled());
    EXPECT_EQ(dialog.previewPages(), 4);
    // Still the one warning from "4-2": an unfinished range brings no message while it is being
    // typed.
    EXPECT_EQ(dialog.warnings.size(), 1);

    // A document of one page has no even page. Choosing that entry gives another warning than a
    // bad typed range does, and the preview keeps its page.
    Dialog single(0, qpath(folder.makePdf("One.pdf", 1)));
    single.window->settingView()->pageRangeItemView()->chooseItem(ZQConvertPageRangeSettingItemView::evenPages);
    EXPECT_EQ(single.warnings,
              QStringList({"Invalid page range or the page number is out of range. Please try again."}));
    EXPECT_EQ(single.previewPages(), 1);
}

// Takes one dialog through three endings of a press: the folder panel dismissed, the check
// failing, and a component downloaded first. The counts of checks and folders run on from one part
// to the next.
TEST(ConvertDialog, PressesComponentChecksAndTheFolderPanel)
{
    FixtureFolder folder;
    Dialog dialog(0, qpath(folder.makePdf("Report.pdf", 2)));
    int folders = 0;
    // The panel opens in the document's folder.
    dialog.window->chooseOutputFolder = [&](QWidget*, const QString& start, auto chosen) {
        ++folders;
        EXPECT_EQ(start, qpath(folder.path()));
        EXPECT_EQ(workingCopies().size(), 1);  // the copy is written before the folder is asked for
        // No folder means that the panel was dismissed, and the run has to stop and clean up after
        // itself.
        chosen(std::nullopt);
    };
    // The count is compared with its value before the press and not with 0, so a hold from
    // elsewhere does not matter. A run that ends early has to give its own hold back.
    const int64_t held = conversionLibraryHoldCount;
    dialog.window->convertButtonAction();
    // msleep stops this thread without turning the event loop, so the delayed start of the first
    // press cannot come before the second press.
    QThread::msleep(100);  // a second press within the delay, whatever the machine's load
    dialog.window->convertButtonAction();
    EXPECT_TRUE(dialog.window->isConvertPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders == 1; }, 3000));
    // Waits on after the first panel, so that a second run started by the second press would have
    // time to show itself in the counts.
    QTest::qWait(400);
    EXPECT_EQ(dialog.checks, 1);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(ZQPDFConvertManager::shared().operationCount(), 0);
    EXPECT_EQ(conversionLibraryHoldCount, held);
    EXPECT_TRUE(workingCopies().isEmpty());  // dismissed: the decrypted copy is gone
    EXPECT_FALSE(dialog.window->convert);

    // A network error: the warning, and the dialog stays idle.
    dialog.window->checkResources = [&](const auto&, auto completion) {
        ++dialog.checks;
        completion({}, ZQResourceError{"net", 1, "offline"});
    };
    dialog.window->performConvertButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.warnings.isEmpty(); }, 3000));
    EXPECT_EQ(dialog.warnings.last(), "Please check your network connection and try again.");
    // The count is still that of the first part: the failed check stops the run before a folder is
    // asked for.
    EXPECT_EQ(folders, 1);

    // Missing components: the download, then the checks again from the start.
    QList<ZQResourceDownloadType> asked;
    dialog.window->checkResources = [&](const auto& types, auto completion) {
        ++dialog.checks;
        asked = types;
        // The failed check above was the second, so this press makes the third, which names the
        // layout component as missing. The repeat after the download is the fourth and finds
        // nothing missing.
        if (dialog.checks == 3)
            completion({ZQResourceDownloadType::layout}, std::nullopt);
        else
            completion({}, std::nullopt);
    };
    int downloads = 0;
    dialog.window->downloadResources = [&](const auto& types, QWidget*, std::function<void()> done) {
        ++downloads;
        EXPECT_EQ(types, QList<ZQResourceDownloadType>({ZQResourceDownloadType::layout}));
        // Calling done stands for a finished download, and it is what makes the dialog check
        // again. Without the call the press would end here and no folder would be asked for.
        done();
    };
    dialog.window->performConvertButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders == 2; }, 3000));
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(dialog.checks, 4);
    // OCR is off, so a conversion to Word asks for the layout component and nothing else.
    EXPECT_EQ(asked, QList<ZQResourceDownloadType>({ZQResourceDownloadType::layout}));
}

// Converts a protected file to Word and to images, then cancels a third run while it waits. None
// of the three may leave a working copy behind, since that copy is the document without its
// protection.
TEST(ConvertDialog, ProtectedDocumentToWordAndImagesAndACancel)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("Source.pdf", 2);
    // The unprotected source is kept beside the protected file; the other conversion further down
    // reads it.
    const QString pdf = qpath(folder.encrypt(plain, "Report.pdf", "user", "owner", 256));
    const QString out = qpath(folder.path()) + "/out";
    QDir().mkpath(out);
    const auto run = [&](Dialog& dialog) { return dialog.convertInto(out); };
    const int64_t held = conversionLibraryHoldCount;

    Dialog word(0, pdf, QString("user"));
    ASSERT_EQ(word.previewPages(), 2);
    ASSERT_TRUE(run(word));
    EXPECT_TRUE(*word.finished);
    ASSERT_EQ(word.revealed.size(), 1);
    EXPECT_EQ(word.revealed[0], out + "/Report.docx");
    // The empty list says that no page was left out.
    EXPECT_EQ(word.completed, (QList<std::pair<QString, QList<int64_t>>>{{word.revealed[0], {}}}));
    EXPECT_GT(QFileInfo(out + "/Report.docx").size(), 0);
    EXPECT_EQ(word.window->convert->password, "user");
    EXPECT_TRUE(workingCopies().isEmpty());
    EXPECT_EQ(conversionLibraryHoldCount, held);

    Dialog png(9, pdf, QString("user"));
    // Entry 2 is PNG. Images go into a folder of their own, so the path shown at the end is a
    // folder with one picture for each of the two pages. Only the start of its name is checked.
    png.panel<ZQConvertImageSettingView>()->chooseFormat(2);
    ASSERT_TRUE(run(png));
    EXPECT_TRUE(*png.finished);
    ASSERT_EQ(png.revealed.size(), 1);
    EXPECT_TRUE(png.revealed[0].startsWith(out + "/Report"));
    EXPECT_EQ(QDir(png.revealed[0]).entryList({"*.png"}, QDir::Files).size(), 2);
    EXPECT_EQ(png.completed, (QList<std::pair<QString, QList<int64_t>>>{{png.revealed[0], {}}}));
    EXPECT_TRUE(workingCopies().isEmpty());

    // A cancel asked while the run waits in the queue behind another window's conversion: the
    // dialog's run never starts, and the other conversion goes on to its end. The other one is
    // held at its first page until the cancel has been asked, so the order is the same on every
    // machine.
    QSemaphore otherStarted, otherGoesOn;
    std::optional<bool> otherSucceeded;
    const auto other = std::make_shared<ZQPDFConvertText>();
    other->filePath = qpath(plain);
    other->outputFolderPath = out;
    other->outputFileName = "Other";
    ZQPDFConvertManager::shared().add(
        other,
        [&, first = std::make_shared<bool>(true)](int64_t) {
            // exchange returns the old value and leaves false behind, so the first call alone goes
            // on to wait and the calls for later pages return at once.
            if (!std::exchange(*first, false))
                return;
            otherStarted.release();
            // The wait has a time limit, so a test that fails before it releases the semaphore
            // does not hold the conversion for ever.
            otherGoesOn.tryAcquire(1, 120000);
        },
        [&](bool success, const std::optional<ZQConvertError>&) { otherSucceeded = success; });
    // This blocks the test's thread without turning the event loop, so it relies on the page
    // callback coming on another thread.
    ASSERT_TRUE(otherStarted.tryAcquire(1, 120000));

    Dialog cancelled(0, pdf, QString("user"));
    // chosen(out) puts the run into the queue and the cancel follows at once. The other conversion
    // is let go only after that; in the reverse order the dialog's run could start before it was
    // cancelled.
    cancelled.window->chooseOutputFolder = [&](QWidget*, const QString&, auto chosen) {
        chosen(out);
        cancelled.window->cancelConversion();
        otherGoesOn.release();
    };
    cancelled.window->performConvertButtonAction();
    // Waits for both ends, because the checks below also read the result of the other conversion,
    // and its callbacks use variables of this test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.finished.has_value() && otherSucceeded.has_value(); }, 120000));
    EXPECT_FALSE(*cancelled.finished);
    EXPECT_TRUE(cancelled.failures.isEmpty()) << "a cancel is no failure";
    EXPECT_TRUE(cancelled.revealed.isEmpty());
    EXPECT_TRUE(cancelled.completed.isEmpty()) << "a cancel says nothing";
    // The one document here is from the first part; a cancelled run that had started would have
    // tried to write another.
    EXPECT_EQ(QDir(out).entryList({"*.docx"}, QDir::Files), QStringList{"Report.docx"});
    EXPECT_TRUE(cancelled.window->window()->isVisible() || !cancelled.window->parentWindow);
    EXPECT_TRUE(workingCopies().isEmpty());
    EXPECT_EQ(conversionLibraryHoldCount, held);
    EXPECT_TRUE(*otherSucceeded) << "the dialog's cancel stopped another window's conversion";
    EXPECT_GT(QFileInfo(out + "/Other.txt").size(), 0);
}

// A damaged file whose second page no reader can parse: the other pages are converted, the
// user is told which page was left out, and the output is shown.
TEST(ConvertDialog, APageThatDoesNotLoadIsNamedAndTheRestConverted)
{
    FixtureFolder folder;
    // Objects count from 1 in the order of this list: catalog, page tree, font, then the pages. A
    // good page takes two numbers, itself and its content, but the damaged one takes only one. The
    // pages are therefore 4, 6 and 7, as Kids says, and a change to the loop has to be matched
    // there.
    std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[4 0 R 6 0 R 7 0 R]/Count 3>>",
                                        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"};
    for (int page = 1; page <= 3; ++page) {
        const std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(page) + ") Tj ET";
        const std::string stream = "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream";
        // The content comes right after its page. With three objects in the list the page becomes
        // 4 and its content 5, which is the size plus 2.
        const std::string number = std::to_string(objects.size() + 2);
        if (page == 2) {
            // Two stray bytes stand where the dictionary should open, so the object cannot be
            // parsed. Kids and Count still name it, so the document goes on having three pages.
            objects.push_back("\xAA\xBB /Type /Page >>");
            continue;
        }
        objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents " + number +
                          " 0 R/Resources<</Font<</F1 3 0 R>>>>>>");
        objects.push_back(stream);
    }
    folder.writeFile("Damaged.pdf", orlo::test::pdfFromObjects(objects));
    const QString out = qpath(folder.path()) + "/out";
    QDir().mkpath(out);

    Dialog txt(int64_t(ZQPDFConvertType::text), qpath(folder.file("Damaged.pdf")));
    ASSERT_TRUE(txt.convertInto(out));
    EXPECT_TRUE(*txt.finished);
    EXPECT_TRUE(txt.failures.isEmpty());
    ASSERT_EQ(txt.revealed.size(), 1);
    // Pages left out are counted from 1, so the damaged second page is told as 2.
    EXPECT_EQ(txt.completed, (QList<std::pair<QString, QList<int64_t>>>{{txt.revealed[0], {2}}}));
    QFile written(txt.revealed[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << txt.revealed[0].toStdString();
    const QString text = QString::fromUtf8(written.readAll());
    // Looking for page 3 shows that the conversion went on past the damaged page and did not just
    // stop there.
    EXPECT_TRUE(text.contains("Page 1") && text.contains("Page 3")) << text.toStdString();
}

// Each format of the document window's Convert menu ends saying where its file went, and To
// HTML of a document without pictures leaves no folder beside its page.
TEST(ConvertDialog, EveryFormatEndsNamingItsOutput)
{
    FixtureFolder folder;
    const QString pdf = qpath(folder.makePdf("Report.pdf", 2));
    const QString out = qpath(folder.path()) + "/out";
    QDir().mkpath(out);
    const struct {
        ZQPDFConvertType type;
        const char* file;
    } cases[] = {
        {ZQPDFConvertType::excel, "Report.xlsx"},
        {ZQPDFConvertType::ppt, "Report.pptx"},
        {ZQPDFConvertType::html, "Report.html"},
        {ZQPDFConvertType::text, "Report.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each format gets a dialog of its own, because the records of one run are not cleared for
        // the next.
        Dialog dialog(int64_t(c.type), pdf);
        ASSERT_TRUE(dialog.convertInto(out));
        EXPECT_TRUE(*dialog.finished);
        EXPECT_TRUE(dialog.failures.isEmpty());
        const QString written = out + "/" + QString::fromLatin1(c.file);
        // Compares the whole record, so it has to be told exactly once, with the full path and
        // with no page left out.
        EXPECT_EQ(dialog.completed, (QList<std::pair<QString, QList<int64_t>>>{{written, {}}}));
        EXPECT_GT(QFileInfo(written).size(), 0);
    }
    // All four outputs share this folder, so one look at the end finds a folder left by any of
    // them.
    EXPECT_EQ(QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}

// Checks the wording alone, with no conversion. A file is "Saved as" and a folder is "Saved in the
// folder", so a real one of each is made first.
TEST(ConvertDialog, TheEndingSaysWhereTheOutputWentAndWhatWasLeftOut)
{
    FixtureFolder folder;
    const QString file = qpath(folder.makePdf("Report.pdf", 1));
    const QString pictures = qpath(folder.path()) + "/Report";
    QDir().mkpath(pictures);
    const struct {
        QString output;
        // Pages here add a second paragraph that lists them with commas; an empty list adds
        // nothing to the message.
        QList<int64_t> skipped;
        QString informative;
    } cases[] = {
        {file, {}, "Saved as " + file + "."},
        {pictures, {}, "Saved in the folder " + pictures + "."},
        {file, {2, 5}, "Saved as " + file + ".\n\nPages 2, 5 could not be read and were left out."},
    };
    for (const auto& c : cases) {
        const ZQConversionFailureTexts texts = conversionCompletedTexts(c.output, c.skipped);
        EXPECT_EQ(texts.message, "Conversion Completed");
        EXPECT_EQ(texts.informative, c.informative);
    }
}

// Both documents are called Report.pdf but lie in different folders. Were the path of the copy
// taken from the name alone, one dialog would write over the input of the other. The first copy's
// name still has to begin with that of the document.
TEST(ConvertDialog, TwoDialogsOnFilesOfOneNameKeepTheirOwnCopies)
{
    FixtureFolder one;
    FixtureFolder two;
    Dialog first(0, qpath(one.makePdf("Report.pdf", 1)));
    Dialog second(0, qpath(two.makePdf("Report.pdf", 3)));
    const QString a = first.window->temporaryCopyPath();
    const QString b = second.window->temporaryCopyPath();
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("Report"));
    // The copy may hold a protected document without its protection, so its folder must give the
    // group and others no rights at all. A single bit shared with this mask fails the test.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(QFileInfo(a).absolutePath()).permissions() & others);
}

// The working copy of a file the preview shows as it is, unencrypted, is the file itself; pages
// chosen out of it, or a protected file, are written anew.
TEST(ConvertDialog, TheWorkingCopyIsTheFileWhileThePreviewShowsItAsItIs)
{
    FixtureFolder folder;
    const QString plain = qpath(folder.makePdf("Report.pdf", 3));
    const QString locked = qpath(folder.encrypt(folder.file("Report.pdf"), "Locked.pdf", "user", "owner", 256));
    // A file that cannot be opened gives an empty array, which does not equal the bytes of a real
    // document.
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Case {
        const char* name;
        QString pdf;
        std::optional<QString> password;
        int range;  // of the page-range row; -1: as it opened
        // Whether the copy has to equal the document byte for byte, or has to differ from it.
        bool theFile;
        int pages;
    };
    // Of three pages only page 2 is even, hence the single page in the second case. The protected
    // file keeps its three pages but is written anew, because its copy must open without a
    // password.
    for (const Case& c : {Case{"as it is", plain, std::nullopt, -1, true, 3},
                          Case{"even pages", plain, std::nullopt, ZQConvertPageRangeSettingItemView::evenPages, false, 1},
                          Case{"protected", locked, QStringLiteral("user"), -1, false, 3}}) {
        SCOPED_TRACE(c.name);
        Dialog dialog(0, c.pdf, c.password);
        if (c.range >= 0)
            dialog.window->settingView()->pageRangeItemView()->chooseItem(c.range);
        // Filled while the folder is being asked for. That is the time to read the copy, as it is
        // deleted once the panel is dismissed.
        std::optional<QByteArray> copy;
        dialog.window->chooseOutputFolder = [&](QWidget*, const QString&, auto chosen) {
            const QStringList copies = workingCopies();
            // Anything but exactly one copy leaves the value empty, so the wait below runs out and
            // fails instead of comparing the wrong file.
            if (copies.size() == 1)
                copy = bytes(QDir(ZQConvertBaseWindowController::workingFolder()).filePath(copies.first()));
            chosen(std::nullopt);
        };
        // Called directly, so the short delay that follows a press of the button plays no part.
        dialog.window->beginConversion();
        ASSERT_TRUE(QTest::qWaitFor([&] { return copy.has_value(); }, 5000));
        EXPECT_EQ(*copy == bytes(c.pdf), c.theFile);
        // The working copy is already gone, so its bytes go into a file of their own to be opened
        // as a document. That file is closed before it is opened again, so that nothing is left in
        // the buffer, and it is deleted together with its object.
        QTemporaryFile written;
        ASSERT_TRUE(written.open());
        written.write(*copy);
        written.close();
        const auto reopened = TPDFDocument::createWithURL(written.fileName());
        ASSERT_TRUE(reopened);
        // Holds for the protected case too: its copy opens without a password and has all its
        // pages.
        EXPECT_FALSE(reopened->isEncrypted());
        EXPECT_EQ(reopened->pageCount(), uint64_t(c.pages));
    }
}
