#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orlo {
struct FilePanelRequest;
}

// What an open panel that picks a picture carries: the file types it accepts and, under it, the
// check button "Remove white background from image".
class ZQImageAccessoryController {
public:
    // The image types pictures are read from, then "pdf".
    static const QStringList& supportedImageTypes();
    // The check button's title in the interface language.
    static QString buttonTitle();
    // Sets the request up for one picture of those types, with the check button under the panel;
    // `ticked` hears the button's state when the panel closes, before the panel's answer.
    static void configure(orlo::FilePanelRequest& request, std::function<void(bool)> ticked);
};
