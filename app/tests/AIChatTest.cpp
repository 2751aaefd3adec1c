/*
 * Tests the chat's data model, the translation overlay's mask, row selection in table views and
 * the device identifier. The chat manager is one shared object for the whole process, so its test
 * clears it first and resets the loading flag at the end. The overlay is checked by rendering it
 * into an image and reading pixels. The device identifier is also compared with that of a second
 * process, for which the test program starts itself again.
 */
#include "ai/AIChatInfoModel.h"
#include "ai/AIInfoConfig.h"
#include "ai/ZQTranslateRectView.h"

#include "account/ZQDeviceIdentity.h"
#include "tools/extensions/ZQViewExtensions.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Checks the ends of each range: functions and states run from 0 to 5, message kinds from 0 to 7.
// One past the end gives an empty optional, as does -1 for a function.
TEST(AIKinds, RawValuesOutsideTheRangeGiveNone)
{
    EXPECT_EQ(aiConfigTypeFromRawValue(0), AIConfigType::none);
    EXPECT_EQ(aiConfigTypeFromRawValue(5), AIConfigType::deepThink);
    EXPECT_EQ(aiChatInfoTypeFromRawValue(7), AIChatInfoType::introduce);
    EXPECT_EQ(aiChatInfoStateFromRawValue(5), AIChatInfoState::awaitingConfirmation);
    for (int64_t raw : {-1, 6})
        EXPECT_FALSE(aiConfigTypeFromRawValue(raw)) << raw;
    EXPECT_FALSE(aiChatInfoTypeFromRawValue(8));
    EXPECT_FALSE(aiChatInfoStateFromRawValue(6));
    EXPECT_EQ(aiChatInfoStateForResult(true), AIChatInfoState::succeeded);
    EXPECT_EQ(aiChatInfoStateForResult(false), AIChatInfoState::failed);
}

TEST(AIChatInfoModel, TagsAreTheDateAndARandomTail)
{
    // Fourteen digits of date and time, then a number from 0 to 9999 without leading zeros: a tail
    // of 42 passes, 042 does not.
    const QRegularExpression form("^\\d{14}(0|[1-9]\\d{0,3})$");
    const QString day = QDateTime::currentDateTime().toString("yyyyMMdd");
    QSet<QString> tags;
    for (int i = 0; i < 20; ++i) {
        const QString tag = AIChatInfoModel::tagString();
        EXPECT_TRUE(form.match(tag).hasMatch()) << tag.toStdString();
        // The day was read before the loop, so a run that crosses midnight would see another date.
        // The second condition allows for that in the first second of the new day.
        EXPECT_TRUE(tag.startsWith(day) || QDateTime::currentDateTime().toString("HHmmss") == "000000");
        // Keeps only the part after the 14 date digits; whole tags would differ as soon as the
        // clock moves on.
        tags.insert(tag.mid(14));
    }
    EXPECT_GT(tags.size(), 1) << "the tail is random";
}

TEST(AIChatInfoModel, ANewMessageHasNoFunctionAndNoIntroduction)
{
    const AIChatInfoModel model;
    EXPECT_EQ(model.aiConfigType, AIConfigType::none);
    EXPECT_EQ(model.infoType, AIChatInfoType::none);
    EXPECT_EQ(model.chatInfoState, AIChatInfoState::none);
    EXPECT_EQ(model.totalChart, 0);
    // Fourteen date digits and at least one digit of tail make 15.
    EXPECT_GE(model.chateModelID.size(), 15);
    EXPECT_TRUE(model.introduceTitle().isEmpty());
    EXPECT_TRUE(model.introduceContent().isEmpty());
    EXPECT_TRUE(model.introduceLimit().isEmpty());
}

