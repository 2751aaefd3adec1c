/*
 * Builds two search bars for the sidebar and turns clicks and edits in them into calls on the
 * owner's callbacks. Neither view searches: buttons send a number through itemClick, and text goes
 * out through valueDidChange with the field itself. The header also runs the options menu, storing
 * a choice before it tells the owner. The top view stacks a search row, a replace row and a result
 * row, and translates what the replace row reports into its own codes. Children are placed by hand
 * on resize, so the constructors make them all before they set a size.
 */
#include "widgets/ZQNBotaSearchViews.h"

#include "widgets/ZQSearchImages.h"

#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQCustomTextFields.h"
#include "widgets/ZQGradientViews.h"

#include "platform/SettingsStore.h"
#include "widgets/ZQShortcutText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

QString localized(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

ComponentButton* iconButton(QWidget* parent, componentButtonType type, ComponentSize size, const char* image,
                            bool keepPressState, std::function<void()> action)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(
        type, size, ComponentState::normal, false, true, false, false, std::nullopt,
        ZQSearchImages::named(QString::fromLatin1(image)), keepPressState, QString()));
    button->setTarget(parent, [action = std::move(action)](ComponentButton*) { action(); });
    return button;
}

void setLineColor(QWidget* line, const QString& token)
{
    // The colour is looked up now and stored in the palette, so a change of theme shows only after
    // another call.
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ComponentLibrary::shared()->backgroundColor(token));
    line->setPalette(palette);
    // A plain child QWidget paints no background of its own unless this is set.
    line->setAutoFillBackground(true);
}

QVariantMap changeWith(const QString& text) { return {{kZQSearchChangeNewKey, text}}; }

void toggle(const QString& key)
{
    auto& settings = orlo::SettingsStore::standard();
    settings.setValue(key, !settings.boolForKey(key));
    settings.synchronize();
}

}  // namespace

// --- the header ---

ZQNBotaHeaderSearchView::ZQNBotaHeaderSearchView(QWidget* parent) : QWidget(parent)
{
    leftBox = new QWidget(this);
    searchBox = new QWidget(this);
    rightBox = new QWidget(this);
    bottomLine = new QWidget(this);
    searchButton_ = iconButton(leftBox, componentButtonType::textGray, ComponentSize::xxxs, "ZQImageNameBotaSearch",
                               true, [this] { _searchAction(); });
    input_ = new QLineEdit(searchBox);
    input_->setFrame(false);
    input_->setPlaceholderText(localized("Search"));
    input_->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-m-regular")));
    QPalette palette = input_->palette();
    palette.setColor(QPalette::Text, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/1")));
    palette.setColor(QPalette::Base, Qt::transparent);
    input_->setPalette(palette);
    // QLineEdit emits textChanged for setText as well as for typing, so text set from code is
    // reported too.
    connect(input_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (valueDidChange)
            valueDidChange(QVariant::fromValue<QObject*>(input_), changeWith(text));
    });
    closeButton_ = iconButton(rightBox, componentButtonType::textGrayLow, ComponentSize::xxs, "ZQImageNameBotaClose",
                              true, [this] { _closeAction(); });
    updateLineColor();
    resize(260, 40);
}

ZQNBotaHeaderSearchView::~ZQNBotaHeaderSearchView()
{
    // The group was created without a parent and has this view as its delegate, so it is taken
    // down and deleted before the view goes.
    if (searchGroupView)
        searchGroupView->removeGroupView();
    delete searchGroupView;
}

void ZQNBotaHeaderSearchView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    // At 260 × 40 the icon box spans 8 to 32, the field 36 to 224 and the close box 228 to 252,
    // all from y = 8. Below a width of 72 the field shrinks to nothing instead of going negative.
    leftBox->setGeometry(8, (h - 24) / 2, 24, 24);
    searchButton_->setGeometry(4, 4, 16, 16);
    rightBox->setGeometry(w - 32, (h - 24) / 2, 24, 24);
    closeButton_->setGeometry(0, 0, 24, 24);
    searchBox->setGeometry(36, (h - 24) / 2, std::max(0, w - 72), 24);
    input_->setGeometry(searchBox->rect());
    bottomLine->setGeometry(0, h - 1, w, 1);
}

void ZQNBotaHeaderSearchView::updateLineColor() { setLineColor(bottomLine, QStringLiteral("colorPrimary/border1")); }

// Opens the options menu; it does not start a search.
void ZQNBotaHeaderSearchView::_searchAction() { showOptionMenu(searchButton_); }

void ZQNBotaHeaderSearchView::_closeAction()
{
    if (itemClick)
        itemClick(2, {});
}

MenuItems ZQNBotaHeaderSearchView::optionItems()
{
    MenuItems items;
    // The key doubles as the identifier and stays untranslated, so componentGroupDidSelect can
    // compare it whatever language the title is in. The order matters below: first() is Whole
    // Words and last() is Case Sensitive.
    for (const char* key : {"Whole Words", "Case Sensitive"})
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, localized(key), QString::fromLatin1(key),
                                                                 QVariant()));
    const auto& settings = orlo::SettingsStore::standard();
    const QImage tick = ZQSearchImages::named(QStringLiteral("ZQNImageNameMenuSelect"));
    if (settings.boolForKey(kBotaSearchWholeWordsKey))
        items.first()->righticon = tick;
    if (settings.boolForKey(kBotaSearchCaseSensitiveKey))
        items.last()->righticon = tick;
    return items;
}

