/*
 * Lists the component families in a table and shows the chosen one's screen beside it. A row
 * change goes through tableViewSelectionDidChange to screenForLabel, which makes or finds the
 * screen, and on to showScreen, which loads its view and brings it to the front of the stack. The
 * two file buttons store only paths in the shared ComponentLibrary; resetAction later checks those
 * files, posts the appearance notification and reloads the screens already loaded. The screens
 * stay cached by label for the window's life.
 */
#include "WCCompWindowController.h"

#include "ButtonInputScreens.h"
#include "FeedbackScreens.h"
#include "LibraryScreens.h"
#include "SelectionScreens.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "theme/ComponentLibrary.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {
// The order is that of the table's rows, since tableViewSelectionDidChange uses the row number as
// an index here. The labels are also lookup keys, so a changed spelling has to be repeated in
// makeScreen and wherever a label is compared.
const QStringList kTools = {"Button",        "Divider",  "Dropdown",  "Navigation",
                            "Input",         "InputNumber", "CheckBox", "Radio",
                            "Slider",        "Select",   "Controller", "Progress",
                            "Segmented",     "Tooltip",  "Tabs",      "Message",
                            "Alert & Tag",   "Empty",    "notificationVC", "Card",
                            "Pagination",    "Sidebar",  "List & FloatingToolbar", "Modal",
                            "Tree"};

// The screens this library builds, by the label of their row ("Radio" shares the check-box
// screen).
GalleryScreen* makeScreen(const QString& label, QWidget* parent)
{
    using Maker = GalleryScreen* (*)(QWidget*);
    // Built on the first call and kept. Each lambda states its return type because it would
    // otherwise return its own class's pointer and not convert to Maker.
    static const std::map<QString, Maker> makers = {
        {"Alert & Tag", [](QWidget* p) -> GalleryScreen* { return new AlertControllerVC(p); }},
        {"Button", [](QWidget* p) -> GalleryScreen* { return new ButtonDemoVC(p); }},
        {"Card", [](QWidget* p) -> GalleryScreen* { return new CardVC(p); }},
        {"CheckBox", [](QWidget* p) -> GalleryScreen* { return new CheckBoxVC(p); }},
        {"Controller", [](QWidget* p) -> GalleryScreen* { return new ControllerVC(p); }},
        {"Divider", [](QWidget* p) -> GalleryScreen* { return new DividerDemoVC(p); }},
        {"Dropdown", [](QWidget* p) -> GalleryScreen* { return new DropdownDemoVC(p); }},
        {"Empty", [](QWidget* p) -> GalleryScreen* { return new EmptyVC(p); }},
        {"Input", [](QWidget* p) -> GalleryScreen* { return new InputDemoVC(p); }},
        {"InputNumber", [](QWidget* p) -> GalleryScreen* { return new InputNumberVC(p); }},
        {"List & FloatingToolbar", [](QWidget* p) -> GalleryScreen* { return new ListVC(p); }},
        {"Message", [](QWidget* p) -> GalleryScreen* { return new MessageVC(p); }},
        {"Modal", [](QWidget* p) -> GalleryScreen* { return new ModalVC(p); }},
        {"notificationVC", [](QWidget* p) -> GalleryScreen* { return new NotiVC(p); }},
        {"Pagination", [](QWidget* p) -> GalleryScreen* { return new PaginationVC(p); }},
        {"Progress", [](QWidget* p) -> GalleryScreen* { return new ProgressVC(p); }},
        {"Segmented", [](QWidget* p) -> GalleryScreen* { return new SegmentedVC(p); }},
        {"Sidebar", [](QWidget* p) -> GalleryScreen* { return new SidebarDemoVC(p); }},
        {"Slider", [](QWidget* p) -> GalleryScreen* { return new SliderVC(p); }},
        {"Tabs", [](QWidget* p) -> GalleryScreen* { return new TabsVC(p); }},
        {"Tooltip", [](QWidget* p) -> GalleryScreen* { return new TooltipVC(p); }},
        {"Tree", [](QWidget* p) -> GalleryScreen* { return new TreeVC(p); }},
    };
    const auto it = makers.find(label);
    // Null is an expected answer: "Navigation" and "Select" have no entry, and screenForLabel then
    // turns to the external maker.
    return it == makers.end() ? nullptr : it->second(parent);
}

