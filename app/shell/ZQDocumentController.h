#pragma once

#include "platform/DocumentController.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The application's document controller: every PDF file becomes a ZQMainDocument, the recent
// list is as long as the preference says, and the app's own code opens files through
// openDocumentChecked.
class ZQDocumentController : public orlo::DocumentController {
public:
    ZQDocumentController();

    // Makes this class the shared document controller, asking through window-modal sheets;
    // call before anything asks for it.
    // False when another controller was installed first.
    static bool install();
    // The shared controller when it is one of this class.
    static ZQDocumentController* shared();

    int maximumRecentDocumentCount() const override;

    // Refuses a damaged file with an alert, brings an open file's tab forward (then nothing is
    // reported), otherwise opens it and reports the outcome.
    void openDocumentChecked(const QString& path, bool display, bool alert, OpenCompletion completion);
    // YES when the file is open; its tab has been selected.
    bool selectOpenDocumentTab(const QString& path);
    void openBlankPage();

    static QString uniqueFilePath(const QString& path);
    static QString applicationSupportFilePath(const QString& fileName);
};
