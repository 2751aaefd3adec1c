/*
 * Builds the control bar of a slide show and keeps it in step with the page view. Page turns go
 * straight to the page view, while undo, wiping, tool choice, pen colour and exit are passed to
 * the owner, which does the work. News comes back by two routes: notifications report page changes
 * and Esc, and the drawing canvas reports whether a stroke can be undone. The page view must be
 * set before the view loads, because loading is when the page observer and the canvas are set up.
 * An application-wide event filter, alive from loading until removal, steers key presses to the
 * page view.
 */
#include "presentation/ZQPresentationTopViewController.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "cards/ComponentCColorProperty.h"
#include "document/TPDFDocument.h"
#include "cards/ComponentCColorGroup.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "presentation/ZQPresentationImages.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQInteractionModeProtocol.h"
#include "tools/ZQAppearance.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// Takes the key presses of the presentation window only: a dialog opened during the show keeps
// its own keys.
class ZQPresentationTopViewController::KeyMonitor : public QObject {
public:
    // Installed on the application object, the filter sees events for all its widgets, so
    // eventFilter has to narrow them down itself. No parent is given, so whoever creates the
    // monitor must delete it.
    explicit KeyMonitor(ZQPresentationTopViewController* bar) : m_bar(bar) { qApp->installEventFilter(this); }
    ~KeyMonitor() override { qApp->removeEventFilter(this); }

    // Returning false lets a key take its normal route, and returning true swallows it. Only a key
    // that has been handed to the page view as a copy is swallowed.
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // The copy sent below passes through this same filter. Without the flag it would be caught
        // and sent again without end.
        if (event->type() != QEvent::KeyPress || m_forwarding)
            return false;
        // Qt offers a key press to the native window object before the focused widget. That object
        // is not a QWidget, so the cast skips it and the key is not handled twice.
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || !m_bar || !m_bar->isViewLoaded() || !m_bar->owner())
            return false;
        QWidget* presentationWindow = m_bar->view()->window();
        if (widget->window() != presentationWindow)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            m_bar->owner()->presentationTopViewExit(m_bar, m_bar->exitButton);
        TPDFListView* view = m_bar ? m_bar->pdfView() : nullptr;
        // Outside presentation mode the key is left to the widget that has the focus.
        if (!view || ZQInteractionModeProtocol::viewInteractionMode(view) != ZQInteractionMode::presentation)
            return false;
        m_forwarding = true;
        // The page view gets an event of its own with the same key, modifiers, text and repeat
        // data, whichever widget of the window had the focus.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(view, &copy);
        m_forwarding = false;
        return true;
    }

private:
    // Weak, so that a bar that has been destroyed reads as null in the checks above.
    QPointer<ZQPresentationTopViewController> m_bar;
    bool m_forwarding = false;
};

ZQPresentationTopViewController::ZQPresentationTopViewController(QObject* parent) : ZQNBaseViewController(parent) {}

ZQPresentationTopViewController::~ZQPresentationTopViewController()
{
    // The key monitor has no QObject parent, so it would outlive the bar and go on filtering if it
    // were not deleted here.
    m_observers.clear();
    removeKeyEventMonitor();
}

void ZQPresentationTopViewController::setPdfView(TPDFListView* view)
{
    m_pdfView = view;
}

TPDFListView* ZQPresentationTopViewController::pdfView() const
{
    // Gives null when no view was set or the view has since been destroyed, so callers test the
    // result each time instead of keeping it.
    return qobject_cast<TPDFListView*>(m_pdfView.data());
}

ZQPresentationTopViewControllerDelegate* ZQPresentationTopViewController::owner() const
{
    // The delegate interface is not a QObject, so the object is held weakly as one and cast across
    // here. The result is null if the object is unset, destroyed or does not implement the
    // interface.
    return dynamic_cast<ZQPresentationTopViewControllerDelegate*>(m_delegate.data());
}

QList<QColor> ZQPresentationTopViewController::penColors()
{
    auto& manager = ZQAnnotationPropertiesColorManager::manager();
    QList<QColor> colors = manager.storedColors(kColorsKey);
    const QList<QColor> builtIn = manager.defaultColorsWithKey(kColorsKey);
    // Missing places are filled by position: with three stored colours, places 3 and 4 take
    // built-in colours 3 and 4, not 0 and 1. Black stands in when the built-in list is too short.
    // A stored list longer than five is returned whole.
    for (qsizetype i = colors.size(); i < 5; ++i)
        colors << (i < builtIn.size() ? builtIn[i] : QColor(Qt::black));
    return colors;
}

