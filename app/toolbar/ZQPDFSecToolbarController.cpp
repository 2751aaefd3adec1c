#include "toolbar/ZQPDFSecToolbarController.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentDivider.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "selects/ComponentSelect.h"
#include "shell/ZQAppStandIns.h"
#include "toolbar/ZQToolbarImages.h"
#include "toolbar/ZQToolbarItem.h"

#include <QEvent>
#include <QLineEdit>

namespace {
const QString kContinueIdentifier = QStringLiteral("ZQPDFToolbar_continue_Identifier");
const QString kEyeIdentifier = QStringLiteral("ZQPDFToolbar_eye_Identifier");

struct KeyEquivalent {
    const char* identifier;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Control + Command of the other platform is Meta + Ctrl here, Shift + Command Shift + Ctrl.
// Desktops may keep some Meta combinations for themselves.
const Qt::KeyboardModifiers kControlCommand = Qt::MetaModifier | Qt::ControlModifier;
const Qt::KeyboardModifiers kShiftCommand = Qt::ShiftModifier | Qt::ControlModifier;
const KeyEquivalent kKeyEquivalents[] = {
    {"ZQPDFToolbar_highlight_Identifier", Qt::Key_H, kControlCommand},
    {"ZQPDFToolbar_underline_Identifier", Qt::Key_U, kControlCommand},
    {"ZQPDFToolbar_waveline_Identifier", Qt::Key_V, kControlCommand},
    {"ZQPDFToolbar_strikethrough_Identifier", Qt::Key_S, kControlCommand},
    {"ZQPDFToolbar_text_Identifier", Qt::Key_T, kControlCommand},
    {"ZQPDFToolbar_note_Identifier", Qt::Key_N, kControlCommand},
    {"ZQPDFToolbar_pen_Identifier", Qt::Key_P, kControlCommand},
    {"ZQPDFToolbar_eraser_Identifier", Qt::Key_E, kControlCommand},
    {"ZQPDFToolbar_rectangle_Identifier", Qt::Key_R, kControlCommand},
    {"ZQPDFToolbar_circle_Identifier", Qt::Key_O, kControlCommand},
    {"ZQPDFToolbar_arrow_Identifier", Qt::Key_A, kControlCommand},
    {"ZQPDFToolbar_line_Identifier", Qt::Key_L, kControlCommand},
    {"ZQPDFToolbar_edit_text_Identifier", Qt::Key_T, kShiftCommand},
    {"ZQPDFToolbar_edit_image_Identifier", Qt::Key_I, kShiftCommand},
    {"ZQPDFToolbar_edit_link_Identifier", Qt::Key_L, kShiftCommand},
};

// The tool mode a sub-tool belongs to, when it forces one.
std::optional<ZQPDFToolsMode> forcedMode(ZQPDFSubToolMode tool)
{
    const auto value = int64_t(tool);
    if (value >= 1 && value <= 15)
        return ZQPDFToolsMode::markup;
    if (value >= 20 && value <= 26)
        return ZQPDFToolsMode::form;
    if (value >= 27 && value <= 33)
        return ZQPDFToolsMode::fill;
    return std::nullopt;
}
}  // namespace

ZQPDFSecToolbarController::ZQPDFSecToolbarController() : m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("ZQPDFSecToolbarView"));
    m_infoContendView = new QWidget(m_view);
    m_rightContendView = new QWidget(m_view);
    m_moreToolsBGView = new QWidget(m_view);
    m_moreToolsView = new ComponentDropdownTool(m_moreToolsBGView);
    auto more = std::make_shared<ComponentDropdownToolProperty>(ComponentState::normal, std::nullopt, false,
                                                                std::nullopt, true, std::nullopt, QString());
    more->leftIcon = ZQToolbarImages::named(QStringLiteral("form_more"));
    m_moreToolsView->setProperties(more);
    m_moreToolsView->delegate = this;
    m_moreToolsBGView->hide();
    m_moreMenuTimer.setSingleShot(true);
    m_moreMenuTimer.setInterval(kMoreMenuDelayMs);
    connect(&m_moreMenuTimer, &QTimer::timeout, this, [this] { setUpHidePropertys(); });
    m_view->installEventFilter(new ZQToolbarLayoutWatcher(this, [this] { layoutItems(); }));
}

