#pragma once

#include <QPointF>

#include <functional>

// Tells a click from the start of a drag without looking ahead in the event queue: the press is
// a drag at its first move past the platform's drag distance, a click at a release before that.
// The pointer handling feeds it the press, moves and release of the left button.
class TPDFListViewPressTracker {
public:
    enum class Decision { None, Pending, Click, Drag };

    // A new press; what was decided about the last one is forgotten.
    void press(const QPointF& point);
    // Drag once the pointer is the drag distance (or more) from the press, in either direction.
    Decision move(const QPointF& point);
    // Click unless the press already became a drag; the tracker is then idle again.
    Decision release(const QPointF& point);
    void cancel();
    Decision decision() const { return m_decision; }
    QPointF pressPoint() const { return m_pressPoint; }
    // Told once per press, when it is decided.
    void setDecisionHandler(std::function<void(Decision)> handler) { m_handler = std::move(handler); }
    // The platform's drag distance in view points.
    static int dragDistance();

private:
    void decide(Decision decision);

    QPointF m_pressPoint;
    Decision m_decision = Decision::None;
    std::function<void(Decision)> m_handler;
};
