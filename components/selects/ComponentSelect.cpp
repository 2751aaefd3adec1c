/*
 * Runs a select field: a box with an optional left icon, a text field or a row of chips, an arrow
 * and an error line, plus a pop-up list of entries. Theme values are resolved into the shared
 * property object first, then setupUI arranges the parts and refreshUI paints them. Mouse, focus
 * and list events change the state in that object, repaint and inform an optional delegate.
 * m_isGroupViewShow says whether the list counts as open; it outlasts a dismissal by a short
 * delay, so that the click which dismissed the list does not open it again.
 */
#include "ComponentSelect.h"

#include "SelectParts.h"

#include "base/NibLoadable.h"
#include "inputs/InputParts.h"
#include "inputs/InputTextFilters.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>
#include <QTextBoundaryFinder>

namespace {
constexpr qreal kErrorLineHeight = 18;
constexpr qreal kListHeightCap = 360;
constexpr qreal kTopRowStart = 48;
constexpr qreal kListStart = 8;
// Long enough for the mouse-up of the dismissing click to arrive first. A release within the delay
// finds the list still counted as open and closes it; after the delay, a release opens the list
// anew.
constexpr int kClosingDelay = 150;
constexpr int kArrowSide = 16;
constexpr int kInset = 8;
constexpr int kChipGap = 4;
// Room kept free at the right end of the box, where the arrow sits, by both the chips and the
// count text.
constexpr int kChipAreaReserve = 42;

bool isDividerOrHeader(const ComponentMenuitemProperty& entry)
{
    return entry.type == MenuItemType::divider || entry.type == MenuItemType::header;
}
}  // namespace

qreal selectListHeight(const MenuItems& items, bool hasTopRow, qreal emptyHeight)
{
    // The height for an empty list is returned as given, without the cap. Otherwise rows adding up
    // to 340 give 348 without a top row, and 360 instead of 388 with one.
    if (items.isEmpty())
        return emptyHeight;
    // Every kind takes the height its row is drawn with, so the list does not come out short.
    qreal height = hasTopRow ? kTopRowStart : kListStart;
    for (const auto& entry : items)
        height += menuItemRowHeight(entry->type);
    return qMin(height, kListHeightCap);
}

ComponentSelect::ComponentSelect(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentSelectProperties>(
          ComponentSelectType::single, ComponentSize::m, ComponentState::normal, false, false, false, std::nullopt,
          std::nullopt, false, std::nullopt, std::nullopt, std::nullopt))
{
    contendBox = new InputBox(contentView);
    // The box and both icons let mouse events through, so that presses on them reach the select
    // and onArrow can sort them by position.
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    leftIconImage = new QLabel(contentView);
    rightIconImage = new QLabel(contentView);
    for (QLabel* icon : {leftIconImage, rightIconImage}) {
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setAlignment(Qt::AlignCenter);
    }
    leftIconImage->setVisible(false);
    inputField = new ComponentTextField(contentView);
    inputField->setFrame(false);
    errorTipLabel = new ComponentTextLabel(contentView);
    errorTipLabel->setVisible(false);
    itemContendView = new QWidget(contentView);
    itemContendView->setVisible(false);
    itemInfoLabel = new ComponentTextLabel(itemContendView);
    itemInfoLabel->setVisible(false);
    setUp();
    layoutParts();
}

ComponentSelect::~ComponentSelect()
{
    // The delayed steps would close the list, so they are dropped before the list is taken down.
    m_workItem.reset();
    m_earlierSteps.clear();
    if (m_groupView)
        m_groupView->removeGroupView();
}

void ComponentSelect::setUp()
{
    inputField->componentDelegate = this;
    // One connection each, however often this runs.
    disconnect(inputField, nullptr, this, nullptr);
    connect(inputField, &ComponentTextField::editingBegan, this, [this] { textFieldDidBeginEditingNotification(); });
    // textEdited fires for the user's typing but not for setText, so the texts set by this class
    // do not come back as edits.
    connect(inputField, &QLineEdit::textEdited, this, [this] { textFieldDidChangeNotification(); });
    connect(inputField, &ComponentTextField::editingEnded, this, [this] { textFieldDidEndEditingNotification(); });
}

