#pragma once

#include "platform/Document.h"
#include "platform/NotificationCenter.h"
#include "print/ZQPrintWindowController.h"
#include "tabs/HBTabContents.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class HBBrowser;
class HBBrowserWindowControllerProtocol;
class QPrinter;
class TPDFDocument;
class ZQBookmarkController;
class ZQBookmarkSheetController;
class ZQMainViewController;
class ZQNHomeViewController;

// Posted after a document saved its own file (Save, Save As); the object is the document.
inline const QString ZQMainDocumentDidSaveNotification = QStringLiteral("ZQMainDocumentDidSaveNotification");

// The export state of the save panel: all fields unsigned 32-bit.
struct MDFlags {
    uint32_t exportOption = 0;
    uint32_t exportUsingPanel = 0;
    uint32_t gettingFileType = 0;
    uint32_t convertingNotes = 0;
    uint32_t needsPasswordToConvert = 0;
};

// The contents of one tab: the home screen, an open PDF file or the e-signature screen. A file
// document is opened through the document controller, places itself in a browser window's
// tab strip, unlocks itself with a password kept in the keyring, follows its edited state, and
// saves, exports and prints.
class SKFileUpdateChecker;
class ZQDocumentFileWatch;

class ZQMainDocument : public HBTabContents, public orlo::Document {
public:
    // A file document, made by the document controller: it follows the annotation and page
    // change notifications.
    static std::shared_ptr<ZQMainDocument> create();
    // A tab made by the browser (home, blank, e-signature); it follows no notifications.
    static std::shared_ptr<ZQMainDocument> createWithBaseTabContents(const std::shared_ptr<HBTabContents>& base);
    ~ZQMainDocument() override;

    static inline const QString kLastExportedTypeKey = QStringLiteral("SKLastExportedType");
    static inline const QString kLastExportedOptionKey = QStringLiteral("SKLastExportedOption");
    static inline const QString kBundleDataFilename = QStringLiteral("data");
    static inline const QString kKeychainService = QStringLiteral("OrloPDF password");

    // Type identifiers of what the document writes.
    static inline const QString kPDFType = QStringLiteral("com.adobe.pdf");
    static inline const QString kPDFBundleType = QStringLiteral("org.orlopdf.pdf-bundle");
    static inline const QString kNotesType = QStringLiteral("org.orlopdf.notes");
    static inline const QString kTextType = QStringLiteral("public.plain-text");
    static inline const QString kRTFType = QStringLiteral("public.rtf");
    static inline const QString kRTFDType = QStringLiteral("com.apple.rtfd");
    // The export type of an export command's tag; none (not a menu item) gives PDF.
    static QString exportTypeForTag(std::optional<int> tag);
    static QString extensionForType(const QString& type);

    // --- fields ---
    std::shared_ptr<ZQMainViewController> mainViewControllerObject() const { return m_mainViewController; }
    HBDocumentViewController* mainViewController() const override;
    QWidget* homeView() const { return m_homeView; }
    // The home screen of a home tab; none for a file document.
    ZQNHomeViewController* homeViewController() const;
    bool isNewCreated() const { return m_isNewCreated; }
    // A new document lives in the app's own folder until the user saves it somewhere.
    bool isDraft() const override { return m_isNewCreated; }
    void setIsNewCreated(bool created) { m_isNewCreated = created; }
    bool closedByUserGestureFlag() const { return m_closedByUserGestureFlag; }
    void setClosedByUserGestureFlag(bool flag) { m_closedByUserGestureFlag = flag; }
    bool cloud() const { return m_cloud; }
    void setCloud(bool cloud) { m_cloud = cloud; }
    using CloudUploadHandler = std::function<void(std::function<void(bool, QString)>)>;
    void setCloudUploadHanddler(CloudUploadHandler handler) { m_cloudUploadHanddler = std::move(handler); }
    bool isUnlockFromKeychain() const { return m_isUnlockFromKeychain; }
    bool isSaveAsing() const { return m_saveAsing; }
    const std::optional<MDFlags>& mdFlags() const { return m_mdFlags; }
    // The path of the last save request.
    const std::optional<QString>& lastSaveToURL() const { return m_saveToURL; }
    const std::optional<QByteArray>& pdfData() const { return m_pdfData; }
    const std::optional<QString>& documentPassword() const { return m_documentPassword; }

