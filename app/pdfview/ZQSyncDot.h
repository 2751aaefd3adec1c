#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class QTimer;
class TPDFPage;

// An animated marker at a point on a page: ten steps of a repeating timer, then it stays five
// seconds and reports its end. The handler hears false after each step and true at the end.
class ZQSyncDot : public QObject {
    Q_OBJECT
public:
    ZQSyncDot(const QPointF& point, const std::shared_ptr<TPDFPage>& page, std::function<void(bool)> handler);
    ~ZQSyncDot() override;

    QPointF point;
    std::shared_ptr<TPDFPage> page;
    int phase = 0;
    QPointer<QTimer> timer;
    std::function<void(bool)> handler;

    // The action of the repeating timer that fired.
    void animate(QTimer* fired);
    // The action of the ending timer.
    void finish(QTimer* fired);
};