ComponentSelectDelegate* ComponentSelect::selectDelegate() const
{
    // Null for a delegate that is gone or lacks the interface; the QPointer clears itself when the
    // object is destroyed.
    return dynamic_cast<ComponentSelectDelegate*>(delegate.data());
}

void ComponentSelect::setProperties(std::shared_ptr<ComponentSelectProperties> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
    // A new property object ends any editing in progress. uiThemeChanged comes through here too,
    // so a theme change does the same.
    dropFocus();
}

void ComponentSelect::configProperty(bool)
{
    ComponentLibrary::shared()->configSelectComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentSelect::uiThemeChanged() { setProperties(m_properties); }

void ComponentSelect::beginEditing()
{
    // Without creatable the field is read-only, so there is nothing to start.
    if (m_properties->creatable)
        inputField->becomeFirstResponder();
}

void ComponentSelect::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentSelect::reloadItem(std::shared_ptr<ComponentMenuitemProperty>)
{
    // The list is reloaded as a whole, whichever entry is passed.
    if (m_groupView)
        m_groupView->reloadData(true);
}

void ComponentSelect::resetText(const QString& text) { inputField->setText(text); }

void ComponentSelect::updateTopMenuitemProperty(std::shared_ptr<ComponentMenuitemProperty> entry)
{
    // Kept for later: showGroupView hands it to the list, and while it is set the list height
    // starts from 48 instead of 8.
    m_topItemProperty = std::move(entry);
}

void ComponentSelect::updateEmpytString(const QString& text) { m_emptyString = text; }

void ComponentSelect::updateEmptyIcon(const QImage& icon) { m_emptyIcon = icon; }

// An open list does not change through this; refreshMenuItemsArrInVisible updates one in place.
void ComponentSelect::updateMenuItemsArr(const MenuItems& items) { menuitemPropertys = items; }

void ComponentSelect::updateSelectionItemsArr(const QList<std::shared_ptr<ComponentSelectionItemProperty>>& items,
                                              const QString& count)
{
    selectionItemPropertys = items;
    // The count text must be in place first, because updateItemContendView may show it instead of
    // the chips.
    itemInfoLabel->setStringValue(count);
    updateItemContendView();
}

bool ComponentSelect::isEditable() const { return m_properties->creatable; }

void ComponentSelect::dropFocus()
{
    // This clears the focus of whichever widget in the window holds it, not just that of this
    // select's field.
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
}

void ComponentSelect::setupUI()
{
    const ComponentSelectProperties& r = *m_properties;
    const SelectPropertyInfo& s = *r.propertyInfo;
    if (r.type == ComponentSelectType::single) {
        itemContendView->setVisible(false);
        leftIconImage->setVisible(true);
        inputField->setVisible(true);
    } else if (r.type == ComponentSelectType::multiple) {
        itemContendView->setVisible(true);
        updateItemContendView();
        leftIconImage->setVisible(false);
        inputField->setVisible(false);
    }
    // This has the last word on the left icon, overriding the visibility set for the type above.
    if (r.showLeftIcon) {
        leftIconImage->setVisible(true);
        leftIconWidthConst = s.leftIconWidth.value_or(16);
        // The default icon of 16 puts the field at 28: inset 8, icon 16 and a gap of 4.
        fieldLeftConst = leftIconWidthConst + 12;
    } else {
        leftIconImage->setVisible(false);
        fieldLeftConst = 8;
    }
    // An error takes 18 off the bottom of the box for its text, so layoutParts has to run after
    // this.
    contendBoxBottomConst = r.isError ? kErrorLineHeight : 0;
    errorTipLabel->setVisible(r.isError);
    if (r.isDisabled) {
        inputField->setReadOnly(true);
    } else {
        const bool editable = r.creatable;
        inputField->setReadOnly(!editable);
        // A field that is neither editable nor selectable lets every click through to the select.
        inputField->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        inputField->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    }
    inputField->setFont(s.textFont);
    // The unit is added only to what the field shows, and only once: with the unit "px", "12" and
    // "12px" both show "12px", while a lone "-" stays bare. Without a text the field keeps what it
    // has.
    if (r.text) {
        QString shown = *r.text;
        if (r.textUnit && !shown.endsWith(*r.textUnit) && shown != QStringLiteral("-"))
            shown += *r.textUnit;
        inputField->setText(shown);
    }
    layoutParts();
}

void ComponentSelect::refreshUI()
{
    const ComponentSelectProperties& r = *m_properties;
    const SelectPropertyInfo& s = *r.propertyInfo;
    contendBox->cornerRadius = s.cornerRadius;
    contendBox->borderWidth = s.borderWidth;
    // Stays empty when the state has no icon of its own, and the icon shown before then remains.
    std::optional<QImage> icon;
    switch (r.state) {
    case ComponentState::normal: icon = s.leftIconImage_nor; break;
    case ComponentState::hover: icon = s.leftIconImage_hov; break;
    case ComponentState::pressed: icon = s.leftIconImage_active; break;
    }
    std::optional<QColor> fill, border;
    // A state outside the three paints no change of fill or border.
    if (componentStateFromRaw(int(r.state))) {
        const FieldLook look = fieldLook(s, r.state, r.isDisabled, r.isError);
        fill = look.fill;
        border = look.border;
    }
    const QColor text = r.isDisabled ? s.textColor_dis : s.textColor;
    if (fill)
        contendBox->fillColor = *fill;
    if (border)
        contendBox->borderColor = *border;
    if (r.placeholder && !r.placeholder->isEmpty())
        inputField->setPlaceholderText(*r.placeholder);
    setFieldColors(inputField, text,
                   ComponentLibrary::shared()->getComponentColorFromKey("comp-field/colorText-placeholder"));
    if (icon)
        showImage(leftIconImage, m_shownLeftIcon, *icon);
    if (const std::optional<QImage> arrow =
            ComponentLibrary::shared()->image(r.isDisabled ? QStringLiteral("suffix_dis") : QStringLiteral("suffix")))
        showImage(rightIconImage, m_shownArrow, *arrow);
    errorTipLabel->setTextColor(s.errorTipTextColor);
    if (s.errorTipTextFont)
        errorTipLabel->setLabelFont(*s.errorTipTextFont);
    if (r.errorText)
        errorTipLabel->setStringValue(*r.errorText);
    contendBox->update();
}

QColor ComponentSelect::boxFill() const { return contendBox->fillColor; }

QColor ComponentSelect::boxBorder() const { return contendBox->borderColor; }

void ComponentSelect::updateItemContendView()
{
    ComponentLibrary* store = ComponentLibrary::shared();
    itemInfoLabel->setLabelFont(store->getFontFromKey("mac/body-s-regular"));
    itemInfoLabel->setTextColor(store->getComponentColorFromKey("comp-field/colorText-filled-nor"));
    itemInfoLabel->setVisible(false);
    // The row is rebuilt from nothing on each call, so the old chips go first. Only direct
    // children are searched, since the chips are placed straight into this view.
    for (ComponentSelectionItem* chip : itemContendView->findChildren<ComponentSelectionItem*>(Qt::FindDirectChildrenOnly))
        delete chip;
    const qsizetype count = selectionItemPropertys.size();
    // The field replaces the chips when nothing is selected, and also when the menu has exactly
    // one entry more than the selection, as with 5 entries and 4 selected.
    if (count == 0 || menuitemPropertys.size() == count + 1) {
        inputField->setVisible(true);
        return;
    }
    inputField->setVisible(false);
    const QRect area = itemContendView->geometry();
    qreal x = kChipGap;
    QList<ComponentSelectionItem*> placed;
    for (qsizetype i = 0; i < count; ++i) {
        const std::shared_ptr<ComponentSelectionItemProperty>& record = selectionItemPropertys.at(i);
        // The chip has no parent until it is known to fit, so until then it has to be deleted by
        // hand.
        auto* chip = new ComponentSelectionItem;
        chip->setProperties(record);
        chip->setTarget(this, [this](ComponentSelectionItem* item) { selectionItemClicked(item); });
        const qreal w = record->propertyInfo->viewWidth, h = record->propertyInfo->viewHeight;
        chip->setGeometry(QRectF(x, area.height() * 0.5 - h * 0.5, w, h).toRect());
        const qreal next = x + w + kChipGap;
        // The end of the chip including its gap must stay below the width less 46. In an area 200
        // wide the limit is 154: chips of 60 start at 4 and 68, and a third at 132 would end at
        // 196, so it does not fit.
        if (next < area.width() - kChipAreaReserve - kChipGap) {
            chip->setParent(itemContendView);
            chip->show();
            placed << chip;
            x = next;
            continue;
        }
        // The chips do not fit: the first one left out says how many are not shown, and the
        // count text stands in for all of them.
        record->text = QString::asprintf("+%d...", int(count - i));
        record->closeable = false;
        delete chip;
        // The chips already placed go as well, so the row shows either every chip or the count
        // text alone.
        qDeleteAll(placed);
        itemInfoLabel->setVisible(true);
        return;
    }
}

void ComponentSelect::hideGroupView()
{
    if (m_groupView)
        m_groupView->removeGroupView();
    // Mouse and end-of-editing handling go by this flag, so it has to be cleared together with the
    // list.
    m_isGroupViewShow = false;
}

// Treats the second string as a set of characters, not as a word, and drops each of them wherever
// it occurs: "12px" without "px" is "12", and so is "p12x".
QString ComponentSelect::stringByDeleteCharString(const QString& text, const QString& chars)
{
    if (chars.isEmpty())
        return text;
    // Splits by what a reader sees as one character, so a letter with a combining accent is kept
    // or removed whole and a plain "e" does not match an accented one.
    const auto characters = [](const QString& s) {
        QStringList list;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
        qsizetype start = 0;
        while (finder.toNextBoundary() != -1) {
            list << s.mid(start, finder.position() - start);
            start = finder.position();
        }
        return list;
    };
    const QStringList removed = characters(chars);
    QString result;
    for (const QString& character : characters(text))
        if (!removed.contains(character))
            result += character;
    return result;
}

void ComponentSelect::selectionItemClicked(ComponentSelectionItem* item)
{
    // The chip stays in place until the owner passes a shorter selection to
    // updateSelectionItemsArr.
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectDidCloseItemWithView(this, item->properties());
}

// Gives the numbering that selectItemAtIndex and indexOfSelect share. With a header, A, a divider
// and B, the index of B is 1 here, whereas the list's choosedIndex counts every row and would be
// 3.
MenuItems ComponentSelect::selectableEntries() const
{
    MenuItems entries;
    for (const auto& entry : menuitemPropertys)
        if (!isDividerOrHeader(*entry))
            entries << entry;
    return entries;
}

// Makes an entry the current one and shows its text; null empties the field and clears the
// selection.
void ComponentSelect::chooseItem(std::shared_ptr<ComponentMenuitemProperty> entry)
{
    inputField->setText(entry ? entry->text : QString());
    m_properties->text = inputField->text();
    if (entry && entry->lefticon) {
        m_properties->showLeftIcon = true;
        // The entry's icon goes into the slot for the normal state, which refreshUI picks because
        // the state is set to normal just below.
        m_properties->propertyInfo->leftIconImage_nor = entry->lefticon;
    }
    m_properties->state = ComponentState::normal;
    setupUI();
    refreshUI();
    // Moved last, since the lines above still read the entry.
    m_selItemProperty = std::move(entry);
}

void ComponentSelect::selectItemAtIndex(int index, bool tellDelegate)
{
    const MenuItems entries = selectableEntries();
    // An index out of range changes nothing and is not reported.
    if (index < 0 || index >= entries.size())
        return;
    chooseItem(entries.at(index));
    if (tellDelegate)
        if (ComponentSelectDelegate* d = selectDelegate())
            d->componentSelectDidSelectWithView(this, entries.at(index));
}

int ComponentSelect::indexOfSelect() const
{
    if (!m_selItemProperty)
        return -1;
    // Entries are compared by identity, not by text. The result is -1 when the chosen object is no
    // longer among the entries, even if a new one reads the same.
    return int(selectableEntries().indexOf(m_selItemProperty));
}

void ComponentSelect::updateLastSelectedIndex()
{
    // Without a selection the earlier index is kept.
    if (m_selItemProperty)
        lastSelectedIndex = indexOfSelect();
}

void ComponentSelect::showGroupView()
{
    if (m_groupView && m_groupView->isShown())
        return;
    const ComponentSelectProperties& r = *m_properties;
    int chosen = -1;
    // Finds the entry that stands for the current text and marks it. If several match, all are
    // marked, and the last one becomes the selection and the chosen row.
    for (qsizetype i = 0; i < menuitemPropertys.size(); ++i) {
        ComponentMenuitemProperty& e = *menuitemPropertys.at(i);
        e.state = ComponentState::normal;
        const std::optional<QString>& t = r.text;
        bool matches = false;
        if (menuitemPropertys.at(i) == m_selItemProperty && t && e.text == *t) {
            e.itemSelected = true;
            chosen = int(i);
        } else if (t && ((e.text == *t && !t->isEmpty()) || (r.textUnit && e.text == *t + *r.textUnit))) {
            matches = true;
        } else if (!e.subPropertys.isEmpty()) {
            for (const auto& sub : e.subPropertys)
                if (t && e.text + QStringLiteral("-") + sub->text == *t)
                    matches = true;
        } else if (!isGroupItemKeepState) {
            e.itemSelected = false;
        }
        if (matches) {
            e.itemSelected = true;
            m_selItemProperty = menuitemPropertys.at(i);
            chosen = int(i);
        }
    }
    // Widens to the widest ordinary entry, whose style it resolves.
    const qreal listWidth = menuListSize(menuitemPropertys, width()).width();
    const qreal listHeight = selectListHeight(menuitemPropertys, bool(m_topItemProperty), emptyViewHeight);
    if (!m_groupView)
        m_groupView = createFromNib<ComponentGroup>(ComponentBundle::library());
    if (!m_groupView)
        return;
    ComponentGroup* list = m_groupView.get();
    list->resize(qCeil(listWidth), qCeil(listHeight));
    list->groupDelegate = this;
    const QPoint origin = contendBox->mapTo(window(), QPoint(0, 0));
    // The point's y is the box's top in the window plus the list height, so the height has to be
    // known first: a box at 100 with a list 200 high gives 300.
    list->showWithPoint(QPointF(origin.x(), origin.y() + listHeight), contendBox, ComponentGroupPositionType::below);
    list->choosedIndex = chosen;
    list->clickedAutoHide = clickedAutoHide;
    if (m_topItemProperty)
        list->updateTopMenuitemProperty(m_topItemProperty);
    if (!m_emptyString.isEmpty())
        list->setEmptyString(m_emptyString);
    if (m_emptyIcon)
        list->setEmptyIcon(m_emptyIcon);
    list->emptyViewCenterYConst = emptyViewCenterYConst;
    // The entries are handed over last, after the chosen row, the top row and the settings for an
    // empty list.
    list->updateGroupInfo(menuitemPropertys, true);
    m_isGroupViewShow = true;
}

void ComponentSelect::refreshMenuItemsArrInVisible(const MenuItems& items)
{
    menuitemPropertys = items;
    const qreal listHeight = selectListHeight(items, bool(m_topItemProperty), emptyViewHeight);
    // Before the first opening there is no list, and the stored entries wait for showGroupView.
    if (!m_groupView)
        return;
    ComponentGroup* list = m_groupView.get();
    if (!m_emptyString.isEmpty())
        list->setEmptyString(m_emptyString);
    if (m_emptyIcon)
        list->setEmptyIcon(m_emptyIcon);
    // Only the height follows the new entries; the width stays as it was when the list was opened.
    list->resize(list->width(), qCeil(listHeight));
    list->emptyViewCenterYConst = emptyViewCenterYConst;
    list->updateGroupInfo(items, false);
    // A closed list keeps its new entries and height; placing it would watch the pointer again.
    if (list->isShown())
        list->refreshViewFrame();
}

void ComponentSelect::closeList()
{
    if (m_groupView)
        m_groupView->removeGroupView();
    m_isGroupViewShow = false;
}

void ComponentSelect::componentGroupDidShow(ComponentGroup*)
{
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectDidShowGroupViewWithView(this);
}

void ComponentSelect::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> entry)
{
    // A multiple-choice entry leaves the field and the single selection alone; the owner updates
    // the chips.
    if (entry && entry->multipleSelect) {
        m_properties->state = ComponentState::normal;
    } else {
        if (m_selItemProperty)
            lastSelectedIndex = indexOfSelect();
        // Choosing the current entry again does not rewrite the field, and a null entry clears an
        // existing selection. The delegate is told in either case.
        if (m_selItemProperty ? (!entry || entry != m_selItemProperty) : bool(entry))
            chooseItem(entry);
    }
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectDidSelectWithView(this, entry);
    dropFocus();
}

