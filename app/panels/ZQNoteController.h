#pragma once

#include "panels/ZQPropertyPanel.h"

#include <array>

class ComponentCSelector;
class TPDFTextAnnotation;

// The note tool's panel: colour and icon of the selected notes, or of the note tool's defaults
// with none selected. Every change is also the new default.
class ZQNoteController : public ZQPropertyPanel {
    Q_OBJECT
public:
    static inline const QString kIconKey = QStringLiteral("SKAnchoredNoteIconType");
    static inline const QString kPaletteKey = QStringLiteral("ZQNoteColorsKey");

    explicit ZQNoteController(QWidget* parent = nullptr);

    QWidget* colorBGView = nullptr;
    QLabel* colorLabel = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    QWidget* typeBGView = nullptr;
    QLabel* typeLabel = nullptr;
    // The icon buttons A to G.
    std::array<ComponentCSelector*, 7> typeItems{};
    int typeItemGTopConst = 0;
    int typeItemGLeftConst = 240;
    std::vector<std::shared_ptr<TPDFTextAnnotation>> notes;

    void reloadData() override;
    void selectItemClick(ComponentCSelector* sender);
    // Puts the seventh button on the first row when the icon row is wider than 272.
    void viewWillLayout();
    // The icon type of each button, in button order.
    static constexpr std::array<int64_t, 7> kIconTypes = {0, 2, 1, 3, 5, 4, 6};

protected:
    QString paletteKey(ComponentCColorGroup*) const override { return kPaletteKey; }
    void applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZQAnnotationList list() const;
};
