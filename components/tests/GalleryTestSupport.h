#pragma once

#include "ComponentTestSupport.h"

#include "platform/DocumentController.h"
#include "support/QuietPrompts.h"

#include <deque>

// Answers the gallery's open panels from a script: each entry is the files chosen (an empty list
// for OK with nothing chosen) or none for Cancel. Installed for the life of the object.
class ScriptedOpenPanels : public orlo::test::QuietPrompts {
public:
    ScriptedOpenPanels() = default;
    std::deque<std::optional<QStringList>> answers;
    QList<orlo::FilePanelRequest> requests;

    void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
    {
        requests << request;
        ASSERT_FALSE(answers.empty()) << "an open panel nobody scripted";
        const std::optional<QStringList> next = answers.front();
        answers.pop_front();
        answer(next);
    }
};

class InstalledOpenPanels {
public:
    InstalledOpenPanels() : panels(std::make_shared<ScriptedOpenPanels>())
    {
        orlo::DocumentController::shared().setPrompts(panels);
    }
    ~InstalledOpenPanels() { orlo::DocumentController::shared().setPrompts(nullptr); }
    std::shared_ptr<ScriptedOpenPanels> panels;
};