void ComponentSelect::componentGroupDidDismiss(ComponentGroup*)
{
    m_properties->state = ComponentState::normal;
    // A click on the select itself arrives after this report: its mouse-up cancels the step
    // and closes the list for good instead of opening it again.
    if (m_workItem && m_workItem->isPending())
        m_earlierSteps.push_back(std::move(m_workItem));
    std::erase_if(m_earlierSteps, [](const auto& step) { return !step->isPending(); });
    QPointer<ComponentSelect> self(this);
    // m_isGroupViewShow stays true until this step runs, which is how mouseUp recognises a click
    // that has just dismissed the list. The guarded pointer covers a select destroyed in the
    // meantime.
    m_workItem = std::make_unique<orlo::DelayedTask>(kClosingDelay, [self] {
        if (self)
            self->closeList();
    });
    dropFocus();
    refreshUI();
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectDidGroupViewDismissWithView(this);
}

void ComponentSelect::componentGroupButtonCLicked(ComponentGroup*, std::shared_ptr<ComponentButtonProperty> button)
{
    m_properties->state = ComponentState::normal;
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectDidButtonClickedWithView(this, button);
}

void ComponentSelect::componentGroupSearchInputDidChanged(ComponentGroup*, std::shared_ptr<ComponentInputProperty> p)
{
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectSearchInputDidChangedWithView(this, p);
}