// Why a chosen token file cannot be used; none when it reads as a theme.
std::optional<QString> unusableThemeFile(const QString& path)
{
    // The tests run from coarse to fine, and each reason is worded to end the sentence that
    // resetAction builds around it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("it is not JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
    // Looks at the outer shape alone: a top-level array or an object whose "collections" is not an
    // array is refused, while {"collections": []} passes. A missing key yields an undefined value,
    // which is no array either.
    if (!document.isObject() || !document.object().value(QStringLiteral("collections")).isArray())
        return QStringLiteral("it has no token collections");
    return std::nullopt;
}
}  // namespace

// Builds the widgets first, then the connections, and calls windowDidLoad last, because that step
// already uses the stack, the two path labels and the reset button.
WCCompWindowController::WCCompWindowController(ScreenMaker externalScreens, QWidget* parent)
    : QWidget(parent), tools(kTools), m_externalScreens(std::move(externalScreens))
{
    setWindowTitle(QStringLiteral("Component gallery"));
    auto* outer = new QVBoxLayout(this);
    auto* files = new QGridLayout;
    chooseAppButton = new QPushButton(QStringLiteral("Choose app tokens…"));
    chooseBrandButton = new QPushButton(QStringLiteral("Choose brand tokens…"));
    resetButton = new QPushButton(QStringLiteral("Reset"));
    appjsonLabel = new QLabel;
    brandJsonLabel = new QLabel;
    for (QLabel* label : {appjsonLabel, brandJsonLabel})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    files->addWidget(chooseAppButton, 0, 0);
    files->addWidget(appjsonLabel, 0, 1);
    files->addWidget(chooseBrandButton, 1, 0);
    files->addWidget(brandJsonLabel, 1, 1);
    // Starts at row 0, column 2 and spans two rows and one column, so the button stands beside
    // both file rows.
    files->addWidget(resetButton, 0, 2, 2, 1);
    // The path column takes the spare width, leaving the buttons at their own size.
    files->setColumnStretch(1, 1);
    outer->addLayout(files);
    themeErrorLabel = new QLabel;
    themeErrorLabel->setWordWrap(true);
    themeErrorLabel->setStyleSheet(QStringLiteral("color: #c62828"));
    themeErrorLabel->hide();
    outer->addWidget(themeErrorLabel);

    auto* body = new QHBoxLayout;
    tableView = new QListWidget;
    tableView->setFixedWidth(220);
    for (const QString& label : tools) {
        auto* item = new QListWidgetItem(label, tableView);
        item->setSizeHint(QSize(200, 50));
    }
    rigntBox = new QStackedWidget;
    body->addWidget(tableView);
    body->addWidget(rigntBox, 1);
    outer->addLayout(body, 1);

    connect(tableView, &QListWidget::currentRowChanged, this, &WCCompWindowController::tableViewSelectionDidChange);
    connect(chooseAppButton, &QPushButton::clicked, this, &WCCompWindowController::chooseAPPJson);
    connect(chooseBrandButton, &QPushButton::clicked, this, &WCCompWindowController::changeBrandJson);
    connect(resetButton, &QPushButton::clicked, this, &WCCompWindowController::resetAction);
    windowDidLoad();
}

// The library is called before the first screen is made. "Button" is shown without selecting its
// row, so a later click on that row still counts as a change and finds the cached screen.
void WCCompWindowController::windowDidLoad()
{
    ComponentLibrary::shared()->parserExcel(QString());
    showScreen(screenForLabel(QStringLiteral("Button")));
    refreshThemeFileInfo();
}

// Looks in the cache, then tries makeScreen, then the external maker, and ends with a note, so a
// listed label yields a widget. The cache holds plain pointers and does not notice a deletion; a
// screen from the external maker must therefore live as long as this window.
QWidget* WCCompWindowController::screenForLabel(const QString& label)
{
    // Both labels share one key, so "Radio" and "CheckBox" get the same widget rather than two
    // copies.
    const QString key = label == QLatin1String("Radio") ? QStringLiteral("CheckBox") : label;
    if (!tools.contains(key))
        return nullptr;
    if (const auto it = m_screens.find(key); it != m_screens.end())
        return it->second;
    QWidget* screen = makeScreen(key, this);
    // The maker may be empty, and calling an empty std::function throws, hence the test.
    if (!screen && m_externalScreens)
        screen = m_externalScreens(key);
    // The note is cached like a screen, so the external maker is not asked again for a label it
    // declined.
    if (!screen) {
        auto* note = new QLabel(QStringLiteral("The %1 screen is not part of this build.").arg(key), this);
        note->setAlignment(Qt::AlignCenter);
        screen = note;
    }
    // A child made before its window appears would be shown along with it, outside the stack.
    // Hiding it keeps it out of sight until showScreen brings it up.
    screen->hide();
    m_screens[key] = screen;
    return screen;
}

