#pragma once

#include "platform/NotificationCenter.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQWatermarkManager.h"

#include <QWidget>

#include <vector>

class ComponentButton;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;

// A grid of the user's templates of one kind: a click chooses one, Create starts a new one, and
// the right-click menu renames, edits, deletes one or removes all. It keeps no copy: every card
// reads the store's list. Every open list of the kind reloads when the store changes.
class ZQMarkTemplateList : public QWidget {
    Q_OBJECT
public:
    QListWidget* collectionView() const { return m_collection; }
    QWidget* emptyView() const { return m_empty; }
    ComponentButton* createButton() const { return m_createButton; }
    QWidget* createBGView() const { return m_createBar; }

    void reloadData();
    void updateSelectedItem();
    // The right-click menu's actions on the template at that row.
    void renameTemplate(int row);
    void editTemplate(int row);
    void confirmDeleteTemplate(int row);
    void confirmDeleteAllTemplates();
    void createClicked();

protected:
    struct Kind {
        QString emptyText;
        QString createTip;
        QString deleteQuestion;
        QString deleteNotification;
        QString deleteAllNotification;
        QString storeNotification;
    };
    ZQMarkTemplateList(const Kind& kind, QWidget* parent);

    virtual int templateCount() const = 0;
    virtual QString templateName(int row) const = 0;
    virtual QString templateTag(int row) const = 0;
    virtual QImage templatePreview(int row) const = 0;
    virtual int selectedRow() const = 0;
    virtual bool hasSelection() const = 0;
    // None for a row outside the list.
    virtual void selectRow(int row) = 0;
    virtual bool renameRow(int row, const QString& name) = 0;
    virtual bool deleteRow(int row) = 0;
    virtual bool deleteAll() = 0;
    virtual void tellSelectionChanged() = 0;
    virtual void tellAdd() = 0;
    virtual void tellEdit(int row) = 0;

    void selectionDidChange();
    void deleteItemNoti(const QString& tag);
    void deleteAllItemsNoti();

private:
    void showContextMenu(const QPoint& at);
    Kind m_kind;
    QStackedWidget* m_stack = nullptr;
    QListWidget* m_collection = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_createBar = nullptr;
    ComponentButton* m_createButton = nullptr;
    bool m_reloading = false;
    std::vector<orlo::ObserverToken> m_observers;
};

class ZQNWatermarkTemplateController;
class ZQNWatermarkTemplateControllerDelegate {
public:
    virtual ~ZQNWatermarkTemplateControllerDelegate() = default;
    virtual void templateControllerDidSelectedChanged(ZQNWatermarkTemplateController*) {}
    virtual void templateControllerDidAddWatermarkData(ZQNWatermarkTemplateController*) {}
    virtual void templateControllerDidEditWatermarkData(ZQNWatermarkTemplateController*, const ZQWatermarkManager::Model&) {}
};

class ZQNWatermarkTemplateController : public ZQMarkTemplateList {
    Q_OBJECT
public:
    explicit ZQNWatermarkTemplateController(QWidget* parent = nullptr);
    ZQWatermarkManager::Model selectedWatermark;
    ZQNWatermarkTemplateControllerDelegate* delegate = nullptr;

protected:
    int templateCount() const override;
    QString templateName(int row) const override;
    QString templateTag(int row) const override;
    QImage templatePreview(int row) const override;
    int selectedRow() const override;
    bool hasSelection() const override { return selectedWatermark != nullptr; }
    void selectRow(int row) override;
    bool renameRow(int row, const QString& name) override;
    bool deleteRow(int row) override;
    bool deleteAll() override;
    void tellSelectionChanged() override;
    void tellAdd() override;
    void tellEdit(int row) override;
};

class ZQBGTemplateController;
class ZQBGTemplateControllerDelegate {
public:
    virtual ~ZQBGTemplateControllerDelegate() = default;
    virtual void templateControllerDidSelectedChanged(ZQBGTemplateController*) {}
    virtual void templateControllerDidAddData(ZQBGTemplateController*) {}
    virtual void templateControllerDidEditData(ZQBGTemplateController*, const ZQBackgroundManager::Model&) {}
};

class ZQBGTemplateController : public ZQMarkTemplateList {
    Q_OBJECT
public:
    explicit ZQBGTemplateController(QWidget* parent = nullptr);
    ZQBackgroundManager::Model selectedBackground;
    ZQBGTemplateControllerDelegate* delegate = nullptr;

protected:
    int templateCount() const override;
    QString templateName(int row) const override;
    QString templateTag(int row) const override;
    QImage templatePreview(int row) const override;
    int selectedRow() const override;
    bool hasSelection() const override { return selectedBackground != nullptr; }
    void selectRow(int row) override;
    bool renameRow(int row, const QString& name) override;
    bool deleteRow(int row) override;
    bool deleteAll() override;
    void tellSelectionChanged() override;
    void tellAdd() override;
    void tellEdit(int row) override;
};
