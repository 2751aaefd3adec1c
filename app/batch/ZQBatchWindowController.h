#pragma once

// The batch window: the tool column, the file list and the settings of the chosen tool. One
// window for the process, kept with its files and settings when closed. It checks the page
// ranges before a run, hands the run to the batch manager and follows it: the controls are held
// while it is under way and each row shows its state as it goes. GUI thread.

#include "batch/ZQBatchCollectionView.h"
#include "batch/ZQBatchManager.h"
#include "batch/ZQBatchProcessingView.h"
#include "batch/ZQBatchSettingView.h"
#include "batch/ZQImageToPDFManager.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

class ZQBatchWindowController : public ZQNBaseWindowController,
                                public ZQBatchCollectionViewDelegate,
                                public ZQBatchProcessingViewDelegate,
                                public ZQBatchSettingDelegate {
public:
    static constexpr int kToolColumnWidth = 240;

    // The one window controller of the process.
    static ZQBatchWindowController& manager();
    explicit ZQBatchWindowController(QObject* parent = nullptr);
    ~ZQBatchWindowController() override;

    ZQBatchCollectionViewType type = ZQBatchCollectionViewType::convertPDF;
    std::optional<QList<ZQBatchRow>> batchData;

    // What every opener does: brings the window up on the tool with the files and ready rows.
    void open(ZQBatchCollectionViewType tool, const QVariant& subType, const QList<QUrl>& files,
              const QList<ZQBatchRow>& rows = {});

    void setInputData(const QList<QUrl>& files);
    void setInputDataModel(const QList<ZQBatchRow>& rows);
    void setInputSubType(const QVariant& subType);
    void setIsDisable(bool disable);
    bool isDisable() const { return m_disable; }
    void reloadData();
    void updateWindowFrame();
    void clearData();
    void startBatch(ZQBatchCollectionViewType tool, const std::shared_ptr<ZQBatchSettingItemViewModel>& data);
    void cancelBatch(ZQBatchCollectionViewType tool);
    void bacthProcessingNotification();
    void windowWillClose();

    // Marks each examined row's page-range error, clearing it on every row that passes; true
    // when any row's range is wrong.
    static bool markInvalidPageRanges(const QList<ZQBatchRow>& rows);

    // ZQBatchCollectionViewDelegate, ZQBatchProcessingViewDelegate, ZQBatchSettingDelegate
    void didSelectWithIndex(int index, const std::shared_ptr<ZQBatchCollectionViewModel>& data) override;
    void reloadDataWithData(const QList<ZQBatchRow>& rows) override;
    void batchSettingViewDidExport(ZQBatchCollectionViewType tool,
                                   const std::shared_ptr<ZQBatchSettingItemViewModel>& data) override;

    ZQBatchCollectionView* batchCollectionView() const { return m_tools; }
    ZQBatchProcessingView* batchPrecessingView() const { return m_files; }
    ZQBatchSettingView* settingView() const { return m_settings; }
    // The run of the images-to-PDF tool.
    ZQImageToPDFManager& imageToPDFManager() { return m_images; }

    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ManagerRelay;

    ZQBatchCollectionView* m_tools = nullptr;
    ZQBatchProcessingView* m_files = nullptr;
    ZQBatchSettingView* m_settings = nullptr;
    ManagerRelay* m_relay = nullptr;
    class ImageRelay;
    std::unique_ptr<ImageRelay> m_imageRelay;
    ZQImageToPDFManager m_images;
    QList<QUrl> m_inputData;
    QList<ZQBatchRow> m_inputDataModel;
    QVariant m_inputSubType;
    bool m_disable = false;
};
