/*
 * Shows the user's chosen tools as a grid of cards under a title bar with two buttons. The tool
 * list and the collapsed flag live in a shared manager: reloadData reads them and fills the cards,
 * refreshUI then works out card width and visibility, and layoutCards places everything. Clicks on
 * cards and the settings button are passed to the delegate, while the collapse button changes the
 * manager's flag first and then reports it. The context menu runs the same two handlers as the
 * buttons.
 */
#include "home/ZQHomeQuickToolsView.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentTag.h"
#include "home/ZQHomeImages.h"
#include "home/ZQNHomeQuickToolManager.h"
#include "menus/ComponentMenuitemProperty.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include <QContextMenuEvent>

#include <algorithm>

namespace {

// Both preferredHeight and layoutCards use the title height and row gap, which keeps the height
// asked for in step with the rows as placed.
constexpr int kTitleHeight = 32;
constexpr int kRowGap = 16;
constexpr int kColumnGap = 16;
constexpr QSizeF kIconSize(36, 36);
constexpr QSizeF kButtonIcon(16, 16);

ZQNHomeQuickToolManager& manager()
{
    return ZQNHomeQuickToolManager::shared();
}

// Changes the record the button already has, so setProperties must have been called on it before.
// The constructor does that ahead of setupUI.
void styleIconButton(ComponentButton* button, const char* image)
{
    const std::shared_ptr<ComponentButtonProperty> record = button->properties();
    record->type = componentButtonType::default_;
    record->size = ComponentSize::xxs;
    record->onlyIcon = true;
    record->icon = homeImage(QString::fromLatin1(image), kButtonIcon);
    record->keepPressState = false;
    button->configProperty(true);
    button->setFixedSize(24, 24);
}

}  // namespace

// The base class runs first, then its normal colour is replaced and the card is set up and
// refreshed again so that it picks the new colour up. Without a record or its propertyInfo the
// base look stays.
void ZQHomeToolCard::configProperty(bool updateWidth)
{
    ComponentCardPDFTool::configProperty(updateWidth);
    if (const std::shared_ptr<ComponentCardPDFToolProperty> record = properties(); record && record->propertyInfo) {
        record->propertyInfo->color_nor = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-high"));
        setupUI();
        refreshUI();
    }
}

ZQHomeQuickToolsView::ZQHomeQuickToolsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQHomeQuickToolsView"));
    titleLabel = new QLabel(this);
    moreButton = new ComponentButton(this);
    moreButton->setObjectName(QStringLiteral("quickToolsMoreButton"));
    collapseButton = new ComponentButton(this);
    collapseButton->setObjectName(QStringLiteral("quickToolsCollapseButton"));
    for (ComponentButton* button : {moreButton, collapseButton})
        button->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::default_, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
            std::nullopt, std::nullopt, false, QString()));
    itemsContendView = new QWidget(this);
    // All eight cards are made once and kept. A shorter tool list hides the surplus cards instead
    // of deleting them, so indexes into cards, newTags and m_cardHasTool stay aligned.
    for (int i = 0; i < kCards; ++i) {
        auto* card = new ZQHomeToolCard(itemsContendView);
        card->setObjectName(QStringLiteral("cardPDFTool%1").arg(i + 1));
        cards.append(card);
    }
    // The tags come after all cards, so card N stays the N-th subview.
    for (int i = 0; i < kCards; ++i) {
        auto* tag = new ComponentTag(itemsContendView);
        tag->setObjectName(QStringLiteral("newTag%1").arg(i + 1));
        tag->hide();
        newTags.append(tag);
    }
    setupUI();
    reloadData();
    // Texts, pictures and colours are fetched when they are set, so a change of theme or language
    // has to run both steps again, in this order.
    m_hooks.observe(this, [this] { setupUI(); reloadData(); }, [this] { setupUI(); reloadData(); });
}

ZQHomeQuickToolsView::~ZQHomeQuickToolsView()
{
    // The menu is created without a parent on its first opening, so it is released here. It is
    // null if no menu was ever shown.
    delete groupView;
}

void ZQHomeQuickToolsView::setupUI()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    titleLabel->setText(appLocalizedString(QStringLiteral("Quick Tools")));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("colorText/1")));
    titleLabel->setPalette(palette);
    titleLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-m-bold")));
    styleIconButton(moreButton, "quickTools_setting");
    moreButton->setToolTip(appLocalizedString(QStringLiteral("Manage Quick Tools")));
    moreButton->setTarget(this, [this](ComponentButton*) { moreButtonClicked(); });
    // This picture is provisional. reloadData puts in the one that fits the collapse state, so it
    // has to follow every setupUI, or an expanded panel would show the expand picture.
    styleIconButton(collapseButton, "homeQuick_expand");
    collapseButton->setTarget(this, [this](ComponentButton*) { collapseButtonClicked(); });
    for (ComponentCardPDFTool* card : cards)
        card->delegate = this;
}

