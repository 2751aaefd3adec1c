/*
 * Checks the property panel for choice form fields by driving it as its widgets would: a test
 * makes annotations active in the view, reloads the panel, calls a delegate method by hand and
 * then compares the field's items and default choice with what the panel shows. The fixture opens
 * a form, builds the panel through the shared factory and scripts the answers to its password
 * prompt. Style defaults live in user preferences shared by the whole process, so they are cleared
 * around the fixture's tests. Two tests also save the document and read it back as qpdf JSON, and
 * one exercises a single item row without any panel.
 */
#include "FormFieldTestSupport.h"

#include "annotations/widgets/ChoiceWidgetTools.h"
#include "formfields/FormsListController.h"
#include "document/ZQPropertyPanels.h"
#include "preferences/UserDefaults.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QEnterEvent>

#include <gtest/gtest.h>

namespace {

// Builds the preference keys of nine style properties in two variants, true for list boxes and
// false for the other choice fields, so 18 keys. A property missing here would keep its stored
// default from one test to the next.
QStringList choiceKeys()
{
    QStringList keys;
    for (const char* p : {"fontName", "fontStyle", "fontSize", "fontColor", "borderColor", "backgroundColor",
                          "lineStyle", "lineWidth", "dashPattern"})
        keys << ChoiceWidgetTools::defaultKey(p, true) << ChoiceWidgetTools::defaultKey(p, false);
    return keys;
}

QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

// An item as plain data. The defaulted comparison covers both members, so whole vectors can be
// compared and a swapped export value fails as surely as a wrong text.
struct Item {
    QString value, text;
    bool operator==(const Item&) const = default;
};

// Flattens the field's optional item list. A field without a list gives an empty vector, and an
// absent export value or text becomes an empty string, so the result does not tell absent from
// empty.
std::vector<Item> itemsOf(const TPDFChoiceWidgetAnnotation& field)
{
    std::vector<Item> out;
    if (field.items())
        for (const auto& item : *field.items())
            out.push_back({item->value.value_or(QString()), item->string.value_or(QString())});
    return out;
}

// Opens the form afresh for a test and gives the panel the address of the inherited view. The
// panel is a member of the derived class, so it is destroyed before the view it points to.
class ListPanel : public ::testing::Test, public formtest::FormFixture {
protected:
    void SetUp() override
    {
        // Clearing comes first so that the form and panel start from the built-in defaults, not
        // from values a previous test stored.
        annotest::clearKeys(choiceKeys());
        openForm(restricted());
        // The cast is unchecked: it relies on the factory returning a FormsListController for the
        // formList kind.
        panel.reset(static_cast<FormsListController*>(makePropertyPanel(ZQRightPanelKind::formList)));
        panel->pdfView = &view;
        script(panel->ownerPasswordGate());
    }
    void TearDown() override { annotest::clearKeys(choiceKeys()); }
    virtual bool restricted() const { return false; }
    // The view has to hold the new selection before the reload, because reloadData() takes no
    // argument and the panel works from the view's active annotations.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel->reloadData();
    }
    std::shared_ptr<TPDFChoiceWidgetAnnotation> fruit() { return field<TPDFChoiceWidgetAnnotation>("Fruit"); }
    std::shared_ptr<TPDFChoiceWidgetAnnotation> size() { return field<TPDFChoiceWidgetAnnotation>("Size"); }
    // Sets the text and then reports the change by hand, so the handler that updates the Add
    // button runs at a known moment.
    void type(const QString& text)
    {
        panel->itemInput->inputField->setText(text);
        panel->componentInputDidChanged(panel->itemInput);
    }
    bool addEnabled() const { return !panel->exportValueButton->properties()->isDisabled; }
    // The fruit field's default choice as an index, or -1 when no item is selected.
    int64_t chosen() { return fruit()->hasSelectedItem() ? fruit()->selectItemAtIndex() : -1; }

    std::unique_ptr<FormsListController> panel;
};

}  // namespace

