#include "AnnotationPaneTestSupport.h"
#include "SignatureTestSupport.h"

#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "formfields/FormsDigitalSignController.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "inputs/ComponentInputProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "document/ZQPropertyPanels.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QTest>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using sigapp::qpath;

namespace {

// The two unsigned signature fields of the form fixture in a page view, with the panel over it.
struct FieldPanel {
    FixtureFolder dir;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::unique_ptr<FormsDigitalSignController> panel;
    std::shared_ptr<TPDFSignatureWidgetAnnotation> approval, second;

    FieldPanel()
    {
        document = TPDFDocument::createWithURL(qpath(sigapp::formPdf(dir, "form.pdf")));
        view.setDocument(document);
        approval = sigapp::fieldNamed(document, "Approval");
        second = sigapp::fieldNamed(document, "Second");
        panel.reset(dynamic_cast<FormsDigitalSignController*>(makePropertyPanel(ZQRightPanelKind::formDigitalSign)));
        panel->pdfView = &view;
    }
    void select(std::vector<std::shared_ptr<TPDFAnnotation>> fields)
    {
        view.updateActiveAnnotations(fields);
        panel->reloadData();
    }
    QString selectText() const { return panel->formFieldSelect->properties()->text.value_or(QString()); }
    void choose(int index)
    {
        panel->componentSelectDidSelectWithView(panel->formFieldSelect, panel->formFieldSelect->menuitemPropertys[index]);
    }
};

}  // namespace

