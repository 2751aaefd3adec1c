/*
 * Builds the rows, selects, buttons and pop-up menus that the content-editing panels are assembled
 * from, and routes what those controls report back to the panel. Captions, rows and the alignment
 * block are appended to one column in the order of the calls, so that order is the layout. The
 * controls get this panel as their delegate or target. An alignment click passes the permission
 * gate, changes the view, tells the host and then ends in finish(), which the subclass supplies; a
 * menu pick ends in menuChoice().
 */
#include "contentedit/ZQContentEditPanel.h"

#include "contentedit/ZQContentEditImages.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"

#include <QEvent>

#include <cmath>

namespace {
constexpr int kMenuItemHeight = 36;
}  // namespace

ZQContentEditPanel::ZQContentEditPanel(ZQRightPanelKind kind, QWidget* parent) : ZQPropertyPanel(kind, parent)
{
    m_column = contentLayout();
    m_column->setContentsMargins(16, 12, 16, 12);
    m_column->setSpacing(8);
}

// A menu that was already destroyed reads as null through its QPointer, and deleting null does
// nothing.
ZQContentEditPanel::~ZQContentEditPanel()
{
    // The menus are windows of their own.
    for (const QPointer<ComponentGroup>& menu : std::as_const(m_menus))
        delete menu.data();
}

// Drops each character that occurs in the unit, wherever it stands, rather than the unit as a
// whole suffix: "75%" with "%" leaves "75". An empty unit removes nothing.
std::optional<double> ZQContentEditPanel::numberInText(const QString& text, const QString& unit)
{
    QString digits;
    for (const QChar c : text)
        if (!unit.contains(c))
            digits.append(c);
    return localNumberFromText(digits);
}

void ZQContentEditPanel::changeEvent(QEvent* event)
{
    ZQPropertyPanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        // The event can arrive before buildAlignment() has run, or in a panel that never calls it.
        // The palette is set on the label and not on the panel, so this does not raise the same
        // event here again.
        if (alignmentController)
            applyCaptionTheme(alignmentController->titleLabel);
        updateLanguageAndTheme();
    }
}

// The state is passed on only if the alignment panel exists by then; buildAlignment() does not
// catch up on an earlier call.
void ZQContentEditPanel::setMultipleSelection(bool multiple)
{
    ZQPropertyPanel::setMultipleSelection(multiple);
    if (alignmentController)
        alignmentController->setMultipleSelection(multiple);
}

// The label is not kept here, so the caller needs the returned pointer to change its title later.
QLabel* ZQContentEditPanel::addCaption(const QString& key)
{
    auto* label = new QLabel(appLocalizedString(key), this);
    applyCaptionTheme(label);
    m_column->addWidget(label);
    return label;
}

void ZQContentEditPanel::applyCaptionTheme(QLabel* label)
{
    ComponentLibrary* library = ComponentLibrary::shared();
    // Starting from the label's own palette changes the text colour alone and keeps its other
    // roles.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey("colorText/2"));
    label->setPalette(palette);
    label->setFont(library->getFontFromKey("mac/body-s-medium"));
}

QWidget* ZQContentEditPanel::addRow(QBoxLayout::Direction direction)
{
    auto* row = new QWidget(this);
    auto* layout = new QBoxLayout(direction, row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_column->addWidget(row);
    return row;
}

// The identifiers may be fewer than the texts: value() gives an empty one past the end, as for the
// opacity choices, which pass none.
void ZQContentEditPanel::setItems(ComponentSelect* select, const QStringList& texts, const QStringList& identifiers)
{
    MenuItems items;
    for (qsizetype i = 0; i < texts.size(); ++i)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, texts[i], identifiers.value(i), QVariant()));
    select->updateMenuItemsArr(items);
}

// The row must already have a layout, as those from addRow() do, because it is used unchecked.
ComponentSelect* ZQContentEditPanel::addSelect(QWidget* row, bool creatable, const QString& text,
                                               const std::optional<QString>& unit,
                                               const std::optional<QString>& characters, const QStringList& items,
                                               const QStringList& identifiers)
{
    auto* select = new ComponentSelect(row);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, creatable, text, unit, characters));
    setItems(select, items, identifiers);
    // Set after the properties and items, so nothing reported through the delegate while the
    // select is being filled reaches the panel.
    select->delegate = this;
    select->setFixedHeight(28);
    row->layout()->addWidget(select);
    return select;
}

