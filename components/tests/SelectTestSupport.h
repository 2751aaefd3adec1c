/*
 * Supplies what the select and chip tests share: a theme with the tokens they need, a delegate
 * that writes down each report, a ready-made property record and the click point of the arrow. A
 * test loads the theme first, since records are resolved against the loaded tokens, and then gives
 * a select the record and the recorder. The recorder keeps plain strings in order of arrival, so
 * one comparison checks both which reports came and in what sequence.
 */
#pragma once

#include "GroupTestSupport.h"

#include "menus/ComponentMenuItem.h"
#include "selects/ComponentSelect.h"

// The menu theme with the tokens the selects, chips, drop-downs and tabs read, each colour
// distinct and opaque; the given keys are left out.
inline QJsonObject selectTheme(const QStringList& leaveOut = {})
{
    using namespace theme;
    QJsonArray collections = menuTheme(leaveOut).value("collections").toArray();
    QJsonArray colours;
    // Numbers the colours from 1, and each number gives one distinct colour: the first is 229, 43,
    // 101. Red falls by 21 a step and reaches 19 at the eleventh key, so a twelfth would take it
    // below zero.
    int n = 1;
    for (const char* key : {"comp-field/colorText-filled-active", "colorFill/hov-opacity", "colorFill/pres-opacity",
                            "colorText/2", "colorBorder/3-default", "colorBorder/dividerWhite",
                            "comp-button/textGrayOpacity-colorText-dis", "colorPrimary/text", "colorText/3"}) {
        if (!leaveOut.contains(key))
            colours.append(color(key, rgba(250 - n * 21, 30 + n * 13, 90 + n * 11, 1)));
        // Counts keys that are left out as well, so omitting one does not change the colours of
        // the keys after it.
        ++n;
    }
    QJsonArray numbers;
    const std::pair<const char*, double> sizes[] = {
        {"comp-button/sizeM", 32}, {"comp-button/sizeS", 28}, {"comp-button/sizeXS", 24},
        {"comp-button/size2XS-radius", 4}, {"spacing/s-3", 16}};
    for (const auto& [key, number] : sizes)
        if (!leaveOut.contains(key))
            numbers.append(value(key, number));
    QJsonArray fonts;
    const std::pair<const char*, QJsonObject> faces[] = {{"mac/body-m-medium", font(14, "Inter", "Medium")},
                                                         {"mac/body-s-medium", font(12, "Inter", "Medium")},
                                                         {"mac/body-l-bold", font(16, "Inter", "Bold")}};
    for (const auto& [key, face] : faces)
        if (!leaveOut.contains(key))
            fonts.append(value(key, face, "typography"));
    // Into the collections the parser reads, ahead of the values already there.
    const std::pair<const char*, QJsonArray> additions[] = {
        {"3. Components", colours}, {"2. Global Size", numbers}, {"Typography", fonts}};
    // JSON objects and arrays are copied when read, so each changed level has to be written back
    // into the one above it: variables into the mode, modes into the collection, and the
    // collection into the array.
    for (qsizetype i = 0; i < collections.size(); ++i) {
        QJsonObject c = collections.at(i).toObject();
        for (const auto& [name, variables] : additions) {
            // Additions go only into collections that the menu theme already has; a name without a
            // match adds nothing.
            if (c.value("name").toString() != name)
                continue;
            QJsonArray modes;
            // Each mode of the collection receives the same additions, so the tokens resolve to
            // one value whichever mode is read.
            for (const QJsonValue& m : c.value("modes").toArray()) {
                QJsonObject mode = m.toObject();
                QJsonArray merged = variables;
                for (const QJsonValue& v : mode.value("variables").toArray())
                    merged.append(v);
                mode.insert("variables", merged);
                modes.append(mode);
            }
            c.insert("modes", modes);
        }
        collections[i] = c;
    }
    return app(collections);
}

// Records the select's reports by name, in order.
struct SelectRecorder : QObject, ComponentSelectDelegate {
    QStringList calls;
    // One element for each "select:" report, null included, so the entry itself can be compared
    // and not just its identifier.
    QList<std::shared_ptr<ComponentMenuitemProperty>> chosen;
    QStringList withoutUnit;
    void componentSelectDidShowGroupViewWithView(ComponentSelect*) override { calls << "show"; }
    void componentSelectDidGroupViewDismissWithView(ComponentSelect*) override { calls << "dismiss"; }
    void componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty> e) override
    {
        // A cleared choice arrives as a null entry and is written as "select:none".
        calls << "select:" + (e ? e->identifier : QString("none"));
        chosen << e;
    }
    void componentSelectTextDidBeginEditing(ComponentSelect*) override { calls << "begin"; }
    void componentSelectTextDidChange(ComponentSelect*) override { calls << "change"; }
    void componentSelectTextDidEndEditing(ComponentSelect*) override { calls << "end"; }
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect*, const QString& text) override
    {
        calls << "endRemoveUnit";
        // Kept apart from calls, which records only that the report came; this holds the text
        // without its unit.
        withoutUnit << text;
    }
    void componentSelectDidMouseDown(ComponentSelect*, QMouseEvent*) override { calls << "down"; }
    void componentSelectDidMouseUp(ComponentSelect*, QMouseEvent*) override { calls << "up"; }
    void componentSelectDidCloseItemWithView(ComponentSelect*,
                                             std::shared_ptr<ComponentSelectionItemProperty> chip) override
    {
        calls << "close:" + chip->identifier;
    }
};

// Builds a single-choice record of size s in the normal state. Each optional argument left out
// stays unset, which the select treats differently from a given value: without allowed characters,
// for example, typing is not filtered.
inline std::shared_ptr<ComponentSelectProperties> selectRecord(bool creatable = false,
                                                                std::optional<QString> text = std::nullopt,
                                                                std::optional<QString> unit = std::nullopt,
                                                                std::optional<QString> allowed = std::nullopt)
{
    return std::make_shared<ComponentSelectProperties>(ComponentSelectType::single, ComponentSize::s,
                                                       ComponentState::normal, false, false, false, QString("Choose"),
                                                       std::nullopt, creatable, text, unit, allowed);
}

// The point of the select's arrow, where a click opens an editable select's list.
inline QPoint arrowPoint(const ComponentSelect& select) { return select.rightIconImage->geometry().center(); }
