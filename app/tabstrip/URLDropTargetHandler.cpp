/*
 * Lets a widget accept dragged URLs and passes them to a controller. While a drag moves over the
 * view the controller is asked to show an indicator; leaving or dropping hides it, and a drop that
 * yields URLs hands them over with the position. The controller is looked up anew for each call,
 * and may be none.
 */
#include "tabstrip/URLDropTargetHandler.h"

#include "tools/PasteboardURLs.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

URLDropTargetHandler::URLDropTargetHandler(QWidget* view, ControllerLookup controller)
    : m_view(view), m_controller(std::move(controller))
{
    if (view)
        view->setAcceptDrops(true);
}

Qt::DropAction URLDropTargetHandler::getDragOperation(const QDropEvent& event) const
{
    const QMimeData* data = event.mimeData();
    // Both conditions are needed: a source that offers URLs but only allows a move is refused.
    if (data && PasteboardURLs::containsURLData(*data) && (event.possibleActions() & Qt::CopyAction))
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}

Qt::DropAction URLDropTargetHandler::draggingEntered(QDragEnterEvent& event)
{
    const Qt::DropAction operation = getDragOperation(event);
    if (operation == Qt::CopyAction) {
        // The action is set explicitly because the source may propose another one, such as a move,
        // while also allowing a copy.
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
    return operation;
}

Qt::DropAction URLDropTargetHandler::draggingUpdated(QDragMoveEvent& event)
{
    const Qt::DropAction operation = getDragOperation(event);
    if (operation == Qt::CopyAction) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
        if (URLDropTargetController* controller = m_controller ? m_controller() : nullptr)
            controller->indicateDropURLsInView(m_view, event.position().toPoint());
    } else {
        event.ignore();
    }
    return operation;
}

void URLDropTargetHandler::draggingExited()
{
    hideIndicator();
}

void URLDropTargetHandler::hideIndicator()
{
    if (URLDropTargetController* controller = m_controller ? m_controller() : nullptr)
        controller->hideDropURLsIndicatorInView(m_view);
}

bool URLDropTargetHandler::performDragOperation(QDropEvent& event)
{
    // Hiding comes first so that the indicator also goes away on the early returns below.
    hideIndicator();
    const QMimeData* data = event.mimeData();
    if (!data || !PasteboardURLs::containsURLData(*data))
        return false;
    const PasteboardURLs::URLsAndTitles found = PasteboardURLs::getURLsAndTitles(*data, true);
    // Data can announce URLs and still yield none; the drop then reports false and the controller
    // is not called.
    if (found.urls.isEmpty())
        return false;
    if (URLDropTargetController* controller = m_controller ? m_controller() : nullptr)
        controller->dropURLs(found.urls, m_view, event.position().toPoint());
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}
