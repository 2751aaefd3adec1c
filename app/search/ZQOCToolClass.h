#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

class TPDFAnnotation;
class TPDFSelection;

// The context of one search hit: plain text and the ranges drawn bold (the key's matches).
struct ZQSearchSnippet {
    struct Range {
        int location = 0;
        int length = 0;
        bool operator==(const Range&) const = default;
    };
    QString text;
    QList<Range> boldRanges;
    bool isEmpty() const { return text.isEmpty(); }
};

// Stateless helpers shared by the annotation list and the search pane.
class ZQOCToolClass {
public:
    // The objects whose value (read by `value`) is one of `values`, in input order; an empty
    // list of values lets none through.
    template <class Object, class Value, class Read>
    static std::vector<std::shared_ptr<Object>> filterByKeyPath(const std::vector<std::shared_ptr<Object>>& objects,
                                                                const QList<Value>& values, Read value)
    {
        std::vector<std::shared_ptr<Object>> out;
        for (const auto& object : objects)
            if (object && values.contains(value(*object)))
                out.push_back(object);
        return out;
    }
    static std::vector<std::shared_ptr<TPDFAnnotation>> filterByType(
        const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, const QStringList& types);
    static std::vector<std::shared_ptr<TPDFAnnotation>> filterByColor(
        const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, const QList<QColor>& colors);
    // Authors compare without their diacritics ("José" matches "Jose").
    static std::vector<std::shared_ptr<TPDFAnnotation>> filterByAuthor(
        const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, const QStringList& authors);

    // Identity, not equality; false for no list or no object.
    template <class T>
    static bool arrayContainsObject(const std::vector<std::shared_ptr<T>>* array, const std::shared_ptr<T>& object)
    {
        return array && object && std::find(array->begin(), array->end(), object) != array->end();
    }

    // The page text under a markup annotation, one line per quadrilateral (the box over its four
    // points, whichever order they come in); empty for anything else or a ragged point list.
    static QString markupAnnotationText(const TPDFAnnotation& annotation);

    // The snippet of a hit at `location` of a page whose text is `pageText`: from 10 characters
    // before the hit (the page start for a hit in its first 11) to 50 after it, line breaks as
    // spaces, after "...", with every case-insensitive match of `key` bold.
    static ZQSearchSnippet searchResultSnippet(const QString& pageText, uint64_t location, const QString& key);
    // The same, reading the text of the selection's page (empty without a page).
    static ZQSearchSnippet searchResultSnippet(const TPDFSelection& selection, const QString& key);
};
