#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QDateTime>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class QWidget;
class TPDFAnnotation;
class TPDFDocument;
class TPDFPage;
namespace orlo {
class Document;
}

// The app's toolbox of stateless operations: file kinds, free paths, the app's folders, edited
// marks, the documents open in browser windows, temporary copies, scanned-page checks, the web
// pages of the app, and facts about the app and the machine. Main thread unless said otherwise.
class ZQTools {
public:
    // --- file kinds (by extension, not path) ---
    static const QStringList& imageExtensions();
    static const QStringList& officeExtensions();
    // The desktop's type name (MIME type) for a file-name extension.
    static QString UTIforFileExtension(const QString& extension);
    static bool isFullScreen(const QWidget* window);

    // --- paths and folders ---
    // `path` when nothing is there; else "(n)" after a folder's name or before a file's extension.
    static QString getUniqueFilePathWithFilePath(const QString& path);
    // The app's data folder; none when the desktop reports none.
    static std::optional<QString> getTempRootPath();
    // Its "ZQTemp" folder (not made here).
    static std::optional<QString> getTempFloderPath();

    // --- documents ---
    static void setDocumentEditedStateWithWindow(const QWidget* window);
    static void setDocumentEditedStateWithUrl(const QString& path);
    static void setDocumentEditedStateWithDocument(orlo::Document* document);
    static void clearDocumentEditedStateWithWindow(const QWidget* window);
    static void clearDocumentEditedStateWithUrl(const QString& path);
    static void clearDocumentEditedStateWithDocument(orlo::Document* document);
    // The documents of browser-window tabs, home tabs and tabs without a file left out.
    static QStringList getOpenDocumentURLs();
    static QList<std::shared_ptr<orlo::Document>> getOpenDocuments();
    // Whether a folder no program can show is said so: a request of the user's own (Show in
    // Folder) tells; a folder shown after a file was written stays silent, for what the user
    // asked was done.
    enum class WhenNoProgram { Silent, Tell };
    // Shows the file's folder in the file manager.
    static void viewFileAt(const QString& path, WhenNoProgram whenNoProgram = WhenNoProgram::Silent);
    // False only when the document allows both copying and printing.
    static bool hasPermissionsLimit(const TPDFDocument& document);
    static QList<std::shared_ptr<TPDFAnnotation>> filterAnnotationWithAnnotations(
        const QList<std::shared_ptr<TPDFAnnotation>>& annotations, const QStringList& types);
    static const QStringList& supportShowAnnotationTypes();
    static inline constexpr uint64_t kTenMegabytes = 10485760;
    // At least 10 MiB; false (with a line on standard output) when the file cannot be examined.
    static bool isFileGreaterThan10MBAtPath(const QString& path);
    // A fresh copy of the document in the app's private temporary folder (mode 0700), under a
    // name no other copy has, written as a complete copy that leaves the document as it is;
    // unlocked with the document's password when asked. None when it cannot be made.
    static std::optional<QString> saveDocumentToTempWithDocument(const std::shared_ptr<TPDFDocument>& document,
                                                                 const QString& fileID, bool needUnlock);
    // The same copy named after the document's file, opened (and unlocked with the document's
    // password); the caller owns it.
    static std::shared_ptr<TPDFDocument> saveDocumentToTemporaryDirectoryWithDocument(
        const std::shared_ptr<TPDFDocument>& document);

    // Writes a file through `write`, which is given a temporary file beside `path` (made with
    // `mode`), and renames the finished file over `path`: the file there is either the one it was
    // or complete. False, with nothing left behind, when any step fails.
    static bool writeFileReplacingByRename(const QString& path, int mode, const std::function<bool(const QString&)>& write);
    // The mode a new file of the user gets (0666 less the process's file-creation mask).
    static int newFileMode();

    // --- scanned pages: a page without any text is an image page ---
    static bool isImagePageWithPage(const std::shared_ptr<TPDFPage>& page);
    static bool isImageDocumentWithPdfDocument(const std::shared_ptr<TPDFDocument>& document);
    // At least half the pages, rounded up, are image pages.
    static bool isImageDocumentPageGreaterThanOrEqualTo_50WithPdfDocument(const std::shared_ptr<TPDFDocument>& document);
    // The checks off the GUI thread, answered on it; the pages are made here first.
    static void isImagePageAsyncWithPage(const std::shared_ptr<TPDFPage>& page, std::function<void(bool)> completion);
    static void isImageDocumentAsyncWithPdfDocument(const std::shared_ptr<TPDFDocument>& document,
                                                    std::function<void(bool)> completion);

