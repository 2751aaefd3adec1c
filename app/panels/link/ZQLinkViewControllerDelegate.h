#pragma once

class ZQLinkViewController;

// What the link panel tells the right-side host.
class ZQLinkViewControllerDelegate {
public:
    virtual ~ZQLinkViewControllerDelegate() = default;
    // The user chose another target kind.
    virtual void zqLinkViewControllerDidUpdateMode(ZQLinkViewController*) {}
    // The page target view gave the link a new destination.
    virtual void zqLinkViewControllerDidAnnotationUpdated(ZQLinkViewController*) {}
};
