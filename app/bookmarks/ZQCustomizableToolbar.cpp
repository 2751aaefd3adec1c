/*
 * Keeps a toolbar's arrangement as one list of identifiers, m_shown, and rebuilds the QToolBar
 * from it after each change. Identifiers from the settings, the palette or a caller pass through
 * sanitized() before they become m_shown, so rebuild() does no checks of its own. The palette does
 * not touch the toolbar directly: its buttons and drags read an order out of a list widget and
 * hand it to setItemIdentifiers(), which filters, stores and rebuilds. The items stay disabled
 * from runCustomizationPalette() until paletteFinished(), and m_palette records that the palette
 * is up.
 */
#include "bookmarks/ZQCustomizableToolbar.h"

#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// These three kinds may occur more than once on a toolbar. The customise item is not among them,
// so sanitized() limits it to one place, like a window item.
bool isFixedKind(const QString& identifier)
{
    return identifier == ZQCustomizableToolbar::kFlexibleSpaceItem || identifier == ZQCustomizableToolbar::kSpaceItem
        || identifier == ZQCustomizableToolbar::kSeparatorItem;
}

// A flexible spacer takes up spare width through its Expanding policy; a plain one is always 12
// pixels wide. Several flexible ones share the spare room between them.
QWidget* spacer(QWidget* parent, bool flexible)
{
    auto* widget = new QWidget(parent);
    if (flexible)
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        widget->setFixedWidth(12);
    return widget;
}

// Holds the identifier on each palette row, so an order can be read back without relying on the
// translated label.
constexpr int kIdentifierRole = Qt::UserRole + 1;

}  // namespace

// The toolbar is the parent, so this object goes with it at the latest. The toolbar's object name
// must be set before this runs, because the stored arrangement is looked up by it.
ZQCustomizableToolbar::ZQCustomizableToolbar(QToolBar& toolbar, const QHash<QString, QAction*>& items, const QStringList& defaults,
                                             const QStringList& allowed, std::function<void()> validate)
    : QObject(&toolbar), m_toolbar(toolbar), m_items(items), m_defaults(defaults), m_allowed(allowed), m_validate(std::move(validate))
{
    // Made before the stored list is read below: sanitized() drops the customise item while
    // m_customizeAction is null.
    if (m_allowed.contains(kCustomizeItem)) {
        m_customizeAction = new QAction(appLocalizedString(QStringLiteral("Customize"), QStringLiteral("Toolbar item label")), this);
        m_customizeAction->setObjectName(kCustomizeItem);
        m_customizeAction->setToolTip(appLocalizedString(QStringLiteral("Customize Toolbar"), QStringLiteral("Tool tip message")));
        connect(m_customizeAction, &QAction::triggered, this, [this] { runCustomizationPalette(); });
    }
    m_toolbar.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_toolbar, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The position arrives in toolbar coordinates, while exec() wants screen coordinates. The
        // menu lives on the stack and exec() returns once it has closed.
        QMenu menu;
        QAction* customize = menu.addAction(appLocalizedString(QStringLiteral("Customize Toolbar…"), QStringLiteral("Menu item title")));
        connect(customize, &QAction::triggered, this, [this] { runCustomizationPalette(); });
        menu.exec(m_toolbar.mapToGlobal(at));
    });

    // Stored as one line of identifiers with commas between them; an empty line is a toolbar the
    // user emptied, a missing one the default set.
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    const QString key = configurationKey(m_toolbar.objectName());
    // Skipping empty parts matters for the emptied toolbar: an empty line would otherwise split
    // into one empty identifier. The filtered list is not written back here; the settings change
    // with the next setItemIdentifiers().
    m_shown = sanitized(settings.contains(key) ? settings.stringForKey(key).split(QLatin1Char(','), Qt::SkipEmptyParts) : m_defaults);
    rebuild();
}

ZQCustomizableToolbar::~ZQCustomizableToolbar()
{
    // The dialog belongs to the toolbar's window, which can outlive this object, and its buttons
    // call back into it. The pointer is null if the dialog has already gone.
    if (m_palette)
        delete m_palette.data();
}

// A toolbar named "Main" gets the key "Main Configuration". Renaming the toolbar therefore leaves
// its old arrangement behind under the old key.
QString ZQCustomizableToolbar::configurationKey(const QString& toolbarIdentifier)
{
    return toolbarIdentifier + QStringLiteral(" Configuration");
}

