#pragma once

#include "tools/ZQTextEnumerations.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The presets' raw values ("Commonly", "Customize", "H1 Headline" ...) are kEditPDFTextFontType's texts.
// "TPDFFreeTextDefaultFontObjects_" and the short name (Commonly, Customize, H1 ... B3).
QString settingsKey(ZQEditPDFTextFontType type);

// One preset's values.
class ZQEditPDFTextFontModel {
public:
    QString fontName = QStringLiteral("Helvetica");
    QString fontStyle = QStringLiteral("Regular");
    double fontSize = 12;
    ZQEditPDFTextFontType type = ZQEditPDFTextFontType::customize;
    QColor color = Qt::black;
    int64_t alignment = 0;  // 0 left, 1 right, 2 centre, 3 justified
    bool bold = false;
    bool italic = false;
};

// The presets, built in and as the user redefined them in the settings store (one dictionary
// under each preset's key). Main thread.
class ZQEditPDFTextManager {
public:
    static ZQEditPDFTextManager& manager();

    // The built-in records by raw value.
    static const QVariantMap& defaultFontObjects();
    // The stored record, or the built-in one when none (or an empty one) is stored; keys missing
    // from a stored record take the plain defaults, not the built-in values.
    std::shared_ptr<ZQEditPDFTextFontModel> fontObject(ZQEditPDFTextFontType type) const;
    // Writes the preset's built-in values back as its record.
    void resetFontObject(ZQEditPDFTextFontType type);
    // Customize, H1 ... B3, stored in textPresuppositionArray.
    std::vector<std::shared_ptr<ZQEditPDFTextFontModel>> fetchAllUserDefaultData();
    // None for a text that is no raw value.
    std::shared_ptr<ZQEditPDFTextFontModel> fetchUserDefaultDataWithTypeStringWithType(const QString& raw) const;

    QStringList textFontNames;
    std::vector<std::shared_ptr<ZQEditPDFTextFontModel>> textPresuppositionArray;

    // Reads a record dictionary with the fallbacks of every key.
    static std::shared_ptr<ZQEditPDFTextFontModel> modelFromRecord(const QVariantMap& record, ZQEditPDFTextFontType type);
    // The record form of the values, the size written without decimals.
    static QVariantMap recordOf(const QString& name, const QString& style, double size, int64_t alignment, bool bold,
                                bool italic);

private:
    ZQEditPDFTextManager();
};

namespace ZQEditPDFTextFontTypeWrapper {
// The raw values of every preset but Commonly, in order.
QStringList allValues();
}  // namespace ZQEditPDFTextFontTypeWrapper
