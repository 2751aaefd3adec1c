#pragma once

#include "widgets/base/BaseXibView.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class ZQWhatsNewModel;

// One picture of the carousel with its caption.
class ZQWhatsNewRightCollectionItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQWhatsNewRightCollectionItem(QWidget* parent = nullptr);

    QPointer<QLabel> iconImageView;
    QLabel* titleLabel = nullptr;

    void updateViewColor();
};

// The carousel's page dots: the selected one white, the others white at 0.4.
class ZQWhatsNewIndicatorView : public BaseXibView {
    Q_OBJECT
public:
    QList<QAbstractButton*> indicators;
    std::function<void(int index)> didSelectAction;

    int indicatorCount() const { return m_indicatorCount; }
    void setIndicatorCount(int count);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    void setup() override;
    void loadNibContentView() override;
    void rebuildIndicators();
    void indicatorClicked(QAbstractButton* sender);

protected:
    explicit ZQWhatsNewIndicatorView(QWidget* parent = nullptr);
    friend class BaseXibView;
    void paintEvent(QPaintEvent* event) override;

private:
    void recolour();
    int m_indicatorCount = 0;
    int m_selectedIndex = 0;
};

// The what's-new window's right column: the selected page's pictures one at a time, each 600
// points wide. It advances every 3 seconds while the pointer is outside it, snaps to a whole
// picture 0.25 s after a scroll stops, and shows its dots for pages of several pictures.
class ZQWhatsNewRightView : public BaseXibView {
    Q_OBJECT
public:
    static constexpr int kItemSize = 600;
    static constexpr int kAdvanceMilliseconds = 3000;
    static constexpr int kSnapDelayMilliseconds = 250;

    QPointer<QScrollArea> scrollView;
    QPointer<QWidget> collectionView;
    QPointer<ZQWhatsNewIndicatorView> indicatorView;
    // The dots view's width (the constant of its constraint).
    int indicatorViewWidthConstraint = 0;
    QPointer<QTimer> timer;
    // The pointer tracking over the carousel: what pauses the advance.
    bool area = false;
    int currentIndex = 0;

    std::shared_ptr<ZQWhatsNewModel> model() const { return m_model; }
    void setModel(std::shared_ptr<ZQWhatsNewModel> model);

    void setup() override;
    void updateUIThemeColor() override;
    void loadNibContentView() override;
    void reloadData();
    void startTimer();
    void scrollToNext();
    void scrollToItem(int index);
    void scrollFinishEvent();
    void updateTrackingAreas();
    void clearTimer();
    void clearArea();
    QList<ZQWhatsNewRightCollectionItem*> items() const;
    // Whether a snap is waiting for the scroll to settle.
    bool isSnapPending() const { return m_snap.isActive(); }

    ~ZQWhatsNewRightView() override;

protected:
    explicit ZQWhatsNewRightView(QWidget* parent = nullptr);
    friend class BaseXibView;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void boundsDidChange();
    std::shared_ptr<ZQWhatsNewModel> m_model;
    QHBoxLayout* m_items = nullptr;
    QTimer m_snap;
};
