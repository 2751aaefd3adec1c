/*
 * Reads a reply's envelope field by field: a "code" or "msg" of the wrong type leaves its default
 * in place, so fromDictionary returns a model for whatever object it is given.
 */
#include "account/ZQRequestResultModel.h"

#include <limits>

int ZQRequestResultModel::integerValue(const QJsonValue& value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // The cast to qint64 drops a fraction: 200.5 becomes 200, differs and gives the fallback.
    // 3000000000 is whole but above the int range, so it falls back too.
    if (number != static_cast<double>(static_cast<qint64>(number)) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(number);
}

ZQRequestResultModel ZQRequestResultModel::fromDictionary(const QJsonObject& dictionary)
{
    ZQRequestResultModel model;
    model.code = integerValue(dictionary.value(QLatin1String("code")));
    const QJsonValue msg = dictionary.value(QLatin1String("msg"));
    if (msg.isString())
        model.msg = msg.toString();
    // A JSON null under "data" is stored as a value; a missing key leaves the optional empty.
    if (dictionary.contains(QLatin1String("data")))
        model.data = dictionary.value(QLatin1String("data"));
    if (!dictionary.contains(QLatin1String("result")))
        return model;
    const QJsonValue result = dictionary.value(QLatin1String("result"));
    if (result.isString())
        model.resultStr = result.toString();
    else if (result.isBool())
        model.result = result.toBool();
    else if (result.isDouble() && (result.toDouble() == 0.0 || result.toDouble() == 1.0))
        model.result = result.toDouble() == 1.0;
    else
        model.resultData = result;
    return model;
}
