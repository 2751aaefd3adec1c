#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;

// What the annotation list asks of an annotation: its marked-state, review-state and plain
// replies, the text shown and searched for it, and the key naming its kind.
namespace TPDFAnnotationListLookups {

// Reply kinds (`replyAnnotationType`): 1 plain, 2 marked state, 3 review state.
inline constexpr int64_t kPlainReply = 1;
inline constexpr int64_t kMarkedStateReply = 2;
inline constexpr int64_t kReviewStateReply = 3;
// The states of an annotation without a state reply of either kind.
inline constexpr int64_t kUnmarkedState = 1;
inline constexpr int64_t kNoReviewState = 6;
// User-perceived characters kept of a listed text.
inline constexpr int kListTextLimit = 200;

using Replies = std::vector<std::shared_ptr<TPDFAnnotation>>;

// The first reply of the kind; none without an annotation or such a reply.
std::shared_ptr<TPDFAnnotation> markedStateReply(const TPDFAnnotation* annotation);
std::shared_ptr<TPDFAnnotation> reviewStateReply(const TPDFAnnotation* annotation);
// The plain replies in reply order; none without an annotation.
std::optional<Replies> plainReplies(const TPDFAnnotation* annotation);
// The same over a reply list already read.
std::shared_ptr<TPDFAnnotation> firstReplyOfKind(const Replies& replies, int64_t kind);
Replies repliesOfKind(const Replies& replies, int64_t kind);

// The annotation's contents (for an empty markup, the page text under it; for measures the
// kit's own text), trimmed, at most 200 characters.
QString listContentString(const TPDFAnnotation& annotation);
// The key naming the annotation's kind in the list ("SKNNoteString" ...); empty for none.
QString listTypeName(const TPDFAnnotation* annotation);
// The text a row shows: the content, a note's first part before a double space, or "Redact".
QString listDisplayString(const TPDFAnnotation& annotation);

// The date a row shows and sorts by: when the annotation was last changed (/M), else when it was
// made (/CreationDate); none without either.
std::optional<QDateTime> listedDate(const TPDFAnnotation& annotation);

// The type the list filters by: the kit's type, "SKNSignatureString" for signatures.
QString listedType(const TPDFAnnotation& annotation);
// The page text under a markup's quadrilaterals, one line each; empty for other kinds.
QString quadrilateralText(const TPDFAnnotation& annotation);
// The first `limit` user-perceived characters of the text.
QString leftGraphemes(const QString& text, int limit);
// The text in its decomposed form without non-spacing marks: "José" and "Jose" compare equal,
// letter case is kept.
QString withoutDiacritics(const QString& text);

}  // namespace TPDFAnnotationListLookups