TEST(SignatureFieldPanel, TheHostMakesItAndItShowsOneField)
{
    FieldPanel p;
    ASSERT_TRUE(p.panel);
    ASSERT_TRUE(p.approval && p.second);
    p.select({p.approval});
    EXPECT_EQ(p.panel->nameInput->properties()->text, "Approval");
    EXPECT_FALSE(p.panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(p.selectText(), "Visible");
    // Nothing selected: both show "-" and the name cannot be typed.
    p.select({});
    EXPECT_EQ(p.panel->nameInput->properties()->text, "-");
    EXPECT_TRUE(p.panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(p.selectText(), "-");
}

TEST(SignatureFieldPanel, NamesOfTwoFields)
{
    FieldPanel p;
    p.select({p.approval, p.second});
    EXPECT_EQ(p.panel->nameInput->properties()->text, "-");
    EXPECT_TRUE(p.panel->nameInput->properties()->isDisabled);

    p.second->setFieldName("Approval");
    p.select({p.approval, p.second});
    EXPECT_EQ(p.panel->nameInput->properties()->text, "Approval");
    EXPECT_FALSE(p.panel->nameInput->properties()->isDisabled);
    // Typing renames both at every keystroke.
    p.panel->nameInput->properties()->text = "Z";
    p.panel->componentInputDidChanged(p.panel->nameInput);
    EXPECT_EQ(p.approval->fieldName(), "Z");
    EXPECT_EQ(p.second->fieldName(), "Z");
    p.panel->componentInputDidEndEditing(p.panel->nameInput);
    EXPECT_FALSE(p.panel->nameInput->properties()->isDisabled);
    EXPECT_EQ(p.panel->nameInput->properties()->text, "Z");
}

TEST(SignatureFieldPanel, VisibilityChoicesSetDisplayAndPrint)
{
    const struct {
        int index;
        bool display, print;
        const char* text;
    } cases[] = {{0, true, true, "Visible"},
                 {1, false, false, "Hidden"},
                 {2, true, false, "Visible but doesn't print"},
                 {3, false, true, "Hidden but printable"}};
    for (const auto& c : cases) {
        FieldPanel p;
        p.select({p.approval, p.second});
        p.choose(c.index);
        for (const auto& field : {p.approval, p.second}) {
            EXPECT_EQ(field->shouldDisplay(), c.display) << c.index;
            EXPECT_EQ(field->shouldPrint(), c.print) << c.index;
        }
        EXPECT_EQ(p.selectText(), c.text) << c.index;
    }
    // Mixed visibility shows "-".
    FieldPanel p;
    p.select({p.second});
    p.choose(1);
    p.select({p.approval, p.second});
    EXPECT_EQ(p.selectText(), "-");
}

TEST(SignatureFieldExtension, ImageMarkAndVisibilityWithoutAView)
{
    FieldPanel p;
    EXPECT_TRUE(dynamic_cast<TPDFSignatureWidgetAnnotationExtension*>(&TPDFAnnotationExtension::extensionFor(*p.approval)));
    EXPECT_TRUE(TPDFAnnotationExtension::extensionFor(*p.approval).isMovable(*p.approval));
    // The fixture's field spans 200 by 50 points.
    const QImage image = TPDFSignatureWidgetAnnotationExtension::contentImage(*p.approval);
    EXPECT_EQ(image.size(), p.approval->bounds().size().toSize());
    EXPECT_FALSE(image.isNull());

    EXPECT_FALSE(TPDFSignatureWidgetAnnotationExtension::isSignSignatureAdd(p.approval));
    TPDFSignatureWidgetAnnotationExtension::setIsSignSignatureAdd(p.approval, true);
    EXPECT_TRUE(TPDFSignatureWidgetAnnotationExtension::isSignSignatureAdd(p.approval));
    EXPECT_FALSE(TPDFSignatureWidgetAnnotationExtension::isSignSignatureAdd(p.second));
    TPDFSignatureWidgetAnnotationExtension::setIsSignSignatureAdd(p.approval, false);
    EXPECT_FALSE(TPDFSignatureWidgetAnnotationExtension::isSignSignatureAdd(p.approval));

    TPDFSignatureWidgetAnnotationExtension::updateVisibility({p.approval}, 1, nullptr);
    EXPECT_TRUE(p.approval->shouldDisplay());
    TPDFSignatureWidgetAnnotationExtension::updateVisibility({p.approval}, 3, &p.view);
    EXPECT_FALSE(p.approval->shouldDisplay());
    EXPECT_TRUE(p.approval->shouldPrint());
}

TEST(SignatureFieldPanel, RestrictedDocumentRenamesOnlyAfterTheOwnerPassword)
{
    const struct {
        const char* name;
        int result;  // 0 the password given, 1 Cancel
        QString expected;
    } cases[] = {{"cancel", 1, "Approval"}, {"password", 0, "Renamed"}};
    for (const auto& c : cases) {
        FieldPanel p;
        const auto restricted = p.dir.file("restricted.pdf");
        const auto made = orlo::test::runTool(
            {"qpdf", "--encrypt", "", "owner", "256", "--modify=none", "--", p.dir.file("form.pdf").string(), restricted.string()});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        p.document = TPDFDocument::createWithURL(qpath(restricted));
        ASSERT_TRUE(p.document);
        ASSERT_FALSE(p.document->allowsDocumentChanges());
        p.view.setDocument(p.document);
        p.approval = sigapp::fieldNamed(p.document, "Approval");
        int asked = 0;
        p.panel->ownerPasswordGate().setPrompt([&](const QString&, std::function<bool(int, const QString&)> answer) {
            ++asked;
            if (!answer(c.result, QStringLiteral("owner")))
                answer(1, QString());
        });
        p.select({p.approval});
        p.panel->nameInput->properties()->text = "Renamed";
        p.panel->componentInputDidChanged(p.panel->nameInput);
        EXPECT_EQ(p.approval->fieldName(), "Approval") << c.name;
        p.panel->componentInputDidEndEditing(p.panel->nameInput);
        // The gate asks once the event loop runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000)) << c.name;
        QTest::qWait(20);
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(p.approval->fieldName(), c.expected) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(p.panel->nameInput->properties()->text, "Approval") << c.name;
        }
    }
}