// Both controls are handed back through the pointers, which must not be null; the fixed width of
// the percent field leaves the rest of the row to the slider.
void ZQContentEditPanel::addOpacityRow(ComponentSlider** slider, ComponentSelect** select, const QString& text)
{
    QWidget* row = addRow();
    *slider = new ComponentSlider(row);
    (*slider)->setProperties(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, 1.0));
    (*slider)->delegate = this;
    (*slider)->setFixedHeight(20);
    row->layout()->addWidget(*slider);
    *select = addSelect(row, true, text, QStringLiteral("%"), QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    (*select)->setFixedWidth(84);
}

// A given icon wins over the text: the text is then dropped and the button is a 28 by 28 square
// instead of 80 by 28.
ComponentButton* ZQContentEditPanel::addButton(QWidget* row, componentButtonType type, ComponentSize size,
                                               const QString& icon, const std::optional<QString>& text,
                                               bool keepPressState, std::function<void(ComponentButton*)> action)
{
    auto* button = new ComponentButton(row);
    const bool onlyIcon = !icon.isEmpty();
    button->setProperties(std::make_shared<ComponentButtonProperty>(
        type, size, ComponentState::normal, false, onlyIcon, false, false, onlyIcon ? std::nullopt : text,
        onlyIcon ? std::optional<QImage>(ZQContentEditImages::image(icon)) : std::nullopt, keepPressState, QString()));
    button->setTarget(this, std::move(action));
    button->reloadData();
    if (onlyIcon)
        button->setFixedSize(28, 28);
    else
        button->setFixedSize(80, 28);
    row->layout()->addWidget(button);
    return button;
}

std::shared_ptr<ComponentCSelectorProperty> ZQContentEditPanel::selectorItem(const QString& identifier)
{
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true, std::nullopt,
                                                        ZQContentEditImages::image(identifier), std::nullopt, identifier);
}

void ZQContentEditPanel::alignmentControllerDidClick(ZQNAlignmentController*, int64_t code)
{
    // The view is tested inside the gated step, so the check holds at the moment the areas are
    // aligned. The host callback and finish() run even when there is no view.
    performGated([this, code] {
        if (pdfView)
            pdfView->alignEditAreas(code);
        if (updatePDFViewCallback)
            updatePDFViewCallback();
        finish(false);
    });
}

void ZQContentEditPanel::buildAlignment()
{
    alignmentBGView = new QWidget(this);
    auto* layout = new QVBoxLayout(alignmentBGView);
    layout->setContentsMargins(0, 0, 0, 0);
    // The embedded panel is a child of the container, so both go with this panel.
    alignmentController = new ZQNAlignmentController(alignmentBGView);
    // The embedded panel's own margins are cleared so that it lines up with the column's other
    // rows.
    alignmentController->layout()->setContentsMargins(0, 0, 0, 0);
    alignmentController->delegate = this;
    applyCaptionTheme(alignmentController->titleLabel);
    layout->addWidget(alignmentController);
    m_column->addWidget(alignmentBGView);
    // Starts hidden; showing or hiding the container takes the embedded panel with it.
    alignmentBGView->hide();
}

void ZQContentEditPanel::showMenu(ComponentGroup*& group, ComponentButton* anchor, const QStringList& texts,
                                  const QStringList& identifiers)
{
    MenuItems items;
    for (qsizetype i = 0; i < texts.size(); ++i)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, texts[i], identifiers.value(i), QVariant()));
    // The caller's pointer must start as null: the first call stores the new menu in it, and later
    // calls reuse that menu with fresh items. It is made without a parent, so it is also listed
    // for the destructor to delete.
    if (!group) {
        group = new ComponentGroup;
        group->clickedAutoHide = true;
        group->groupDelegate = this;
        m_menus.append(group);
    }
    // The height follows the number of items: three give 8 + 3 * 36 = 116.
    group->setGeometry(0, 0, 140, 8 + int(items.size()) * kMenuItemHeight);
    group->updateGroupInfo(items, false);
    // The point is the button's lower left corner in its own coordinates.
    group->showWithPoint(QPointF(0, anchor->height()), anchor, ComponentGroupPositionType::below);
}

// The group is passed along so that a subclass with several menus can compare it with the pointers
// it gave to showMenu(). A null item is ignored.
void ZQContentEditPanel::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (item)
        menuChoice(group, item->identifier);
}
