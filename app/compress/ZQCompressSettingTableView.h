#pragma once

#include "compress/ZQCompressSettingCellModel.h"
#include "compress/ZQCompressSettingModel.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;
class ZQBaseCompressTableCellView;

// The rows of the custom settings, one panel each, in a scrolling column. Every panel edits the
// one shared settings model; each edit is reported through `valueChangeAction`.
class ZQCompressSettingTableView : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompressSettingTableView(QWidget* parent = nullptr);

    std::function<void(ZQCompressSettingTableView*, ZQCompressSettingModel*)> valueChangeAction;
    // The images row needs a wider sheet (only widths above the widest seen so far).
    std::function<void(int width)> frameChangeAction;

    const std::shared_ptr<ZQCompressSettingModel>& model() const { return m_model; }
    void setModel(const std::shared_ptr<ZQCompressSettingModel>& model);
    const QList<ZQCompressSettingCellModel>& datas() const { return m_datas; }
    // Rebuilds the rows and their panels.
    void reloadData();
    int maxCellWidth() const { return m_maxCellWidth; }
    ZQBaseCompressTableCellView* cell(int row) const { return m_cells.value(row); }

private:
    std::shared_ptr<ZQCompressSettingModel> m_model;
    QList<ZQCompressSettingCellModel> m_datas;
    QList<ZQBaseCompressTableCellView*> m_cells;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    int m_maxCellWidth = 500;
};