ZQPDFSecToolbarController::~ZQPDFSecToolbarController()
{
    if (m_view && !m_view->parent())
        delete m_view.data();
}

ZQPDFSecToolbarControllerDelegate* ZQPDFSecToolbarController::toolbarDelegate() const
{
    return dynamic_cast<ZQPDFSecToolbarControllerDelegate*>(delegate.data());
}

void ZQPDFSecToolbarController::updatePropertys(const ZQToolbarItems& items)
{
    m_propertys = items;
    reloadItemViews();
}

void ZQPDFSecToolbarController::updateRightPropertys(const ZQToolbarItems& items)
{
    m_rightPropertys = items;
    reloadRightItemViews();
}

std::optional<QKeySequence> ZQPDFSecToolbarController::keyEquivalent(const QString& identifier)
{
    for (const KeyEquivalent& entry : kKeyEquivalents)
        if (identifier == QLatin1String(entry.identifier))
            return QKeySequence(QKeyCombination(entry.modifiers, entry.key));
    return std::nullopt;
}

void ZQPDFSecToolbarController::reloadItemViews()
{
    qDeleteAll(m_infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const qreal h = m_view->height();
    qreal x = 0;
    for (const ZQToolbarItem& item : m_propertys) {
        QWidget* made = nullptr;
        if (const auto record = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            if (record->englishTitle)
                record->buttonText = appLocalizedString(*record->englishTitle);
            auto* button = new ComponentButton(m_infoContendView);
            button->setProperties(record);
            const qreal width = record->onlyIcon ? kItemHeight : record->propertyInfo->viewWidth;
            button->setGeometry(QRectF(x, h * 0.5 - 14, width, kItemHeight).toRect());
            button->setTarget(this, [this](ComponentButton* sender) {
                itemClicked(sender->properties());
                layoutItems();
            });
            if (const auto key = keyEquivalent(record->identifier))
                button->contendButton->setShortcut(*key);
            made = button;
        } else if (const auto divider = std::dynamic_pointer_cast<ComponentDividerProperty>(item)) {
            auto* view = new ComponentDivider(m_infoContendView);
            view->setGeometry(QRectF(x, h * 0.5 - 8, 1, 16).toRect());
            view->setProperties(divider);
            made = view;
        } else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item)) {
            if (tool->englishTitle)
                tool->text = appLocalizedString(*tool->englishTitle);
            if (tool->menuItemArr)
                for (const auto& entry : *tool->menuItemArr)
                    if (!entry->englishTitle.isEmpty())
                        entry->text = appLocalizedString(entry->englishTitle);
            auto* view = new ComponentDropdownTool(m_infoContendView);
            view->setProperties(tool);
            view->setGeometry(QRectF(x, h * 0.5 - 14, std::max<qreal>(tool->propertyInfo->viewWidth, kItemHeight), kItemHeight).toRect());
            view->delegate = this;
            made = view;
        } else if (const auto select = std::dynamic_pointer_cast<ComponentSelectProperties>(item)) {
            auto* view = new ComponentSelect(m_infoContendView);
            view->setProperties(select);
            view->setGeometry(QRectF(x, h * 0.5 - 14, 144, kItemHeight).toRect());
            made = view;
        }
        if (!made)
            continue;
        made->show();
        x += made->width() + kItemSpacing;
        m_lastPropertyWidth = made->width();
    }
    for (QWidget* widget : m_infoContendView->findChildren<QWidget*>())
        if (!qobject_cast<QLineEdit*>(widget) && widget->focusPolicy() != Qt::NoFocus)
            widget->setFocusPolicy(Qt::NoFocus);
    m_propertysWidthValue = x - kItemSpacing;
    m_contendWidth = m_propertysWidthValue;
    m_contendLeft = m_view->width() * 0.5 - m_propertysWidthValue * 0.5;
    relayoutItemViews();
    layoutItems();
}

