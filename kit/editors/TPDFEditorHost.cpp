/*
 * Gives in-place editors their shared base: placing a widget over an annotation, turning it,
 * focusing it, passing Tab on and recording the edit. An editor calls beginEdit before it changes
 * anything, becomes a child of the page view, and hands its typing widget to placeInner. An
 * unturned widget is a direct child; a turned one sits in a graphics scene whose origin is the
 * host's centre. Removal, started by the editor's owner or by the page view hiding, ends in
 * finishRemoval, which records the edit and schedules deletion.
 */
#include "editors/TPDFEditorHost.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "editors/TPDFEditorStyle.h"
#include "page/TPDFPage.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

TPDFEditorHost::TPDFEditorHost(QWidget* parent) : QWidget(parent) {}

TPDFEditorHost::~TPDFEditorHost() = default;

// The page's turn is undone and the annotation's added: page 90 with annotation 0 gives 270, and
// equal turns give 0. The sum can pass 360, as page 90 with annotation 180 gives 450, so callers
// take remainders.
int64_t TPDFEditorHost::editorRotation(int64_t pageRotation, int64_t annotationRotation)
{
    if (pageRotation == annotationRotation)
        return 0;
    return (pageRotation != 0 ? 360 - pageRotation : 0) + annotationRotation;
}

std::optional<TPDFEditorHost::Placement> TPDFEditorHost::placeOver(TPDFPageView* pageView,
                                                                    const TPDFAnnotation* annotation)
{
    if (!pageView || !annotation) {
        setGeometry(QRect());
        return std::nullopt;
    }
    const QRectF frame = pageView->convertRectFromPage(annotation->bounds());
    setParent(pageView);
    setGeometry(frame.toAlignedRect());
    Placement placed;
    placed.scale = pageScale(pageView);
    // A form field's border takes at least one pixel, even when its width is 0; other annotations
    // may have none.
    placed.borderWidth = dynamic_cast<const TPDFWidgetAnnotation*>(annotation)
                             ? std::max(1.0, annotation->borderWidth() * placed.scale)
                             : annotation->borderWidth() * placed.scale;
    const auto page = annotation->page();
    placed.rotation = editorRotation(page ? page->rotation() : 0, annotation->annotationRotation());
    const double lw = placed.borderWidth;
    // A thick border on a small box must not give a negative size: width 6 with a border of 4
    // would leave -2, and becomes 1.
    const double w = std::max(1.0, width() - 2 * lw), h = std::max(1.0, height() - 2 * lw);
    placed.innerFrame = QRectF(lw, lw, w, h);
    placed.inner = placed.rotation % 180 != 0 ? QSizeF(h, w) : QSizeF(w, h);
    return placed;
}

double TPDFEditorHost::pageScale(const TPDFPageView* pageView)
{
    if (!pageView)
        return 1;
    const QTransform t = pageView->pageToCellTransform();
    // The determinant is the factor for areas, so its root is the factor for lengths whatever the
    // page's turn: a doubled page has determinant 4 and scale 2.
    const double scale = std::sqrt(std::abs(t.determinant()));
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

void TPDFEditorHost::placeInner(QWidget* inner, const QRectF& frame, const QSizeF& size, int64_t rotation)
{
    m_inner = inner;
    m_rotation = rotation;
    m_innerSize = size;
    if (!inner)
        return;
    // The parent is watched so that its hiding removes the editor, which means the host must
    // already be a child of the page view here.
    if (QWidget* host = parentWidget())
        host->installEventFilter(this);
    watchTabKeys(inner);
    // The annotation's box decides the size, however small, not the widget's own hint.
    inner->setMinimumSize(1, 1);
    if (rotation == 0) {
        inner->setParent(this);
        inner->setGeometry(frame.toRect());
        inner->show();
        return;
    }
    // Qt turns clockwise for positive angles on screen (y down); the page turns the other way.
    m_graphicsView = new QGraphicsView(this);
    m_graphicsView->setFrameShape(QFrame::NoFrame);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setStyleSheet(QStringLiteral("background: transparent"));
    m_graphicsView->setAttribute(Qt::WA_TranslucentBackground);
    m_scene = new QGraphicsScene(m_graphicsView);
    m_graphicsView->setScene(m_scene);
    // addWidget takes only a widget without a parent of its own; the proxy then owns it.
    m_proxy = m_scene->addWidget(inner);
    // The origin is in the item's own coordinates: its centre, which sits on the scene's origin.
    m_proxy->setGeometry(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    m_proxy->setTransformOriginPoint(size.width() / 2, size.height() / 2);
    // Turning about the centre keeps the widget in the middle: one 100 by 20 turned by 90 covers a
    // host 20 wide and 100 high.
    m_proxy->setRotation(-double(rotation));
    m_graphicsView->show();
    layoutScene();
}

// Resizes the widget but keeps the rotation given to placeInner. A turned widget ignores the
// frame's position, since it stays centred in the host.
void TPDFEditorHost::updateInnerPlacement(const QRectF& frame, const QSizeF& size)
{
    m_innerSize = size;
    if (!m_inner)
        return;
    if (!m_proxy) {
        m_inner->setGeometry(frame.toRect());
        return;
    }
    m_proxy->setGeometry(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    m_proxy->setTransformOriginPoint(size.width() / 2, size.height() / 2);
    layoutScene();
}

QRectF TPDFEditorHost::innerShownRect() const
{
    if (!m_inner)
        return {};
    if (!m_proxy)
        return QRectF(m_inner->geometry());
    // The scene's box already includes the turn, and its size carries over unchanged because the
    // graphics view is not scaled.
    const QRectF sceneBox = m_proxy->sceneBoundingRect();
    return QRectF(m_graphicsView->mapFromScene(sceneBox.topLeft()), sceneBox.size());
}

void TPDFEditorHost::beginEdit(TPDFView* view, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    m_editView = view;
    m_edited = annotation;
    // Without an annotation there is no state, and finishRemoval then records nothing.
    m_stateBefore = annotation ? annotation->editState() : nullptr;
}

void TPDFEditorHost::finishRemoval()
{
    if (const auto annotation = m_edited.lock(); annotation && m_editView && m_stateBefore)
        m_editView->recordAnnotationEdit(annotation, m_stateBefore);
    m_edited.reset();
    m_stateBefore.reset();
    emit editorRemoved();
    // Removal can start inside a key or click handler of the inner widget, so the deletion waits
    // for the event loop.
    deleteLater();
}

void TPDFEditorHost::watchTabKeys(QWidget* typing)
{
    // Installing the same filter twice only moves it, so a widget passed here and to placeInner
    // still reports each key once.
    if (typing)
        typing->installEventFilter(this);
}

bool TPDFEditorHost::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != parentWidget()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier);
        // Shift+Tab can arrive as Backtab or as Tab with Shift, and both go backwards. Ctrl+Tab
        // matches neither test and is left to Qt.
        const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        const auto annotation = m_edited.lock();
        if ((tab || backtab) && annotation && m_editView) {
            // The view commits this editor and opens the next one; this one goes later.
            const QPointer<TPDFView> view = m_editView;
            // Queued so that this filter has returned before the editor is taken down; the call
            // holds the annotation and the view, not this editor.
            QMetaObject::invokeMethod(view, [view, annotation, forward = tab] {
                if (view)
                    view->editNextField(annotation, forward);
            }, Qt::QueuedConnection);
            return true;
        }
    }
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        removeFromSuperview();
    return QWidget::eventFilter(watched, event);
}