void ComponentSelect::componentGroupSearchInputDidEndEditing(ComponentGroup*, std::shared_ptr<ComponentInputProperty> p)
{
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectSearchInputDidEndEditingWithView(this, p);
}

void ComponentSelect::componentTextFieldDidResponderChanged(QLineEdit* textField)
{
    if (textField != inputField)
        return;
    ComponentSelectProperties& r = *m_properties;
    if (!r.isDisabled && inputField->isResponder) {
        r.state = ComponentState::pressed;
        // The unit is taken off while the user edits, so "12px" becomes "12";
        // textFieldDidEndEditingNotification puts it back.
        if (r.textUnit && !r.textUnit->isEmpty() && inputField->text().endsWith(*r.textUnit))
            inputField->setText(inputField->text().chopped(r.textUnit->size()));
        if (r.autoShowPopupView)
            showGroupView();
    } else if (!r.isDisabled) {
        r.state = ComponentState::normal;
    }
    refreshUI();
}

void ComponentSelect::textFieldDidBeginEditingNotification()
{
    m_properties->text = inputField->text();
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectTextDidBeginEditing(this);
}

void ComponentSelect::textFieldDidChangeNotification()
{
    if (m_properties->regexString) {
        const InputText::Edited in{inputField->text(), inputField->cursorPosition(), inputField->cursorPosition()};
        const InputText::Edited out = InputText::keepScalars(in, *m_properties->regexString);
        // The text is written back only if the filter removed something, because setText moves the
        // caret to the end and it then has to be restored.
        if (out.text != in.text) {
            inputField->setText(out.text);
            inputField->setCursorPosition(out.caret);
        }
    }
    m_properties->text = inputField->text();
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectTextDidChange(this);
}

