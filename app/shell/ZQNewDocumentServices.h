#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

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
    virtual void convertFileToPDF(const QString& path, const QString& savePath, Completion completion);
};

// Takes screenshots: each capture calls its completion once, with the image or none (cancelled
// or failed). The app's own takes the whole screen; picking an area or a window needs a capture
// overlay it does not have yet.
class ZQScreenShotHandler {
public:
    using Completion = std::function<void(const std::optional<QImage>& image)>;
    virtual ~ZQScreenShotHandler() = default;
    static ZQScreenShotHandler& shared();
    static void setShared(std::shared_ptr<ZQScreenShotHandler> handler);
    virtual void captureSelectedArea(Completion completion) { completion(std::nullopt); }
    virtual void captureWindow(Completion completion) { completion(std::nullopt); }
    // After `countdown` seconds.
    virtual void captureFullScreen(int countdown, Completion completion);
};
