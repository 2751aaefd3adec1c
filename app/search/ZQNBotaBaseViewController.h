#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QPointer>
#include <QWidget>

class ComponentButton;
class ComponentGroup;
class ZQNBotaHeaderSearchView;

// The common base of the sidebar panes that carry a search header (bookmarks, outline, search):
// the header and the title row's small search button, each made on first use, the pop-up of
// search options a pane opens, and the header's theme colours. The panes build their title row,
// fill the pop-up and decide what their search mode shows.
//
// The panes are widgets themselves, so the base is one too: a pane calls viewDidLoad() at the end
// of its constructor, which colours and titles it once and then again on every appearance or
// language change.
class ZQNBotaBaseViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQNBotaBaseViewController(QWidget* parent = nullptr);
    ~ZQNBotaBaseViewController() override;

    // A text-gray, 2XS, icon-only button; the pane gives it its image and tool tip.
    ComponentButton* searchButton_();
    // The search header, a hidden child of the pane until the pane places and shows it.
    ZQNBotaHeaderSearchView* headerSearchView_();
    bool hasHeaderSearchView() const { return !m_headerSearchView.isNull(); }

    // The options pop-up and the view it was last opened from; the pane makes and replaces them.
    ComponentGroup* searchGroupView = nullptr;
    QPointer<ComponentButton> searchGroupTarget;

    // Colours the header: "colorBg/layout-middle" behind it, "colorPrimary/border1" for its
    // bottom line. Called off the GUI thread it queues itself there and returns.
    virtual void updateUIThemeColor();
    virtual void updateUILanguage() {}
    virtual void enterSearchMode() {}
    virtual void exitSearchMode() {}

protected:
    void viewDidLoad();

private:
    QPointer<ComponentButton> m_searchButton;
    QPointer<ZQNBotaHeaderSearchView> m_headerSearchView;
    ZQAppearanceHooks m_hooks;
};
