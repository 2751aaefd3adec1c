// The custom-colour swatch: its look per state and enabling, what a release reports, and the
// colour panel it opens and listens to.

#include "CardTestSupport.h"

#include "cards/ComponentCColorCustom.h"
#include "inputs/InputParts.h"

namespace {

class CustomSwatch : public ::testing::Test {
protected:
    void SetUp() override { files.load(cardTheme()); }
    void TearDown() override { ComponentColorPanel::shared().clearTarget(); }
    ThemeFixture files;
};

std::shared_ptr<ComponentCColorProperty> custom(std::optional<QColor> color, bool enabled = true,
                                                ComponentState state = ComponentState::normal)
{
    return std::make_shared<ComponentCColorProperty>(ComponentColorType::color, state, true, color, true, enabled);
}

class Reports : public QObject, public ComponentCColorDelegate {
public:
    std::vector<std::pair<QString, std::optional<QColor>>> seen;
    void componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color) override
    {
        seen.emplace_back("chosen", color);
    }
    void componentCColorDidChoosePanelColor(QWidget*, const std::optional<QColor>& color) override
    {
        seen.emplace_back("panel", color);
    }
};

TEST_F(CustomSwatch, LookFollowsStateAndADisabledSwatchIsVeiled)
{
    const QColor clear = ComponentPropertyInfo::clearColor();
    QColor veil = tokenColor("comp-field/colorFill-dis");
    veil.setAlphaF(0.4);
    struct LookCase {
        const char* what;
        ComponentState state;
        bool enabled;
        QColor fill, border, disc, cover;
    };
    const std::vector<LookCase> cases = {
        {"normal", ComponentState::normal, true, clear, tokenColor("colorBorder/3-default"), Qt::red, clear},
        {"pressed", ComponentState::pressed, true, tokenColor("colorPrimary/bg-active"), tokenColor("colorPrimary/border1"),
         Qt::red, clear},
        {"disabled pressed keeps the normal border and loses its fill", ComponentState::pressed, false, clear,
         tokenColor("colorBorder/3-default"), QColor(255, 0, 0, 102), veil},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        ComponentCColorCustom swatch;
        swatch.setProperties(custom(QColor(Qt::red), c.enabled, c.state));
        EXPECT_EQ(swatch.contendBox->fillColor, c.fill);
        EXPECT_EQ(swatch.contendBox->borderColor, c.border);
        EXPECT_EQ(swatch.contendBox->borderWidth, 1);
        EXPECT_EQ(swatch.contendBox->cornerRadius, 3);
        EXPECT_EQ(rgbaText(swatch.colorBox->fillColor), rgbaText(c.disc));
        EXPECT_EQ(swatch.colorBox->borderColor, tokenColor("colorBorder/divider"));
        EXPECT_EQ(rgbaText(swatch.coverView->fillColor), rgbaText(c.cover));
    }
    // Without a record: no frame, a clear disc, and the veil.
    ComponentCColorCustom empty;
    empty.refreshUI();
    EXPECT_EQ(empty.contendBox->borderWidth, 0);
    EXPECT_EQ(empty.colorBox->fillColor, clear);
    EXPECT_EQ(rgbaText(empty.coverView->fillColor), rgbaText(veil));
}

TEST_F(CustomSwatch, ReleaseReportsTheColourAndOpensThePanelOnlyOverItsArea)
{
    QWidget window;
    auto* swatch = new ComponentCColorCustom(&window);
    swatch->resize(56, 32);
    Reports reports;
    swatch->delegate = &reports;
    swatch->setProperties(custom(QColor(Qt::green)));
    window.show();
    ComponentColorPanel& panel = ComponentColorPanel::shared();

    click(swatch, QPoint(4, 16));
    EXPECT_EQ(swatch->properties()->state, ComponentState::pressed);
    EXPECT_NE(panel.target(), swatch);
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].second, QColor(Qt::green));

    click(swatch, swatch->colorImage->geometry().center());
    EXPECT_EQ(panel.target(), swatch);
    EXPECT_EQ(panel.color(), QColor(Qt::green));
    EXPECT_EQ(panel.frameOrigin(), swatch->colorImage->mapToGlobal(QPoint(0, 0)) + QPoint(0, 30));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(reports.seen.size(), 2u);

    // Every pick is reported as chosen, then as a panel colour, and becomes the record's colour.
    reports.seen.clear();
    panel.send(QColor(Qt::magenta));
    panel.send(QColor(Qt::cyan));
    using Seen = std::vector<std::pair<QString, std::optional<QColor>>>;
    EXPECT_EQ(reports.seen, (Seen{{"chosen", QColor(Qt::magenta)},
                                  {"panel", QColor(Qt::magenta)},
                                  {"chosen", QColor(Qt::cyan)},
                                  {"panel", QColor(Qt::cyan)}}));
    EXPECT_EQ(swatch->properties()->color, QColor(Qt::cyan));
    EXPECT_EQ(swatch->colorBox->fillColor, QColor(Qt::cyan));
    panel.orderFront();

    // A swatch that is gone receives nothing more.
    delete swatch;
    reports.seen.clear();
    panel.send(QColor(Qt::yellow));
    EXPECT_TRUE(reports.seen.empty());
}

TEST_F(CustomSwatch, ADisabledSwatchIgnoresHoverAndClicks)
{
    QWidget window;
    auto* swatch = new ComponentCColorCustom(&window);
    swatch->resize(56, 32);
    Reports reports;
    swatch->delegate = &reports;
    swatch->setProperties(custom(QColor(Qt::green), false));
    window.show();
    hover(swatch);
    click(swatch, swatch->colorImage->geometry().center());
    EXPECT_EQ(swatch->properties()->state, ComponentState::normal);
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_NE(ComponentColorPanel::shared().target(), swatch);
}

}  // namespace
