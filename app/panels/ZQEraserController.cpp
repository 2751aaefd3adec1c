/*
 * Shows the eraser size as a slider with a list of presets and passes it to and from the settings
 * store under one key, saving at each change.
 */
#include "panels/ZQEraserController.h"

#include "platform/SettingsStore.h"

ZQEraserController::ZQEraserController(QWidget* parent) : ZQPropertyPanel(ZQRightPanelKind::eraser, parent)
{
    eraserBGView = addSection(localized("Size"), &eraserLabel);
    addValueRow(eraserBGView, &eraserSlider, &eraserSelect, QStringLiteral(" pt"), MinLineWidth, MaxLineWidth, 1,
                QStringLiteral("2"), QStringLiteral("0123456789 pt"),
                {"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt", "12 pt", "14 pt", "16 pt", "18 pt", "20 pt", "24 pt",
                 "28 pt", "32 pt", "36 pt", "40 pt", "48 pt", "52 pt", "64 pt"});
    eraserSlider->setToolTip(localized("Line Width"));
    contentLayout()->addStretch();
}

void ZQEraserController::reloadData()
{
    ZQRightSidePanel::reloadData();
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The 10 is shown while nothing is stored; it is not written back, so the key stays absent
    // until the user picks a size.
    showValue(0, store.contains(kSizeKey) ? store.doubleForKey(kSizeKey) : 10.0);
}

void ZQEraserController::applyValue(size_t, double value)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kSizeKey, value);
    store.synchronize();
}
