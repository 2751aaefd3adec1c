/*
 * Builds the what's-new window, a page list beside a picture carousel with a close button laid
 * over them, and decides at launch whether it comes up. Pages travel one way: setupData fetches
 * them, setDatas stores them and fills the list, and a selection passes the shared page object on
 * to the carousel. The controller creates the views in loadWindow and fills them in windowDidLoad.
 * A static guarded pointer in show keeps it to one controller at a time.
 */
#include "userfeedback/ZQWhatsNewWindowController.h"

#include "userfeedback/ZQGuideImages.h"
#include "userfeedback/ZQWhatsNewLeftView.h"
#include "userfeedback/ZQWhatsNewModel.h"
#include "userfeedback/ZQWhatsNewRightView.h"

#include "shell/SKVersionNumber.h"
#include "tools/ZQTools.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "platform/SettingsStore.h"
#include "theme/ComponentLibrary.h"

#include <QCoreApplication>
#include <QHBoxLayout>

ZQWhatsNewView::ZQWhatsNewView(QWidget* parent) : BaseXibView(parent) {}

void ZQWhatsNewView::loadNibContentView()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    leftView = BaseXibView::create<ZQWhatsNewLeftView>(content);
    leftView->setFixedWidth(456);
    rightView = BaseXibView::create<ZQWhatsNewRightView>(content);
    // The carousel gets 48 beyond the picture size both ways, so 648 by 648. With the list's 456
    // that makes the 1104 by 648 which loadWindow takes as its minimum size.
    rightView->setFixedSize(ZQWhatsNewRightView::kItemSize + 48, ZQWhatsNewRightView::kItemSize + 48);
    row->addWidget(leftView);
    row->addWidget(rightView);
    setContentView(content);
}

void ZQWhatsNewView::setup()
{
    // The lambda guards the view because it is stored in another object. The sign of the index is
    // tested before the cast to size_t, which would turn -1 into a huge position.
    leftView->didSelectAction = [self = QPointer<ZQWhatsNewView>(this)](int index) {
        if (!self || !self->m_datas || index < 0 || index >= int(self->m_datas->size()))
            return;
        const std::shared_ptr<ZQWhatsNewModel>& page = (*self->m_datas)[size_t(index)];
        page->isSelect = true;
        self->rightView->setModel(page);
    };
}

// An absent value is stored but not handed on, so both columns keep what they show. An empty
// vector does reach the list, and selectIndex(0) then returns without touching the carousel.
void ZQWhatsNewView::setDatas(std::optional<std::vector<std::shared_ptr<ZQWhatsNewModel>>> datas)
{
    m_datas = std::move(datas);
    if (m_datas)
        handOn();
}

void ZQWhatsNewView::reloadData()
{
    if (m_datas)
        handOn();
}

// Callers check m_datas first, as it is dereferenced here. Each hand-on puts the selection back on
// the first page.
void ZQWhatsNewView::handOn()
{
    leftView->setDatas(*m_datas);
    selectIndex(0);
}

void ZQWhatsNewView::selectIndex(int index)
{
    if (!m_datas || index < 0 || index >= int(m_datas->size()))
        return;
    const std::shared_ptr<ZQWhatsNewModel>& page = (*m_datas)[size_t(index)];
    page->isSelect = true;
    rightView->setModel(page);
}

// Reloads the two columns in place; going through this view's own reloadData would jump back to
// the first page.
void ZQWhatsNewView::updateUILanguage()
{
    leftView->reloadData();
    rightView->reloadData();
}

void ZQWhatsNewView::clear()
{
    rightView->clearTimer();
    rightView->clearArea();
}

ZQWhatsNewWindowController::ZQWhatsNewWindowController() = default;

QWidget* ZQWhatsNewWindowController::loadWindow()
{
    // A window of its own over the one it is shown for, without title-bar buttons: its close
    // button and Get Started end it.
    auto* window = new ZQWhatsNewWindow(superWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName(QStringLiteral("ZQWhatsNewWindow"));
    window->setWindowTitle(QStringLiteral("OrloPDF"));
    QWidget* content = window->contentView();
    whatsNewView = BaseXibView::create<ZQWhatsNewView>(content);
    pinToEdges(content, whatsNewView);
    closeButton = new ComponentButton(window);
    // The larger value wins in each direction: a hint of 900 by 700 gives 1104 by 700. The size
    // has to be fixed before the button is placed, because its position is read from the window's
    // width: at 1104 it starts at 1064 and ends 12 short of the right edge.
    window->setFixedSize(whatsNewView->sizeHint().expandedTo(QSize(456 + 648, 648)));
    closeButton->setGeometry(window->width() - 40, 12, 28, 28);
    closeButton->raise();
    return window;
}

void ZQWhatsNewWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    closeButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::gray, ComponentSize::xs, ComponentState::normal, false, true, false, false, std::nullopt,
        ZQGuideImages::named(QStringLiteral("whatnewClose")), false, QString()));
    closeButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    setupData();
}

void ZQWhatsNewWindowController::setupData()
{
    if (!whatsNewView)
        return;
    // setDatas hands the pages to the list and selects the first.
    whatsNewView->setDatas(ZQWhatsNewModel::releasePages());
}

void ZQWhatsNewWindowController::cancelButtonAction()
{
    if (isWindowLoaded())
        window()->close();
    if (whatsNewView)
        whatsNewView->clear();
    // Runs last, since the handler may dispose of the controller; the one set in show uses
    // deleteLater, so this call still returns into a live object. The local copy keeps the
    // function alive if the handler replaces closeHandle.
    if (const auto handle = closeHandle)
        handle(this);
}

ZQWhatsNewWindowController* ZQWhatsNewWindowController::show(QWidget* superWindow)
{
    // Becomes null by itself when the controller is deleted. While the window is visible it is
    // only brought forward, and the superWindow passed in is ignored.
    static QPointer<ZQWhatsNewWindowController> shown;
    if (shown && shown->isWindowLoaded() && shown->window()->isVisible()) {
        shown->window()->raise();
        shown->window()->activateWindow();
        return shown;
    }
    // A controller whose window was closed without closeHandle is still alive here and goes now;
    // deleting null does nothing.
    delete shown.data();
    shown = new ZQWhatsNewWindowController;
    shown->superWindow = superWindow;
    shown->closeHandle = [](ZQWhatsNewWindowController* controller) { controller->deleteLater(); };
    // superWindow has to be set by now, because loadWindow takes it as the window's parent.
    QWidget* window = shown->window();
    // Get Started closes the window without the close button's clean-up: the controller goes
    // with the window either way, and its carousel with it.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->raise();
    window->activateWindow();
    return shown;
}

bool ZQWhatsNewWindowController::showIfNewVersion(QWidget* superWindow, bool firstStart)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    const QString running = QCoreApplication::applicationVersion();
    if (running.isEmpty())
        return false;
    const QVariant seen = store.value(kVersionSeenKey);
    // Goes on only when the stored version is lower than the running one, or none is stored. With
    // 2.1 stored and 2.0 running it returns and leaves 2.1 in place, so an older build does not
    // bring the window back later.
    if (seen.isValid() && SKVersionNumber::compareVersionString(seen.toString(), running) != SKVersionNumber::OrderedAscending)
        return false;
    // Stored before the window opens, so the offer counts as made however the window is closed.
    store.setValue(kVersionSeenKey, running);
    if (firstStart)
        return false;
    show(superWindow);
    return true;
}
