#pragma once

#include <QLabel>
#include <QUrl>
#include <QWidget>

class QMimeData;
class ZQHomeDragView;

class ZQHomeDragViewDelegate {
public:
    virtual ~ZQHomeDragViewDelegate() = default;
    virtual void homeDragViewFilePath(ZQHomeDragView*, const QUrl&) {}
    virtual void homeDragViewNotSupport(ZQHomeDragView*, bool) {}
};

// A drop target for files dragged in from outside: while every dragged item is a PDF, picture or
// Office file (PDF only with `onlySupportPDF`) it shows a dashed frame and the "Drop to open it"
// badge; on the drop each file goes to the delegate. It opens nothing itself.
class ZQHomeDragView : public QWidget {
    Q_OBJECT
public:
    explicit ZQHomeDragView(QWidget* parent = nullptr);

    QWidget* dragView = nullptr;
    QLabel* dragLabel = nullptr;
    qreal dragViewHeight = 40;
    ZQHomeDragViewDelegate* delegate = nullptr;
    bool onlySupportPDF = false;
    bool isDraggingEntered = false;

    static bool isAcceptableExtension(const QString& extension, bool onlyPDF);
    // Whether a drag carrying these data is taken; tells the delegate of the first file it refuses.
    bool acceptsDrag(const QMimeData* data);
    // Hands the dragged files to the delegate.
    void deliverDrop(const QMimeData* data);
    // The dashed frame and the badge on or off.
    void setHighlighted(bool on);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
