/*
 * Writes a small PDF into a fixture folder, opens it in content editing and sends Qt mouse, key
 * and input-method events to the page's text widget. SetUp runs open(), which fills document and
 * text, and the helpers rely on both. Clicks take their frame from the area records at each call,
 * pass through the widget's page transform and end with the main queue drained. Results are read
 * back through textOf() and selected(), while beeps counts the calls of the hook that open()
 * installs.
 */
#pragma once

// A page of two paragraphs in content editing, with the clicks, keys and input-method text a
// user gives it, and a count of the refusals.
#include "EditCellTestSupport.h"

#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"

#include "edit/VTQPDFEditArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace editingtest {

// Two paragraphs of Helvetica 16, each its own text block, and what a test adds below them.
inline std::filesystem::path typingFixture(const orlo::test::FixtureFolder& folder, int rotation = 0,
                                           const std::string& more = {})
{
    std::string page = "%%MediaBox 0 0 400 500\n";
    if (rotation)
        page += "%%Rotate " + std::to_string(rotation) + "\n";
    page += "%%Font F1 Helvetica\n";
    page += "BT /F1 16 Tf 40 440 Td (Hello world) Tj ET\n";
    page += "BT /F1 16 Tf 40 360 Td (Second line) Tj ET\n";
    // Appended last, so the two standard paragraphs stay first in the page content.
    page += more;
    // The rotation is part of the name, so typing0.pdf and typing90.pdf can share a folder; a
    // different `more` alone does not change the name.
    return folder.makePdfFromPages("typing" + std::to_string(rotation) + ".pdf", {page});
}

// Counts the keys the view is offered before the page editing view handles them.
class KeyView : public TPDFView {
public:
    int offered = 0;
    // Only counts: the base class handler is not called, so nothing it does with a key happens in
    // these tests.
    void editingKeyDown(QKeyEvent*) override { ++offered; }
};

class TypingRecorder : public CellRecorder {
public:
    int attributes = 0;
    void PDFViewPDFSelectionAttributeDidChanged(TPDFView*) override { ++attributes; }
};

class EditTypingFixture : public ::testing::Test {
protected:
    void open(int rotation = 0, const std::string& more = {})
    {
        file = typingFixture(folder, rotation, more);
        document = openInContentEditing(view, recorder, file);
        // A failed ASSERT leaves open() alone. Called from SetUp, it also makes gtest skip the
        // test body, so no test starts with a null text.
        ASSERT_TRUE(document);
        TPDFEditPageCell* cell = shownEditCell(view, page());
        ASSERT_TRUE(cell);
        text = cell->textWidget();
        ASSERT_TRUE(text);
        previousBeep = TPDFEditBeep::setHook([this] { ++beeps; });
    }
    void SetUp() override { open(); }
    void TearDown() override { TPDFEditBeep::setHook(previousBeep); }

    std::shared_ptr<TPDFPage> page() { return document->pageAtIndex(0); }
    // Keeps the order of the records but drops those without text, so an index here counts text
    // blocks only.
    std::vector<TPDFEditAreaRecord> paragraphs()
    {
        std::vector<TPDFEditAreaRecord> found;
        for (const auto& record : editAreaRecords(page()))
            if (record.text)
                found.push_back(record);
        return found;
    }
    // at() throws for a missing paragraph instead of reading past the end.
    std::shared_ptr<TPDFEditArea> area(size_t i) { return wrapEditAreaRecord(page(), paragraphs().at(i), paragraphs().at(i).frame); }
    QString textOf(size_t i)
    {
        auto wrapped = std::dynamic_pointer_cast<TPDFEditTextArea>(area(i));
        return wrapped ? wrapped->editTextAreaString() : QString();
    }
    QString firstText() { return textOf(0); }

    void mouse(QEvent::Type type, const QPointF& pagePoint, Qt::MouseButtons buttons)
    {
        const QPointF local = text->pageTransform().map(pagePoint);
        QMouseEvent event(type, local, text->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(text, &event);
    }
    // A click into the first paragraph at x, on its baseline's middle height.
    void clickAt(double x, size_t paragraph = 0)
    {
        const QRectF frame = paragraphs().at(paragraph).frame;
        QElapsedTimer clock;
        clock.start();
        // Waits out the double-click interval plus 20 ms, so two clicks in a row count as single
        // clicks. With an interval of 400 ms each click takes at least 420 ms.
        while (clock.elapsed() <= QApplication::doubleClickInterval() + 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QPointF at(x, frame.center().y());
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        kittest::drainMainQueue();
    }
    // Half a unit inside the edge, so the click still hits the frame: for one from 40 to 120 the
    // two helpers click at 40.5 and 119.5.
    void caretAtStart(size_t paragraph = 0) { clickAt(paragraphs().at(paragraph).frame.left() + 0.5, paragraph); }
    void caretAtEnd(size_t paragraph = 0) { clickAt(paragraphs().at(paragraph).frame.right() - 0.5, paragraph); }

    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& typed = {})
    {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, typed);
        QApplication::sendEvent(text, &event);
    }
    void type(const QString& typed)
    {
        // Key code 0 leaves the text as the only clue to what was typed. The main queue is not
        // drained between characters.
        for (QChar c : typed)
            key(0, Qt::NoModifier, QString(c));
    }
    void commit(const QString& committed, const QString& preedit = {})
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(committed);
        QApplication::sendEvent(text, &event);
    }
    void undo()
    {
        // Takes back one engine command; the widget's own undo() takes back a whole run of typing.
        onEngine([&] { page()->editPage()->Undo(); });
    }
    // Selects characters from the caret with Shift+Right.
    void selectRight(int count)
    {
        for (int i = 0; i < count; ++i)
            key(Qt::Key_Right, Qt::ShiftModifier);
    }
    // The characters of a range as the engine counts them: the text of the first paragraph.
    QString selected() { return text->editingSelectionString(); }

    // Declared before the document and the view, so it is destroyed after them.
    orlo::test::FixtureFolder folder;
    std::filesystem::path file;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TypingRecorder> recorder = std::make_shared<TypingRecorder>();
    KeyView view;
    TPDFEditPageTextWidget* text = nullptr;
    int beeps = 0;
    TPDFEditBeep::Hook previousBeep;
};

}  // namespace editingtest
