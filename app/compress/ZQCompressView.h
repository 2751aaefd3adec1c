#pragma once

#include "compress/ZQCompressSettingModel.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// The compression window's content: the document (name, size), the levels with the estimated
// size of each level tried, and Compress and Cancel. It compresses nothing itself: it reports
// the choices to its owner and remembers the level last used.
class ZQCompressView : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompressView(QWidget* parent = nullptr);

    // "%0.1f K", "M" or "G" of a byte count, the number in the user's locale.
    static QString fileSizeString(double bytes);

    std::function<void(ZQCompressView*)> cancelAction;
    std::function<void(ZQCompressView*, const ZQCompressSettingModel&)> compressAction;
    // A level was chosen (or restored): the owner prepares its trial copy.
    std::function<void(ZQCompressView*, const ZQCompressSettingModel&)> compressSelectAction;

    const ZQCompressSettingModel& model() const { return *m_model; }
    std::optional<QString> documentURL() const { return m_documentURL; }
    void setDocumentURL(const std::optional<QString>& url);
    // The estimate of a level: the size of its finished trial copy, none while there is none.
    void setEstimatedSize(ZQCompressModelsType level, std::optional<int64_t> bytes);
    void reloadData();
    void selectLevel(ZQCompressModelsType level);
    // The level whose button is on (the stored custom settings may name another preset).
    ZQCompressModelsType selectedLevel() const;

    void updateUILanguage();
    void compressButtonAction();
    void cancelButtonAction();

    QRadioButton* levelButton(ZQCompressModelsType level) const { return m_levels.value(level); }
    QLabel* sizeLabel(ZQCompressModelsType level) const { return m_sizes.value(level); }
    QLabel* fileSizeLabel() const { return m_sizeLabel; }
    QPushButton* compressButton() const { return m_compressButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<ZQCompressSettingModel> m_model;
    std::optional<QString> m_documentURL;
    QLabel* m_compressTitleLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_modesLabel = nullptr;
    QButtonGroup* m_group = nullptr;
    QMap<ZQCompressModelsType, QRadioButton*> m_levels;
    QMap<ZQCompressModelsType, QLabel*> m_sizes;
    QPushButton* m_compressButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
