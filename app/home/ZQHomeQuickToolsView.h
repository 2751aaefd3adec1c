#pragma once

#include "cards/ComponentCardPDFTool.h"
#include "menus/ComponentGroup.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QLabel>
#include <QList>
#include <QWidget>

class ComponentButton;
class ComponentTag;
class ZQHomeQuickToolsView;

// A tool card of the home screen: on the raised layer's colour, which is white in the light look
// and grey in the dark one, so that the dark look's light texts stay readable.
class ZQHomeToolCard : public ComponentCardPDFTool {
    Q_OBJECT
public:
    using ComponentCardPDFTool::ComponentCardPDFTool;
    void configProperty(bool updateWidth) override;
};

// Told of the panel's clicks; every answer is optional.
class ZQHomeQuickToolsViewDelegate {
public:
    virtual ~ZQHomeQuickToolsViewDelegate() = default;
    virtual void homeQuickToolsViewDidItemClicked(ZQHomeQuickToolsView*, int) {}
    virtual void homeQuickToolsViewDidManageTools(ZQHomeQuickToolsView*) {}
    virtual void homeQuickToolsViewDidCollapseStateChanged(ZQHomeQuickToolsView*) {}
};

// The quick tools at the head of the home screen's right side: the title, the settings and
// collapse buttons and up to eight tool cards in two rows of four, as many columns as fit.
class ZQHomeQuickToolsView : public QWidget, public ComponentCardPDFToolDelegate, public ComponentGroupDelegate {
    Q_OBJECT
public:
    static constexpr int kCards = 8;
    explicit ZQHomeQuickToolsView(QWidget* parent = nullptr);
    ~ZQHomeQuickToolsView() override;

    QLabel* titleLabel = nullptr;
    ComponentButton* moreButton = nullptr;
    ComponentButton* collapseButton = nullptr;
    QWidget* itemsContendView = nullptr;
    QList<ComponentCardPDFTool*> cards;
    QList<ComponentTag*> newTags;
    qreal itemWidthConst = 168;
    qreal itemHeightConst = 88;
    ComponentGroup* groupView = nullptr;
    const QStringList itemIdentifys{QStringLiteral("CollapseToolsID"), QStringLiteral("ManageToolsID")};
    ZQHomeQuickToolsViewDelegate* delegate = nullptr;

    void setupUI();
    void refreshUI();
    void reloadData();
    void moreButtonClicked();
    void collapseButtonClicked();
    void showThumbRightMenuWithPoint(QPoint point);
    // The two menu entries, by position.
    QList<std::shared_ptr<ComponentMenuitemProperty>> menuItems() const;
    // The height the panel asks for with the current list and state.
    int preferredHeight() const;

    void componentCardPDFToolDidClicked(ComponentCardPDFTool* card) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layoutCards();
    // Which cards show a tool of the shown list.
    QList<bool> m_cardHasTool;
    ZQAppearanceHooks m_hooks;
};
