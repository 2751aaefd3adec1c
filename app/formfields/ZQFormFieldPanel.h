#pragma once

#include "panels/ZQPropertyPanel.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include "inputs/ComponentInput.h"
#include "navigation/ComponentTabs.h"

#include <functional>

class ComponentCheckBox;
class TPDFAnnotationRedrawing;
class TPDFFont;
class TPDFWidgetAnnotation;

// What the shared rows of a form field panel show: none is a mixed value ("-", no swatch).
struct ZQFormFieldStyle {
    std::optional<QColor> fontColor, borderColor, fillColor;
    bool fontColorMixed = false, borderColorMixed = false, fillColorMixed = false;
    std::optional<QString> family, style;
    std::optional<double> size;
    std::optional<int64_t> alignment;
    std::optional<int64_t> lineStyle;
    std::optional<double> width, dash;
};

// How one kind of field meets the shared rows: what it reads, how it changes the selected fields
// and which tool defaults it writes. A colour key left empty means the field operation stores
// the colour itself.
struct ZQFormFieldBinding {
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;
    using ColorSetter = std::function<void(const List&, const std::optional<QColor>&, TPDFAnnotationRedrawing*)>;

    std::function<bool(const TPDFAnnotation&)> accepts;
    QString fontPaletteKey, borderPaletteKey, fillPaletteKey;
    ColorSetter setFontColor, setBorderColor, setFillColor;
    QString fontColorKey, borderColorKey, fillColorKey;
    std::function<void(const List&, const std::optional<TPDFFont>&, TPDFAnnotationRedrawing*)> setFont;
    std::function<void(const List&, TPDFAnnotationRedrawing*, double)> setFontSize;
    std::function<void(const List&, int64_t, TPDFAnnotationRedrawing*)> setAlignment;
    std::function<void(int64_t)> saveLineStyle;
    std::function<void(double)> saveLineWidth, saveDash;
    std::function<void(const List&, const std::optional<QString>&, TPDFAnnotationRedrawing*)> rename;
    std::function<void(const List&, int64_t, TPDFAnnotationRedrawing*)> setVisibility;
    // The palettes "ZQ_Form_<name>_Font_ColorsKey" and its siblings, colour setters that set the
    // widgets' own colours, and the default keys the panel writes the colours under.
    void setWidgetColors(const QString& paletteName, const QString& fontKey, const QString& borderKey,
                         const QString& fillKey);
    // The tool defaults shown while nothing is selected; none hides the panel's content then.
    std::function<std::optional<ZQFormFieldStyle>()> defaults;
};

// The base of the form field panels: the tabs (General, Appearance and, for buttons, Action),
// the field name and visibility rows, and the colour, font and line rows of the Appearance tab,
// all through the kind's binding. Every change goes through the owner-password step and to all
// selected fields of the kind; the look also becomes the kind's tool default.
class ZQFormFieldPanel : public ZQPropertyPanel, public ComponentTabsDelegate, public ComponentInputDelegate {
    Q_OBJECT
public:
    using List = ZQFormFieldBinding::List;

    // The font rows of the Appearance tab: none (check boxes, radio buttons), family, style and
    // size, or those and the alignment.
    enum class FontRows { none, font, fontAndAlignment };
    // Tabs titled by these localisation keys, each with its own box.
    ZQFormFieldPanel(ZQRightPanelKind kind, const QStringList& tabKeys, FontRows fontRows, QWidget* parent = nullptr);

    QWidget* infoContendView = nullptr;
    ComponentTabs* typeTabs = nullptr;
    std::vector<std::shared_ptr<ComponentTabsProperty>> tabProperties;
    std::vector<QWidget*> tabBoxes;
    int64_t tabIndex = 0;

    QWidget* nameBGView = nullptr;
    QLabel* nameLabel = nullptr;
    ComponentInput* nameInput = nullptr;
    QWidget* formFieldBGView = nullptr;
    QLabel* formFieldLabel = nullptr;
    ComponentSelect* formFieldSelect = nullptr;

    QWidget* colorBGView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* fontColorGroup = nullptr;
    ComponentCColorGroup* borderColorGroup = nullptr;
    ComponentCColorGroup* fillColorGroup = nullptr;
    QWidget* fontBGView = nullptr;
    QLabel* fontLabel = nullptr;
    ComponentSelect* fontNameSelect = nullptr;
    ComponentSelect* fontStyleSelect = nullptr;
    ComponentSelect* fontSizeSelect = nullptr;
    ComponentCSelectorGroup* fontAlignmentGroup = nullptr;
    QWidget* lineBGView = nullptr;
    QLabel* lineLabel = nullptr;
    ComponentCSelectorGroup* lineTypeSelector = nullptr;
    ComponentSlider* lineWidthSlider = nullptr;
    ComponentSelect* lineWidthSelect = nullptr;
    QWidget* linedashInfoView = nullptr;
    ComponentSlider* lineDashSlider = nullptr;
    ComponentSelect* lineDashSelect = nullptr;
    std::shared_ptr<ComponentCSelectorProperty> fontAlign_leftItem, fontAlign_centerItem, fontAlign_rightItem;
    std::shared_ptr<ComponentCSelectorProperty> solidProperty, dashProperty;

    // The selected fields of the panel's kind, as the last reload found them.
    List fields;

    void reloadData() override;

    void componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> property) override;
    void componentInputDidEndEditing(ComponentInput* input) override;

    // The visibility texts in index order, and the menu of them in the language of the moment.
    static QStringList visibilityKeys();
    static MenuItems visibilityItems();

protected:
    virtual const ZQFormFieldBinding& binding() const = 0;
    // The kind's own rows, after the shared ones have been shown.
    virtual void reloadOwnRows() {}
    // A text input of the panels' size; disabled ones only show.
    static std::shared_ptr<ComponentInputProperty> inputRecord(bool disabled = false);
    // A new section at the end of a tab's box.
    QWidget* addTabSection(size_t tab, const char* captionKey, QLabel** label);
    // The caption shows the localised key in the theme's caption colour and font, again after
    // every language or theme change.
    void setCaption(QLabel* label, const char* key);
    // The kind's own texts in the language of the moment (check box titles, hints, menus); run
    // on every language change.
    virtual void updateOwnTexts() {}
    // A check box's title in the language of the moment.
    static void retitle(ComponentCheckBox* box, const char* key);
    // A disabled-when-mixed text row.
    static void showText(ComponentInput* input, const std::optional<QString>& text);
    // The style of the first field, mixed where the fields disagree.
    ZQFormFieldStyle styleOfSelection() const;

    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    bool acceptsMenuChoice(const ComponentSelect* select) const override;
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;
    void applyTypedNumber(ComponentSelect* select, double number) override;

    const QStringList familyNames;

private:
    // Captions and tab titles, from the theme and the language of the moment.
    void updateTextsAndColors();
    static void showCaption(QLabel* caption, const char* key);
    void updateLanguage();
    void showTabs();
    void showStyle(const ZQFormFieldStyle& style);
    void applyFont(const QString& family, const QString& style);

    size_t m_widthRow = 0, m_dashRow = 0;
    QStringList m_tabKeys;
    std::vector<std::pair<QLabel*, QByteArray>> m_captions;
    ZQAppearanceHooks m_hooks;
};
