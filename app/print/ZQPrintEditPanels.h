#pragma once

#include "navigation/ComponentTabs.h"
#include "print/ZQPrintEditPanel.h"

// The settings panel of the booklet window: sides, sheet range, binding and margin, the paper,
// automatic rotation, the page range, reversing and what content is printed.
class BookletPrintEditView : public ZQPrintEditPanel {
    Q_OBJECT
public:
    explicit BookletPrintEditView(QWidget* parent = nullptr);

    QLabel* bookletSubsetLabel = nullptr;
    ComponentSelect* bookletSubsetSelect = nullptr;
    QLabel* sheetFromLabel = nullptr;
    ComponentInput* sheetFromInput = nullptr;
    QLabel* sheetToLabel = nullptr;
    ComponentInput* sheetToInput = nullptr;
    QLabel* bindingLabel = nullptr;
    ComponentSelect* bindingSelect = nullptr;
    QLabel* marginLabel = nullptr;
    ComponentInputNumber* marginInputNumber = nullptr;
    QLabel* marginUnitLabel = nullptr;
    QLabel* psPageSizeLabel = nullptr;
    ComponentSelect* psPageSizeSelect = nullptr;
    ComponentInput* psPageSizeWidthInput = nullptr;
    ComponentInput* psPageSizeHeightInput = nullptr;
    QLabel* psPageSizeUnitLabel = nullptr;
    ComponentCheckBox* autoRotateCheckbox = nullptr;
    ComponentCheckBox* reversePageCheckbox = nullptr;
};

// The settings panel of the several-pages-per-sheet window: pages per sheet or a custom grid,
// order and border, the paper, margins and spacings, orientation, rotation, range, reversing
// and content.
class ZQPDFMultiPrintView : public ZQPrintEditPanel {
    Q_OBJECT
public:
    explicit ZQPDFMultiPrintView(QWidget* parent = nullptr);

    QLabel* pagePerLabel = nullptr;
    ComponentSelect* pagePerSelect = nullptr;
    ComponentInput* pagePerLineInput = nullptr;
    ComponentInput* pagePerColumnInput = nullptr;
    // The largest grid the paper and margins allow (text set by the owner).
    QLabel* gridLimitLabel = nullptr;
    QLabel* pageOrderLabel = nullptr;
    ComponentSelect* pageOrderSelect = nullptr;
    ComponentCheckBox* printPageBorderBox = nullptr;
    QLabel* psPageSizeLabel = nullptr;
    ComponentSelect* psPageSizeSelect = nullptr;
    ComponentInput* psPageSizeWidthInput = nullptr;
    ComponentInput* psPageSizeHeightInput = nullptr;
    QLabel* psPageSizeUnitLabel = nullptr;
    QLabel* psMarginLabel = nullptr;
    QLabel* psMarginTopLabel = nullptr;
    ComponentInputNumber* psMarginTopInput = nullptr;
    QLabel* psMarginBottomLabel = nullptr;
    ComponentInputNumber* psMarginBottomInput = nullptr;
    QLabel* psMarginLeftLabel = nullptr;
    ComponentInputNumber* psMarginLeftInput = nullptr;
    QLabel* psMarginRightLabel = nullptr;
    ComponentInputNumber* psMarginRightInput = nullptr;
    QLabel* psSpacingLabel = nullptr;
    QLabel* psLineSpacingLabel = nullptr;
    ComponentInputNumber* psLineSpacingInput = nullptr;
    QLabel* psColumnSpacingLabel = nullptr;
    ComponentInputNumber* psColumnSpacingInput = nullptr;
    QLabel* orientationLabel = nullptr;
    ComponentRadio* portraitRadio = nullptr;
    ComponentRadio* landscapeRadio = nullptr;
    ComponentCheckBox* autoRotateCheckbox = nullptr;
    ComponentCheckBox* reversePageCheckbox = nullptr;
};

// The settings panel of the poster window: the Tile (a scale) and Split (a grid) tabs, overlap,
// cut marks and labels, the paper of each method, orientation, range, reversing and content.
class PosterPrintEditView : public ZQPrintEditPanel, public ComponentTabsDelegate {
    Q_OBJECT
public:
    explicit PosterPrintEditView(QWidget* parent = nullptr);

    QLabel* scaleValueLabel = nullptr;
    ComponentTabs* headerTabs = nullptr;
    QWidget* tileInfoView = nullptr;
    QLabel* tileScaleLabel = nullptr;
    ComponentInputNumber* tileScaleInput = nullptr;
    QLabel* tileScaleUnitLabel = nullptr;
    QLabel* overlapLabel = nullptr;
    ComponentInputNumber* overlapInput = nullptr;
    QLabel* overlapUnitLabel = nullptr;
    ComponentCheckBox* cutMarksBox = nullptr;
    ComponentCheckBox* labelsBox = nullptr;
    ComponentInput* labelsInput = nullptr;
    QWidget* pageSizeView = nullptr;
    QLabel* pageSizeLabel = nullptr;
    ComponentSelect* pageSizeSelect = nullptr;
    ComponentInput* pageSizeWidthInput = nullptr;
    ComponentInput* pageSizeHeightInput = nullptr;
    QLabel* pageSizeUnitLabel = nullptr;
    QWidget* splitPageSizeView = nullptr;
    QLabel* splitPageSizeLabel = nullptr;
    ComponentSelect* splitPageSizeSelect = nullptr;
    ComponentInput* splitPageSizeWidthInput = nullptr;
    ComponentInput* splitPageSizeHeightInput = nullptr;
    QLabel* splitPageSizeUnitLabel = nullptr;
    QLabel* orientationLabel = nullptr;
    ComponentRadio* orientationPortaitRadio = nullptr;
    ComponentRadio* orientationLandscapeRadio = nullptr;
    ComponentCheckBox* reversePageBox = nullptr;
    QWidget* splitBox = nullptr;
    QLabel* splitTitleLabel = nullptr;
    ComponentSelect* splitSelect = nullptr;
    ComponentInput* splitLineCountInput = nullptr;
    ComponentInput* splitColumnCountInput = nullptr;
    std::shared_ptr<ComponentTabsProperty> tileTabProperty;
    std::shared_ptr<ComponentTabsProperty> splitTabProperty;

    // Split chosen in the tabs.
    bool isSplit() const;
    // Shows the groups of the chosen tab.
    void tabChanged();
    // The unit key of the unit select's choice ("mm" while none).
    QString unitKey() const;

    void componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> tab) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;

signals:
    void tabUpdated(ComponentTabs* tabs);

protected:
    void refreshOwn() override;

private:
    QWidget* group(std::initializer_list<QWidget*> parts);
};
