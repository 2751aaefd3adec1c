#pragma once

#include "compress/ZQCompressSettingCellModel.h"
#include "compress/ZQCompressSettingModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// Base of the panels of the custom settings: a panel shows one row and writes every edit
// straight into the shared settings model, then tells the table through `actionBlock`.
class QLabel;
class QVBoxLayout;

class ZQBaseCompressTableCellView : public QWidget {
    Q_OBJECT
public:
    using ActionBlock = std::function<void(ZQBaseCompressTableCellView*, ZQCompressSettingModel*)>;

    explicit ZQBaseCompressTableCellView(QWidget* parent = nullptr);

    const std::optional<ZQCompressSettingCellModel>& model() const { return m_model; }
    // Stores the row and rebuilds the panel (updateUI).
    void setModel(const std::optional<ZQCompressSettingCellModel>& model);
    ZQCompressSettingModel* data() const { return m_data.get(); }
    // Stores the shared settings and shows them (reloadData).
    virtual void setData(const std::shared_ptr<ZQCompressSettingModel>& data);
    ActionBlock actionBlock;
    // The area a panel fills with the controls it makes.
    QWidget* buttonConetntView() const { return m_buttonConetntView; }

    virtual void reloadData() {}
    virtual void updateUILanguage() {}
    virtual void updateUI() {}

protected:
    void changeEvent(QEvent* event) override;
    void reportChange();
    // The panel's column: its bold title first.
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_titleLabel = nullptr;

    std::optional<ZQCompressSettingCellModel> m_model;
    std::shared_ptr<ZQCompressSettingModel> m_data;
    QWidget* m_buttonConetntView = nullptr;
};
