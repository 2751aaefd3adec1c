/*
 * Builds one widget that shows the navigation and list components side by side in fixed states,
 * for looking at rather than for use. The constructor takes its colours and icon from the
 * component library, then runs one builder per group of components. Each builder walks a small
 * table of cases, makes a child widget for a case, gives it a property record and notes a caption
 * beside it. Captions are not widgets: the builders only store them, and the paint handler draws
 * them later. Positions are fixed numbers with no layout behind them, so resizing the panel moves
 * nothing.
 */
#include "NavigationPanel.h"

#include "base/ComponentTextLabel.h"
#include "navigation/ComponentEmpty.h"
#include "navigation/ComponentFloatingToolbar.h"
#include "navigation/ComponentListBasicItem.h"
#include "navigation/ComponentNavBarItem.h"
#include "navigation/ComponentPagination.h"
#include "navigation/ComponentSegmented.h"
#include "navigation/ComponentSideBarItem.h"
#include "navigation/ComponentSidebarPageTurner.h"
#include "navigation/ComponentTreeItem.h"
#include "navigation/NavigationParts.h"
#include "theme/ComponentLibrary.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// A page outline in one colour, 40 x 40 pixels drawn at double resolution.
QImage pageIcon(const QColor& color)
{
    QImage icon(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn on
    // it.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3));
    painter.drawRoundedRect(QRectF(9, 5, 22, 30), 3, 3);
    painter.drawLine(QPointF(14, 14), QPointF(26, 14));
    painter.drawLine(QPointF(14, 21), QPointF(26, 21));
    // Painting ends before the ratio is set, because the coordinates above are in raw pixels. With
    // a ratio of 2 already set, the painter would work in a 20 x 20 space and the outline, which
    // reaches (31, 35), would be cut off.
    painter.end();
    // From here on the 40 x 40 pixels count as 20 x 20 points when the icon is drawn.
    icon.setDevicePixelRatio(2.0);
    return icon;
}

// Puts a widget in its hovered look without a mouse, by handing it the event it would get when the
// pointer enters.
void hoverOver(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers before it returns, which is why the event can live on the stack.
    // postEvent would take ownership and need one made with new.
    QCoreApplication::sendEvent(widget, &enter);
}

// Has no Q_OBJECT because it declares no signals or slots. The child widgets are not kept in
// fields: each has the panel or a child of it as parent, and Qt deletes them along with it.
class NavigationPanel : public QWidget {
public:
    NavigationPanel(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
    {
        ComponentLibrary* store = ComponentLibrary::shared();
        // The colours and the icon are read once, so they stay as they were when the panel was
        // made. The fonts are looked up again at each paint.
        m_background = store->getComponentColorFromKey("colorBg/layout-high");
        m_heading = store->getComponentColorFromKey("colorText/1");
        m_captionColor = store->getComponentColorFromKey("colorText/3");
        // Must come before the builders, which copy the icon into their records; run earlier, they
        // would pass on a null image.
        m_icon = pageIcon(store->getComponentColorFromKey("colorText/2"));
        buildSegments(16, 48);
        buildListRows(16, 190);
        buildTreeRows(336, 190);
        buildNavItems(656, 48);
        buildPaging(628, 420);
        buildEmpty(16, 620);
    }

protected:
    // Draws the background, the heading and the stored captions. Child widgets paint over their
    // parent, so a caption placed under an opaque child would not be seen.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        painter.setPen(m_heading);
        painter.setFont(ComponentLibrary::shared()->getFontFromKey("mac/body-m-bold"));
        painter.drawText(QPointF(16, 24), m_title + " - navigation and lists");
        painter.setPen(m_captionColor);
        painter.setFont(ComponentLibrary::shared()->getFontFromKey("mac/body-xs-regular"));
        for (const auto& [point, text] : m_captions)
            painter.drawText(point, text);
    }

private:
    // Stores a text for the paint handler; x and y give the left end of its baseline, not its top
    // corner. It asks for no repaint, which is enough while captions are added only during
    // construction. A later caller would also have to call update().
    void caption(int x, int y, const QString& text)
    {
        m_captions.push_back({QPointF(x, y), text});
    }

    void buildSegments(int left, int top)
    {
        struct Case {
            const char* caption;
            ComponentSize size;
            QStringList titles;
            bool icons;
            int width, height;
        } cases[] = {
            {"segmented M, second chosen", ComponentSize::m, {"Thumbnails", "Outline", "Bookmarks"}, false, 300, 28},
            {"segmented S with icons", ComponentSize::s, {"Pages", "Layers"}, true, 200, 26},
            {"icons only", ComponentSize::m, {QString(), QString(), QString()}, true, 120, 28},
        };
        // y is the top of the current case: the caption's baseline is 8 below it and the control
        // starts 14 below. With top 48 the first control is at 62, and its height of 28 plus 24
        // puts the next case at 100.
        int y = top;
        for (const Case& c : cases) {
            caption(left, y + 8, c.caption);
            QList<std::shared_ptr<ComponentSegmentedProperty>> records;
            for (int i = 0; i < int(c.titles.size()); ++i) {
                // An empty title becomes no title at all, which is how the icons-only case asks
                // for segments without text.
                const std::optional<QString> title =
                    c.titles[i].isEmpty() ? std::nullopt : std::optional<QString>(c.titles[i]);
                // The second segment, index 1, is the chosen one in each case, so a case needs at
                // least two titles to show a choice.
                records << std::make_shared<ComponentSegmentedProperty>(
                    c.size, i == 1, c.icons ? std::optional<QImage>(m_icon) : std::nullopt, std::nullopt, title,
                    std::nullopt);
            }
            auto* control = new ComponentSegmented(this);
            control->setGeometry(left, y + 14, c.width, c.height);
            control->updateItemProperty(records);
            y += c.height + 24;
        }
    }

    void buildListRows(int left, int top)
    {
        struct Case {
            const char* caption;
            ComponentState state;
            bool leftIcon, rightIcon, sort, disabled, editing;
        } cases[] = {
            {"normal", ComponentState::normal, false, false, false, false, false},
            {"hover", ComponentState::hover, true, false, false, false, false},
            {"pressed", ComponentState::pressed, true, true, false, false, false},
            {"sort handle", ComponentState::normal, true, true, true, false, false},
            {"disabled", ComponentState::normal, true, false, false, true, false},
            {"renaming", ComponentState::normal, true, false, false, false, true},
        };
        caption(left, top + 8, "list rows");
        int y = top + 14;
        for (const Case& c : cases) {
            auto* row = new ComponentListBasicItem(this);
            row->setGeometry(left + 70, y, 220, 32);
            row->setProperties(std::make_shared<ComponentListBasicItemProperty>(
                ComponentSize::m, c.state, QString("Account settings"),
                c.leftIcon ? std::optional<QImage>(m_icon) : std::nullopt,
                c.rightIcon ? std::optional<QImage>(m_icon) : std::nullopt, c.sort, c.disabled));
            caption(left, y + 20, c.caption);
            // The record has no argument for renaming, so the row is switched by hand: its label
            // is hidden so that it does not show together with the text field.
            if (c.editing) {
                row->inputLabel->hide();
                row->inputField->begin();
            }
            y += 36;
        }
    }

    void buildTreeRows(int left, int top)
    {
        struct Case {
            const char* caption;
            qint64 level;
            ComponentState state;
            bool collapse, arrow, icon, disabled, editing;
        } cases[] = {
            {"level 1 open", 1, ComponentState::normal, true, true, true, false, false},
            {"level 2 hover", 2, ComponentState::hover, false, true, true, false, false},
            {"level 3 chosen", 3, ComponentState::pressed, false, false, true, false, false},
            {"no icon", 2, ComponentState::normal, false, true, false, false, false},
            {"disabled", 2, ComponentState::normal, false, true, true, true, false},
            {"renaming", 1, ComponentState::normal, false, true, true, false, true},
        };
        caption(left, top + 8, "tree rows");
        int y = top + 14;
        for (const Case& c : cases) {
            auto* row = new ComponentTreeItem(this);
            row->setGeometry(left + 80, y, 210, 32);
            // The level is used twice, for the row's depth and in its title, so a level 3 row
            // reads "Chapter 3". The last argument is the same for all the cases; only the flags
            // taken from the table differ.
            row->setProperties(std::make_shared<ComponentTreeItemProperty>(
                c.level, c.state, c.collapse, c.icon ? std::optional<QImage>(m_icon) : std::nullopt, QString(), c.arrow,
                QString("Chapter %1").arg(c.level), c.disabled, true));
            caption(left, y + 20, c.caption);
            if (c.editing) {
                row->infoLabel->hide();
                row->infoField->begin();
            }
            y += 36;
        }
    }

    void buildNavItems(int left, int top)
    {
        struct Case {
            const char* caption;
            ComponentState state;
            bool icon, disabled;
        } cases[] = {
            {"nav normal", ComponentState::normal, true, false},
            {"nav hover", ComponentState::hover, true, false},
            {"nav pressed", ComponentState::pressed, true, false},
            {"no icon", ComponentState::normal, false, false},
            {"disabled", ComponentState::normal, true, true},
        };
        int y = top;
        for (const Case& c : cases) {
            auto* item = new ComponentNavBarItem(this);
            item->setGeometry(left + 80, y, 170, 32);
            item->setProperties(std::make_shared<ComponentNavbarItemProperty>(
                c.state, QString("Recent files"), c.icon ? std::optional<QImage>(m_icon) : std::nullopt, std::nullopt,
                std::nullopt, true, c.disabled));
            caption(left, y + 20, c.caption);
            y += 36;
        }
        caption(left, y + 26, "sidebar items");
        const ComponentState states[] = {ComponentState::normal, ComponentState::hover, ComponentState::pressed};
        // The three items share one row: each is 44 wide and the step is 52, leaving gaps of 8.
        // With left 656 they start at 736, 788 and 840.
        int x = left + 80;
        for (ComponentState state : states) {
            auto* item = new ComponentSideBarItem(this);
            item->setGeometry(x, y + 4, 44, 44);
            item->setProperties(std::make_shared<ComponentSideBarItemProperty>(state, m_icon));
            x += 52;
        }
        y += 64;
        caption(left, y + 8, "floating toolbar");
        // The toolbar gets a host widget of its own, which is both its parent and the view it is
        // shown in, so its point is given against this small area and not the whole panel.
        auto* host = new QWidget(this);
        host->setGeometry(left, y + 14, 260, 70);
        auto* toolbar = new ComponentFloatingToolbar(host);
        toolbar->resize(200, 40);
        auto* bold = new QPushButton("Bold", toolbar);
        bold->setGeometry(8, 6, 60, 28);
        toolbar->showWithPoint(QPointF(20, 14), host);
        toolbar->clearMonitor();
    }

    void buildPaging(int left, int top)
    {
        caption(left, top + 8, "page turner: page 1 of 12, all buttons");
        auto* turner = new ComponentSidebarPageTurner(this);
        turner->setGeometry(left + 20, top + 14, 44, 330);
        turner->setProperties(std::make_shared<ComponentSidebarPageTurnerProperty>(1, 12, true, true, true, true));
        // The underscore is needed because short is a C++ keyword.
        auto* short_ = new ComponentSidebarPageTurner(this);
        short_->setGeometry(left + 90, top + 14, 44, 200);
        short_->setProperties(std::make_shared<ComponentSidebarPageTurnerProperty>(12, 12, false, false, false, false));
        caption(left + 90, top + 230, "page 12 of 12, no extras");

        struct Case {
            const char* caption;
            bool doubles;
            qint64 current, total;
        } cases[] = {{"pagination 3 of 10", true, 3, 10}, {"1 of 1", false, 1, 1}, {"10 of 10", true, 10, 10}};
        int y = top + 260;
        for (const Case& c : cases) {
            caption(left + 140, y + 8, c.caption);
            auto* pagination = new ComponentPagination(this);
            pagination->setGeometry(left + 140, y + 14, 173, 24);
            pagination->setProperties(std::make_shared<ComponentPaginationProperty>(c.doubles, c.current, c.total));
            y += 48;
        }
        // Reuses y as the loop left it, so this one lands under the three cases: 680 plus three
        // steps of 48 is 824 when top is 420.
        auto* hovered = new ComponentPagination(this);
        caption(left + 140, y + 8, "arrow hovered");
        hovered->setGeometry(left + 140, y + 14, 173, 24);
        // Page 4 of 10 has pages on both sides, so the right arrow has somewhere to go.
        hovered->setProperties(std::make_shared<ComponentPaginationProperty>(true, 4, 10));
        // The pagination record carries no hover state, unlike the row records, so the arrow is
        // sent an enter event instead.
        hoverOver(hovered->arrowRightItem);
    }

    void buildEmpty(int left, int top)
    {
        struct Case {
            componentEmptyType type;
            ComponentState state;
            const char *text, *subText;
        } big[] = {
            {componentEmptyType::noBookmark, ComponentState::normal, "No bookmarks", "Add one"},
            {componentEmptyType::noSearch, ComponentState::normal, "", "No results"},
            {componentEmptyType::add, ComponentState::normal, "Add files", ""},
            {componentEmptyType::add, ComponentState::hover, "hover", ""},
            {componentEmptyType::add, ComponentState::pressed, "pressed", ""},
        };
        caption(left, top + 8, "empty states");
        int x = left;
        for (const Case& c : big) {
            auto* view = new ComponentEmpty(this);
            view->setGeometry(x, top + 14, 118, 170);
            view->setProperties(std::make_shared<ComponentEmptyProperty>(c.type, c.state, std::nullopt, std::nullopt,
                                                                         std::nullopt, c.text, c.subText, 64));
            x += 120;
        }
        caption(left, top + 214, "the built-in pictures, 0 to 18");
        // The bound must match the number of values in componentEmptyType, as the loop casts plain
        // integers to it. A change to the enum needs a change here and in the caption above.
        for (int kind = 0; kind < 19; ++kind) {
            auto* view = new ComponentEmpty(this);
            // Seven to a row, 90 across and 64 down. Kind 9 is in column 2 of row 1, so with left
            // 16 and top 620 it sits at (196, 904).
            view->setGeometry(left + (kind % 7) * 90, top + 220 + (kind / 7) * 64, 90, 64);
            view->setProperties(std::make_shared<ComponentEmptyProperty>(componentEmptyType(kind), ComponentState::normal,
                                                                         std::nullopt, std::nullopt, std::nullopt, "",
                                                                         "", 48));
        }
    }

    QString m_title;
    QColor m_background, m_heading, m_captionColor;
    // Copies handed to the records share the pixels, since QImage copies its data only when one of
    // them is changed.
    QImage m_icon;
    std::vector<std::pair<QPointF, QString>> m_captions;
};

}  // namespace

// The way in from other files, as the class is local to this one. The parent owns the panel; with
// a null parent the caller must delete it.
QWidget* makeNavigationPanel(const QString& title, QWidget* parent) { return new NavigationPanel(title, parent); }
