#pragma once

#include <QListView>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolButton;

// The header row of a section: title, count, an expand button whose image follows `isExpand`,
// and a line under it. The owning list sets the texts and the click callback each time it hands
// the cell out and decides the expanded state itself.
class ZQSectionCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kExpandImage = "ZQImageNameBotaNoteExpand";
    static constexpr const char* kCollapsedImage = "ZQImageNameBotaNoteNoExpand";

    explicit ZQSectionCellView(QWidget* parent = nullptr);

    QLabel* titleLabel = nullptr;
    QLabel* countLabel = nullptr;
    QToolButton* expandButton = nullptr;
    QWidget* bottomLine = nullptr;
    std::function<void(int code, const QVariantList& values)> itemClick;

    bool isExpand() const { return m_isExpand; }
    void setIsExpand(bool expand);
    // The name of the image the button shows now.
    QString expandImageName() const;
    void expandAction();
    void setBottomLineColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_isExpand = false;
    QString m_imageName;
};

class ZQCollectionViewDelegate {
public:
    virtual ~ZQCollectionViewDelegate() = default;
    // The menu for a right click at the point (window coordinates); null for none.
    virtual QMenu* menuAt(const QPoint& windowPoint) = 0;
};

// A collection view whose context menu may come from an object of its own, and which forgets
// its selection when a right click lands where no item is shown.
class ZQAnnotationCollectionView : public QListView {
    Q_OBJECT
public:
    explicit ZQAnnotationCollectionView(QWidget* parent = nullptr);
    std::shared_ptr<ZQCollectionViewDelegate> objectDelegate;
    // What the last right click gives: the delegate's menu, else the standard one (none here).
    QMenu* menuForEvent(const QPoint& viewportPoint);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The collection item adds nothing; the list's items are its model's.
