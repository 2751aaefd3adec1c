#pragma once

#include <QRect>

#include <cstdint>
#include <memory>

class HBBrowser;
class HBTabContents;

// The owner of a tab strip model (the browser). The defaults are the plain browser's answers.
class HBTabStripModelDelegate {
public:
    virtual ~HBTabStripModelDelegate() = default;

    virtual void addBlankTabInForeground(bool foreground) {}
    virtual void addBlankTabAtIndex(int32_t index, bool foreground) {}
    virtual std::shared_ptr<HBBrowser> createNewStripWithContents(const std::shared_ptr<HBTabContents>& contents)
    {
        return nullptr;
    }
    virtual void continueDraggingDetachedTab(const std::shared_ptr<HBTabContents>& contents, const QRect& windowBounds,
                                             const QRect& tabBounds)
    {
    }
    virtual bool canDuplicateContentsAt(int32_t index) { return false; }
    virtual void duplicateContentsAt(int32_t index) {}
    virtual void closeFrameAfterDragSession() {}
    virtual void createHistoricalTab(const std::shared_ptr<HBTabContents>& contents) {}
    // YES when the delegate takes the close over and finishes it itself.
    virtual bool runUnloadListenerBeforeClosing(const std::shared_ptr<HBTabContents>& contents) { return false; }
    virtual bool canRestoreTab() { return false; }
    virtual void restoreTab() {}
    // YES when the tab may be removed at once.
    virtual bool canCloseContentsAt(int32_t index) { return true; }
    virtual bool canCloseTab() { return true; }
};