void ZQNBotaHeaderSearchView::showOptionMenu(ComponentButton* from)
{
    const MenuItems items = optionItems();
    const int height = 8 + 36 * int(items.size());
    if (searchGroupView) {
        searchGroupView->removeGroupView();
        delete searchGroupView;
    }
    searchGroupView = new ComponentGroup;
    searchGroupView->groupDelegate = this;
    searchGroupView->setGeometry(310, 0, 200, height);
    searchGroupView->updateGroupInfo(items, true);
    QWidget* over = window();
    const QPoint p = from->mapTo(over, QPoint(0, from->height()));
    searchGroupView->showWithPoint(p, nullptr, std::nullopt, over);
}

void ZQNBotaHeaderSearchView::componentGroupDidSelect(ComponentGroup* group,
                                                      std::shared_ptr<ComponentMenuitemProperty> item)
{
    // The setting is flipped before code 1 goes out, so a search the owner starts in reply reads
    // the new value. A null or unknown item changes no setting, yet still closes the menu and
    // sends the code.
    if (item && item->identifier == QLatin1String("Whole Words"))
        toggle(kBotaSearchWholeWordsKey);
    else if (item && item->identifier == QLatin1String("Case Sensitive"))
        toggle(kBotaSearchCaseSensitiveKey);
    if (group)
        group->removeGroupView();
    if (itemClick)
        itemClick(1, {});
}

void ZQNBotaHeaderSearchView::componentGroupDidDismiss(ComponentGroup*)
{
    // The options button was made with keepPressState on, so its state is put back to normal here
    // when the menu closes.
    if (auto properties = searchButton_->properties())
        properties->state = ComponentState::normal;
    searchButton_->reloadData();
}

// --- the top view ---

ZQNBotaSearchTopView::ZQNBotaSearchTopView(QWidget* parent) : QWidget(parent)
{
    topBox = new QWidget(this);
    centerBox = new QWidget(this);
    bottomBox = new QWidget(this);
    // The replace and result rows start hidden, and nothing in this class shows them: that is left
    // to the owner.
    centerBox->hide();
    bottomBox->hide();

    // Made before the other children of the row, so it lies beneath them; the field's transparent
    // base lets the bar show through.
    _gradientView = new ZQGradientView(topBox);
    _gradientView->hide();
    searchButton_ = iconButton(topBox, componentButtonType::textGray, ComponentSize::xxxs, "ZQImageNameBotaSearch",
                               true, [this] { searchAction(); });
    searchInput_ = new InputMonitorTextField(topBox);
    searchInput_->setFrame(false);
    searchInput_->setPlaceholderText(localized("Search") + QLatin1Char(' ') + ZQShortcutText::bracketed(QStringLiteral("\u2325\u2318F")));
    QPalette palette = searchInput_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    searchInput_->setPalette(palette);
    searchInput_->installEventFilter(this);
    replaceReplaceItem = new ComponentCSelector(topBox);
    const QImage replaceImage = ZQSearchImages::named(QStringLiteral("ZQImageNameBotaSearchReplace"));
    replaceReplaceItem->setProperties(std::make_shared<ComponentCSelectorProperty>(
        ComponentSize::s, ComponentState::normal, true, std::nullopt, replaceImage, replaceImage, QString()));
    replaceReplaceItem->setToolTip(localized("Replace") + ZQShortcutText::bracketed(QStringLiteral("\u21e7\u2318F")));
    replaceReplaceItem->setTarget(this, [this](ComponentCSelector*) { replaceAction(); });
    switchButton_ = iconButton(topBox, componentButtonType::textGrayLow, ComponentSize::xxs,
                               "ZQImageNameBotaSearchSwitch", false, [this] { switchAction(); });
    switchButton_->setToolTip(localized("Mini Window") + ZQShortcutText::bracketed(QStringLiteral("\u2318F")));
    bottomLine_ = new QWidget(topBox);
    setLineColor(bottomLine_, QStringLiteral("colorPrimary/border1"));

    centerView_ = new ZQNSearchReplaceItemView(centerBox);
    resultLabel_ = new QLabel(bottomBox);
    resultLabel_->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-xs-medium")));
    previousButton_ = iconButton(bottomBox, componentButtonType::textGrayLow, ComponentSize::xxxs,
                                 "ZQImageNameBotaSearchPrevious", false, [this] { previousAction(); });
    nextButton_ = iconButton(bottomBox, componentButtonType::textGrayLow, ComponentSize::xxxs,
                             "ZQImageNameBotaSearchNext", false, [this] { nextActon(); });

    // Each edit reaches the owner twice: before it (no dictionary), then after it (with one).
    searchInput_->updateHandle = [this](const std::optional<QString>&) {
        if (valueDidChange)
            valueDidChange(QVariant::fromValue<QObject*>(searchInput_), std::nullopt);
    };
    connect(searchInput_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (valueDidChange)
            valueDidChange(QVariant::fromValue<QObject*>(searchInput_), changeWith(text));
    });
    // The row's own codes would clash with this view's 1 and 2, so Replace (2) goes out as 6 and
    // Replace All (1) as 7; other codes are dropped. The button is set back to normal before the
    // owner acts.
    centerView_->itemClick = [this](int code, const QVariantList&) {
        ComponentButton* button = code == 2 ? centerView_->replaceButton_ : code == 1 ? centerView_->replaceAllButton_ : nullptr;
        if (!button)
            return;
        if (auto properties = button->properties())
            properties->state = ComponentState::normal;
        button->reloadData();
        send(code == 2 ? 6 : 7, {});
    };
    // The row reports its text as a bare string. It is passed on in the form the search field's
    // edits have, the field object with a dictionary, and the text is read again from the field's
    // properties, empty if there are none.
    centerView_->valueDidChange = [this](const QVariant& value, const std::optional<QVariantMap>&) {
        if (value.typeId() != QMetaType::QString || !replaceValueDidChange)
            return;
        replaceValueDidChange(QVariant::fromValue<QObject*>(centerView_->input_),
                              changeWith(centerView_->input_->properties() ? centerView_->input_->properties()->text
                                                                           : QString()));
    };
    resize(260, int(topHeight_));
}

