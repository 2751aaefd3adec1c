#pragma once

#include "selects/ComponentDropdownTool.h"
#include "selects/ComponentSelect.h"
#include "toolbar/ZQPDFToolbarManager.h"

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class ComponentButton;
class TPDFListView;
class ZQPDFSecToolbarController;

// Held weakly by the secondary toolbar; every method has the answer of an absent delegate.
class ZQPDFSecToolbarControllerDelegate {
public:
    virtual ~ZQPDFSecToolbarControllerDelegate() = default;
    virtual bool zqPDFSecToolbarControllerDidItemClickedEnable(ZQPDFSecToolbarController*, const ZQToolbarItem&)
    {
        return true;
    }
    virtual void zqPDFSecToolbarControllerDidItemClicked(ZQPDFSecToolbarController*, const ZQToolbarItem&) {}
    virtual void zqPDFSecToolbarControllerDidSelectTextDidBeginEditing(ZQPDFSecToolbarController*, QObject*) {}
    virtual void zqPDFSecToolbarControllerDidSelectTextDidChange(ZQPDFSecToolbarController*, QObject*) {}
    virtual void zqPDFSecToolbarControllerDidSelectTextDidEndEditing(ZQPDFSecToolbarController*, QObject*) {}
};

// The row of the current mode's tools under the main toolbar: the tools centred, what does not
// fit behind a more drop-down, and a right row of its own (the page-edit zoom buttons).
class ZQPDFSecToolbarController : public QObject,
                                  public ComponentDropdownToolDelegate,
                                  public ComponentSelectDelegate {
    Q_OBJECT
public:
    static constexpr qreal kItemHeight = 28;
    static constexpr qreal kItemSpacing = 12;
    static constexpr int kMoreMenuDelayMs = 350;
    static constexpr qreal kSelectWidth = 144;

    ZQPDFSecToolbarController();
    ~ZQPDFSecToolbarController() override;

    QWidget* view() const { return m_view.data(); }
    QWidget* infoContendView() const { return m_infoContendView; }
    QWidget* rightContendView() const { return m_rightContendView; }
    QWidget* moreToolsBGView() const { return m_moreToolsBGView; }
    ComponentDropdownTool* moreToolsView() const { return m_moreToolsView; }

    // Held weakly; an object that is also a ZQPDFSecToolbarControllerDelegate.
    QPointer<QObject> delegate;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    std::shared_ptr<ZQPDFToolbarManager> toolbarManager;
    QPointer<TPDFListView> pdfView;

    const ZQToolbarItems& propertys() const { return m_propertys; }
    const ZQToolbarItems& rightPropertys() const { return m_rightPropertys; }
    void updatePropertys(const ZQToolbarItems& items);
    void updateRightPropertys(const ZQToolbarItems& items);

    void reloadItemViews();
    void reloadRightItemViews();
    void relayoutItemViews();
    void layoutItems();
    void refreshSelectedItem();
    void refreshRightItems();
    void refreshContinueItem(const QString& identifier);
    // Why the item of that identifier is off, in English, shown in the chosen language as its
    // tooltip while it is disabled; empty for no reason. The row's next relayout shows it.
    void setDisabledReason(const QString& identifier, const QString& reason);
    QString disabledReason(const QString& identifier) const { return m_disabledReasons.value(identifier); }
    // Retitles every item in the chosen language and gives the buttons their tooltips, then
    // re-places the row.
    void updateUILanguage();
    // The strip and the more button's backing take the toolbar's fill.
    void updateUIThemeColor();
    // The tooltip a left button gets from the language refresh; none leaves it as it is.
    static std::optional<QString> itemTooltip(const ZQToolbarItem& item, bool notesHidden);
    // The usage event of a picked item: its key and value, or none when it records nothing.
    static std::optional<std::pair<QString, QString>> itemEvent(const QString& identifier, bool notesHidden);
    void trackItemEvent(const QString& identifier) const;

    // The records hidden for lack of room, and the more menu built from them once the layout
    // has settled.
    const ZQToolbarItems& hidePropertys() const { return m_hidePropertys; }
    void setUpHidePropertys();
    QTimer& moreMenuTimer() { return m_moreMenuTimer; }
    qreal propertysWidthValue() const { return m_propertysWidthValue; }
    qreal contendLeft() const { return m_contendLeft; }

    // A click on an item: the enable question, continuous adding or the sub-tool choice, then
    // the report.
    void itemClicked(const ZQToolbarItem& property);
    void selectSubTool(const QString& identifier);
    // A key equivalent: Control + Command become Ctrl + Meta, Shift + Command Shift + Ctrl.
    static std::optional<QKeySequence> keyEquivalent(const QString& identifier);
    ComponentButton* buttonView(const QString& identifier) const;
    // The view of the item with that identifier, a button or a drop-down tool; none while it is
    // not in the bar.
    QWidget* itemView(const QString& identifier) const;

    void componentDropdownToolDidClickedSelf(ComponentDropdownTool* tool) override;
    void componentDropdownToolDidShowPopupView(ComponentDropdownTool* tool) override;
    void componentDropdownToolDidClicked(ComponentDropdownTool* tool,
                                         std::shared_ptr<ComponentMenuitemProperty> entry) override;

    void componentSelectDidShowGroupViewWithView(ComponentSelect* select) override;
    void componentSelectDidSelectWithView(ComponentSelect* select,
                                          std::shared_ptr<ComponentMenuitemProperty> entry) override;
    void componentSelectTextDidBeginEditing(ComponentSelect* select) override;
    void componentSelectTextDidChange(ComponentSelect* select) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    // A press on the strip where no item is: keys go back to the page view.
    void backgroundPressed();

private:
    ZQPDFSecToolbarControllerDelegate* toolbarDelegate() const;
    void toggleContinue();
    bool notesHidden() const;
    void placeViews();

    QPointer<QWidget> m_view;
    QWidget* m_infoContendView = nullptr;
    QWidget* m_rightContendView = nullptr;
    QWidget* m_moreToolsBGView = nullptr;
    ComponentDropdownTool* m_moreToolsView = nullptr;
    ZQToolbarItems m_propertys;
    ZQToolbarItems m_rightPropertys;
    ZQToolbarItems m_hidePropertys;
    QHash<QString, QString> m_disabledReasons;
    qreal m_propertysWidthValue = 0;
    qreal m_lastPropertyWidth = 0;
    qreal m_contendLeft = 0;
    qreal m_contendWidth = 0;
    qreal m_rightWidth = 0;
    QTimer m_moreMenuTimer;
};
