/*
 * Runs a narrow vertical strip for stepping, jumping or typing to a page. The record holds the
 * page and the count: setupUI() turns its flags into visible parts and offsets for placeParts(),
 * and refreshUI() writes the page into the field and sets which page buttons are disabled. Page
 * buttons and finished entries change currentIndex, refresh and then tell the delegate, while the
 * previous and next buttons leave the change to the delegate. m_entryConfirmed carries the Enter
 * key from one input callback to the next.
 */
#include "ComponentSidebarPageTurner.h"

#include "ComponentDivider.h"
#include "NavigationParts.h"
#include "base/ImageTinting.h"
#include "theme/ComponentLibrary.h"

#include <QFontMetricsF>

#include <optional>
#include <utility>

namespace {
constexpr qreal kButtonSide = 24;
constexpr qreal kFieldHeight = 24;

// Makes a new record on each call. The buttons need separate ones, since refreshUI() disables them
// independently and each has its own icon.
std::shared_ptr<ComponentButtonProperty> buttonRecord()
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::textGrayOpacity, ComponentSize::xs,
                                                     ComponentState::normal, false, true, false, false, std::nullopt,
                                                     std::nullopt, false, QString());
}

}  // namespace

ComponentSidebarPageTurnerProperty::ComponentSidebarPageTurnerProperty(qint64 currentIndex, qint64 totalCount,
                                                                       bool firstPage_show, bool lastPage_show,
                                                                       bool previous_show, bool next_show)
    : currentIndex(currentIndex), totalCount(totalCount), firstPage_show(firstPage_show), lastPage_show(lastPage_show),
      previous_show(previous_show), next_show(next_show), propertyInfo(std::make_shared<SidebarItemPropertyInfo>())
{
}

// Sets just the colour and font of the page count. When the library has no such font, the one
// already in the record stays.
void ComponentLibrary::configSidebarPageTurnerComponent(ComponentSidebarPageTurnerProperty& properties) const
{
    SidebarItemPropertyInfo& info = *properties.propertyInfo;
    info.textColor = getComponentColorFromKey("colorText/2");
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
}

