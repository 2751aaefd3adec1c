#include "ComponentTestSupport.h"

#include "base/ComponentTextLabel.h"
#include "inputs/InputParts.h"
#include "navigation/ComponentSegmented.h"
#include "navigation/NavigationParts.h"

using namespace theme;

namespace {

QJsonObject segmentTheme()
{
    return app({
        lightDark("1. Global Colors",
                  {color("colorBg/layout-spotlight", rgba(250, 250, 250, 1)), color("colorBg/layout-high", rgba(120, 120, 120, 1)),
                   color("colorText/2", rgba(0.2, 0.2, 0.2, 1))},
                  {color("colorBg/layout-spotlight", rgba(0, 0, 0, 1)), color("colorBg/layout-high", rgba(0.1, 0.1, 0.1, 1)),
                   color("colorText/2", rgba(0.9, 0.9, 0.9, 1))}),
        single("2. Global Size", {value("radius/xs", 4), value("radius/2xs", 3), value("radius/s", 6),
                                  value("spacing/xs-1", 3), value("spacing/xs-2", 2)}),
        single("Typography", {value("mac/body-m-medium", font(13, "Inter", "Medium"), "typography")}),
    });
}

std::shared_ptr<ComponentSegmentedProperty> segment(ComponentSize size, bool active, std::optional<QString> title,
                                                    std::optional<QString> tip = std::nullopt)
{
    return std::make_shared<ComponentSegmentedProperty>(size, active, std::nullopt, std::nullopt, std::move(title),
                                                        std::move(tip));
}

QImage icon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

class Recorder : public QObject, public ComponentSegmentedDelegate {
public:
    QList<int> chosen;
    void componentSegmentedDidSelected(ComponentSegmented*, ComponentSegmentedItem* item) override
    {
        chosen << item->tagIndex();
    }
};

class Segmented : public ::testing::Test {
protected:
    void SetUp() override { files.load(segmentTheme()); }

    ComponentSegmented* build(const QList<std::shared_ptr<ComponentSegmentedProperty>>& records, int width = 300)
    {
        control->resize(width, 28);
        control->delegate = &recorder;
        control->updateItemProperty(records);
        window.show();
        // Laid out once shown and settled: the frames stop changing, however busy the machine is.
        auto frames = [this] {
            QList<QRectF> out;
            for (ComponentSegmentedItem* item : control->items())
                out << item->segmentFrame;
            return out;
        };
        QTest::qWait(30);
        QElapsedTimer waited;
        waited.start();
        for (QList<QRectF> last = frames(); waited.elapsed() < 2000;) {
            QTest::qWait(20);
            const QList<QRectF> now = frames();
            if (now == last && now.size() == records.size())
                break;
            last = now;
        }
        return control;
    }