// Keeps the order and drops what is not allowed, what has no action behind it, and repeats of
// anything but a fixed kind. With A allowed and known, the list A, space, A, space becomes A,
// space, space.
QStringList ZQCustomizableToolbar::sanitized(const QStringList& identifiers) const
{
    QStringList kept;
    QSet<QString> placed;
    for (const QString& identifier : identifiers) {
        if (!m_allowed.contains(identifier))
            continue;
        // The customise item is judged by its own action, since that action is made here and not
        // looked up among the window's items.
        const bool known = isFixedKind(identifier) || (identifier == kCustomizeItem ? m_customizeAction != nullptr : m_items.contains(identifier));
        if (!known)
            continue;
        // A widget holds an action once, and adding it again only moves it. A repeat left in the
        // list would make m_shown disagree with the toolbar.
        if (!isFixedKind(identifier)) {
            if (placed.contains(identifier))
                continue;
            placed.insert(identifier);
        }
        kept.append(identifier);
    }
    return kept;
}

// The filtered list is what gets stored, not the one passed in. Identifiers must not contain a
// comma, as the line is split at commas when it is read. An empty list is stored as an empty line
// and so stays empty at the next start.
void ZQCustomizableToolbar::setItemIdentifiers(const QStringList& identifiers)
{
    m_shown = sanitized(identifiers);
    orlo::SettingsStore::standard().setValue(configurationKey(m_toolbar.objectName()), m_shown.join(QLatin1Char(',')));
    rebuild();
}

void ZQCustomizableToolbar::rebuild()
{
    // Takes off whatever is on the toolbar, including actions put there by other code. actions()
    // returns a copy, so removing inside the loop does not disturb it.
    for (QAction* action : m_toolbar.actions())
        m_toolbar.removeAction(action);
    // The separators and spacers were made for the previous arrangement and are deleted with it; a
    // spacer's widget goes with its action. The window's items and the customise action are only
    // taken off, because they are placed again below.
    qDeleteAll(m_fixedActions);
    m_fixedActions.clear();
    for (const QString& identifier : std::as_const(m_shown)) {
        if (identifier == kSeparatorItem)
            m_fixedActions.append(m_toolbar.addSeparator());
        else if (identifier == kFlexibleSpaceItem || identifier == kSpaceItem)
            m_fixedActions.append(m_toolbar.addWidget(spacer(&m_toolbar, identifier == kFlexibleSpaceItem)));
        else if (identifier == kCustomizeItem)
            m_toolbar.addAction(m_customizeAction);
        else
            m_toolbar.addAction(m_items.value(identifier));
    }
}

// An identifier without an action is listed under its own text, so a row is not left blank for it.
// The customise item without its action gives an empty label.
QString ZQCustomizableToolbar::paletteLabel(const QString& identifier) const
{
    if (identifier == kFlexibleSpaceItem)
        return appLocalizedString(QStringLiteral("Flexible Space"), QStringLiteral("Toolbar item label"));
    if (identifier == kSpaceItem)
        return appLocalizedString(QStringLiteral("Space"), QStringLiteral("Toolbar item label"));
    if (identifier == kSeparatorItem)
        return appLocalizedString(QStringLiteral("Separator"), QStringLiteral("Toolbar item label"));
    if (identifier == kCustomizeItem)
        return m_customizeAction ? m_customizeAction->text() : QString();
    const QAction* action = m_items.value(identifier);
    return action ? action->text() : identifier;
}

