#pragma once

#include "cards/ComponentCColorItem.h"
#include "inputs/ComponentTextarea.h"
#include "selects/ComponentSelect.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ComponentButton;
class QLabel;
class TPDFRedactAnnotation;

// The sheet in which the user sets how redaction marks look: outline and fill colour, an optional
// overlay text with its colour, size and alignment. Without a mark it edits the stored defaults
// of new marks; with one it edits that mark and can also store its values as the defaults.
class ZQRedactPropertiesWindowController : public ZQNBaseWindowController,
                                           public ComponentCColorDelegate,
                                           public ComponentTextareaDelegate,
                                           public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit ZQRedactPropertiesWindowController(QObject* parent = nullptr);
    ~ZQRedactPropertiesWindowController() override;

    // The largest overlay text size the sheet accepts.
    static constexpr int kLargestFontSize = 288;
    // The sizes offered in the size menu, as shown.
    static QStringList fontSizeTexts();

    // Set before the window loads; none edits the defaults.
    std::shared_ptr<TPDFRedactAnnotation> readactAnnotation;
    // Told once, with readactAnnotation, when OK or Cancel closes the sheet.
    std::function<void(const std::shared_ptr<TPDFRedactAnnotation>&)> callback;
    // The values shown differ from the stored defaults.
    bool isChangeProperites = false;

    QLabel* titleLabel = nullptr;
    QLabel* subLabel = nullptr;
    QLabel* outlineColorLabel = nullptr;
    ComponentCColorItem* outlineColorItem = nullptr;
    QLabel* fillColorLabel = nullptr;
    ComponentCColorItem* fillColorItem = nullptr;
    QLabel* overlayTextLabel = nullptr;
    ComponentTextarea* overlayTextarea = nullptr;
    QLabel* fontSizeLabel = nullptr;
    ComponentSelect* fontSizeComboSelect = nullptr;
    QLabel* alignementLabel = nullptr;
    ComponentButton* alightLeftButton = nullptr;
    ComponentButton* alightRightButton = nullptr;
    ComponentButton* alightCenteButton = nullptr;
    QLabel* fontColorLabel = nullptr;
    ComponentCColorItem* fontColorItem = nullptr;
    ComponentButton* makePropertiesButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* okButton = nullptr;

    void windowDidLoad() override;
    void initContentView() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    void own_beginSheetModalFor(QWidget* parent, Handler completionHandler) override;

    void alightLeftButtonClicked();
    void alightCenterButtonClicked();
    void alightRightButtonClicked();
    void okButtonClicked();
    void makePropertiesButtonClicked();
    void cancelButtonClicked();
    // What the shared colour panel reports while one of the colour items is being edited.
    void borderColorChange(const QColor& color);
    void fillColorChange(const QColor& color);
    void fontColorChange(const QColor& color);

    // The size field read as the marks take it: spaces and "p", "t" trimmed, a whole number, 12
    // when there is none, at most 288.
    int fontSizeValue() const;
    // 2 centre, 1 right, 0 left, by the pressed button.
    int64_t alignmentValue() const;

    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentTextareaTextDidChange(ComponentTextarea*) override;
    void componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty>) override;
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;

private:
    void loadValues();
    void setAlignment(int64_t alignment);
    void setSizeText(double size);
    void refreshOverlayEnabling();
    void refreshMakePropertiesButton();
    void closeSheet();
    void takeColor(ComponentCColorItem* item, const QColor& color);
};
