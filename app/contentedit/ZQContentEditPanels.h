#pragma once

#include "panels/ZQNAlignmentController.h"
#include "panels/ZQRightSidePanel.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QObject>

// The content-editing panels the right-side host shows: the text panel for editText, the image
// panel for editImage, the alignment panel for areas of several kinds; none for any other kind.
ZQRightSidePanel* makeContentEditPanel(ZQRightPanelKind kind);

// What the alignment panel of several kinds of areas reports to: after the owner-password check,
// the panel's page view aligns or distributes its selected areas (the panel itself then tells the
// host). A child of the panel it serves.
class ZQEditAreaAlignmentRelay : public QObject, public ZQNAlignmentControllerDelegate {
    Q_OBJECT
public:
    explicit ZQEditAreaAlignmentRelay(ZQNAlignmentController* panel);

    ZQOwnerPasswordGate& ownerPasswordGate() { return m_gate; }
    void alignmentControllerDidClick(ZQNAlignmentController* controller, int64_t code) override;

private:
    ZQOwnerPasswordGate m_gate{this};
};
