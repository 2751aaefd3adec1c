#pragma once

#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>

#include <filesystem>
#include <vector>

namespace croptest {

// One box of every page of a written file as `qpdf --json` reads it ("/CropBox", say), the media
// box where a page has none.
inline std::vector<QRectF> qpdfPageBoxes(const std::filesystem::path& file, const QString& key)
{
    const auto run = orlo::test::runTool({"qpdf", "--json", file.string()});
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.output.substr(run.output.find('{')))).object();
    const QJsonObject objects = root["qpdf"].toArray()[1].toObject();
    std::vector<QRectF> boxes;
    for (const auto& page : root["pages"].toArray()) {
        const QJsonObject value = objects["obj:" + page.toObject()["object"].toString()].toObject()["value"].toObject();
        const QJsonArray box = value.contains(key) ? value[key].toArray() : value["/MediaBox"].toArray();
        const double l = box[0].toDouble(), b = box[1].toDouble(), r = box[2].toDouble(), t = box[3].toDouble();
        boxes.emplace_back(l, b, r - l, t - b);
    }
    return boxes;
}

}  // namespace croptest
