#pragma once

#include <QString>

// What the tab model needs of the controller that shows a tab's document. The main document
// controller implements it; home tabs and tabs without a document have none.
class HBDocumentViewController {
public:
    virtual ~HBDocumentViewController() = default;

    // Called on every tab's controller before the active tab changes.
    virtual void hideMeasureFloatingWindows() {}
    virtual void changeSelectedTab() {}
    // While any document shows its quick tour, tab switches and closes are dropped.
    virtual bool isShowQuickTour() const { return false; }
    // The local path of the document's file; empty when the document has no file.
    virtual QString documentFilePath() const { return {}; }
};
