/*
 * Runs a floating search and replace window for a PDF view around one ZQNSearchHanddler, which
 * holds the key, the results, the current index and the mode. Text goes from the search row
 * through searchButtonClick and search to the handler; its answer reaches searchDidFinish, and a
 * queued syncWithHandler then fills the fields and shows the current hit. applyMode lays the
 * window out for Search or Replace, while switchMode adds the rights check, the report to the
 * owner and a new search. Replace All works on a background queue and bars further replacing until
 * its result is back on the main queue.
 */
#include "search/ZQSearchReplaceWindowController.h"

#include "search/ZQBotaSearchViewController.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "widgets/ZQNSearchReplaceRows.h"
#include "search/ZQNSearchReplaceTitleBarView.h"
#include "widgets/ZQSearchImages.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "pdfview/TPDFListView.h"
#include "view/TPDFView.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTextDocument>
#include <QTimer>

namespace {

const QString kUndoRedoStateChanged = QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti");
constexpr int kTitleBarHeight = 40;
// The row sits 12 below the title bar and ends at 88, from where layoutContent places the tip.
constexpr int kSearchRowTop = 52;
constexpr int kSearchRowHeight = 36;
constexpr int kAnimationMs = 120;

QString localized(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// tipHeight measures with this font and updateNoResultTipText draws with it; if the two differed,
// the tip could be cut off.
QFont tipFont()
{
    QFont font(QStringLiteral("SFProText-Regular"));
    font.setPixelSize(13);
    return font;
}

// The content view: the popup's background and border, rounded.
class ContentView : public QWidget {
public:
    using QWidget::QWidget;
    QColor background = Qt::white;
    QColor border = Qt::lightGray;
    qreal radius = 8;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(background);
        // Half a pixel in on each side keeps the one-pixel border inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

}  // namespace

// --- the window ---

ZQSearchReplaceWindowController_Window::ZQSearchReplaceWindowController_Window(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    // The window has no frame, so ContentView paints its background and border and the mouse
    // handlers below move it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void ZQSearchReplaceWindowController_Window::mousePressEvent(QMouseEvent* event)
{
    // Remembers where inside the window it was grabbed. Pressed at (520, 310) with the corner at
    // (500, 300), the offset is (20, 10), and a move to (600, 400) puts the corner at (580, 390).
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void ZQSearchReplaceWindowController_Window::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragOffset && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void ZQSearchReplaceWindowController_Window::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}

// --- the controller ---

ZQSearchReplaceWindowController::ZQSearchReplaceWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), handdler(ZQNSearchHanddler::create())
{
    beep = [] { QApplication::beep(); };
    // exec waits in a nested event loop, so the controller may be changed or gone when it returns.
    // Callers make the alert their last step for that reason.
    showAlert = [this](const QString& message) {
        QMessageBox alert(QMessageBox::Critical, QString(), message, QMessageBox::NoButton,
                          isWindowLoaded() ? window() : nullptr);
        alert.setInformativeText(QString());
        alert.addButton(localized("OK"), QMessageBox::AcceptRole);
        alert.exec();
    };
}

ZQSearchReplaceWindowController::~ZQSearchReplaceWindowController()
{
    // The popup goes first, since it holds this controller as its delegate.
    if (searchGroupView_) {
        searchGroupView_->removeGroupView();
        delete searchGroupView_;
    }
    // The window itself goes later, with the event loop: its rows must not call back meanwhile.
    if (m_shell)
        m_shell->hide();
    if (m_titleBarView)
        m_titleBarView->itemClick = nullptr;
    // Assigning a fresh ZQSearchRowSlots clears the row's callbacks in one step; setupUI gave them
    // a bare `this`.
    for (ZQSearchRowSlots* row : std::initializer_list<ZQSearchRowSlots*>{m_searchItemView, m_replaceItemView})
        if (row)
            *row = ZQSearchRowSlots();
    if (m_searchbutton)
        m_searchbutton->setTarget(nullptr, nullptr);
    // Rows made before the window was loaded belong to no box yet.
    for (QWidget* row : std::initializer_list<QWidget*>{m_titleBarView, m_searchItemView, m_replaceItemView,
                                                        m_searchbutton, m_noResultTipLabel})
        if (row && !row->parent())
            delete row;
}

QWidget* ZQSearchReplaceWindowController::loadWindow()
{
    // documentWindow becomes the parent here, so it has to be set before the window is first
    // loaded.
    auto* window = new ZQSearchReplaceWindowController_Window(documentWindow);
    window->setWindowTitle(localized("Find and Replace"));
    m_content = new ContentView(window);
    titleBarBox = new QWidget(m_content);
    tabBox = new QWidget(m_content);
    tabBox->hide();
    searchBox = new QWidget(m_content);
    replaceBox = new QWidget(m_content);
    replaceBox->hide();
    // Awake: the Search button and the tip sit in the content view itself.
    searchbutton()->setParent(m_content);
    noResultTipLabel()->setParent(m_content);
    window->resize(kWidth, kSearchHeight);
    // layoutContent and resizeWindow do nothing until this is set.
    m_shell = window;
    return window;
}

void ZQSearchReplaceWindowController::windowDidLoad()
{
    // The rows exist before the theme and language refreshes reach them.
    titleBarView();
    searchItemView();
    replaceItemView();
    ZQNBaseWindowController::windowDidLoad();
    setupUI();
    // The handler may already be in Replace mode when the window is loaded, so the window follows
    // it and does not assume Search.
    applyMode(handdler->type);
}

bool ZQSearchReplaceWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The children are placed by hand, so a change of the window's size has to end in
    // layoutContent.
    if (watched == m_shell && event->type() == QEvent::Resize)
        layoutContent();
    // Find Next and Find Previous keep their keys while this window, not the document's, is
    // active: the keys the fields leave alone come up to the window.
    if (watched == m_shell && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out because the comparison below is exact; with another extra
        // modifier, such as Alt, the key passes on.
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_G && (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))) {
            stepResult(!(held & Qt::ShiftModifier));
            return true;
        }
    }
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void ZQSearchReplaceWindowController::onMain(std::function<void()> work)
{
    // On the main thread the work is done before onMain returns; from another thread it is queued
    // and dropped if the controller has gone by then. That check is what lets callers capture a
    // bare `this` in the work.
    if (orlo::MainQueue::isMainThread()) {
        work();
        return;
    }
    QPointer<ZQSearchReplaceWindowController> alive(this);
    orlo::MainQueue::async([alive, work = std::move(work)] {
        if (alive)
            work();
    });
}

