#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ZQNBaseWindowController;

// Any responder (a widget, a view or window controller) presents a window controller's window
// as a sheet on its own window and ends it again, from either side. Who presented whom is kept
// in side tables: the presenter keeps the presented controller alive until it ends the sheet
// or presents another; the controller's link back to its presenter does not own it.
namespace ZQSheetPresentation {

// The response and the presenter, none when it has gone by then.
using Completion = std::function<void(int response, QObject* presenter)>;

// A widget's window (none for a hidden widget without parent: it is in no window), a view
// controller's view's window, a window controller's window; none for anything else.
QWidget* zq_window(QObject* responder);

// Nothing when the presenter is in no window; the completion runs when the sheet ends.
void zq_beginSheet(QObject* presenter, const std::shared_ptr<ZQNBaseWindowController>& controller,
                   Completion completion = {});
// Ends the sheet the presenter put up, with the code or the default response, and drops the
// records.
void zq_endSheet(QObject* presenter, std::optional<int> returnCode = std::nullopt);
// From the presenter, or from the presented controller: through its presenter when these
// operations showed it, else through its window's sheet parent.
void zq_endSheetIfNeeded(QObject* responder, std::optional<int> returnCode = std::nullopt);

std::shared_ptr<ZQNBaseWindowController> zq_currentSheetController(const QObject* presenter);
QObject* zq_sheetParentResponder(const ZQNBaseWindowController* controller);
bool zq_sheetFlag(const ZQNBaseWindowController* controller);

}  // namespace ZQSheetPresentation