    // --- windows and tab ---
    void makeWindowControllers() override;
    bool hasWindowControllers() const override { return !m_windowControllers.empty(); }
    void showWindows() override;
    void setDataFromTmpData();
    void changeToESignView();
    // A new tab in the browser, after `base` (a tab of the browser), that builds a signing request.
    static std::shared_ptr<ZQMainDocument> addESignTabContents(HBBrowser& browser,
                                                               const std::shared_ptr<HBTabContents>& base);
    void addWindowController(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller);
    const void* windowForSheet() const override;
    // The tab's title by the kind of tab, pushed into the tab model.
    std::optional<QString> documentTitle() const;
    void refreshTitle();

    // --- keyring ---
    void tryToUnlockDocument(const std::shared_ptr<TPDFDocument>& pdf);
    void savePasswordToKeychain(const QString& password, const std::shared_ptr<TPDFDocument>& pdf);
    // True when the file's password came from the keyring or is stored there already. Asks the
    // keyring only if this open of the file has not asked it yet.
    bool notePasswordStoredAlready(const TPDFDocument& pdf);
    // A stable digest of the file's path: the same in every run, unlike a process's string hash.
    static QString keychainAccount(const TPDFDocument& pdf);

    // --- edited state ---
    // Held while the change count is changed together with the tab's edited flag; taken after
    // the tab controller's own lock.
    std::recursive_mutex& editLock() const { return m_editLock; }
    void updateChangeCount(int changeType) override;
    // The platform's rule, without this class's.
    void zq_updateChangeCount(int changeType) { orlo::Document::updateChangeCount(changeType); }
    void pdfChangedNotification(const orlo::Notification& notification);
    // What is being typed on the page becomes an edit now: the page view's editor is committed
    // and the undo step of this pass closed (the kit's record of a typed value nests in the step
    // the value's own undo registration opened), so the edited mark has it before a question
    // about closing is asked in the same pass.
    void commitPendingEdits();
    bool readFromURL(const QString& path, const QString& type, orlo::DocumentError* error) override;
    // The same off the GUI thread: the completion runs on the main queue if the caller still
    // holds the document then, and makeWindowControllers shows what was read.
    void readFromURLInBackground(std::function<void(std::optional<orlo::DocumentError>)> completion);
    // Begins reading the file the app was started with while its first window is made; the
    // first readFromURLInBackground of that path takes what was read. Unclaimed, it is given up
    // once the launch is over. GUI thread only.
    static void beginReadingLaunchFile(const QString& path);
    // The document's tab at once, in the tab strip's loading look, while its file is read; the
    // loaded document fills it, and a file that could not be read takes it away again.
    void showLoadingTab();
    void removeLoadingTab();
    bool isShowingLoadingTab() const { return m_loadingView != nullptr; }
    bool readFromData(const QByteArray& data, const QString& type, orlo::DocumentError* error) override;

    // --- closing and descriptions ---
    void close() override;
    QVariantMap currentDocumentSetup() const;
    // Every open document in the order of the tabs, window by window (the windows in the order
    // their first document opened); documents without a tab come last.
    static QList<std::shared_ptr<orlo::Document>> orderedDocuments();
    // The setups of the open documents, in the order above.
    static QVariantList orderedDocumentSetups();

    // --- file bookmarks (bookmarks/ZQMainDocumentBookmarks.cpp) ---
    // The Bookmarks menu's command: tag 0 adds a bookmark of the page in view and tag 2 a
    // session of all open documents, both through the add-bookmark sheet; tag 3 opens the
    // bookmarks window.
    void addBookmark(int tag);
    ZQBookmarkSheetController* bookmarkSheetController() const;
    ZQBookmarkController* bookmarkController() const;
    bool isPDFDocument() const { return true; }
    int64_t systemInteractionMode() const;
    bool needSaveWatermark() const;
    void saveForWatermark();
    void uploadToCloud(const std::function<void(bool, QString)>& completion);

