#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <set>
#include <utility>

class JSONParser;

class JSONParserDelegate {
public:
    virtual ~JSONParserDelegate() = default;
    // `result` is the token list: one-entry objects, token key to value, in production order.
    virtual void parser(JSONParser* parser, const QList<QJsonObject>& success) = 0;
};

// Turns the collections of the application theme file into one flat token list, resolving
// alias tokens through any collection of that file and through the brand palette.
class JSONParser {
public:
    JSONParser() = default;
    virtual ~JSONParser() = default;

    static JSONParser* defaultJSONParser_JSONParser();

    // Named `delete` in the theme's interface; held strongly there, borrowed here because the
    // only delegate is the process-wide token store.
    JSONParserDelegate* delete_ = nullptr;
    QList<QJsonObject> appVariables_ParseFilePaths;
    QList<QJsonObject> brandVariables_ParseFilePaths;
    QList<QJsonObject> componentsDict;
    QList<QJsonObject> typographyDict;
    QList<QJsonObject> globalColorsDict;
    QList<QJsonObject> globalSizeDict;
    QList<QJsonObject> finalDict;

    virtual void parse();
    // (found, value); not found gives (false, "").
    virtual std::pair<bool, QJsonValue> parseGlobal(const QString& collection, const QString& name);

private:
    using Visited = std::set<std::pair<QString, QString>>;
    std::pair<bool, QJsonValue> parseGlobal(const QString& collection, const QString& name, const QString& wantedMode,
                                            Visited& visited, int depth);
    void emitResolved(const QList<QJsonObject>& variables, const QString& wantedMode);
    void emitPlain(const QList<QJsonObject>& variables);
};

// Helpers shared by the parser and the store.
namespace ThemeJson {
// A JSON array all of whose elements are objects (an empty array counts).
bool isArrayOfObjects(const QJsonValue& value);
QList<QJsonObject> objects(const QJsonValue& value);
}  // namespace ThemeJson
