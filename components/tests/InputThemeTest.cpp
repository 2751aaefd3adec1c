#include "InputTestSupport.h"

#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputAddon.h"
#include "inputs/ComponentInputNumber.h"
#include "inputs/ComponentInputWithAddon.h"
#include "inputs/ComponentPasswordView.h"
#include "inputs/ComponentSlider.h"
#include "inputs/ComponentTextarea.h"

using namespace theme;

namespace {

class InputTheme : public ::testing::Test {
protected:
    ThemeFixture files;
};

std::shared_ptr<ComponentInputProperty> inputRecord(ComponentSize size, bool error)
{
    auto p = ComponentInputProperty::makeDefault();
    p->size = size;
    p->isError = error;
    return p;
}

TEST_F(InputTheme, TextInputHeightBySizeAndErrorOnlyWhenTheStepRuns)
{
    files.load(inputTheme());
    struct Case {
        ComponentSize size;
        bool error;
        qreal height;
    } cases[] = {{ComponentSize::m, false, 32}, {ComponentSize::s, false, 28},  {ComponentSize::xs, false, 24},
                 {ComponentSize::xxs, false, 20}, {ComponentSize::xl, false, 32}, {ComponentSize::l, false, 32},
                 {ComponentSize::xxxs, false, 32}, {ComponentSize::m, true, 50},  {ComponentSize::s, true, 46}};
    for (const Case& c : cases) {
        ComponentInput view;
        auto p = inputRecord(c.size, c.error);
        view.setProperties(p);
        EXPECT_EQ(p->propertyInfo->viewHeight, c.height) << int(c.size);
    }
    // Turning the error on in place and reloading does not run the step.
    ComponentInput view;
    auto p = inputRecord(ComponentSize::m, false);
    view.setProperties(p);
    p->isError = true;
    view.reloadData();
    EXPECT_EQ(p->propertyInfo->viewHeight, 32);
    view.configProperty(false);
    EXPECT_EQ(p->propertyInfo->viewHeight, 50);
}

TEST_F(InputTheme, TextInputColoursAndRadiiFromTokens)
{
    files.load(inputTheme());
    auto p = inputRecord(ComponentSize::m, false);
    ComponentLibrary::shared()->configInputComponent(*p);
    const InputPropertyInfo& info = *p->propertyInfo;
    const std::pair<QColor, const char*> colours[] = {
        {info.borderColor_nor, "comp-field/colorBorder-nor"},   {info.borderColor_hov, "comp-field/colorBorder-hov"},
        {info.borderColor_active, "comp-field/colorBorder-active"}, {info.borderColor_dis, "comp-field/colorBorder-dis"},
        {info.borderColor_error, "comp-field/colorBorder-error"}, {info.color_nor, "comp-field/colorFill-nor"},
        {info.color_hov, "comp-field/colorFill-hov"},           {info.color_active, "comp-field/colorFill-active"},
        {info.color_dis, "comp-field/colorFill-dis"},           {info.color_error_hov, "comp-field/colorFill-error-hov"},
        {info.textColor, "comp-field/colorText-filled-nor"},    {info.textColor_dis, "comp-field/colorText-filled-dis"},
        {info.errorTextColor, "comp-field/colorText-error"}};
    for (const auto& [colour, key] : colours) {
        EXPECT_EQ(colour, keyColor(key)) << key;
        EXPECT_EQ(colour.alphaF(), 1.0f) << key;
    }
    for (qreal r : {info.cornerRadius, info.cornerRadius_topLeft, info.cornerRadius_topRight,
                    info.cornerRadius_bottomLeft, info.cornerRadius_bottomRight})
        EXPECT_EQ(r, 4);
    EXPECT_EQ(info.borderWidth, 1);
    EXPECT_EQ(info.layout_paddingLeft, 8);
    EXPECT_EQ(info.layout_paddingRight, 8);
    EXPECT_FALSE(info.errorTextFont);
}

// A theme that lacks the tokens, or has them of the wrong kind.
TEST_F(InputTheme, MissingOrMistypedTokensGiveClearColoursAndKeepSizes)
{
    files.load(app({single("2. Global Size", {value("comp-field/radius", QString("four")),
                                              value("comp-field/sizeM", QString("32")),
                                              color("comp-field/colorFill-nor", QJsonObject{{"r", 1}})}),
                    lightDark("3. Components", {value("comp-field/colorBorder-nor", 5)}, {})}));
    auto input = inputRecord(ComponentSize::m, true);
    input->propertyInfo->cornerRadius_topLeft = 3;
    input->propertyInfo->viewHeight = 7;
    ComponentLibrary::shared()->configInputComponent(*input);
    EXPECT_EQ(input->propertyInfo->cornerRadius_topLeft, 3);
    EXPECT_EQ(input->propertyInfo->viewHeight, 7);
    EXPECT_EQ(input->propertyInfo->color_nor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(input->propertyInfo->borderColor_nor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(input->propertyInfo->textColor, ComponentPropertyInfo::clearColor());

    auto addon = ComponentInputAddonProperty::makeDefault();
    addon->propertyInfo->layout_paddingLeft = 5;
    addon->propertyInfo->cornerRadius_topLeft = 2;
    const QFont before = addon->propertyInfo->textFont;
    ComponentLibrary::shared()->configInputAddonComponent(*addon);
    EXPECT_EQ(addon->propertyInfo->layout_paddingLeft, 5);
    EXPECT_EQ(addon->propertyInfo->cornerRadius_topLeft, 2);
    EXPECT_EQ(addon->propertyInfo->viewHeight, 0);
    EXPECT_EQ(addon->propertyInfo->textFont, before);
    EXPECT_EQ(addon->propertyInfo->color_nor, ComponentPropertyInfo::clearColor());

    auto password = ComponentPasswordProperty::makeDefault();
    password->propertyInfo->cornerRadius = 9;
    ComponentLibrary::shared()->configInputPasswordComponent(*password);
    EXPECT_EQ(password->propertyInfo->cornerRadius, 9);
    EXPECT_FALSE(password->propertyInfo->errorTextFont);

    auto number = ComponentInputNumberProperty::makeDefault();
    number->propertyInfo->viewHeight = 7;
    ComponentLibrary::shared()->configInputNumberComponent(*number);
    EXPECT_EQ(number->propertyInfo->viewHeight, 0);  // this step reads a missing height as 0
    EXPECT_EQ(number->propertyInfo->cornerRadius, 0);
    EXPECT_EQ(number->propertyInfo->color_nor, QColor::fromRgbF(0, 0, 0, 0));

    auto area = ComponentTextareaProperty::makeDefault();
    ComponentLibrary::shared()->configInputTextareaComponent(*area);
    EXPECT_EQ(area->propertyInfo->textFont.pixelSize(), 12);  // the 12-point system font
    EXPECT_FALSE(area->propertyInfo->textCountFont);
    EXPECT_EQ(*area->propertyInfo->textCountColor, ComponentPropertyInfo::clearColor());

    auto slider = ComponentSliderProperty::makeDefault();
    slider->propertyInfo->lineColor_nor = Qt::red;
    slider->propertyInfo->viewHeight = 7;
    ComponentLibrary::shared()->configSliderComponent(*slider);
    EXPECT_EQ(slider->propertyInfo->lineColor_nor, QColor(Qt::red));
    EXPECT_EQ(slider->propertyInfo->viewHeight, 7);
}

TEST_F(InputTheme, AddonWidthPaddingAndRadiiByTypeSizeAndSide)
{
    files.load(inputTheme());
    const QFont font = *ComponentLibrary::shared()->getValidFontFromKey("mac/body-m-regular");
    const qreal w = ComponentLibrary::sizeOfString("http://", font, 200, 0, 0).width();
    struct Case {
        InputAddonType type;
        ComponentSize size;
        qreal padding, width, height;
    } cases[] = {
        {InputAddonType::label, ComponentSize::m, 8, w + 8, 32},
        {InputAddonType::text, ComponentSize::m, 12, w + 24, 32},
        {InputAddonType::icon, ComponentSize::m, 12, 16 + 24, 32},
        {InputAddonType::dropdown, ComponentSize::m, 8, w + 16 + 4 + 16, 32},
        {InputAddonType::label, ComponentSize::s, 4, w + 4, 28},
        {InputAddonType::text, ComponentSize::s, 8, w + 16, 28},
        {InputAddonType::text, ComponentSize::xl, 0, w, 0},
        {InputAddonType::dropdown, ComponentSize::xs, 8, w + 16 + 4 + 16, 0},
    };
    for (const Case& c : cases) {
        auto p = std::make_shared<ComponentInputAddonProperty>(c.size, ComponentState::normal, false, true, true, c.type,
                                                               std::nullopt, std::nullopt, QString("http://"));
        ComponentLibrary::shared()->configInputAddonComponent(*p);
        EXPECT_EQ(p->propertyInfo->layout_paddingLeft, c.padding) << int(c.type) << " " << int(c.size);
        EXPECT_EQ(p->propertyInfo->layout_paddingRight, c.padding);
        EXPECT_NEAR(p->propertyInfo->viewWidth, c.width, 0.01) << int(c.type) << " " << int(c.size);
        EXPECT_EQ(p->propertyInfo->viewHeight, c.height);
        EXPECT_EQ(p->propertyInfo->iconSize, QSizeF(16, 16));
    }
    // A long text is measured wrapped at 200.
    auto longText = std::make_shared<ComponentInputAddonProperty>(ComponentSize::m, ComponentState::normal, false, true,
                                                                  true, InputAddonType::text, std::nullopt,
                                                                  std::nullopt, QString(60, 'w').replace(5, 1, ' '));
    ComponentLibrary::shared()->configInputAddonComponent(*longText);
    EXPECT_LE(longText->propertyInfo->viewWidth, 200 + 24);
    for (bool before : {true, false}) {
        auto p = std::make_shared<ComponentInputAddonProperty>(ComponentSize::m, ComponentState::normal, false, before,
                                                               true, InputAddonType::text, std::nullopt, std::nullopt,
                                                               std::nullopt);
        ComponentLibrary::shared()->configInputAddonComponent(*p);
        const InputAddonPropertyInfo& info = *p->propertyInfo;
        EXPECT_EQ(info.cornerRadius, 6);
        EXPECT_EQ(info.cornerRadius_topLeft, before ? 6 : 0);
        EXPECT_EQ(info.cornerRadius_bottomLeft, before ? 6 : 0);
        EXPECT_EQ(info.cornerRadius_topRight, before ? 0 : 6);
        EXPECT_EQ(info.cornerRadius_bottomRight, before ? 0 : 6);
    }
}

TEST_F(InputTheme, PasswordNumberTextareaAndSliderSteps)
{
    files.load(inputTheme());
    ComponentLibrary* store = ComponentLibrary::shared();
    for (bool error : {false, true}) {
        auto p = ComponentPasswordProperty::makeDefault();
        p->isError = error;
        p->size = ComponentSize::s;  // stored for the owner only
        store->configInputPasswordComponent(*p);
        EXPECT_EQ(p->propertyInfo->viewHeight, error ? 60 : 40);
        EXPECT_EQ(p->propertyInfo->cornerRadius, 4);
        EXPECT_EQ(p->propertyInfo->cornerRadius_topLeft, 0);
        EXPECT_EQ(*p->propertyInfo->errorTextColor, keyColor("comp-field/colorText-error"));
        EXPECT_EQ(p->propertyInfo->errorTextFont->pixelSize(), 11);
    }
    struct NumberCase {
        ComponentSize size;
        bool error;
        qreal height;
        int font;
    } numbers[] = {{ComponentSize::m, false, 32, 14}, {ComponentSize::s, false, 28, 12},
                   {ComponentSize::xl, true, 50, 14}, {ComponentSize::s, true, 46, 12}};
    for (const NumberCase& c : numbers) {
        auto p = ComponentInputNumberProperty::makeDefault();
        p->size = c.size;
        p->isError = c.error;
        store->configInputNumberComponent(*p);
        EXPECT_EQ(p->propertyInfo->viewHeight, c.height);
        EXPECT_EQ(p->propertyInfo->textFont.pixelSize(), c.font);
        EXPECT_EQ(p->propertyInfo->errorTipTextFont->pixelSize(), 12);
        EXPECT_EQ(p->propertyInfo->color_hov, keyColor("comp-field/colorFill-hov"));
    }
    for (ComponentSize size : {ComponentSize::m, ComponentSize::s, ComponentSize::xl}) {
        auto p = ComponentTextareaProperty::makeDefault();
        p->size = size;
        store->configInputTextareaComponent(*p);
        EXPECT_EQ(p->propertyInfo->textFont.pixelSize(), size == ComponentSize::m ? 14 : 12);
        EXPECT_EQ(*p->propertyInfo->textCountColor, keyColor("colorText/3"));
        EXPECT_EQ(*p->propertyInfo->textCountColor_dis, keyColor("colorText/4"));
        EXPECT_EQ(*p->propertyInfo->textCountColor_error, keyColor("comp-field/colorText-error"));
        EXPECT_EQ(p->propertyInfo->textCountFont->pixelSize(), 11);
        EXPECT_EQ(p->propertyInfo->viewHeight, 0);
    }
    for (ComponentSize size : {ComponentSize::xl, ComponentSize::m, ComponentSize::xxxs}) {
        auto p = ComponentSliderProperty::makeDefault();
        p->size = size;
        const QFont before = p->propertyInfo->textFont;
        store->configSliderComponent(*p);
        const SliderPropertyInfo& info = *p->propertyInfo;
        EXPECT_EQ(info.viewHeight, size == ComponentSize::xl ? 48 : size == ComponentSize::m ? 32 : 16);
        EXPECT_EQ(info.textFont, size == ComponentSize::xl ? before : *store->getValidFontFromKey("mac/body-s-regular"));
        EXPECT_EQ(info.color_nor, keyColor("colorFill/2"));
        EXPECT_EQ(info.color_dis, keyColor("colorFill/dark-dis"));
        EXPECT_EQ(info.color_error_hov, keyColor("comp-field/colorFill-error-hov"));
        EXPECT_EQ(info.borderColor_error, keyColor("comp-field/colorBorder-error"));
        EXPECT_EQ(info.pointColor, keyColor("colorFill/hight"));
        EXPECT_EQ(info.lineColor_nor, keyColor("colorPrimary/base"));
        EXPECT_EQ(info.lineColor_hov, keyColor("colorPrimary/fillHov"));
        EXPECT_EQ(info.textColor_dis, keyColor("colorText/4"));
    }
}

// The number input reads its field tokens from the token list, the last occurrence winning;
// the others take the first.
TEST_F(InputTheme, NumberInputTakesTheLastOccurrence)
{
    const QJsonArray first{color("comp-field/colorFill-nor", rgba(10, 0, 0, 1)), value("comp-field/sizeM", 30)};
    const QJsonArray second{color("comp-field/colorFill-nor", rgba(20, 0, 0, 1)), value("comp-field/sizeM", 36)};
    // The components collection comes first in the token list, the global sizes last.
    files.load(app({lightDark("3. Components", first, first), single("2. Global Size", second)}));
    auto number = ComponentInputNumberProperty::makeDefault();
    ComponentLibrary::shared()->configInputNumberComponent(*number);
    EXPECT_EQ(number->propertyInfo->color_nor.red(), 20);
    EXPECT_EQ(number->propertyInfo->viewHeight, 36);
    auto input = ComponentInputProperty::makeDefault();
    ComponentLibrary::shared()->configInputComponent(*input);
    EXPECT_EQ(input->propertyInfo->color_nor.red(), 10);
    EXPECT_EQ(input->propertyInfo->viewHeight, 30);
}

// Every token the inputs read is in the library's own theme, in both appearances.
TEST_F(InputTheme, ShippedThemeHoldsTheInputTokens)
{
    for (bool dark : {false, true}) {
        ComponentAppearance::setApplicationAppearance(dark);
        files.loadShipped();
        ComponentLibrary* store = ComponentLibrary::shared();
        for (const char* key : {"comp-field/colorFill-error-hov", "comp-field/colorText-placeholder",
                                "comp-field/color-presuffix", "comp-field/gap", "comp-field/size2XS", "radius/xs",
                                "spacing/s-2", "colorFill/3-default", "colorFill/dark-dis", "colorFill/hight",
                                "colorBorder/divider", "colorPrimary/fillHov", "colorText/4"})
            EXPECT_TRUE(store->getComponentValueFromKey(key)) << key << (dark ? " dark" : " light");
        EXPECT_TRUE(store->getValidFontFromKey("mac/body-xs-regular"));
        for (const char* image : {"input_showPassword", "input_HidePassword", "input_clear", "stepperUp_nor",
                                  "stepperUp_hov", "stepperUp_dis", "stepperDown_nor", "stepperDown_hov",
                                  "stepperDown_dis"})
            EXPECT_TRUE(store->image(image)) << image;
    }
}

}  // namespace
