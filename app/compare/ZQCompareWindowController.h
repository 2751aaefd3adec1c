#pragma once

#include "compare/ZQCompareFilesConfig.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class ComponentButton;
class ComponentCheckBox;
class ComponentProgressWindowController;
class QMenu;
class TPDFCompareContent;
class TPDFCompareResults;
class TPDFDocument;
class ZQBlankView;
class ZQCompareRun;
class ZQCompareView;
class ZQCompareSettingViewController;
struct ZQCompareOutcome;

// The compare window: the old and the new file (chosen, dropped or taken from the side's recent
// files), content or overlay compare, Settings, Cancel and Compare. Compare runs one comparison
// at a time behind a progress sheet whose Cancel stops it between page pairs; the results go to
// the owner's closures.
class ZQCompareWindowController : public QDialog {
    Q_OBJECT
public:
    explicit ZQCompareWindowController(QWidget* parent = nullptr);
    ~ZQCompareWindowController() override;

    // Opens the window over `parent` with the file as the old file, for openers without a
    // compare mode of their own: the result opens in a window of its own.
    static ZQCompareWindowController* openWindow(QWidget* parent, const QString& path, const QString& password,
                                                 ZQCompareFilesType type);

    // The old file to start with; the password first.
    void setPassword(const QString& password) { m_password = password; }
    void setFilePath(const QString& path);
    void setFileType(ZQCompareFilesType type);
    ZQCompareFilesType fileType() const { return m_fileType; }

    std::function<void(ZQCompareWindowController*)> cancelAction;
    std::function<void(ZQCompareWindowController*, std::shared_ptr<TPDFCompareContent>,
                       const std::vector<std::shared_ptr<TPDFCompareResults>>&, std::shared_ptr<TPDFDocument>,
                       std::shared_ptr<TPDFDocument>)>
        contentComplete;
    std::function<void(ZQCompareWindowController*, std::shared_ptr<TPDFDocument>)> coveringComplete;

    // Checks a chosen or dropped file for the side and loads it; false when it is not loaded.
    // An encrypted file without owner rights asks for its owner password first.
    void chooseFilePath(const QString& path, bool isNew);
    void addFilePath(const QString& path, bool isNew, const QString& password);
    void exchangeButtonAction();
    void convertButtonAction();
    void settingButtonAction();
    bool isRunning() const { return m_run != nullptr; }

    ZQCompareView* compareView() const { return m_view; }
    // The side's recent files, filled each time the side's arrow opens it.
    QMenu* recentMenu(bool isNew) const { return isNew ? m_newRecentMenu : m_oldRecentMenu; }

protected:
    void reject() override;

private:
    void reloadData();
    void fillRecentMenu(bool isNew);
    void openFileDialog(bool isNew);
    void finish(const ZQCompareOutcome& outcome);
    void endProgress();
    void alert(const QString& message);

    QString m_password;
    ZQCompareFilesType m_fileType = ZQCompareFilesType::content;
    ZQCompareView* m_view;
    QMenu* m_oldRecentMenu;
    QMenu* m_newRecentMenu;
    std::shared_ptr<ZQCompareRun> m_run;
    std::unique_ptr<ComponentProgressWindowController> m_progress;
    // Made on the first opening of each kind's settings and shown again afterwards.
    QPointer<ZQCompareSettingViewController> m_contentSettingController;
    QPointer<ZQCompareSettingViewController> m_coveringSettingController;
};
