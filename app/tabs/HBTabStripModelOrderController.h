#pragma once

#include <cstdint>
#include <memory>

class HBTabContents;
class HBTabStripModel;

// Where a new tab goes and which tab becomes active after a close.
class HBTabStripModelOrderController {
public:
    explicit HBTabStripModelOrderController(const HBTabStripModel* model) : m_model(model) {}

    // 0: insert after the active tab, append at the end; anything else: insert at the active
    // tab, append at the front.
    int32_t insertionPolicy() const { return m_insertionPolicy; }
    void setInsertionPolicy(int32_t policy) { m_insertionPolicy = policy; }

    int32_t determineInsertionIndexForAppending() const;
    int32_t determineInsertionIndexWithContents(const std::shared_ptr<HBTabContents>& contents, int32_t transition,
                                                bool foreground) const;
    // Worked out before the tab at `removingIndex` is removed; valid once it has been.
    int32_t determineNewSelectedIndexAfterClose(int32_t removingIndex) const;

private:
    static int32_t getValidIndex(int32_t index, int32_t removingIndex);

    const HBTabStripModel* m_model;
    int32_t m_insertionPolicy = 0;
};
