#pragma once

// The batch Convert tool's panel: one output format for every listed file, the settings of that
// format below the format select (the single-file dialogs' setting views, in batch mode), and
// Apply, which checks the conversion components (offering their download) before it hands the
// options to the run. GUI thread.

#include "batch/ZQBatchSettingView.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "selects/ComponentSelect.h"

#include <QPointer>
#include <QTimer>

class ZQConvertSettingView;
class ZQConvertExcelSettingView;
class ZQBatchConvertPDFViewPresenter;

class ZQBatchConvertPDFViewPresenterDelegate {
public:
    virtual ~ZQBatchConvertPDFViewPresenterDelegate() = default;
    virtual void showDataWithPresenter(ZQBatchConvertPDFViewPresenter* presenter,
                                       const std::shared_ptr<ZQBatchConvertPDFViewModel>& data) = 0;
};

// Carries the options between the format select and the panel.
class ZQBatchConvertPDFViewPresenter {
public:
    ZQBatchConvertPDFViewPresenterDelegate* delegate = nullptr;
    const std::shared_ptr<ZQBatchConvertPDFViewModel>& modelData();
    // The format of a chosen title becomes the options' format; the delegate is shown them.
    void chooseFormatTitle(const QString& title);

private:
    std::shared_ptr<ZQBatchConvertPDFViewModel> m_modelData;
};

// The frame around one format's setting view; it writes the format's choices into `data`.
class ZQBatchConvertPDFItemView : public QWidget {
public:
    explicit ZQBatchConvertPDFItemView(QWidget* parent = nullptr);

    ZQBatchConvertPDFType type = ZQBatchConvertPDFType::word;
    ZQBatchConvertPDFViewPresenter* presenter = nullptr;
    std::shared_ptr<ZQBatchConvertPDFViewModel> data = std::make_shared<ZQBatchConvertPDFViewModel>();
    ZQConvertSettingView* settingView() const { return m_settingView; }
    std::function<void(bool)> ocrSwitchCallback;
    std::function<void(bool)> autoSwitchCallback;
    std::function<void(const QStringList&)> languagesDidChange;

    bool isDisable() const { return m_disable; }
    void setIsDisable(bool disable);
    // The OCR block and the format's options follow the busy flag.
    virtual void reloadData();
    // The setting view's OCR and late-bound choices into `data`.
    void updateData();
    // With the OCR block on, no automatic detection and no language, a run cannot start.
    bool blocksRun() const;

protected:
    // Embeds the setting view and hooks its OCR switch; `reportOCR` false: OCR changes only
    // resize the block.
    void embed(ZQConvertSettingView* view, bool reportOCR = true);

private:
    ZQConvertSettingView* m_settingView = nullptr;
    bool m_disable = false;
};

class ZQBatchConverPDFWordView : public ZQBatchConvertPDFItemView {
public:
    explicit ZQBatchConverPDFWordView(QWidget* parent = nullptr);
};

class ZQBatchConverPDFExcelView : public ZQBatchConvertPDFItemView {
public:
    explicit ZQBatchConverPDFExcelView(QWidget* parent = nullptr);
};

class ZQBatchConverPDFCSVView : public ZQBatchConvertPDFItemView {
public:
    explicit ZQBatchConverPDFCSVView(QWidget* parent = nullptr);
};

// PowerPoint, RTF, text and Markdown.
class ZQBatchConverPDFPPTView : public ZQBatchConvertPDFItemView {
public:
    explicit ZQBatchConverPDFPPTView(QWidget* parent = nullptr);
};

class ZQBatchConverPDFImageView : public ZQBatchConvertPDFItemView {
public:
    explicit ZQBatchConverPDFImageView(QWidget* parent = nullptr);
    // Shows the format of the view's type; "JPEG" for the general image type.
    void reloadData() override;
};

class ZQBatchHtmlView : public ZQBatchConvertPDFItemView {
public:
    explicit ZQBatchHtmlView(QWidget* parent = nullptr);
};

class ZQBatchJsonView : public ZQBatchConvertPDFItemView {
public:
    explicit ZQBatchJsonView(QWidget* parent = nullptr);
};

class ZQBatchConvertPDFView : public ZQBatchSettingItemView,
                              public ComponentSelectDelegate,
                              public ZQBatchConvertPDFViewPresenterDelegate {
public:
    // The ten formats the select offers, in its order.
    static const QList<ZQBatchConvertPDFType>& formats();
    static constexpr int kConvertDelayMs = 300;

    explicit ZQBatchConvertPDFView(QWidget* parent = nullptr);

    std::shared_ptr<ZQBatchConvertPDFViewModel> data = std::make_shared<ZQBatchConvertPDFViewModel>();
    ZQBatchConvertPDFViewPresenter presenter;

    // An integer conversion type picks the format (1 Excel … 16 Markdown); anything else Word.
    void setSubType(const QVariant& subType) override;
    void reloadData() override;
    void bacthProcessingNotification() override;
    void updateUILanguage() override;
    void updateConvertButtonState();
    // The settings view of a format, made on first use and kept.
    ZQBatchConvertPDFItemView* itemView(ZQBatchConvertPDFType format);
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void showDataWithPresenter(ZQBatchConvertPDFViewPresenter*, const std::shared_ptr<ZQBatchConvertPDFViewModel>& data) override;
    // Apply: presses within 0.3 s start one check.
    void convertAction();
    void performConvertAction();
    void cancelButtonAction();

    ComponentSelect* formatSelectButton() const { return m_formats; }
    ComponentButton* convertButton() const { return m_convert; }
    ComponentButton* cancelButton() const { return m_cancel; }
    ZQBatchConvertPDFItemView* currentView() const { return m_current; }
    const QList<ZQBatchConvertPDFItemView*>& itemViewArray() const { return m_items; }

private:
    void updateCancelButtonState();

    QLabel* m_title = nullptr;
    QLabel* m_formatLabel = nullptr;
    ComponentSelect* m_formats = nullptr;
    QWidget* m_itemContent = nullptr;
    ComponentButton* m_convert = nullptr;
    ComponentButton* m_cancel = nullptr;
    QList<ZQBatchConvertPDFItemView*> m_items;
    ZQBatchConvertPDFItemView* m_current = nullptr;
    QTimer m_convertDelay;
};
