// The create-stamp window and its picture tab over a store in a home of the test's own: when
// Create is offered, the styles stored, the date line from a fixed clock, the files the picture
// tab takes and refuses, background removal, and a store that refuses the stamp.

#include "StampsTestSupport.h"

#include "platform/DocumentController.h"
#include "stamps/ZQCreateStampWindowController.h"
#include "stamps/ZQPDFSignatureImageView.h"
#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include "inputs/ComponentTextField.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using stamptest::TemporaryHome;

namespace {

// Records the alerts the window and its picture tab show.
class AlertLog : public orlo::test::QuietPrompts {
public:
    // Kept in the order shown; tests clear the list before the step whose alerts they count.
    QList<orlo::AlertRequest> alerts;
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        alerts.append(alert);
        // The answer comes at once, inside the call, so the code that raised the alert runs on
        // without an event loop.
        answer(0);
    }
};

// One window over one store in a fresh home. Member order matters: the store takes its folder from
// `home`, the window takes the store, and destruction runs backwards, so the window goes first.
struct CreateFixture {
    TemporaryHome home;
    FixtureFolder folder;
    ZQStampManager store{home.documents() + "/OrloPDFEditorStamp"};
    std::shared_ptr<AlertLog> prompts = std::make_shared<AlertLog>();
    ZQCreateStampWindowController window{store};
    std::vector<bool> reports;

