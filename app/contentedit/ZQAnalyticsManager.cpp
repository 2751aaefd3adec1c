/*
 * Records the first text edit and the first picture edit of a run: each method returns early once
 * its flag on the one shared instance is set.
 */
#include "contentedit/ZQAnalyticsManager.h"

#include "shell/ZQAppStringsAndEvents.h"

ZQAnalyticsManager& ZQAnalyticsManager::manager()
{
    static ZQAnalyticsManager shared;
    return shared;
}

void ZQAnalyticsManager::trackEditTextEvent()
{
    if (isEdit_EditText)
        return;
    ZQEventManager::shared().trackEventWithEventName("Subtbr", "Edit", "Edit_EditText", 2);
    isEdit_EditText = true;
}

void ZQAnalyticsManager::trackEditImageEvent()
{
    if (isEdit_EditImage)
        return;
    ZQEventManager::shared().trackEventWithEventName("Subtbr", "Edit", "Edit_EditImage", 2);
    isEdit_EditImage = true;
}
