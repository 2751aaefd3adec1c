#pragma once

#include "cards/ComponentCColorGroup.h"
#include "cards/ComponentCSelectorGroup.h"
#include "panels/ZQPanelValues.h"
#include "panels/ZQRightSidePanel.h"

#include "inputs/ComponentSlider.h"
#include "selects/ComponentSelect.h"

#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A slider and its value field that edit one number: the field shows the value times `textScale`
// with the unit; typed or chosen numbers are divided by `textScale` and held to min ... max; the
// slider runs over min ... max as a fraction.
class ComponentMenuitemProperty;
class TPDFFont;
class ZQOwnerPasswordGate;

struct ZQValueRow {
    ComponentSlider* slider = nullptr;
    ComponentSelect* select = nullptr;
    QString unit;
    double minimum = 0;
    double maximum = 1;
    double textScale = 1;
    // The least value a typed or chosen number gives, where it is above the slider's.
    std::optional<double> textMinimum;
    // The most digits after the decimal point the field shows.
    int decimals = 0;

    double fraction(double value) const { return (value - minimum) / (maximum - minimum); }
    double fromFraction(double fraction) const { return fraction * (maximum - minimum) + minimum; }
    double fromText(double number) const
    {
        return std::clamp(number / textScale, textMinimum.value_or(minimum), maximum);
    }
};

// The line section of the stroke and text-box panels: style, width and, for a dashed line, the
// dash row (hidden until a dashed line is shown).
struct ZQLineSection {
    QWidget* view = nullptr;
    QLabel* label = nullptr;
    ComponentCSelectorGroup* typeSelector = nullptr;
    ComponentSlider* widthSlider = nullptr;
    ComponentSelect* widthSelect = nullptr;
    QWidget* dashInfoView = nullptr;
    ComponentSlider* dashSlider = nullptr;
    ComponentSelect* dashSelect = nullptr;
    size_t widthRow = 0, dashRow = 0;
};

// The font section of the text-box, date and form field panels: family, style and size lists and,
// where the kind has one, the alignment row (left, centre, right).
struct ZQFontSection {
    QWidget* view = nullptr;
    QLabel* label = nullptr;
    ComponentSelect* nameSelect = nullptr;
    ComponentSelect* styleSelect = nullptr;
    ComponentSelect* sizeSelect = nullptr;
    ComponentCSelectorGroup* alignmentGroup = nullptr;
    std::shared_ptr<ComponentCSelectorProperty> leftItem, centerItem, rightItem;
};

// The colour section of the text-box and form field panels: text, border and fill swatch rows.
struct ZQColorSection {
    QWidget* view = nullptr;
    QLabel* label = nullptr;
    ComponentCColorGroup* fontGroup = nullptr;
    ComponentCColorGroup* borderGroup = nullptr;
    ComponentCColorGroup* fillGroup = nullptr;
};

// What a font section shows; none is the mixed state. Alignment codes: 0 left, 1 right, 2 centre.
struct ZQFontValues {
    std::optional<QString> family, style;
    std::optional<double> size;
    std::optional<int64_t> alignment;
};

