/*
 * Chooses indexes for the tab strip: it reads the model's count, active index and opener links and
 * returns a number, leaving insertion, removal and activation to the caller.
 */
#include "tabs/HBTabStripModelOrderController.h"

#include "tabs/HBTabContents.h"
#include "tabs/HBTabStripModel.h"

int32_t HBTabStripModelOrderController::determineInsertionIndexForAppending() const
{
    return m_insertionPolicy != 0 ? 0 : m_model->count();
}

int32_t HBTabStripModelOrderController::determineInsertionIndexWithContents(const std::shared_ptr<HBTabContents>&,
                                                                            int32_t transition, bool) const
{
    if (m_model->count() == 0)
        return 0;
    // With tab 2 active, policy 0 gives 3 and any other policy gives 2.
    if (transition == 0 && m_model->activeTabContents())
        return m_insertionPolicy == 0 ? m_model->activeIndex() + 1 : m_model->activeIndex();
    return determineInsertionIndexForAppending();
}

int32_t HBTabStripModelOrderController::determineNewSelectedIndexAfterClose(int32_t removingIndex) const
{
    if (const std::shared_ptr<HBTabContents> closing = m_model->tabContentsAtIndex(removingIndex)) {
        if (const std::shared_ptr<HBTabContents>& opener = closing->parentOpener()) {
            const int32_t openerIndex = m_model->indexOfTabContents(opener.get());
            if (openerIndex >= 0)
                return getValidIndex(openerIndex, removingIndex);
        }
    }
    // When the active tab closes, its right neighbour slides into the same index: with 5 tabs, 2
    // stays 2. The last tab has no such neighbour, so 4 becomes 3, and a lone tab gives -1.
    const int32_t active = m_model->activeIndex();
    return active < m_model->count() - 1 ? active : active - 1;
}

int32_t HBTabStripModelOrderController::getValidIndex(int32_t index, int32_t removingIndex)
{
    // Removing tab 1 moves an opener at 4 to 3.
    if (removingIndex < index)
        return index < 2 ? 0 : index - 1;
    return index;
}
