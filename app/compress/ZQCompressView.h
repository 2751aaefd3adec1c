#pragma once

#include "compress/ZQCompressContentView.h"
#include "compress/ZQCompressSettingModel.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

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

    static QString fileSizeString(double bytes) { return ZQCompressContentView::fileSizeString(bytes); }

    std::function<void(ZQCompressView*)> cancelAction;
    std::function<void(ZQCompressView*, const ZQCompressSettingModel&)> compressAction;
    // A level was chosen (or restored): the owner prepares its trial copy. A first choice of a
    // level that was tried before comes after its settings changed: the copy made before is stale.
    std::function<void(ZQCompressView*, const ZQCompressSettingModel&, bool firstChoice)> compressSelectAction;

    const ZQCompressSettingModel& model() const { return *m_contentView->model(); }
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

    ZQCompressContentView* contentView() const { return m_contentView; }
    QRadioButton* levelButton(ZQCompressModelsType level) const { return m_contentView->radio(level); }
    QLabel* sizeLabel(ZQCompressModelsType level) const { return m_contentView->sizeLabel(level); }
    QLabel* fileSizeLabel() const { return m_sizeLabel; }
    QPushButton* compressButton() const { return m_compressButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::optional<QString> m_documentURL;
    QLabel* m_compressTitleLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_modesLabel = nullptr;
    ZQCompressContentView* m_contentView = nullptr;
    QPushButton* m_compressButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
