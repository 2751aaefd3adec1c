#pragma once

#include "cards/ComponentCColorItem.h"
#include "preferences/ZQPDFViewManager.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCheckBox;
class ComponentCSelector;
class ComponentToolTipsHelp;
class QColorDialog;
class TPDFListView;
class ZQNDisplayViewController;

// Every method is optional.
class ZQNDisplayViewControllerDelegate {
public:
    virtual ~ZQNDisplayViewControllerDelegate() = default;
    virtual void displayViewControllerDidDisplayModeChanged(ZQNDisplayViewController*) {}
    virtual void displayViewControllerDidReadModeUpdated(ZQNDisplayViewController*) {}
    virtual void displayViewControllerDidGotoSlideShow(ZQNDisplayViewController*) {}
    virtual void displayViewControllerDidSplitModeChanged(ZQNDisplayViewController*) {}
    virtual void displayViewControllerDidSplitFileChanged(ZQNDisplayViewController*) {}
    virtual void displayViewControllerDidToolbarStateChanged(ZQNDisplayViewController*) {}
};

// The page-display pane on the left of a document tab: page layout, continuous scrolling and
// page breaks, read mode, full screen and slide show, the split with a second file, and the
// reading themes, which the user can extend with colours of their own (ten at most).
class ZQNDisplayViewController : public QWidget, public ComponentCColorDelegate {
    Q_OBJECT
public:
    static constexpr int kPaneWidth = 264;
    static constexpr int kSaveDelayMs = 350;

    explicit ZQNDisplayViewController(QWidget* parent = nullptr);
    ~ZQNDisplayViewController() override;

    QScrollArea* scrollView = nullptr;
    QWidget* contendBox = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* displayModeLabel = nullptr;
    ComponentCSelector* singlePageSelector = nullptr;
    ComponentCSelector* twoPageSelector = nullptr;
    ComponentCSelector* bookSelector = nullptr;
    ComponentCSelector* readModeSelector = nullptr;
    ComponentCSelector* fullScreenSelector = nullptr;
    ComponentCSelector* slideShowSelector = nullptr;
    ComponentCheckBox* continueScrollCheckBox = nullptr;
    ComponentCheckBox* pageBreaksCheckBox = nullptr;
    QWidget* splitViewBGView = nullptr;
    QLabel* splitViewLabel = nullptr;
    ComponentCSelector* noSplitSelector = nullptr;
    ComponentCSelector* verticalSelector = nullptr;
    ComponentCSelector* horizontalSelector = nullptr;
    ComponentButton* split_selFileButton = nullptr;
    QWidget* split_fileInfoView = nullptr;
    QLabel* split_fileLabel = nullptr;
    ComponentCheckBox* split_syncScrollCheckbox = nullptr;
    ComponentCheckBox* split_showToolbarCheckbox = nullptr;
    int splitViewBGHeightConst = 90;
    int split_SyncScrollTopConst = 8;
    QWidget* themesBGView = nullptr;
    QLabel* themesLabel = nullptr;
    ComponentToolTipsHelp* themesTipView = nullptr;
    QWidget* themesContendView = nullptr;
    int scrollViewHeightConst = 0;
    int boxHeightConst = 502;

    QList<QColor> themesArray;
    QPointer<ComponentCColorItem> themeEditItem;
    bool isCustomSelected = false;
    QPointer<TPDFListView> pdfView;
    QPointer<TPDFListView> secondPDFView;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    // An object that is also a ZQNDisplayViewControllerDelegate; held weakly.
    QPointer<QObject> delegate;

    // Runs the task after the delay; the answer cancels it. A timer on the main queue unless a
    // test puts its own clock in.
    using Scheduler = std::function<std::function<void()>(int delayMs, std::function<void()> task)>;
    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    // Chooses the second file of the split: a path, or none for Cancel. An open panel unless a
    // test answers.
    using FileChooser = std::function<void(QWidget* window, std::function<void(std::optional<QString>)> answer)>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    // Asks for the open password of a locked second file; the answer says whether the prompt may
    // close (false keeps it open for another try). The app's password prompt unless replaced.
    using PasswordPrompt =
        std::function<void(QWidget* window, const QString& path, std::function<bool(int result, const QString& password)> answer)>;
    void setPasswordPrompt(PasswordPrompt prompt) { m_passwordPrompt = std::move(prompt); }

    // The one colour panel of the application: not the desktop's own, not modal.
    static QColorDialog* sharedColorPanel();

    void setupUI();
    void updateUI();
    void reloadData();
    void updateSplitLayout();
    void applyDisplayViewMode();
    void reloadThemeItems();
    void updateThemeItemsState();
    void saveThemeColors();
    void deleteEditingTheme();
    void showColorPanel();
    void colorPanelActionWithSender(const QColor& color);
    void updateUIThemeColor() { updateUI(); }
    void updateUILanguage() { updateUI(); }

    void selectorClicked(ComponentCSelector* sender);
    void checkBoxClicked(ComponentCheckBox* sender);
    void themeAddButtonClicked();
    void splitSelFileButtonClicked();
    // Opens the chosen second file: a damaged file is refused with an alert, a locked one asks
    // for its open password first.
    void openSplitFile(const QString& path);

    // The swatches in list order, then the add button when there is one.
    QList<ComponentCColorItem*> themeItems() const;
    ComponentButton* themeAddButton() const { return m_addButton; }
    bool isSavePending() const { return bool(m_cancelSave); }

    // ComponentCColorDelegate
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    std::optional<QStringList> componentCColorDidRightMouseUpWithStrings(ComponentCColorItem* item) override;
    void componentCColorDidRightMenuItemClicked(ComponentCColorItem*, const std::shared_ptr<ComponentMenuitemProperty>&) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ZQNDisplayViewControllerDelegate* paneDelegate() const;
    bool isEditMode() const;
    void setSplitMode(int64_t mode);
    void recordEvent(const QString& value);
    void recordThemeEvent();
    void layoutParts();
    void storeSplitFile(const QString& path, const std::optional<QString>& password);

    Scheduler m_scheduler;
    FileChooser m_fileChooser;
    PasswordPrompt m_passwordPrompt;
    std::function<void()> m_cancelSave;
    QPointer<ComponentButton> m_addButton;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