// What every right-side property panel shares: the owner-password gate with its single repeat,
// the swatch rows with their right-click menu and the colour panel, the value rows and the
// selector rows. A subclass builds its controls, shows the selection in reloadData and applies
// what the base hands it after the gate.
class ZQPropertyPanel : public ZQRightSidePanel,
                        public ComponentCColorDelegate,
                        public ComponentCColorGroupDelegate,
                        public ComponentSliderDelegate,
                        public ComponentSelectDelegate,
                        public ComponentCSelectorGroupDelegate {
    Q_OBJECT
public:
    explicit ZQPropertyPanel(ZQRightPanelKind kind, QWidget* parent = nullptr);
    ~ZQPropertyPanel() override;

    ZQOwnerPasswordGate& ownerPasswordGate() { return *m_gate; }
    const std::vector<ZQValueRow>& valueRows() const { return m_rows; }

    // Runs the change when the document allows changes (or there is none); otherwise asks for the
    // owner password. Cancel reloads; a granted password runs the change once and clears the
    // selection; a success that grants nothing reloads and stops.
    void performGated(std::function<void()> change);

    // ComponentCColorDelegate, through the rows.
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    std::optional<QStringList> componentCColorDidRightMouseUpWithStrings(ComponentCColorItem*) override;
    void componentCColorGroupColorsUpdates(ComponentCColorGroup* group, const QList<QColor>& colors) override;
    void componentCColorDidRightMenuItemClicked(ComponentCColorGroup* group, ComponentCColorItem* item,
                                                const std::shared_ptr<ComponentMenuitemProperty>& menuItem) override;
    // The colour panel's pick while this panel is its target.
    void colorChoose(const QColor& color);

    void componentSliderDidUpdate(ComponentSlider* slider) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;
    void componentCSelectorGroupDidChoose(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) override;

    // Where the colour panel goes for a swatch: its bottom-left corner 30 points lower, global.
    static QPoint colorPanelOrigin(const QWidget* swatch);

protected:
    // A click on the panel's background hands the keyboard back to the page view.
    void mousePressEvent(QMouseEvent* event) override;

    // The palette key of a swatch row; empty for none.
    virtual QString paletteKey(ComponentCColorGroup* group) const = 0;
    // A colour for the row's property, after the gate; `reload` false for the swatch menu and
    // the colour panel.
    virtual void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) = 0;
    // A value of one of the value rows, after the gate; the base reloads after it.
    virtual void applyValue(size_t row, double value) { (void)row, (void)value; }
    // A selector row's choice, after the gate; the base reloads after it.
    virtual void applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item) { (void)group, (void)item; }
    // A list choice in a select that is no value row (the line endings, the fonts), after the
    // gate; the base reloads after it. Selects the panel does not accept only reload.
    virtual bool acceptsMenuChoice(const ComponentSelect* select) const { (void)select; return false; }
    virtual void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) { (void)select, (void)item; }
    // A typed number in an accepted select that is no value row, after the gate.
    virtual void applyTypedNumber(ComponentSelect* select, double number) { (void)select, (void)number; }
    // Runs after the gate and before every change (the text-box panel ends in-place editing).
    virtual void willApplyChange() {}
    // Whether a change asks for the owner password when the document refuses changes; the
    // fill-and-sign panels change their marks without asking.
    virtual bool asksOwnerPassword() const { return true; }
    // "Restore Default Colors" on a swatch; the default takes the built-in colour of the row's
    // palette key.
    virtual void restoreDefaultColor(ComponentCColorGroup* group, ComponentCColorItem* swatch);
    // The swatch back to the built-in colour at its place in the key's palette, the row told to
    // report its colours, and the colour applied; false when the palette has no such colour.
    bool restoreSwatch(ComponentCColorGroup* group, ComponentCColorItem* swatch, const QString& key);
    // Stores a row's colours; the default writes them under its palette key.
    virtual void storePalette(ComponentCColorGroup* group, const QList<QColor>& colors);

    // A titled section at the end of the panel, or at `index` among its sections.
    QWidget* addSection(const QString& caption, QLabel** label, int index = -1);
    ComponentCColorGroup* addColorGroup(QWidget* section);
    size_t addValueRow(QWidget* section, ComponentSlider** slider, ComponentSelect** select, const QString& unit,
                       double minimum, double maximum, double textScale, const QString& initialText,
                       const QString& characters, std::initializer_list<const char*> choices);
    ZQValueRow& valueRow(size_t row) { return m_rows.at(row); }
    ComponentCSelectorGroup* addSelectorGroup(QWidget* section, const ComponentCSelectorGroup::Records& records);
    // Widths and dashes of 1 to 18 points; the sliders start at `sliderMinimum`.
    ZQLineSection addLineSection(const ComponentCSelectorGroup::Records& styles, double sliderMinimum);
    // The family list holds `families`; the size list 6 to 112 points; the alignment row the
    // three records.
    ZQFontSection addFontSection(const QStringList& families, const ComponentCSelectorGroup::Records& alignments);
    // The same with the three alignment records of their names, or with no alignment row.
    ZQFontSection addFontSection(const QStringList& families, bool withAlignment);
    ZQColorSection addColorSection();
    // The record of an alignment button, named "fontAlign_left", "fontAlign_center" or "fontAlign_right".
    static std::shared_ptr<ComponentCSelectorProperty> alignmentRecord(const char* name);
    // One list entry per name: the name and the suffix as text, the name as identifier.
    static MenuItems namedItems(const QStringList& names, const QString& suffix = QString());
    // The kit's styles of the family, or "Regular" alone when it knows none.
    static QStringList stylesOf(const QString& family);
    // The first text box's font values, each mixed where the text boxes differ in it.
    static ZQFontValues fontValuesOf(const ZQAnnotationList& boxes);
    // The values in the font section; a mixed value shows "-" (no style offered, no alignment
    // pressed); the size shows with the unit.
    static void showFont(const ZQFontSection& font, const ZQFontValues& values, const QString& sizeUnit);
    // The font a choice in the family list (its first style) or in the style list (of the shown
    // family, Helvetica when none) stands for; none for another select.
    static std::optional<TPDFFont> chosenFont(const ZQFontSection& font, const ComponentSelect* select,
                                              const QString& text);
    QVBoxLayout* contentLayout() const { return m_layout; }

    // The palette's first five colours into the four swatches and the custom one; a shorter
    // palette leaves the row as it is.
    void showPalette(ComponentCColorGroup* group, const QString& key);
    static void showColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool mixed);
    // The value, or the mixed state ("-" and the slider at 0).
    void showValue(size_t row, std::optional<double> value);
    static void showSelector(ComponentCSelectorGroup* group, std::optional<size_t> pressed);
    static std::shared_ptr<ComponentCSelectorProperty> selectorRecord(const QString& icon);
    static void postToolbarColorChange();
    static QString localized(const char* key);

private:
    void applyNumber(ComponentSelect* select, double number);
    std::optional<size_t> rowOf(const QObject* control) const;

    std::unique_ptr<ZQOwnerPasswordGate> m_gate;
    QVBoxLayout* m_layout = nullptr;
    std::vector<ZQValueRow> m_rows;
    QPointer<ComponentCColorGroup> m_colorPanelGroup;
    std::map<const ComponentCColorGroup*, ComponentCColorGroup::Records> m_swatches;
};
