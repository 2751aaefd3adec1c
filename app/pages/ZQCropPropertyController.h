#pragma once

#include "inputs/ComponentInputNumber.h"
#include "pages/ZQCropPanelNumbers.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

class ComponentButton;
class ComponentSwitch;
class TPDFListView;
class ZQCropPropertyController;
class ZQPageRangeSelectView;

// Told of the crop panel's changes and of Apply; every method is optional.
class ZQCropPropertyControllerDelegate {
public:
    virtual ~ZQCropPropertyControllerDelegate() = default;
    virtual void zqCropControllerDidCropInfoUpdated(ZQCropPropertyController*) {}
    virtual void zqCropControllerDidCrop(ZQCropPropertyController*, const QRectF&, ZQPageRangeSelectView*) {}
    virtual void zqCropControllerDidCropSeparate(ZQCropPropertyController*, ZQPageRangeSelectView*) {}
    virtual void zqCropControllerDidCropAuto(ZQCropPropertyController*, ZQPageRangeSelectView*, const QRectF&) {}
};

// The crop panel of the right side: the two crop switches, the selection's size with a lock, the
// four margins, the page range and Apply. The switches live in ZQCropManager; the selection in
// the preview's page view.
class ZQCropPropertyController : public QWidget, public ComponentInputNumberDelegate {
    Q_OBJECT
public:
    explicit ZQCropPropertyController(QWidget* parent = nullptr);

    // The preview's page view and the document's own.
    QPointer<TPDFListView> pdfView;
    QPointer<TPDFListView> originalPDFView;
    ZQCropPropertyControllerDelegate* delegate = nullptr;
    // The current page's crop box when crop mode was entered.
    QRectF pageCropBounds;
    QRectF pageBounds;

    ComponentSwitch* separateSwitch = nullptr;
    ComponentSwitch* autoSwitch = nullptr;
    ComponentButton* sizeSyncButton = nullptr;
    ComponentInputNumber* sizeWidthInput = nullptr;
    ComponentInputNumber* sizeHeightInput = nullptr;
    ComponentInputNumber* pageLeftInput = nullptr;
    ComponentInputNumber* pageTopInput = nullptr;
    ComponentInputNumber* pageRightInput = nullptr;
    ComponentInputNumber* pageBottomInput = nullptr;
    ZQPageRangeSelectView* pangeRangeSelectView = nullptr;
    ComponentButton* cropButton = nullptr;

    bool syncChangeBounds() const { return m_syncChangeBounds; }

    void reloadData();
    void switchAction(ComponentSwitch* sender);
    void updateSelectionFromSwitches();
    void sizeSyncButtonClicked();
    void cropAction();
    QString syncButtonToolTip() const;

    void componentInputNumberDidValueChanged(ComponentInputNumber* input) override;

private:
    void setupUI();
    std::optional<ZQCropPanelNumbers::Field> fieldOf(const ComponentInputNumber* input) const;

    bool m_syncChangeBounds = false;
};
