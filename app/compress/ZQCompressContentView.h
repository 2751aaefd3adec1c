#pragma once

#include "compress/ZQCompressSettingModel.h"
#include "compress/ZQCompressSettingViewController.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

// Whether each level has been chosen at least once (or marked so by the host).
struct CompressButtonClickFlags {
    bool hightButtonClickFlags = false;
    bool medioButtonClickFlags = false;
    bool lowButtonClickFlags = false;
    bool customButtonClickFlags = false;

    bool& operator[](ZQCompressModelsType type);
    bool operator[](ZQCompressModelsType type) const { return const_cast<CompressButtonClickFlags&>(*this)[type]; }
};

// Where the user picks how strongly a document is compressed: High, Medium, Low or Custom. Each
// choice replaces the model with a fresh preset and reports it to the host; a level chosen at
// least once shows the document's size, an arrow and its estimate. Custom opens the sheet of
// custom settings (by itself the first time, when none are stored).
class ZQCompressContentView : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompressContentView(QWidget* parent = nullptr);
    ~ZQCompressContentView() override;

    // "%0.1f K", "M" or "G" of a byte count, the number in the user's locale.
    static QString fileSizeString(double bytes);

    // The new model, and whether the level was chosen for the first time (its estimate is to be
    // made, or made again after its settings changed).
    std::function<void(const std::shared_ptr<ZQCompressSettingModel>& model, bool firstChoice)> selectTypeAction;
    // Run after each refresh of the size labels.
    std::function<void()> endCallBack;

    const std::shared_ptr<ZQCompressSettingModel>& model() const { return m_model; }
    void setModel(const std::shared_ptr<ZQCompressSettingModel>& model);
    bool isDisable() const { return m_isDisable; }
    void setIsDisable(bool disable);
    bool isShowCompressSize() const { return m_isShowCompressSize; }
    void setIsShowCompressSize(bool show);
    std::optional<QString> originalFilePath() const { return m_originalFilePath; }
    void setOriginalFilePath(const std::optional<QString>& path);
    const CompressButtonClickFlags& newMwcFlags() const { return m_flags; }
    // The host marks a level as chosen (the one it restores): its size label shows.
    void markChosen(ZQCompressModelsType type);
    // The size of a level's finished trial copy; none while it is being made. The host keeps the
    // copies (in a folder of its own) and tells the sizes.
    void setEstimatedSize(ZQCompressModelsType level, std::optional<int64_t> bytes);
    // The level whose radio is on.
    ZQCompressModelsType selectedType() const { return m_selectedType; }

    void reloadData();
    void updateUIFileLabelContent();
    void updateUILanguage();
    void chooseType(ZQCompressModelsType type);
    void customButtonAction();
    void settingButtonAction();
    void closeSettingWindow();

    QRadioButton* radio(ZQCompressModelsType type) const { return m_radios.value(type); }
    QLabel* sizeLabel(ZQCompressModelsType type) const { return m_sizeLabels.value(type); }
    QPushButton* settingButton() const { return m_settingButton; }
    QPushButton* customSettingButton() const { return m_customSettingButton; }
    ZQCompressSettingViewController* compressSettingViewController() const { return m_settingController; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectButton(ZQCompressModelsType type);
    void updateSizeLabelsState();
    void updateSizeLabel(ZQCompressModelsType type, QLabel* label);
    void fitSettingButton();

    std::shared_ptr<ZQCompressSettingModel> m_model;
    ZQCompressModelsType m_selectedType = ZQCompressModelsType::medium;
    CompressButtonClickFlags m_flags;
    bool m_isDisable = false;
    bool m_isShowCompressSize = false;
    std::optional<QString> m_originalFilePath;
    QMap<ZQCompressModelsType, std::optional<int64_t>> m_estimates;
    QMap<ZQCompressModelsType, QRadioButton*> m_radios;
    QMap<ZQCompressModelsType, QLabel*> m_subLabels;
    QMap<ZQCompressModelsType, QLabel*> m_sizeLabels;
    QPushButton* m_settingButton = nullptr;
    QPushButton* m_customSettingButton = nullptr;
    // The settings sheet of the last settingButtonAction; the next one replaces it.
    QPointer<ZQCompressSettingViewController> m_settingController;
    QPointer<QWidget> m_faterWindow;
};