    // --- saving and export ---
    void saveDocument() override;
    void saveDocumentAs() override;
    using orlo::Document::saveDocumentTo;
    // The export command; `tag` is the menu item's tag, none for another sender.
    void saveDocumentTo(std::optional<int> tag);
    void runModalSavePanelForSaveOperation(orlo::SaveOperation operation, SaveCompletion completion) override;
    bool prepareSavePanel(orlo::SavePanelRequest& request) override;
    void changeExportOption(std::optional<int> selectedTag);
    void saveToURL(const QString& path, const QString& type, orlo::SaveOperation operation,
                   SaveCompletion completion) override;
    bool writeToURL(const QString& path, const QString& type, orlo::SaveOperation operation,
                    const QString& originalPath, orlo::DocumentError* error) override;
    QStringList writableTypes(orlo::SaveOperation operation) const override;
    void saveArchive(std::optional<int> tag);
    // Writes the document's file into an archive at `target` (gzip-compressed tar).
    void newSaveArchiveToURL(const QString& target, bool email);
    // Shows a written file to the user (after Save As and panel exports); none shows nothing.
    static void setRevealFileHandler(std::function<void(const QString&)> handler);
    bool validateMenuItem(const orlo::MenuItemRef& item) override;

    // --- watching the file for outside changes (shell/ZQMainDocumentFileUpdates.cpp) ---
    // Starts the checker of the document's file; the first call makes it.
    void startWatchingFile();
    SKFileUpdateChecker* fileUpdateChecker() const;
    // Reads the file anew and shows what was read in the tab's page view.
    bool revertToContentsOfURL(const QString& path, const QString& type, orlo::DocumentError* error);
    // Around the document's own writes of its file, which are no outside changes.
    void willWriteOwnFile();
    void didWriteOwnFile(bool written);

    // --- printing ---
    // Prints the document as it is now, unsaved changes included, through the kit's print
    // operation on a private copy that is removed afterwards; the printer's page range applies.
    // Refused (false, with an error) when the PDF does not allow printing and the options carry
    // no correct owner password.
    bool printDocument(QPrinter& printer, orlo::DocumentError* error, const ZQPrintOptions& options = {});
    // Whether printing must first be allowed with the owner password.
    bool printNeedsOwnerPassword() const;
    // Whether the password is the document's owner password; the open document keeps its rights.
    bool acceptsPrintOwnerPassword(const QString& password) const;
    // The print panel as a window-modal sheet (copies, page range, paper size and orientation,
    // and a page of the rotation and scaling options); confirming it prints, and a failure is
    // presented. A document that forbids printing first asks for its owner password. Answers
    // the panel or the password prompt, which close themselves.
    QWidget* runPrintPanel();

    // Why a file could not be opened; each reason has its own message, which names the file.
    enum class OpenFailure { Missing, Folder, Unreadable, NotPDF, Damaged, UnsupportedSecurity };
    static inline const QString kOpenErrorDomain = QStringLiteral("ZQDocumentOpenErrorDomain");
    // What the file system alone says against opening the file (no parse): missing, a folder,
    // unreadable.
    static std::optional<OpenFailure> failureBeforeOpening(const QString& path);
    // The reason behind a load error code of the kit for that file.
    static OpenFailure failureForLoadError(const QString& path, int64_t code);
    static QString messageForOpenFailure(const QString& path, OpenFailure failure);
    static orlo::DocumentError openError(const QString& path, OpenFailure failure);