TEST(AIChatInfoModel, EachFunctionIntroducesItself)
{
    const struct {
        AIConfigType type;
        const char* title;
        int lines;
        const char* lastLine;
    } cases[] = {
        {AIConfigType::summarize, "Summarize function introduction:", 3, "3.Finally click “Send” button to start summarizing the file."},
        {AIConfigType::rewrite, "Rewrite function introduction:", 3, "3.Finally click “Send” button to start rewriting."},
        {AIConfigType::proofread, "Proofread function introduction:", 3, "3.Finally click “Send” button to start proofreading."},
        {AIConfigType::translate, "Translate function introduction:", 4, "4.Finally click “Send” button to start translate."},
        {AIConfigType::deepThink, "Proofread function introduction:", 3, "3.Finally click “Send” button to start proofreading."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        AIChatInfoModel model;
        model.aiConfigType = c.type;
        EXPECT_EQ(model.introduceTitle(), QString::fromUtf8(c.title));
        const QStringList lines = model.introduceContent().split('\n');
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.lastLine));
        EXPECT_TRUE(model.introduceContent().contains(model.introduceLimit()));
        // An empty string is contained in every string, so the check above proves something only
        // together with this one.
        EXPECT_FALSE(model.introduceLimit().isEmpty());
    }
}

TEST(AIChatInfoManager, EveryChangeTellsTheViewsOnce)
{
    AIChatInfoManager& chat = AIChatInfoManager::defaultManager();
    int posted = 0;
    const orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        AIChatInfoChangedNotification, nullptr, [&posted](const orlo::Notification&) { ++posted; });
    // Removes what earlier tests in this process may have left in the shared manager.
    chat.clearData();
    chat.setCurrentFilePath("/tmp/a.pdf");
    chat.setIsAILoading(true);
    // The setup calls above may have posted too, so counting starts here.
    posted = 0;

    auto answer = std::make_shared<AIChatInfoModel>();
    answer->infoType = AIChatInfoType::aiAnswer;
    answer->chatInfoState = AIChatInfoState::loading;
    chat.append(answer);
    EXPECT_EQ(posted, 1);
    // The list holds the same object, so this edit changes the listed message in place;
    // modelChanged is then called to tell the views.
    answer->chatInfoState = AIChatInfoState::finished;
    chat.modelChanged();
    EXPECT_EQ(posted, 2);
    ASSERT_EQ(chat.modelsArrM().size(), 1);
    EXPECT_EQ(chat.modelsArrM().first()->chatInfoState, AIChatInfoState::finished) << "the list shares the message";

    // Both calls post, even though the second finds the list already empty, which takes the count
    // from 2 to 4. The file path and the loading flag survive clearing.
    chat.clearData();
    chat.clearData();
    EXPECT_TRUE(chat.modelsArrM().isEmpty());
    EXPECT_EQ(chat.currentFilePath(), "/tmp/a.pdf");
    EXPECT_TRUE(chat.isAILoading());
    EXPECT_EQ(posted, 4);
    // Leaves the shared manager not loading for the tests that follow.
    chat.setIsAILoading(false);
}