// Returns 0 before beginEdit or for an annotation that is no form field, and otherwise at least 1.
double TPDFEditorHost::boxWidth(const TPDFPageView* pageView) const
{
    const auto field = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(m_edited.lock());
    return field ? std::max(1.0, field->borderWidth() * pageScale(pageView)) : 0;
}

void TPDFEditorHost::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const auto field = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(m_edited.lock());
    const double width = boxWidth(qobject_cast<const TPDFPageView*>(parentWidget()));
    if (!field || width <= 0 || !m_drawsFieldBox)
        return;
    QColor colour = field->borderColor().value_or(palette().color(QPalette::Highlight));
    // The two opacities multiply: a colour at 0.5 on a field at 0.5 is drawn at 0.25.
    colour.setAlphaF(colour.alphaF() * std::clamp(field->opacity(), 0.0, 1.0));
    QPainter painter(this);
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving in by half its width keeps the line inside the host:
    // a width of 4 fills the outer 4 pixels.
    painter.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

void TPDFEditorHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutScene();
}

void TPDFEditorHost::layoutScene()
{
    if (!m_graphicsView)
        return;
    m_graphicsView->setGeometry(rect());
    // A scene rectangle of the host's own size around 0,0 puts the origin at its centre and leaves
    // nothing to scroll.
    m_graphicsView->setSceneRect(QRectF(-width() / 2.0, -height() / 2.0, width(), height()));
}

void TPDFEditorHost::showPlaced(QWidget* typing, const Placement& placed, const QColor& text, const QColor& face,
                                std::function<bool()> removed)
{
    placeInner(typing, placed.innerFrame, placed.inner, placed.rotation);
    tpdf_editors::applyColors(this, text, face);
    show();
    raise();
    QPointer<TPDFEditorHost> self(this);
    // Focus waits for the event loop, and removed is asked only then, because the editor may have
    // been closed in between.
    QTimer::singleShot(0, this, [self, removed = std::move(removed)] {
        if (self && !removed())
            self->focusTextViewImmediateOrRetry();
    });
}

void TPDFEditorHost::focusTextViewImmediateOrRetry()
{
    QWidget* target = m_inner;
    if (!target)
        return;
    QWidget* window = this->window();
    if (!window || !window->isVisible() || window == this) {
        scheduleFocusRetries();
        return;
    }
    if (QApplication::focusWidget() != target) {
        target->setFocus(Qt::OtherFocusReason);
        if (!target->hasFocus())
            scheduleFocusRetries();
    }
}

void TPDFEditorHost::scheduleFocusRetries()
{
    // All four timers start at once, and each does nothing if the focus has arrived. Having this
    // as their context, they lapse when the editor is deleted.
    for (int delay : {50, 150, 300, 600}) {
        QTimer::singleShot(delay, this, [this] {
            if (m_inner && QApplication::focusWidget() != m_inner)
                m_inner->setFocus(Qt::OtherFocusReason);
        });
    }
}

QPointF TPDFEditorHost::innerPointFromGlobal(const QPointF& global) const
{
    if (!m_inner)
        return {};
    if (!m_graphicsView || !m_proxy)
        return m_inner->mapFromGlobal(global);
    // Goes from screen to graphics view to scene to widget; the last step undoes the turn.
    const QPointF scene = m_graphicsView->mapToScene(m_graphicsView->mapFromGlobal(global.toPoint()));
    return m_proxy->mapFromScene(scene);
}
