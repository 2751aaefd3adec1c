// The placed-stamp panel: what it shows for one and for mixed stamps, every way of changing the
// rotation and the opacity applied to stamps and signatures together, undo, the quarter-turn
// requests, and a document with an owner password asking once before the change.

#include "PanelTestSupport.h"

#include "annotations/TPDFSignatureAnnotation.h"
#include "page/TPDFPage.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "stamps/ZQStampController.h"
#include "stamps/ZQStampPanels.h"

#include "platform/UndoManager.h"

#include <gtest/gtest.h>

namespace {

// A page with one stamp and one signature, and a panel attached to the view that shows them. Both
// annotations lie on page 0, but neither is selected until select() or selectBoth() is called, so
// a test can set rotation and opacity first and have the panel load them.
struct StampPanelFixture : paneltest::PanelFixture {
    ZQStampController panel;
    std::shared_ptr<TPDFListStampAnnotation> stamp;
    std::shared_ptr<TPDFSignatureAnnotation> signature;

    // With restricted set, the document opens without the right to change it, and a change has to
    // pass the owner password prompt.
    explicit StampPanelFixture(bool restricted = false)
    {
        open(restricted);
        stamp = std::make_shared<TPDFListStampAnnotation>();
        // EXPECT is used because the ASSERT macros return from the function they stand in, which a
        // constructor does not allow.
        EXPECT_TRUE(stamp->initWithDocument(document, "APPROVED", "", TPDFStampStyle(1), TPDFStampShape(0)));
        stamp->setBounds({100, 500, 160, 40});
        signature = std::make_shared<TPDFSignatureAnnotation>();
        EXPECT_TRUE(signature->initWithDocument(document));
        QImage ink(100, 50, QImage::Format_ARGB32);
        ink.fill(Qt::black);
        signature->setImage(ink);
        signature->setBounds({100, 300, 100, 50});
        // The pointers are converted to the base type by hand, since the elements of a braced list
        // in a loop must have one common type.
        for (const std::shared_ptr<TPDFAnnotation>& a : {std::shared_ptr<TPDFAnnotation>(stamp), std::shared_ptr<TPDFAnnotation>(signature)})
            document->pageAtIndex(0)->addAnnotation(a);
        // The panel needs its view before the first reloadData(), and the password gate needs its
        // scripted answers before a change is tried.
        panel.pdfView = &view;
        script(panel.ownerPasswordGate());
    }
    void select(std::initializer_list<std::shared_ptr<TPDFAnnotation>> chosen)
    {
        // The selection is changed first and the panel reloaded after it; the other way round the
        // panel would show the previous selection.
        view.updateActiveAnnotations(chosen);
        panel.reloadData();
    }
    void selectBoth() { select({stamp, signature}); }
    QString rotationText() const { return panel.rotateSelect->inputField->text(); }
    QString opacityText() const { return panel.opacitySelect->inputField->text(); }
};

}  // namespace

TEST(StampPropertyPanelTest, ShowsOneStampAndTheMixedMarkForDifferingStamps)
{
    StampPanelFixture f;
    f.stamp->updateAnnotationRotation(45);
    f.stamp->setOpacity(0.75);
    f.select({f.stamp});
    // The slider runs from -180 to 180 degrees, so 45 degrees lies at (45 + 180) / 360 = 0.625.
    EXPECT_DOUBLE_EQ(f.panel.rotateSlider->properties()->percent, 0.625);
    EXPECT_EQ(f.rotationText(), "45°");
    EXPECT_DOUBLE_EQ(f.panel.opacitySlider->properties()->percent, 0.75);
    EXPECT_EQ(f.opacityText(), "75%");

    // Rotations 0 and 90, one opacity: the rotation is mixed.
    f.stamp->updateAnnotationRotation(90);
    f.signature->updateAnnotationRotation(0);
    f.stamp->setOpacity(1);
    f.signature->setOpacity(1);
    f.selectBoth();
    // Differing values put the slider at 0 and a dash in the box. That position would otherwise
    // mean -180 degrees, so only the dash tells the two apart.
    EXPECT_DOUBLE_EQ(f.panel.rotateSlider->properties()->percent, 0);
    EXPECT_EQ(f.rotationText(), "-");
    EXPECT_DOUBLE_EQ(f.panel.opacitySlider->properties()->percent, 1);
    EXPECT_EQ(f.opacityText(), "100%");
    // The full selection is kept in one list, and the two accessors pick out the annotations of
    // each kind.
    EXPECT_EQ(f.panel.annotations.size(), 2u);
    EXPECT_EQ(f.panel.stampAnnotations().size(), 1u);
    EXPECT_EQ(f.panel.signatureAnnotations().size(), 1u);
}

