#pragma once

// A save panel that answers with the places a test gives it, and a file manager that only
// records what it is asked to show.
#include "support/QuietPrompts.h"

#include "platform/DocumentController.h"
#include "tools/ZQTools.h"

#include <QList>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>

namespace {

// Answers each save panel with the next place, and counts the panels.
class SavePanels : public orlo::test::QuietPrompts {
public:
    std::deque<std::optional<QString>> places;
    QList<orlo::FilePanelRequest> requests;
    QList<QUrl> revealed;  // what the file manager was asked to show
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> answer) override
    {
        requests.append(request);
        std::optional<QString> place;
        if (!places.empty()) {
            place = places.front();
            places.pop_front();
        }
        answer(place);
    }
};

std::shared_ptr<SavePanels> installSavePanels()
{
    auto panels = std::make_shared<SavePanels>();
    orlo::DocumentController::shared().setPrompts(panels);
    std::weak_ptr<SavePanels> weak = panels;
    ZQTools::setURLOpener([weak](const QUrl& url) {
        if (auto alive = weak.lock())
            alive->revealed.append(url);
    });
    return panels;
}

}  // namespace
