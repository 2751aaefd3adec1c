/*
 * Keeps one table of marks for the whole process, keyed by annotation address and mark name and
 * guarded by a mutex. Entries hold a weak pointer, so a mark does not keep its annotation alive.
 */
#include "annotations/extensions/TPDFAnnotationMarks.h"

#include "annotations/TPDFAnnotation.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// By object; an entry whose annotation went is dropped when the next mark is set.
struct Marks {
    std::mutex lock;
    std::map<std::pair<const TPDFAnnotation*, QString>, std::pair<std::weak_ptr<const TPDFAnnotation>, QString>> byObject;
};

Marks& marks()
{
    static Marks table;
    return table;
}

}  // namespace

QString annotationMark(const TPDFAnnotation& annotation, const QString& key)
{
    auto& table = marks();
    std::lock_guard guard(table.lock);
    const auto found = table.byObject.find({&annotation, key});
    // An address can be reused by a new annotation; comparing the locked pointer keeps it from
    // reading the old one's mark.
    if (found == table.byObject.end() || found->second.first.lock().get() != &annotation)
        return QStringLiteral("0");
    return found->second.second;
}

void setAnnotationMark(TPDFAnnotation& annotation, const QString& key, const QString& value)
{
    auto& table = marks();
    std::lock_guard guard(table.lock);
    std::erase_if(table.byObject, [](const auto& entry) { return entry.second.first.expired(); });
    // The annotation must be owned by a shared_ptr, or the weak pointer is empty and the mark
    // reads back as "0".
    table.byObject[{&annotation, key}] = {annotation.weak_from_this(), value};
}