void ComponentSelect::textFieldDidEndEditingNotification()
{
    ComponentSelectProperties& r = *m_properties;
    // Losing the focus while the list counts as open is not an end of editing, so neither the text
    // nor the state changes and nothing is reported.
    if (r.isDisabled || m_isGroupViewShow)
        return;
    r.state = ComponentState::normal;
    if (r.textUnit && !r.textUnit->isEmpty() && !inputField->text().endsWith(*r.textUnit))
        inputField->setText(inputField->text() + *r.textUnit);
    refreshUI();
    // Stored after the unit was added: typing "12" with the unit "px" stores "12px", and the
    // second report below carries "12".
    r.text = inputField->text();
    ComponentSelectDelegate* d = selectDelegate();
    if (d)
        d->componentSelectTextDidEndEditing(this);
    // Fetched again because the first report may have led to the delegate's destruction.
    if ((d = selectDelegate()))
        d->componentSelectTextDidEndEditingRemoveUnit(this, r.textUnit ? stringByDeleteCharString(*r.text, *r.textUnit)
                                                                       : *r.text);
}

bool ComponentSelect::onArrow(const QMouseEvent* event) const
{
    // The content view lies over the whole select, so its coordinates are the select's.
    return rightIconImage->geometry().contains(event->position().toPoint());
}