// Code 1 carries the options button along; codes 2 to 7 go out with no values.
void ZQNBotaSearchTopView::searchAction() { send(1, {QVariant::fromValue<QObject*>(searchButton_)}); }

void ZQNBotaSearchTopView::replaceAction()
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Left_sb"), QStringLiteral("Left_sb"),
                                                     QStringLiteral("LeftSbr_Replace"), 2);
    send(2, {});
}

void ZQNBotaSearchTopView::send(int code, const QVariantList& values)
{
    if (itemClick)
        itemClick(code, values);
}

void ZQNBotaSearchTopView::setCenterHeightConst(int height)
{
    // Lays out at once: writing centerHeightConst directly would move nothing until the next
    // resize.
    centerHeightConst = height;
    layoutBoxes();
}

bool ZQNBotaSearchTopView::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event, so QLineEdit neither sees the key nor emits returnPressed;
    // owners must use enterAction. Other keys pass through.
    if (watched == searchInput_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Handled even with no one listening: Return never types a line break.
            if (enterAction)
                enterAction(searchInput_->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZQNBotaSearchTopView::updateProgress(double fraction)
{
    // A fraction of 1 or more means done: the stored share falls to 0 and the bar hides. Below
    // that, 0.25 of a row 260 wide gives a 65 pixel bar, and 0.252 still gives 65, so the geometry
    // is left alone.
    m_progress = fraction >= 1 ? 0 : std::max(0.0, fraction);
    _gradientView->setVisible(fraction < 1);
    // Pages come faster than pixels: the bar moves only when its width does.
    const QRect bar(0, 0, int(std::max(0.0, fraction) * topBox->width()), topBox->height());
    if (_gradientView->geometry() != bar)
        _gradientView->setGeometry(bar);
}

void ZQNBotaSearchTopView::layoutBoxes()
{
    const int w = width();
    int y = 0;
    // The rows stack by running height: with a replace row of 72 the result row starts at 40 + 72
    // = 112, and with 0 it starts at 40. Its own height is 32 + 8 = 40.
    topBox->setGeometry(0, y, w, int(topHeight_));
    y += int(topHeight_);
    centerBox->setGeometry(0, y, w, centerHeightConst);
    centerView_->setGeometry(centerBox->rect());
    y += centerHeightConst;
    bottomBox->setGeometry(0, y, w, int(bottomHeight_ + vSpace_));

    const int th = topBox->height();
    searchButton_->setGeometry(12, (th - 16) / 2, 16, 16);
    switchButton_->setGeometry(w - 12 - 24, (th - 24) / 2, 24, 24);
    replaceReplaceItem->setGeometry(switchButton_->x() - 8 - 24, (th - 24) / 2, 24, 24);
    // QRect::right() is the last pixel inside, hence the 1: 27 + 1 + 8 = 36. At a width of 260 the
    // field is 260 - 76 - 36 = 148 wide and ends at 184, 8 short of the replace button at 192.
    const int inputX = searchButton_->geometry().right() + 1 + 8;
    searchInput_->setGeometry(inputX, (th - 20) / 2, std::max(0, w - 76 - inputX), 20);
    bottomLine_->setGeometry(0, th - 2, w, 2);
    if (_gradientView->isVisible())
        _gradientView->setGeometry(0, 0, int(m_progress * w), th);

    // At 260 wide the label runs from 16 to 204, exactly where the previous button begins.
    resultLabel_->setGeometry(16, 16, std::max(0, w - 16 - 56), 16);
    nextButton_->setGeometry(w - 16 - 16, 16, 16, 16);
    previousButton_->setGeometry(nextButton_->x() - 8 - 16, 16, 16, 16);
}

void ZQNBotaSearchTopView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBoxes();
}
