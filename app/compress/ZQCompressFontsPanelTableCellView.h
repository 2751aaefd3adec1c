/*
 * Declares the settings panel that shows and edits a single flag, fontUnembed, with one check box.
 */
#pragma once

#include "compress/ZQBaseCompressTableCellView.h"

class QCheckBox;
class QLabel;

// The fonts row: whether fonts are unembedded.
class ZQCompressFontsPanelTableCellView : public ZQBaseCompressTableCellView {
    Q_OBJECT
public:
    explicit ZQCompressFontsPanelTableCellView(QWidget* parent = nullptr);

    void setData(const std::shared_ptr<ZQCompressSettingModel>& data) override;
    void reloadData() override;
    void updateUILanguage() override;
    void updateUI() override;
    void fontButtonAction();

    bool isSelect() const { return m_isSelect; }
    QCheckBox* fontButton() const { return m_fontButton; }

private:
    QCheckBox* m_fontButton = nullptr;
    // The value a click inverts; reloadData overwrites it with the stored setting.
    bool m_isSelect = false;
};
