#pragma once

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPrintDialog;
class QPrinter;
class QWidget;
class TPDFDocument;

// How the standard print lays the pages on the sheets, and the owner password that lets a
// document which forbids printing be printed (kept in memory only).
struct ZQPrintOptions {
    int64_t scalingMode = 1;  // 0 actual size, 1 each page to fit, 2 only large pages down
    bool autoRotate = false;
    std::optional<QString> ownerPassword;
};

// The standard print: a document page for page through the kit's print operation, on a copy of
// the document as it is now (unsaved changes included) in a file of the user's own temporary
// folder that only the user may read and that goes when the print ends. The tab's print command
// prints its document through it, and so does the home screen, for a file that has no tab.
class ZQPrintWindowController {
public:
    // Whether printing must first be allowed with the owner password: an encrypted file's print
    // permission holds unless it was opened with its owner password.
    static bool needsOwnerPassword(const TPDFDocument& document);
    // Whether the password is the document's owner password; the open document keeps its rights.
    static bool acceptsOwnerPassword(const std::shared_ptr<TPDFDocument>& document, const QString& password);

    // Prints the document onto the printer, the printer's page range applying. Refused (false)
    // when the document is locked, when it forbids printing and the options carry no correct
    // owner password, or when the printer does not start; `failure` then says why in words the
    // user can act on (empty where there is nothing to add).
    static bool printDocument(const std::shared_ptr<TPDFDocument>& document, const QString& name, QPrinter& printer,
                              const ZQPrintOptions& options, QString* failure);

    // The print panel (copies, page range, paper size and orientation, and the options page of
    // rotation and scaling) on the window, window-modal (application-modal without one). A system
    // without printers starts on a PDF file named after `fileBase` in the user's documents folder,
    // on paper of `pageSize` (the document's first page, in points) where it is given.
    // When it closes `closed` runs first, then, when it was confirmed, `print` with the printer and
    // the options chosen.
    using PanelAnswer = std::function<void(QPrinter& printer, const ZQPrintOptions& options)>;
    static QPrintDialog* openPanel(QWidget* window, const QString& name, const QString& fileBase, int pageCount,
                                   const std::optional<QString>& ownerPassword, PanelAnswer print,
                                   std::function<void()> closed = {}, const QSizeF& pageSize = {});

    // Printing a document that has no tab: its print panel on the window, after the owner
    // password where the file forbids printing; a cancelled prompt prints nothing, and a print
    // that fails is told in an alert. Answers the panel or the password prompt, none when there
    // is nothing to print (no document, or a locked one).
    static QWidget* printDocument(const std::shared_ptr<TPDFDocument>& document, QWidget* window);
};
