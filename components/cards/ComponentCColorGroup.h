#pragma once

#include "base/ComponentBaseXibView.h"
#include "cards/ComponentCColorItem.h"
#include "cards/ComponentCColorProperty.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class ComponentCColorGroup;

// What a colour row reports beside its swatches' messages; every method is optional.
class ComponentCColorGroupDelegate {
public:
    virtual ~ComponentCColorGroupDelegate() = default;
    // The row's colours after the colour panel changed one: the swatches', then the custom one.
    virtual void componentCColorGroupColorsUpdates(ComponentCColorGroup*, const QList<QColor>& colors) { (void)colors; }
    virtual void componentCColorDidRightMenuItemClicked(ComponentCColorGroup*, ComponentCColorItem*,
                                                        const std::shared_ptr<ComponentMenuitemProperty>&)
    {
    }
};

// A row of colour swatches made from records, followed by the custom swatch. It shows which
// swatch holds the current colour, leaves only the clicked one selected, and passes its swatches'
// reports on with itself as the sender.
class ComponentCColorGroup : public ComponentBaseXibView, public ComponentCColorDelegate {
    Q_OBJECT
public:
    using Records = std::vector<std::shared_ptr<ComponentCColorProperty>>;
    static constexpr int kCustomWidth = 56;
    // How long after a colour-panel change the row reports its colours.
    static constexpr int kPaletteReportDelay = 350;

    explicit ComponentCColorGroup(QWidget* parent = nullptr);
    ~ComponentCColorGroup() override;

    QWidget* contendBox = nullptr;
    QWidget* colorContendBox = nullptr;
    ComponentCColorItem* customColorItem = nullptr;
    std::optional<QColor> currentColor;
    // An object that is also a ComponentCColorDelegate (and may be a ComponentCColorGroupDelegate).
    QPointer<QObject> delegate;
    QPointer<ComponentCColorItem> rightClickedItem;
    QPointer<QWidget> choosedItem;

    void setUpWithColorPropertys(const Records& records, std::shared_ptr<ComponentCColorProperty> customItemProperty);
    void refreshWithColorPropertys(const Records& records, std::shared_ptr<ComponentCColorProperty> customItemProperty);
    void setupUI();
    void refreshUI();
    void deSelectedAll();
    QList<QColor> getAllItemColors() const;
    QList<ComponentCColorItem*> items() const;
    // The pending colour report; it runs colorPanelUpdated when it fires.
    QTimer* paletteReportTimer() { return &m_reportTimer; }
    void colorPanelUpdated();

    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentCColorDidChoosePanelColor(QWidget* sender, const std::optional<QColor>& color) override;
    std::optional<QStringList> componentCColorDidRightMouseUpWithStrings(ComponentCColorItem* item) override;
    std::optional<MenuItems> componentCColorDidRightMouseUpWithItems(ComponentCColorItem* item) override;
    void componentCColorDidRightMenuItemClicked(ComponentCColorItem* item,
                                                const std::shared_ptr<ComponentMenuitemProperty>& menuItem) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentCColorDelegate* colorDelegate() const;
    ComponentCColorGroupDelegate* groupDelegate() const;

    Records m_records;
    std::shared_ptr<ComponentCColorProperty> m_customRecord;
    QTimer m_reportTimer;
};
