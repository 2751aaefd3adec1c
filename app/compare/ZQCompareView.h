#pragma once

#include "compare/ZQCompareFilesConfig.h"
#include "navigation/ComponentTabs.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCheckBox;
class ComponentDivider;
class QFrame;
class QLabel;
class TPDFDocument;
class TPDFView;
class ZQBlankView;

// The content of the compare window: the compare-type tabs, the old and the new file side by
// side, each a drop area that shows a live preview of the chosen document with the file's name
// on its Select File button and an arrow to its recent files, the exchange button between them,
// what a content compare looks at, Settings, Cancel and Compare. It compares nothing itself: its
// actions go to the window controller.
class ZQCompareView : public QWidget, public ComponentTabsDelegate {
    Q_OBJECT
public:
    explicit ZQCompareView(QWidget* parent = nullptr);

    QLabel* titleLabel = nullptr;
    ComponentTabs* tabsView = nullptr;
    std::shared_ptr<ComponentTabsProperty> sideCompareProperty;
    std::shared_ptr<ComponentTabsProperty> overlayCompareProperty;
    QLabel* oldDocumentsTitle = nullptr;
    QLabel* documentsNewTitle = nullptr;
    QFrame* oldFileContainerView = nullptr;
    QFrame* newFileContainerView = nullptr;
    ZQBlankView* compareOldPreviewView = nullptr;
    ZQBlankView* compareNewPreviewView = nullptr;
    TPDFView* oldPDFView = nullptr;
    TPDFView* pdfNewView = nullptr;
    ComponentButton* selectOldFileButton = nullptr;
    ComponentButton* selectNewFileButton = nullptr;
    ComponentButton* selectOldFileDrapButton = nullptr;
    ComponentButton* selectNewFileDrapButton = nullptr;
    ComponentDivider* selectOldDividerView = nullptr;
    ComponentDivider* selectNewFileDividerView = nullptr;
    ComponentButton* exchangeButton = nullptr;
    ComponentCheckBox* compareTextButton = nullptr;
    ComponentCheckBox* compareImageTypeButtom = nullptr;
    ComponentButton* compareSettingButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* doneButton = nullptr;

    ZQCompareFilesType fileType = ZQCompareFilesType::content;

    std::function<void(ZQCompareView*)> cancelAction;
    std::function<void(ZQCompareView*)> doneAction;
    std::function<void(ZQCompareView*, ZQCompareFilesType)> settingAction;
    // The side's Select File (false the old side): the open panel.
    std::function<void(ZQCompareView*, bool isNew)> chooseAction;
    // The side's arrow: its recent files.
    std::function<void(ZQCompareView*, bool isNew)> recentAction;
    // The tab the user chose.
    std::function<void(ZQCompareView*, ZQCompareFilesType)> typeAction;

    ZQBlankView* dropArea(bool isNew) const { return isNew ? compareNewPreviewView : compareOldPreviewView; }
    TPDFView* previewView(bool isNew) const { return isNew ? pdfNewView : oldPDFView; }
    ComponentButton* fileButton(bool isNew) const { return isNew ? selectNewFileButton : selectOldFileButton; }
    ComponentButton* recentButton(bool isNew) const { return isNew ? selectNewFileDrapButton : selectOldFileDrapButton; }

    // The side shows the document's pages, or its empty drop area without one; the file's name
    // goes on the side's button ("Select File" or "Click to add" without one).
    void showDocument(bool isNew, const std::shared_ptr<TPDFDocument>& document, const QString& fileName);
    // Marks the tab of the type and shows the content-compare boxes only for content compare.
    void setCompareType(ZQCompareFilesType type);
    void setDoneEnabled(bool enabled);
    void setExchangeEnabled(bool enabled);
    // The two boxes from the stored settings.
    void reloadData();

    void componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> tab) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateUILanguage();
    void updateUIThemeColor();
    static void setEnabled(ComponentButton* button, bool enabled);

    QString m_fileNames[2];
    ZQAppearanceHooks m_hooks;
};