// The overlay drawn offscreen: dimmed where the mask shows, clear inside a hole.
class TranslateRectViewTest : public ::testing::Test {
protected:
    // The threshold lies between the alpha of a hole, 0, and that of the overlay, 160.
    static bool dimmed(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 100; }
    static QImage drawn(ZQTranslateRectView& view)
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Without the DrawWindowBackground flag the view's own background stays out of the image,
        // so the alpha comes from what the view paints over transparent pixels.
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

TEST_F(TranslateRectViewTest, HolesAreClearAndTheirOverlapStaysDimmed)
{
    ZQTranslateRectView view(QRect(0, 0, 200, 100));
    view.overlayLayer().backgroundColor = QColor(0, 0, 0, 160);
    EXPECT_TRUE(view.overlayLayer().frame.isEmpty()) << "no layout yet";
    view.show();  // the first layout
    EXPECT_EQ(view.overlayLayer().frame, QRectF(0, 0, 200, 100));
    QImage image = drawn(view);
    EXPECT_TRUE(dimmed(image, 1, 1));
    EXPECT_TRUE(dimmed(image, 100, 50)) << "the empty hole at the origin clears nothing";

    // The holes span x 20 to 80 and 60 to 120, both with y 20 to 80, so they overlap from x 60 to
    // 80. At y 50, x 30 and 110 lie in one hole, 70 in both and 160 in neither. Two holes cancel
    // each other, as in an even-odd fill.
    view.holeRect = {QRectF(20, 20, 60, 60), QRectF(60, 20, 60, 60)};
    // holeRect is a plain field, so the mask has to be rebuilt explicitly after it changes.
    view.updateMask();
    image = drawn(view);
    EXPECT_FALSE(dimmed(image, 30, 50)) << "inside the first hole only";
    EXPECT_FALSE(dimmed(image, 110, 50)) << "inside the second hole only";
    EXPECT_TRUE(dimmed(image, 70, 50)) << "where the holes overlap";
    EXPECT_TRUE(dimmed(image, 160, 50)) << "outside the holes";
    // One pixel in from the hole's corner at (20, 20): inside the rectangle but outside its
    // rounded outline.
    EXPECT_TRUE(dimmed(image, 21, 21)) << "the rounded corner of a hole";
}

class SelectValidRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setRowCount(5);
        model.setColumnCount(2);
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::MultiSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    QList<int> selectedRows() const
    {
        QList<int> rows;
        // selectedRows lists a row only when all its columns are selected, so a half-selected row
        // would be missed here and fail the comparison.
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
            rows << index.row();
        // The selection model promises no order, so the rows are sorted before comparing.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Declared before the view, so the view is destroyed first and never points to a dead model.
    QStandardItemModel model;
    QTableView view;
};

TEST_F(SelectValidRowsTest, OnlyRowsThatExistAreSelected)
{
    // Rows 0 to 4 exist and row 0 is selected before each case. So {-1, 2, 5, 99} leaves 2 and
    // replaces row 0, while {-3, 5} leaves nothing and row 0 stays selected.
    const struct {
        const char* name;
        QList<int> rows;
        bool extending;
        QList<int> selected;
    } cases[] = {
        {"replacing", {3, 1}, false, {1, 3}},
        {"extending", {3, 4}, true, {0, 3, 4}},
        {"out of range dropped", {-1, 2, 5, 99}, false, {2}},
        {"none valid keeps the selection", {-3, 5}, false, {0}},
        {"none given keeps the selection", {}, false, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the starting selection, so that no case depends on the one before it.
        view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ZQViewExtensions::selectValidRows(view, c.rows, c.extending);
        EXPECT_EQ(selectedRows(), c.selected);
    }
}

TEST(DeviceIdentifier, ComesFromTheMachineIdAndIsStable)
{
    const QString id = platformUUIDString();
    // Printed for the second process below.
    if (qEnvironmentVariableIsSet("ORLO_PRINT_DEVICE_ID")) {
        // The child process takes this branch and returns before it could start a child of its
        // own; otherwise the processes would go on multiplying.
        std::printf("device-id=%s\n", qPrintable(id));
        return;
    }
    QFile machine("/etc/machine-id");
    if (!machine.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no machine id on this computer";
    const QByteArray raw = machine.readAll().trimmed();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(id, platformUUIDString());
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    // The raw machine id must not be readable in the identifier. The hyphens are removed first,
    // because they would break up a match.
    EXPECT_FALSE(QString(id).remove('-').contains(QString::fromLatin1(raw), Qt::CaseInsensitive));

    QProcess child;
    // Starting from the current environment keeps the settings the test program itself needs to
    // run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORLO_PRINT_DEVICE_ID", "1");
    child.setProcessEnvironment(environment);
    // The filter limits the child to this one test.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DeviceIdentifier.ComesFromTheMachineIdAndIsStable"});
    // False when the child could not start or runs longer than 30 seconds.
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_TRUE(child.readAllStandardOutput().contains("device-id=" + id.toLatin1())) << "the same in another process";
}

TEST(DeviceIdentifier, NoneWithoutAReadableMachineId)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString empty = folder.filePath("empty");
    const QString good = folder.filePath("machine-id");
    for (const auto& [path, bytes] : {std::pair{empty, QByteArray()}, std::pair{good, QByteArray("0123456789abcdef0123456789abcdef\n")}}) {
        // Goes out of scope at the end of each round, which closes the file and writes its bytes
        // out before it is read below.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    EXPECT_TRUE(machineIdentifierFromFiles({folder.filePath("missing")}).isEmpty());
    EXPECT_TRUE(machineIdentifierFromFiles({empty}).isEmpty());
    EXPECT_TRUE(machineIdentifierFromFiles({}).isEmpty());
    // The missing and the empty file are passed over and the third one is used. The fixed result
    // pins the derivation: a change to it would give existing computers a new identifier.
    EXPECT_EQ(machineIdentifierFromFiles({folder.filePath("missing"), empty, good}), "FDA230C6-DE66-4A5F-B888-5C44564DB1E2");
}

}  // namespace
