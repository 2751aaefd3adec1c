#pragma once

#include "contentedit/ZQContentEditPanel.h"

#include "inputs/ComponentInputNumber.h"
#include "view/TPDFView.h"

class ComponentEmpty;

// The right-side panel while page pictures are edited: size with a keep-ratio lock, angle,
// rotate and flip, opacity, crop, replace and extract for the selected image areas ("-" where
// they differ), alignment for several, and an empty state with nothing selected.
class ZQEditImageController : public ZQContentEditPanel, public ComponentInputNumberDelegate {
    Q_OBJECT
public:
    explicit ZQEditImageController(QWidget* parent = nullptr);

    void reloadData() override;

    QWidget* contendView = nullptr;
    ComponentEmpty* emptyView = nullptr;
    ComponentButton* sizeSyncButton = nullptr;
    ComponentInputNumber* sizeWidthInput = nullptr;
    ComponentInputNumber* sizeHeightInput = nullptr;
    ComponentSelect* rotateSelect = nullptr;
    ComponentButton* rotateLeftButton = nullptr;
    ComponentButton* rotateRightButton = nullptr;
    ComponentButton* flipVerticalButton = nullptr;
    ComponentButton* flipHorizontalButton = nullptr;
    ComponentSlider* opacitySlider = nullptr;
    ComponentSelect* opacitySelect = nullptr;
    ComponentButton* cropButton = nullptr;
    ComponentButton* replaceButton = nullptr;
    ComponentButton* extractButton = nullptr;
    QLabel* sizeLabel = nullptr;
    QLabel* rotateLabel = nullptr;
    QLabel* opacityLabel = nullptr;

    // The extract-format menu, made on first use.
    ComponentGroup* groupView = nullptr;
    bool syncChangeBounds = true;
    TPDFEditAreaList areas;

    // The controls' answers.
    void sizeSyncButtonClicked();
    // A click on one of the rotate, flip, crop, replace or extract buttons.
    void buttonClicked(ComponentButton* sender);
    void componentInputNumberDidFinishEditing(ComponentInputNumber* input) override;
    void componentInputNumberDidIncrease(ComponentInputNumber* input) override;
    void componentInputNumberDidDecrease(ComponentInputNumber* input) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;
    // The extract menu's pick: "export_jpg_Key", "export_png_Key" or "export_pdf_Key".
    void extractFormatChosen(const QString& identifier);
    // The format menu closed: the extract button is released.
    void componentGroupDidDismiss(ComponentGroup* group) override;
    void updateUI();

    // The bounds one size change gives an area on a page of the size: the changed side keeps its
    // centre and stays on the page, the other follows the ratio when the lock is on.
    static QRectF resizedBounds(const QRectF& bounds, const QSizeF& page, bool width, double value, bool keepRatio);

protected:
    void updateLanguageAndTheme() override { updateUI(); }
    void menuChoice(ComponentGroup* group, const QString& identifier) override;

private:
    enum class Step { typed, up, down };
    void changeSize(ComponentInputNumber* input, Step step);
    void applyAngleOrOpacity(ComponentSelect* select, bool typed);
    void finish(bool refresh) override;
    void updateSyncTip();
};
