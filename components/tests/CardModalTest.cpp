/*
 * These tests check the size, columns, icon and buttons of a notification card and a modal dialog,
 * and how the modal is shown as a sheet on a window. The CardModal fixture loads a full theme
 * before each case. Layout cases hand a record to the widget, then compare the resolved
 * propertyInfo and the widget's label positions with text measured separately through the theme's
 * font. The sheet case needs a visible parent window and a running event loop, and follows the
 * sheet through a document that names the same window.
 */
#include "FeedbackTestSupport.h"

#include "feedback/ComponentModal.h"
#include "feedback/ComponentNotification.h"
#include "platform/Document.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

using namespace feedback;
using Kind = ComponentMessageType;

namespace {

class CardModal : public ::testing::Test {
protected:
    void SetUp() override { files.load(fullTheme()); }
    ThemeFixture files;
};

const QString kLongText = "The document was changed by another program while it was open here. Reload it to "
                          "see those changes, or keep working on this copy and save it under a new name.";

// No pixel is filled in, because the cases look at the size only: 24 tells this picture from the
// library's smaller kind icon.
QImage picture() { return QImage(24, 24, QImage::Format_ARGB32); }

// The card is 360 wide with margins of 16. The title starts at 52 and gets 360 - 52 - 16 = 292
// when an icon is shown, or starts at 16 and gets 328. The text column follows another rule: it
// narrows to 292 only if the record carries a picture, not when just a kind icon is shown. The
// height is the measured text plus a fixed 108.
TEST_F(CardModal, CardSizeIconAndTitleColumn)
{
    struct Case {
        Kind kind;
        bool image;
        bool iconShown;
        qreal titleLeft, titleWidth, measuredAt;
    } cases[] = {
        {Kind::info, true, true, 52, 292, 292},   // the kind icon, the record's picture ignored
        {Kind::info, false, true, 52, 292, 328},  // the text column still 328: laid out at that width
        {Kind::text, false, false, 16, 328, 328},
        {Kind::text, true, true, 52, 292, 292},
        {Kind::progress, false, false, 16, 328, 328},
        {Kind::error, false, true, 52, 292, 328},
    };
    for (const Case& c : cases) {
        ComponentNotification card;
        card.setProperties(std::make_shared<ComponentNotificationProperty>(
            c.kind, c.image ? std::optional<QImage>(picture()) : std::nullopt, "Reload?", kLongText, nullptr,
            nullptr));
        const NotificationPropertyInfo& info = *card.properties()->propertyInfo;
        // The text is measured apart from the card, at the width the case expects, so a card that
        // wrapped at the wrong width would give a different height wherever the line count
        // changes.
        const qreal text = measured(kLongText, "mac/body-s-regular", c.measuredAt).height();
        EXPECT_EQ(info.viewWidth, 360);
        EXPECT_DOUBLE_EQ(info.viewHeight, text + 108) << int(c.kind) << c.image;
        EXPECT_EQ(card.iconImage->isVisibleTo(&card), c.iconShown) << int(c.kind);
        if (c.kind == Kind::info) {
            EXPECT_NE(card.iconImage->image()->size(), QSize(24, 24));  // the library's 16-point icon
        }
        EXPECT_EQ(card.titleLabelLeftConst, c.titleLeft);
        EXPECT_EQ(card.titleLabelWidthConst, c.titleWidth);
        // The text is laid out at the width it was measured at, inside the card's margins.
        card.resize(360, qCeil(info.viewHeight));
        const QRect textFrame = card.subTitleLabel->geometry();
        EXPECT_EQ(textFrame.width(), c.measuredAt);
        EXPECT_GE(textFrame.height(), text);
        // Both text widths end at 360 - 16 = 344, so the 292 column starts at 52 and the 328 one
        // at 16.
        EXPECT_EQ(textFrame.right() + 1, 344);
        EXPECT_LE(textFrame.bottom() + 1 + 64, card.height());
        EXPECT_EQ(info.color_nor, kPopup);
        EXPECT_EQ(info.cornerRadius, 8);
        EXPECT_EQ(*info.subTextColor, kText1);
    }
}

// The title counts as a single line whatever its length, so 300 characters add no height; the text
// wraps and does.
TEST_F(CardModal, CardTextGrowsTheHeightAndTheTitleDoesNot)
{
    auto height = [](const QString& title, const QString& text) {
        ComponentNotification card;
        card.setProperties(std::make_shared<ComponentNotificationProperty>(Kind::text, std::nullopt, title, text,
                                                                           nullptr, nullptr));
        return card.properties()->propertyInfo->viewHeight;
    };
    const qreal one = height("Short", "One line");
    EXPECT_EQ(height(QString(300, 'x'), "One line"), one);
    EXPECT_GT(height("Short", kLongText), one);
}

TEST_F(CardModal, CardButtonsAndMissingTokens)
{
    ComponentNotification card;
    auto first = std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::s,
                                                           ComponentState::normal, false, false, false, false,
                                                           QString("Reload"), std::nullopt, false, "reload");
    card.setProperties(std::make_shared<ComponentNotificationProperty>(Kind::warning, std::nullopt, "T", "x", first,
                                                                       nullptr));
    EXPECT_TRUE(card.firstButton->isVisibleTo(&card));
    // The card uses the very record it was given instead of a copy, so later changes to that
    // record reach its button. A null record hides the button, while the close button is there
    // without being asked for.
    EXPECT_EQ(card.firstButton->properties(), first);
    EXPECT_FALSE(card.secondButton->isVisibleTo(&card));
    EXPECT_TRUE(card.closeButton->isVisibleTo(&card));
    EXPECT_EQ(card.closeButton->properties()->type, componentButtonType::textGray);
    EXPECT_TRUE(card.closeButton->properties()->onlyIcon);
    ASSERT_TRUE(card.shadowInfo());

