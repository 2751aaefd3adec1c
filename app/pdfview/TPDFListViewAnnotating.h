#pragma once

#include "platform/UndoManager.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <Qt>

class TPDFListView;

// One press's gesture in the page view: the press made it, the moves feed it, the release ends
// it. The view holds the mouse meanwhile; keys do not end a gesture.
class TPDFListViewGesture {
public:
    explicit TPDFListViewGesture(TPDFListView& view) : m_view(view) {}
    virtual ~TPDFListViewGesture() = default;
    // View points; the modifiers of the event.
    virtual void move(const QPointF& point, Qt::KeyboardModifiers modifiers) = 0;
    virtual void release(const QPointF& point, Qt::KeyboardModifiers modifiers) = 0;
    // The gesture ends without a release (the view goes, or a press came without one).
    virtual void abandon() {}
    // A modifier key went down or up while the button is held.
    virtual void modifiersChanged(Qt::KeyboardModifiers) {}

protected:
    TPDFListView& m_view;
};

// Everything a gesture changes as one undo step: the group opens with the object and closes at
// close() or with the object, whichever comes first.
class TPDFListViewUndoGroup {
public:
    explicit TPDFListViewUndoGroup(orlo::UndoManager& undo) : m_undo(&undo) { undo.beginUndoGrouping(); }
    ~TPDFListViewUndoGroup() { close(); }
    TPDFListViewUndoGroup(const TPDFListViewUndoGroup&) = delete;
    TPDFListViewUndoGroup& operator=(const TPDFListViewUndoGroup&) = delete;
    void close()
    {
        if (!m_undo)
            return;
        m_undo->endUndoGrouping();
        m_undo = nullptr;
    }

private:
    orlo::UndoManager* m_undo;
};

// The angle of a turning stamp beside it: a 45 × 24 label, its bottom-right corner on the anchor,
// turned with the annotation.
class TPDFListViewRotateTip : public QWidget {
public:
    explicit TPDFListViewRotateTip(QWidget* parent);
    // The anchor in the parent's points; the turn in degrees, counterclockwise on the screen.
    void place(const QPointF& anchor, double turn, const QString& text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF m_anchor;
    double m_turn = 0;
    QString m_text = QStringLiteral("0°");
};