// Only builds and wires the widgets, which the bar widget owns as their parent. Pictures, colours
// and enabled states are set in viewDidLoad.
QWidget* ZQPresentationTopViewController::loadView()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ZQPresentationTopView"));
    bar->setAutoFillBackground(true);
    bar->setFixedHeight(kBarHeight);
    // The page view's tool cursor never shows over the bar.
    bar->setCursor(Qt::ArrowCursor);
    const auto button = [bar](const char* name) {
        auto* made = new QPushButton(bar);
        made->setObjectName(QString::fromLatin1(name));
        made->setFlat(true);
        // A click on the bar must not take the keyboard focus away from where it was.
        made->setFocusPolicy(Qt::NoFocus);
        made->setIconSize(QSize(ZQPresentationImages::kSide, ZQPresentationImages::kSide));
        return made;
    };
    typeButton = button("typeButton");
    undoButton = button("undoButton");
    undoButton->setText(appLocalizedString(QStringLiteral("Undo")));
    deleteButton = button("deleteButton");
    deleteButton->setText(appLocalizedString(QStringLiteral("Clear")));
    forwardButton = button("forwardButton");
    backButton = button("backButton");
    exitButton = button("exitButton");
    pageNubLabel = new QLabel(bar);
    pageNubLabel->setObjectName(QStringLiteral("pageNubLabel"));
    pageNubLabel->setAlignment(Qt::AlignCenter);
    pageNubLabel->setMinimumWidth(60);
    colorGroup = new ComponentCColorGroup(bar);
    // Four swatches and the custom one, as the row lays them out.
    colorGroup->setFixedSize(248, 32);

    // The two stretches keep the page controls apart from the tools on one side and the exit
    // button on the other. A horizontal layout mirrors itself in right-to-left mode, which is why
    // updatePageButtons swaps the arrows.
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->addWidget(typeButton);
    layout->addWidget(colorGroup);
    layout->addWidget(undoButton);
    layout->addWidget(deleteButton);
    layout->addStretch();
    layout->addWidget(forwardButton);
    layout->addWidget(pageNubLabel);
    layout->addWidget(backButton);
    layout->addStretch();
    layout->addWidget(exitButton);

    // The names run against the direction: backButton turns to the next page and forwardButton to
    // the previous one.
    connect(backButton, &QPushButton::clicked, this, [this] { buttonItemClicked_BackPage(backButton); });
    connect(forwardButton, &QPushButton::clicked, this, [this] { buttonItemClicked_ForwardPage(forwardButton); });
    connect(undoButton, &QPushButton::clicked, this, [this] { buttonItemClicked_Undo(undoButton); });
    connect(exitButton, &QPushButton::clicked, this, [this] { buttonItemClicked_Exit(exitButton); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { buttonItemClicked_Delete(deleteButton); });
    connect(typeButton, &QPushButton::clicked, this, [this] { buttonItemClicked_Type(typeButton); });
    return bar;
}

void ZQPresentationTopViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    refreshPageLabel();
    auto& center = orlo::NotificationCenter::defaultCenter();
    // Passing the view as the sender limits this observer to page changes of this show's own view.
    // The handler holds the bar weakly, as the Esc one below does.
    if (TPDFListView* view = pdfView()) {
        QPointer<ZQPresentationTopViewController> self(this);
        m_observers.push_back(center.addObserver(QString::fromLatin1(TPDFViewPageChangedNotification),
                                                 static_cast<const TPDFView*>(view),
                                                 [self](const orlo::Notification& n) {
                                                     if (self)
                                                         self->pageChangedNotification(n);
                                                 }));
    }
    QPointer<ZQPresentationTopViewController> self(this);
    m_observers.push_back(center.addObserver(kEscNotification, nullptr, [self](const orlo::Notification&) {
        if (self)
            self->keyDownESCNoti();
    }));
    updateBackgroundColor();
    updatePageButtons();
    // Creates the canvas for the strokes and makes the bar its delegate, so that its reports can
    // switch the undo button.
    if (TPDFListView* view = pdfView())
        CreatePresentationDrawView(*view)->setDelegate(this);
    undoButton->setEnabled(false);

    // penColors returns at least five entries, so the fixed indexes are in range: 0 to 3 become
    // the plain swatches and 4 the custom one.
    const QList<QColor> colors = penColors();
    ComponentCColorGroup::Records swatches;
    for (int i = 0; i < 4; ++i)
        swatches.push_back(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                     false, colors[i], true, true));
    auto custom = std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, true,
                                                            colors[4], true, true);
    colorGroup->setUpWithColorPropertys(swatches, custom);
    colorGroup->delegate = this;

    addKeyEventMonitor();
    // The exit picture is chosen once, from the layout direction at loading. The arrows are chosen
    // again on each updatePageButtons call.
    const bool rightToLeft = view()->layoutDirection() == Qt::RightToLeft;
    setImage(exitButton, rightToLeft ? kImageExitRTL : kImageExit);
    selectPointerType();
    // Gives the label and the text buttons their first palette; until here only the pictures have
    // the theme's ink.
    updateImageColors();
}

