#pragma once

#include "platform/DocumentPrompts.h"

#include <memory>

class QWidget;
class ZQAppDocumentKind;

// The document layer's questions as window-modal sheets of the document's window (application
// modal when it has none). Every dialog is opened, never run: the answer arrives through the
// continuation when the user chooses, and the caller goes on at once.
class ZQWidgetDocumentPrompts : public orlo::DocumentPrompts {
public:
    // The kind names the file-name extension of each type a save panel offers.
    explicit ZQWidgetDocumentPrompts(std::shared_ptr<const ZQAppDocumentKind> kind);

    void askToSave(const orlo::Document& document, std::function<void(orlo::SaveChoice)> answer) override;
    void runSavePanel(const orlo::Document& document, const orlo::SavePanelRequest& request,
                      std::function<void(std::optional<orlo::SavePanelResult>)> answer) override;
    void runAlert(const orlo::Document* document, const orlo::AlertRequest& alert,
                  std::function<void(int)> answer) override;
    void presentError(const orlo::Document* document, const orlo::DocumentError& error) override;
    void beep() override;
    void runOpenPanel(const orlo::FilePanelRequest& request,
                      std::function<void(std::optional<QStringList>)> answer) override;
    void runFileSavePanel(const orlo::FilePanelRequest& request,
                          std::function<void(std::optional<QString>)> answer) override;

    // The window a document's sheets belong to.
    static QWidget* windowFor(const orlo::Document* document);
    // Raises the window and then the windows it shows (a guide laid over it, its sheets), so
    // that none ends up behind the window it belongs to (without a window manager nothing else
    // keeps them above): a guide left there would stay up unseen, out of reach of the clicks.
    static void raiseWindow(QWidget* window);

private:
    std::shared_ptr<const ZQAppDocumentKind> m_kind;
};