TEST(StampPropertyPanelTest, EveryWayOfChangingTurnsAndFadesStampsAndSignaturesTogether)
{
    // The three ways reach the panel through different callbacks: a slider position from 0 to 1,
    // typed text whose unit is already removed, and a menu item whose text still has its unit.
    enum class Way { slider, typed, menu };
    // A slider position p means p * 360 - 180 degrees, so 0.625 gives 45. Typed opacity is in
    // percent: 40 becomes 0.4, and 150 would be 1.5 and is held at 1. A lone dash leaves the
    // starting value, 30 degrees or 0.6, while text that is no number, such as 1-2, sets the
    // rotation to 0.
    const struct {
        const char* name;
        bool rotation;
        Way way;
        double slider;
        const char* text;
        double expected;
    } cases[] = {
        {"rotation slider at its start", true, Way::slider, 0, "", -180},
        {"rotation slider at its end", true, Way::slider, 1, "", 180},
        {"rotation slider at 0.625", true, Way::slider, 0.625, "", 45},
        {"typed 200 is held at 180", true, Way::typed, 0, "200", 180},
        {"typed -400 is held at -180", true, Way::typed, 0, "-400", -180},
        {"typed 1-2 is no number: 0", true, Way::typed, 0, "1-2", 0},
        {"the mixed mark changes nothing", true, Way::typed, 0, "-", 30},
        {"menu -90° sets, not adds", true, Way::menu, 0, "-90°", -90},
        {"opacity slider", false, Way::slider, 0.25, "", 0.25},
        {"typed 150 is held at 1", false, Way::typed, 0, "150", 1},
        {"typed 40", false, Way::typed, 0, "40", 0.4},
        {"the mixed mark in the opacity box", false, Way::typed, 0, "-", 0.6},
        {"menu 50%", false, Way::menu, 0, "50%", 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StampPanelFixture f;
        // Both annotations start at 30 degrees and 0.6. Except in the two dash cases no expected
        // value equals its start, so a change that never arrives can't pass.
        f.stamp->updateAnnotationRotation(30);
        f.signature->updateAnnotationRotation(30);
        f.stamp->setOpacity(0.6);
        f.signature->setOpacity(0.6);
        f.selectBoth();
        ComponentSlider* slider = c.rotation ? f.panel.rotateSlider : f.panel.opacitySlider;
        ComponentSelect* select = c.rotation ? f.panel.rotateSelect : f.panel.opacitySelect;
        switch (c.way) {
        case Way::slider:
            // The callback takes the position from the slider's properties, so it has to be set
            // before the call.
            slider->properties()->percent = c.slider;
            f.panel.componentSliderDidUpdate(slider);
            break;
        case Way::typed: f.panel.componentSelectTextDidEndEditingRemoveUnit(select, c.text); break;
        case Way::menu: f.panel.componentSelectDidSelectWithView(select, paneltest::menuItem(c.text)); break;
        }
        // Both annotations are checked, because a change must reach the signature as well as the
        // stamp.
        for (const std::shared_ptr<TPDFAnnotation>& a :
             {std::shared_ptr<TPDFAnnotation>(f.stamp), std::shared_ptr<TPDFAnnotation>(f.signature)}) {
            if (c.rotation)
                EXPECT_EQ(a->annotationRotation(), int64_t(c.expected));
            else
                EXPECT_NEAR(a->opacity(), c.expected, 1e-6);
        }
    }
}

TEST(StampPropertyPanelTest, UndoPutsBackTheRotationAndTheOpacity)
{
    StampPanelFixture f;
    f.stamp->updateAnnotationRotation(0);
    f.stamp->setOpacity(1);
    f.select({f.stamp});
    // Each change is settled before the next one, and the two are expected to form two separate
    // undo steps.
    paneltest::PanelFixture::settle();
    f.panel.componentSelectTextDidEndEditingRemoveUnit(f.panel.rotateSelect, "45");
    paneltest::PanelFixture::settle();
    f.panel.componentSelectTextDidEndEditingRemoveUnit(f.panel.opacitySelect, "50");
    paneltest::PanelFixture::settle();
    ASSERT_EQ(f.stamp->annotationRotation(), 45);
    ASSERT_NEAR(f.stamp->opacity(), 0.5, 1e-6);
    auto& undo = f.view.undoManager();
    ASSERT_TRUE(undo.canUndo());
    // The newest change goes first: this step brings the opacity from 0.5 back to 1 and must leave
    // the rotation at 45. The second step then takes the rotation back to 0.
    undo.undo();
    paneltest::PanelFixture::settle();
    EXPECT_NEAR(f.stamp->opacity(), 1, 1e-6);
    EXPECT_EQ(f.stamp->annotationRotation(), 45);
    undo.undo();
    paneltest::PanelFixture::settle();
    EXPECT_EQ(f.stamp->annotationRotation(), 0);
}

TEST(StampPropertyPanelTest, TheQuarterTurnButtonsAskTheHostWithTheSelection)
{
    StampPanelFixture f;
    f.selectBoth();
    std::vector<std::pair<size_t, bool>> asked;
    // The panel does not turn anything itself for these buttons. It hands the selection, the view
    // and the direction to this callback, where true means right.
    f.panel.rotateRequested = [&](const ZQAnnotationList& list, TPDFListView* view, bool right) {
        EXPECT_EQ(view, &f.view);
        asked.emplace_back(list.size(), right);
    };
    f.panel.rotateButtonClicked(f.panel.rotateLeftButton);
    f.panel.rotateButtonClicked(f.panel.rotateRightButton);
    // A sender that is neither button makes no request, so the list below has two entries for
    // three calls.
    f.panel.rotateButtonClicked(nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<size_t, bool>>{{2, false}, {2, true}}));
}