    CreateFixture()
    {
        // The prompts belong to a shared controller, not to this window, so they are in place
        // before the window is asked for its widgets.
        orlo::DocumentController::shared().setPrompts(prompts);
        window.infoUpdateCallback = [this](bool added) { reports.push_back(added); };
        window.window();
    }
    ~CreateFixture()
    {
        // Clock and prompts are process-wide. Without this a fixed time or this fixture's alert
        // log would carry over into the next test.
        ZQStampManager::setClock({});
        orlo::DocumentController::shared().setPrompts(std::make_shared<orlo::test::QuietPrompts>());
    }
    void type(const QString& text)
    {
        // Sets the field, then calls the change handler directly, so the test does not depend on
        // the field announcing a programmatic change.
        window.stamp_TextView->nameInput->inputField->setText(text);
        window.stamp_TextView->componentInputDidChanged(window.stamp_TextView->nameInput);
    }
    QString picture(const std::string& name, const QImage& image, const char* format)
    {
        const QString path = stamptest::qs(folder.file(name));
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // The format is given explicitly, so the file name may carry whatever suffix a case needs.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Counts the store's list in memory, not the file on disk; stamps of other categories are left
    // out.
    size_t customCount() const
    {
        size_t count = 0;
        for (const auto& stamp : store.stamps())
            count += stamp->stampCategoryType() == kStampCategoryText || stamp->stampCategoryType() == kStampCategoryImage;
        return count;
    }
};

// The first custom stamp of the list file, read by a store of its own.
std::shared_ptr<CStampObject> storedCustom(const ZQStampManager& store)
{
    ZQStampManager reread(store.stampFolder());
    for (const auto& stamp : reread.stamps())
        if (stamp->stampCategoryType() == kStampCategoryText || stamp->stampCategoryType() == kStampCategoryImage)
            return stamp;
    // No custom stamp was written; callers assert on the pointer before reading from it.
    return nullptr;
}

QImage filled(int w, int h, const QColor& color)
{
    // A format with an alpha channel, so that transparency can show up later. A new QImage has
    // undefined pixels until it is filled.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

}  // namespace

TEST(CreateStampWindowTest, CreateIsOfferedForAnyTextAndForAPicture)
{
    CreateFixture f;
    EXPECT_TRUE(f.window.isCreateEnabled()) << "the text starts as \"Stamp Text\"";
    f.type("");
    EXPECT_FALSE(f.window.isCreateEnabled());
    EXPECT_FALSE(f.window.createButton->isEnabled());
    // The refusal is in create() itself, not only in the disabled button.
    EXPECT_FALSE(f.window.create());
    f.type("X");
    EXPECT_TRUE(f.window.createButton->isEnabled());

    f.window.createType = ZQStamp_CreateType::image;
    f.window.refreshCreateType();
    EXPECT_FALSE(f.window.isCreateEnabled()) << "no picture yet";
    // The window is never shown here, so isVisible() would be false for both tabs. isVisibleTo()
    // tells whether the view would appear if the window did.
    EXPECT_TRUE(f.window.stamp_ImageView->isVisibleTo(f.window.window()));
    EXPECT_FALSE(f.window.stamp_TextView->isVisibleTo(f.window.window()));
    ASSERT_TRUE(f.window.stamp_ImageView->loadFile(f.picture("red.png", filled(30, 20, Qt::red), "PNG")));
    EXPECT_TRUE(f.window.createButton->isEnabled());
}

TEST(CreateStampWindowTest, TheChosenStyleIsStoredWithTheText)
{
    // Style and shape are stored separately. The first two rows share style 0 and differ only in
    // shape, 3 against 0, so both numbers have to be checked.
    const struct {
        const char* item;
        int index;
        int64_t style, shape;
    } cases[] = {{"A, text only", 0, 0, 3}, {"B, grey", 1, 0, 0}, {"H, red pointed left", 7, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // A new store for each row: storedCustom() returns the first custom stamp, which in a
        // shared store would be the one from an earlier row.
        CreateFixture f;
        f.type("PAID");
        f.window.stamp_TextView->selectItemClicked(c.index);
        ASSERT_TRUE(f.window.create());
        // Exactly one report, and it says a stamp was added.
        EXPECT_EQ(f.reports, std::vector<bool>{true});
        const auto stored = storedCustom(f.store);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->stampCategoryType(), kStampCategoryText);
        EXPECT_EQ(stored->text(), "PAID");
        EXPECT_EQ(stored->style(), c.style);
        EXPECT_EQ(stored->shape(), c.shape);
        EXPECT_EQ(f.window.stamp_TextView->inputText(), "Stamp Text") << "closing clears the text";
        EXPECT_EQ(f.window.stamp_TextView->typeIndex, c.index) << "the style stays";
    }
}

TEST(CreateStampWindowTest, TheDateAndTimeLineComesFromTheClock)
{
    CreateFixture f;
    // The numbers are picked to be told apart in whatever format the line uses: 31 occurs only in
    // the year and 42 only in the minutes. The hour is not checked, since 13 may be written as 1.
    ZQStampManager::setClock([] { return QDateTime(QDate(2031, 7, 9), QTime(13, 42, 57)); });
    auto* view = f.window.stamp_TextView;
    const auto tick = [](ComponentCheckBox* box, bool on) {
        // Changes only the box's state, without a click, so each use is followed by reloadData()
        // to rebuild the line.
        box->properties()->checkboxType = on ? componentCheckboxType::selected : componentCheckboxType::unselected;
    };
    tick(view->dateCheckBox, true);
    view->reloadData();
    const QString date = view->dateString();
    EXPECT_TRUE(date.contains("31")) << date.toStdString();
    EXPECT_FALSE(date.contains("42")) << date.toStdString();
    tick(view->timeCheckBox, true);
    view->reloadData();
    // With both boxes on, the line is the same date as before, a space, then the time.
    EXPECT_TRUE(view->dateString().startsWith(date + ' ')) << view->dateString().toStdString();
    EXPECT_TRUE(view->dateString().contains("42:57")) << view->dateString().toStdString();
    tick(view->dateCheckBox, false);
    view->reloadData();
    EXPECT_FALSE(view->dateString().contains("31")) << view->dateString().toStdString();
    EXPECT_TRUE(view->dateString().contains("42:57"));

    f.type("SEEN");
    ASSERT_TRUE(f.window.create());
    const auto stored = storedCustom(f.store);
    ASSERT_TRUE(stored);
    // Only the time box is still on, so the stamp carries the time alone. The fixed clock keeps
    // the two strings from differing by a second.
    EXPECT_EQ(stored->detailText(), view->dateString());
}

TEST(CreateStampWindowTest, ThePictureTabTakesPicturesAndAPlainPdfAndRefusesTheRest)
{
    CreateFixture f;
    const auto pdf = f.folder.makePdf("page.pdf");
    // The user password is empty and only the owner password is set, so the file is refused
    // although no password is needed to open it.
    const auto locked = f.folder.encrypt(pdf, "owner-only.pdf", "", "owner", 256, {"--modify=none"});
    // Plain text under a picture's suffix: the name alone must not get a file accepted.
    f.folder.writeFile("damaged.png", "this is no picture at all");
    const struct {
        const char* name;
        QString path;
        bool taken;
        const char* refusal;  // the alert's message, for a refused file
    } cases[] = {
        {"PNG", f.picture("wide.png", filled(1000, 600, Qt::blue), "PNG"), true, nullptr},
        {"JPEG in capitals", f.picture("photo.JPG", filled(200, 100, Qt::green), "JPEG"), true, nullptr},
        {"one-page PDF", stamptest::qs(pdf), true, nullptr},
        {"PDF with an owner password", stamptest::qs(locked), false, "This PDF has password protect."},
        {"damaged file", stamptest::qs(f.folder.file("damaged.png")), false,
         "The file \"damaged.png\" could not be opened."},
    };
    auto* view = f.window.stamp_ImageView;
    // Outlives the loop: the loads after it report to the same callback.
    std::optional<bool> told;
    view->changeSignatureImageCallback = [&](bool loaded) { told = loaded; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.prompts->alerts.clear();
        // Emptied each round, so a callback that never fires fails the comparison below instead of
        // passing on the last round's value.
        told.reset();
        EXPECT_EQ(view->loadFile(c.path), c.taken);
        EXPECT_EQ(told, std::optional(c.taken));
        // The path is remembered for refused files too.
        EXPECT_EQ(view->resultImagePath, std::optional(c.path));
        // The refused files come after accepted ones, so the placeholder has to return and not
        // merely stay.
        EXPECT_EQ(view->emptyView->isVisibleTo(view), !c.taken);
        if (c.taken) {
            EXPECT_TRUE(f.prompts->alerts.isEmpty());
        } else {
            // Fatal, because the lines below index the first alert.
            ASSERT_EQ(f.prompts->alerts.size(), 1);
            EXPECT_EQ(f.prompts->alerts[0].message, c.refusal);
            EXPECT_EQ(f.prompts->alerts[0].style, orlo::AlertRequest::Style::Critical);
        }
    }
    // Fitted into 400 × 300 points, never enlarged, at the picture's own pixels.
    ASSERT_TRUE(view->loadFile(f.picture("big.png", filled(1000, 600, Qt::blue), "PNG")));
    // 1000 × 600 into 400 × 300 gives factors 0.4 and 0.5; the smaller wins, hence 400 × 240. All
    // the pixels are kept, so the image has a device pixel ratio of 2.5.
    EXPECT_EQ(view->signatureImage()->deviceIndependentSize(), QSizeF(400, 240));
    EXPECT_EQ(view->signatureImage()->size(), QSize(1000, 600));
    ASSERT_TRUE(view->loadFile(f.picture("small.png", filled(200, 100, Qt::blue), "PNG")));
    // The factor would be 2 here, but it stops at 1.
    EXPECT_EQ(view->signatureImage()->deviceIndependentSize(), QSizeF(200, 100));
    ASSERT_TRUE(view->loadFile(stamptest::qs(pdf)));
    EXPECT_EQ(view->picImage->size(), QSize(612, 792)) << "the first page at its page size";
}

TEST(CreateStampWindowTest, RemoveBackgroundClearsOnlyNearWhitePixels)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(241, 241, 241));
    // The limit holds for each channel: 241 in all three is cleared, while a single channel at 240
    // keeps the pixel opaque even with the others at 255.
    image.setPixel(2, 0, qRgb(240, 255, 255));
    const std::optional<QImage> clear = ZQPDFSignatureImageView::makeImageTransparent(image);
    ASSERT_TRUE(clear);
    EXPECT_EQ(qAlpha(clear->pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(clear->pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(clear->pixel(2, 0)), 255);

    // Through the window: the stored picture keeps the transparency.
    CreateFixture f;
    // A white frame round a red block covering x 10 to 29 and y 5 to 14. Below, pixel (0, 0)
    // samples the frame and (20, 10) the block.
    QImage framed = filled(40, 20, Qt::white);
    for (int x = 10; x < 30; ++x)
        for (int y = 5; y < 15; ++y)
            framed.setPixel(x, y, qRgb(200, 0, 0));
    f.window.createType = ZQStamp_CreateType::image;
    f.window.refreshCreateType();
    // PNG is lossless, so the white reaches the near-white test unchanged.
    ASSERT_TRUE(f.window.stamp_ImageView->loadFile(f.picture("framed.png", framed, "PNG")));
    // Ticked after the picture was loaded and with no reload, so the choice has to take effect
    // when create() runs.
    f.window.stamp_ImageView->clearBGCheckBox->properties()->checkboxType = componentCheckboxType::selected;
    ASSERT_TRUE(f.window.create());
    const auto stored = storedCustom(f.store);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->stampCategoryType(), kStampCategoryImage);
    // Read back from the file the stamp points to, not from the view's image.
    const QImage saved(stored->imagePath());
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(saved.pixel(20, 10)), 255);
    EXPECT_FALSE(f.window.stamp_ImageView->imageValid()) << "the picked picture is cleared";
}

