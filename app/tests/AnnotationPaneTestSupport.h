/*
 * Gives annotation list tests a made PDF, a live list bound to a page view over it, and a way to
 * read back what was saved. A test builds a Pane, which opens the document and shows the list; it
 * then presses rows, looks at models or at the recorders, and can hand the document to
 * savedAnnotations to check the written file. Prompts and password requests are answered inside
 * the call that raises them, so a test sets the scripted answers before it acts and waits for no
 * dialog.
 */
#pragma once

#include "AnnotationListTestSupport.h"

#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"
#include "sidebar/annotationlist/ZQAnnotationListController.h"
#include "pdfview/TPDFListView.h"
#include "support/QuietPrompts.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QJsonArray>
#include <QPushButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace annotpanetest {

using annotlisttest::pdfWithAnnotations;

// The upper two corners, then the lower two, as x y pairs. They span exactly the highlight's /Rect
// of 100 680 200 700, so change both together.
inline const std::string kQuad = "/QuadPoints [100 700 200 700 100 680 200 680]";

// Two pages: a note with two replies and a review state, a highlight, an ink drawing and a
// stamp on the first; a square on the second.
inline std::string mixedPdf()
{
    // Dates and file order differ on purpose-built data: on the first page the note is of 3
    // January, the highlight of the 1st, the ink of the 2nd and the stamp of the 5th, so a sort by
    // date shows. Carol's reply has no /M, and the ink and the stamp have no /Contents.
    return pdfWithAnnotations({
        {
            "<< /Type /Annot /Subtype /Text /Rect [10 700 30 720] /C [1 0 0] /T (Alice) /M (D:20240103100000Z) "
            "/Contents (First note) /P @P >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @0 /T (Bob) /M (D:20240104100000Z) "
            "/Contents (Reply one) /P @P >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @0 /T (Carol) /Contents (Reply two) /P @P >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @0 /State (Accepted) /StateModel (Review) "
            "/P @P >>",
            "<< /Type /Annot /Subtype /Highlight /Rect [100 680 200 700] " + kQuad +
                " /C [1 1 0] /T (Dan) /M (D:20240101100000Z) /Contents (marked words) /P @P >>",
            "<< /Type /Annot /Subtype /Ink /Rect [300 300 400 400] /InkList [[300 300 350 380 400 300]] /C [0 0 1] "
            "/T (Eve) /M (D:20240102100000Z) /P @P >>",
            "<< /Type /Annot /Subtype /Stamp /Rect [300 500 400 540] /Name /Approved /T (Finn) "
            "/M (D:20240105100000Z) /P @P >>",
        },
        {
            "<< /Type /Annot /Subtype /Square /Rect [50 50 150 150] /C [0 1 0] /T (Gus) /M (D:20240106100000Z) "
            "/Contents (a box) /P @P >>",
        },
    });
}

// Answers alerts and file panels from a script and records what was asked.
class PromptScript : public orlo::test::QuietPrompts {
public:
    int alertAnswer = 0;
    // Left unset, the save panel answers with no path, as a cancelled one would; openPaths works
    // the same way for the open panel.
    std::optional<QString> savePath;
    // The file type and the check box a save panel answers with.
    QString chosenExtension;
    bool accessoryTicked = false;
    std::optional<QStringList> openPaths;
    QList<orlo::AlertRequest> alerts;
    QList<orlo::FilePanelRequest> panels;
    int beeps = 0;

    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        // Recorded before answering, since the callback may raise a further alert and the list has
        // to keep the order in which they were asked.
        alerts.append(alert);
        answer(alertAnswer);
    }
    void beep() override { ++beeps; }
    void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
    {
        panels.append(request);
        answer(openPaths);
    }
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> answer) override
    {
        panels.append(request);
        // The extras are reported before the path, so the final callback can already rely on them.
        // Without a savePath the check box counts as unticked whatever accessoryTicked says, and
        // no file type is reported.
        if (request.accessoryAnswer)
            request.accessoryAnswer(savePath && accessoryTicked);
        if (request.extensionAnswer && savePath && !chosenExtension.isEmpty())
            request.extensionAnswer(chosenExtension);
        answer(savePath);
    }
};

// Records what the list tells its host.
struct HostRecorder : ZQAnnotationListControllerDelegate {
    // The counters only go up, so a test compares with a value taken before its action or sets
    // them back to zero.
    int selectionChanges = 0;
    int infoUpdates = 0;
    void annotationListControllerDidSelectedChanged(ZQAnnotationListController*) override { ++selectionChanges; }
    void annotationListControllerDidItemInfoUpdated(ZQAnnotationListController*) override { ++infoUpdates; }
};

// The list bound to a page view over a made file, shown offscreen.
struct Pane {
    // Declared first and so destroyed last: the files stay on disk until the list, the view and
    // this document pointer are gone.
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    // Must stay above the list, which is given this view's address; members are destroyed in
    // reverse order, so the list goes first.
    TPDFListView view;
    ZQAnnotationListController list;
    HostRecorder host;
    std::shared_ptr<PromptScript> prompts = std::make_shared<PromptScript>();
    int passwordPrompts = 0;