void ComponentSelect::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // Editing and an open list keep their pressed look, so the pointer sets hover only when
    // neither is going on.
    if (!m_properties->isDisabled && !inputField->isResponder && !m_isGroupViewShow)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentSelect::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isDisabled && !inputField->isResponder && !m_isGroupViewShow)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentSelect::mouseDown(QMouseEvent* event)
{
    // The base class sees the press only on the editable part. The delegate hears of every press,
    // even on a disabled select.
    if (isEditable() && !onArrow(event))
        ComponentBaseXibView::mouseDown(event);
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectDidMouseDown(this, event);
}

void ComponentSelect::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    // Cancelled before the flag is read below; otherwise the delayed step could later close a list
    // that this click opens.
    if (m_workItem)
        m_workItem->cancel();
    ComponentSelectProperties& r = *m_properties;
    if (!r.isDisabled) {
        // In an editable select only the arrow toggles the list here. A click elsewhere goes to
        // the text, and the list then opens through componentTextFieldDidResponderChanged if
        // autoShowPopupView is set.
        if (isEditable()) {
            if (onArrow(event)) {
                if (m_isGroupViewShow) {
                    closeList();
                } else {
                    r.state = ComponentState::pressed;
                    showGroupView();
                }
            }
        } else if (m_isGroupViewShow) {
            closeList();
        } else {
            // Taking the focus ends editing elsewhere in the window.
            rightIconImage->setFocusPolicy(Qt::ClickFocus);
            rightIconImage->setFocus(Qt::MouseFocusReason);
            r.state = ComponentState::pressed;
            showGroupView();
        }
    }
    // Covers a list that was just closed as well as one that could not be created: the pressed
    // look must not remain.
    if (!r.isDisabled && !inputField->isResponder && !m_isGroupViewShow)
        r.state = ComponentState::normal;
    refreshUI();
    if (ComponentSelectDelegate* d = selectDelegate())
        d->componentSelectDidMouseUp(this, event);
}

