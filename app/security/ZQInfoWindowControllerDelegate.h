#pragma once

class ZQInfoWindowController;

// Told by the information window after the edited attributes were written and the document saved.
class ZQInfoWindowControllerDelegate {
public:
    virtual ~ZQInfoWindowControllerDelegate() = default;
    virtual void zqInfoWindowControllerDidUpdate(ZQInfoWindowController*) {}
};