ZQNSearchReplaceTitleBarView* ZQSearchReplaceWindowController::titleBarView()
{
    // Made on first request and without a parent. fill later puts it into its box, which then owns
    // it; until then the destructor has to delete it. The search and replace rows below follow the
    // same rule.
    if (!m_titleBarView)
        m_titleBarView = BaseXibView::create<ZQNSearchReplaceTitleBarView>();
    return m_titleBarView;
}

ZQNSearchReplaceSearchItemView* ZQSearchReplaceWindowController::searchItemView()
{
    if (!m_searchItemView)
        m_searchItemView = new ZQNSearchReplaceSearchItemView;
    return m_searchItemView;
}

ZQNSearchReplacePopItemView* ZQSearchReplaceWindowController::replaceItemView()
{
    if (!m_replaceItemView)
        m_replaceItemView = new ZQNSearchReplacePopItemView;
    return m_replaceItemView;
}

ComponentButton* ZQSearchReplaceWindowController::searchbutton()
{
    if (!m_searchbutton) {
        // m_content is still null if the button is asked for before the window is loaded;
        // loadWindow then sets the parent.
        m_searchbutton = new ComponentButton(m_content);
        m_searchbutton->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::primary, ComponentSize::s, ComponentState::normal, false, false, false, false,
            std::nullopt, std::nullopt, false, QString()));
        m_searchbutton->setTarget(this, [this](ComponentButton*) { searchButtonClick(); });
        m_searchbutton->resize(72, 32);
    }
    return m_searchbutton;
}

QLabel* ZQSearchReplaceWindowController::noResultTipLabel()
{
    if (!m_noResultTipLabel) {
        m_noResultTipLabel = new QLabel(m_content);
        m_noResultTipLabel->setWordWrap(true);
        m_noResultTipLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_noResultTipLabel->hide();
    }
    return m_noResultTipLabel;
}

// Puts a row into its box, filling it.
static void fill(QWidget* box, QWidget* row)
{
    row->setParent(box);
    row->setGeometry(box->rect());
    // Needed because setParent hides a widget, even one that was visible before.
    row->show();
}