    // Whether files with this extension (lower case) are images.
    static bool isImageExtension(const QString& extension);
    // The damage test: whether a file about to be opened cannot be read at all.
    static bool isDamageWithUrl(const QString& path);
    static bool isDamageWithUrl(const QString& path, bool needAlertIfDamage);

private:
    explicit ZQMainDocument(const std::shared_ptr<HBTabContents>& base);
    void init();
    std::shared_ptr<ZQMainDocument> self() { return std::static_pointer_cast<ZQMainDocument>(shared_from_this()); }
    std::shared_ptr<TPDFDocument> pdf() const;
    QWidget* openPrintPanel(const std::optional<QString>& ownerPassword);
    void placeInBrowser(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller);
    // The file's stored password, on the first keyring question of this open of the file only.
    bool findStoredPassword(const TPDFDocument& pdf, QString* password);
    // The browser window a document goes to; a new one (with its home tab) when none is shown.
    static std::shared_ptr<HBBrowserWindowControllerProtocol> windowControllerToShowIn();
    // Opens the file in the kit, on any thread; none with the reason when it cannot be shown.
    static std::shared_ptr<TPDFDocument> openFile(const QString& path, std::optional<orlo::DocumentError>* error);
    struct BackgroundRead;
    static std::shared_ptr<BackgroundRead>& launchRead();
    // Reads the file on a worker and hands the outcome to the main queue.
    static void readInBackground(const QString& path,
                                 std::function<void(std::shared_ptr<TPDFDocument>, std::optional<orlo::DocumentError>)> done);
    // How many signed fields the document had before a write, and the pages showing them.
    struct SignedFields {
        int64_t count = 0;
        std::vector<uint64_t> pages;
    };
    void afterSave(const QString& path, orlo::SaveOperation operation, const std::optional<orlo::DocumentError>& error,
                   const SignedFields& signedBefore);
    void returnFocusToPage();
    bool writePDF(const QString& path, orlo::SaveOperation operation, orlo::DocumentError* error);
    // An export of a signed document that cannot keep its signatures valid (new passwords, the
    // security removed, no update possible): written from a private copy of the document as it
    // is, so that the open document keeps its signatures, its pending security and the user's
    // earlier answer.
    bool writeSignedExport(const QString& path, bool subset);
    // The signatures writePDF(path) would invalidate (the kit's decision for the way it writes);
    // 0 for the other types, which leave the document's file alone.
    int64_t signaturesInvalidatedByWrite(const QString& path, const QString& type) const;
    // Set while an export the user agreed to invalidate the signatures of is written.
    bool m_signedExportAgreed = false;
    bool writeBundle(const QString& path, orlo::DocumentError* error);
    bool writeExport(const QString& path, const QString& type, orlo::DocumentError* error);
    std::optional<QByteArray> currentPDFBytes() const;

    std::shared_ptr<ZQMainViewController> m_mainViewController;
    QPointer<QWidget> m_homeView;
    // The same widget as m_homeView, which tells whether it still lives.
    ZQNHomeViewController* m_homeViewController = nullptr;
    QPointer<QObject> m_bookmarkSheetController;
    QPointer<QObject> m_bookmarkController;
    QPointer<QWidget> m_eSignView;
    QPointer<QWidget> m_loadingView;
    bool m_isNewCreated = false;
    bool m_closedByUserGestureFlag = false;
    bool m_cloud = false;
    CloudUploadHandler m_cloudUploadHanddler;
    bool m_isUnlockFromKeychain = false;
    // The keyring is asked at most once per open of the file: one that does not answer costs
    // one time-out, not one per question.
    bool m_keychainAsked = false;
    bool m_saveAsing = false;
    std::optional<MDFlags> m_mdFlags;
    std::optional<QString> m_saveToURL;
    std::optional<QByteArray> m_pdfData;
    // The kit document that readFromURL opened, until makeWindowControllers shows it: the one
    // open of the file that every check on the open road is answered from.
    std::shared_ptr<TPDFDocument> m_openedPDF;
    std::optional<QString> m_documentPassword;
    std::vector<std::shared_ptr<HBBrowserWindowControllerProtocol>> m_windowControllers;
    std::vector<orlo::ObserverToken> m_observers;
    mutable std::recursive_mutex m_editLock;
    std::shared_ptr<ZQDocumentFileWatch> m_fileWatch;
};
