/*
 * Builds three rows for searching and replacing on one shared base: a search row with previous and
 * next, a replace row, and a replace panel with its own search button and a no-result tip. The
 * base makes the fields and buttons and names itself the field's delegate, so edits and clicks
 * both end in the owner's callbacks. The panel alone handles a change of language, moving that
 * work to the main thread when it is asked from another one. It stores the widths it works out
 * there for resizeEvent to use.
 */
#include "widgets/ZQNSearchReplaceRows.h"

#include "widgets/ZQSearchImages.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include "platform/MainQueue.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {

constexpr qreal kExtra = 16;
constexpr qreal kMinimumButton = 70;
constexpr qreal kShared = 296;

QString rowText(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

qreal textWidth(ComponentButton* button)
{
    // Measured in the button's own font with 24 added for padding; a button without text gives
    // just 24.
    const auto properties = button->properties();
    const QString text = properties && properties->buttonText ? *properties->buttonText : QString();
    return QFontMetricsF(button->font()).horizontalAdvance(text) + 24;
}

// Runs on the main thread, queued there when called elsewhere.
void onMain(QObject* guard, std::function<void()> work)
{
    if (orlo::MainQueue::isMainThread()) {
        work();
        return;
    }
    // The queued work may run after the guard has been destroyed, so that is checked when it
    // starts. On the main thread the work is finished when onMain returns; elsewhere it may still
    // be waiting.
    QPointer<QObject> alive(guard);
    orlo::MainQueue::async([alive, work = std::move(work)] {
        if (alive)
            work();
    });
}

}  // namespace

// --- the base ---

void ZQNSearchRowBase::componentInputDidChanged(ComponentInput* input)
{
    // Sends the text alone, with no dictionary; ZQNBotaSearchTopView relies on getting a string
    // here.
    if (valueDidChange && input && input->properties())
        valueDidChange(input->properties()->text, std::nullopt);
}

void ZQNSearchRowBase::componentInputDidEndEditing(ComponentInput*)
{
    if (inputDidEditBlock)
        inputDidEditBlock();
}

void ZQNSearchRowBase::send(int code)
{
    if (itemClick)
        itemClick(code, {});
}

ComponentInput* ZQNSearchRowBase::makeInput(bool showSuffix, std::optional<QString> placeholder)
{
    auto* input = new ComponentInput(this);
    input->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), true, showSuffix, false, false,
        std::move(placeholder), std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt,
        std::nullopt, false));
    input->delegate = this;
    return input;
}

ComponentButton* ZQNSearchRowBase::makeButton(int type, int size, bool iconOnly, const char* imageOrText,
                                             void (ZQNSearchRowBase::*action)())
{
    auto* button = new ComponentButton(this);
    // imageOrText is an image name for an icon button and otherwise the key of a translated text.
    std::optional<QString> text;
    std::optional<QImage> icon;
    if (iconOnly)
        icon = ZQSearchImages::named(QString::fromLatin1(imageOrText));
    else
        text = rowText(imageOrText);
    button->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType(type), ComponentSize(size),
                                                                    ComponentState::normal, false, iconOnly, false,
                                                                    false, text, icon, false, QString()));
    button->setTarget(this, [this, action](ComponentButton*) { (this->*action)(); });
    return button;
}

// --- the search row ---

ZQNSearchReplaceSearchItemView::ZQNSearchReplaceSearchItemView(QWidget* parent) : ZQNSearchRowBase(parent)
{
    // The cast to a base member pointer holds because makeButton calls it on this object, whose
    // class has the method. Passing a method of another row here would be undefined behaviour.
    nextButton_ = makeButton(int(componentButtonType::gray), int(ComponentSize::s), true, "ZQImageNameBotaSearchNext",
                             static_cast<void (ZQNSearchRowBase::*)()>(&ZQNSearchReplaceSearchItemView::nextActon));
    previousButton_ =
        makeButton(int(componentButtonType::gray), int(ComponentSize::s), true, "ZQImageNameBotaSearchPrevious",
                   static_cast<void (ZQNSearchRowBase::*)()>(&ZQNSearchReplaceSearchItemView::previousAction));
    input_ = makeInput(true, std::nullopt);
    resize(300, 44);
}

void ZQNSearchReplaceSearchItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // Placed from the right: at 300 wide next is at 244, previous at 204, and the field fills 24
    // to 196, leaving gaps of 8.
    nextButton_->setGeometry(w - 24 - 32, 0, 32, 32);
    previousButton_->setGeometry(nextButton_->x() - 8 - 32, 0, 32, 32);
    input_->setGeometry(24, 0, std::max(0, previousButton_->x() - 8 - 24), 32);
}

// --- the replace row ---

ZQNSearchReplaceItemView::ZQNSearchReplaceItemView(QWidget* parent) : ZQNSearchRowBase(parent)
{
    input_ = makeInput(false, rowText("Replace with"));
    replaceAllButton_ =
        makeButton(int(componentButtonType::default_), int(ComponentSize::xxs), false, "Replace All",
                   static_cast<void (ZQNSearchRowBase::*)()>(&ZQNSearchReplaceItemView::replaceAllAction));
    replaceButton_ = makeButton(int(componentButtonType::primary), int(ComponentSize::xxs), false, "Replace",
                                static_cast<void (ZQNSearchRowBase::*)()>(&ZQNSearchReplaceItemView::replaceAction));
    resize(300, 60);
}

void ZQNSearchReplaceItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    // At a height of 72 the field spans 8 to 40 and the buttons 48 to 72. Replace is placed before
    // Replace All, which sits against its left edge; both widths follow the translated text.
    input_->setGeometry(12, 8, std::max(0, w - 24), 32);
    const int replaceWidth = int(textWidth(replaceButton_));
    replaceButton_->setGeometry(w - 12 - replaceWidth, h - 24, replaceWidth, 24);
    const int allWidth = int(textWidth(replaceAllButton_));
    replaceAllButton_->setGeometry(replaceButton_->x() - 8 - allWidth, h - 24, allWidth, 24);
}

// --- the replace panel ---

ZQNSearchReplacePopItemView::ZQNSearchReplacePopItemView(QWidget* parent) : ZQNSearchRowBase(parent)
{
    input_ = makeInput(false, rowText("Replace with"));
    replaceAllButton_ =
        makeButton(int(componentButtonType::default_), int(ComponentSize::s), false, "Replace All",
                   static_cast<void (ZQNSearchRowBase::*)()>(&ZQNSearchReplacePopItemView::replaceAllAction));
    replaceButton_ = makeButton(int(componentButtonType::default_), int(ComponentSize::s), false, "Replace",
                                static_cast<void (ZQNSearchRowBase::*)()>(&ZQNSearchReplacePopItemView::replaceAction));
    _noResultTipLabel = new QLabel(this);
    _noResultTipLabel->setWordWrap(true);
    _noResultTipLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _searchbutton = makeButton(int(componentButtonType::primary), int(ComponentSize::s), false, "Search",
                               static_cast<void (ZQNSearchRowBase::*)()>(&ZQNSearchReplacePopItemView::searchButtonClick));
    resize(300, 60);
}

qreal ZQNSearchReplacePopItemView::measured(const QString& text)
{
    // Uses the default font at 14 pixels, not the button's own. The rectangle is far wider than a
    // label, so it does not limit the measured width.
    QFont font = QFont();
    font.setPixelSize(14);
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e9, 20), 0, text).width();
}

void ZQNSearchReplacePopItemView::updateLanguage()
{
    onMain(this, [this] {
        auto setText = [](ComponentButton* button, const char* key) {
            if (auto properties = button->properties())
                properties->buttonText = rowText(key);
            button->reloadData();
        };
        // The new texts go in first: resizeEvent, called at the end, measures the buttons by them.
        setText(_searchbutton, "Search");
        setText(replaceButton_, "Replace");
        setText(replaceAllButton_, "Replace All");
        if (auto properties = input_->properties())
            properties->placeholder = rowText("Replace with");
        input_->reloadData();
        // With measured widths of 44, 50 and 75, search and replace rise to 70 and Replace All
        // gets min(296 - 140, 91) = 91. With 130 and 150 the first two take 146 and 166, the bound
        // is -16, and resizeEvent falls back to the text's own width.
        const qreal search = std::max(measured(rowText("Search")) + kExtra, kMinimumButton);
        const qreal replace = std::max(measured(rowText("Replace")) + kExtra, kMinimumButton);
        const qreal all = measured(rowText("Replace All"));
        m_widths.search = search;
        m_widths.replace = replace;
        // The bound may be negative, which leaves the width free.
        m_widths.replaceAll = std::min(kShared - search - replace, std::max(all + kExtra, kMinimumButton));
        update();
        // The panel's size has not changed, so Qt would send no resize; the layout is run
        // directly, with null because there is no event.
        resizeEvent(nullptr);
    });
}

void ZQNSearchReplacePopItemView::showNoResultTip(bool show)
{
    onMain(this, [this, show] {
        _noResultTipLabel->setVisible(show);
        refreshNoResultTip();
    });
}

void ZQNSearchReplacePopItemView::refreshNoResultTip()
{
    onMain(this, [this] {
        // Font, colour and text are all set again on each call, so the tip follows the language
        // and theme in force when it is refreshed.
        QFont font(QStringLiteral("SFProText-Regular"));
        font.setPixelSize(13);
        _noResultTipLabel->setFont(font);
        QPalette palette = _noResultTipLabel->palette();
        palette.setColor(QPalette::WindowText,
                         ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/4")));
        _noResultTipLabel->setPalette(palette);
        _noResultTipLabel->setText(noResultMessage());
    });
}

QString ZQNSearchReplacePopItemView::noResultMessage() { return rowText("We couldn't find what you were looking for."); }

void ZQNSearchReplacePopItemView::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int w = width(), h = height();
    input_->setGeometry(12, 0, std::max(0, w - 24), 32);
    // The larger width wins, so a stored width cannot cut off a label.
    const int replaceWidth = int(std::max(textWidth(replaceButton_), m_widths.replace));
    replaceButton_->setGeometry(12, h - 32, replaceWidth, 32);
    const int allWidth = int(std::max(textWidth(replaceAllButton_), m_widths.replaceAll));
    replaceAllButton_->setGeometry(replaceButton_->geometry().right() + 1 + 8, h - 32, allWidth, 32);
    // The tip fills what is left between the field and the buttons: at a height of 160 it runs
    // from 48 to 128.
    _noResultTipLabel->setGeometry(12, 32 + 16, std::max(0, w - 24), std::max(0, h - 32 - 16 - 32));
    const int searchWidth = int(std::max(textWidth(_searchbutton), m_widths.search));
    // Search hangs from the right edge, apart from the pair on the left.
    _searchbutton->setGeometry(w - 12 - searchWidth, h - 32, searchWidth, 32);
}
