#include "PanelTestSupport.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "fonts/TPDFFont.h"
#include "panels/ZQTextBoxController.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using paneltest::menuItem;

const QStringList kTextBoxKeys = {"SKFreeTextNoteFontColor", "CFreeTextNoteBorderColor", "SKFreeTextNoteColor",
                                  "CFreeTextNoteOpacity", "SKFreeTextNoteFontSize", "SKFreeTextNoteLineWidth",
                                  "SKFreeTextNoteAlignment", "SKFreeTextNoteLineStyle", "SKFreeTextNoteFontName",
                                  "CFreeTextNoteFontStyleKey", "SKFreeTextNoteDashPattern",
                                  "ZQFreeTextPropertColorsKey", "ZQFreeText_BorderColorsKey", "ZQFreeText_FillColorsKey"};

QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

class TextBoxPanel : public ::testing::Test, public paneltest::PanelFixture {
protected:
    void SetUp() override
    {
        annotest::clearKeys(kTextBoxKeys);
        // The kit lists the installed fonts once the engine has opened a document, as it has
        // before the host makes this panel->
        open();
        panel = std::make_unique<ZQTextBoxController>();
        panel->pdfView = &view;
    }
    void TearDown() override { annotest::clearKeys(kTextBoxKeys); }

    std::shared_ptr<TPDFFreeTextAnnotation> box(double size = 12)
    {
        auto b = annotest::make<TPDFFreeTextAnnotation>(document, {100, 500, 200, 60});
        b->setContents("Hello");
        b->setFontSize(size);
        return b;
    }
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel->reloadData();
    }
    std::vector<ComponentState> states(ComponentCSelectorGroup* group) const
    {
        std::vector<ComponentState> s;
        for (const auto& record : group->csPropertyArr)
            s.push_back(record->state);
        return s;
    }
    static double setting(const char* key) { return orlo::SettingsStore::standard().doubleForKey(key); }

    std::unique_ptr<ZQTextBoxController> panel;
};

constexpr auto N = ComponentState::normal;
constexpr auto P = ComponentState::pressed;

TEST_F(TextBoxPanel, NothingSelectedShowsTheTextBoxDefaults)
{
    select({});
    EXPECT_EQ(shown(panel->fontNameSelect), "Helvetica");
    EXPECT_EQ(shown(panel->fontStyleSelect), "Regular");
    EXPECT_EQ(shown(panel->fontSizeSelect), "12 pt");
    EXPECT_EQ(states(panel->fontAlignmentGroup), (std::vector<ComponentState>{P, N, N}));
    EXPECT_EQ(panel->fontColorGroup->currentColor, QColor(Qt::black));
    EXPECT_TRUE(colorsEqual(panel->borderColorGroup->currentColor, QColor::fromRgbF(0.988f, 0.122f, 0.122f)));
    EXPECT_TRUE(colorsEqual(panel->fillColorGroup->currentColor, std::nullopt));
    EXPECT_EQ(shown(panel->opacitySelect), "100%");
    EXPECT_EQ(states(panel->lineTypeSelector), (std::vector<ComponentState>{P, N}));
    EXPECT_EQ(shown(panel->lineWidthSelect), "2 pt");
    EXPECT_TRUE(panel->linedashInfoView->isHidden());
    EXPECT_EQ(panel->familyNames, TPDFFont::familyNames());
}

TEST_F(TextBoxPanel, NumbersAreLimitedPerField)
{
    auto b = box();
    auto ink = annotest::make<TPDFInkAnnotation>(document, {10, 10, 20, 20});
    select({b, ink});
    ASSERT_EQ(panel->boxes.size(), 1u);
    const struct {
        const char* what;
        std::function<void()> act;
        const char* key;
        double stored;
    } cases[] = {
        {"font size 500", [&] { panel->componentSelectTextDidEndEditingRemoveUnit(panel->fontSizeSelect, "500"); },
         "SKFreeTextNoteFontSize", 288},
        {"font size 112 pt", [&] { panel->componentSelectDidSelectWithView(panel->fontSizeSelect, menuItem("112 pt")); },
         "SKFreeTextNoteFontSize", 112},
        {"width 0", [&] { panel->componentSelectTextDidEndEditingRemoveUnit(panel->lineWidthSelect, "0"); },
         "SKFreeTextNoteLineWidth", 1},
        {"width 25", [&] { panel->componentSelectTextDidEndEditingRemoveUnit(panel->lineWidthSelect, "25"); },
         "SKFreeTextNoteLineWidth", 18},
        {"width slider at the left end",
         [&] {
             panel->lineWidthSlider->properties()->percent = 0;
             panel->componentSliderDidUpdate(panel->lineWidthSlider);
         },
         "SKFreeTextNoteLineWidth", 0},
        {"opacity 150", [&] { panel->componentSelectTextDidEndEditingRemoveUnit(panel->opacitySelect, "150"); },
         "CFreeTextNoteOpacity", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        annotest::reopenStore(kTextBoxKeys);
        EXPECT_DOUBLE_EQ(setting(c.key), c.stored);
    }
    EXPECT_EQ(b->fontSize(), 112);
    EXPECT_EQ(b->border().lineWidth, 0);
    EXPECT_EQ(shown(panel->opacitySelect), "100%");
    const QList<QJsonObject> saved = paneltest::savedAnnotations(*document, folder);
    bool found = false;
    for (const QJsonObject& dict : saved)
        if (dict["/Subtype"].toString() == "/FreeText")
            found = dict["/DA"].toString().contains("112 Tf");
    EXPECT_TRUE(found) << "the size reaches the default appearance";
}

TEST_F(TextBoxPanel, MixedValuesShowADashAndNoStyles)
{
    auto a = box(12), b = box(18);
    select({a, b});
    EXPECT_EQ(shown(panel->fontSizeSelect), "-");
    EXPECT_EQ(shown(panel->fontNameSelect), "Helvetica");

    a->setCFont(TPDFFont(QString("Courier"), std::nullopt));
    panel->reloadData();
    EXPECT_EQ(shown(panel->fontNameSelect), "-");
    panel->fontStyleSelect->selectItemAtIndex(0, false);
    EXPECT_EQ(panel->fontStyleSelect->indexOfSelect(), -1) << "no styles offered";
}

TEST_F(TextBoxPanel, AlignmentAndFamilyChoicesApplyAndStore)
{
    auto b = box();
    select({b});
    panel->componentCSelectorGroupDidChoose(panel->fontAlignmentGroup, panel->fontAlignmentGroup->items()[1]);
    EXPECT_EQ(b->alignment(), 2);
    EXPECT_EQ(orlo::SettingsStore::standard().integerForKey("SKFreeTextNoteAlignment"), 2);
    EXPECT_EQ(states(panel->fontAlignmentGroup), (std::vector<ComponentState>{N, P, N}));

    const QStringList families = TPDFFont::familyNames();
    ASSERT_FALSE(families.isEmpty());
    const QString family = families.front();
    panel->componentSelectDidSelectWithView(panel->fontNameSelect, menuItem(family));
    ASSERT_TRUE(b->cFont());
    EXPECT_EQ(b->cFont()->familyName(), family);
    const QStringList styles = TPDFFont::fontNamesForFamilyName(family);
    EXPECT_EQ(TPDFFreeTextAnnotationExtension::defaultFontStyle(), styles.isEmpty() ? "Regular" : styles.front());
}

}  // namespace
