#pragma once

#include "shell/ZQAppDocumentKind.h"

// The app's documents as the shell knows them: every one is a ZQMainDocument.
class ZQMainDocumentKind : public ZQAppDocumentKind {
public:
    std::shared_ptr<orlo::Document> makeDocument() const override;
    std::optional<orlo::DocumentError> errorBeforeOpening(const QString& path) const override;
    orlo::DocumentError damagedFileError(const QString& path) const override;
    void readInBackground(orlo::Document& document, ReadCompletion completion) const override;
    void setLoadingTabShown(orlo::Document& document, bool shown) const override;
    void setNewCreated(orlo::Document& document, bool created) const override;
    QString extensionForType(const QString& type) const override;

    // Installs the shared document controller of these documents and the bookmarks' way to the
    // pages of them; call at start, before anything asks for the controller. False when another
    // controller was installed first.
    static bool install();
};
