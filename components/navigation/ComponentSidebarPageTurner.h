#pragma once

#include "ComponentSideBarItem.h"
#include "base/ComponentNumberFormatter.h"
#include "controls/ComponentButton.h"
#include "inputs/ComponentDividerProperty.h"
#include "inputs/ComponentInput.h"

#include <QHash>

class ComponentDivider;
class ComponentSidebarPageTurner;

class ComponentSidebarPageTurnerProperty {
public:
    ComponentSidebarPageTurnerProperty(qint64 currentIndex, qint64 totalCount, bool firstPage_show, bool lastPage_show,
                                       bool previous_show, bool next_show);

    // The page shown, counted from 1; not checked against the page count.
    qint64 currentIndex;
    qint64 totalCount;
    bool firstPage_show;
    bool lastPage_show;
    bool previous_show;
    bool next_show;
    std::shared_ptr<SidebarItemPropertyInfo> propertyInfo;
};

// Every callback is optional.
class ComponentSidebarDelegate {
public:
    virtual ~ComponentSidebarDelegate() = default;
    virtual void componentSidebarPageTurnerDidValueChangedWithPageTurner(ComponentSidebarPageTurner*) {}
    virtual void componentSidebarPageTurnerDidPageChangedWithButtonClickedWithPageTurner(ComponentSidebarPageTurner*,
                                                                                         ComponentButtonProperty*)
    {
    }
    virtual void componentSidebarPageTurnerDidPreviousButtonClickedWithPageTurner(ComponentSidebarPageTurner*) {}
    virtual void componentSidebarPageTurnerDidNextButtonClickedWithPageTurner(ComponentSidebarPageTurner*) {}
};

// The page strip of the document's left side bar: a page field over the page count, buttons
// for the previous, next, first and last page, and under a divider a previous and next pair
// whose meaning is the owner's. Hidden buttons close up by four vertical constants.
class ComponentSidebarPageTurner : public ComponentBaseXibView, public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit ComponentSidebarPageTurner(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    ComponentInput* inputView = nullptr;
    ComponentTextLabel* totalCountLabel = nullptr;
    ComponentButton* previousPageButton = nullptr;
    ComponentButton* nextPageButton = nullptr;
    ComponentButton* firstPageButton = nullptr;
    ComponentButton* lastPageButton = nullptr;
    ComponentDivider* sepDivider = nullptr;
    ComponentButton* previousButton = nullptr;
    ComponentButton* nextButton = nullptr;
    // Distances of the vertical arrangement: the next-page button from the bottom of the page
    // group, the previous button and the next button from the top of the lower group, and the
    // divider from the last page button's place.
    qreal nextPageBottomConst = 12;
    qreal previouseTopConst = 16;
    qreal nextButtonTopConst = 16;
    qreal dividerTopConst = 8;

    std::shared_ptr<ComponentInputProperty> inputProperty;
    std::shared_ptr<ComponentButtonProperty> previousPageProperty;
    std::shared_ptr<ComponentButtonProperty> nextPageProperty;
    std::shared_ptr<ComponentButtonProperty> firstPageProperty;
    std::shared_ptr<ComponentButtonProperty> lastPageProperty;
    std::shared_ptr<ComponentDividerProperty> sepDividerProperty;
    std::shared_ptr<ComponentButtonProperty> previousProperty;
    std::shared_ptr<ComponentButtonProperty> nextProperty;
    // Held weakly; an object that is also a ComponentSidebarDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentSidebarPageTurnerProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentSidebarPageTurnerProperty> properties);
    void uiThemeChanged() override;
    void reloadData();

    // Tool tips by key: "previousPageKey", "nextPageKey", "firstPageKey", "lastPageKey",
    // "previousKey", "nextKey". A key that is absent leaves its button's tool tip.
    QHash<QString, QString> tooltipDict() const { return m_tooltipDict; }
    void setTooltipDict(const QHash<QString, QString>& tips);

    void beginEditing();
    // Lowers the field's point size one at a time until its text fits.
    static void adjustFontSize(ComponentTextLabel* field);

    void buttonClicked(ComponentButton* sender);
    void previousButtonClicked(ComponentButton* sender);
    void nextButtonClicked(ComponentButton* sender);
    // The page typed is gone to when the field's editing ends. Left without Return and showing
    // the page it showed, the field moves nothing: a click elsewhere does not take the view
    // back to the top of its page.
    void componentInputDidEndEditing(ComponentInput* inputView) override;
    void componentInputEnterButtonClicked(ComponentInput* inputView) override;

    const ComponentNumberFormatter& formatter() const { return m_formatter; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void refreshUI();
    void placeParts();
    ComponentSidebarDelegate* turnerDelegate() const;

    std::shared_ptr<ComponentSidebarPageTurnerProperty> m_properties;
    ComponentNumberFormatter m_formatter;
    QHash<QString, QString> m_tooltipDict;
    bool m_entryConfirmed = false;  // Return ended the field's editing
};