TEST_F(ListPanel, NothingSelectedShowsAndChangesOnlyTheDefaults)
{
    // Selecting the Size field first turns isListChoice off. The empty selection that follows
    // keeps that mode, which is why the edits below land in the defaults of the false variant.
    select({size()});
    EXPECT_FALSE(panel->isListChoice);
    select({});
    EXPECT_FALSE(panel->infoContendView->isHidden());
    EXPECT_EQ(shown(panel->fontNameSelect), "Helvetica");
    EXPECT_EQ(shown(panel->fontSizeSelect), "12 pt");
    EXPECT_EQ(shown(panel->lineWidthSelect), "-");
    EXPECT_TRUE(colorsEqual(panel->fillColorGroup->currentColor, QColor(255, 255, 255)));
    // Kept to prove that the field selected a moment ago is not recoloured once the selection is
    // empty.
    const auto before = size()->fontColor();
    panel->componentCColorDidChooseColor(panel->fontColorGroup, QColor(0, 0, 255));
    EXPECT_EQ(ChoiceWidgetTools::defaultFontColor(false), QColor(0, 0, 255));
    EXPECT_EQ(ChoiceWidgetTools::defaultFontColor(true), QColor(0, 0, 0)) << "the list box default stays";
    EXPECT_EQ(size()->fontColor(), before);
    // A typed width is limited before it is stored: 30 ends up as 18.
    panel->componentSelectTextDidEndEditingRemoveUnit(panel->lineWidthSelect, "30");
    EXPECT_EQ(ChoiceWidgetTools::defaultLineWidth(false), 18);
}

TEST_F(ListPanel, OneFieldShowsItsItemsAndTwoDisableTheEditor)
{
    select({fruit()});
    EXPECT_EQ(panel->choicesList, (QStringList{"Apple", "Banana", "Cherry"}));
    ASSERT_EQ(panel->rows.size(), 3u);
    EXPECT_TRUE(panel->rows[1]->isSelected()) << "the field's value is Banana";
    EXPECT_EQ(panel->nameInput->properties()->text, "Fruit");
    // The row menus: the first moves down only, the last up only.
    EXPECT_TRUE(panel->rows[0]->moveUpItem->isDisabled);
    EXPECT_FALSE(panel->rows[0]->moveDownItem->isDisabled);
    EXPECT_TRUE(panel->rows[2]->moveDownItem->isDisabled);

    select({fruit(), size()});
    EXPECT_TRUE(panel->itemInput->properties()->isDisabled);
    EXPECT_TRUE(panel->choicesList.isEmpty());
    EXPECT_TRUE(panel->rows.empty());
    EXPECT_EQ(panel->nameInput->properties()->text, "-");
    EXPECT_TRUE(panel->nameInput->properties()->isDisabled);
    EXPECT_FALSE(addEnabled());
}

TEST_F(ListPanel, AddKeepsEveryExportValue)
{
    select({fruit()});
    type("Apple");
    EXPECT_FALSE(addEnabled()) << "an existing text";
    type(" Apple");
    EXPECT_TRUE(addEnabled()) << "a blank makes another text";
    type("Date");
    // The placeholder mirrors the item text. With the export value left blank, the text serves as
    // both, which gives the pair Date and Date below.
    EXPECT_EQ(panel->exportValueInput->properties()->placeholder, "Date");
    panel->buttonClicked(panel->exportValueButton);
    EXPECT_EQ(itemsOf(*fruit()),
              (std::vector<Item>{{"a", "Apple"}, {"b", "Banana"}, {"c", "Cherry"}, {"Date", "Date"}}));
    // Adding highlights the new row but leaves the field's default on Banana, index 1.
    EXPECT_EQ(chosen(), 1);
    EXPECT_FALSE(addEnabled()) << "the text just added";
    EXPECT_TRUE(panel->rows.back()->isSelected());

    // Read back by another tool: /Opt holds the pairs.
    const QJsonObject json = savedJson();
    bool found = false;
    // In qpdf's JSON the second element of the "qpdf" array maps object names to objects, and text
    // strings carry a "u:" prefix. Entries without a "value" dictionary, such as streams, yield an
    // empty one and are skipped.
    for (const auto& value : json["qpdf"].toArray()[1].toObject()) {
        const QJsonObject dict = value.toObject()["value"].toObject();
        if (dict["/T"].toString() != "u:Fruit")
            continue;
        found = true;
        const QJsonArray opt = dict["/Opt"].toArray();
        ASSERT_EQ(opt.size(), 4);
        EXPECT_EQ(opt[1].toArray(), (QJsonArray{"u:b", "u:Banana"}));
        // An item whose export value equals its text may be written as a pair or as a single
        // string, so both forms are accepted.
        EXPECT_EQ(opt[3].toArray().size() == 2 ? opt[3].toArray()[1] : opt[3], QJsonValue("u:Date"));
    }
    EXPECT_TRUE(found);
}

