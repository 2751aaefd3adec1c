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
    QToolButton* fontTitleButton = nullptr;
    ComponentSelect* fontNameSelect = nullptr;
    ComponentSelect* fontStyleSelect = nullptr;
    ComponentSelect* fontSizeSelect = nullptr;
    QToolButton* boldItem = nullptr;
    QToolButton* italicItem = nullptr;
    QList<QToolButton*> alignmentItems;  // left, centre, right, justify
    QList<QToolButton*> colorItems;      // the palette's first five colours
    ComponentSlider* colorSlider = nullptr;
    ComponentSelect* colorOpacitySelect = nullptr;
    QLabel* fontLabel = nullptr;
    QLabel* colorLabel = nullptr;

    QStringList familyNames;
    std::shared_ptr<TPDFEditArea> currentArea;
    bool isBold = false;
    bool isItality = false;
    ZQEditPDFTextFontType selCustomFontType = ZQEditPDFTextFontType::b1Text;
    // The colour the row shows; none when the selection's colours differ.
    std::optional<QColor> currentColor;

    // The controls' answers.
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;
    void chooseColor(const std::optional<QColor>& color);
    void toggleStyle(const QString& identifier);
    // The preset menu's "Redefine" and "Reset".
    void presetMenuChoice(const QString& identifier);
    void applyFontPreset(ZQEditPDFTextFontType type);
    void redefineFontPreset();
    void updateUILanguage();

protected:
    void updateLanguageAndTheme() override
    {
        updateUILanguage();
        applyCaptionTheme(fontLabel);
        applyCaptionTheme(colorLabel);
        reloadData();
    }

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
