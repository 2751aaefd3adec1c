/*
 * Flattens the theme file's collections into finalDict, a list of one-entry objects. parse() first
 * picks the variables of one mode for each of four named collections, then emits them in a fixed
 * order. Alias tokens are followed by parseGlobal through the file's collections or looked up in
 * the brand palette, and the finished list goes to the delegate. The caller must fill
 * appVariables_ParseFilePaths and brandVariables_ParseFilePaths before parse(), which reads no
 * file itself.
 */
#include "JSONParser.h"

#include "Appearance.h"

#include <QJsonArray>

namespace {

// Alias chains in a theme file are short; a deeper chain is a broken or hostile file.
constexpr int kMaxAliasDepth = 64;

const QString kComponents = QStringLiteral("3. Components");
const QString kTypography = QStringLiteral("Typography");
const QString kGlobalColors = QStringLiteral("1. Global Colors");
const QString kGlobalSize = QStringLiteral("2. Global Size");

// The strings are compared exactly, case included, with the "name" of a mode, so they must stay as
// the theme file spells them.
QString wantedModeName()
{
    return ComponentAppearance::isDark() ? QStringLiteral("Dark Mode") : QStringLiteral("Light Mode");
}

// Walk A (endOnUnnamed) and walk B over the modes of one collection.
QList<QJsonObject> variablesByAppearance(const QList<QJsonObject>& modes, bool endOnUnnamed,
                                         const QString& wanted, bool* assigned = nullptr)
{
    // Each usable mode overwrites the result, so when no name matches, the last usable mode wins.
    // With modes Light Mode and Dark Mode in that order, a wanted Dark Mode first stores the light
    // list, then replaces it and stops.
    QList<QJsonObject> result;
    // The flag tells a mode with an empty variable list, which counts, from the case where no mode
    // was usable; the returned list is empty in both.
    if (assigned)
        *assigned = false;
    for (const QJsonObject& mode : modes) {
        const QJsonValue variables = mode.value("variables");
        // An unusable mode is passed over before its name is tested, so a matching name with
        // malformed variables leaves the earlier mode's list in place.
        if (!ThemeJson::isArrayOfObjects(variables))
            continue;
        result = ThemeJson::objects(variables);
        if (assigned)
            *assigned = true;
        // A mode without a string name ends the walk only if endOnUnnamed is set. For an unnamed
        // mode followed by the wanted one, true keeps the unnamed list and false goes on to the
        // wanted one.
        const QJsonValue name = mode.value("name");
        if (name.isString() ? name.toString() == wanted : endOnUnnamed)
            break;
    }
    return result;
}

QString stringOr(const QJsonValue& value, const QString& fallback = QString())
{
    return value.isString() ? value.toString() : fallback;
}

}  // namespace

namespace ThemeJson {

// A single element of another type rejects the whole array, so callers drop a malformed list
// entirely instead of using part of it.
bool isArrayOfObjects(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array)
        if (!element.isObject())
            return false;
    return true;
}

// Check the value with isArrayOfObjects first: toObject() turns an element of another type into an
// empty object, and a value that is no array gives an empty list.
QList<QJsonObject> objects(const QJsonValue& value)
{
    QList<QJsonObject> result;
    const QJsonArray array = value.toArray();
    result.reserve(array.size());
    for (const QJsonValue& element : array)
        result.append(element.toObject());
    return result;
}

}  // namespace ThemeJson

// Built on the first call. Callers share this one instance, and with it the input lists, the
// results and the delegate.
JSONParser* JSONParser::defaultJSONParser_JSONParser()
{
    static JSONParser* parser = new JSONParser;  // lives for the whole run
    return parser;
}

void JSONParser::parse()
{
    // Only the output is cleared. The four collection lists are replaced further down when a
    // usable mode turns up, and otherwise keep what they held.
    finalDict.clear();
    const QString wanted = wantedModeName();

    // The name is a reference to a constant of this file and the list points at a member of this
    // parser, so a Slot must not outlive the call.
    struct Slot {
        const QString& name;
        QList<QJsonObject>* list;
        bool byAppearance;
    };
    const Slot targets[] = {
        {kComponents, &componentsDict, true},
        {kTypography, &typographyDict, false},
        {kGlobalColors, &globalColorsDict, true},
        {kGlobalSize, &globalSizeDict, false},
    };
    for (const Slot& slot : targets) {
        for (const QJsonObject& collection : appVariables_ParseFilePaths) {
            const QJsonValue name = collection.value("name");
            if (!name.isString() || name.toString() != slot.name)
                continue;
            // Only the first collection of that name, even when it has no usable mode.
            const QJsonValue modes = collection.value("modes");
            if (ThemeJson::isArrayOfObjects(modes)) {
                bool assigned = false;
                QList<QJsonObject> variables = variablesByAppearance(
                    ThemeJson::objects(modes), slot.byAppearance, wanted, &assigned);
                // Without a usable mode the member stays as it is; an empty but well-formed
                // variable list does replace it.
                if (assigned)
                    *slot.list = variables;
            }
            break;
        }
    }

    // This order is the order of tokens in finalDict. Typography goes through emitPlain, which
    // does not look at isAlias, so its values are passed on as they stand.
    emitResolved(componentsDict, wanted);
    emitPlain(typographyDict);
    emitResolved(globalColorsDict, wanted);
    emitResolved(globalSizeDict, wanted);

    // The delegate is optional and receives finalDict by reference. The next parse() clears that
    // list, so a delegate that needs the tokens longer must copy them.
    if (delete_)
        delete_->parser(this, finalDict);
}

