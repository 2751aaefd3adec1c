#pragma once

// The batch window's settings column: the host shows the panel of the chosen tool, makes each
// panel once and keeps it, and passes on the file rows, the opener's sub-choice and whether a run
// is under way. A panel's Apply hands its settings record to the host's delegate (the window);
// its Cancel reaches the batch manager. GUI thread.

#include "batch/ZQBatchCollectionViewType.h"
#include "batch/ZQBatchProcessingTableViewModel.h"
#include "batch/ZQBatchRecords.h"
#include "conversion/ZQResourceDownloadManager.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCheckBox;
class QLabel;
class QVBoxLayout;
class ZQBatchOCRView;
class ZQCompressContentView;
class ZQCompressSettingModel;
class ZQSecurityContentView;

using ZQBatchRow = std::shared_ptr<ZQBatchProcessingTableViewModel>;

// The base of every tool panel.
class ZQBatchSettingItemView : public QWidget {
public:
    using Export = std::function<void(ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>&)>;
    using Types = ZQResourceDownloadManager::Types;
    explicit ZQBatchSettingItemView(QWidget* parent = nullptr);

    ZQBatchCollectionViewType type = ZQBatchCollectionViewType::unknow;
    Export batchExport;
    std::function<void(ZQBatchSettingItemView*)> cancelAction;
    // The component check and the download offer (the download manager's; tests put their own).
    std::function<void(const Types&, ZQResourceDownloadManager::TypesCompletion)> checkResources;
    std::function<void(const Types&, QWidget* window, std::function<void()> done)> downloadResources;
    std::function<void(const QString&)> showWarning;

    QVariant subType() const { return m_subType; }
    virtual void setSubType(const QVariant& subType) { m_subType = subType; }
    const QList<ZQBatchRow>& filesData() const { return m_files; }
    void setFilesData(const QList<ZQBatchRow>& rows);
    bool isDisable() const { return m_disable; }
    void setIsDisable(bool disable);

    virtual void reloadData() {}
    virtual void bacthProcessingNotification() {}
    virtual void updateUILanguage() {}

protected:
    // Before a run: covers the window while the components are checked; a failed check warns,
    // missing ones are offered for download (then `again`), otherwise `proceed` runs.
    void checkComponentsThen(const Types& types, std::function<void()> again, std::function<void()> proceed);

    QVariant m_subType;

private:
    QList<ZQBatchRow> m_files;
    bool m_disable = false;
};

// Batch Remove: which document marks to take out of every file.
class ZQBatchRemoveView : public ZQBatchSettingItemView {
public:
    explicit ZQBatchRemoveView(QWidget* parent = nullptr);

    std::shared_ptr<ZQBatchRemoveViewModel> data = std::make_shared<ZQBatchRemoveViewModel>();

    void setSubType(const QVariant& subType) override;
    void reloadData() override;
    void bacthProcessingNotification() override;
    void updateUILanguage() override;
    // What a click on the check box of a mark (its option bit) does.
    void toggle(int64_t option);
    void removeButtonAction();

    ComponentButton* removeButton() const { return m_remove; }
    ComponentCheckBox* checkBox(int64_t option) const;

private:
    bool anyMarkChosen() const;

    QLabel* m_title = nullptr;
    QList<std::pair<int64_t, ComponentCheckBox*>> m_boxes;
    ComponentButton* m_remove = nullptr;
};

// Security: an open password, a permissions password and the refused permissions.
class ZQBatchSecurityView : public ZQBatchSettingItemView {
public:
    explicit ZQBatchSecurityView(QWidget* parent = nullptr);
    std::shared_ptr<ZQBatchSecurityViewModel> data = std::make_shared<ZQBatchSecurityViewModel>();
    void reloadData() override;
    void bacthProcessingNotification() override;
    void updateUILanguage() override;
    void updateEncryptButtonEnabledState();
    void encryptButtonAction();
    ZQSecurityContentView* securityContentView() const { return m_content; }
    ComponentButton* encryptButton() const { return m_encrypt; }

private:
    QLabel* m_title = nullptr;
    ZQSecurityContentView* m_content = nullptr;
    ComponentButton* m_encrypt = nullptr;
};

// Compress: one level for every file, remembered for the next run.
class ZQBatchCompressView : public ZQBatchSettingItemView {
public:
    explicit ZQBatchCompressView(QWidget* parent = nullptr);
    std::shared_ptr<ZQCompressSettingModel> data;
    void reloadData() override;
    void bacthProcessingNotification() override;
    void updateUILanguage() override;
    void compressButtonAction();
    void cancelButtonAction();
    ZQCompressContentView* compressView() const { return m_content; }
    ComponentButton* applyButton() const { return m_apply; }
    ComponentButton* cancelButton() const { return m_cancel; }

private:
    void updateCancelButtonState();
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    ZQCompressContentView* m_content = nullptr;
    ComponentButton* m_apply = nullptr;
    ComponentButton* m_cancel = nullptr;
};

// OCR: the text recognition panel, handed the rows' paths.
class ZQBatchOCRPanel : public ZQBatchSettingItemView {
public:
    explicit ZQBatchOCRPanel(QWidget* parent = nullptr);
    void reloadData() override;
    void bacthProcessingNotification() override;
    void updateUILanguage() override;
    ZQBatchOCRView* ocrView() const { return m_view; }

private:
    ZQBatchOCRView* m_view = nullptr;
};

class ZQBatchSettingDelegate {
public:
    virtual ~ZQBatchSettingDelegate() = default;
    virtual void batchSettingViewDidExport(ZQBatchCollectionViewType type,
                                           const std::shared_ptr<ZQBatchSettingItemViewModel>& data) = 0;
};

class ZQBatchSettingView : public QWidget {
public:
    explicit ZQBatchSettingView(QWidget* parent = nullptr);

    ZQBatchSettingDelegate* delegate = nullptr;
    // What a panel's Cancel does for a tool; the batch manager's cancel unless set.
    std::function<void(ZQBatchCollectionViewType)> cancelRun;

    ZQBatchCollectionViewType type() const { return m_type; }
    void setType(ZQBatchCollectionViewType type);
    void setFilesData(const QList<ZQBatchRow>& rows);
    void setSubType(const QVariant& subType);
    void setIsDisable(bool disable);
    void reloadData();
    ZQBatchSettingItemView* currentView() const { return m_current; }
    const QList<ZQBatchSettingItemView*>& itemViewArray() const { return m_items; }

private:
    ZQBatchSettingItemView* fetchCurrentView(ZQBatchCollectionViewType type, const QVariant& subType);

    QVBoxLayout* m_layout = nullptr;
    ZQBatchSettingItemView* m_current = nullptr;
    QList<ZQBatchSettingItemView*> m_items;
    QList<ZQBatchRow> m_files;
    bool m_hasFiles = false;
    ZQBatchCollectionViewType m_type = ZQBatchCollectionViewType::convertPDF;
    QVariant m_subType;
    bool m_disable = false;
};
