/*
 * A press stays Pending until move or release settles it through decide, which stores the outcome
 * before telling the handler; cancel drops the press without telling it.
 */
#include "pdfview/TPDFListViewPressTracker.h"

#include <QApplication>

int TPDFListViewPressTracker::dragDistance()
{
    return QApplication::startDragDistance();
}

void TPDFListViewPressTracker::press(const QPointF& point)
{
    m_pressPoint = point;
    m_decision = Decision::Pending;
}

TPDFListViewPressTracker::Decision TPDFListViewPressTracker::move(const QPointF& point)
{
    // Manhattan length adds both axes: with a distance of 10, a move of 6 across and 4 down is a
    // drag.
    if (m_decision == Decision::Pending && (point - m_pressPoint).manhattanLength() >= dragDistance())
        decide(Decision::Drag);
    return m_decision;
}

TPDFListViewPressTracker::Decision TPDFListViewPressTracker::release(const QPointF&)
{
    if (m_decision == Decision::Pending)
        decide(Decision::Click);
    // Copied because the reset to None comes before the return.
    const Decision decided = m_decision;
    m_decision = Decision::None;
    return decided;
}

void TPDFListViewPressTracker::cancel()
{
    m_decision = Decision::None;
}

void TPDFListViewPressTracker::decide(Decision decision)
{
    m_decision = decision;
    if (m_handler)
        m_handler(decision);
}
