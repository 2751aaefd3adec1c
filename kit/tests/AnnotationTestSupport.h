#pragma once

#include "KitTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kittest {

inline void expectRect(const QRectF& got, const QRectF& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x(), expected.x(), 1e-3);
    EXPECT_NEAR(got.y(), expected.y(), 1e-3);
    EXPECT_NEAR(got.width(), expected.width(), 1e-3);
    EXPECT_NEAR(got.height(), expected.height(), 1e-3);
}

// One annotation dictionary of a file as qpdf reads it: its object ("obj:12 0 R") and entries.
struct FileAnnotation {
    std::string id;
    QJsonObject dict;
};

// qpdf's view of a written file's objects.
inline QJsonObject objectsInFile(const std::filesystem::path& file)
{
    const auto result = orlo::test::runTool({"qpdf", "--json=2", "--json-key=qpdf", file.string()});
    const QJsonArray parts = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("qpdf").toArray();
    return parts.size() > 1 ? parts.at(1).toObject() : QJsonObject();
}

// The dictionaries that the pages' /Annots name, in page and list order.
inline std::vector<FileAnnotation> annotationsInFile(const std::filesystem::path& file)
{
    const QJsonObject objects = objectsInFile(file);
    std::vector<FileAnnotation> found;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject dict = it.value().toObject().value("value").toObject();
        if (dict.value("/Type").toString() != "/Page")
            continue;
        for (const auto& ref : dict.value("/Annots").toArray()) {
            const std::string id = "obj:" + ref.toString().toStdString();
            found.push_back({id, objects.value(QString::fromStdString(id)).toObject().value("value").toObject()});
        }
    }
    return found;
}

// The dictionary an entry refers to ("12 0 R").
inline QJsonObject referredDict(const std::filesystem::path& file, const QJsonValue& ref)
{
    return objectsInFile(file).value("obj:" + ref.toString()).toObject().value("value").toObject();
}

}  // namespace kittest
