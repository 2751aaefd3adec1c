#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class TPDFAnnotation;
class TPDFPageView;
class TPDFView;
class VTQPDFFieldState;

// What the in-place editors share: the turn of an annotation relative to its page, the
// placement of the typing widget inside the editor, and the focus procedure.
//
// A turned editor holds its typing widget in a graphics scene through a proxy, so that the
// widget is drawn and hit-tested turned while it keeps receiving keys and clicks as itself;
// an unturned one holds it as a plain child.
class TPDFEditorHost : public QWidget {
    Q_OBJECT
public:
    explicit TPDFEditorHost(QWidget* parent = nullptr);
    ~TPDFEditorHost() override;

    // R of the editors: none (0) when the annotation turns with its page, else
    // (page ? 360 - page : 0) + annotation, not reduced.
    static int64_t editorRotation(int64_t pageRotation, int64_t annotationRotation);
    // Page points to page-view pixels at the page view's zoom.
    static double pageScale(const TPDFPageView* pageView);

    // Where an editor over a field goes: the page scale, the field's border width in pixels,
    // the editor's turn, the box inside the border (editor coordinates) and the typing
    // widget's size before it is turned.
    struct Placement {
        double scale = 1;
        double borderWidth = 0;
        int64_t rotation = 0;
        QRectF innerFrame;
        QSizeF inner;
    };
    // Lays the editor over the annotation's bounds in the page view; without either the
    // editor gets no geometry and there is no placement. A form field's border width is that
    // of the box the editor draws (boxWidth).
    std::optional<Placement> placeOver(TPDFPageView* pageView, const TPDFAnnotation* annotation);

    // Puts `inner` in the editor: at `frame` (editor coordinates) when `rotation` is 0, else
    // sized `size` with its centre on the editor's centre, turned by `rotation` degrees
    // counter-clockwise as on the page.
    void placeInner(QWidget* inner, const QRectF& frame, const QSizeF& size, int64_t rotation);
    // The same placement again after the editor's frame changed.
    void updateInnerPlacement(const QRectF& frame, const QSizeF& size);
    QWidget* inner() const { return m_inner; }
    int64_t innerRotation() const { return m_rotation; }
    // The inner widget's box as shown, in editor coordinates.
    QRectF innerShownRect() const;
    // A point of the screen in the inner widget's own coordinates, turned with it.
    QPointF innerPointFromGlobal(const QPointF& global) const;

    // Focus on `inner` now when the window takes it, else in four attempts after 0.05, 0.15,
    // 0.3 and 0.6 seconds.
    void focusTextViewImmediateOrRetry();
    void scheduleFocusRetries();
    // Writes the editor's result back and closes it.
    virtual void removeFromSuperview() = 0;

signals:
    // The editor has left its page view and written its result back.
    void editorRemoved();

protected:
    // The annotation the editor edits and its state as the editor opens; the write-back is
    // recorded with `view` as one undo step when it changed the annotation.
    void beginEdit(TPDFView* view, const std::shared_ptr<TPDFAnnotation>& annotation);
    // Shows the editor in the field's `text` and `face` colours with `typing` placed in it as
    // `placed` says (placeInner), above its siblings, and gives `typing` the focus once the event
    // loop turns unless the editor `removed` by then.
    void showPlaced(QWidget* typing, const Placement& placed, const QColor& text, const QColor& face,
                    std::function<bool()> removed);
    // Tab and Shift+Tab in `typing` go to the next and previous field instead of the next
    // widget (placeInner does this for its widget).
    void watchTabKeys(QWidget* typing);
    // Records the edit, then ends the editor's life after its write-back.
    void finishRemoval();
    // The box an editor over a form field draws at its edges, in pixels: the field's border
    // at the page view's zoom, at least one pixel, so that the field shows where it is while
    // its editor covers it. 0 for any other annotation, which draws its own.
    double boxWidth(const TPDFPageView* pageView) const;
    // Off for an editor that lies beside its field (a drop-down list) rather than over it.
    void setDrawsFieldBox(bool draws) { m_drawsFieldBox = draws; }
    void resizeEvent(QResizeEvent* event) override;
    // The field's box (boxWidth): in the field's border colour, in the highlight colour for a
    // field without one.
    void paintEvent(QPaintEvent* event) override;
    // A page view that leaves the screen goes back to the scroll view's pool and may show
    // another page next: the editor on it commits first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutScene();

    QPointer<QWidget> m_inner;
    QGraphicsView* m_graphicsView = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    int64_t m_rotation = 0;
    QSizeF m_innerSize;
    QPointer<TPDFView> m_editView;
    std::weak_ptr<TPDFAnnotation> m_edited;
    std::shared_ptr<const VTQPDFFieldState> m_stateBefore;
    bool m_drawsFieldBox = true;
};