int ZQHomeQuickToolsView::preferredHeight() const
{
    // Up to four tools, or none, take one row; five or more take two. Four expanded cards need 32
    // + 8 + 88 = 128, and five need 32 + 8 + 2 * 88 + 16 = 232. The card height is the one set by
    // the last reloadData, so that must have run since the collapse state changed.
    const int rows = manager().quickToolsItemMutableArray().size() < 5 ? 1 : 2;
    return kTitleHeight + 8 + rows * int(itemHeightConst) + (rows - 1) * kRowGap;
}

void ZQHomeQuickToolsView::layoutCards()
{
    const int width = this->width();
    titleLabel->setGeometry(4, 0, std::max(0, width - 72), kTitleHeight);
    collapseButton->move(width - 28, (kTitleHeight - 24) / 2);
    moreButton->move(width - 60, (kTitleHeight - 24) / 2);
    itemsContendView->setGeometry(0, kTitleHeight + 8, width, std::max(0, height() - kTitleHeight - 8));
    // The grid has four columns at any width; refreshUI hides the columns that do not fit. With
    // cards of 168 by 88, index 5 is row 1, column 1, at x = 4 + 184 = 188 and y = 88 + 16 = 104.
    for (int i = 0; i < kCards; ++i) {
        const int row = i / 4;
        const int column = i % 4;
        const QRect frame(int(4 + column * (itemWidthConst + kColumnGap)), int(row * (itemHeightConst + kRowGap)),
                          int(itemWidthConst), int(itemHeightConst));
        cards.at(i)->setGeometry(frame);
        ComponentTag* tag = newTags.at(i);
        // The hint is capped at 60 by 20 so that a long translation cannot spread over the card,
        // and 40 by 20 stands in when there is no valid hint.
        const QSize tagSize = tag->sizeHint().isValid() ? tag->sizeHint().boundedTo(QSize(60, 20)) : QSize(40, 20);
        tag->setGeometry(frame.right() - tagSize.width() - 6, frame.top() + 6, std::max(tagSize.width(), 36), 20);
        // The tag is a sibling of its card, not a child, so it has to be above it in the stacking
        // order to be seen.
        tag->raise();
    }
}

void ZQHomeQuickToolsView::refreshUI()
{
    // The cards' container spans the panel.
    const int width = this->width();
    const int columns = width < 352 ? 1 : width < 536 ? 2 : width < 720 ? 3 : 4;
    // The width left after the gaps and a margin of 8 is shared among the columns that fit, but a
    // card never gets narrower than 168. At a width of 600 there are three columns: (600 - 32 - 8)
    // / 3 is about 186.7. The fourth column then starts at x = 612, beyond the panel, and is
    // hidden below.
    itemWidthConst = std::max<qreal>(168, (width - kColumnGap * (columns - 1) - 8.0) / columns);
    layoutCards();
    const int shown = int(manager().quickToolsItemMutableArray().size());
    for (int i = 0; i < kCards; ++i) {
        ComponentCardPDFTool* card = cards.at(i);
        // value() gives false beyond the end of m_cardHasTool, so a refresh before the first
        // reloadData hides the cards instead of reading out of range.
        if (i >= shown || !m_cardHasTool.value(i))
            card->setVisible(false);
        else
            card->setVisible(card->geometry().left() <= width);
        // A tag stands and falls with its card.
        if (!card->isVisibleTo(this))
            newTags.at(i)->setVisible(false);
        card->reloadData();
    }
}

