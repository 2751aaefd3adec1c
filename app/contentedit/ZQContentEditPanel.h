#pragma once

#include "toolbar/ZQRightSidePanel.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include "inputs/ComponentSlider.h"
#include "selects/ComponentSelect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

class ComponentMenuitemProperty;

// What the text and image panels of content editing share: the owner-password gate before a
// change, reading numbers typed into a select, and the small rows they are built of.
class ZQContentEditPanel : public ZQRightSidePanel, public ComponentSelectDelegate, public ComponentSliderDelegate {
    Q_OBJECT
public:
    explicit ZQContentEditPanel(ZQRightPanelKind kind, QWidget* parent = nullptr);

    ZQOwnerPasswordGate& ownerPasswordGate() { return m_gate; }

    // Runs the change when the document allows changes or there is none. Otherwise asks for the
    // owner password: Cancel refreshes; a password that grants changes unlocks, runs the change
    // once and clears the page view's active annotations; one that grants nothing refreshes.
    void performGated(std::function<void()> change);

    // The number in a select's text once the unit's characters are removed; none for a text that
    // holds no number, so that a typo is refused rather than applied as 0.
    static std::optional<double> numberInText(const QString& text, const QString& unit);

    // The alignment buttons for several areas: codes 0 to 7, distribution from three areas on.
    QWidget* alignmentBGView = nullptr;
    QList<QToolButton*> alignmentButtons;
    void setMultipleSelection(bool multiple) override;
    // Aligns or distributes the selected areas, then tells the host.
    void alignmentClicked(int64_t code);

protected:
    // A language or theme change re-titles and refreshes the panel.
    virtual void updateLanguageAndTheme() { reloadData(); }
    void changeEvent(QEvent* event) override;
    // A click on the background gives the keyboard back to the pages.
    void mousePressEvent(QMouseEvent* event) override;

    QVBoxLayout* m_column = nullptr;
    QLabel* addCaption(const QString& key);
    ComponentSelect* addSelect(QWidget* row, bool creatable, const QString& text, const std::optional<QString>& unit,
                               const std::optional<QString>& characters, const QStringList& items,
                               const QStringList& identifiers = {});
    QWidget* addRow();
    // A slider over 0 ... 1 and a percent field with its four choices.
    void addOpacityRow(ComponentSlider** slider, ComponentSelect** select, const QString& text);
    QToolButton* addToggle(QWidget* row, const QString& text, const QString& identifier);
    static void setItems(ComponentSelect* select, const QStringList& texts, const QStringList& identifiers);
    void buildAlignment();
    // Ends a change: the refresh when asked, and the panel's usage event.
    virtual void finish(bool refresh) = 0;
    // The caption colours and fonts of the theme.
    void applyCaptionTheme(QLabel* label);

private:
    ZQOwnerPasswordGate m_gate{this};
};