TEST_F(ListPanel, DeleteAndMoveKeepTheDefaultChoiceOnItsItem)
{
    struct Case {
        const char* what;
        std::function<void(FormsListController&)> act;
        std::vector<QString> texts;
        int64_t chosen;  // the index of the default choice afterwards
    };
    // The field starts as Apple, Banana, Cherry with Banana chosen at index 1. Moving Cherry up
    // swaps it with Banana, so the choice becomes 2; deleting Apple shifts it to 0; deleting
    // Banana itself leaves -1. Moving the last row down changes nothing.
    const std::vector<Case> cases = {
        {"move the chosen item up", [](auto& p) { p.ZQFormListItemDidMoveUp(p.rows[1]); }, {"Banana", "Apple", "Cherry"}, 0},
        {"move the item above it down", [](auto& p) { p.ZQFormListItemDidMoveDown(p.rows[0]); }, {"Banana", "Apple", "Cherry"}, 0},
        {"move another item", [](auto& p) { p.ZQFormListItemDidMoveUp(p.rows[2]); }, {"Apple", "Cherry", "Banana"}, 2},
        {"delete the item before it", [](auto& p) { p.ZQFormListItemDidDelete(p.rows[0]); }, {"Banana", "Cherry"}, 0},
        {"delete the chosen item", [](auto& p) { p.ZQFormListItemDidDelete(p.rows[1]); }, {"Apple", "Cherry"}, -1},
        {"move the last down", [](auto& p) { p.ZQFormListItemDidMoveDown(p.rows[2]); }, {"Apple", "Banana", "Cherry"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the fixture's setup again for each case, since the previous action has already
        // changed the form.
        SetUp();
        select({fruit()});
        c.act(*panel);
        std::vector<QString> texts;
        for (const Item& item : itemsOf(*fruit()))
            texts.push_back(item.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(chosen(), c.chosen);
        // The form's export values are the lower-case initials of the texts (a, b, c), so a value
        // left behind by a move or delete shows up here.
        for (const Item& item : itemsOf(*fruit()))
            EXPECT_EQ(item.value, item.text.left(1).toLower()) << "export values travel with their items";
    }
}

TEST_F(ListPanel, EqualTextsActOnTheRowUsed)
{
    ChoiceWidgetTools::Items items;
    for (const auto& [value, text] : {std::pair{"1", "Same"}, {"2", "Same"}, {"3", "Other"}})
        items.push_back(std::make_shared<TPDFChoiceWidgetItem>(TPDFChoiceWidgetItem{QString(value), QString(text)}));
    // Index 2 makes Other the default choice. Deleting the second row brings it to 1, and moving
    // the first row down then brings it to 0, the value checked at the end.
    ChoiceWidgetTools::updateItems({fruit()}, items, 2, &view);
    select({fruit()});
    EXPECT_TRUE(panel->rows[0]->moveUpItem->isDisabled);
    EXPECT_TRUE(panel->rows[1]->moveUpItem->isDisabled) << "the first text's row, by text";
    // The menu state is looked up by text, but the action must use the row itself: the item with
    // export value 2 goes, and its twin with value 1 stays.
    panel->ZQFormListItemDidDelete(panel->rows[1]);
    EXPECT_EQ(itemsOf(*fruit()), (std::vector<Item>{{"1", "Same"}, {"3", "Other"}}));
    select({fruit()});
    panel->ZQFormListItemDidMoveDown(panel->rows[0]);
    EXPECT_EQ(itemsOf(*fruit()), (std::vector<Item>{{"3", "Other"}, {"1", "Same"}}));
    EXPECT_EQ(chosen(), 0);
}

TEST_F(ListPanel, SelectingARowSetsTheDefaultChoice)
{
    select({fruit()});
    // This call toggles: the first use selects the row and fills the input, while the second
    // clears both.
    panel->ZQFormListItemDidSelect(panel->rows[2]);
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(panel->itemInput->properties()->text, "Cherry");
    EXPECT_FALSE(addEnabled());
    // Deselecting it leaves the default in place.
    panel->ZQFormListItemDidSelect(panel->rows[2]);
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(panel->itemInput->properties()->text, "");
}

TEST_F(ListPanel, ListBoxesOnTwoPagesAreTwoFieldsOnceSaved)
{
    for (int page = 0; page < 2; ++page) {
        auto made = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {300, 300, 120, 60}, true);
        ASSERT_TRUE(made);
        document->pageAtIndex(page)->addAnnotation(made);
        // The name is requested for one page at a time, after the box has been added to that page.
        // The saved file must still hold two distinct names, because fields sharing a full name
        // count as one field in a PDF.
        made->setFieldName(ChoiceWidgetTools::getValidNameInPage(*made, document->pageAtIndex(page)));
    }
    const QJsonObject json = savedJson();
    QStringList names;
    for (const auto& value : json["qpdf"].toArray()[1].toObject()) {
        const QJsonObject dict = value.toObject()["value"].toObject();
        if (dict["/FT"].toString() == "/Ch")
            names << dict["/T"].toString();
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"u:Fruit", "u:List Box1", "u:List Box2", "u:Size"}));
    // qpdf exits with 3 when it only has warnings, so zero means neither errors nor warnings in
    // the saved file.
    const auto check = orlo::test::runTool({"qpdf", "--check", folder.file("saved.pdf").string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

class RestrictedListPanel : public ListPanel {
protected:
    bool restricted() const override { return true; }
};

TEST_F(RestrictedListPanel, ChoosingTheDefaultAsksForThePasswordFirst)
{
    select({fruit()});
    // A scripted answer is a result code and the text entered: 1 cancels the prompt, 0 accepts it
    // with the given password.
    answers = {{1, QString()}};
    panel->ZQFormListItemDidSelect(panel->rows[2]);
    // The prompt's outcome arrives later, so pending work has to finish before the field is
    // examined.
    settle();
    EXPECT_EQ(promptsShown, 1);
    EXPECT_EQ(chosen(), 1) << "cancelled: unchanged";
    EXPECT_TRUE(panel->rows[1]->isSelected()) << "the reload shows the field again";

    answers = {{0, "owner"}};
    panel->ZQFormListItemDidSelect(panel->rows[2]);
    settle();
    EXPECT_EQ(chosen(), 2);
}

TEST(FormListItemRow, MenuStateAndHover)
{
    struct Case {
        QStringList list;
        QString text;
        bool upDisabled, downDisabled;
    };
    const Case cases[] = {
        {{"A"}, "A", true, true},
        {{"A", "B", "C"}, "A", true, false},
        {{"A", "B", "C"}, "B", false, false},
        {{"A", "B", "C"}, "C", false, true},
        {{"X", "X"}, "X", true, false},  // by text: both rows of equal texts
    };
    for (const Case& c : cases) {
        ZQFormListItem row;
        row.infoLabel->setText(c.text);
        row.choicesList = c.list;
        // Reads the row's label and choicesList, so both must be set beforehand. The text's first
        // position in the list decides: index 0 disables moving up, the last index disables moving
        // down, and a single item disables both.
        row.updateMoveItems();
        EXPECT_EQ(row.moveUpItem->isDisabled, c.upDisabled) << c.text.toStdString();
        EXPECT_EQ(row.moveDownItem->isDisabled, c.downDisabled) << c.text.toStdString();
    }

    // Leaving the row while its menu is open keeps it lit; closing the menu clears it.
    ZQFormListItem row;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&row, &enter);
    EXPECT_FALSE(row.moreButton->isHidden());
    row.componentDropdownToolDidShowPopupView(row.moreButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.moreButton->isHidden());
    row.componentDropdownToolDidDismissPopupView(row.moreButton);
    EXPECT_TRUE(row.moreButton->isHidden());

    // Without a delegate a chosen action goes nowhere.
    row.componentDropdownToolDidClicked(row.moreButton, row.deleteItem);
}

// Values shared by all selected fields are shown as they are, and the name stays editable. The
// width of 2 pt and the white fill are not set here; they come from the list box defaults.
TEST_F(ListPanel, TwoAgreeingFieldsShowTheirValues)
{
    const auto a = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {300, 300, 100, 60}, true);
    const auto b = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {300, 200, 100, 60}, true);
    for (const auto& made : {a, b}) {
        document->pageAtIndex(0)->addAnnotation(made);
        made->setFieldName("Same");
        made->setFontSize(15);
    }
    select({a, b});
    EXPECT_EQ(panel->nameInput->properties()->text, "Same");
    EXPECT_FALSE(panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(shown(panel->fontSizeSelect), "15 pt");
    EXPECT_EQ(shown(panel->lineWidthSelect), "2 pt");
    EXPECT_TRUE(colorsEqual(panel->fillColorGroup->currentColor, QColor(255, 255, 255)));
}

// The item editor's captions follow a change of language like the rest of the panel.
TEST_F(ListPanel, ItemCaptionsFollowTheLanguage)
{
    // Placeholder texts make sure that the captions found afterwards were written by the
    // notification and not left from construction.
    panel->itemLabel->setText("stale");
    panel->exportValueLabel->setText("stale");
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    // Lets a queued delivery of the notification run before the captions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->itemLabel->text(), "Item");
    EXPECT_EQ(panel->exportValueLabel->text(), "Export Value");
}
