#pragma once

#include "contentedit/ZQContentEditPanel.h"
#include "contentedit/ZQEditPDFTextManager.h"
#include "fonts/TPDFFont.h"

#include <memory>

class TPDFEditArea;

// The right-side panel while page text is edited: preset, family, style, size, bold, italic,
// colour, opacity and paragraph alignment of the selected text areas ("-" where they differ),
// or the text defaults that new text gets when nothing is selected. Every control acts on all
// selected text areas and, apart from opacity on other areas too, writes the text default.
class ZQEditPDFTextPropertyViewController : public ZQContentEditPanel {
    Q_OBJECT
public:
    explicit ZQEditPDFTextPropertyViewController(QWidget* parent = nullptr);

    void reloadData() override;

    ComponentSelect* fontTitleSelect = nullptr;
    ComponentButton* fontTitleButton = nullptr;
    ComponentSelect* fontNameSelect = nullptr;
    ComponentSelect* fontStyleSelect = nullptr;
    ComponentSelect* fontSizeSelect = nullptr;
    ComponentCSelectorGroup* fontStyleGroup = nullptr;      // bold, italic
    ComponentCSelectorGroup* fontAlignmentGroup = nullptr;  // left, centre, right, justify
    ComponentCColorGroup* colorGroup = nullptr;             // the palette's first four colours and the custom one
    ComponentSlider* colorSlider = nullptr;
    ComponentSelect* colorOpacitySelect = nullptr;
    QLabel* fontLabel = nullptr;
    QLabel* colorLabel = nullptr;

    // The preset menu ("Redefine", "Reset"), made on first use.
    ComponentGroup* fontTitleGroup = nullptr;
    QStringList familyNames;
    std::shared_ptr<ComponentCSelectorProperty> fontStyle_boldItem, fontStyle_ItalityItem;
    std::shared_ptr<ComponentCSelectorProperty> fontAlign_leftItem, fontAlign_centerItem, fontAlign_rightItem,
        fontAlign_justifyItem;
    std::shared_ptr<TPDFEditArea> currentArea;
    bool isBold = false;
    bool isItality = false;
    ZQEditPDFTextFontType selCustomFontType = ZQEditPDFTextFontType::b1Text;

    // The controls' answers.
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;
    // A swatch's colour for the selected text and the default, as a click on it gives.
    void chooseColor(const std::optional<QColor>& color);
    void componentCSelectorGroupDidChoose(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    // A style or alignment item by its identifier, as a click on it gives.
    void toggleStyle(const QString& identifier);
    // Opens the preset menu under its button.
    void fontTitleButtonClicked();
    // The preset menu's "Redefine" and "Reset".
    void presetMenuChoice(const QString& identifier);
    void applyFontPreset(ZQEditPDFTextFontType type);
    // The preset on the view's selected text (none: only the defaults) and as the defaults of new text.
    static void applyFontPreset(TPDFListView* view, ZQEditPDFTextFontType type);
    void redefineFontPreset();
    void updateUILanguage();

protected:
    void updateLanguageAndTheme() override
    {
        updateUILanguage();
        applyCaptionTheme(fontLabel);
        fontStyleGroup->reloadData();
        fontAlignmentGroup->reloadData();
        applyCaptionTheme(colorLabel);
        reloadData();
    }

    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void menuChoice(ComponentGroup* group, const QString& identifier) override;

private:
    void resetFontTitleToCustomize();
    void updateFontTitleMenu();
    void updateFontTitleModifiedMark();
    void applySize(double size);
    void applyOpacity(double opacity);
    void applyFont(const TPDFFont& font);
    int64_t shownAlignment() const;
    void finish(bool refresh) override;
    int m_selectIdx = 0;
};