    // --- web pages ---
    static QString WebBaseUrlStringWithLocalized(bool localized);
    static QString SeverBaseUrlStringWithLocalized(bool localized);
    // Hands the address to the desktop's browser; "url invalid." on standard output for none.
    // When the desktop has no program for it, an alert says so and offers to copy the link
    // (the path of a file or folder); a page the user did not ask for passes false and is
    // dropped without a word.
    static void openURLWithUrl(const std::optional<QUrl>& url, bool tellWhenNoProgram = true);
    // Hands the address to xdg-open; `failed` runs on the GUI thread when no program took it.
    static void openWithDesktop(const QUrl& url, std::function<void()> failed);
    // Starts a desktop helper (xdg-open, xdg-email) that this app never waits for: its answer is
    // heard for a few seconds, then it and the program it started go on on their own. `failed`
    // runs on the GUI thread when it did not start or answered within that time that no program
    // took the request (a non-zero exit).
    static void startDesktopTool(const QString& program, const QStringList& arguments, std::function<void()> failed);
    // What the desktop has no program for; the alert names it and offers to copy `text`.
    enum class NoProgram { mail, webLink, folder, file, mailText };
    static void showNoProgramAlert(NoProgram kind, const QString& text);
    static void openURLWithUrlString(const std::optional<QString>& text, bool tellWhenNoProgram = true);
    static void openForgetPasswordWebsite();
    static void openChangePasswordWebsiteWithToken(const std::optional<QString>& token);
    static void openAdminLoginWebsite();
    static void openAdminDashboardWebsiteWithToken(const std::optional<QString>& token);
    static void openAdminIntroduceWebsiteWithToken(const std::optional<QString>& token);
    static void openFAQWebsite();
    static void openPrivacyPolicyWebSite();
    static void openTermOfServiceWebSite();
    static void openFreePDFTemplatesWebsite();
    static void openMoreProductWebsite();
    static void openNimbraKitPowerWebsite();
    static void openDownloadDMGWebsite();
    // Copies the guide of the app's language into the data folder and opens it; the FAQ page
    // when the app has no guide.
    static void openQuickStartStudy();
    static QString quickStartGuideName(int64_t languageSetting, const QString& systemLanguage);
    static QString webSiteURLString();
    static QString privacyPolicyURLString();
    static QString termsOfServiceURLString();
    // Where the pages go instead of the browser (tests); none restores the browser.
    static void setURLOpener(std::function<void(const QUrl&)> opener);

    // --- text: page ranges, page lists, checks of typed text, time stamps ---
    // The display name of a page-range kind (ZQPageRange's raw value 0 to 6).
    static QString pageRangeTypeStringWithPageRange(int64_t pageRange);
    static QString pageRangePlaceholderString();
    // Page-list text of zero-based indexes ("1-3,6"); see zqPageListText.
    static QString parseIndexsWithIndexs(const QList<int64_t>& indexes);
    static QString parseIndexSetWithIndexSet(const std::set<int64_t>& indexes);
    static bool isValidEmail(const std::optional<QString>& text);
    // Exactly six decimal digits.
    static bool isValidVerificationCode(const std::optional<QString>& text);
    // "HH:mm" for a date of today, "MM-dd, HH:mm" for another day of this year, else
    // "yyyy-MM-dd, HH:mm"; `now` stands for the present moment (the clock when none).
    static QString timeStringWithTimeDate(const QDateTime& date, const std::optional<QDateTime>& now = std::nullopt);
    static QString timeStringWithTimeDate(const QDateTime& date, const QString& format);

    // --- the app and the machine ---
    // The short version, else the build number, else "1.0.0"; `info` holds
    // "CFBundleShortVersionString" and "CFBundleVersion" (none: the running app's).
    static QString getAppVersion(const std::optional<QVariantMap>& info = std::nullopt);
    static QString getAppName() { return QStringLiteral("OrloPDF"); }
    static QString getLanguageType();
    static bool isDefaultPDFReader();
    // True takes the PDF role for this app, remembering the earlier handler; false gives the role
    // back to that handler. True when the desktop accepted the change.
    static bool setDefaultPDFReader(bool on);
    static bool checkAppIsDownloadWithBundleId(const std::optional<QString>& identifier);
    static bool isAdsVersion() { return false; }
    static QString getAPPUserSourceKey() { return isAdsVersion() ? QStringLiteral("Ads_GAmac") : QStringLiteral("Normal"); }
    static QString getRawSystemInfo();
    // The account's full name (its first GECOS field), else its login name; empty when the
    // system knows no account.
    static QString fullUserName();
    // The account's full name (its GECOS field's first part); empty when it has none.
    static QString accountFullName();
    static void feekback();
    static void reportBug();
    static void proposeNewFeature();
    static void reportGeneralQuestions();
    // "OrloPDF - <version>;<kind>;<system>".
    static QString supportMailSubject(const QString& kind);
    static void rateUs();
    // A new mail of the desktop's mail program with the file attached (none: no attachment).
    // Without a mail program an alert says so and offers to copy the file's path.
    static void shareByMail(const QString& path);
    // A new mail with `text` for its body (empty text too); without a mail program the user is
    // told and offered the text to copy.
    static void shareTextByMail(const QString& text);
    static void trackEventWithType(int64_t) {}
    // Runs a desktop tool with an argument list (no shell) and answers its exit code and output;
    // tests replace it.
    struct ToolRun {
        int exitCode = -1;
        QString output;
    };
    using ToolRunner = std::function<ToolRun(const QString& program, const QStringList& arguments)>;
    static void setToolRunner(ToolRunner runner);
    static ToolRun runDesktopTool(const QString& program, const QStringList& arguments);

    static inline const QString kRateUsKey = QStringLiteral("kUserHaveClickRateUsKey");
    static inline const QString kRateUsNotification = QStringLiteral("kUserHaveClickRateUsNotification");
    static inline const QString kEarlierPDFHandlerKey = QStringLiteral("ZQEarlierPDFHandler");
};
