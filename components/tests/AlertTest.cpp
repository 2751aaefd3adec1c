/*
 * Checks the message alert: its colours per kind, the positions and height it works out, the
 * reports to its delegate, and its placement in a host widget. Most tests build a record with one
 * helper, hand it to an alert, and read the results from the alert's layout values and from the
 * style inside the record. Vertical layout values count upward from the bottom edge for the title,
 * subtitle and icon, while widget positions count down from the top, so the layout test converts
 * between the two. Showing in a host is deferred, and that test must let events run before it
 * looks at the geometry.
 */
#include "FeedbackTestSupport.h"

#include "feedback/ComponentAlert.h"

using namespace feedback;
using Kind = ComponentMessageType;

namespace {

class Alert : public ::testing::Test {
protected:
    void SetUp() override { files.load(fullTheme()); }
    ThemeFixture files;
};

// The presence of the close image decides whether the alert has a close button; the helper passes
// a small one or none. The title, detail and cancel texts are optional in the same way, and a
// cancel text is what gives the alert two buttons.
std::shared_ptr<ComponentAlertProperty> alertRecord(Kind kind, std::optional<QString> title,
                                                    std::optional<QString> subTitle,
                                                    std::optional<QString> detail, std::optional<QString> cancel,
                                                    bool close = true, bool banner = true)
{
    return std::make_shared<ComponentAlertProperty>(
        kind, banner, std::move(title), std::move(subTitle), std::nullopt, 16, std::move(detail), std::move(cancel),
        close ? std::optional<QImage>(QImage(4, 4, QImage::Format_ARGB32)) : std::nullopt);
}

// Info, text and progress share one set of colours, while success, warning and error have their
// own. A banner gets a border of 1 and a radius of 4; otherwise both are 0 and a separator line is
// shown instead.
TEST_F(Alert, ColoursBorderAndWidthPerKind)
{
    struct Case {
        Kind kind;
        bool banner;
        QColor fill, border, line;
    } cases[] = {
        {Kind::info, true, QColor(1, 1, 1), QColor(1, 1, 2), QColor(1, 1, 3)},
        {Kind::text, false, QColor(1, 1, 1), QColor(1, 1, 2), QColor(1, 1, 3)},
        {Kind::progress, true, QColor(1, 1, 1), QColor(1, 1, 2), QColor(1, 1, 3)},
        {Kind::success, true, QColor(2, 2, 1), QColor(2, 2, 2), QColor(2, 2, 3)},
        {Kind::warning, false, QColor(3, 3, 1), QColor(3, 3, 2), QColor(3, 3, 3)},
        {Kind::error, true, QColor(4, 4, 1), QColor(4, 4, 2), QColor(4, 4, 3)},
    };
    for (const Case& c : cases) {
        ComponentAlert alert;
        alert.setProperties(alertRecord(c.kind, QString("Title"), QString("Something happened"), QString("View"),
                                        std::nullopt, true, c.banner));
        const AlertPropertyInfo& info = *alert.properties()->propertyInfo;
        EXPECT_EQ(info.color_nor, c.fill) << int(c.kind);
        EXPECT_EQ(info.borderColor_nor, c.border) << int(c.kind);
        EXPECT_EQ(*info.lineBorderColor, c.line) << int(c.kind);
        EXPECT_EQ(info.borderWidth, c.banner ? 1 : 0);
        EXPECT_EQ(info.cornerRadius, c.banner ? 4 : 0);
        EXPECT_EQ(alert.sepLineView->isVisibleTo(&alert), !c.banner);
        EXPECT_EQ(info.textColor, kText1);
        EXPECT_EQ(info.subTextFont.styleName(), "Regular");
        // The message width, measured with a limit of 500, plus 76: a text measuring 120 asks for
        // 196. Only the error kind reports this width; the others leave it at 0.
        const qreal width = measured("Something happened", "mac/body-s-regular", 500).width() + 76;
        EXPECT_EQ(info.viewWidth, c.kind == Kind::error ? width : 0) << int(c.kind);
        // The kind icon, unless the record brings its own.
        EXPECT_EQ(alert.iconImage->image().has_value(), c.kind != Kind::text && c.kind != Kind::progress);
    }
    // A record icon replaces the kind icon.
    ComponentAlert alert;
    auto record = alertRecord(Kind::info, std::nullopt, QString("x"), std::nullopt, std::nullopt);
    record->iconImage = QImage(3, 5, QImage::Format_ARGB32);
    alert.setProperties(record);
    EXPECT_EQ(alert.iconImage->image()->size(), QSize(3, 5));
}

// The radius is 4 when the theme has no such size and also when the entry is a string rather than
// a number; a numeric 7 is used as it is. The same themes lack two colours, which must come out as
// the clear colour.
TEST_F(Alert, BannerRadiusFallsBackToFour)
{
    struct Case {
        QJsonArray sizeTokens;
        qreal radius;
    } cases[] = {
        {without(sizes(), {"radius/xs"}), 4},
        {[] {
             QJsonArray a = without(sizes(), {"radius/xs"});
             a.append(theme::value("radius/xs", 7));
             return a;
         }(), 7},
        {[] {
             QJsonArray a = without(sizes(), {"radius/xs"});
             a.append(theme::value("radius/xs", "big", "string"));
             return a;
         }(), 4},
    };
    for (const Case& c : cases) {
        // SetUp has already loaded the full theme and each case loads another, so each one starts
        // with a reset.
        ThemeFixture::reset();
        files.load(themeOf(without(colours(), {"colorAlert/bg-info", "colorText/1"}), c.sizeTokens, fonts()));
        ComponentAlert alert;
        alert.setProperties(alertRecord(Kind::info, std::nullopt, QString("x"), std::nullopt, std::nullopt));
        const AlertPropertyInfo& info = *alert.properties()->propertyInfo;
        EXPECT_EQ(info.cornerRadius, c.radius);
        EXPECT_EQ(info.color_nor, ComponentPropertyInfo::clearColor());
        EXPECT_EQ(info.textColor, ComponentPropertyInfo::clearColor());
    }
}

// Recomputes the layout by hand for alerts with one or two buttons, with and without a title and a
// close button, and compares it with the alert's values. The height the alert asks for is
// collected in m along the way, as the largest of what the buttons and the text need.
TEST_F(Alert, NeededHeightAndLayoutConstants)
{
    const qreal W = 480, H = 80;
    const QString body = "The file was saved in a newer format";
    const qreal th = std::ceil(measured("Title", "mac/body-m-medium", 0).height());
    struct Case {
        const char* name;
        std::optional<QString> title, detail, cancel;
        QString subTitle;
        bool close;
        qreal width;
        bool subtitleShown;
    } cases[] = {
        {"one button", QString("Title"), QString("View"), std::nullopt, body, true, W, true},
        {"one button, no close", QString("Title"), QString("View"), std::nullopt, body, false, W, true},
        {"two buttons", QString("Title"), QString("Upgrade"), QString("Later"), body, true, W, true},
        {"two buttons, no close", QString("Title"), QString("Upgrade"), QString("Later"), body, false, W, true},
        {"no title", std::nullopt, QString("View"), std::nullopt, body, true, W, true},
        {"no title, short subtitle", std::nullopt, QString("View"), std::nullopt, "Hi", true, W, false},
        {"no title, no room", std::nullopt, QString("View"), std::nullopt, body, true, 100, false},
        {"no detail text", QString("Title"), std::nullopt, std::nullopt, body, true, W, true},
    };
    for (const Case& c : cases) {
        ComponentAlert alert;
        alert.resize(int(c.width), int(H));
        alert.setProperties(alertRecord(Kind::warning, c.title, c.subTitle, c.detail, c.cancel, c.close));
        const bool two = c.cancel.has_value();
        // The detail button is 28 high when alone and 20 when it shares the space with a cancel
        // button.
        const qreal hd = two ? 20 : 28;
        // Room kept at the right edge: 44 when there is a close button, otherwise 12.
        const qreal r = c.close ? 44 : 12;
        // The buttons' own resolved widths.
        const qreal wd = alert.detailButton->properties()->propertyInfo->viewWidth;
        EXPECT_EQ(alert.detailButton->properties()->propertyInfo->viewHeight, hd);
        EXPECT_EQ(alert.detailButton->properties()->type,
                  two ? componentButtonType::primary : componentButtonType::textPrimary)
            << c.name;
        EXPECT_EQ(alert.closeButton->isVisibleTo(&alert), c.close) << c.name;
        qreal m;
        if (two) {
            const qreal wc = alert.cancelButton->properties()->propertyInfo->viewWidth;
            // The two texts must differ in width, or taking the larger one below would prove
            // nothing.
            EXPECT_NE(wc, wd);
            const qreal w = qMax(wd, wc);
            // Two buttons of 20 with a gap of 8 make 48. In a height of 80 the stack starts at (80
            // - 48) / 2 = 16, and the lower button at 16 + 20 + 8 = 44.
            const qreal t = 20 + 20 + 8;
            EXPECT_EQ(alert.detailWidthConst, w) << c.name;
            EXPECT_EQ(alert.cancelWidthConst, w) << c.name;
            EXPECT_EQ(alert.detailRightConst, 44) << c.name;
            // The cancel offset depends on the close button through r, while the detail offset
            // above stays 44 either way. With a button width of 70 in 480 this is 366 with a close
            // button and 398 without.
            EXPECT_EQ(alert.cancelRightConst, c.width - r - w) << c.name;
            EXPECT_EQ(alert.cancelTopConst, (H - t) / 2) << c.name;
            EXPECT_EQ(alert.detailTopConst, (H - t) / 2 + 20 + 8) << c.name;
            EXPECT_EQ(alert.closeTopConst, 16);
            EXPECT_EQ(alert.closeRightConst, 16);
            EXPECT_EQ(alert.cancelButton->properties()->type, componentButtonType::secondary);
            // The cancel button sits above the detail button on screen.
            EXPECT_LT(alert.cancelButton->y(), alert.detailButton->y()) << c.name;
            // The stack and 32 of padding: 48 + 32 = 80.
            m = t + 32;
        } else {
            EXPECT_EQ(alert.detailWidthConst, wd) << c.name;
            EXPECT_EQ(alert.detailRightConst, r) << c.name;
            // Centred in the height: 40 - 14 = 26. The close button is centred in the same way, at
            // 40 - 12 = 28.
            EXPECT_EQ(alert.detailTopConst, H / 2 - hd / 2) << c.name;
            EXPECT_EQ(alert.closeTopConst, H / 2 - 12);
            EXPECT_EQ(alert.closeRightConst, 12);
            EXPECT_FALSE(alert.cancelButton->isVisibleTo(&alert));
            m = hd + 8;
        }
        // Room for the subtitle between the 36 on the left and the button with 44 on its right. A
        // button 60 wide in 480 leaves 340. The 44 is taken off even without a close button. With
        // no detail text, only the 36 is taken off.
        const qreal a = c.width - 36 - alert.detailWidthConst - 44;
        const QSizeF sub = measured(c.subTitle, "mac/body-s-regular", c.detail ? a : c.width - 36);
        EXPECT_EQ(alert.subTitleLabelWidthConst, sub.width()) << c.name;
        EXPECT_EQ(alert.subTitleLabelLeftConst, 36) << c.name;
        // Two rows expect the subtitle to be hidden, both without a title: the two-letter text,
        // and the alert only 100 wide, where at most 20 would be left even before the button is
        // subtracted.
        EXPECT_EQ(alert.subTitleLabel->isVisibleTo(&alert), c.subtitleShown) << c.name;
        if (c.title) {
            // The text block is the title, a gap of 4, the subtitle and 12 more. A title of 17 and
            // a subtitle of 16 make 49.
            const qreal k = th + 4 + sub.height() + 12;
            EXPECT_EQ(alert.titleLabelLeftConst, 36);
            // Counted from the bottom. For a block of 49 in 80 this is 64.5 - 17 = 47.5, which
            // puts the title's top at 80 - 47.5 - 17 = 15.5 on screen, the (H - k) / 2 checked
            // below.
            EXPECT_EQ(alert.titleLabelBottomConst, (H + k) / 2 - th) << c.name;
            EXPECT_EQ(alert.iconImageLeftConst, 16);
            EXPECT_EQ(alert.iconImageBottomConst, (H + k) / 2 - 16 - 2) << c.name;
            // The title on top of the block, the subtitle 4 points below it (y down on screen).
            EXPECT_EQ(alert.titleLabel->y(), qRound((H - k) / 2)) << c.name;
            EXPECT_NEAR(alert.subTitleLabel->y(), alert.titleLabel->y() + th + 4, 1) << c.name;
            // The taller need wins: a block of 49 asks for 81, more than the 36 of one button or
            // the 80 of two.
            m = qMax(m, k + 32);
        } else {
            EXPECT_EQ(alert.iconImageLeftConst, 12);
            // The bottom offset is 12 until the subtitle gets higher than 56; beyond that it is
            // centred and the offset shrinks. At 60 it would be 40 - 30 = 10.
            EXPECT_EQ(alert.subTitleLabelBottomConst, qMin<qreal>(12, H / 2 - sub.height() / 2));
            // A hidden subtitle adds nothing to the height, which then stays at what the button
            // needs.
            if (c.subtitleShown)
                m = qMax(m, sub.height() + 24);
        }
        EXPECT_DOUBLE_EQ(alert.properties()->propertyInfo->viewHeight, m) << c.name;
    }
}

// One alert is used for both records, because hiding must not outlive the record that caused it:
// the second one has to bring the subtitle back with its new text.
TEST_F(Alert, ASubtitleHiddenForWantOfRoomShowsWithTheNextRecord)
{
    ComponentAlert alert;
    alert.resize(480, 60);
    alert.setProperties(alertRecord(Kind::info, std::nullopt, QString("Hi"), QString("View"), std::nullopt));
    EXPECT_FALSE(alert.subTitleLabel->isVisibleTo(&alert));
    alert.setProperties(alertRecord(Kind::info, QString("Title"), QString("A longer message text"), QString("View"),
                                    std::nullopt));
    EXPECT_TRUE(alert.subTitleLabel->isVisibleTo(&alert));
    EXPECT_EQ(alert.subTitleLabel->text, "A longer message text");
}

// Keeps the reports in the order they arrive. It is a QObject as well as a delegate, so the alert
// can notice when it is destroyed.
class Recorder : public QObject, public ComponentAlertDelegate {
public:
    std::vector<int> indices;
    int closes = 0;
    void componentAlertDidButtonClick(ComponentAlert*, int index) override { indices.push_back(index); }
    void componentAlertDidCloseButtonClick(ComponentAlert*) override { ++closes; }
};

// The detail button reports 1 and the cancel button 0, while the close button has a report of its
// own.
TEST_F(Alert, ButtonsReportTheirIndexToALiveDelegate)
{
    ComponentAlert alert;
    alert.setProperties(alertRecord(Kind::info, QString("T"), QString("Body"), QString("Detail"), QString("Cancel")));
    auto recorder = std::make_unique<Recorder>();
    alert.delegate = recorder.get();
    drainEvents();
    alert.detailButton->contendButtonClick(alert.detailButton->contendButton);
    alert.cancelButton->contendButtonClick(alert.cancelButton->contendButton);
    alert.closeButton->contendButtonClick(alert.closeButton->contendButton);
    // A null button matches neither of the two, so it must add no index.
    alert.buttonClicked(nullptr);
    EXPECT_EQ(recorder->indices, (std::vector<int>{1, 0}));
    EXPECT_EQ(recorder->closes, 1);
    // The alert stays where it is.
    recorder.reset();
    // With the delegate destroyed, a press must be harmless and the alert's reference must read as
    // empty.
    alert.detailButton->contendButtonClick(alert.detailButton->contendButton);
    EXPECT_FALSE(alert.delegate);
}

TEST_F(Alert, ShownAcrossTheTopOfItsHostWithoutARelayoutLoop)
{
    QWidget host;
    host.resize(600, 400);
    host.show();
    ComponentAlert alert;
    alert.resize(600, 80);
    alert.setProperties(alertRecord(Kind::success, QString("Saved"), QString("All pages were saved."),
                                    QString("Open"), std::nullopt));
    // Read before the alert is shown: the height it gets in the host must be this one, rounded up
    // to whole pixels.
    const qreal needed = alert.properties()->propertyInfo->viewHeight;
    alert.showInView(&host);
    EXPECT_EQ(alert.parentWidget(), nullptr);  // placed in a later pass
    drainEvents();
    EXPECT_EQ(alert.parentWidget(), &host);
    EXPECT_EQ(alert.geometry(), QRect(0, 0, 600, qCeil(needed)));
    // Gives any repeated layout time to happen before the button's place is taken as settled.
    runFor(200);
    const QRect settled = alert.detailButton->geometry();
    host.resize(700, 400);
    drainEvents();
    EXPECT_EQ(alert.width(), 700);
    // The host grew by 100, so the button must have moved right by exactly that much, with its
    // size and its height in the alert unchanged.
    EXPECT_EQ(alert.detailButton->geometry().translated(-100, 0), settled);
    alert.showInView(nullptr);
    // The alert is a local object, so it is taken out of the host again and the host is left with
    // no claim on it.
    alert.setParent(nullptr);
}

}  // namespace
