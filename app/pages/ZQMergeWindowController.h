#pragma once

#include "pages/ZQMergeRun.h"
#include "pages/ZQMergeView.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>

#include <functional>
#include <optional>

// The merge window: files and images gathered in the merge view, merged into one new PDF that is
// saved where the user says, then opened or shown.
class ZQMergeWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    enum class ZQMergeViewType { add = 0, merge = 1 };

    explicit ZQMergeWindowController(QObject* parent = nullptr);
    ~ZQMergeWindowController() override;

    QPointer<ZQMergeView> mergeView;
    ZQMergeViewType type = ZQMergeViewType::add;
    ZQMergeFiles files;
    // The save panel: the chosen path and whether to open it, none when cancelled.
    struct SaveChoice {
        QString path;
        bool open = false;
    };
    std::function<std::optional<SaveChoice>(const QString& proposedName)> chooseSavePath;
    // Shows the saved file; the desktop's file manager by default.
    std::function<void(const QString&)> revealFile;

    void reloadMergeView();
    void mergeFiles(const ZQMergeFiles& list, const QSizeF& pageSize);
    void runMerge(const ZQMergeFiles& list);
    void windowWillClose();
    const ZQMergeRun& mergeRun() const { return m_run; }

    void initContentView() override;
    void updateUILanguage() override;

private:
    void chooseFilesToAdd();
    void chooseFolderToAdd();
    void finishMerge(const ZQMergeFiles& list);
    void saveMergedDocument(const QString& path, bool open, const ZQMergeFiles& list);
    void resetAfterSave();
    static void showAlert(const QString& text);

    ZQMergeRun m_run;
};