void ZQPDFSecToolbarController::reloadRightItemViews()
{
    qDeleteAll(m_rightContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    qreal x = 0;
    for (const ZQToolbarItem& item : m_rightPropertys) {
        if (const auto record = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            auto* button = new ComponentButton(m_rightContendView);
            button->setProperties(record);
            const qreal width = record->onlyIcon ? kItemHeight : record->propertyInfo->viewWidth;
            button->setGeometry(QRectF(x, 0, width, kItemHeight).toRect());
            button->setTarget(this, [this](ComponentButton* sender) {
                itemClicked(sender->properties());
                layoutItems();
            });
            button->show();
            x += width + kItemSpacing;
        } else if (const auto divider = std::dynamic_pointer_cast<ComponentDividerProperty>(item)) {
            auto* view = new ComponentDivider(m_rightContendView);
            view->setGeometry(QRectF(x, kItemHeight * 0.5 - 8, 1, 16).toRect());
            view->setProperties(divider);
            view->show();
            x += 1 + kItemSpacing;
        }
    }
    m_rightWidth = std::max<qreal>(0, x - kItemSpacing);
    placeViews();
}

void ZQPDFSecToolbarController::relayoutItemViews()
{
    const qreal h = m_view->height();
    qreal x = 0;
    for (QWidget* child : m_infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<ComponentButton*>(child)) {
            const auto record = button->properties();
            const qreal width = record->onlyIcon ? kItemHeight : record->propertyInfo->viewWidth;
            button->setGeometry(QRectF(x, h * 0.5 - 14, width, kItemHeight).toRect());
            if (record->identifier == kEyeIdentifier) {
                const bool hidden = pdfView && pdfView->hideNotes();
                button->setToolTip(appLocalizedString(hidden ? QStringLiteral("Show") : QStringLiteral("Hide Annotations")));
                record->state = hidden ? ComponentState::pressed : ComponentState::normal;
            } else if (record->identifier == kContinueIdentifier) {
                refreshContinueItem(record->identifier);
            }
            button->reloadData();
            x += button->width() + kItemSpacing;
        } else if (auto* tool = qobject_cast<ComponentDropdownTool*>(child)) {
            tool->setProperties(tool->properties());
            const qreal width = std::max<qreal>(tool->properties()->propertyInfo->viewWidth, kItemHeight);
            tool->setGeometry(QRectF(x, h * 0.5 - 14, width, kItemHeight).toRect());
            x += width + kItemSpacing;
        } else {
            child->move(int(x), child->y());
            x += child->width() + kItemSpacing;
        }
    }
}

void ZQPDFSecToolbarController::layoutItems()
{
    const qreal w = m_view->width();
    const qreal left = 0.5 * w - 0.5 * m_propertysWidthValue;
    m_contendLeft = left < 0 ? 0 : left;
    m_contendWidth = left <= 0 ? w : m_propertysWidthValue;
    m_hidePropertys.clear();
    m_moreToolsBGView->hide();
    for (QWidget* child : m_infoContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->geometry().right() + 1 - 10 > w - m_lastPropertyWidth) {
            m_moreToolsBGView->show();
            child->hide();
            if (auto* button = qobject_cast<ComponentButton*>(child))
                m_hidePropertys.append(button->properties());
            else if (auto* tool = qobject_cast<ComponentDropdownTool*>(child))
                m_hidePropertys.append(tool->properties());
        } else {
            child->show();
        }
    }
    placeViews();
    // The more menu waits for the layout to settle: a burst of layouts builds it once.
    m_moreMenuTimer.start();
}

