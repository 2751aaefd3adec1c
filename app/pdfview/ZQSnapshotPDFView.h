#pragma once

#include "pdfview/TPDFListView.h"

#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>

class QMenu;

// The page view of a snapshot window: zoom in fixed steps with a scale pop-up ("Auto" keeps the
// region fitted to the window), Ctrl+wheel zoom that snaps to a step when it ends, and a menu to
// copy, export or print what is in view.
class ZQSnapshotPDFView : public TPDFListView {
    Q_OBJECT
public:
    static constexpr int kScaleStepCount = 23;
    static constexpr double kMinDefaultScaleMenuFactor = 0.1;
    static inline const QString kDisablePinchZoomKey = QStringLiteral("SKDisablePinchZoom");

    explicit ZQSnapshotPDFView(QWidget* parent = nullptr);

    // The zoom steps; step 0 is "Auto" (factor 0).
    static const std::array<double, kScaleStepCount>& scaleFactors();
    static QString scaleLabel(int step);
    // The step just below, just above and nearest to a scale.
    static int lowerStep(double scale);
    static int upperStep(double scale);
    static int nearestStep(double scale);

    QComboBox* scalePopUpButton();
    bool hasScalePopUpButton() const { return m_scalePopUp != nullptr; }

    bool autoFits() const { return m_autoFits; }
    void setAutoFits(bool on);

    // With `adjustPopup` the scale snaps to its nearest step, which the pop-up shows; either way
    // "Auto" goes off.
    void setScaleFactorAdjustPopup(double scale, bool adjustPopup);
    void zoomIn();
    void zoomOut();
    bool canZoomIn() const;
    bool canZoomOut() const;
    void goToPage(const std::shared_ptr<TPDFPage>& page);

    void doAutoFit();
    void doActualSize();
    // The page at its size on paper: one point of the page is one point of the screen.
    void doPhysicalSize();
    void scalePopUpAction(int index);

    // What is in view, as shown; null when nothing can be drawn.
    QImage snapshotImage();
    void menuItemClick_Copy();
    void menuItemClick_ExportPNG();
    void menuItemClick_ExportJPG();
    void menuItemClick_ExportPDF();
    void menuItemClick_Print();
    // The context menu: copy, export, print, then the zoom items.
    std::unique_ptr<QMenu> snapshotMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showScaleInPopUp(int step);
    void turnAutoOff();
    void recordAutoFitRegion();
    void fitRegion();

    QPointer<QComboBox> m_scalePopUp;
    bool m_autoFits = false;
    // The region the snapshot fits while "Auto" is on, page space, and its page.
    QRectF m_fittedRect;
    int64_t m_fittedPage = -1;
    // The page area whose Ctrl+wheel this view watches; made with the first document.
    QPointer<QWidget> m_watchedViewport;
    // Ends a Ctrl+wheel zoom a moment after its last step.
    QTimer m_pinchEnd;
};
