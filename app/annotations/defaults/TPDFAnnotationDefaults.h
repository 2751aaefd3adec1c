#pragma once

#include "annotations/defaults/CAnnotationType.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The remembered defaults of the annotation tools: one settings key per tool kind and property,
// the form its value is kept in, and what each reader gives when the key is unset.
//
// Two readers read the same keys: the property model of a tool or selection (Model) and the
// kinds' own class readers (Kind), whose fallbacks differ in places. A value reads back as
// QVariant: a QColor, a double, a qlonglong, a bool, a QString, a QVariantList (dash, of doubles)
// or a QVariantMap (font preset); an invalid QVariant is "none".

enum class TPDFDefaultForm { Colour, Number, Integer, Flag, Text, Dash, FontPreset };

// How a reader treats what it finds.
enum class TPDFDefaultRule {
    Unset,           // unset → fallback; a stored value as it is, 0 included
    ZeroOr,          // unset or 0 → fallback
    BelowOr,         // unset or below 0.001 → fallback
    Raw,             // unset → 0 (false, 0)
    None,            // unset → none
    ColourNoneFaint, // unset → none; alpha below 0.001 → none
    ColourFaintNone, // unset → fallback; alpha below 0.001 → none
    ColourFaintClear,// unset → clear; alpha below 0.001 → clear
    DashUnsetOrEmpty,// unset or empty → fallback
    LinkKind,        // unset → 0; 1 and 2 as themselves, any other value 0
};

enum class TPDFDefaultReader { Model, Kind };

struct TPDFDefaultReading {
    TPDFDefaultRule rule = TPDFDefaultRule::Raw;
    QVariant fallback;
};

struct TPDFAnnotationDefault {
    std::vector<CAnnotationType> kinds;  // empty: every kind
    QString property;
    QString key;
    TPDFDefaultForm form = TPDFDefaultForm::Number;
    std::optional<TPDFDefaultReading> model;
    std::optional<TPDFDefaultReading> kind;
};

class TPDFAnnotationDefaults {
public:
    // Every key of every kind, one row per kind list, property and reader pair.
    static const std::vector<TPDFAnnotationDefault>& table();

    // The row a reader uses for the kind's property; null when the kind keeps none.
    static const TPDFAnnotationDefault* entry(CAnnotationType kind, const QString& property,
                                              TPDFDefaultReader reader = TPDFDefaultReader::Model);
    static std::optional<QString> key(CAnnotationType kind, const QString& property);

    // The reader's value of the kind's property. A kind without a key gives what that reader
    // gives every other kind (none where nothing is said).
    static QVariant read(CAnnotationType kind, const QString& property,
                         TPDFDefaultReader reader = TPDFDefaultReader::Model);
    static QVariant readEntry(const TPDFAnnotationDefault& entry, TPDFDefaultReader reader);

    // Stores the value under the kind's key in that key's form; an invalid value removes the
    // key (the overlay text stores the empty text instead). False when the kind keeps no key.
    // Does not synchronise.
    static bool write(CAnnotationType kind, const QString& property, const QVariant& value);

    // Stores the value under the key the kind's class reader reads, in its form, and synchronises
    // (the class writers of the kinds); false when that reader reads no key.
    static bool writeClassDefault(CAnnotationType kind, const QString& property, const QVariant& value);

    // The write rule of the property model's setters: whether a change made through a model of
    // the kind, holding annotations or not, also becomes the default, and whether the store is
    // synchronised after it.
    struct WriteDecision {
        bool store = false;
        bool synchronize = false;
        bool operator==(const WriteDecision&) const = default;
    };
    static WriteDecision writeDecision(CAnnotationType kind, const QString& property, bool holdsAnnotations,
                                       bool isSaveDefault);
    // Applies the decision with the view configuration's isSaveDefault; true when stored.
    static bool storeDefault(CAnnotationType kind, const QString& property, const QVariant& value,
                             bool holdsAnnotations);
};