void ZQPresentationTopViewController::setImage(QPushButton* button, const QString& name)
{
    // The name is kept on the button so that updateImageColors can draw the same picture again in
    // another ink.
    button->setProperty("imageName", name);
    button->setIcon(ZQPresentationImages::icon(name, ZQPresentationImages::ink()));
}

void ZQPresentationTopViewController::updateImageColors()
{
    const QColor ink = ZQPresentationImages::ink();
    for (QPushButton* button : {typeButton, backButton, forwardButton, exitButton}) {
        const QString name = button->property("imageName").toString();
        if (!name.isEmpty())
            setImage(button, name);
    }
    // Disabled texts are as pale as disabled pictures.
    const QColor pale = ZQPresentationImages::disabledInk(ink);
    // A label takes its text colour from WindowText and a push button from ButtonText, so both
    // roles are set on each. The list type is spelled out because label and button pointers have
    // no common type to deduce.
    for (QWidget* text : std::initializer_list<QWidget*>{pageNubLabel, undoButton, deleteButton}) {
        QPalette palette = text->palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
            palette.setColor(QPalette::Active, role, ink);
            palette.setColor(QPalette::Inactive, role, ink);
            palette.setColor(QPalette::Disabled, role, pale);
        }
        text->setPalette(palette);
    }
}

void ZQPresentationTopViewController::refreshPageLabel()
{
    TPDFListView* view = pdfView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    // The index is zero-based and the label counts from one: index 2 of 10 pages shows "3/10".
    // Without a view it shows "1/0".
    const int64_t current = view ? view->currentPageIndex() + 1 : 1;
    const uint64_t count = document ? document->pageCount() : 0;
    pageNubLabel->setText(QStringLiteral("%1/%2").arg(current).arg(count));
}

// Returns the bar to the pointer without telling the owner, unlike a click on the type button. It
// does nothing before loading, when the controls are still null.
void ZQPresentationTopViewController::selectPointerType()
{
    if (!isViewLoaded())
        return;
    colorGroup->currentColor.reset();
    colorGroup->refreshUI();
    m_isSelectionPre = true;
    setImage(typeButton, kImageTypeSelection);
}

void ZQPresentationTopViewController::updatePageButtons()
{
    TPDFListView* view = pdfView();
    backButton->setEnabled(view && view->canGoToNextPage());
    forwardButton->setEnabled(view && view->canGoToPreviousPage());
    // Right-to-left layout changes only which way the arrows point; what each button does stays
    // the same.
    const bool rightToLeft = this->view()->layoutDirection() == Qt::RightToLeft;
    setImage(backButton, rightToLeft ? kImageGoLeft : kImageGoRight);
    setImage(forwardButton, rightToLeft ? kImageGoRight : kImageGoLeft);
}

void ZQPresentationTopViewController::updateBackgroundColor()
{
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, ZQAppearance::isDarkMode() ? QColor(0x46, 0x46, 0x46) : QColor(Qt::white));
    view()->setPalette(palette);
}

void ZQPresentationTopViewController::updateUIThemeColor()
{
    QPointer<ZQPresentationTopViewController> self(this);
    // Colours are read when the timer fires, not when it is started, so the bar takes the theme in
    // force after the delay.
    QTimer::singleShot(kThemeRefreshDelayMs, this, [self] {
        if (self && self->isViewLoaded()) {
            self->updateBackgroundColor();
            self->updateImageColors();
        }
    });
}

