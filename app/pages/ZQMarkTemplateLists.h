#pragma once

#include "cards/ComponentCardWatermark.h"
#include "platform/NotificationCenter.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQWatermarkManager.h"

#include <QWidget>

#include <algorithm>
#include <vector>

class ComponentButton;
class ComponentEmpty;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;

// A grid of the user's templates of one kind: a click chooses one, Create starts a new one, and
// the right-click menu renames, edits, deletes one or removes all. It keeps no copy: every card
// reads the store's list. Every open list of the kind reloads when the store changes.
class ZQMarkTemplateList : public QWidget, public ComponentCardWatermarkDelegate {
    Q_OBJECT
public:
    QListWidget* collectionView() const { return m_collection; }
    ComponentEmpty* emptyView() const { return m_empty; }
    // The card of the template at that row; null for text cards and rows outside the list.
    ComponentCardWatermark* card(int row) const;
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

    // The card's edit and delete buttons.
    void componentSliderDidEdit(ComponentCardWatermark* card) override;
    void componentSliderDidDelete(ComponentCardWatermark* card) override;

protected:
    struct Kind {
        QString emptyText;
        QString createTip;
        QString deleteQuestion;
        QString deleteNotification;
        QString deleteAllNotification;
        QString storeNotification;
        // The template's picture fills the card instead of standing on its plain background.
        bool previewFillsCard = false;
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
    // Cards drawn as widgets of their own height, one under the other, instead of pictures.
    void useTextCards();
    virtual QWidget* makeCard(int /*row*/) { return nullptr; }
    virtual QSize cardSize(int row) const;

private:
    void showContextMenu(const QPoint& at);
    ComponentCardWatermark* makePictureCard(int row);
    int rowOfCard(const ComponentCardWatermark* card) const;
    // The chosen card pressed, the others not.
    void showCardStates();
    Kind m_kind;
    QStackedWidget* m_stack = nullptr;
    QListWidget* m_collection = nullptr;
    ComponentEmpty* m_empty = nullptr;
    QWidget* m_createBar = nullptr;
    ComponentButton* m_createButton = nullptr;
    bool m_reloading = false;
    bool m_textCards = false;
    std::vector<orlo::ObserverToken> m_observers;
};

// The list's reading and writing of one kind's store, through the kind's traits.
template <class Traits>
class ZQMarkTemplateListOf : public ZQMarkTemplateList {
public:
    using Model = typename Traits::Model;
    Model selected;

protected:
    using ZQMarkTemplateList::ZQMarkTemplateList;
    static const std::vector<Model>& items() { return Traits::store().items(); }
    static Model at(int row) { return row >= 0 && row < int(items().size()) ? items()[size_t(row)] : nullptr; }

    int templateCount() const override { return int(items().size()); }
    QString templateName(int row) const override { return at(row) ? Traits::name(*at(row)) : QString(); }
    QString templateTag(int row) const override { return at(row) ? Traits::tag(*at(row)) : QString(); }
    QImage templatePreview(int row) const override { return at(row) ? Traits::preview(*at(row)) : QImage(); }
    int selectedRow() const override
    {
        const auto found = std::find(items().begin(), items().end(), selected);
        return selected && found != items().end() ? int(found - items().begin()) : -1;
    }
    bool hasSelection() const override { return selected != nullptr; }
    void selectRow(int row) override { selected = at(row); }
    bool renameRow(int row, const QString& name) override
    {
        const Model model = at(row);
        if (!model)
            return false;
        const QString before = Traits::name(*model);
        Traits::name(*model) = name;
        if (Traits::store().updateTemplate(model))
            return true;
        Traits::name(*model) = before;
        return false;
    }
    bool deleteRow(int row) override { return at(row) && Traits::store().deleteTemplate(at(row)); }
    bool deleteAll() override { return Traits::store().deleteAllTemplates(); }
};

struct ZQWatermarkListTraits {
    using Model = ZQWatermarkManager::Model;
    struct Store {
        const std::vector<Model>& items() const { return ZQWatermarkManager::manager().watermarks(); }
        bool updateTemplate(const Model& m) const { return ZQWatermarkManager::manager().updateTemplate(m); }
        bool deleteTemplate(const Model& m) const { return ZQWatermarkManager::manager().deleteTemplate(m); }
        bool deleteAllTemplates() const { return ZQWatermarkManager::manager().deleteAllTemplates(); }
    };
    static Store store() { return {}; }
    static QString& name(ZQWatermarkModel& m) { return m.watermarkName; }
    static QString tag(const ZQWatermarkModel& m) { return m.tag; }
    static QImage preview(const ZQWatermarkModel& m) { return ZQWatermarkManager::previewImage(m); }
};

struct ZQBackgroundListTraits {
    using Model = ZQBackgroundManager::Model;
    struct Store {
        const std::vector<Model>& items() const { return ZQBackgroundManager::manager().datas(); }
        bool updateTemplate(const Model& m) const { return ZQBackgroundManager::manager().updateTemplate(m); }
        bool deleteTemplate(const Model& m) const { return ZQBackgroundManager::manager().deleteTemplate(m); }
        bool deleteAllTemplates() const { return ZQBackgroundManager::manager().deleteAllTemplates(); }
    };
    static Store store() { return {}; }
    static QString& name(ZQBackgroundModel& m) { return m.name; }
    static QString tag(const ZQBackgroundModel& m) { return m.backgroundID; }
    static QImage preview(const ZQBackgroundModel& m) { return m.drawImageWithRect(); }
};

class ZQNWatermarkTemplateController;
class ZQNWatermarkTemplateControllerDelegate {
public:
    virtual ~ZQNWatermarkTemplateControllerDelegate() = default;
    virtual void templateControllerDidSelectedChanged(ZQNWatermarkTemplateController*) {}
    virtual void templateControllerDidAddWatermarkData(ZQNWatermarkTemplateController*) {}
    virtual void templateControllerDidEditWatermarkData(ZQNWatermarkTemplateController*, const ZQWatermarkManager::Model&) {}
};

// The watermark templates; the owner hears of a selection after the event that made it.
class ZQNWatermarkTemplateController : public ZQMarkTemplateListOf<ZQWatermarkListTraits> {
    Q_OBJECT
public:
    explicit ZQNWatermarkTemplateController(QWidget* parent = nullptr);
    ZQWatermarkManager::Model& selectedWatermark = selected;
    ZQNWatermarkTemplateControllerDelegate* delegate = nullptr;

protected:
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

// The background templates; the owner hears of a selection at once.
class ZQBGTemplateController : public ZQMarkTemplateListOf<ZQBackgroundListTraits> {
    Q_OBJECT
public:
    explicit ZQBGTemplateController(QWidget* parent = nullptr);
    ZQBackgroundManager::Model& selectedBackground = selected;
    ZQBGTemplateControllerDelegate* delegate = nullptr;

protected:
    void tellSelectionChanged() override;
    void tellAdd() override;
    void tellEdit(int row) override;
};