void ZQSearchReplaceWindowController::layoutContent()
{
    if (!m_shell)
        return;
    const int w = m_shell->width(), h = m_shell->height();
    m_content->setGeometry(0, 0, w, h);
    // Without a compositor the translucent corners would show black: the window is cut to them.
    const qreal radius = static_cast<ContentView*>(m_content.data())->radius;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    m_shell->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    titleBarBox->setGeometry(0, 0, w, kTitleBarHeight);
    searchBox->setGeometry(0, kSearchRowTop, w, kSearchRowHeight);
    // The box hangs from the bottom edge, 16 above it. When the tip appears, the window and
    // replaceBoxHeightConst grow by the same amount, so the top of the box stays where it was.
    replaceBox->setGeometry(0, h - 16 - replaceBoxHeightConst, w, replaceBoxHeightConst);
    // Direct children alone are stretched to the box; what lies inside a row is the row's own
    // business.
    for (QWidget* box : {titleBarBox, searchBox, replaceBox})
        for (QWidget* row : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            row->setGeometry(box->rect());
    // QRect::bottom() is the last line inside the rectangle, hence the + 1: the row from 52 with
    // height 36 gives 87, and the tip starts at 96.
    const int top = searchBox->geometry().bottom() + 1 + 8;
    noResultTipLabel()->setGeometry(24, top, std::max(0, w - 48), tipHeight());
    ComponentButton* button = searchbutton();
    // updateUILanguage sets the minimum width from the translated label. A longer word widens the
    // button to the left, as its right edge stays 16 from the window's.
    const int buttonWidth = std::max(72, button->minimumWidth());
    button->setGeometry(w - 16 - buttonWidth, h - 16 - 32, buttonWidth, 32);
}

void ZQSearchReplaceWindowController::setupUI()
{
    QWidget* shell = window();
    shell->setAttribute(Qt::WA_TranslucentBackground);
    const auto radius = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/m"));
    // A missing or non-numeric theme value falls back to a radius of 8.
    static_cast<ContentView*>(m_content.data())->radius = radius && radius->isDouble() ? radius->toDouble() : 8;

    fill(titleBarBox, titleBarView());
    QPointer<ZQSearchReplaceWindowController> weak(this);
    titleBarView()->itemClick = [weak](int code, const QVariantList&) {
        if (!weak)
            return;
        switch (code) {
        case 1: weak->_closeAction(); break;
        case 2:
            // _closeAction runs closeCallback, in which the owner may destroy this controller, so
            // `weak` is tested again before the request for the sidebar goes out.
            weak->_closeAction();
            if (weak && weak->itemClick)
                weak->itemClick(1, {QVariant::fromValue(weak->handdler)});
            break;
        case 3: weak->switchMode(ZQNBotaSearchType::search); break;
        case 4: weak->switchMode(ZQNBotaSearchType::replace); break;
        default: break;
        }
    };

    fill(searchBox, searchItemView());
    searchItemView()->itemClick = [this](int code, const QVariantList&) {
        switch (code) {
        case 1: _previousAction(); break;
        case 2: _nextAction(); break;
        case 3: showOptionsMenu(); break;
        case 4: searchButtonClick(); break;
        default: break;
        }
    };
    searchItemView()->valueDidChange = [this](const QVariant& value, const std::optional<QVariantMap>&) {
        if (value.typeId() != QMetaType::QString)
            return;
        // The hits belong to the old text, so they are dropped as soon as the field changes. The
        // two calls below then turn off the arrows and replace buttons and reset the counter.
        handdler->clearResults(true);
        updateButtonStates();
        updateResultCounter();
    };
    searchItemView()->inputDidEditBlock = [this] { updateButtonStates(); };
    if (auto properties = searchItemView()->input_->properties())
        properties->showSuffix = false;
    searchItemView()->input_->reloadData();

    fill(replaceBox, replaceItemView());
    replaceItemView()->itemClick = [this](int code, const QVariantList&) {
        switch (code) {
        case 1: _replaceAllAction(); break;
        case 2: _replaceAction(); break;
        case 7: searchButtonClick(); break;
        default: break;
        }
    };
    // The handler has to hold the typed replacement, because syncWithHandler writes replaceKey
    // back into the field and would otherwise wipe it.
    replaceItemView()->valueDidChange = [this](const QVariant& value, const std::optional<QVariantMap>&) {
        if (value.typeId() == QMetaType::QString)
            handdler->replaceKey = value.toString();
    };
    updateButtonStates();
}

void ZQSearchReplaceWindowController::applyMode(ZQNBotaSearchType mode)
{
    // The title bar gets a copy for its tabs; the rest of the class reads the mode from the
    // handler.
    handdler->type = mode;
    titleBarView()->type = mode;
    titleBarView()->reloadData();
    if (mode == ZQNBotaSearchType::search) {
        replaceBox->hide();
        searchbutton()->show();
        noResultTipLabel()->hide();
        // Both modes start from the plain height without a tip. A search that finds nothing adds
        // the tip's height again.
        replaceBoxHeightConst = kReplaceBoxHeight;
        replaceItemView()->showNoResultTip(false);
        resizeWindow(false, kSearchHeight);
    } else if (mode == ZQNBotaSearchType::replace) {
        searchbutton()->hide();
        noResultTipLabel()->hide();
        replaceItemView()->showNoResultTip(false);
        replaceBoxHeightConst = kReplaceBoxHeight;
        QPointer<QWidget> box = replaceBox;
        // Queued, so the box appears after resizeWindow below has given the window its Replace
        // height.
        orlo::MainQueue::async([box] {
            if (box)
                box->show();
        });
        resizeWindow(false, kReplaceHeight);
        // Runs whenever Replace is applied, even if it was the mode before: updateColors applies
        // the mode again on a theme change. The callback has to bear repeated calls.
        if (replaceCallback)
            replaceCallback();
    }
    updateButtonStates();
}

void ZQSearchReplaceWindowController::switchMode(ZQNBotaSearchType mode)
{
    if (mode != ZQNBotaSearchType::search && mode != ZQNBotaSearchType::replace)
        return;
    if (mode == ZQNBotaSearchType::replace) {
        TPDFView* view = handdler->pdfView.data();
        const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
        // Without a view or document there is nothing that could forbid changes, and the switch
        // goes ahead.
        if (document && !document->allowsDocumentChanges()) {
            // The window stays in search mode unless the owner's rights arrive; then the switch
            // is made once, only if the unlocked document now allows changes.
            titleBarView()->type = handdler->type;
            titleBarView()->reloadData();
            QPointer<ZQSearchReplaceWindowController> weak(this);
            m_gate.performWithOwnerRights(
                document, [](const TPDFDocument& shown) { return shown.allowsDocumentChanges(); },
                [weak] {
                    if (weak)
                        weak->enterReplaceAfterUnlock();
                });
            return;
        }
    }
    applyMode(mode);
    // The owner learns of the switch by code 4 for Replace or 3 for Search, together with the
    // handler.
    if (itemClick)
        itemClick(mode == ZQNBotaSearchType::replace ? 4 : 3, {QVariant::fromValue(handdler)});
    // Takes the handler's key and not the field's text, so text that was typed but not searched
    // starts no search here.
    if (handdler->searchKey && !handdler->searchKey->isEmpty())
        search(*handdler->searchKey);
    QPointer<ZQSearchReplaceWindowController> weak(this);
    QTimer::singleShot(kFocusDelayMs, this, [weak] {
        if (weak)
            weak->focusSearchField();
    });
}

void ZQSearchReplaceWindowController::enterReplaceAfterUnlock()
{
    // The view's document is read afresh, since another one may be shown by the time the rights
    // arrive. If it still forbids changes the method ends here; switchMode would ask for the
    // rights once more.
    TPDFView* view = handdler->pdfView.data();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (document && !document->allowsDocumentChanges())
        return;
    switchMode(ZQNBotaSearchType::replace);
}

void ZQSearchReplaceWindowController::focusSearchField() { searchItemView()->input_->beginEditing(); }

void ZQSearchReplaceWindowController::resizeWindow(bool animated, int height)
{
    QPointer<ZQSearchReplaceWindowController> weak(this);
    onMain([weak, animated, height] {
        if (!weak || !weak->m_shell)
            return;
        QWidget* shell = weak->m_shell;
        // A running animation would go on setting its own geometry over the new one. stop() does
        // not emit finished, so the old target size is not applied either.
        if (weak->m_animation)
            weak->m_animation->stop();
        // y runs down here: the top edge stays where it is, the bottom moves.
        const QRect from = shell->geometry();
        const QRect to(from.x(), from.y(), from.width(), height);
        const auto fix = [shell, to] {
            // Equal minimum and maximum sizes keep the user from resizing the window. They come
            // before setGeometry, which is bound by them.
            shell->setMinimumSize(to.size());
            shell->setMaximumSize(to.size());
            shell->setGeometry(to);
        };
        // A hidden window, or one that already has the height, has nothing to animate and takes
        // the final size at once.
        if (!animated || from.height() == height || !shell->isVisible()) {
            fix();
            return;
        }
        // During the animation the limits have to span both heights. With the old fixed size still
        // in force, the window would be held at its starting height.
        shell->setMinimumSize(QSize(to.width(), std::min(from.height(), height)));
        shell->setMaximumSize(QSize(to.width(), std::max(from.height(), height)));
        auto* animation = new QPropertyAnimation(shell, "geometry", shell);
        animation->setDuration(kAnimationMs);
        animation->setStartValue(from);
        animation->setEndValue(to);
        // `shell` is both the animation's parent and the receiver here, so neither the animation
        // nor `fix` outlives the window.
        QObject::connect(animation, &QPropertyAnimation::finished, shell, fix);
        weak->m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void ZQSearchReplaceWindowController::updateColors()
{
    auto* content = static_cast<ContentView*>(m_content.data());
    // A theme refresh may come before the window is loaded, when there is no content view to
    // color.
    if (!content)
        return;
    content->background = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/popup"));
    content->border = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/popUp"));
    content->update();
    // Going through applyMode also hides a shown tip and puts the window back to its plain height.
    applyMode(handdler->type);
}

void ZQSearchReplaceWindowController::updateUIThemeColor()
{
    onMain([this] {
        if (auto properties = searchItemView()->input_->properties())
            properties->leftIcon = ZQSearchImages::named(QStringLiteral("ZQImageNameBotaSearch"));
        searchItemView()->input_->reloadData();
        if (auto properties = replaceItemView()->input_->properties())
            properties->leftIcon = ZQSearchImages::named(QStringLiteral("ZQImagenameBotaSearchInputPrefiex"));
        replaceItemView()->input_->reloadData();
        updateColors();
    });
}

void ZQSearchReplaceWindowController::updateUILanguage()
{
    onMain([this] {
        if (auto properties = searchItemView()->input_->properties())
            properties->placeholder = localized("Please enter...");
        searchItemView()->input_->reloadData();
        ComponentButton* button = searchbutton();
        if (auto properties = button->properties())
            properties->buttonText = localized("Search");
        button->reloadData();
        QFont font;
        font.setPixelSize(14);
        const qreal measured = QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e9, 20), 0, localized("Search")).width();
        // The label gets 16 of padding and the button at least 70: a label of 40 gives 70, which
        // layoutContent raises to 72, and one of 90 gives 106.
        button->setMinimumWidth(int(std::max(measured + 16, 70.0)));
        if (handdler->type == ZQNBotaSearchType::search) {
            // The tip is applied again as it stands, because its height depends on the translated
            // text. isVisibleTo tells whether it would show along with m_content, so the answer
            // also holds while the window is hidden.
            showNoResultTip(noResultTipLabel()->isVisibleTo(m_content));
        } else {
            const bool shown = replaceItemView()->_noResultTipLabel->isVisibleTo(replaceItemView());
            replaceItemView()->showNoResultTip(shown);
            const int tip = shown ? tipHeight() : 0;
            // The box and the window must take the same tip height, as in searchDidFinish; if just
            // one of them grew, the box would shift against the search row.
            replaceBoxHeightConst = kReplaceBoxHeight + tip;
            resizeWindow(false, kReplaceHeight + tip);
        }
        replaceItemView()->updateLanguage();
        layoutContent();
    });
}

void ZQSearchReplaceWindowController::handleNavigation(int tag)
{
    switch (tag) {
    case 0:
        // Tag 0 goes to the other mode through switchMode, so the rights check holds for this way
        // in as well.
        if (handdler->type == ZQNBotaSearchType::replace)
            switchMode(ZQNBotaSearchType::search);
        else if (handdler->type == ZQNBotaSearchType::search)
            switchMode(ZQNBotaSearchType::replace);
        break;
    case 1: _nextAction(); break;
    case 2: _previousAction(); break;
    default: break;
    }
}

void ZQSearchReplaceWindowController::_closeAction()
{
    // The window is hidden and not destroyed, so it can be shown again. closeCallback comes last,
    // as the owner may delete this controller in it.
    if (m_shell)
        m_shell->hide();
    handdler->clearHighlights();
    if (closeCallback)
        closeCallback();
}

int ZQSearchReplaceWindowController::tipHeight()
{
    // The tip's text with its 8-point line spacing, wrapped at the tip width.
    const QFontMetricsF metrics(tipFont());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, kTipWidth, 1e6), Qt::TextWordWrap | Qt::AlignHCenter,
                                            noResultTipText());
    // The measured box lacks the extra 8 between lines, so the line count is needed to add it.
    // With a line spacing of 16, two lines measure 32, become 40 with one gap and 48 with the
    // final 8; a single line gives 16 + 8 = 24, the least height.
    const int lines = std::max(1, int(std::lround(box.height() / metrics.lineSpacing())));
    const qreal h = box.height() + (lines - 1) * 8;
    return std::max(int(std::ceil(h + 8)), 24);
}

