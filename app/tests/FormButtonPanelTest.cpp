#include "FormFieldTestSupport.h"

#include "annotations/widgets/ButtonWidgetTools.h"
#include "formfields/FormsButtonController.h"
#include "navigation/TPDFAction.h"
#include "document/ZQPropertyPanels.h"

#include <gtest/gtest.h>

namespace {

QStringList pushKeys()
{
    QStringList keys{"SKAnnotationActionButtonWidgetFontNameKey", "CAnnotationChoiceButtonWidgetFontStyleKey",
                     "SKAnnotationActionButtonWidgetFontSizeKey", "CAnnotationActionButtonWidgetActionTypeKey"};
    for (const char* p : {"fontColor", "borderColor", "backgroundColor", "lineStyle", "lineWidth", "dashPattern"})
        keys << ButtonWidgetTools::defaultKey(p, 0);
    return keys;
}

QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

std::optional<QString> urlOf(const TPDFButtonWidgetAnnotation& button)
{
    const auto* link = dynamic_cast<const TPDFURLAction*>(button.action().get());
    return link ? link->url() : std::nullopt;
}

class ButtonPanel : public ::testing::Test, public formtest::FormFixture {
protected:
    void SetUp() override
    {
        annotest::clearKeys(pushKeys());
        openForm();
        panel.reset(static_cast<FormsButtonController*>(makePropertyPanel(ZQRightPanelKind::formButton)));
        panel->pdfView = &view;
    }
    void TearDown() override { annotest::clearKeys(pushKeys()); }
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel->reloadData();
    }
    std::shared_ptr<TPDFButtonWidgetAnnotation> push(const QString& name)
    {
        auto button = ButtonWidgetTools::initWithPDFListViewNoteWith(document, {300, 300 + 40.0 * count++, 80, 30}, 0);
        document->pageAtIndex(0)->addAnnotation(button);
        button->setFieldName(name);
        return button;
    }
    void chooseKind(int index)
    {
        panel->componentSelectDidSelectWithView(panel->selectActionSelect,
                                                panel->selectActionSelect->menuitemPropertys.at(index));
    }
    void commitTarget(const QString& text)
    {
        panel->actionResultInput->properties()->text = text;
        panel->componentInputDidEndEditing(panel->actionResultInput);
    }
    std::unique_ptr<FormsButtonController> panel;
    int count = 0;
};

}  // namespace

TEST_F(ButtonPanel, NothingSelectedShowsThePushButtonDefaults)
{
    select({});
    EXPECT_EQ(panel->tabProperties.size(), 3u);
    EXPECT_EQ(panel->nameInput->properties()->text, "-");
    EXPECT_EQ(panel->tagInput->properties()->text, "");
    EXPECT_EQ(shown(panel->fontNameSelect), "Helvetica");
    EXPECT_EQ(shown(panel->fontStyleSelect), "Regular");
    EXPECT_EQ(shown(panel->lineWidthSelect), "2 pt");
    EXPECT_EQ(shown(panel->selectActionSelect), panel->selectActionSelect->menuitemPropertys.at(0)->text);
    EXPECT_TRUE(colorsEqual(panel->borderColorGroup->currentColor, QColor(0, 0, 0, 0)));
    // Print chosen with nothing selected: the next push button prints.
    chooseKind(2);
    EXPECT_EQ(ButtonWidgetTools::defaultActionType(), 2);
    const auto made = push("next");
    const auto* named = dynamic_cast<const TPDFNamedAction*>(made->action().get());
    EXPECT_TRUE(named && named->name() == TPDFNamedActionPrint);
    panel->componentSelectTextDidEndEditingRemoveUnit(panel->fontSizeSelect, "500");
    EXPECT_EQ(ButtonWidgetTools::defaultFontSize(), 288);
}

TEST_F(ButtonPanel, ActionKindsAndAddresses)
{
    const auto send = field<TPDFButtonWidgetAnnotation>("Send");
    select({send});
    EXPECT_EQ(panel->selectActionSelect->indexOfSelect(), 1);
    EXPECT_EQ(panel->actionResultInput->properties()->text, "example.com") << "without its scheme";
    EXPECT_FALSE(panel->actionResultBGView->isHidden());
    EXPECT_EQ(panel->tagInput->properties()->text, "Send");

    const auto a = push("a"), b = push("b"), c = push("c");
    select({a, b, c});
    chooseKind(1);
    for (const auto& button : {a, b, c})
        EXPECT_EQ(urlOf(*button), "https://");
    EXPECT_EQ(panel->actionResultInput->properties()->text, "");

    struct Case {
        int kind;
        QString typed;
        QString url;
    };
    const Case cases[] = {
        {1, "orlo.example", "https://orlo.example"},
        {1, "http://plain.example", "http://plain.example"},
        {1, "javascript:alert(1)", "https://javascript:alert(1)"},  // a scheme of its own is no web link
        {0, "me@example.com", "mailto:me@example.com"},
        {0, "mailto:me@example.com", "mailto:me@example.com"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.typed.toStdString());
        select({a, b, c});
        chooseKind(t.kind);
        commitTarget(t.typed);
        for (const auto& button : {a, b, c})
            EXPECT_EQ(urlOf(*button), t.url);
        EXPECT_EQ(ButtonWidgetTools::defaultActionType(), t.kind);
    }

    // Mixed kinds show "-" and no address row; a typed address is then ignored.
    a->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("https://x.example")));
    select({a, b});
    EXPECT_EQ(shown(panel->selectActionSelect), "-");
    EXPECT_TRUE(panel->actionResultBGView->isHidden());
    commitTarget("other.example");
    EXPECT_EQ(urlOf(*a), "https://x.example");
    EXPECT_EQ(urlOf(*b), "mailto:me@example.com");

    // No action and print both read as print; another scheme as submit.
    c->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("ftp://files.example")));
    EXPECT_EQ(FormsButtonController::actionOf(*c).first, 0);
    EXPECT_FALSE(FormsButtonController::actionOf(*c).second);
    c->setAction(std::make_shared<TPDFNamedAction>(TPDFNamedActionPrint));
    select({c});
    EXPECT_TRUE(panel->actionResultBGView->isHidden());
}

TEST_F(ButtonPanel, LabelsAndNames)
{
    const auto a = push("a"), b = push("b");
    a->setCaption("One");
    b->setCaption("Two");
    select({a, b});
    EXPECT_EQ(panel->tagInput->properties()->text, "") << "mixed labels";
    chooseKind(0);
    EXPECT_EQ(a->caption(), "One") << "a kind change keeps labels that differ";
    EXPECT_EQ(b->caption(), "Two");
    select({a, b});
    panel->tagInput->properties()->text = "Go";
    panel->componentInputDidEndEditing(panel->tagInput);
    EXPECT_EQ(a->caption(), "Go");
    EXPECT_EQ(b->caption(), "Go");

    select({a, b});
    panel->nameInput->properties()->text = "Send";
    panel->componentInputDidEndEditing(panel->nameInput);
    EXPECT_EQ(a->fieldName(), "Send#1") << "the form's Send button holds the plain name";
    EXPECT_EQ(b->fieldName(), "Send#2");
}