void ComponentSelect::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentSelect::layoutParts()
{
    // With an error, a select 50 high gets a box of 32 and the error text starts at y 32; without
    // one the box takes the full height.
    const int boxHeight = qMax(0, height() - int(contendBoxBottomConst));
    contendBox->setGeometry(0, 0, width(), boxHeight);
    const int icon = int(leftIconWidthConst);
    leftIconImage->setGeometry(kInset, (boxHeight - icon) / 2, icon, icon);
    const int arrowX = width() - kInset - kArrowSide;
    rightIconImage->setGeometry(arrowX, (boxHeight - kArrowSide) / 2, kArrowSide, kArrowSide);
    const int fieldX = int(fieldLeftConst);
    // The field ends 4 before the arrow. In a select 200 wide the arrow starts at 176, so a field
    // starting at 28 is 144 wide. Very narrow selects give a width of 0 rather than a negative
    // one.
    inputField->setGeometry(fieldX, 1, qMax(0, arrowX - 4 - fieldX), qMax(0, boxHeight - 2));
    errorTipLabel->setGeometry(0, boxHeight, width(), int(kErrorLineHeight));
    itemContendView->setGeometry(0, 0, width(), boxHeight);
    itemInfoLabel->setGeometry(kInset, 0, qMax(0, width() - kInset - kChipAreaReserve), boxHeight);
}
