#pragma once

#include "compress/ZQCompressManager.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ComponentProgressWindowController;
class ZQCompressView;

// Runs the compression of one document. Choosing a level writes a trial copy with its settings in
// the background, into a trial folder of this window's own (in the user's private temporary
// folder, removed with the window); the size of the finished copy is the estimate shown, and
// Compress delivers exactly that file to the place the user chooses.
class ZQCompressWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQCompressWindowController(QObject* parent = nullptr);
    ~ZQCompressWindowController() override;

    // The opener ends the sheet and lets the controller go.
    std::function<void()> itemClick;
    std::optional<QString> documentURL;
    // The document URL is a copy of a document with unsaved changes, removed with the window.
    bool documentIsTemporary = false;
    QString password;
    // Where the compressed file goes; none when the user cancels. Tests script it.
    std::function<std::optional<QString>(QWidget* over, const QString& proposed)> chooseDestination;
    // Told of a failed delivery (the window stays); none: an alert.
    std::function<void(const QString& message)> showError;
    // Told that compressing would save nothing, so nothing was written; none: an alert.
    std::function<void(const QString& message)> showNotice;

    ZQCompressView* compressView() const { return m_compressView; }
    QString trialFolder() const { return m_trialFolder; }
    // The trial copy of a level: the path of its latest run, none before a run.
    std::optional<QString> trialPath(ZQCompressModelsType level) const;
    bool isTrialFinished(ZQCompressModelsType level) const;
    bool isCompressStart() const { return m_isCompressStart; }
    // Stops every trial run of this window (other windows' go on).
    void cancelTrialRuns();

    void windowDidLoad() override;
    void updateUILanguage() override;
    // Starts the level's trial run unless one is running or done; `replace` starts a new one in
    // any case (the level's settings changed), and the earlier copy no longer counts.
    void prepareTrialCopy(ZQCompressModelsType level, const ZQCompressSettingModel& model, bool replace = false);
    void compress(ZQCompressModelsType level);
    // The progress sheet's cancel: back to the choice; the trial run goes on.
    void closeProgress();

protected:
    QWidget* loadWindow() override;

private:
    struct Trial {
        QString path;
        ZQCompressManager::CancelFlag cancel;
        bool running = false;
    };
    void trialFinished(ZQCompressModelsType level, const QString& path);
    void refreshEstimate(ZQCompressModelsType level);
    void finishCompression(const QString& trial, const QString& destination);
    void fail(const QString& message);
    // Whether the trial copy is smaller than the document; when not, compressing says so.
    bool savesSomething(const QString& trial) const;
    void tellNoGain();

    ZQCompressView* m_compressView = nullptr;  // in the window, which the base owns
    QString m_trialFolder;
    QMap<ZQCompressModelsType, Trial> m_trials;
    int m_runSerial = 0;
    bool m_isCompressStart = false;
    std::optional<ZQCompressModelsType> m_waitingLevel;
    QString m_waitingDestination;
    std::unique_ptr<ComponentProgressWindowController> m_progressWindow;
};
