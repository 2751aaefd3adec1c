#pragma once

#include "brush/BrushFile.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class ZQDrawView;

namespace zqdraw {

// Keys of a parameter dictionary (one brush parameter).
inline constexpr const char* kBrushParamIDValueKey = "ID";
inline constexpr const char* kBrushParamMethodValueKey = "Method";
inline constexpr const char* kBrushParamPropertyValueKey = "Property";
inline constexpr const char* kBrushParamPropertyTypeKey = "PropertyType";
// Keys of a brush dictionary as the file reader gives it.
inline constexpr const char* kBrushNameKey = "BrushName";
inline constexpr const char* kBrushVersionKey = "BrushVersion";
inline constexpr const char* kBrushParamsKey = "BrushParams";
inline constexpr const char* kBrushCreatorNameKey = "BrushCreatorName";
inline constexpr const char* kBrushCreatTimeKey = "BrushCreatTime";

// Brushes as parameter arrays and as brush files. Values by type: bool (4097), int (4100),
// float (4101), double (4102), QColor (4103), a one-character QString (4104), QString (4105)
// and QByteArray (4106).
class ZQBrushManager {
public:
    ZQBrushManager() = delete;

    // A null method or an invalid value leaves its entry out.
    static QVariantMap paramWithID(uint64_t id, const QString& method, const QVariant& value, uint64_t type);
    static QVariantMap paramFromParamData(const BrushRecord& record);
    static BrushRecord paramDataFromParam(const QVariantMap& param);

    // One brush in a new file at `path`. False, with any old file left as it was, when the
    // file cannot be written in full. A null creator name or creation time is not written.
    static bool saveParams(const QVariantList& params, int32_t version, const QString& name, const QString& path);
    static bool saveParams(const QVariantList& params, int32_t version, const QString& name,
                           const QString& creatorName, const QString& creatTime, const QString& path);

    // The view's brush as a parameter array, in the order brush files keep.
    static QVariantList paramsOfDrawView(const ZQDrawView* view);
    // The default brush, then the array's parameters; false for no view.
    static bool resetDrawView(ZQDrawView* view, const QVariantList& params, int32_t version);
    static bool saveParamsWithDrawView(const ZQDrawView* view, const QString& name, const QString& path);
    // Applies the file's last brush; false when the file cannot be read or holds none.
    static bool resetDrawViewWithQBRFile(ZQDrawView* view, const QString& path);

    // Every brush of the file as a brush dictionary; nothing when the file cannot be read or
    // is damaged. The header's version is stored through `version` once the header is read.
    static std::optional<QVariantList> brushesWithQBRPath(const QString& path, int32_t* version = nullptr);
};

}  // namespace zqdraw
