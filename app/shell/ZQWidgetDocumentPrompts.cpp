/*
 * Puts a document's questions, errors and file panels on screen as Qt dialogs. Each dialog is
 * opened without blocking, so the call returns at once and the result reaches the callback when
 * the user is done; code that depends on the answer belongs in that callback. A dialog blocks only
 * its parent window, or the whole application when it has none, and deletes itself on closing.
 * windowFor() finds the parent from the document's tab and falls back to the active window.
 */
#include "shell/ZQWidgetDocumentPrompts.h"

#include "shell/ZQAppDocumentKind.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The keys go back to the window a question or panel was shown over once it closes, unless
// another one is up by then: without a window manager to hand them back, shortcuts such as
// Ctrl+S would reach nothing afterwards.
void returnKeysOnClose(QDialog* dialog, QWidget* parent)
{
    // The guarded pointer covers a window destroyed while the dialog was up. This handler is
    // connected before the callers' own finished handlers and Qt runs them in that order, so the
    // window is activated first and a dialog opened by the answer then comes up over it.
    QObject::connect(dialog, &QDialog::finished, dialog, [window = QPointer<QWidget>(parent ? parent->window() : nullptr)](int) {
        if (window && window->isVisible() && !QApplication::activeModalWidget())
            window->activateWindow();
    });
}

QMessageBox* makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& message, const QString& informative)
{
    auto* box = new QMessageBox(icon, QString(), message, QMessageBox::NoButton, parent);
    box->setInformativeText(informative);
    // The box belongs to no caller; it must be opened, since closing it is what frees it when it
    // has no parent.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality needs a parent to block; without one the box has to block the whole
    // application.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    returnKeysOnClose(box, parent);
    return box;
}

QString filterForType(const ZQAppDocumentKind& kind, const QString& type)
{
    const QString extension = kind.extensionForType(type);
    // For the extension "pdf" this gives "PDF (*.pdf)".
    return QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension);
}
// Qt's own panel is a grid with room below its controls.
void addUnderPanel(QFileDialog* panel, QWidget* view)
{
    // rowCount() is the first row past the existing ones, so the view lands below them and spans
    // the full width. A native panel has no widget layout, so the callers switch to Qt's own panel
    // before they come here.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(view, grid->rowCount(), 0, 1, grid->columnCount());
    else if (panel->layout())
        panel->layout()->addWidget(view);
}