// contains() tests for presence, so a variable whose value is JSON null still yields a token,
// while one without the key is dropped.
void JSONParser::emitPlain(const QList<QJsonObject>& variables)
{
    for (const QJsonObject& variable : variables) {
        const QJsonValue name = variable.value("name");
        if (!name.isString() || !variable.contains("value"))
            continue;
        finalDict.append(QJsonObject{{name.toString(), variable.value("value")}});
    }
}

// A plain variable emits its own value. An alias such as button/bg pointing at blue/500 in "1.
// Global Colors" emits the key button/bg with whatever value parseGlobal finds at the end of the
// chain. An alias that cannot be resolved emits nothing.
void JSONParser::emitResolved(const QList<QJsonObject>& variables, const QString& wantedMode)
{
    for (const QJsonObject& variable : variables) {
        const QJsonValue isAlias = variable.value("isAlias");
        const QJsonValue name = variable.value("name");
        if (!isAlias.isBool() || !name.isString())
            continue;
        const QString key = name.toString();
        if (!isAlias.toBool()) {
            if (variable.contains("value"))
                finalDict.append(QJsonObject{{key, variable.value("value")}});
            continue;
        }
        const QJsonValue value = variable.value("value");
        if (!value.isObject())
            continue;
        const QJsonObject alias = value.toObject();
        const QJsonValue target = alias.value("name");
        if (!target.isString())
            continue;
        const QString collection = stringOr(alias.value("collection"));
        const QString type = stringOr(variable.value("type"));
        // A colour alias that names no collection refers to the brand palette. It ends here even
        // without a match and is not passed to parseGlobal.
        if (collection.isEmpty() && type == "color") {
            // Every palette entry of that name emits, so a doubled name gives two tokens.
            for (const QJsonObject& entry : brandVariables_ParseFilePaths) {
                const QJsonValue entryName = entry.value("name");
                if (entryName.isString() && entryName.toString() == target.toString())
                    finalDict.append(QJsonObject{{key, entry.value("value")}});
            }
            continue;
        }
        // Each token starts with an empty set. A shared one would make a second alias to the same
        // target look like a cycle.
        Visited visited;
        auto [found, resolved] = parseGlobal(collection, target.toString(), wantedMode, visited, 0);
        if (found)
            finalDict.append(QJsonObject{{key, resolved}});
    }
}

// Entry point for a single lookup: it reads the current appearance itself and starts a new chain
// at depth 0.
std::pair<bool, QJsonValue> JSONParser::parseGlobal(const QString& collection, const QString& name)
{
    Visited visited;
    return parseGlobal(collection, name, wantedModeName(), visited, 0);
}

// The appearance is read once per parse, not once per alias: reading it may ask the desktop.
std::pair<bool, QJsonValue> JSONParser::parseGlobal(const QString& collectionName, const QString& name,
                                                    const QString& wanted, Visited& visited, int depth)
{
    // Callers must test the flag, not the value, because an empty string can also be a genuine
    // token value.
    const std::pair<bool, QJsonValue> notFound{false, QJsonValue(QString())};
    // A token met again on its own alias chain is part of a cycle: the chain finds nothing.
    if (depth > kMaxAliasDepth || !visited.insert({collectionName, name}).second)
        return notFound;

    // Unlike parse(), the search goes on to later collections of the same name when an earlier one
    // lacks the token.
    for (const QJsonObject& collection : appVariables_ParseFilePaths) {
        const QJsonValue cname = collection.value("name");
        if (!cname.isString() || cname.toString() != collectionName)
            continue;
        const QJsonValue modes = collection.value("modes");
        if (!ThemeJson::isArrayOfObjects(modes))
            continue;
        const QList<QJsonObject> variables =
            variablesByAppearance(ThemeJson::objects(modes), false, wanted);
        for (const QJsonObject& variable : variables) {
            const QJsonValue isAlias = variable.value("isAlias");
            const QJsonValue vname = variable.value("name");
            if (!isAlias.isBool() || !vname.isString() || vname.toString() != name)
                continue;
            if (!isAlias.toBool()) {
                if (variable.contains("value"))
                    return {true, variable.value("value")};
                // An entry without a value does not end the search; a later one of the same name
                // may still supply it.
                continue;
            }
            const QJsonValue value = variable.value("value");
            if (!value.isObject())
                continue;
            const QJsonObject alias = value.toObject();
            const QString c2 = stringOr(alias.value("collection"));
            const QJsonValue t2 = alias.value("name");
            const QString type = stringOr(variable.value("type"));
            // Here the first palette match wins, and an entry without a value counts as found with
            // JSON null. Without a match the alias is followed below under the empty collection
            // name, which only a collection with an empty name can match.
            if (c2.isEmpty() && type == "color") {
                const QString target = stringOr(t2);
                for (const QJsonObject& entry : brandVariables_ParseFilePaths) {
                    const QJsonValue entryName = entry.value("name");
                    if (entryName.isString() && entryName.toString() == target)
                        return {true, entry.contains("value") ? entry.value("value") : QJsonValue()};
                }
            }
            if (!t2.isString())
                continue;
            // The outcome of the chain is final: if it fails, no later variable of this name is
            // tried. Depth starts at 0 and 64 still passes, so a chain may visit 65 tokens.
            return parseGlobal(c2, t2.toString(), wanted, visited, depth + 1);
        }
    }
    return notFound;
}