// Builds the dialog and returns while it is still open; the rest happens in the connected lambdas
// and in paletteFinished(). A call while the palette is up only raises it, so there is one palette
// for a toolbar at a time.
void ZQCustomizableToolbar::runCustomizationPalette()
{
    if (m_palette) {
        m_palette->raise();
        return;
    }
    for (QAction* action : std::as_const(m_items))
        action->setEnabled(false);
    if (m_customizeAction)
        m_customizeAction->setEnabled(false);

    // Parented to the top-level window, so window modality blocks that window and leaves the
    // program's others usable.
    auto* palette = new QDialog(m_toolbar.window());
    m_palette = palette;
    palette->setObjectName(QStringLiteral("ZQToolbarCustomizationPalette"));
    palette->setWindowModality(Qt::WindowModal);
    // The dialog deletes itself with its children. The lambdas below hold plain pointers to those
    // children, which is sound because the objects that trigger them belong to the same dialog.
    palette->setAttribute(Qt::WA_DeleteOnClose);
    palette->setWindowTitle(appLocalizedString(QStringLiteral("Customize Toolbar"), QStringLiteral("Window title")));
    auto* layout = new QVBoxLayout(palette);
    auto* lists = new QHBoxLayout;
    layout->addLayout(lists);

    auto* shownColumn = new QVBoxLayout;
    shownColumn->addWidget(new QLabel(appLocalizedString(QStringLiteral("Toolbar"), QStringLiteral("Label")), palette));
    auto* shown = new QListWidget(palette);
    shown->setObjectName(QStringLiteral("shownItems"));
    shown->setDragDropMode(QAbstractItemView::InternalMove);
    shownColumn->addWidget(shown);
    lists->addLayout(shownColumn);

    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(appLocalizedString(QStringLiteral("Add"), QStringLiteral("Button title")), palette);
    add->setObjectName(QStringLiteral("addItem"));
    auto* remove = new QPushButton(appLocalizedString(QStringLiteral("Remove"), QStringLiteral("Button title")), palette);
    remove->setObjectName(QStringLiteral("removeItem"));
    auto* defaults = new QPushButton(appLocalizedString(QStringLiteral("Default Set"), QStringLiteral("Button title")), palette);
    defaults->setObjectName(QStringLiteral("defaultSet"));
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(defaults);
    buttons->addStretch();
    lists->addLayout(buttons);

    auto* availableColumn = new QVBoxLayout;
    availableColumn->addWidget(new QLabel(appLocalizedString(QStringLiteral("Available Items"), QStringLiteral("Label")), palette));
    auto* available = new QListWidget(palette);
    available->setObjectName(QStringLiteral("availableItems"));
    availableColumn->addWidget(available);
    lists->addLayout(availableColumn);

    auto* done = new QDialogButtonBox(QDialogButtonBox::Ok, palette);
    done->button(QDialogButtonBox::Ok)->setText(appLocalizedString(QStringLiteral("Done"), QStringLiteral("Button title")));
    layout->addWidget(done);
    connect(done, &QDialogButtonBox::accepted, palette, &QDialog::accept);

    const auto row = [this](const QString& identifier) {
        auto* item = new QListWidgetItem(paletteLabel(identifier));
        item->setData(kIdentifierRole, identifier);
        return item;
    };
    // Both lists from what is shown now: a window item is either on the toolbar or available;
    // the fixed kinds can always be added again.
    const auto fill = [this, shown, available, row] {
        // Clearing deletes the row objects and loses the current row, so callers must take what
        // they need from a row before calling fill().
        shown->clear();
        available->clear();
        for (const QString& identifier : std::as_const(m_shown))
            shown->addItem(row(identifier));
        // The inner test leaves out allowed identifiers that sanitized() would refuse, such as one
        // with no action. Otherwise Add could pick an entry that then fails to appear.
        for (const QString& identifier : std::as_const(m_allowed))
            if (isFixedKind(identifier) || !m_shown.contains(identifier))
                if (!sanitized({identifier}).isEmpty())
                    available->addItem(row(identifier));
    };
    // Reads the widget and not m_shown, because after a drag the widget already has the new order
    // and m_shown does not.
    const auto shownOrder = [shown] {
        QStringList order;
        for (int at = 0; at < shown->count(); ++at)
            order.append(shown->item(at)->data(kIdentifierRole).toString());
        return order;
    };
    fill();
    // No refill is needed after a drag: the list already shows the result, and moving a row does
    // not change what is available.
    connect(shown->model(), &QAbstractItemModel::rowsMoved, this, [this, shownOrder] { setItemIdentifiers(shownOrder()); });
    connect(add, &QPushButton::clicked, this, [this, shown, available, shownOrder, fill] {
        const QListWidgetItem* chosen = available->currentItem();
        if (!chosen)
            return;
        QStringList order = shownOrder();
        // The new item goes right after the selected one, or at the end without a selection. With
        // five rows and row 1 current it lands at 2; with no current row it lands at 5.
        const int at = shown->currentRow() >= 0 ? shown->currentRow() + 1 : int(order.size());
        order.insert(at, chosen->data(kIdentifierRole).toString());
        setItemIdentifiers(order);
        fill();
        // Selecting the added row makes the next Add place its item after this one.
        shown->setCurrentRow(at);
    });
    connect(remove, &QPushButton::clicked, this, [this, shown, shownOrder, fill] {
        const int at = shown->currentRow();
        if (at < 0)
            return;
        QStringList order = shownOrder();
        order.removeAt(at);
        setItemIdentifiers(order);
        fill();
    });
    // The default set is stored as an explicit list like any other choice, so a later change of
    // the defaults does not reach a user who pressed this button.
    connect(defaults, &QPushButton::clicked, this, [this, fill] {
        setItemIdentifiers(m_defaults);
        fill();
    });
    // Emitted for Done, for Escape and for closing the dialog, so each of these ways out enables
    // the items again.
    connect(palette, &QDialog::finished, this, [this] { paletteFinished(); });
    palette->open();
}

void ZQCustomizableToolbar::paletteFinished()
{
    // Cleared by hand because the dialog is deleted later than this signal; until then it would
    // still count as running, also for the validate callback below.
    m_palette = nullptr;
    for (QAction* action : std::as_const(m_items))
        action->setEnabled(true);
    if (m_customizeAction)
        m_customizeAction->setEnabled(true);
    if (m_validate)
        m_validate();
}
