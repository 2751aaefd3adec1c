/*
 * Offers the built-in stamp templates in a grid and hands the chosen one's resource path to a
 * callback, next to a plain list view and two helpers for sheet content and buttons. A fixed list
 * of names is resolved to resource paths, and each resolved name becomes a grid row and an entry
 * of imagePaths at the same index. Selecting a row enables Confirm, which maps the row back
 * through imagePaths to a path and passes it to clickHandle. The sheet does not end itself on
 * either button, so closing is up to whoever sets clickHandle.
 */
#include "stamps/ZQCustomStampLists.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButtonProperty.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QVBoxLayout>

#include <mutex>

// The templates are a resource of the app's static library: registered once, on first use.
static void initStampTemplateResources()
{
    // The macro declares an outside function and does not work inside a namespace, which is why
    // this function stands before the unnamed one.
    Q_INIT_RESOURCE(stamptemplates);
}

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// Used for both the grid size and each item's size hint; the 110 pixel icon has to fit inside with
// room for the name below it.
constexpr int kCellWidth = 130;
constexpr int kCellHeight = 158;

}  // namespace

// Falls back to the window itself when it is not a ZQBaseWindow or has no content view, so callers
// have a widget to fill or paint in both cases.
QWidget* csSheetContent(ZQNBaseWindowController& controller)
{
    auto* base = qobject_cast<ZQBaseWindow*>(controller.window());
    return base && base->contentView() ? base->contentView() : controller.window();
}

// The button belongs to the parent and does nothing yet: the caller sets its target and adds it to
// a layout.
ComponentButton* csSheetButton(QWidget* parent, componentButtonType type, const QString& title, const QSize& size)
{
    auto* made = new ComponentButton(parent);
    made->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal, false,
                                                                  false, false, false, title, std::nullopt, false,
                                                                  QString()));
    made->setFixedSize(size);
    return made;
}

CSStampListWindowController::CSStampListWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

// The order here is the order of the grid. The list is built once and lives until the program
// ends, so the returned reference stays valid.
const QStringList& CSStampListWindowController::templateNames()
{
    static const QStringList names{
        QStringLiteral("Circle1(green)"),    QStringLiteral("Circle1(red)"),      QStringLiteral("Circle1(blue)"),
        QStringLiteral("Circle1(yellow)"),   QStringLiteral("Circle2(green)"),    QStringLiteral("Circle2(red)"),
        QStringLiteral("Circle2(blue)"),     QStringLiteral("Circle2(yellow)"),   QStringLiteral("Circle3(green)"),
        QStringLiteral("Circle3(red)"),      QStringLiteral("Circle3(blue)"),     QStringLiteral("Circle3(yellow)"),
        QStringLiteral("Circle4(green)"),    QStringLiteral("Circle4(red)"),      QStringLiteral("Circle4(blue)"),
        QStringLiteral("Circle4(yellow)"),   QStringLiteral("left_arrow(blue)"),  QStringLiteral("left_arrow(green)"),
        QStringLiteral("left_arrow(red)"),   QStringLiteral("rect(blue)"),        QStringLiteral("rect(green)"),
        QStringLiteral("rect(red)"),         QStringLiteral("right_arrow(blue)"), QStringLiteral("right_arrow(green)"),
        QStringLiteral("right_arrow(red)")};
    return names;
}

// Looks for name.pdf first and name.png second, so a template present in both forms resolves to
// the PDF. A name with neither gives nullopt.
std::optional<QString> CSStampListWindowController::templatePath(const QString& name)
{
    static std::once_flag registered;
    // Has to come before the exists test, which cannot see resources that are not registered.
    // call_once also makes a second thread wait until the registration is done.
    std::call_once(registered, initStampTemplateResources);
    for (const char* type : {".pdf", ".png"}) {
        const QString path = QStringLiteral(":/stamptemplates/") + name + QLatin1String(type);
        if (QFile::exists(path))
            return path;
    }
    return std::nullopt;
}

