#pragma once

#include <QList>
#include <QStringList>
#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

// Receives URLs dropped on a view.
class URLDropTargetController {
public:
    virtual ~URLDropTargetController() = default;
    virtual void dropURLs(const QStringList& urls, QWidget* view, const QPoint& point) = 0;
    virtual void indicateDropURLsInView(QWidget* view, const QPoint& point) = 0;
    virtual void hideDropURLsIndicatorInView(QWidget* view) = 0;
};

// Turns drags of URLs and files onto a view into calls on the view's drop controller. The view
// forwards its drag events here.
class URLDropTargetHandler {
public:
    using ControllerLookup = std::function<URLDropTargetController*()>;
    // Accepts drops on the view; the lookup names the receiver at each drag (none is allowed).
    URLDropTargetHandler(QWidget* view, ControllerLookup controller);

    Qt::DropAction getDragOperation(const QDropEvent& event) const;
    Qt::DropAction draggingEntered(QDragEnterEvent& event);
    Qt::DropAction draggingUpdated(QDragMoveEvent& event);
    void draggingExited();
    bool performDragOperation(QDropEvent& event);
    void hideIndicator();

private:
    QPointer<QWidget> m_view;
    ControllerLookup m_controller;
};
