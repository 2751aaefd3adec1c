/*
 * Links each presenter to the window controller it shows through two static tables, one owning and
 * keyed by presenter, the other a non-owning link back keyed by controller. Beginning a sheet
 * fills both before the window goes to ZQSheet; ending one goes through ZQSheet first and clears
 * both afterwards. The callback given to ZQSheet leaves the tables alone, so a sheet the user
 * closes keeps its records until an end call, another presentation or the presenter's destruction.
 */
#include "ZQSheetPresentation.h"

#include "ZQNBaseViewController.h"
#include "ZQNBaseWindowController.h"
#include "ZQSheet.h"

#include <QHash>
#include <QPointer>

namespace ZQSheetPresentation {
namespace {

// The flag outlasts the guarded pointer, so a presenter that has gone still differs from a
// controller with no record, whose default has it false.
struct PresentedRecord {
    QPointer<QObject> presenter;
    bool flag = false;
};

// Keys are bare addresses, so an entry must go with its presenter: a later object could get the
// same address.
QHash<const QObject*, std::shared_ptr<ZQNBaseWindowController>>& presented()
{
    static QHash<const QObject*, std::shared_ptr<ZQNBaseWindowController>> table;
    return table;
}

QHash<const ZQNBaseWindowController*, PresentedRecord>& presenters()
{
    static QHash<const ZQNBaseWindowController*, PresentedRecord> table;
    return table;
}

void forgetController(const ZQNBaseWindowController* controller)
{
    presenters().remove(controller);
}

// Dropping a presenter releases the controller it kept.
void watchPresenter(QObject* presenter)
{
    // One connection per presenter, however many sheets it shows.
    static QHash<const QObject*, QMetaObject::Connection> watched;
    if (watched.contains(presenter))
        return;
    watched.insert(presenter, QObject::connect(presenter, &QObject::destroyed, [presenter] {
        watched.remove(presenter);
        // Taken out first: the controller's end may come back here.
        std::shared_ptr<ZQNBaseWindowController> controller = presented().take(presenter);
        if (controller)
            forgetController(controller.get());
    }));
}

}  // namespace

QWidget* zq_window(QObject* responder)
{
    if (auto* widget = qobject_cast<QWidget*>(responder)) {
        QWidget* top = widget->window();
        // A hidden child still yields its window; only a hidden widget that is its own window
        // yields none.
        return top != widget || widget->isVisible() ? top : nullptr;
    }
    if (auto* viewController = qobject_cast<ZQNBaseViewController*>(responder))
        return viewController->isViewLoaded() ? zq_window(viewController->view()) : nullptr;
    if (auto* windowController = qobject_cast<ZQNBaseWindowController*>(responder))
        return windowController->isWindowLoaded() ? windowController->window() : nullptr;
    return nullptr;
}

void zq_beginSheet(QObject* presenter, const std::shared_ptr<ZQNBaseWindowController>& controller, Completion completion)
{
    if (!presenter || !controller)
        return;
    QWidget* parent = zq_window(presenter);
    if (!parent)
        return;
    QWidget* sheet = controller->window();
    if (!sheet)
        return;
    // Presenting the same controller again keeps its link, which is then rewritten.
    if (const auto earlier = presented().value(presenter); earlier && earlier != controller)
        forgetController(earlier.get());
    presented().insert(presenter, controller);
    presenters().insert(controller.get(), PresentedRecord{presenter, true});
    watchPresenter(presenter);
    // Guarded, since the sheet may end after the presenter has gone; the completion then gets
    // null.
    QPointer<QObject> alive = presenter;
    ZQSheet::beginSheet(parent, sheet, [alive, completion](int response) {
        if (completion)
            completion(response, alive.data());
    });
}

void zq_endSheet(QObject* presenter, std::optional<int> returnCode)
{
    // This copy keeps the controller alive through whatever the sheet's end runs.
    const std::shared_ptr<ZQNBaseWindowController> controller = presented().value(presenter);
    if (!controller || !controller->isWindowLoaded())
        return;
    QWidget* sheet = controller->window();
    QWidget* parent = zq_window(presenter);
    // A presenter hidden or taken out of its window meanwhile can still end its sheet.
    if (!parent)
        parent = ZQSheet::sheetParent(sheet);
    if (!parent)
        return;
    ZQSheet::endSheet(parent, sheet, returnCode);
    forgetController(controller.get());
    // Released last: the controller may go with its record.
    presented().remove(presenter);
}

void zq_endSheetIfNeeded(QObject* responder, std::optional<int> returnCode)
{
    if (!responder)
        return;
    // A controller both presenting and presented ends the sheet it put up, not its own.
    if (presented().contains(responder)) {
        zq_endSheet(responder, returnCode);
        return;
    }
    auto* controller = qobject_cast<ZQNBaseWindowController*>(responder);
    if (!controller)
        return;
    const PresentedRecord record = presenters().value(controller);
    if (record.flag) {
        if (record.presenter)
            zq_endSheet(record.presenter, returnCode);
        return;
    }
    if (!controller->isWindowLoaded())
        return;
    // Reached for sheets begun directly through ZQSheet, which have no records to clear.
    if (QWidget* parent = ZQSheet::sheetParent(controller->window()))
        ZQSheet::endSheet(parent, controller->window(), returnCode);
}

std::shared_ptr<ZQNBaseWindowController> zq_currentSheetController(const QObject* presenter)
{
    return presented().value(presenter);
}

QObject* zq_sheetParentResponder(const ZQNBaseWindowController* controller)
{
    return presenters().value(controller).presenter.data();
}

bool zq_sheetFlag(const ZQNBaseWindowController* controller)
{
    return presenters().value(controller).flag;
}

}  // namespace ZQSheetPresentation