TEST(CreateStampWindowTest, AStoreThatRefusesTheStampKeepsTheSheetAndReportsNothing)
{
    for (const auto type : {ZQStamp_CreateType::text, ZQStamp_CreateType::image}) {
        SCOPED_TRACE(int(type));
        CreateFixture f;
        // The list file is spoilt after the store and window are built, so the failure comes up
        // only when a stamp is to be added.
        QFile list(f.store.stampListFile());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write("not a property list");
        // Closing flushes the text to disk before the store reads the file.
        list.close();
        f.window.createType = type;
        f.window.refreshCreateType();
        // Typed in both rounds, so the text check at the end also shows that a failed picture
        // stamp leaves the other tab alone.
        f.type("KEPT");
        if (type == ZQStamp_CreateType::image) {
            ASSERT_TRUE(f.window.stamp_ImageView->loadFile(f.picture("p.png", filled(20, 20, Qt::red), "PNG")));
        }
        const size_t before = f.customCount();
        // Only alerts raised by create() are to be counted.
        f.prompts->alerts.clear();
        EXPECT_FALSE(f.window.create());
        EXPECT_TRUE(f.reports.empty()) << "nothing is reported, so nothing is armed";
        EXPECT_EQ(f.customCount(), before);
        ASSERT_EQ(f.prompts->alerts.size(), 1);
        EXPECT_TRUE(f.prompts->alerts[0].message.contains("could not be opened"));
        EXPECT_EQ(f.window.stamp_TextView->inputText(), "KEPT") << "what the user made stays";
        // The text round never loads a picture, so a valid one is expected only in the image
        // round.
        EXPECT_EQ(f.window.stamp_ImageView->imageValid(), type == ZQStamp_CreateType::image);
    }
}
