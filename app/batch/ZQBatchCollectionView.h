#pragma once

// The batch window's tool column: one entry per batch tool, 32 points high and as wide as the
// column, 16 points apart. The shown tool is marked; a pick tells the delegate, unless a run has
// the column disabled. GUI thread.

#include "batch/ZQBatchCollectionViewType.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;
class ZQBatchCollectionView;
class ZQBatchCollectionViewItem;

class ZQBatchCollectionViewDelegate {
public:
    virtual ~ZQBatchCollectionViewDelegate() = default;
    virtual void didSelectWithIndex(int index, const std::shared_ptr<ZQBatchCollectionViewModel>& data) = 0;
};

// One entry: the tool's picture and its translated title, drawn by its state.
class ZQBatchCollectionViewItem : public QWidget {
public:
    explicit ZQBatchCollectionViewItem(QWidget* parent = nullptr);
    std::shared_ptr<ZQBatchCollectionViewModel> model;
    void refresh();
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hover = false;
};

class ZQBatchCollectionView : public QWidget, public ZQBatchCollectionViewPrensenterDelegate {
public:
    static constexpr int kItemHeight = 32;
    static constexpr int kLineSpacing = 16;

    explicit ZQBatchCollectionView(QWidget* parent = nullptr);

    ZQBatchCollectionViewDelegate* delegate = nullptr;
    QList<std::shared_ptr<ZQBatchCollectionViewModel>> data;

    void setInputType(ZQBatchCollectionViewType type);
    void setIsDisable(bool disable);
    bool isDisable() const { return m_disable; }
    // What a click on the entry at `index` does.
    void pick(int index);
    void reloadData();
    void updateUIThemeColor();
    QList<ZQBatchCollectionViewItem*> items() const { return m_items; }

    void showDataWithPresenter(ZQBatchCollectionViewPrensenter* presenter,
                               const QList<std::shared_ptr<ZQBatchCollectionViewModel>>& entries) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZQBatchCollectionViewPrensenter m_presenter;
    QVBoxLayout* m_layout = nullptr;
    QList<ZQBatchCollectionViewItem*> m_items;
    bool m_disable = false;
};
