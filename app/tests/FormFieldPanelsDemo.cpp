// The form field panels in a window to take a screenshot of under a virtual X server:
// formfield_panels_demo [light|dark] [nothing|one|two] [TAB]. With "one" each panel shows a field
// of its kind selected, with "two" two fields that disagree; TAB is the tab each panel opens on
// (0 General, 1 Appearance, 2 Action). Not shipped.

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "formfields/FormsButtonController.h"
#include "formfields/FormsListController.h"
#include "formfields/FormsTextFieldController.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "formfields/ZQFormMarkPanel.h"
#include "navigation/TPDFAction.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const bool dark = argc > 1 && QString(argv[1]) == "dark";
    const QString selection = argc > 2 ? QString(argv[2]) : QString("one");
    const int tab = argc > 3 ? QString(argv[3]).toInt() : 0;
    applyDemoLook(dark);

    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(612, 792), 0);
    const auto page = document->pageAtIndex(0);
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;
    const auto pair = [&](auto first, auto second) {
        page->addAnnotation(first);
        page->addAnnotation(second);
        return List{first, second};
    };
    auto texts = pair(TextWidgetTools::initWithZQNoteBounds({50, 700, 200, 20}, document),
                      TextWidgetTools::initWithZQNoteBounds({50, 660, 200, 20}, document));
    static_cast<TPDFTextWidgetAnnotation&>(*texts[0]).setStringValue("Ann");
    static_cast<TPDFTextWidgetAnnotation&>(*texts[1]).setFontSize(18);
    auto lists = pair(ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {50, 540, 200, 80}, true),
                      ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {50, 440, 200, 80}, true));
    static_cast<TPDFChoiceWidgetAnnotation&>(*lists[0]).setChoices({"Apple", "Banana", "Cherry"});
    static_cast<TPDFChoiceWidgetAnnotation&>(*lists[0]).setSelectItemAtIndex(1);
    auto checks = pair(ButtonWidgetTools::initWithPDFListViewNoteWith(document, {300, 700, 20, 20}, 2),
                       ButtonWidgetTools::initWithPDFListViewNoteWith(document, {300, 660, 20, 20}, 2));
    static_cast<TPDFWidgetAnnotation&>(*checks[1]).setFontColor(QColor(255, 0, 0));
    auto radios = pair(ButtonWidgetTools::initWithPDFListViewNoteWith(document, {350, 700, 20, 20}, 1),
                       ButtonWidgetTools::initWithPDFListViewNoteWith(document, {350, 660, 20, 20}, 1));
    auto pushes = pair(ButtonWidgetTools::initWithPDFListViewNoteWith(document, {400, 700, 80, 30}, 0),
                       ButtonWidgetTools::initWithPDFListViewNoteWith(document, {400, 650, 80, 30}, 0));
    static_cast<TPDFButtonWidgetAnnotation&>(*pushes[1])
        .setAction(std::make_shared<TPDFURLAction>(QStringLiteral("https://example.com")));
    const auto name = [&](const List& fields, const QString& base) {
        for (size_t i = 0; i < fields.size(); ++i)
            static_cast<TPDFWidgetAnnotation&>(*fields[i]).setFieldName(base + QString::number(i + 1));
    };
    name(texts, "Text");
    name(lists, "List Box");
    name(checks, "Check Box");
    name(radios, "Group");
    name(pushes, "Button");

    std::vector<std::unique_ptr<TPDFListView>> views;
    QWidget window;
    window.setWindowTitle(QString("Form field panels (%1, %2, tab %3)").arg(dark ? "dark" : "light", selection).arg(tab));
    auto* grid = new QGridLayout(&window);
    int cell = 0;
    const auto add = [&](const char* title, ZQFormFieldPanel* panel, const List& fields) {
        views.push_back(std::make_unique<TPDFListView>());
        views.back()->setDocument(document);
        if (selection == "one")
            views.back()->updateActiveAnnotationsWithoutDelegate({fields[0]});
        else if (selection == "two")
            views.back()->updateActiveAnnotationsWithoutDelegate(fields);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(new QLabel(title));
        panel->setFixedWidth(264);
        panel->pdfView = views.back().get();
        panel->tabIndex = std::min<int64_t>(tab, int64_t(panel->tabProperties.size()) - 1);
        panel->reloadData();
        layout->addWidget(panel);
        layout->addStretch();
        grid->addWidget(column, 0, cell++, Qt::AlignTop);
    };
    add("Text field", new FormsTextFieldController, texts);
    add("List box", new FormsListController, lists);
    add("Check box", new FormsCheckBoxController, checks);
    add("Radio button", new FormsRadioController, radios);
    add("Push button", new FormsButtonController, pushes);
    window.move(0, 0);
    window.show();
    return app.exec();
}
