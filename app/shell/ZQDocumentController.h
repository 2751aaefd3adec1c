#pragma once

#include "platform/DocumentController.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class ZQAppDocumentKind;

// Posted on the default centre once a file the app opened has been noted as a recent document;
// object: the controller; user information: "ZQDocumentFilePathKey" (the file's path).
inline const QString ZQDocumentNotedAsRecentNotification = QStringLiteral("ZQDocumentNotedAsRecentNotification");
inline const QString ZQDocumentFilePathKey = QStringLiteral("ZQDocumentFilePathKey");

// The application's document controller: every PDF file becomes a document of the app's kind, the recent
// list is as long as the preference says, and the app's own code opens files through
// openDocumentChecked.
class ZQDocumentController : public orlo::DocumentController {
public:
    explicit ZQDocumentController(std::shared_ptr<const ZQAppDocumentKind> kind);

    // Makes this class the shared document controller of documents of the kind, asking through
    // window-modal sheets; call before anything asks for it.
    // False when another controller was installed first.
    static bool install(std::shared_ptr<const ZQAppDocumentKind> kind);
    // The shared controller when it is one of this class.
    static ZQDocumentController* shared();

    int maximumRecentDocumentCount() const override;
    // Every file the app is asked to open is read as a PDF, whatever its name, so that one that
    // is none says so; images and Office files go to their own tools before this.
    QString typeForContentsOfURL(const QString& path) const override;

    // Brings an open file's tab forward (then nothing is reported), otherwise opens the file
    // once and reports the outcome; a file that cannot be opened gets no tab, and with `alert`
    // an alert that says why, window-modal on `window` (the window that asked; none: the
    // window the document would have gone to). The error reported has been presented then.
    void openDocumentChecked(const QString& path, bool display, bool alert, OpenCompletion completion,
                             QWidget* window = nullptr);
    // The same for the files of one request: the files that cannot be opened are named in one
    // alert when the last open has ended.
    void openDocumentsChecked(const QStringList& paths, QWidget* window = nullptr);
    // YES when the file is open; its tab has been selected.
    bool selectOpenDocumentTab(const QString& path);
    void openBlankPage();

    static QString uniqueFilePath(const QString& path);
    static QString applicationSupportFilePath(const QString& fileName);

private:
    // The window an alert of the open road is a sheet of when no window asked.
    static QWidget* alertWindow(QWidget* asked);
    void showOpenFailures(const QStringList& messages, QWidget* window);

    std::shared_ptr<const ZQAppDocumentKind> m_kind;
    // Documents whose file is being read, held until their read ends.
    std::vector<std::shared_ptr<orlo::Document>> m_opening;
};
