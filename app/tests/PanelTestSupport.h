#pragma once

#include "AnnotationTestSupport.h"
#include "support/FixtureFolder.h"

#include "document/TPDFDocument.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <deque>
#include <memory>

namespace paneltest {

inline QString qs(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

inline std::shared_ptr<ComponentMenuitemProperty> menuItem(const QString& text)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, text, QString(),
                                                       QVariant());
}

// The annotation dictionaries of the first page of the document once written out, as
// `qpdf --json` reads them.
inline QList<QJsonObject> savedAnnotations(TPDFDocument& document, const orlo::test::FixtureFolder& folder)
{
    const auto file = folder.file("saved.pdf");
    if (!document.writeCopyToURL(qs(file)))
        return {};
    const auto run = orlo::test::runTool({"qpdf", "--json", file.string()});
    const size_t start = run.output.find('{');
    if (start == std::string::npos)
        return {};
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(run.output.substr(start))).object();
    const QJsonObject objects = root["qpdf"].toArray()[1].toObject();
    const QString pageKey = "obj:" + root["pages"].toArray()[0].toObject()["object"].toString();
    QList<QJsonObject> annotations;
    for (const auto& ref : objects[pageKey].toObject()["value"].toObject()["/Annots"].toArray())
        annotations.append(objects["obj:" + ref.toString()].toObject()["value"].toObject());
    return annotations;
}

// A page view over a document opened from a file of the fixture folder, with a prompt that
// answers from a script: every password prompt takes the next answers until one closes it.
class PanelFixture {
public:
    struct Answer {
        int result;  // 0 with a password, 1 Cancel
        QString password;
    };

    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::deque<Answer> answers;
    int promptsShown = 0;

    // A plain one-page document, or one that refuses changes and annotations (owner "owner").
    void open(bool restricted = false)
    {
        const auto plain = folder.makePdf("plain.pdf");
        path = restricted ? folder.encrypt(plain, "restricted.pdf", "", "owner", 256, {"--annotate=n", "--modify=none"})
                          : plain;
        document = TPDFDocument::createWithURL(qs(path));
        view.setDocument(document);
    }
    void script(ZQOwnerPasswordGate& gate)
    {
        gate.setPrompt([this](const QString&, std::function<bool(int, const QString&)> answer) {
            ++promptsShown;
            while (!answers.empty()) {
                const Answer next = answers.front();
                answers.pop_front();
                if (answer(next.result, next.password))
                    return;
            }
        });
    }
    // The prompt comes in a later pass of the event loop.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    std::filesystem::path path;
};

}  // namespace paneltest
