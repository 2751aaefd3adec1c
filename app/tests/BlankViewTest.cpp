// The blank drop area: which drags it takes, the paths it hands over, and its mouse reports.

#include "widgets/ZQBlankView.h"

#include "ControlsTestSupport.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace controls_test;

std::unique_ptr<QMimeData> files(const QStringList& names)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& name : names)
        urls << QUrl::fromLocalFile("/tmp/drop/" + name);
    data->setUrls(urls);
    return data;
}

TEST(ZQBlankViewTest, DragIsTakenOnlyWhenEveryFileIsAllowed)
{
    struct Case {
        const char* name;
        QStringList types, files;
        bool accepted;
    };
    const Case cases[] = {
        {"pdf in any case", {"pdf"}, {"a.pdf", "B.PDF"}, true},
        {"one text file refuses all", {"pdf"}, {"a.pdf", "c.txt"}, false},
        {"stored types compare exactly", {"PDF"}, {"a.pdf"}, false},
        {"no files", {"pdf"}, {}, false},
        {"no extension", {"pdf"}, {"pdf"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQBlankView view;
        view.allowedFileTypes = c.types;
        EXPECT_EQ(view.acceptsDrag(files(c.files).get()), c.accepted);
    }
    auto text = std::make_unique<QMimeData>();
    text->setText("a.pdf");
    EXPECT_FALSE(ZQBlankView().acceptsDrag(text.get())) << "no file URLs";
}

TEST(ZQBlankViewTest, DropHandsOverPathsInOrderOnceRegistered)
{
    ZQBlankView view;
    view.resize(300, 200);
    QStringList got;
    int drops = 0;
    view.dragSuccessBlock = [&](const QStringList& paths) {
        got = paths;
        ++drops;
    };
    EXPECT_FALSE(view.acceptDrops()) << "no drops until registered";
    view.registerDragged();
    EXPECT_TRUE(view.acceptDrops());
    for (const QStringList& names : {QStringList{"c.txt", "a.pdf"}, QStringList{"b.pdf", "A.PDF"}}) {
        auto data = files(names);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&view, &enter);
        if (!enter.isAccepted())
            continue;  // Qt delivers no drop after a refused enter
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&view, &drop);
    }
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(got, QStringList({"/tmp/drop/b.pdf", "/tmp/drop/A.PDF"}));
}

TEST(ZQBlankViewTest, PressesReportOnlyOverTheImage)
{
    ZQBlankView view;
    view.resize(300, 300);
    view.show();
    std::vector<int> reports;
    view.mouseActionCallBack = [&reports](ZQBlankViewMouseEventType type) { reports.push_back(int(type)); };
    const QPoint inside = view.imageView()->geometry().center();
    sendMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, inside);
    sendMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, inside);
    sendMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(2, 2));
    sendEnter(view.imageView());
    sendLeave(view.imageView());
    view.button()->click();
    EXPECT_EQ(reports, (std::vector<int>{2, 3, 0, 1, 2}));
    EXPECT_EQ(view.titleLabel()->text(), "");
    EXPECT_EQ(view.titleLabel()->palette().color(QPalette::WindowText), QColor(0x42, 0x46, 0x4D));
}

}  // namespace
