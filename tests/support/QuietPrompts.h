#pragma once

#include "platform/DocumentPrompts.h"

namespace orlo::test {

// Answers every question the document layer asks as a user who dismisses it: Cancel to saving,
// no panel result, an alert's cancel button (else its default one), errors and beeps unheard. Tests derive from it
// and script only the questions they are about.
class QuietPrompts : public orlo::DocumentPrompts {
public:
    void askToSave(const orlo::Document&, std::function<void(orlo::SaveChoice)> answer) override
    {
        answer(orlo::SaveChoice::Cancel);
    }
    void runSavePanel(const orlo::Document&, const orlo::SavePanelRequest&,
                      std::function<void(std::optional<orlo::SavePanelResult>)> answer) override
    {
        answer(std::nullopt);
    }
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        answer(alert.cancelButton.value_or(0));
    }
    void presentError(const orlo::Document*, const orlo::DocumentError&) override {}
    void beep() override {}
};

}  // namespace orlo::test
