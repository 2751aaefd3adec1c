/*
 * Finds the action of a push button and wraps it in the kit class for its type. initWithAnnotation
 * copies the action out in an engine task, builds the wrapper from the copy, then drops the copy
 * in a second task. reloadActionFromDocument later hands a document to a go-to action, so it has
 * an effect only after an action has been found.
 */
#include "annotations/TPDFButtonWidgetAnnotation.h"

#include "navigation/TPDFAction.h"
#include "queues/CTaskQueueManager.h"

#include "core/forms/VTQPDFWidget.h"

#include <optional>

namespace {

void engineCall(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

constexpr int kPushButton = 0;

}  // namespace

void TPDFButtonWidgetAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFWidgetAnnotation::initWithAnnotation(annotation);
    // Cleared before any early return, so a rebound object cannot keep the action of its former
    // annotation.
    m_action.reset();
    auto* widget = dynamic_cast<VTQPDFWidget*>(annotation);
    if (!widget)
        return;
    std::optional<VTQPDFAction> found;
    VTQPDFActionType type = VTQPDFActionType_Unknown;
    engineCall([&] {
        if (widget->GetWidgetType() != kPushButton)
            return;
        VTQPDFAction action = widget->GetButtonAction();
        if (action.IsValid()) {
            type = action.GetType();
            found = action;
        }
    });
    // A push button without an action stays a button: it still shows, and a script or a later
    // action may give it something to do.
    if (!found)
        return;
    switch (type) {
    case VTQPDFActionType_GoTo: m_action = std::make_shared<TPDFGoToAction>(*found); break;
    case VTQPDFActionType_URI: m_action = std::make_shared<TPDFURLAction>(*found); break;
    case VTQPDFActionType_Named: m_action = std::make_shared<TPDFNamedAction>(*found); break;
    case VTQPDFActionType_ResetForm: m_action = std::make_shared<TPDFResetFormAction>(*found); break;
    default: m_action = std::make_shared<TPDFAction>(*found); break;
    }
    // Emptied here because the local would otherwise be destroyed at the end of the method,
    // outside an engine task.
    engineCall([&] { found.reset(); });
}

void TPDFButtonWidgetAnnotation::reloadActionFromDocument(const std::shared_ptr<TPDFDocument>& document)
{
    auto* goTo = dynamic_cast<TPDFGoToAction*>(m_action.get());
    if (goTo && goTo->type() == VTQPDFActionType_GoTo)
        goTo->setDocument(document);
}
