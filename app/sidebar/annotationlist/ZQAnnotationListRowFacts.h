#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TPDFAnnotation;
class ZQAnnotationInfoModel;

// What the view of one plain reply shows.
struct ZQAnnotationListReplyFacts {
    QString author;
    std::optional<QDateTime> modified;
    QString contents;
    // Reads them; each read is an engine call, best made inside one engine task.
    static ZQAnnotationListReplyFacts read(const TPDFAnnotation& reply);
};

// What a row of the annotation list shows of its annotation and its replies: every engine read
// the row needs, taken in one go.
struct ZQAnnotationListRowFacts {
    std::optional<QDateTime> modified;
    QString author;
    QString typeName;
    QString text;
    std::optional<QColor> color;
    std::optional<int64_t> markupType;
    int64_t markedState = 1;
    int64_t reviewState = 6;
    // The plain replies the row lists, by their annotation.
    std::vector<std::pair<const TPDFAnnotation*, ZQAnnotationListReplyFacts>> replies;

    const ZQAnnotationListReplyFacts* reply(const TPDFAnnotation* annotation) const;
    // Whether the facts cover every reply the row lists now.
    bool coversReplies(const ZQAnnotationInfoModel& model) const;
    // Reads them; the engine calls run in one engine task (at once when already inside one).
    static ZQAnnotationListRowFacts read(const TPDFAnnotation& annotation,
                                         const std::vector<std::shared_ptr<TPDFAnnotation>>& replies);
};
