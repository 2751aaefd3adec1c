#pragma once

#include "stamps/ZQDrawSignatureView.h"

#include "cards/ComponentCColorGroup.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "selects/ComponentSelect.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

// The Draw tab of the create-signature window: the pad in a rounded area with its tip and
// Clear button, the pen colour row, the pen width select and the Trackpad check box. Colour and
// width are kept in the settings store; the width is the pen's radius.
class ZQPDFSignatureDrawView : public QWidget, public ComponentCColorDelegate, public ComponentSelectDelegate {
    Q_OBJECT
public:
    static constexpr const char* kLineWidthKey = "ZQDrawSignatureViewLineWidthKey";
    static constexpr const char* kColorKey = "ZQDrawSignatureViewColorKey";
    static constexpr const char* kPaletteKey = "ZQCreateSignDrawColorsKey";

    explicit ZQPDFSignatureDrawView(QWidget* parent = nullptr);

    QWidget* infoContendView = nullptr;
    ComponentButton* clearButton = nullptr;
    ComponentCheckBox* touchPadCheckbox = nullptr;
    ComponentSelect* sizeSelect = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    QLabel* tipLabel = nullptr;
    ZQDrawSignatureView* drawView = nullptr;

    QColor chooseColor = QColor(0, 0, 0);
    bool isTouchPad = false;
    double lineWidth = 1.0;
    std::function<void(bool)> infoUpdateCallback;
    std::function<void(bool)> touchPadInfoUpdateCallback;

    void reloadData();
    void clear();
    void clearButtonClicked();
    void touchPadClicked();
    bool imageValid() const { return drawView && drawView->bezierPath().elementCount() > 0; }
    std::optional<QImage> resultImage() const { return drawView ? drawView->signatureImage() : std::nullopt; }
    void drawViewDidFinishTouchMode();

    // A width as the select gives it: the unit's characters removed, then read as a decimal
    // number without the locale (0 when it does not read).
    static double parseWidth(const QString& text, const QString& unit);
    // What a typed width becomes: parsed and kept within 0 … 4.
    void takeTypedWidth(const QString& text);

    // The first four colours of a palette as swatches and the fifth as the custom swatch (the
    // Keyboard tab's row too); a palette of fewer than five leaves the row as it is.
    static void setUpColorRow(ComponentCColorGroup* row, const QList<QColor>& palette);

    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupProperty();
    void updateTip();
    void storeWidth();
    std::function<void()> m_place;
};
