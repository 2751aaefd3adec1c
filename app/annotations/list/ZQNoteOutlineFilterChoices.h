#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The annotation filter chosen for one file: types, colours, authors and states, each an ordered
// list that is empty when nothing of that group was chosen. The filter sheet writes them, the
// annotation list reads them; they live in the settings store under a fixed stem followed by the
// file's path (the bare stem for a document without a file).
struct ZQNoteOutlineFilterChoices {
    QStringList types;
    QList<QColor> colors;
    QStringList authors;
    QList<int64_t> states;

    static inline const QString kTypeKey = QStringLiteral("ZQNoteOutlineFilterSelectArray_Type");
    static inline const QString kColorKey = QStringLiteral("ZQNoteOutlineFilterSelectArray_Color");
    static inline const QString kAuthorKey = QStringLiteral("ZQNoteOutlineFilterSelectArray_Author");
    static inline const QString kStateKey = QStringLiteral("ZQNoteOutlineFilterSelectArray_State");

    // The settings key of a stem for the file. The settings store reads "/" as a group separator
    // and rewrites "\": the path part is percent-encoded so that every path keeps its own key.
    static QString fullKey(const QString& stem, const std::optional<QString>& path);

    // What is stored for the file; a group that is missing or cannot be read is empty.
    static ZQNoteOutlineFilterChoices read(const std::optional<QString>& path);
    // Stores all four groups and writes the store out.
    void write(const std::optional<QString>& path) const;

    // The stored form of one group: a versioned serialised list of its values.
    static QByteArray encode(const QVariantList& values);
    static std::optional<QVariantList> decode(const QVariant& stored);
};