// Starts on a record of page 0 of 1 with the optional buttons off. setupUI() and refreshUI() are
// not run here, so the parts follow a record only after setProperties() or reloadData().
ComponentSidebarPageTurner::ComponentSidebarPageTurner(QWidget* parent)
    : ComponentBaseXibView(parent), inputProperty(ComponentInputProperty::makeDefault()),
      previousPageProperty(buttonRecord()), nextPageProperty(buttonRecord()), firstPageProperty(buttonRecord()),
      lastPageProperty(buttonRecord()),
      sepDividerProperty(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1)),
      previousProperty(buttonRecord()), nextProperty(buttonRecord()),
      m_properties(std::make_shared<ComponentSidebarPageTurnerProperty>(0, 1, false, false, false, false))
{
    inputProperty->size = ComponentSize::s;
    contendBox = new InputBox(contentView);
    contendBox->borderWidth = 0;
    contendBox->fillColor = ComponentPropertyInfo::clearColor();
    contendBox->borderColor = ComponentPropertyInfo::clearColor();
    contendBox->cornerRadius = 0;
    inputView = new ComponentInput(contentView);
    totalCountLabel = new ComponentTextLabel(contentView);
    totalCountLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    previousPageButton = new ComponentButton(contentView);
    nextPageButton = new ComponentButton(contentView);
    firstPageButton = new ComponentButton(contentView);
    lastPageButton = new ComponentButton(contentView);
    sepDivider = new ComponentDivider(contentView);
    previousButton = new ComponentButton(contentView);
    nextButton = new ComponentButton(contentView);

    // These four share one handler, which tells them apart by the sender's address.
    for (ComponentButton* button : {previousPageButton, nextPageButton, firstPageButton, lastPageButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    previousButton->setTarget(this, [this](ComponentButton* sender) { previousButtonClicked(sender); });
    nextButton->setTarget(this, [this](ComponentButton* sender) { nextButtonClicked(sender); });

    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor disabled = library->getComponentColorFromKey("comp-button/textGrayOpacity-colorText-dis");
    const std::pair<ComponentButton*, std::pair<std::shared_ptr<ComponentButtonProperty>, const char*>> pages[] = {
        {previousPageButton, {previousPageProperty, "Sidebar_previousPage"}},
        {nextPageButton, {nextPageProperty, "Sidebar_nextPage"}},
        {firstPageButton, {firstPageProperty, "Sidebar_FirstPage"}},
        {lastPageButton, {lastPageProperty, "Sidebar_LastPage"}},
    };
    for (const auto& [button, record] : pages) {
        const std::optional<QImage> icon = library->image(record.second);
        record.first->propertyInfo->leftIcon_nor = icon;
        // The disabled icon is the normal one filled with the disabled text colour. A missing
        // image leaves both empty, so the empty optional is not dereferenced.
        record.first->propertyInfo->leftIcon_dis = icon ? filled(*icon, disabled) : std::nullopt;
        button->setProperties(record.first);
        button->reloadData();
    }
    sepDivider->setProperties(sepDividerProperty);
    const std::pair<ComponentButton*, std::pair<std::shared_ptr<ComponentButtonProperty>, const char*>> others[] = {
        {previousButton, {previousProperty, "sider_Pervious"}},
        {nextButton, {nextProperty, "sider_Next"}},
    };
    for (const auto& [button, record] : others) {
        // These two get no disabled icon, as refreshUI() does not disable them.
        record.first->propertyInfo->leftIcon_nor = library->image(record.second);
        button->setProperties(record.first);
        button->reloadData();
    }
    // Admits digits only, so no sign or decimal point. It also matches empty text, which lets the
    // field be cleared before a new number is typed.
    m_formatter.regexString = QStringLiteral("^[0123456789]*$");
    m_formatter.controlSize = true;
    inputView->inputField->setValidator(&m_formatter);
    // Routes the field's Enter and end-of-editing callbacks to the two handlers at the end.
    inputView->delegate = this;
}

// Gives null when the delegate is gone or is not a ComponentSidebarDelegate. Callers ask again
// before each callback, because the one before may have removed or replaced it.
ComponentSidebarDelegate* ComponentSidebarPageTurner::turnerDelegate() const
{
    return dynamic_cast<ComponentSidebarDelegate*>(delegate.data());
}

void ComponentSidebarPageTurner::setProperties(std::shared_ptr<ComponentSidebarPageTurnerProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    // Must come before refreshUI(), which copies the text colour and font from the record to the
    // count label.
    ComponentLibrary::shared()->configSidebarPageTurnerComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentSidebarPageTurner::uiThemeChanged() { setProperties(m_properties); }

void ComponentSidebarPageTurner::reloadData()
{
    setupUI();
    refreshUI();
}

// Needed after a change to the count or to a visibility flag; for a change of page alone
// refreshUI() is enough. All offsets and visibility have to be settled before placeParts() at the
// end, which reads them.
void ComponentSidebarPageTurner::setupUI()
{
    const ComponentSidebarPageTurnerProperty& p = *m_properties;
    inputView->setProperties(inputProperty);
    totalCountLabel->setStringValue(QString::asprintf("%lld", static_cast<long long>(p.totalCount)));
    // The field's validator is this same object, so the new bounds apply without installing it
    // again.
    setPageBounds(m_formatter, p.totalCount);
    inputProperty->alignment = ComponentTextAlignment::center;
    inputProperty->propertyInfo->layout_paddingLeft = 0;
    inputProperty->propertyInfo->layout_paddingRight = 0;
    // The alignment and paddings went into the record the field already holds, so it has to be set
    // up again to show them.
    inputView->setupUI();
    inputView->refreshUI();
    firstPageButton->setVisible(p.firstPage_show);
    lastPageButton->setVisible(p.lastPage_show);
    previousButton->setVisible(p.previous_show);
    nextButton->setVisible(p.next_show);
    sepDivider->hide();
    // Offsets from the lower edge of the next-page button. With the last-page button shown, it
    // takes 4 to 28, the divider's strip 40 to 48, and the first button below starts at 52.
    // Without it the strip takes 4 to 12 and that button starts at 16.
    const qreal top = p.lastPage_show ? 52 : 16;
    qreal bottom = p.lastPage_show ? 48 : 12;
    if (p.next_show || p.previous_show) {
        // Reserves room for one or two buttons below the divider. With everything shown bottom is
        // 48 + 80 = 128; the next button starts at 52 + 36 = 88 and ends at 112, which leaves 16
        // free under it. One button with no last page gives 12 + 44 = 56, ends at 40 and leaves 16
        // too. These figures and the offsets have to change together.
        bottom += p.next_show && p.previous_show ? 80 : 44;
        sepDivider->show();
    }
    nextPageBottomConst = bottom;
    previouseTopConst = top;
    // The step of 36 is the button's 24 plus a space of 12. With the previous button hidden, the
    // next one moves up into its place.
    nextButtonTopConst = p.previous_show ? top + 36 : top;
    dividerTopConst = p.lastPage_show ? 44 : 8;
    placeParts();
}

void ComponentSidebarPageTurner::refreshUI()
{
    const ComponentSidebarPageTurnerProperty& p = *m_properties;
    totalCountLabel->setTextColor(p.propertyInfo->textColor);
    totalCountLabel->setLabelFont(p.propertyInfo->textFont);
    // Overwrites whatever the field's record held, which is how a rejected or empty entry is
    // replaced by the current page.
    inputProperty->text = QString::number(p.currentIndex);
    inputView->setupUI();
    inputView->refreshUI();
    // On page 1 of 1 all four are disabled. The test against the count is not an exact match, so
    // an index beyond the last page disables the forward buttons as well.
    const std::pair<ComponentButton*, bool> buttons[] = {
        {previousPageButton, p.currentIndex == 1},
        {firstPageButton, p.currentIndex == 1},
        {nextPageButton, p.currentIndex >= p.totalCount},
        {lastPageButton, p.currentIndex >= p.totalCount},
    };
    for (const auto& [button, disabled] : buttons) {
        button->properties()->isDisabled = disabled;
        // Clears a hover or pressed look left from before, for instance from the click that led
        // here.
        button->properties()->state = ComponentState::normal;
        button->reloadData();
    }
    previousButton->reloadData();
    nextButton->reloadData();
}

void ComponentSidebarPageTurner::placeParts()
{
    // Top to bottom: the page field, the count, the previous-page button; the first page
    // button above the field when shown. The next-page and last-page buttons sit
    // nextPageBottomConst above the bottom, as the lower group (divider, previous, next)
    // needs; that group hangs from the last page button's place.
    const qreal w = width(), h = height();
    const qreal centre = (w - kButtonSide) / 2;
    contendBox->setGeometry(contentView->rect());
    qreal y = 4;
    // isHidden() reports just this button's own flag. isVisible() would also be false while the
    // turner itself is not yet shown, and the field would then be placed too high.
    if (!firstPageButton->isHidden()) {
        firstPageButton->setGeometry(QRectF(centre, y, kButtonSide, kButtonSide).toRect());
        y += kButtonSide + 4;
    }
    previousPageButton->setGeometry(QRectF(centre, y, kButtonSide, kButtonSide).toRect());
    y += kButtonSide + 4;
    inputView->setGeometry(QRectF(2, y, w - 4, kFieldHeight).toRect());
    y += kFieldHeight + 2;
    totalCountLabel->setGeometry(QRectF(2, y, w - 4, 18).toRect());
    y += 18 + 4;
    // Measured up from the bottom. At height 300 with nextPageBottomConst 92 the top is 300 - 92 -
    // 24 = 184.
    const qreal nextPageTop = h - nextPageBottomConst - kButtonSide;
    // In a short strip the button stays below the count instead of covering it. Without the
    // first-page button y is 80 here, so at height 150 the computed 34 gives way to 80, and the
    // lower group moves down with it, past the bottom if need be.
    nextPageButton->setGeometry(QRectF(centre, qMax(y, nextPageTop), kButtonSide, kButtonSide).toRect());
    // QRect::bottom() is the last pixel row inside the rectangle, so 1 is added to get the edge
    // below it.
    const qreal groupTop = nextPageButton->geometry().bottom() + 1;
    lastPageButton->setGeometry(QRectF(centre, groupTop + 4, kButtonSide, kButtonSide).toRect());
    // Centres a strip 8 high on dividerTopConst, hence the 4 taken off.
    sepDivider->setGeometry(QRectF(4, groupTop + dividerTopConst - 4, w - 8, 8).toRect());
    previousButton->setGeometry(QRectF(centre, groupTop + previouseTopConst, kButtonSide, kButtonSide).toRect());
    nextButton->setGeometry(QRectF(centre, groupTop + nextButtonTopConst, kButtonSide, kButtonSide).toRect());
}

void ComponentSidebarPageTurner::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentSidebarPageTurner::setTooltipDict(const QHash<QString, QString>& tips)
{
    m_tooltipDict = tips;
    const std::pair<ComponentButton*, const char*> keys[] = {
        {previousPageButton, "previousPageKey"}, {nextPageButton, "nextPageKey"}, {firstPageButton, "firstPageKey"},
        {lastPageButton, "lastPageKey"},         {previousButton, "previousKey"}, {nextButton, "nextKey"},
    };
    for (const auto& [button, key] : keys) {
        const auto tip = tips.constFind(QString::fromLatin1(key));
        // A key that is absent leaves that button's tooltip as it was.
        if (tip != tips.constEnd())
            button->setToolTip(*tip);
    }
}

void ComponentSidebarPageTurner::beginEditing()
{
    // Focus is taken only while the turner is actually shown, which also depends on its parents.
    if (window() && isVisible())
        inputView->inputField->setFocus(Qt::OtherFocusReason);
}

// Shrinks the label's font a point at a time until its text fits the label's present width, so the
// label must have its text and geometry first. It does not enlarge the font again.
void ComponentSidebarPageTurner::adjustFontSize(ComponentTextLabel* field)
{
    if (!field)
        return;
    QFont font = field->labelFont();
    // pointSizeF() is -1 for a font sized in pixels, so 13 is taken as the starting size then.
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 13;
    const qreal available = field->width();
    auto measured = [&](qreal points) {
        QFont f = font;
        f.setPointSizeF(points);
        return QFontMetricsF(f).horizontalAdvance(field->stringValue());
    };
    // Text that just fits is left alone, but once shrinking starts it must leave 4 spare. At width
    // 40 a text of 39 keeps its size, while one of 42 shrinks until it measures 36 or less. The
    // floor of 1 point ends the loop for text that can never fit.
    if (measured(size) > available) {
        while (size > 1 && measured(size) + 4 > available)
            size = qMax<qreal>(1, size - 1);
    }
    font.setPointSizeF(size);
    field->setLabelFont(font);
    field->setAlignment(size == 13 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignJustify | Qt::AlignVCenter);
}

void ComponentSidebarPageTurner::buttonClicked(ComponentButton* sender)
{
    // A page typed but not yet confirmed is applied first, so the button moves from it and the
    // field's end of editing cannot put the old page back afterwards.
    clearFirstResponder(this);
    // Taken after the focus is cleared, because ending the edit can change the page or, through
    // the delegate, replace the record.
    ComponentSidebarPageTurnerProperty& p = *m_properties;
    qint64 index = p.currentIndex;
    if (sender == previousPageButton)
        index = std::max<qint64>(p.currentIndex - 1, 1);
    else if (sender == nextPageButton)
        index = std::min<qint64>(p.currentIndex + 1, p.totalCount);
    else if (sender == firstPageButton)
        index = 1;
    else if (sender == lastPageButton)
        index = p.totalCount;
    p.currentIndex = index;
    refreshUI();
    // Sent even when the page did not change. From here on p is not used, since the delegate may
    // store another record and release this one.
    if (ComponentSidebarDelegate* d = turnerDelegate())
        d->componentSidebarPageTurnerDidValueChangedWithPageTurner(this);
    if (ComponentSidebarDelegate* d = turnerDelegate())
        d->componentSidebarPageTurnerDidPageChangedWithButtonClickedWithPageTurner(this, sender->properties().get());
}

// Does not change currentIndex itself. The delegate may do so in the first callback, so the
// refresh comes after that one and before the report of the new value.
void ComponentSidebarPageTurner::previousButtonClicked(ComponentButton*)
{
    clearFirstResponder(this);
    if (ComponentSidebarDelegate* d = turnerDelegate())
        d->componentSidebarPageTurnerDidPreviousButtonClickedWithPageTurner(this);
    refreshUI();
    if (ComponentSidebarDelegate* d = turnerDelegate())
        d->componentSidebarPageTurnerDidValueChangedWithPageTurner(this);
}

// Keeps the same order as previousButtonClicked(): the delegate acts, the display follows its
// record, then the change is reported.
void ComponentSidebarPageTurner::nextButtonClicked(ComponentButton*)
{
    clearFirstResponder(this);
    if (ComponentSidebarDelegate* d = turnerDelegate())
        d->componentSidebarPageTurnerDidNextButtonClickedWithPageTurner(this);
    refreshUI();
    if (ComponentSidebarDelegate* d = turnerDelegate())
        d->componentSidebarPageTurnerDidValueChangedWithPageTurner(this);
}

void ComponentSidebarPageTurner::componentInputEnterButtonClicked(ComponentInput*)
{
    // Just remembers the key. The entry is applied in componentInputDidEndEditing(), so Enter has
    // to be reported before the end of editing to count.
    m_entryConfirmed = true;
}

void ComponentSidebarPageTurner::componentInputDidEndEditing(ComponentInput*)
{
    // Reads and clears the flag in one step, so it holds for a single edit even when the method
    // returns early.
    const bool confirmed = std::exchange(m_entryConfirmed, false);
    const QString text = inputProperty->text;
    const std::optional<qint64> page = text.isEmpty() ? std::nullopt : pageFromEntry(text);
    // On page 3, leaving the field with 3 or with an entry that gives no page just restores the
    // display, while Enter on 3 still tells the delegate. An entry of 7 is applied and reported
    // with or without Enter. Empty text brings the current page back in either case.
    if (text.isEmpty() || (!confirmed && page.value_or(m_properties->currentIndex) == m_properties->currentIndex)) {
        refreshUI();
        return;
    }
    // A confirmed entry that gives no page keeps the current one, yet the delegate is still told
    // below.
    if (page)
        m_properties->currentIndex = *page;
    refreshUI();
    if (ComponentSidebarDelegate* d = turnerDelegate())
        d->componentSidebarPageTurnerDidValueChangedWithPageTurner(this);
}
