#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The envelope of a JSON reply of the maker's services: "code", "msg", "data" and "result".
// A reply succeeds when its code is the number 200, and only then.
struct ZQRequestResultModel {
    int code = 0;
    std::optional<QString> msg;
    std::optional<QJsonValue> data;
    bool result = false;
    std::optional<QString> resultStr;
    std::optional<QJsonValue> resultData;

    bool isSuccess() const { return code == 200; }

    // "code" counts only as a whole JSON number; "result" fills one of its three fields: text
    // goes to `resultStr`, a JSON Boolean or the numbers 0 and 1 to `result`, anything else that
    // is present (object, array, another number, null) to `resultData`.
    static ZQRequestResultModel fromDictionary(const QJsonObject& dictionary);
    // The whole number under the key, or `fallback` when it is missing or not a whole number.
    static int integerValue(const QJsonValue& value, int fallback = 0);
};
