#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// What a user is told when an office file made no PDF.
inline constexpr const char* kZQOfficeConversionFailedText =
    "Failed to open the Office document. Please install LibreOffice first.";

// Converts office files to PDF. The app's own runs LibreOffice headless when it is installed;
// tests install a double.
class ZQConvertPDFManager {
public:
    using Completion = std::function<void(bool success, const std::optional<QVariantMap>& error,
                                          const QString& outputPath, const QString& inputPath)>;
    virtual ~ZQConvertPDFManager() = default;
    static ZQConvertPDFManager& shared();
    static void setShared(std::shared_ptr<ZQConvertPDFManager> manager);
    // Writes the PDF of `path` at `savePath`; the completion runs once, on the GUI thread.
    // One LibreOffice run per file, one run at a time, each stopped (its whole process group)
    // after `officeTimeLimitMs()`. The target is replaced only by renaming the finished file over
    // it; a run that fails leaves the target as it was.
    virtual void convertFileToPDF(const QString& path, const QString& savePath, Completion completion);

    // "soffice" (or "libreoffice") on the search path; empty when neither is installed.
    static QString officeProgram();
    // The office files this makes PDFs of, by lower-case extension: what LibreOffice's writer,
    // calc and impress open, the Word, Excel and PowerPoint formats and the OpenDocument ones.
    static const QStringList& officeExtensions();
    // The office extensions an open panel offers: `officeExtensions()`; empty when LibreOffice is
    // not installed.
    static QStringList supportedOfficeExtensions();
    // Two minutes: a large presentation takes well under one on this kind of machine.
    static int officeTimeLimitMs();
    static void setOfficeTimeLimitMs(int milliseconds);
};

class ZQScreenShotMaskWindowController;

// Takes screenshots: an area or a window picked on a mask over the first screen, or the whole
// desktop after a countdown. A completion is called at most once and only with a picture (a window
// capture that finds no window passes an empty one); Escape, Cancel and a capture that gives no
// picture call nothing. Tests install a double.
class ZQScreenShotHandler {
public:
    using Completion = std::function<void(const std::optional<QImage>& image)>;
    ZQScreenShotHandler();
    virtual ~ZQScreenShotHandler();
    static ZQScreenShotHandler& shared();
    static void setShared(std::shared_ptr<ZQScreenShotHandler> handler);
    virtual void captureSelectedArea(Completion completion);
    virtual void captureWindow(Completion completion);
    // After `countdown` whole seconds; 0 captures at once.
    virtual void captureFullScreen(int countdown, Completion completion);

    bool isCapturing() const { return m_isCapturing; }
    // How long an area or window capture waits before it takes the screen, in milliseconds.
    static constexpr int kSettleMs = 150;
    // The window of the latest capture, which lives until the next capture replaces it.
    ZQScreenShotMaskWindowController* maskWindowController() const { return m_controller.get(); }

private:
    void cancelRunningCountdown();
    void startSelection(bool windowCapture, Completion callBack);

    bool m_isCapturing = false;
    // Counts the captures asked for, so that a selection still waiting gives way to a later one.
    int m_selection = 0;
    std::unique_ptr<ZQScreenShotMaskWindowController> m_controller;
};