TEST(StampPropertyPanelTest, ARestrictedDocumentAsksForTheOwnerPasswordOnceThenApplies)
{
    // Each answer pairs the prompt's result with the text entered: 0 confirms and 1 cancels. After
    // a wrong password the same prompt takes the next answer, so both cases count one prompt.
    // Cancelling leaves the stamp at its 30 degrees.
    const struct {
        const char* name;
        std::deque<paneltest::PanelFixture::Answer> answers;
        int64_t expected;
    } cases[] = {
        {"a wrong password, then the right one", {{0, "wrong"}, {0, "owner"}}, 90},
        {"cancelled", {{1, ""}}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StampPanelFixture f(true);
        // Without this the change would go through unasked, and the test would say nothing about
        // the password.
        ASSERT_FALSE(f.document->allowsDocumentChanges());
        f.stamp->updateAnnotationRotation(30);
        f.select({f.stamp});
        // The answers must be in place before the menu choice, which brings up the prompt.
        f.answers = c.answers;
        f.panel.componentSelectDidSelectWithView(f.panel.rotateSelect, paneltest::menuItem("90°"));
        paneltest::PanelFixture::settle();
        EXPECT_EQ(f.promptsShown, 1);
        EXPECT_EQ(f.stamp->annotationRotation(), c.expected);
    }
}

TEST(StampPropertyPanelTest, TheHostsFactoryMakesThisPanelForAPlacedStamp)
{
    std::unique_ptr<ZQRightSidePanel> panel(makeStampPanel(ZQRightPanelKind::stamp));
    // The factory's result is held as the general panel type; the cast gives null if it made some
    // other panel.
    EXPECT_TRUE(qobject_cast<ZQStampController*>(panel.get()));
}