    ThemeFixture::reset();
    // The second card is created after the theme has been replaced, so it resolves everything from
    // one that lacks the popup colour, the m radius and both fonts.
    files.load(themeOf(without(colours(), {"colorBg/popup"}), without(sizes(), {"radius/m"}),
                       without(fonts(), {"mac/body-s-regular", "mac/body-m-medium"})));
    ComponentNotification bare;
    bare.setProperties(std::make_shared<ComponentNotificationProperty>(Kind::text, std::nullopt, "T", kLongText,
                                                                       nullptr, nullptr));
    const NotificationPropertyInfo& info = *bare.properties()->propertyInfo;
    EXPECT_EQ(info.color_nor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(info.cornerRadius, 0);
    // The text font stays unset instead of getting a default. The height and the label must then
    // fall back to the same system font at 13, or the text would not fit the height computed for
    // it.
    EXPECT_FALSE(info.subTextFont);
    EXPECT_EQ(info.textFont, ComponentPropertyInfo().textFont);
    const QFont fallback = ComponentPropertyInfo::systemFont(13);
    EXPECT_DOUBLE_EQ(info.viewHeight, ComponentLibrary::sizeOfString(kLongText, fallback, 328, 0, 0).height() + 108);
    EXPECT_EQ(bare.subTitleLabel->textFont, ComponentPropertyInfo::systemFont(13));
}

// The modal is 480 wide and its content ends at 448, so a column starting at 52 is 396 wide and
// one starting at 16 is 432. As with the card, a picture narrows the text as well, while a kind
// icon narrows the title alone. The fixed part of the height is 124.
TEST_F(CardModal, ModalSizeIconAndConfirmStyle)
{
    struct Case {
        Kind kind;
        bool image;
        bool iconShown;
        qreal titleLeft, titleWidth, measuredAt;
        componentButtonType confirm;
    } cases[] = {
        {Kind::info, true, true, 52, 396, 396, componentButtonType::primary},
        {Kind::warning, false, true, 52, 396, 432, componentButtonType::primary},
        {Kind::error, false, true, 52, 396, 432, componentButtonType::danger},
        {Kind::success, false, true, 52, 396, 432, componentButtonType::primary},  // back from danger
        {Kind::text, false, false, 16, 432, 432, componentButtonType::primary},
        {Kind::progress, true, true, 52, 396, 396, componentButtonType::primary},
    };
    // One modal goes through all the cases on purpose: the order of error and then success proves
    // that the confirm button returns from danger to primary.
    ComponentModal modal;
    EXPECT_EQ(modal.cancelButtonProperty->buttonText, "Cancel");
    EXPECT_EQ(modal.cancelButtonProperty->type, componentButtonType::default_);
    EXPECT_EQ(modal.confirmButtonProperty->buttonText, "OK");
    EXPECT_EQ(modal.confirmButtonProperty->size, ComponentSize::s);
    for (const Case& c : cases) {
        // A null parent still configures and sizes the sheet window, which lets the layout be
        // checked without anything on screen.
        modal.show(std::make_shared<ComponentModalProperty>(
                       c.kind, c.image ? std::optional<QImage>(picture()) : std::nullopt, "Delete page?", kLongText),
                   nullptr);
        const NotificationPropertyInfo& info = *modal.properties()->propertyInfo;
        const qreal text = measured(kLongText, "mac/body-s-regular", c.measuredAt).height();
        EXPECT_EQ(info.viewWidth, 480);
        EXPECT_DOUBLE_EQ(info.viewHeight, text + 124) << int(c.kind);
        EXPECT_EQ(modal.iconImage->isVisibleTo(&modal), c.iconShown) << int(c.kind);
        EXPECT_EQ(modal.titleLabelLeftConst, c.titleLeft) << int(c.kind);
        EXPECT_EQ(modal.titleLabelWidthConst, c.titleWidth) << int(c.kind);
        EXPECT_EQ(modal.confirmButtonProperty->type, c.confirm) << int(c.kind);
        EXPECT_EQ(modal.confirmButtonWidthConst, modal.confirmButtonProperty->propertyInfo->viewWidth);
        EXPECT_EQ(modal.subTitleLabel->width(), c.measuredAt);
        EXPECT_GE(modal.subTitleLabel->height(), text);
        EXPECT_EQ(modal.subTitleLabel->geometry().right() + 1, 448);
        EXPECT_EQ(modal.sheetWindow()->size(), QSize(480, qCeil(info.viewHeight)));
        // Without a parent window nothing shows.
        EXPECT_FALSE(modal.sheetWindow()->isVisible());
        EXPECT_FALSE(modal.isSheetShown());
    }
}

// The modal is never given this document. The window is the link between them: the document names
// it as the place for its sheets, and the modal is shown on the same one.
class SheetDocument : public orlo::Document {
public:
    explicit SheetDocument(QWidget* window) : m_window(window) {}
    const void* windowForSheet() const override { return m_window; }

private:
    QWidget* m_window;
};

TEST_F(CardModal, ModalComesUpAsASheetWhileTheEventLoopRuns)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto document = std::make_shared<SheetDocument>(&window);
    ComponentModal modal;
    bool ticked = false;
    // The timer can fire only if events are processed, so a tick while the sheet is up shows that
    // show() returned instead of blocking.
    QTimer::singleShot(20, [&] { ticked = true; });
    modal.show(std::make_shared<ComponentModalProperty>(Kind::warning, std::nullopt, "Replace?", "It exists."),
               &window);
    EXPECT_TRUE(document->hasSheet());
    EXPECT_TRUE(modal.sheetWindow()->isVisible());
    EXPECT_EQ(modal.sheetWindow()->windowModality(), Qt::WindowModal);
    // Modal to the parent's window only: the window it blocks is its transient parent.
    ASSERT_TRUE(modal.sheetWindow()->windowHandle());
    EXPECT_EQ(modal.sheetWindow()->windowHandle()->transientParent(), window.windowHandle());
    EXPECT_TRUE(waitUntil([&] { return ticked; }, 1000));
    runFor(150);  // past the refit
    EXPECT_EQ(modal.geometry(), modal.sheetWindow()->rect());

