#pragma once

#include "search/ZQNSearchHanddler.h"

#include "navigation/ComponentTabs.h"
#include "widgets/base/BaseXibView.h"

#include <QVariantList>

#include <functional>
#include <memory>

class ComponentButton;

// The keys of a main-menu command ("menuItemAction_performFindPanelAction:", tag 1) as this
// desktop writes them, in parentheses; empty when the menu gives it none.
QString ZQSearchShortcutText(const char* action, int tag);

// The find window's title bar: Search and Replace tabs, a close button (code 1) and a button
// that moves the search into the sidebar (code 2). A chosen tab sends 3 (Search) or 4 (Replace),
// also when it was already chosen. `type` is the mode the tabs show.
class ZQNSearchReplaceTitleBarView : public BaseXibView, public ComponentTabsDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    ComponentButton* closeButton = nullptr;
    ComponentButton* switchButton = nullptr;
    ComponentTabs* typeTabs = nullptr;
    ZQNBotaSearchType type = ZQNBotaSearchType::search;
    std::shared_ptr<ComponentTabsProperty> searchTabProperty;
    std::shared_ptr<ComponentTabsProperty> replaceTabProperty;
    std::function<void(int code, const QVariantList& values)> itemClick;

    void setup() override;
    void updateUI() { configure(); }
    void configure();
    void reloadData();
    void updateUILanguage() override;
    void closeAction() { send(1); }
    void switchAction() { send(2); }
    void componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> chosen) override;

protected:
    friend class BaseXibView;
    explicit ZQNSearchReplaceTitleBarView(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void send(int code);
};