// --- searching ---

QString ZQSearchReplaceWindowController::searchText() const
{
    // Reads the member directly, so asking for the text does not create the row; without a row the
    // text is empty.
    const auto properties = m_searchItemView ? m_searchItemView->input_->properties() : nullptr;
    return properties ? properties->text : QString();
}

QString ZQSearchReplaceWindowController::replaceText() const
{
    const auto properties = m_replaceItemView ? m_replaceItemView->input_->properties() : nullptr;
    return properties ? properties->text : QString();
}

void ZQSearchReplaceWindowController::searchButtonClick()
{
    const QString text = searchText();
    if (text.isEmpty())
        return;
    // Return again on the hits of the same text goes on to the next (with Shift, the previous),
    // as find does everywhere; a changed text searches anew.
    if (handdler->searchKey == text && !handdler->searchResults.empty() && !m_content.isNull()
        && !ZQViewExtensions::loadingMask(m_content)) {
        // Reached when there are hits and no loading mask. While the mask is up a search is still
        // pending, so the press falls through and searches again instead of stepping through hits
        // that are about to be replaced.
        stepResult(!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
        return;
    }
    // Stored before the search, because syncWithHandler copies this key back into the field when
    // the search ends.
    handdler->searchKey = text;
    search(text);
}

void ZQSearchReplaceWindowController::search(const QString& key)
{
    if (key.isEmpty()) {
        handdler->clearResults(true);
        QPointer<ZQSearchReplaceWindowController> weak(this);
        // No search runs for an empty key, so searchDidFinish will not queue this step; it is
        // queued here so that the fields, the highlight and the counter still follow the cleared
        // results.
        orlo::MainQueue::async([weak] {
            if (weak)
                weak->syncWithHandler();
        });
        return;
    }
    const auto& settings = orlo::SettingsStore::standard();
    // Both options are read at each search, so a change in the options menu counts from the next
    // one on.
    const bool caseSensitive = settings.boolForKey(kBotaSearchCaseSensitiveKey);
    const bool wholeWords = settings.boolForKey(kBotaSearchWholeWordsKey);
    // searchDidFinish takes the mask off again. Until then searchButtonClick reads it as a search
    // still under way.
    if (m_content)
        ZQViewExtensions::beginLoading(m_content);
    // The engine holds the 0.5 s debounce: a second search before it fires replaces the first.
    QPointer<ZQSearchReplaceWindowController> weak(this);
    handdler->search(key, caseSensitive, wholeWords, nullptr, [weak](const ZQSearchSections& sections) {
        if (weak)
            weak->searchDidFinish(sections);
    });
}

void ZQSearchReplaceWindowController::searchDidFinish(const ZQSearchSections& sections)
{
    if (m_content)
        ZQViewExtensions::endLoading(m_content);
    const bool none = sections.empty();
    if (none)
        updateResultCounter();
    if (handdler->type == ZQNBotaSearchType::search) {
        showNoResultTip(none);
    } else {
        replaceItemView()->showNoResultTip(none);
        const int tip = none ? tipHeight() : 0;
        resizeWindow(false, kReplaceHeight + tip);
        replaceBoxHeightConst = kReplaceBoxHeight + tip;
        // resizeWindow above can already lay out through the resize event, with the old box
        // height. This second pass uses the new one, and it also covers the case where the
        // window's height did not change.
        layoutContent();
    }
    QPointer<ZQSearchReplaceWindowController> weak(this);
    orlo::MainQueue::async([weak] {
        if (weak)
            weak->syncWithHandler();
    });
}

void ZQSearchReplaceWindowController::syncWithHandler()
{
    // The handler's keys win over what the fields hold, so a search made elsewhere with the same
    // handler shows up here too.
    ComponentInput* field = searchItemView()->input_;
    if (auto properties = field->properties())
        properties->text = handdler->searchKey.value_or(QString());
    field->reloadData();
    ComponentInput* replacement = replaceItemView()->input_;
    if (auto properties = replacement->properties())
        properties->text = handdler->replaceKey.value_or(QString());
    replacement->reloadData();
    // The engine is shared with the sidebar: an index outside the results means no current hit.
    const auto& results = handdler->searchResults;
    std::shared_ptr<TPDFSelection> shown;
    if (handdler->showIdx >= 0 && handdler->showIdx < int64_t(results.size()))
        shown = results[size_t(handdler->showIdx)]->selection;
    handdler->showSelection(shown, nullptr);
    // _replaceAction replaces this selection, so it has to be the hit that is shown, or null when
    // there is none.
    currentSel = shown;
    updateResultCounter();
    updateButtonStates();
}

void ZQSearchReplaceWindowController::resumeSearch()
{
    // A key without hits is searched again, since the results may have been dropped in the
    // meantime. With hits at hand it is enough to bring the fields and the highlight up to date.
    if (handdler->searchKey && !handdler->searchKey->isEmpty() && handdler->searchResults.empty()) {
        search(*handdler->searchKey);
        return;
    }
    QPointer<ZQSearchReplaceWindowController> weak(this);
    orlo::MainQueue::async([weak] {
        if (weak)
            weak->syncWithHandler();
    });
}

void ZQSearchReplaceWindowController::updateResultCounter()
{
    QPointer<ZQSearchReplaceWindowController> weak(this);
    // Queued, so the field's text and the handler's numbers are read after the current call has
    // finished changing them.
    orlo::MainQueue::async([weak] {
        if (!weak)
            return;
        ComponentInput* field = weak->searchItemView()->input_;
        const auto properties = field->properties();
        if (!properties)
            return;
        // showIdx counts from 0, the counter from 1: index 2 of 7 hits shows 3/7. An index of -1,
        // with no current hit, shows 0/7. An empty field shows no counter at all.
        const int64_t count = weak->handdler->resultCount;
        if (properties->text.isEmpty())
            properties->rightText = QString();
        else if (count == 0)
            properties->rightText = QStringLiteral("0/0");
        else
            properties->rightText = QStringLiteral("%1/%2").arg(weak->handdler->showIdx + 1).arg(count);
        field->reloadData();
    });
}

void ZQSearchReplaceWindowController::reloadButton(ComponentButton* button, bool disabled)
{
    if (auto properties = button->properties())
        properties->isDisabled = disabled;
    button->reloadData();
}

void ZQSearchReplaceWindowController::updateButtonStates()
{
    ZQNSearchReplaceSearchItemView* row = searchItemView();
    ZQNSearchReplacePopItemView* panel = replaceItemView();
    row->previousButton_->setToolTip(localized("Previous") + QStringLiteral(" ")
                                     + ZQSearchShortcutText("menuItemAction_performFindPanelAction:", 2));
    row->nextButton_->setToolTip(localized("Next") + ZQSearchShortcutText("menuItemAction_performFindPanelAction:", 1));
    const bool empty = searchText().isEmpty();
    // Updates the Search button of the current mode alone; applyMode ends in this method, so the
    // other one is refreshed when its mode is entered.
    reloadButton(handdler->type == ZQNBotaSearchType::search ? searchbutton() : panel->_searchbutton, empty);
    if (!empty && !handdler->searchResults.empty()) {
        reloadButton(panel->replaceButton_, false);
        reloadButton(panel->replaceAllButton_, false);
        // Previous is off at the first hit and next at the last: with 5 hits, next goes off at
        // index 4, where showIdx + 1 equals resultCount.
        reloadButton(row->previousButton_, handdler->showIdx == 0);
        reloadButton(row->nextButton_, handdler->resultCount == 0 || handdler->resultCount == handdler->showIdx + 1);
    } else {
        // Also the state for text that has been typed but not yet searched, since there are no
        // hits to step through or replace.
        for (ComponentButton* button : {row->previousButton_, row->nextButton_, panel->replaceButton_, panel->replaceAllButton_})
            reloadButton(button, true);
    }
}

QString ZQSearchReplaceWindowController::noResultTipText()
{
    return localized("We couldn't find what you were looking for.");
}

void ZQSearchReplaceWindowController::showNoResultTip(bool show)
{
    onMain([this, show] {
        noResultTipLabel()->setVisible(show);
        // Counts from kSearchHeight, so this method is for Search mode. In Replace mode the
        // callers use the tip of the replace row and size the window themselves.
        resizeWindow(true, kSearchHeight + (show ? tipHeight() : 0));
        updateNoResultTipText();
    });
}

void ZQSearchReplaceWindowController::updateNoResultTipText()
{
    onMain([this] {
        QLabel* label = noResultTipLabel();
        label->setFont(tipFont());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/4")));
        label->setPalette(palette);
        label->setText(noResultTipText());
        // The label gets its place and height here, after its font and text are set.
        layoutContent();
    });
}

void ZQSearchReplaceWindowController::_previousAction() { stepResult(false); }

void ZQSearchReplaceWindowController::_nextAction() { stepResult(true); }

void ZQSearchReplaceWindowController::stepResult(bool forward)
{
    const int64_t index = forward ? handdler->nextIndex() : handdler->previousIndex();
    const auto& results = handdler->searchResults;
    // An index outside the results, as when there are none, ends the step and leaves the shown hit
    // alone.
    if (index < 0 || index >= int64_t(results.size()))
        return;
    // Copied out of the list, so the hit stays alive even if the calls below change the results.
    const auto result = results[size_t(index)];
    updateResultCounter();
    updateButtonStates();
    // In content editing the kit keeps its own place among its matches (and wraps at the ends).
    TPDFView* view = handdler->pdfView.data();
    std::shared_ptr<TPDFSelection> found;
    if (handdler->isEditing() && view && view->document()) {
        ZQSearchContentEditing& editing = handdler->editing();
        found = forward ? editing.findBackwordEditText(*view->document()) : editing.findForwardEditText(*view->document());
    }
    // In content editing the editing side's own match is preferred, as _replaceAction hands
    // currentSel to the replacement. The search hit serves when that side finds none.
    currentSel = found ? found : result->selection;
    handdler->showSelection(currentSel, nullptr);
}

// --- replacing ---

void ZQSearchReplaceWindowController::_replaceAction()
{
    // A Replace All still running would replace the text again (its replacement may hold the
    // key): nothing starts until it ends.
    if (!handdler->pdfView || !handdler->isEditing() || m_replacing) {
        if (beep)
            beep();
        return;
    }
    if (!currentSel)
        return;
    QPointer<ZQSearchReplaceWindowController> weak(this);
    // The callback may run after the window is gone, so it holds neither the controller nor the
    // handler. A strong reference to the handler in a callback given to that handler could keep it
    // alive for good.
    std::weak_ptr<ZQNSearchHanddler> engine = handdler;
    const TPDFDocument::EditReplaceCount count =
        handdler->replace(currentSel, searchText(), replaceText(), [weak, engine](const std::shared_ptr<TPDFSelection>& inserted) {
            if (!weak)
                return;
            if (auto self = engine.lock())
                self->showSelection(inserted, nullptr);
        });
    // The match stays shown: the user may change the replacement or go on to the next.
    if (const QString message = ZQNSearchHanddler::noRoomMessage(count, false); !message.isEmpty() && weak && showAlert)
        showAlert(message);
}

void ZQSearchReplaceWindowController::_replaceAllAction()
{
    TPDFView* view = handdler->pdfView.data();
    if (!view || !handdler->isEditing() || m_replacing) {
        if (beep)
            beep();
        return;
    }
    const std::shared_ptr<TPDFDocument> document = view->document();
    if (!document || handdler->editing().findEditSelectionCount(*document) == 0) {
        QPointer<ZQSearchReplaceWindowController> weak(this);
        // Queued, so this method has returned before the alert starts its own event loop. The
        // controller and showAlert are tested when the alert is due.
        orlo::MainQueue::async([weak] {
            if (weak && weak->showAlert)
                weak->showAlert(localized("No related content found, please change keyword."));
        });
        return;
    }
    // Both texts are read here on the main thread; the background work gets copies and leaves the
    // widgets alone.
    const QString search = searchText(), replacement = replaceText();
    // Stays set until the result is back on the main queue; meanwhile both replace actions refuse
    // with a beep.
    m_replacing = true;
    ZQViewExtensions::beginLoading(m_content);
    // This pointer leads to editing() but shares ownership of the handler, so the handler lives
    // until the background work is done, even if the controller is deleted first.
    auto editing = std::shared_ptr<ZQSearchContentEditing>(handdler, &handdler->editing());
    QPointer<TPDFView> shownView(view);
    QPointer<ZQSearchReplaceWindowController> self(this);
    // The document is held here, so the replacement may go on after the view is gone; the view
    // itself is only read back on the main thread.
    orlo::GlobalQueue::async([self, shownView, editing, document = document, search, replacement]() mutable {
        const TPDFDocument::EditReplaceCount count = editing->replaceAll(*document, search, replacement);
        // The document is moved and not copied, so the background block gives up its reference and
        // the main-thread block holds it from here. The outer lambda is mutable for this move.
        orlo::MainQueue::async([self, shownView, count, document = std::move(document)] {
            // The view may have been given another document in the meantime, so the report is made
            // just when it still shows the one that was changed.
            const bool replaced = bool(count);
            // The tab the replacement was started in is marked, even when the window is gone.
            if (replaced && shownView && shownView->document() == document)
                ZQNSearchHanddler::reportReplaced(shownView);
            if (!self)
                return;
            // Cleared before the alert below, whose event loop would otherwise run with both
            // replace actions still refusing.
            self->m_replacing = false;
            ZQViewExtensions::endLoading(self->m_content);
            // Nothing replaced, nothing changed: the hit and its highlight stay as they were.
            if (replaced) {
                // Stays null until syncWithHandler takes a hit from the new results, so a press on
                // Replace in between does nothing.
                self->currentSel = nullptr;
                if (shownView) {
                    // The hit shown before is gone with its text: neither highlight stays.
                    shownView->setHighlightedSelection(nullptr, false);
                    shownView->setHighlightedSelections({});
                    shownView->setNeedsDisplayForVisiblePages();
                }
                // The counter is of the text as it is now.
                self->search(self->searchText());
            }
            // Comes last because showAlert waits for the user; by then the new search has been
            // started.
            if (const QString message = ZQNSearchHanddler::replaceAllMessage(count); !message.isEmpty() && self->showAlert)
                self->showAlert(message);
        });
    });
}

// --- the options popup ---

void ZQSearchReplaceWindowController::showOptionsMenu()
{
    const MenuItems items = ZQBotaSearchViewController::searchOptionItems(handdler->type);
    // Starts from 8 of padding and adds 36 for an item and 8 for a divider: four items and one
    // divider make 8 + 144 + 8 = 160.
    int height = 8;
    for (const auto& item : items)
        height += item->type == MenuItemType::divider ? 8 : 36;
    // A list left from an earlier opening is taken down first, so there is one group at a time for
    // componentGroupDidSelect to compare with.
    if (searchGroupView_) {
        searchGroupView_->removeGroupView();
        delete searchGroupView_;
    }
    searchGroupView_ = new ComponentGroup;
    searchGroupView_->groupDelegate = this;
    searchGroupView_->setGeometry(310, 0, 200, height);
    searchGroupView_->updateGroupInfo(items, true);
    ComponentInput* field = searchItemView()->input_;
    QWidget* over = window();
    // y runs down: the list opens under the field.
    const QPoint at = field->mapTo(over, QPoint(0, field->height()));
    searchGroupView_->showWithPoint(at, nullptr, std::nullopt, over);
}

void ZQSearchReplaceWindowController::componentGroupDidSelect(ComponentGroup* group,
                                                              std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!group || group != searchGroupView_ || !item)
        return;
    // The action is chosen by the item's place in the list, so the cases below must follow the
    // order in which searchOptionItems returns its items. Index 2 has no case and does nothing.
    const int index = int(group->menuItemArr.indexOf(item));
    switch (index) {
    case 0: applyMode(ZQNBotaSearchType::search); break;
    case 1: applyMode(ZQNBotaSearchType::replace); break;
    case 3:
    case 4: {
        auto& settings = orlo::SettingsStore::standard();
        const QString& key = index == 3 ? kBotaSearchWholeWordsKey : kBotaSearchCaseSensitiveKey;
        // The new value needs no other route to the search, which reads both options from the
        // store when it starts.
        settings.setValue(key, !settings.boolForKey(key));
        settings.synchronize();
        // The shown hit may no longer match under the changed option, so it is forgotten before
        // the new search brings its own.
        currentSel = nullptr;
        if (!searchText().isEmpty())
            search(searchText());
        break;
    }
    default: break;
    }
}
