#pragma once

#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Reopening a document from the setup a file bookmark keeps, through the shared document
// controller; files that are missing or in a trash folder are refused.
namespace SKDocumentController {

inline constexpr char kErrorDomain[] = "SKDocumentErrorDomain";
inline constexpr int64_t kUnableToLoadFileCode = 2;

// The file from the setup's "_BDAlias" record, else from its "fileName". With a file that is
// there and not trashed the open starts (the completion hears how it ended) and true comes back;
// otherwise `error`, when given, is "Unable to load file" (code 2) and false comes back.
bool openDocumentWithSetup(const QVariantMap& setup, orlo::DocumentError* error,
                           orlo::DocumentController::OpenCompletion completion = {});
// Inside the user's trash folder or a volume's (".Trash-<uid>", ".Trash/<uid>"); a path that
// names nothing counts as not trashed.
bool isTrashedFileURL(const QString& path);
// The document class of the file's type, by its name; none for a file no document class reads.
std::optional<QString> documentClassForContentsOfURL(const QString& path);

}  // namespace SKDocumentController