void CSStampListWindowController::initContentView()
{
    QWidget* content = csSheetContent(*this);
    window()->setWindowTitle(text("Stamp Template"));
    window()->resize(600, 520);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 12);
    titleLabel = new QLabel(text("Stamp Template"), content);
    layout->addWidget(titleLabel);
    collectionView = new QListWidget(content);
    collectionView->setViewMode(QListView::IconMode);
    collectionView->setResizeMode(QListView::Adjust);
    collectionView->setMovement(QListView::Static);
    collectionView->setGridSize(QSize(kCellWidth, kCellHeight));
    collectionView->setIconSize(QSize(110, 110));
    collectionView->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(collectionView, 1);

    // The grid lists the templates up to the first one missing.
    for (const QString& name : templateNames()) {
        const std::optional<QString> path = templatePath(name);
        if (!path)
            break;
        // imagePaths holds names, not paths, and gains one entry per grid row, so row 2 is entry
        // 2. buttonAction relies on this; adding a row without a name, or sorting the grid, would
        // make it return the wrong template. If the third name were missing, the grid would hold
        // just the first two.
        imagePaths.append(name);
        QImage picture;
        if (path->endsWith(QLatin1String(".png")))
            picture = QImageReader(*path).read();
        auto* cell = new QListWidgetItem(QIcon(QPixmap::fromImage(picture)), name, collectionView);
        cell->setData(Qt::UserRole, *path);
        cell->setSizeHint(QSize(kCellWidth, kCellHeight));
    }
    collectionView->clearSelection();
    // Connected only after the grid is filled, because updateConfirmButtonState needs
    // confirmButton, which is made further down.
    connect(collectionView, &QListWidget::itemSelectionChanged, this, [this] { updateConfirmButtonState(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // This helper captures locals by reference and is used only within this method. The target it
    // installs outlives the method and therefore captures nothing but the controller.
    const auto button = [&](componentButtonType type, const char* title) {
        auto* made = csSheetButton(content, type, text(title), QSize(88, 32));
        made->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
        buttons->addWidget(made);
        return made;
    };
    cancelButton = button(componentButtonType::default_, "Cancel");
    // Character 27 is Escape, so that key acts as Cancel.
    cancelButton->setKeyEquivalent(QString(QChar(27)));
    confirmButton = button(componentButtonType::primary, "Confirm");
    layout->addLayout(buttons);
    // No selection change has been signalled yet, so the disabled start state of Confirm is set by
    // hand.
    updateConfirmButtonState();
}

void CSStampListWindowController::updateUIThemeColor()
{
    fillWithThemeColor(csSheetContent(*this), QStringLiteral("colorBg/popup"));
    ComponentLibrary* theme = ComponentLibrary::shared();
    titleLabel->setFont(theme->font(QStringLiteral("mac/body-m-medium")));
}

void CSStampListWindowController::updateUILanguage()
{
    titleLabel->setText(text("Stamp Template"));
    cancelButton->properties()->buttonText = text("Cancel");
    // Changing the property alone does not alter what is on screen; reloadData makes the button
    // take up the new words.
    cancelButton->reloadData();
    confirmButton->properties()->buttonText = text("Confirm");
    confirmButton->reloadData();
}

// Confirm is available only while something is selected. The property and the widget's own enabled
// flag are kept equal.
void CSStampListWindowController::updateConfirmButtonState()
{
    const bool none = collectionView->selectedItems().isEmpty();
    confirmButton->properties()->isDisabled = none;
    confirmButton->reloadData();
    confirmButton->setEnabled(!none);
}

// Cancel reports false with no path and Confirm reports true with the template's path. Confirm
// without a selection, or with a name that no longer resolves, reports nothing.
void CSStampListWindowController::buttonAction(ComponentButton* button)
{
    if (button == cancelButton) {
        if (clickHandle)
            clickHandle(this, false, std::nullopt);
    } else if (button == confirmButton) {
        const QModelIndexList rows = collectionView->selectionModel()->selectedIndexes();
        if (rows.isEmpty())
            return;
        // The topmost selected row wins, whatever order the selection model lists them in: rows 4
        // and 2 give 2, which is Circle1(blue). With single selection there is just the one row.
        int lowest = rows.first().row();
        for (const QModelIndex& row : rows)
            lowest = std::min(lowest, row.row());
        const std::optional<QString> path = templatePath(imagePaths.value(lowest));
        if (path && clickHandle)
            clickHandle(this, true, path);
    }
}

// May be called before the sheet's content has been built, when there is no grid yet. Clearing an
// existing selection also disables Confirm through the selection signal.
void CSStampListWindowController::deselectAll()
{
    if (collectionView)
        collectionView->clearSelection();
}

// Sets up only an empty list with its margins and a spacing of 16; no rows are added and no
// signals connected here.
CSAnnotationListView::CSAnnotationListView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 13, 0, 30);
    collectionView = new QListWidget(this);
    collectionView->setSpacing(16);
    layout->addWidget(collectionView);
}
