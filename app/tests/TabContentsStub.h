#pragma once

#include "platform/NotificationCenter.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabNotifications.h"

#include <memory>

// The tab's contents as the strip holds it, naming the tab's controller.
class ShownContents : public HBTabContents {
public:
    explicit ShownContents(HBDocumentViewController* controller) : HBTabContents(nullptr), m_controller(controller) {}
    HBDocumentViewController* mainViewController() const override { return m_controller; }

private:
    HBDocumentViewController* m_controller;
};

// Posts the strip's "tab selected" for the tab of `controller`, as the strip does on a switch.
inline void postTabSelected(HBDocumentViewController* controller)
{
    const auto contents = std::make_shared<ShownContents>(controller);
    orlo::NotificationCenter::defaultCenter().post(
        HBTabNotifications::HBTabSelectedNotification, nullptr,
        {{HBTabNotifications::HBTabNewContentsUserInfoKey, QVariant::fromValue(std::shared_ptr<HBTabContents>(contents))}});
}