    drainEvents();
    // Confirm leaves the sheet up, and closing it is left to the caller; Cancel ends it. The click
    // handlers are called directly, so no mouse position or focus is involved.
    modal.confirmButton->contendButtonClick(modal.confirmButton->contendButton);
    EXPECT_TRUE(document->hasSheet());
    modal.cancelButton->contendButtonClick(modal.cancelButton->contendButton);
    EXPECT_FALSE(document->hasSheet());
    EXPECT_FALSE(modal.sheetWindow()->isVisible());

    // Escape and the window manager's close end it as Cancel does; showing again counts once.
    for (int way = 0; way < 2; ++way) {
        modal.show(modal.properties(), &window);
        // The second show must not open a second sheet, otherwise the single close below would
        // leave the document with one.
        modal.show(modal.properties(), &window);
        EXPECT_TRUE(document->hasSheet());
        if (way == 0) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so the event may live on the
            // stack and the result can be checked right after.
            QCoreApplication::sendEvent(modal.sheetWindow(), &escape);
        } else {
            modal.sheetWindow()->close();
        }
        EXPECT_FALSE(document->hasSheet()) << way;
    }
    // A modal destroyed while shown ends its sheet.
    {
        // Leaving the block runs the destructor, and the sheet has to be gone by then, as no
        // events are drained before the last check.
        ComponentModal other;
        other.show(modal.properties(), &window);
        EXPECT_TRUE(document->hasSheet());
    }
    EXPECT_FALSE(document->hasSheet());
}

}  // namespace
