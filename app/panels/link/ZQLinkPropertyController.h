#pragma once

#include "panels/ZQPropertyPanel.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QLabel>

#include <memory>

class ComponentCColorProperty;
class ComponentSwitch;
class TPDFLinkAnnotation;

// The link panel's "Appearance" page: whether the link's rectangle shows, solid or dashed, its
// width and colour. It edits one link, the panel's current one; each change goes to that link at
// once and becomes the default of the next link drawn. Only the typed and picked widths ask for
// the owner password of a restricted document; the switch, slider, style and colour apply at once.
class ZQLinkPropertyController : public ZQPropertyPanel {
    Q_OBJECT
public:
    static inline const QString kPaletteKey = QStringLiteral("ZQ_LinkAppearance_ColorsKey");

    explicit ZQLinkPropertyController(QWidget* parent = nullptr);

    QWidget* appearanceView = nullptr;
    QLabel* appearanceLabel = nullptr;
    QLabel* rectangleLabel = nullptr;
    ComponentSwitch* rectangleSwitch = nullptr;
    QWidget* borderStyleView = nullptr;
    QLabel* borderStyleLabel = nullptr;
    ComponentCSelectorGroup* borderStyleSelector = nullptr;
    QWidget* lineView = nullptr;
    QLabel* lineImage = nullptr;
    QLabel* lineLabel = nullptr;
    ComponentSlider* lineWidthSlider = nullptr;
    ComponentSelect* lineWidthSelect = nullptr;
    QWidget* colorView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    std::shared_ptr<ComponentCSelectorProperty> style_borderItem;
    std::shared_ptr<ComponentCSelectorProperty> style_dashItem;
    // Kept in step with the other two, never offered: an underlined link presses no item.
    std::shared_ptr<ComponentCSelectorProperty> style_lineItem;
    // The five colour items once the palette had five colours; empty before.
    std::vector<std::shared_ptr<ComponentCColorProperty>> colorPropertys;
    std::shared_ptr<TPDFLinkAnnotation> linkAnnotation;

    // Texts, the controls' set-up values and the colour row from the stored palette; again on
    // every appearance or language change.
    void setUpUI();
    // Shows the link's state; nothing without a link.
    void reloadData() override;
    void switchAction(ComponentSwitch* sender);

    void componentCSelectorGroupDidChoose(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;

    // The width the panel shows for a link: its own while visible, else the stored width for a
    // link the user switched on before ("originalOpen" "1"), else 2.
    static double shownLineWidth(const TPDFLinkAnnotation& link);

protected:
    // Shown again: the link's state, which may have changed meanwhile (undo).
    void showEvent(QShowEvent* event) override;
    QString paletteKey(ComponentCColorGroup* group) const override;
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    void applyValue(size_t row, double value) override;
    // The link palette has its own writer: the panels' common one leaves it alone.
    void storePalette(ComponentCColorGroup* group, const QList<QColor>& colors) override;

private:
    std::vector<std::shared_ptr<TPDFAnnotation>> edited() const;
    void applyLineWidth(double width);
    void storeStyle(int64_t style);
    size_t m_widthRow = 0;
    ZQAppearanceHooks m_hooks;
};
