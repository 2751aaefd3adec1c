#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace orlo {

class Document;

// What a failed document operation reports.
struct DocumentError {
    QString domain;
    int64_t code = 0;
    QString message;
    // Already shown to the user by the code that reports it.
    bool presented = false;
};

// The platform's save operations, by their values.
enum class SaveOperation : int { Save = 0, SaveAs = 1, SaveTo = 2, Autosave = 3 };

// The answer of the close prompt of an edited document.
enum class SaveChoice { Save, DontSave, Cancel };

struct SavePanelRequest {
    SaveOperation operation = SaveOperation::SaveAs;
    QString directory;
    QString nameFieldValue;
    // Type identifiers the panel offers; the first is preselected.
    QStringList fileTypes;
    // The panel's export format pop-up, as titles; the document may remove some before it shows.
    QStringList formatTitles;
    // The panel's title, which the document sets for the command (an export's own); none: the
    // panel's own, a save's.
    QString title;
};

struct SavePanelResult {
    QString path;
    QString fileType;
};

// A panel choosing files to open, or a place to save one that belongs to no document.
struct FilePanelRequest {
    QString message;
    // The name a save panel starts with; none: the panel's own.
    QString nameFieldValue;
    // The folder the panel opens in; none: the panel's own.
    QString directory;
    // File-name extensions the panel offers; none: every file.
    QStringList allowedExtensions;
    // A save panel offering several extensions offers each as a file type of its own (the first
    // chosen at first); the extension of the type chosen goes here when the panel closes with a
    // file, before the answer.
    std::function<void(const QString& extension)> extensionAnswer;
    bool allowsMultipleSelection = false;
    // An open panel that chooses one folder instead of files.
    bool chooseDirectories = false;
    // The window the panel is a sheet of; none: a free-standing panel.
    const void* window = nullptr;
    // A check box under the panel when not empty, unticked at first; whether it was ticked goes to
    // accessoryAnswer when the panel closes, before the answer.
    QString accessoryCheckBoxTitle;
    std::function<void(bool)> accessoryAnswer;
    // Makes a view of the caller's, a child of the panel it is given (both QWidget in the widget
    // app), that the panel shows under its own controls while it is open.
    std::function<void*(void* panel)> accessoryView;
};

struct AlertRequest {
    enum class Style { Warning, Informational, Critical };
    Style style = Style::Warning;
    QString message;
    QString informativeText;
    QStringList buttons;  // none: one default button
    // The window the alert is a sheet of when it belongs to no document (the key a document's
    // windowForSheet gives); none: the document's window, else the active one.
    const void* window = nullptr;
    // A "do not show again" check box under the message when not empty; whether it was ticked
    // goes to suppressionAnswer when the alert closes, before the answer.
    QString suppressionTitle;
    std::function<void(bool)> suppressionAnswer;
    // The button a dismissal answers (Escape, the alert's close, its window or the app going);
    // none: the first. A question whose first button acts names the one that does not here.
    std::optional<int> cancelButton;
};

// Everything the document layer asks the user. Each question is answered through its
// continuation, later or at once, so that nothing blocks while a window-modal sheet is up; tests
// install an implementation that answers from a script.
class DocumentPrompts {
public:
    virtual ~DocumentPrompts() = default;

    // "Do you want to save the changes made to ...?"
    virtual void askToSave(const Document& document, std::function<void(SaveChoice)> answer) = 0;
    // No value when the user cancelled.
    virtual void runSavePanel(const Document& document, const SavePanelRequest& request,
                              std::function<void(std::optional<SavePanelResult>)> answer) = 0;
    // The index of the button chosen (0 the first or default button); the cancel button's when the
    // alert is dismissed.
    virtual void runAlert(const Document* document, const AlertRequest& alert, std::function<void(int)> answer) = 0;
    virtual void presentError(const Document* document, const DocumentError& error) = 0;
    // The chosen files in the panel's order; none when cancelled. Without a panel of its own an
    // implementation cancels.
    virtual void runOpenPanel(const FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer)
    {
        (void)request;
        answer(std::nullopt);
    }
    // The chosen path; none when cancelled.
    virtual void runFileSavePanel(const FilePanelRequest& request, std::function<void(std::optional<QString>)> answer)
    {
        (void)request;
        answer(std::nullopt);
    }
    virtual void beep() = 0;
};

}  // namespace orlo