void ZQPresentationTopViewController::addKeyEventMonitor()
{
    // Removing first keeps a single filter installed, however often this is called.
    removeKeyEventMonitor();
    m_keyMonitor = new KeyMonitor(this);
}

void ZQPresentationTopViewController::removeKeyEventMonitor()
{
    delete m_keyMonitor;
    m_keyMonitor = nullptr;
}

void ZQPresentationTopViewController::buttonItemClicked_BackPage(QPushButton*)
{
    // The enabled state may be out of date at the click, so it is refreshed and the view is asked
    // again before turning. The page label follows through the page change notification.
    updatePageButtons();
    if (TPDFListView* view = pdfView(); view && view->canGoToNextPage())
        presentationGoToNextPage(*view);
}

void ZQPresentationTopViewController::buttonItemClicked_ForwardPage(QPushButton*)
{
    updatePageButtons();
    if (TPDFListView* view = pdfView(); view && view->canGoToPreviousPage())
        presentationGoToPreviousPage(*view);
}

void ZQPresentationTopViewController::buttonItemClicked_Undo(QPushButton* sender)
{
    if (auto* delegate = owner())
        delegate->presentationTopViewUndo(this, sender);
}

void ZQPresentationTopViewController::buttonItemClicked_Exit(QPushButton* sender)
{
    if (auto* delegate = owner())
        delegate->presentationTopViewExit(this, sender);
}

void ZQPresentationTopViewController::buttonItemClicked_Delete(QPushButton* sender)
{
    if (auto* delegate = owner())
        delegate->presentationTopViewClear(this, sender);
}

void ZQPresentationTopViewController::buttonItemClicked_Type(QPushButton* sender)
{
    // True means the pointer and false the pen. The flag changes before the owner is called, so
    // the owner is given the new state.
    if (m_isSelectionPre) {
        setImage(typeButton, kImageType);
        m_isSelectionPre = false;
    } else {
        setImage(typeButton, kImageTypeSelection);
        m_isSelectionPre = true;
    }
    undoButton->setEnabled(false);
    colorGroup->currentColor.reset();
    colorGroup->refreshUI();
    if (auto* delegate = owner())
        delegate->presentationTopViewType(this, sender, m_isSelectionPre);
}

void ZQPresentationTopViewController::componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color)
{
    if (!color)
        return;
    // Picking a colour while the pointer is active switches to the pen. The owner hears of it only
    // through the colour call, not through presentationTopViewType.
    if (m_isSelectionPre) {
        setImage(typeButton, kImageType);
        m_isSelectionPre = false;
    }
    undoButton->setEnabled(false);
    if (auto* delegate = owner())
        delegate->presentationTopViewDrawColor(this, colorGroup, color);
}

void ZQPresentationTopViewController::drawViewDidUpdateUndoStatus(ZQDrawView*, bool canUndo)
{
    // undoButton is null until the view has been built.
    if (isViewLoaded())
        undoButton->setEnabled(canUndo);
}

void ZQPresentationTopViewController::drawViewDidDrawEnd(ZQDrawView*, const QPointF&)
{
    TPDFListView* view = pdfView();
    ZQDrawView* canvas = view ? presentationDrawView(*view) : nullptr;
    // This call carries no undo state, so the canvas is asked for it. Without a canvas the button
    // is disabled.
    undoButton->setEnabled(canvas && canvas->canUndo());
}

void ZQPresentationTopViewController::pageChangedNotification(const orlo::Notification&)
{
    if (!isViewLoaded())
        return;
    refreshPageLabel();
    updatePageButtons();
    if (TPDFListView* view = pdfView()) {
        if (ZQDrawView* canvas = presentationDrawView(*view)) {
            // Strokes belong to the page they were drawn over, so a page change wipes them along
            // with their undo history.
            canvas->clear();
            canvas->resetUndoManager();
        }
    }
}

void ZQPresentationTopViewController::keyDownESCNoti()
{
    // Passes the exit button as the sender, so the owner gets the same call as for a click on it.
    if (auto* delegate = owner())
        delegate->presentationTopViewExit(this, exitButton);
}