void ZQPDFSecToolbarController::placeViews()
{
    const int h = m_view->height();
    m_infoContendView->setGeometry(QRectF(m_contendLeft, 0, m_contendWidth, h).toRect());
    m_rightContendView->setGeometry(QRectF(m_view->width() - 16 - m_rightWidth, h * 0.5 - 14, m_rightWidth, kItemHeight).toRect());
    m_moreToolsBGView->setGeometry(QRectF(m_view->width() - 44, h * 0.5 - 14, 44, kItemHeight).toRect());
    m_moreToolsView->setGeometry(QRect(8, 0, 28, int(kItemHeight)));
    m_moreToolsBGView->raise();
}

void ZQPDFSecToolbarController::setUpHidePropertys()
{
    MenuItems entries;
    for (const ZQToolbarItem& item : m_hidePropertys) {
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            std::optional<QImage> icon = button->icon;
            if (button->state == ComponentState::pressed && button->propertyInfo->leftIcon_press)
                icon = button->propertyInfo->leftIcon_press;
            auto entry = std::make_shared<ComponentMenuitemProperty>(
                MenuItemType::item, false, false, button->isDisabled, ComponentState::normal, icon, std::nullopt,
                std::nullopt, button->buttonText.value_or(QString()), button->identifier, QVariant());
            entries.append(entry);
        } else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item)) {
            auto entry = std::make_shared<ComponentMenuitemProperty>(
                MenuItemType::item, false, false, false, ComponentState::normal, tool->leftIcon, std::nullopt,
                std::nullopt, tool->text.value_or(QString()), QString(), QVariant());
            if (tool->menuItemArr)
                entry->subPropertys = *tool->menuItemArr;
            entries.append(entry);
        }
    }
    m_moreToolsView->properties()->menuItemArr = entries;
}

ComponentButton* ZQPDFSecToolbarController::buttonView(const QString& identifier) const
{
    for (auto* container : {m_infoContendView, m_rightContendView})
        for (auto* button : container->findChildren<ComponentButton*>(Qt::FindDirectChildrenOnly))
            if (button->properties()->identifier == identifier)
                return button;
    return nullptr;
}

void ZQPDFSecToolbarController::refreshSelectedItem()
{
    const QString current = viewManager ? ZQPDFSubTool::identifier(viewManager->subToolMode()) : QString();
    for (auto* container : {m_infoContendView, m_rightContendView}) {
        for (auto* button : container->findChildren<ComponentButton*>(Qt::FindDirectChildrenOnly)) {
            const auto record = button->properties();
            if (record->identifier == kContinueIdentifier || record->identifier == kEyeIdentifier)
                continue;
            record->state = (!current.isEmpty() && record->identifier == current) ? ComponentState::pressed
                                                                                  : ComponentState::normal;
            button->reloadData();
        }
    }
}

void ZQPDFSecToolbarController::refreshRightItems()
{
    for (auto* button : m_rightContendView->findChildren<ComponentButton*>(Qt::FindDirectChildrenOnly))
        button->reloadData();
}

void ZQPDFSecToolbarController::refreshContinueItem(const QString& identifier)
{
    ComponentButton* button = buttonView(identifier);
    std::shared_ptr<ComponentButtonProperty> record = button ? button->properties() : nullptr;
    if (!record && toolbarManager && toolbarManager->continueProperty->identifier == identifier)
        record = toolbarManager->continueProperty;
    if (!record)
        return;
    const auto state = toolbarManager ? toolbarManager->pdfViewManager() : nullptr;
    const bool enabled = state && state->markup_ContinueEnable();
    record->isDisabled = !enabled;
    record->state = (state && state->markup_isContinue()) ? ComponentState::pressed : ComponentState::normal;
    if (button)
        button->reloadData();
}

