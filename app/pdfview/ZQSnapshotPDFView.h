#pragma once

#include "pdfview/TPDFListView.h"

#include <QComboBox>
#include <QPointer>

// The page view of a snapshot window: a scale pop-up made on first request, the zoom steps of
// the page view and a flag that keeps the snapshot fitted to the window while it is resized.
class ZQSnapshotPDFView : public TPDFListView {
    Q_OBJECT
public:
    explicit ZQSnapshotPDFView(QWidget* parent = nullptr);

    // The scales the pop-up offers, in percent.
    static const QList<int>& scalePercentages();
    QComboBox* scalePopUpButton();
    bool hasScalePopUpButton() const { return m_scalePopUp != nullptr; }

    bool autoFits() const { return m_autoFits; }
    void setAutoFits(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScaleInPopUp();

    QPointer<QComboBox> m_scalePopUp;
    bool m_autoFits = false;
    // The region the snapshot fits while auto-fit is on, page space, and its page.
    QRectF m_fittedRect;
    int64_t m_fittedPage = -1;
};
