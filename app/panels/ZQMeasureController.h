#pragma once

#include "panels/ZQStrokePanel.h"

#include "base/ComponentSegmentedProperty.h"
#include "controls/ComponentCheckBox.h"
#include "navigation/ComponentSegmented.h"

// The measuring tools' panel: which measurement the tool draws (while it is the tool), and the
// label colour, line colour, fill, opacity, line style, width, dash, line ends, label font and,
// for areas, which values the label shows. A change goes to every selected measurement and
// becomes the default of the current measurement type; with nothing selected the panel shows
// and edits that type's defaults.
class ZQMeasureController : public ZQStrokePanel, public ComponentSegmentedDelegate {
    Q_OBJECT
public:
    explicit ZQMeasureController(QWidget* parent = nullptr);

    ComponentSegmented* typeSegmented = nullptr;
    // 56 with the type row shown, 0 without.
    int infoTopConst = 0;
    ComponentCColorGroup* fontColorGroup = nullptr;
    ComponentCColorGroup* ColorGroup = nullptr;
    ComponentCColorGroup* fillColorGroup = nullptr;
    // 192 with the fill row, 152 without.
    int colorBGViewHeightConst = 192;
    // 72, 112 or 152 as the dash and line-end rows show.
    int lineBGViewHeightConst = 112;
    QWidget* arrowTypeView = nullptr;
    int arrowTypeTopConst = 8;
    ComponentSelect* arrow_leftTypeSelect = nullptr;
    ComponentSelect* arrow_RightTypeSelect = nullptr;
    QWidget* fontBGView = nullptr;
    QLabel* fontLabel = nullptr;
    ComponentSelect* fontNameSelect = nullptr;
    ComponentSelect* fontStyleSelect = nullptr;
    ComponentSelect* fontSizeSelect = nullptr;
    QWidget* displayBGView = nullptr;
    QLabel* displayLabel = nullptr;
    ComponentCheckBox* displayLengthCheckBox = nullptr;
    ComponentCheckBox* displayArea_CheckBox = nullptr;

    const std::shared_ptr<ComponentSegmentedProperty> line_Property;
    const std::shared_ptr<ComponentSegmentedProperty> multiLine_Property;
    const std::shared_ptr<ComponentSegmentedProperty> polygon_Property;
    const std::shared_ptr<ComponentSegmentedProperty> rectangle_Property;
    const QStringList familyNames;
    // The measurement type code the panel edits: 17 rectangle area, 18 distance, 19 polygon
    // area, 20 perimeter.
    int64_t annotationType = 18;

    void reloadData() override;
    // Sets and stores the type the measuring tool draws.
    void selectMeasureType(const std::shared_ptr<ComponentSegmentedProperty>& item);
    void checkBoxClicked(ComponentCheckBox* sender);
    void componentSegmentedDidSelected(ComponentSegmented* segmented, ComponentSegmentedItem* item) override;

protected:
    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    bool acceptsMenuChoice(const ComponentSelect* select) const override;
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;
    void applyTypedNumber(ComponentSelect* select, double number) override;

private:
    ZQAnnotationList list() const;
    void applyFont(const TPDFFont& font);
    void applyFontSize(double size);

    ZQFontSection m_font;
    bool m_endsInLine = false;
};
