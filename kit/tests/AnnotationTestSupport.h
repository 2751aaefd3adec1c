#pragma once

#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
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

// A 612 × 792 page with the annotation dictionaries (objects 100 on) and further page entries,
// opened.
struct BlankDocument {
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFPage> page;
    explicit BlankDocument(const std::vector<std::string>& annots = {}, const std::string& pageEntries = "")
    {
        std::string list;
        std::vector<std::string> objects;
        for (size_t i = 0; i < annots.size(); ++i) {
            list += std::to_string(100 + i) + " 0 R ";
            objects.push_back("<</Type/Annot" + annots[i] + ">>");
        }
        const std::string entries =
            "/MediaBox[0 0 612 792]" + pageEntries + (annots.empty() ? std::string() : "/Annots[" + list + "]");
        document = TPDFDocument::createWithURL(qpath(pagesFile(folder, "in.pdf", {entries}, objects)));
        page = document ? document->pageAtIndex(0) : nullptr;
    }
    // Saved, checked by qpdf, and the dictionaries as qpdf reads them.
    std::vector<FileAnnotation> save(const std::string& name = "out.pdf")
    {
        const auto out = folder.file(name);
        EXPECT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        return annotationsInFile(out);
    }
    // The saved file opened again: its annotations wrapped anew.
    std::vector<std::shared_ptr<TPDFAnnotation>> reread(const std::string& name = "out.pdf")
    {
        reopened = TPDFDocument::createWithURL(qpath(folder.file(name)));
        return reopened ? reopened->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})
                        : std::vector<std::shared_ptr<TPDFAnnotation>>{};
    }
    std::shared_ptr<TPDFDocument> reopened;
};

}  // namespace kittest