    ThemeFixture files;
    QWidget window;
    ComponentSegmented* control = new ComponentSegmented(&window);
    Recorder recorder;
};

TEST_F(Segmented, SegmentGeometryComesFromTheFirstRecord)
{
    struct Case {
        const char* label;
        QList<ComponentSize> sizes;
        qreal padding, width, radius;
        QList<qreal> xs;
    } cases[] = {
        {"three M", {ComponentSize::m, ComponentSize::m, ComponentSize::m}, 2, 296.0 / 3 - 4.0 / 3, 6,
         {2, 2 + 292.0 / 3 + 2, 2 + 2 * (292.0 / 3 + 2)}},
        {"S first, M after", {ComponentSize::s, ComponentSize::m, ComponentSize::m}, 3, (300 - 6 - 6) / 3.0, 4,
         {3, 3 + 96 + 3, 3 + 2 * 99}},
        {"one L", {ComponentSize::l}, 2, 296, 4, {2}},
    };
    for (const Case& c : cases) {
        QList<std::shared_ptr<ComponentSegmentedProperty>> records;
        for (ComponentSize size : c.sizes)
            records << segment(size, records.isEmpty(), QString("Tab"));
        build(records);
        const QList<ComponentSegmentedItem*> items = control->items();
        ASSERT_EQ(items.size(), c.sizes.size()) << c.label;
        for (int i = 0; i < int(items.size()); ++i) {
            EXPECT_NEAR(items[i]->segmentFrame.x(), c.xs[i], 0.01) << c.label << i;
            EXPECT_NEAR(items[i]->segmentFrame.y(), c.padding, 0.01) << c.label;
            EXPECT_NEAR(items[i]->segmentFrame.width(), c.width, 0.01) << c.label;
            EXPECT_NEAR(items[i]->segmentFrame.height(), 28 - 2 * c.padding, 0.01) << c.label;
            EXPECT_EQ(items[i]->tagIndex(), i);
        }
        EXPECT_EQ(control->contendBox->cornerRadius, c.radius) << c.label;
    }
    EXPECT_NEAR(control->items()[0]->segmentFrame.width(), 296, 0.01);
}

TEST_F(Segmented, ThreeSegmentsIn300SitAtTheFixedPlaces)
{
    build({segment(ComponentSize::m, true, QString("A")), segment(ComponentSize::m, false, QString("B")),
           segment(ComponentSize::m, false, QString("C"))});
    const QList<ComponentSegmentedItem*> items = control->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_NEAR(items[0]->segmentFrame.x(), 2, 0.005);
    EXPECT_NEAR(items[1]->segmentFrame.x(), 101.33, 0.005);
    EXPECT_NEAR(items[2]->segmentFrame.x(), 200.67, 0.005);
    EXPECT_NEAR(items[0]->segmentFrame.width(), 97.33, 0.005);
}

TEST_F(Segmented, AnEmptyListKeepsTheSegmentsAndPaintsTheBox)
{
    build({segment(ComponentSize::m, true, QString("A")), segment(ComponentSize::m, false, QString("B"))});
    control->contendBox->fillColor = Qt::transparent;
    control->updateItemProperty({});
    const QString expected = rgbaText(ComponentLibrary::shared()->getComponentColorFromKey("colorBg/layout-high"));
    QElapsedTimer waited;
    waited.start();
    do
        QTest::qWait(10);
    while (waited.elapsed() < 2000 && rgbaText(control->contendBox->fillColor) != expected);
    EXPECT_EQ(control->items().size(), 2);
    EXPECT_EQ(rgbaText(control->contendBox->fillColor), expected);
}

TEST_F(Segmented, AssigningTheListAloneBuildsNothing)
{
    build({segment(ComponentSize::m, true, QString("A"))});
    control->propertyArr = {segment(ComponentSize::m, true, QString("A")), segment(ComponentSize::m, false, QString("B"))};
    QTest::qWait(30);
    EXPECT_EQ(control->items().size(), 1);
}

TEST_F(Segmented, EachClickActivatesOneAndTellsTheDelegateOnce)
{
    const auto a = segment(ComponentSize::m, true, QString("A"));
    const auto b = segment(ComponentSize::m, false, QString("B"));
    const auto c = segment(ComponentSize::m, false, QString("C"));
    build({a, b, c});
    const QList<ComponentSegmentedItem*> items = control->items();
    click(items[2]);
    EXPECT_EQ(recorder.chosen, QList<int>({2}));
    EXPECT_TRUE(c->active);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(b->active);
    click(items[2]);
    EXPECT_EQ(recorder.chosen, QList<int>({2, 2}));
    // Released outside the segment it was pressed on: still its choice.
    press(items[0]);
    release(items[0], QPoint(items[0]->width() + 40, 5));
    EXPECT_EQ(recorder.chosen, QList<int>({2, 2, 0}));
    EXPECT_TRUE(a->active);
    EXPECT_FALSE(c->active);
    drainEvents();
    const QColor spotlight = ComponentLibrary::shared()->getComponentColorFromKey("colorBg/layout-spotlight");
    EXPECT_EQ(rgbaText(items[0]->contendBox->fillColor), rgbaText(spotlight));
    EXPECT_EQ(items[2]->contendBox->fillColor.alpha(), 0);
}

TEST_F(Segmented, ToolTipsOnlyWhereTheRecordHasOne)
{
    build({segment(ComponentSize::m, true, QString("A"), QString("Thumbnails")), segment(ComponentSize::m, false, QString("B"))});
    const QList<ComponentSegmentedItem*> items = control->items();
    EXPECT_EQ(items[0]->toolTip(), std::optional<QString>("Thumbnails"));
    EXPECT_FALSE(items[1]->toolTip().has_value());
}

TEST_F(Segmented, ItemCentresIconAndTitle)
{
    struct Case {
        const char* label;
        ComponentSize size;
        bool withIcon, activeIconOnly;
        std::optional<QString> title;
        bool iconShown, titleShown;
        qreal iconWidth;
    } cases[] = {
        {"icon and title", ComponentSize::m, true, false, QString("Pages"), true, true, 16},
        {"icon and empty title", ComponentSize::l, true, false, QString(), true, true, 20},
        {"icon only", ComponentSize::s, true, false, std::nullopt, true, false, 16},
        {"active icon only", ComponentSize::m, false, true, std::nullopt, false, false, 16},
        {"title only", ComponentSize::m, false, false, QString("Pages"), false, true, 16},
    };
    for (const Case& c : cases) {
        QWidget host;
        auto* item = new ComponentSegmentedItem(&host);
        item->resize(100, 24);
        auto record = std::make_shared<ComponentSegmentedProperty>(
            c.size, true, c.withIcon ? std::optional<QImage>(icon()) : std::nullopt,
            c.activeIconOnly ? std::optional<QImage>(icon()) : std::nullopt, c.title, std::nullopt);
        item->setProperties(record);
        host.show();
        EXPECT_EQ(item->iconImage->isVisible(), c.iconShown) << c.label;
        EXPECT_EQ(item->infoLabel->isVisible(), c.titleShown) << c.label;
        EXPECT_EQ(item->iconWidthConst, c.iconWidth) << c.label;
        const qreal label = item->infoLabel->width();
        if (c.iconShown && c.titleShown) {
            EXPECT_NEAR(item->imageLeftConst, (100 - (c.iconWidth + label + 4)) / 2, 0.01) << c.label;
            EXPECT_NEAR(item->labelLeftConst, item->imageLeftConst + c.iconWidth + 4, 0.01) << c.label;
        } else if (c.iconShown) {
            EXPECT_NEAR(item->imageLeftConst, (100 - c.iconWidth) / 2, 0.01) << c.label;
        } else if (c.titleShown) {
            EXPECT_NEAR(item->labelLeftConst, (100 - label) / 2, 0.01) << c.label;
        }
        // A new width re-centres.
        item->resize(200, 24);
        if (c.titleShown && !c.iconShown) {
            EXPECT_NEAR(item->labelLeftConst, (200 - label) / 2, 0.01) << c.label;
        }
    }
}

}  // namespace
