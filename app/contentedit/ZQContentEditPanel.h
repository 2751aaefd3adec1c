#pragma once

#include "panels/ZQNAlignmentController.h"
#include "panels/ZQPropertyPanel.h"

#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <optional>

class ComponentButton;
class ComponentMenuitemProperty;

// What the text and image panels of content editing share beside the property panels' base (the
// owner-password gate, the colour and selector rows): reading numbers typed into a select, the
// embedded alignment panel for several areas, the pop-up menus and the small rows they are built of.
class ZQContentEditPanel : public ZQPropertyPanel, public ZQNAlignmentControllerDelegate, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit ZQContentEditPanel(ZQRightPanelKind kind, QWidget* parent = nullptr);
    ~ZQContentEditPanel() override;

    // The number in a select's text once the unit's characters are removed; none for a text that
    // holds no number, so that a typo is refused rather than applied as 0.
    static std::optional<double> numberInText(const QString& text, const QString& unit);

    // The alignment panel for several areas, inside its container: codes 0 to 7, distribution
    // from three areas on.
    QWidget* alignmentBGView = nullptr;
    ZQNAlignmentController* alignmentController = nullptr;
    void setMultipleSelection(bool multiple) override;
    // Aligns or distributes the selected areas, then tells the host.
    void alignmentControllerDidClick(ZQNAlignmentController* controller, int64_t code) override;

    // Typed text is read in componentSelectTextDidEndEditing, where a typo is refused; the base's
    // reading of the same text (a typo as 0) is not used.
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect*, const QString&) override {}

    // A pick in one of the panel's pop-up menus, by the item's identifier.
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    // A language or theme change re-titles and refreshes the panel.
    virtual void updateLanguageAndTheme() { reloadData(); }
    void changeEvent(QEvent* event) override;

    // No palette of its own unless the panel has a colour row.
    QString paletteKey(ComponentCColorGroup*) const override { return {}; }
    void applyColor(ComponentCColorGroup*, const std::optional<QColor>&, bool) override {}

    QVBoxLayout* m_column = nullptr;
    QLabel* addCaption(const QString& key);
    ComponentSelect* addSelect(QWidget* row, bool creatable, const QString& text, const std::optional<QString>& unit,
                               const std::optional<QString>& characters, const QStringList& items,
                               const QStringList& identifiers = {});
    QWidget* addRow(QBoxLayout::Direction direction = QBoxLayout::LeftToRight);
    // A slider over 0 ... 1 and a percent field with its four choices.
    void addOpacityRow(ComponentSlider** slider, ComponentSelect** select, const QString& text);
    // A component button in the row: icon only when `icon` is given, else a text button.
    ComponentButton* addButton(QWidget* row, componentButtonType type, ComponentSize size, const QString& icon,
                               const std::optional<QString>& text, bool keepPressState,
                               std::function<void(ComponentButton*)> action);
    static std::shared_ptr<ComponentCSelectorProperty> selectorItem(const QString& identifier);
    static void setItems(ComponentSelect* select, const QStringList& texts, const QStringList& identifiers);
    void buildAlignment();
    // Opens (making it on first use) a pop-up menu of the texts and identifiers under the button.
    void showMenu(ComponentGroup*& group, ComponentButton* anchor, const QStringList& texts,
                  const QStringList& identifiers);
    // The pick of a menu made by showMenu.
    virtual void menuChoice(ComponentGroup* group, const QString& identifier) { (void)group, (void)identifier; }
    // Ends a change: the refresh when asked, and the panel's usage event.
    virtual void finish(bool refresh) = 0;
    // The caption colours and fonts of the theme.
    void applyCaptionTheme(QLabel* label);

private:
    QList<QPointer<ComponentGroup>> m_menus;
};
