#pragma once

#include "platform/Document.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The kind of document the app opens, as the shell's document controller and prompts know it:
// the document window, in a layer above, supplies it when the controller is installed.
class ZQAppDocumentKind {
public:
    using ReadCompletion = std::function<void(std::optional<orlo::DocumentError>)>;

    virtual ~ZQAppDocumentKind() = default;

    // A new document; its file is not read yet.
    virtual std::shared_ptr<orlo::Document> makeDocument() const = 0;
    // What the file system alone says against reading the file; none when it says nothing.
    virtual std::optional<orlo::DocumentError> errorBeforeOpening(const QString& path) const = 0;
    // The error of a file that could not be opened and whose reading told no reason.
    virtual orlo::DocumentError damagedFileError(const QString& path) const = 0;
    // Reads the file of a document this kind made, off the GUI thread; the completion runs on
    // the GUI thread with the error, none when the file was read.
    virtual void readInBackground(orlo::Document& document, ReadCompletion completion) const = 0;
    // Shows, or takes away, the tab that stands for a document while its file is read.
    virtual void setLoadingTabShown(orlo::Document& document, bool shown) const = 0;
    // Marks a document this kind made as new (never saved) or not.
    virtual void setNewCreated(orlo::Document& document, bool created) const = 0;
    // The file-name extension of a type the documents are written as.
    virtual QString extensionForType(const QString& type) const = 0;
};
