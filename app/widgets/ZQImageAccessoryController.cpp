/*
 * Fills in a file-panel request for choosing one picture, with a localised check box whose state
 * goes to the caller's callback.
 */
#include "widgets/ZQImageAccessoryController.h"

#include "platform/DocumentPrompts.h"
#include "shell/ZQAppStringsAndEvents.h"

const QStringList& ZQImageAccessoryController::supportedImageTypes()
{
    // Built on first use and shared afterwards, so the returned reference stays valid for callers.
    static const QStringList types{"jpg", "cur", "bmp",  "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                   "tga", "psd", "eps",  "hdr",  "jp2", "jpc", "pict", "sgi", "pdf"};
    return types;
}

QString ZQImageAccessoryController::buttonTitle()
{
    return appLocalizedString(QStringLiteral("Remove white background from image"));
}

void ZQImageAccessoryController::configure(orlo::FilePanelRequest& request, std::function<void(bool)> ticked)
{
    request.allowedExtensions = supportedImageTypes();
    request.allowsMultipleSelection = false;
    request.chooseDirectories = false;
    request.accessoryCheckBoxTitle = buttonTitle();
    // The request takes over the callback; fields not set here keep the caller's values.
    request.accessoryAnswer = std::move(ticked);
}