void ZQHomeQuickToolsView::reloadData()
{
    const bool collapsed = manager().collapseTools();
    // Has to be set before refreshUI, which lays the cards out with it, and before anyone asks for
    // preferredHeight.
    itemHeightConst = collapsed ? 60 : 88;
    // The tooltip and the picture name what a click will do, not the present state: a collapsed
    // panel offers to expand.
    collapseButton->setToolTip(appLocalizedString(collapsed ? QStringLiteral("Expand All") : QStringLiteral("Collapse All")));
    collapseButton->properties()->icon = homeImage(collapsed ? QStringLiteral("homeQuick_expand") : QStringLiteral("homeQuick_collapse"), kButtonIcon);
    collapseButton->refreshUI();
    const QList<int>& shown = manager().quickToolsItemMutableArray();
    // Gathered here and applied after refreshUI, because a tag may show only if its card does, and
    // that is decided there.
    QList<bool> tagShown(kCards, false);
    m_cardHasTool = QList<bool>(kCards, false);
    for (int p = 0; p < kCards; ++p) {
        ComponentCardPDFTool* card = cards.at(p);
        newTags.at(p)->setProperties(std::make_shared<ComponentTagProperty>(
            ComponentTagType(7), ComponentSize::m, ComponentState::normal, false, appLocalizedString(QStringLiteral("NEW"))));
        // A position past the end of the list and a number that is no known tool both give no
        // type. Such a card stays empty and the later ones do not move up: if the third of six
        // numbers is unknown, the fourth tool still sits on card 4.
        const std::optional<HomeQuickToolType> type = p < shown.size() ? homeQuickToolTypeFromRaw(shown.at(p)) : std::nullopt;
        if (!type)
            continue;
        m_cardHasTool[p] = true;
        const ZQNHomeQuickToolMode mode = ZQNHomeQuickToolManager::quickToolMode(*type);
        auto record = std::make_shared<ComponentCardPDFToolProperty>(
            collapsed, ComponentState::normal, homeImage(mode.toolImageName, kIconSize), mode.toolTitle,
            mode.toolSubtitle, false, false, std::nullopt, true, std::nullopt);
        // The tool's number travels with the card, and the click handler reads it from here
        // instead of looking the list up again.
        record->customData = QVariant::fromValue(int(mode.quickToolType));
        card->setProperties(record);
        tagShown[p] = mode.isNewState;
    }
    refreshUI();
    for (int p = 0; p < kCards; ++p)
        newTags.at(p)->setVisible(tagShown.at(p) && cards.at(p)->isVisibleTo(this));
}

void ZQHomeQuickToolsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshUI();
}

void ZQHomeQuickToolsView::componentCardPDFToolDidClicked(ComponentCardPDFTool* card)
{
    const int index = int(cards.indexOf(card));
    // A card that lost its tool keeps its old record, since reloadData skips it, so m_cardHasTool
    // is asked as well as the record. A card that is not in the list has index -1 and is ignored.
    if (index < 0 || !m_cardHasTool.value(index) || !card->properties() || !card->properties()->customData.isValid())
        return;
    if (delegate)
        delegate->homeQuickToolsViewDidItemClicked(this, card->properties()->customData.toInt());
}

void ZQHomeQuickToolsView::moreButtonClicked()
{
    if (delegate)
        delegate->homeQuickToolsViewDidManageTools(this);
}

void ZQHomeQuickToolsView::collapseButtonClicked()
{
    // The new state is stored and applied before the delegate is told, so a delegate that asks for
    // preferredHeight in its answer gets the new height.
    manager().setCollapseTools(!manager().collapseTools());
    reloadData();
    if (delegate)
        delegate->homeQuickToolsViewDidCollapseStateChanged(this);
}

QList<std::shared_ptr<ComponentMenuitemProperty>> ZQHomeQuickToolsView::menuItems() const
{
    // The titles and itemIdentifys run in parallel. The first title changes with the collapse
    // state while its identifier stays, which is why a selection is recognised by the identifier.
    const QStringList titles{manager().collapseTools() ? QStringLiteral("Expand All") : QStringLiteral("Collapse All"),
                             QStringLiteral("Manage Quick Tools")};
    QList<std::shared_ptr<ComponentMenuitemProperty>> items;
    for (int i = 0; i < titles.size(); ++i)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, appLocalizedString(titles.at(i)),
                                                                 itemIdentifys.at(i), QVariant()));
    return items;
}

void ZQHomeQuickToolsView::showThumbRightMenuWithPoint(QPoint)
{
    const QList<std::shared_ptr<ComponentMenuitemProperty>> items = menuItems();
    // 8 for the margins and 36 for an entry: two entries make 80.
    const int height = 8 + 36 * int(items.size());
    if (!groupView)
        groupView = new ComponentGroup;
    groupView->groupDelegate = this;
    groupView->setGeometry(0, 0, 160, height);
    groupView->updateGroupInfo(items, true);
    QWidget* over = window();
    // The menu hangs under the settings button wherever the panel was clicked; the point passed in
    // is not used.
    const QPoint global = moreButton->mapToGlobal(QPoint(0, moreButton->height()));
    groupView->showWithPoint(over->mapFromGlobal(global), nullptr, ComponentGroupPositionType::below, over);
}

void ZQHomeQuickToolsView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on the panel offers its two commands.
    showThumbRightMenuWithPoint(event->pos());
    event->accept();
}

void ZQHomeQuickToolsView::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    if (item->identifier == itemIdentifys.at(0))
        collapseButtonClicked();
    else if (item->identifier == itemIdentifys.at(1))
        moreButtonClicked();
}

void ZQHomeQuickToolsView::componentGroupDidDismiss(ComponentGroup*)
{
    moreButton->properties()->state = ComponentState::normal;
    moreButton->reloadData();
}
