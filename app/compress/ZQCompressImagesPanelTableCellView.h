#pragma once

#include "compress/ZQBaseCompressTableCellView.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The images row: the resolution above which an image is recompressed, the resolution it is
// brought down to, and the image quality. Out-of-range resolutions are forced into range, with
// a limit line under the field, before they are stored.
class ZQCompressImagesPanelTableCellView : public ZQBaseCompressTableCellView {
    Q_OBJECT
public:
    static constexpr int kMinimumPpi = 100;
    static constexpr int kMaximumPpi = 3600;

    explicit ZQCompressImagesPanelTableCellView(QWidget* parent = nullptr);

    // The width the row needs, reported after each relayout of its texts.
    std::function<void(int width)> frameChangeAction;

    void reloadData() override;
    void updateUILanguage() override;
    void updateUI() override;

    // Ends the editing of either resolution field: checks both, then stores them.
    void componentInputDidEndEditing(QLineEdit* input);
    void qualityChosen(int index);

    QLineEdit* imageTextField() const { return m_imageTextField; }
    QLineEdit* imageAboveTextField() const { return m_imageAboveTextField; }
    QComboBox* qualityCombox() const { return m_qualityCombox; }
    QLabel* imagePPIAlertLabel() const { return m_imagePPIAlertLabel; }
    QLabel* imageAbovePPIAlertLabel() const { return m_imageAbovePPIAlertLabel; }

private:
    QLabel* m_imageLabel = nullptr;
    QLineEdit* m_imageTextField = nullptr;
    QLabel* m_imagePPILabel = nullptr;
    QLabel* m_imageAboveLabel = nullptr;
    QLineEdit* m_imageAboveTextField = nullptr;
    QLabel* m_imageAbovePPILabel = nullptr;
    QLabel* m_qualityLabel = nullptr;
    QComboBox* m_qualityCombox = nullptr;
    QLabel* m_imagePPIAlertLabel = nullptr;
    QLabel* m_imageAbovePPIAlertLabel = nullptr;
};
