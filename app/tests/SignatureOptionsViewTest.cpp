// The option cards of the digital-ID screens: a click on a card runs its action, the owner's
// choice shows as a ticked radio and the selected fill, hovering only redraws, and a card
// without its details button leaves no gap.

#include "stamps/ZQNSignatureConfigureOptionsView.h"
#include "widgets/ZQHoverViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace signatureoptionstest {

QColor optionToken(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

bool ticked(const ZQNSignatureConfigureOptionsView& card)
{
    return card.radioButton->properties()->checkboxType == componentCheckboxType::selected;
}

// A page of two cards whose owner keeps one chosen, as the digital-ID screens do.
struct TwoCards {
    QWidget page;
    ZQNSignatureConfigureOptionsView* first = nullptr;
    ZQNSignatureConfigureOptionsView* second = nullptr;
    TwoCards()
    {
        auto* column = new QVBoxLayout(&page);
        first = BaseXibView::create<ZQNSignatureConfigureOptionsView>(&page);
        second = BaseXibView::create<ZQNSignatureConfigureOptionsView>(&page);
        first->titleLabel->setText(QStringLiteral("Use a Digital ID from a File"));
        second->titleLabel->setText(QStringLiteral("Create a New Digital ID"));
        for (auto* card : {first, second}) {
            card->setMinimumSize(360, 64);
            column->addWidget(card);
            card->mouseDownAction = [this, card] { choose(card); };
        }
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void choose(ZQNSignatureConfigureOptionsView* chosen)
    {
        for (auto* card : {first, second}) {
            card->state = card == chosen ? ComponentState::pressed : ComponentState::normal;
            card->reloadData();
        }
    }
};

}  // namespace signatureoptionstest

using namespace signatureoptionstest;

TEST(SignatureOptionsViewTest, AClickedCardIsChosenAndTheOtherCleared)
{
    TwoCards cards;
    cards.choose(cards.first);
    ASSERT_TRUE(ticked(*cards.first));
    // A click on the second card's title or mark reaches the card.
    for (QWidget* at : {static_cast<QWidget*>(cards.second->titleLabel.data()),
                        static_cast<QWidget*>(cards.second->radioButton.data())}) {
        cards.choose(cards.first);
        const QPoint centre = at->mapTo(&cards.page, at->rect().center());
        QWidget* hit = cards.page.childAt(centre);
        ASSERT_TRUE(hit);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&cards.page, centre));
        EXPECT_TRUE(ticked(*cards.second));
        EXPECT_EQ(cards.second->boxView->fillColor(), optionToken("colorPrimary/bg-opacity-dark"));
        EXPECT_FALSE(ticked(*cards.first));
        EXPECT_EQ(cards.first->boxView->fillColor().alpha(), 0);
    }
}

TEST(SignatureOptionsViewTest, TheLookFollowsTheStateAndHoverOnlyRedraws)
{
    TwoCards cards;
    ZQNSignatureConfigureOptionsView& card = *cards.first;
    const struct {
        ComponentState state;
        const char* fill;  // none: clear
        bool ticked;
    } looks[] = {{ComponentState::normal, nullptr, false},
                 {ComponentState::hover, "colorFill/hov-opacity", false},
                 {ComponentState::pressed, "colorPrimary/bg-opacity-dark", true}};
    for (const auto& look : looks) {
        SCOPED_TRACE(int(look.state));
        card.state = look.state;
        card.reloadData();
        EXPECT_EQ(ticked(card), look.ticked);
        if (look.fill)
            EXPECT_EQ(card.boxView->fillColor(), optionToken(look.fill));
        else
            EXPECT_EQ(card.boxView->fillColor().alpha(), 0);
    }
    // The pointer over the chosen card tells the owner and leaves the state as it was.
    std::vector<bool> told;
    card.hoverCallback = [&](bool entered, ZQBox* box) {
        EXPECT_EQ(box, card.boxView.data());
        told.push_back(entered);
    };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(card.boxView.data(), &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card.boxView.data(), &leave);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(card.state, ComponentState::pressed);
    EXPECT_TRUE(ticked(card));
}

TEST(SignatureOptionsViewTest, WithoutItsDetailsButtonTheCardLeavesNoGap)
{
    TwoCards cards;
    ZQNSignatureConfigureOptionsView& plain = *cards.first;
    ZQNSignatureConfigureOptionsView& detailed = *cards.second;
    EXPECT_GT(detailed.rightButtonWidthConstraint(), 0);
    plain.rightButton->hide();
    plain.setRightButtonWidthConstraint(0);
    QCoreApplication::processEvents();
    const int plainEnd = plain.titleLabel->geometry().right();
    const int detailedEnd = detailed.titleLabel->geometry().right();
    EXPECT_GE(plainEnd - detailedEnd, detailed.rightButton->width()) << "the title takes the button's room";
    EXPECT_GE(plain.titleLabel->geometry().right(), plain.width() - 12 - 2);
}