// Views are loaded here and not on creation, so fetching a screen alone stays cheap. The note and
// other widgets that are no GalleryScreen skip the load.
void WCCompWindowController::showScreen(QWidget* screen)
{
    if (!screen)
        return;
    if (auto* galleryScreen = qobject_cast<GalleryScreen*>(screen))
        galleryScreen->loadViewIfNeeded();
    // setCurrentWidget needs a widget the stack already holds, and a screen shown earlier must not
    // be added twice.
    if (rigntBox->indexOf(screen) < 0)
        rigntBox->addWidget(screen);
    rigntBox->setCurrentWidget(screen);
}

void WCCompWindowController::tableViewSelectionDidChange()
{
    const int row = tableView->currentRow();
    // The row is -1 when nothing is selected.
    if (row < 0 || row >= tools.size())
        return;
    const QString label = tools[row];
    QWidget* screen = screenForLabel(label);
    if (!screen)
        return;
    // Has to come before the type box is used below, because it is the step that loads the view.
    showScreen(screen);
    if (label == QLatin1String("CheckBox") || label == QLatin1String("Radio")) {
        // Both labels lead to the "CheckBox" entry of makeScreen, so the cast finds a CheckBoxVC.
        // "Radio" selects index 1, and the reload after it reads that new index.
        auto* checkBoxVC = qobject_cast<CheckBoxVC*>(screen);
        checkBoxVC->typeBox->setCurrentIndex(label == QLatin1String("CheckBox") ? 0 : 1);
        checkBoxVC->reloadComponent();
    }
}

// The completion gets no value when the choice is to be left alone, and a list otherwise. It may
// run after this call has returned, so callers must not rely on the window still being there.
void WCCompWindowController::openJsonPanel(std::function<void(std::optional<QStringList>)> completion)
{
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("json")};
    request.window = window();
    orlo::DocumentController::shared().prompts().runOpenPanel(request, std::move(completion));
}

// An empty list clears the stored path and a filled one stores its first entry. The QPointer
// guards only the label refresh: the path is stored in the shared library even if the window has
// gone. The tokens are not re-read until resetAction.
void WCCompWindowController::chooseAPPJson()
{
    QPointer<WCCompWindowController> self(this);
    openJsonPanel([self](std::optional<QStringList> chosen) {
        if (chosen)
            ComponentLibrary::shared()->appJsonURL = chosen->isEmpty() ? std::nullopt : std::optional(chosen->first());
        if (self)
            self->refreshThemeFileInfo();
    });
}

// Works as chooseAPPJson does, for the brand path.
void WCCompWindowController::changeBrandJson()
{
    QPointer<WCCompWindowController> self(this);
    openJsonPanel([self](std::optional<QStringList> chosen) {
        if (chosen)
            ComponentLibrary::shared()->brandJsonURL = chosen->isEmpty() ? std::nullopt : std::optional(chosen->first());
        if (self)
            self->refreshThemeFileInfo();
    });
}

void WCCompWindowController::refreshThemeFileInfo()
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    appjsonLabel->setText(library->appJsonURL.value_or(QStringLiteral("-")));
    brandJsonLabel->setText(library->brandJsonURL.value_or(QStringLiteral("-")));
    // Needs both paths: with an app file alone its path is shown, the brand label reads "-" and
    // the button stays disabled.
    resetButton->setEnabled(library->appJsonURL && library->brandJsonURL);
}

void WCCompWindowController::resetAction()
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    // Both files are checked before anything is posted, so a good app file is not applied beside a
    // bad brand file. The app file comes first, and if both fail only its reason is shown.
    for (const auto& [what, url] : {std::pair{QStringLiteral("app"), library->appJsonURL},
                                    std::pair{QStringLiteral("brand"), library->brandJsonURL}}) {
        if (!url)
            continue;
        if (const std::optional<QString> why = unusableThemeFile(*url)) {
            themeErrorLabel->setText(
                QStringLiteral("The %1 token file %2 was not loaded: %3. The theme is unchanged.").arg(what, *url, *why));
            themeErrorLabel->show();
            return;
        }
    }
    themeErrorLabel->clear();
    themeErrorLabel->hide();
    // The library re-reads the files on this notification before any view restyles itself.
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    // Runs after the post, so the screens build their properties from the re-read tokens. A screen
    // not yet loaded is skipped because its reload would use widgets that do not exist; it picks
    // up the theme when it loads.
    for (const auto& [label, screen] : m_screens) {
        if (auto* galleryScreen = qobject_cast<GalleryScreen*>(screen); galleryScreen && galleryScreen->isViewLoaded())
            galleryScreen->reloadComponent();
    }
}
