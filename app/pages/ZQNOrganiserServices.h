#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class QWidget;
class TPDFDocument;

// What the page organiser takes from the conversion tools: the clipboard read as a document,
// other files converted into PDF, the scanner window, and the page-resize window. Tests put in
// their own; the app's default reads PDF and image data from the clipboard and has no converter,
// no scanner and no resize window yet.
class ZQNOrganiserServices {
public:
    virtual ~ZQNOrganiserServices() = default;

    // The clipboard as a document: PDF data, or an image as one page; none for anything else.
    virtual std::shared_ptr<TPDFDocument> documentFromClipboard();
    // Converts `source` into a PDF at `target`; `done` gets the path written, or none. It may be
    // called later, on the GUI thread.
    virtual void convertToPDF(const QString& source, const QString& target,
                              std::function<void(std::optional<QString>)> done);
    // Opens the scanner window; each scanned file's path goes to `imported`, after which the
    // window closes.
    virtual void openScanner(std::function<void(const QString& path)> imported);
    // Opens the page-resize window over the pages; `finished` runs when it has resized them.
    virtual void openResizeWindow(QWidget* parent, const std::shared_ptr<TPDFDocument>& document,
                                  const std::set<int64_t>& pages, std::function<void()> finished);

    // The open panel: the files chosen among those with the extensions, none for Cancel.
    virtual QStringList chooseFiles(QWidget* parent, const QStringList& extensions, bool multiple);

    // The one the organisers use; replacing it keeps the old one alive until the caller drops it.
    static std::shared_ptr<ZQNOrganiserServices> shared();
    static void setShared(std::shared_ptr<ZQNOrganiserServices> services);
};

// The password window's two kinds: the password that opens a file, and the owner's.
constexpr int kOpenPasswordKind = 1;
constexpr int kOwnerPasswordKind = 2;
// Asks for a file's password of that kind over the window; `answer` gets false for Cancel and
// says whether the password was right (false: the prompt asks again).
using ZQNFilePasswordPrompt = std::function<void(QWidget* window, const QString& path, int kind,
                                                 std::function<bool(bool ok, const QString& password)> answer)>;
void askFilePassword(QWidget* window, const QString& path, int kind,
                     std::function<bool(bool ok, const QString& password)> answer);

// Asks (through `prompt`, else askFilePassword) for the owner password until a password opens
// the file or the user cancels; `unlocked` gets the password that opened it.
void askPasswordThatOpens(const ZQNFilePasswordPrompt& prompt, QWidget* window, const QString& path,
                          std::function<void(const QString& password)> unlocked);

// A file name of its own in the per-user temporary folder for a converted file:
// "convertToPDF_<name>-XXXXXX.pdf" made unique on disk; empty when no file can be made there.
QString uniqueConvertedPath(const QString& sourcePath);
