#pragma once

#include "sidebar/annotationlist/ZQAnnotationListRowFacts.h"

#include <QCache>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TPDFAnnotation;
class ZQAnnotationInfoModel;

// The facts of the rows near the list's viewport, kept for the rows scrolling into view so they
// need not wait for the engine queue. Read in batches: at once for rows that must show now, or in
// one background engine task for rows coming up, delivered on the GUI thread. An entry goes when
// its annotation changes; an answer read before the change is dropped. The members are the GUI
// thread's.
class ZQAnnotationListFactsCache : public QObject {
    Q_OBJECT
public:
    using Models = std::vector<std::shared_ptr<ZQAnnotationInfoModel>>;
    // Rows that fit several viewports: a long scroll keeps only those near where it is.
    static constexpr int kKept = 512;

    explicit ZQAnnotationListFactsCache(QObject* parent = nullptr);

    // The kept facts of the row, none when they are not in (or no longer match its replies).
    std::optional<ZQAnnotationListRowFacts> find(const ZQAnnotationInfoModel& model) const;
    // Reads the facts of the row again now, in one engine task, and keeps them.
    ZQAnnotationListRowFacts readNow(const ZQAnnotationInfoModel& model);
    // Reads the missing facts of the rows now, all in one engine task.
    void readMissingNow(const Models& models);
    // Queues one engine task for the rows whose facts are neither kept nor on their way; each
    // batch is handed to `arrived` once kept.
    void prefetch(const Models& models);
    bool isPending(const TPDFAnnotation* annotation) const { return m_pending.contains(annotation); }
    // The texts the rows show, for a layout pass: every row's is kept once read (a long list's
    // heights need them all), the missing ones are read in one engine task.
    std::vector<QString> shownTexts(const std::vector<const ZQAnnotationInfoModel*>& rows);

    // The annotation changed: its facts go, and so do those of a row listing it as a reply.
    void invalidate(const TPDFAnnotation* annotation);
    void clear();

    std::function<void(const QSet<const TPDFAnnotation*>& annotations)> arrived;

private:
    struct Entry {
        std::weak_ptr<TPDFAnnotation> annotation;
        ZQAnnotationListRowFacts facts;
    };
    struct Request {
        std::shared_ptr<TPDFAnnotation> annotation;
        std::vector<std::shared_ptr<TPDFAnnotation>> replies;
    };
    using Answers = std::vector<std::pair<std::weak_ptr<TPDFAnnotation>, ZQAnnotationListRowFacts>>;
    Request requestFor(const ZQAnnotationInfoModel& model) const;
    static Answers readAll(const std::vector<Request>& requests);
    void keep(const std::weak_ptr<TPDFAnnotation>& annotation, ZQAnnotationListRowFacts facts);
    void received(uint64_t generation, Answers answers);

    QCache<const TPDFAnnotation*, Entry> m_kept{kKept};
    struct Text {
        std::weak_ptr<TPDFAnnotation> annotation;
        QString text;
    };
    QHash<const TPDFAnnotation*, Text> m_texts;
    QSet<const TPDFAnnotation*> m_pending;
    // Every change counts one up; an answer asked for before a change of its row is stale.
    uint64_t m_generation = 0;
    uint64_t m_clearedAt = 0;
    QHash<const TPDFAnnotation*, uint64_t> m_changedAt;
    int m_batchesOut = 0;
};