    // The string is the PDF's content, not its location. A std::string picks this constructor,
    // while a std::filesystem::path opens a file that already exists.
    explicit Pane(const std::string& bytes = mixedPdf(), const std::string& name = "doc.pdf")
    {
        folder.writeFile(name, bytes);
        open(folder.file(name));
    }
    explicit Pane(const std::filesystem::path& file) { open(file); }

    void open(const std::filesystem::path& file)
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
        // Overwrites the filter choices kept for this URL with default ones before the list is
        // bound, so choices left from an earlier use of the same path do not carry over.
        ZQNoteOutlineFilterChoices{}.write(document->documentURL());
        // The owner password is typed at once; each prompt is counted.
        list.ownerPasswordGate().setPrompt([this](const QString&, std::function<bool(int, const QString&)> answer) {
            ++passwordPrompts;
            answer(0, QStringLiteral("owner"));
        });
        view.resize(500, 600);
        view.setDocument(document);
        // The host is attached before setPdfView, so whatever the list reports while it is being
        // bound is counted too.
        list.delegate = &host;
        list.setPdfView(&view);
        list.view()->resize(280, 700);
        list.view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.view()));
        // Called by hand once the window is exposed; the pending events are then run so that
        // queued work is done before the test's first check.
        list.viewDidAppear();
        QCoreApplication::processEvents();
    }
    ZQAnnotationListCollectionView& rows() { return *list.collectionView; }
    std::shared_ptr<ZQAnnotationInfoModel> model(int section, int item)
    {
        return list.infoModelAt(zqIndexPath(section, item));
    }
    ZQAnnotationListItem* row(int section, int item) { return rows().itemAtIndexPath(zqIndexPath(section, item)); }
    // A press on the row as the user makes it.
    void press(int section, int item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ZQAnnotationListItem* widget = row(section, item);
        // A missing row ends only this method, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(widget) << section << "," << item;
        // Clicks halfway across but a fixed 20 pixels down, so the spot stays near the top however
        // tall the row is.
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, QPoint(widget->width() / 2, 20));
    }
    // The row of the annotation by its author (rows of a page are listed last first).
    ZQIndexPath at(const QString& author)
    {
        // Returns the first match in section order, so an author with several rows yields just the
        // first. Without a match the test is marked as failed and the path is (-1, -1).
        for (int s = 0; s < list.numberOfSections(); ++s)
            for (int i = 0; i < list.numberOfItemsInSection(s); ++i)
                if (const auto m = model(s, i); m && m->annotation && m->annotation->userName() == author)
                    return zqIndexPath(s, i);
        ADD_FAILURE() << "no row of " << author.toStdString();
        return zqIndexPath(-1, -1);
    }
    ZQAnnotationListItem* row(const QString& author)
    {
        const ZQIndexPath path = at(author);
        return row(int(path.section), int(path.item));
    }
    std::shared_ptr<TPDFPage> page(uint64_t index) { return document->pageAtIndex(index); }
};

// The saved file's objects as qpdf reads them: every annotation dictionary of every page,
// replies included, with `qpdf --check` passing first.
inline QList<QJsonObject> savedAnnotations(TPDFDocument& document, const std::filesystem::path& saved)
{
    QList<QJsonObject> found;
    // These are non-fatal checks: after a failed write or qpdf run the function still goes on and
    // may return an empty list, so callers should check its size before indexing.
    EXPECT_TRUE(document.writeToURL(QString::fromStdString(saved.string())));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    const auto json = QJsonDocument::fromJson(
        QByteArray::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output));
    // In version 2 of qpdf's JSON, "qpdf" is an array with a header at 0 and the object table at
    // 1. Pages name an object as "3 0 R", whose entry is found under the key "obj:3 0 R".
    const QJsonObject objects = json.object().value("qpdf").toArray().at(1).toObject();
    for (const auto& pageRef : json.object().value("pages").toArray()) {
        const QJsonObject dict =
            objects.value("obj:" + pageRef.toObject().value("object").toString()).toObject().value("value").toObject();
        for (const auto& ref : dict.value("/Annots").toArray()) {
            QJsonObject annot = objects.value("obj:" + ref.toString()).toObject().value("value").toObject();
            // Keeps the object's own reference so that a test can match it with another
            // annotation's /IRT. PDF keys start with a slash here, so "ref" cannot clash with one.
            annot.insert("ref", ref.toString());
            found << annot;
        }
    }
    return found;
}

// qpdf writes text strings as "u:text".
inline QString text(const QJsonObject& annot, const char* key)
{
    // "u:Bob" becomes "Bob", while a name such as "/Highlight" comes back unchanged and a missing
    // key gives an empty string.
    QString value = annot.value(key).toString();
    return value.startsWith("u:") ? value.mid(2) : value;
}

}  // namespace annotpanetest
