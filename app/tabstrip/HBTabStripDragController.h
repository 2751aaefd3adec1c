#pragma once

#include <QPointer>

class HBTabStripController;
class HBTabView;
class QMouseEvent;

// The drag engine of one strip. Dragging tabs within and between windows is not built yet: a
// press on a tab starts no drag, and the release selects the tab as a click does.
class HBTabStripDragController {
public:
    explicit HBTabStripDragController(HBTabStripController* strip) : m_strip(strip) {}

    bool tabCanBeDragged(const HBTabView* view) const;
    void maybeStartDrag(QMouseEvent*, HBTabView*) {}

private:
    HBTabStripController* m_strip;
};
