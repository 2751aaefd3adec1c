#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFMarkupAnnotation;

// The page text under markups, for the list's search. Reading it takes the page's text, which
// is slow on a long document: it is read on a worker thread, a few markups at a time, and kept
// by markup and quadrilaterals, so that a moved markup is read again.
class ZQMarkupTextCache : public std::enable_shared_from_this<ZQMarkupTextCache> {
public:
    // The text when it has been read; otherwise the markup is queued and none comes back.
    std::optional<QString> textUnder(const std::shared_ptr<TPDFMarkupAnnotation>& markup);
    // Runs on the main thread each time queued texts have come in.
    std::function<void()> textsArrived;

    // Waits until every queued markup has been read (for tests and benchmarks).
    void waitForReads();

private:
    struct Entry {
        std::weak_ptr<TPDFMarkupAnnotation> markup;
        QList<QPointF> points;
        std::optional<QString> text;
    };
    void readQueued();

    QHash<const TPDFMarkupAnnotation*, Entry> m_entries;
    std::vector<std::shared_ptr<TPDFMarkupAnnotation>> m_queue;
    bool m_reading = false;
    int m_inFlight = 0;
};
