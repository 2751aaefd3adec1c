#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ComponentButton;
class ComponentCardFile;
class ComponentCardFileProperty;
class ComponentEmpty;
class ZQHistoryFileItem;

// The owner of the recent entries' items: clicks and the more button. Every answer is optional.
class ZQHistoryFileItemDelegate {
public:
    virtual ~ZQHistoryFileItemDelegate() = default;
    // A press of the left button (selection), with the keys held.
    virtual void historyFileItemPressed(ZQHistoryFileItem*, Qt::KeyboardModifiers) {}
    virtual void historyFileItemDidDoubleClicked(ZQHistoryFileItem*) {}
    virtual void historyFileListItemDidClickedMore(ZQHistoryFileItem*) {}
};

// One recent file or folder of the home screen. It shows the entry as a file or as a folder by
// the current source, reads its texts once per reloadData() and asks the picture store for a
// file's first page.
class ZQHistoryFileItem : public QWidget {
    Q_OBJECT
public:
    std::optional<QString> fileURL;
    int index = -1;
    ZQHistoryFileItemDelegate* delegate = nullptr;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    virtual void reloadData() = 0;
    // The view the more-menu is placed against.
    virtual QWidget* anchorView() { return this; }

protected:
    explicit ZQHistoryFileItem(QWidget* parent) : QWidget(parent) {}
    virtual void selectionChanged() = 0;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_selected = false;
};

// A card with a large picture: 172 × 248 for a file, 172 × 186 for a folder.
class ZQHistoryFileThumbItem : public ZQHistoryFileItem {
    Q_OBJECT
public:
    explicit ZQHistoryFileThumbItem(QWidget* parent = nullptr);
    ComponentCardFile* cardFileItem = nullptr;
    void reloadData() override;

    // The picture's size in the card: the box of 126 × 168 with the picture's proportions.
    static QSizeF iconSizeFor(const QSize& picture);

protected:
    void selectionChanged() override { reloadData(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCard(const std::shared_ptr<ComponentCardFileProperty>& record);
};

// A row: picture, name, date and size for a file; folder picture and path for a folder.
class ZQHistoryFileListItem : public ZQHistoryFileItem {
    Q_OBJECT
public:
    explicit ZQHistoryFileListItem(QWidget* parent = nullptr);
    QWidget* contendBox = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* dateLabel = nullptr;
    QLabel* sizeLabel = nullptr;
    QLabel* folderInfoLbl = nullptr;
    ComponentButton* moreButton = nullptr;
    bool isMouseEnter = false;
    qreal selectedRadius = 6;

    void reloadData() override;
    void updateBackground();
    void updateUI();
    QWidget* anchorView() override;
    QColor fillColor() const { return m_fill; }

protected:
    void selectionChanged() override { updateBackground(); }
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_fill;
};

// What the recent section shows when its list is empty; "Browse" only for folders.
class ZQHistoryEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit ZQHistoryEmptyView(QWidget* parent = nullptr);
    ComponentEmpty* emptyView = nullptr;
    ComponentButton* browseButton = nullptr;
    // The vertical offset of the picture from the centre.
    qreal emptyCenterY = 0;
    void updateEmpty();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
