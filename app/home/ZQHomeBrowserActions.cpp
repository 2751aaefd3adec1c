/*
 * Finds the window controller that carries out the home screen's requests, and asks the user for
 * files. The lookups use dynamic_cast, so a controller of another kind gives null and callers must
 * test the result. File requests go to the panel stored by setHomeOpenPanel or, while none is
 * stored, to a QFileDialog; the result comes back through the answer callback, not as a return
 * value.
 */
#include "home/ZQHomeBrowserActions.h"

#include "shell/ZQBrowserWindowList.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"

#include <QFileDialog>
#include <QPointer>

namespace {

// Holds an empty std::function until setHomeOpenPanel stores one. Installing an empty function
// brings the file dialog back.
ZQHomeOpenPanel& installedPanel()
{
    static ZQHomeOpenPanel panel;
    return panel;
}

}  // namespace

ZQHomeBrowserActions* ZQHomeBrowserActions::current()
{
    if (auto* actions = dynamic_cast<ZQHomeBrowserActions*>(HBBrowserWindowControllerProtocol::mainController()))
        return actions;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (auto* actions = dynamic_cast<ZQHomeBrowserActions*>(controller.get()))
            return actions;
    return nullptr;
}

ZQHomeBrowserActions* ZQHomeBrowserActions::mainWindowActions()
{
    return dynamic_cast<ZQHomeBrowserActions*>(HBBrowserWindowControllerProtocol::mainController());
}

ZQHomeBrowserActions* ZQHomeBrowserActions::ofView(const QWidget* view)
{
    if (auto* actions = dynamic_cast<ZQHomeBrowserActions*>(HBBrowserWindowControllerProtocol::controllerOfWindow(view)))
        return actions;
    return mainWindowActions();
}

void setHomeOpenPanel(ZQHomeOpenPanel panel)
{
    installedPanel() = std::move(panel);
}

void runHomeOpenPanel(QWidget* window, const ZQHomeOpenPanelRequest& request,
                      std::function<void(std::optional<QStringList>)> answer)
{
    if (installedPanel()) {
        installedPanel()(window, request, std::move(answer));
        return;
    }
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QString& type : request.fileTypes)
        patterns.append(QStringLiteral("*.") + type);
    // File types pdf, png, pdf end up as the one filter "*.pdf *.png".
    patterns.removeDuplicates();
    dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    if (!request.message.isEmpty())
        dialog->setWindowTitle(request.message);
    if (!request.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, request.prompt);
    // Qt emits finished for both accepting and rejecting, so a cancelled dialog also answers, with
    // nullopt. The dialog deletes itself on close, so its files are read here.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            answer(dialog->selectedFiles());
        else
            answer(std::nullopt);
    });
    dialog->open();
}