// A file panel of the request, opened (not run); `chosen` hears the files once, none on cancel.
void openFilePanel(const orlo::FilePanelRequest& request, QFileDialog::AcceptMode mode,
                   std::function<void(std::optional<QStringList>)> chosen)
{
    // The request carries its window as an untyped pointer, so whoever fills it must have stored a
    // QWidget*.
    auto* parent = static_cast<QWidget*>(const_cast<void*>(request.window));
    auto* panel = new QFileDialog(parent, request.message);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(mode);
    panel->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    returnKeysOnClose(panel, parent);
    if (!request.directory.isEmpty())
        panel->setDirectory(request.directory);
    // Choosing directories takes precedence: allowsMultipleSelection is then not looked at.
    if (mode == QFileDialog::AcceptOpen && request.chooseDirectories) {
        panel->setFileMode(QFileDialog::Directory);
        panel->setOption(QFileDialog::ShowDirsOnly);
    } else if (mode == QFileDialog::AcceptOpen) {
        panel->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // A save panel asks for one type of file: each extension is a choice of its own.
    const bool typeChoice = mode == QFileDialog::AcceptSave && request.allowedExtensions.size() > 1;
    if (typeChoice) {
        QStringList filters;
        for (const QString& extension : request.allowedExtensions)
            filters.append(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
        // In a save panel "pdf" and "png" become two filters, "PDF (*.pdf)" and "PNG (*.png)", in
        // the order of the request; the index of the selected filter later leads back to the
        // extension.
        panel->setNameFilters(filters);
    } else if (!request.allowedExtensions.isEmpty()) {
        QStringList patterns;
        for (const QString& extension : request.allowedExtensions)
            patterns.append(QStringLiteral("*.") + extension);
        // All extensions share one filter here, such as "(*.pdf *.png)", so files of each type
        // show together.
        panel->setNameFilter(QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    }
    if (mode == QFileDialog::AcceptSave && !request.nameFieldValue.isEmpty())
        panel->selectFile(request.nameFieldValue);
    QPointer<QCheckBox> accessory;
    if (!request.accessoryCheckBoxTitle.isEmpty()) {
        // The desktop's own panels take no accessory; Qt's panel is a grid with room below.
        panel->setOption(QFileDialog::DontUseNativeDialog);
        // The panel owns the check box. Its state is read when the panel finishes, while the panel
        // still exists.
        accessory = new QCheckBox(request.accessoryCheckBoxTitle, panel);
        accessory->setObjectName(QStringLiteral("accessoryCheckBox"));
        addUnderPanel(panel, accessory);
    }
    if (request.accessoryView) {
        panel->setOption(QFileDialog::DontUseNativeDialog);
        // The view is built with the panel passed in, and a null result adds nothing.
        if (auto* view = static_cast<QWidget*>(request.accessoryView(panel)))
            addUnderPanel(panel, view);
    }
    auto answered = std::make_shared<bool>(false);
    // The accessory's state is told before the files, so the caller already knows it when it
    // starts work on them. It is told on cancel as well, and as false when there is no check box.
    const auto answer = [chosen, answered, accessory, tell = request.accessoryAnswer](const std::optional<QStringList>& files) {
        if (*answered)
            return;
        *answered = true;
        if (tell)
            tell(accessory && accessory->isChecked());
        chosen(files);
    };
    // Left empty unless the user had a choice of types, which keeps the index test below from
    // reporting an extension.
    const QStringList extensions = typeChoice ? request.allowedExtensions : QStringList();
    // The files are told once the panel is off the screen, not while it still shows: what the
    // caller starts with them (a long job, a sheet of its own) then never has it painted behind.
    auto selected = std::make_shared<std::optional<QStringList>>();
    // The list may be gone from the panel later, so it is kept in shared state that the finished
    // handler reads. Qt emits this signal before finished.
    QObject::connect(panel, &QFileDialog::filesSelected, panel,
                     [selected, panel, extensions, tellType = request.extensionAnswer](const QStringList& files) {
                         const qsizetype chosen = panel->nameFilters().indexOf(panel->selectedNameFilter());
                         if (tellType && chosen >= 0 && chosen < extensions.size())
                             tellType(extensions[chosen]);
                         *selected = files;
                     });
    // After a cancel nothing has been stored, so the caller hears no files.
    QObject::connect(panel, &QFileDialog::finished, panel, [answer, selected](int) { answer(*selected); });
    panel->open();
}
}  // namespace

void ZQWidgetDocumentPrompts::runOpenPanel(const orlo::FilePanelRequest& request,
                                           std::function<void(std::optional<QStringList>)> answer)
{
    openFilePanel(request, QFileDialog::AcceptOpen, std::move(answer));
}

void ZQWidgetDocumentPrompts::runFileSavePanel(const orlo::FilePanelRequest& request,
                                               std::function<void(std::optional<QString>)> answer)
{
    // The panel reports a list even for a single file; a cancel and an empty list both become no
    // path.
    openFilePanel(request, QFileDialog::AcceptSave, [answer](const std::optional<QStringList>& files) {
        if (!files || files->isEmpty())
            answer(std::nullopt);
        else
            answer(files->first());
    });
}

QWidget* ZQWidgetDocumentPrompts::windowFor(const orlo::Document* document)
{
    // A null document fails the cast and goes on to the active window. That may be null too, in
    // which case the dialog is shown without a parent.
    if (const auto* contents = dynamic_cast<const HBTabContents*>(document))
        if (const std::shared_ptr<HBBrowser> browser = contents->browser())
            if (QWidget* window = browser->window())
                return window;
    return QApplication::activeWindow();
}

void ZQWidgetDocumentPrompts::raiseWindow(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    // Its own windows go back above it in layers: the tool windows laid over it (a guide, a
    // pop-up) lowest, its other windows (what's new) over them, and its sheets and alerts on top.
    const auto layer = [](const QWidget* child) {
        // Tested before the window type, so a dialog that is also a tool window still goes to the
        // top layer.
        if (qobject_cast<const QDialog*>(child) || child->isModal())
            return 2;
        return child->windowType() == Qt::Tool ? 0 : 1;
    };
    // Only direct children are taken, and those that are not windows of their own are skipped
    // below.
    const QList<QWidget*> children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Each raise() puts a window above those raised before it, so going from layer 0 to 2 leaves
    // the dialogs on top. Within a layer the order is that of the child list.
    for (int level = 0; level <= 2; ++level)
        for (QWidget* child : children)
            if (child->isWindow() && child->isVisible() && layer(child) == level)
                child->raise();
}

ZQWidgetDocumentPrompts::ZQWidgetDocumentPrompts(std::shared_ptr<const ZQAppDocumentKind> kind) : m_kind(std::move(kind)) {}

void ZQWidgetDocumentPrompts::askToSave(const orlo::Document& document, std::function<void(orlo::SaveChoice)> answer)
{
    QMessageBox* box = makeBox(
        windowFor(&document), QMessageBox::Warning,
        appLocalizedString(QStringLiteral("Do you want to save the changes made to the document “%1”?"))
            .arg(document.displayName()),
        appLocalizedString(QStringLiteral("Your changes will be lost if you don’t save them.")));
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    // Only an explicit Discard answers DontSave. A box that closes with no button clicked has no
    // standard button and counts as Cancel.
    QObject::connect(box, &QMessageBox::finished, box, [box, answer](int) {
        const QMessageBox::StandardButton button = box->standardButton(box->clickedButton());
        answer(button == QMessageBox::Save      ? orlo::SaveChoice::Save
               : button == QMessageBox::Discard ? orlo::SaveChoice::DontSave
                                                : orlo::SaveChoice::Cancel);
    });
    box->open();
}

void ZQWidgetDocumentPrompts::runSavePanel(const orlo::Document& document, const orlo::SavePanelRequest& request,
                                           std::function<void(std::optional<orlo::SavePanelResult>)> answer)
{
    auto* panel = new QFileDialog(windowFor(&document));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    if (!request.title.isEmpty())
        panel->setWindowTitle(request.title);
    panel->setWindowModality(panel->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    returnKeysOnClose(panel, panel->parentWidget());
    if (!request.directory.isEmpty())
        panel->setDirectory(request.directory);
    QStringList filters;
    // Each type adds one filter at its own index, which the selection handler relies on. Without a
    // document kind no filter can be made from the types.
    if (m_kind)
        for (const QString& type : request.fileTypes)
            filters.append(filterForType(*m_kind, type));
    panel->setNameFilters(filters);
    panel->selectFile(request.nameFieldValue);
    // Copied because open() returns at once and the request is only a reference, which may no
    // longer be valid when the user answers.
    const QStringList types = request.fileTypes;
    // One answer whatever ends the panel.
    auto answered = std::make_shared<bool>(false);
    // Qt emits fileSelected before finished, so the flag set here keeps the finished handler from
    // adding a second, empty answer.
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [panel, types, answer, answered](const QString& path) {
        *answered = true;
        const qsizetype index = panel->nameFilters().indexOf(panel->selectedNameFilter());
        // The selected filter's index picks the type: the second filter gives types[1]. An index
        // outside the list gives an empty type.
        answer(orlo::SavePanelResult{path, index >= 0 && index < types.size() ? types[index] : QString()});
    });
    QObject::connect(panel, &QFileDialog::finished, panel, [answer, answered](int) {
        if (!*answered) {
            *answered = true;
            answer(std::nullopt);
        }
    });
    panel->open();
}

void ZQWidgetDocumentPrompts::runAlert(const orlo::Document* document, const orlo::AlertRequest& alert,
                                       std::function<void(int)> answer)
{
    const QMessageBox::Icon icon = alert.style == orlo::AlertRequest::Style::Critical      ? QMessageBox::Critical
                                   : alert.style == orlo::AlertRequest::Style::Informational ? QMessageBox::Information
                                                                                             : QMessageBox::Warning;
    // A window named in the alert goes before the document's own.
    QWidget* parent = alert.window ? static_cast<QWidget*>(const_cast<void*>(alert.window)) : windowFor(document);
    QMessageBox* box = makeBox(parent, icon, alert.message, alert.informativeText);
    QList<QAbstractButton*> buttons;
    // Without titles there is a single OK button, which answers 0.
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{appLocalizedString(QStringLiteral("OK"))} : alert.buttons;
    // Every button gets the same role, so the role says nothing about the choice; the list keeps
    // the request's order and the answer is the index in it.
    for (const QString& title : titles)
        buttons.append(box->addButton(title, QMessageBox::AcceptRole));
    if (!alert.suppressionTitle.isEmpty())
        box->setCheckBox(new QCheckBox(alert.suppressionTitle, box));
    // This index also answers for an alert closed without a choice, and is 0 when no cancel button
    // is named. With two buttons and cancelButton 1, such a closing answers 1, which a caller
    // testing for 0 takes as a no.
    const int cancel = alert.cancelButton.value_or(0);
    // Set explicitly because no button has a reject role from which Qt could work out what Escape
    // should press.
    if (alert.cancelButton && cancel >= 0 && cancel < buttons.size())
        box->setEscapeButton(buttons[cancel]);
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer, cancel, suppressed = alert.suppressionAnswer](int) {
        // Told before the answer, so the caller has the suppression choice in hand when it acts;
        // without a check box it is false.
        if (suppressed)
            suppressed(box->checkBox() && box->checkBox()->isChecked());
        // An alert closed with no button chosen (its window or the app went) was not answered.
        const qsizetype index = buttons.indexOf(box->clickedButton());
        answer(index >= 0 ? int(index) : cancel);
    });
    box->open();
}

void ZQWidgetDocumentPrompts::presentError(const orlo::Document* document, const orlo::DocumentError& error)
{
    // An error without text of its own still gets a general message. There is no callback: the
    // user can only acknowledge it.
    QMessageBox* box = makeBox(windowFor(document), QMessageBox::Critical,
                               error.message.isEmpty() ? appLocalizedString(QStringLiteral("The operation failed."))
                                                       : error.message,
                               QString());
    box->addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
    box->open();
}

void ZQWidgetDocumentPrompts::beep()
{
    QApplication::beep();
}