void ZQPDFSecToolbarController::toggleContinue()
{
    const auto state = toolbarManager ? toolbarManager->pdfViewManager() : nullptr;
    if (!state)
        return;
    state->setMarkup_ContinueEnable(true);
    state->setMarkup_isContinue(!state->markup_isContinue());
    orlo::SettingsStore::standard().setValue(ZQPDFViewManager::kMarkupIsContinueKey, state->markup_isContinue());
    orlo::SettingsStore::standard().synchronize();
}

void ZQPDFSecToolbarController::trackItemEvent(const QString& identifier) const
{
    if (identifier.isEmpty())
        return;
    QString item = identifier;
    item.remove(QStringLiteral("ZQPDFToolbar_")).remove(QStringLiteral("_Identifier"));
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("Subtbr"),
                                                     QStringLiteral("Subtbr_") + item, 2);
}

void ZQPDFSecToolbarController::selectSubTool(const QString& identifier)
{
    const ZQPDFSubToolMode tool = ZQPDFSubTool::fromIdentifier(identifier);
    if (viewManager) {
        if (tool != ZQPDFSubToolMode::none)
            viewManager->setSubToolMode(tool == viewManager->subToolMode() ? ZQPDFSubToolMode::none : tool);
        else if (identifier != kContinueIdentifier)
            viewManager->setSubToolMode(ZQPDFSubToolMode::none);
        if (const auto mode = forcedMode(viewManager->subToolMode()); mode && *mode != viewManager->toolMode())
            viewManager->setToolMode(*mode);
    }
    trackItemEvent(identifier);
    if (viewManager && viewManager->toolMode() == ZQPDFToolsMode::markup) {
        const ZQPDFSubToolMode current = viewManager->subToolMode();
        viewManager->setMarkup_ContinueEnable(current != ZQPDFSubToolMode::none && current != ZQPDFSubToolMode::eraser);
        refreshContinueItem(kContinueIdentifier);
    }
    refreshSelectedItem();
}

void ZQPDFSecToolbarController::itemClicked(const ZQToolbarItem& property)
{
    ZQPDFSecToolbarControllerDelegate* target = toolbarDelegate();
    if (target && !target->zqPDFSecToolbarControllerDidItemClickedEnable(this, property)) {
        refreshSelectedItem();
        return;
    }
    const QString identifier = toolbarItemIdentifier(property);
    if (identifier == kContinueIdentifier) {
        toggleContinue();
        refreshContinueItem(identifier);
    } else {
        selectSubTool(identifier);
    }
    if (auto* again = toolbarDelegate())
        again->zqPDFSecToolbarControllerDidItemClicked(this, property);
}

void ZQPDFSecToolbarController::componentDropdownToolDidClickedSelf(ComponentDropdownTool* tool)
{
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidItemClicked(this, tool->properties());
    if (tool->properties()->identifier == QLatin1String("ZQPDFToolbar_PageEdit_Insert_Identifier"))
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("PageEdit"),
                                                         QStringLiteral("PageEdit_PageSelectDropdown_Exposure"), 2);
    trackItemEvent(tool->properties()->identifier);
}

void ZQPDFSecToolbarController::componentDropdownToolDidShowPopupView(ComponentDropdownTool* tool)
{
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidItemClicked(this, tool->properties());
}

void ZQPDFSecToolbarController::componentDropdownToolDidClicked(ComponentDropdownTool*,
                                                                std::shared_ptr<ComponentMenuitemProperty> entry)
{
    if (!entry)
        return;
    entry->itemSelected = false;
    entry->state = ComponentState::normal;
    if (auto* target = toolbarDelegate(); target && !target->zqPDFSecToolbarControllerDidItemClickedEnable(this, entry))
        return;
    if (entry->identifier == kContinueIdentifier) {
        toggleContinue();
        refreshContinueItem(entry->identifier);
    }
    selectSubTool(entry->identifier);
    if (auto* target = toolbarDelegate())
        target->zqPDFSecToolbarControllerDidItemClicked(this, entry);
    layoutItems();
}
