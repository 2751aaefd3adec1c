// One of each shared control in its states, in a window to take a screenshot of under a
// virtual X server: controls_demo [light|dark]. Not shipped.

#include "widgets/ZQBaseTextField.h"
#include "widgets/ZQBlankView.h"
#include "widgets/ZQButtons.h"
#include "widgets/ZQCustomTextFields.h"
#include "widgets/ZQGradientViews.h"
#include "widgets/ZQHoverViews.h"
#include "widgets/ZQPopUpButtons.h"
#include "widgets/ZQSecureTextFiled.h"

#include "DemoPalette.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>

namespace {

// The hover and press colours are darker shades of the resting fill: darker(110) divides the
// colour's HSV value by 1.1 and darker(125) by 1.25. The box is made without a parent and gets one
// when main passes it to add.
ZQBox* box(const QColor& fill, bool dotted)
{
    auto* made = new ZQBox;
    made->setFixedSize(140, 36);
    made->defaultColor = fill;
    made->hoverColor = fill.darker(110);
    made->clickColor = fill.darker(125);
    made->setFillColor(fill);
    made->isDottedLine = dotted;
    return made;
}

// Four lines that put the menu's states side by side: 0 is plain, 1 is the separator, 2 is
// highlighted and 3 is disabled. numberOfLine must match the list in stringForLineAt, since an
// index past its end reads out of bounds.
struct Menu : ZQCustomButtonPopMenuViewControllerDataSources {
    int numberOfLine() override { return 4; }
    QString stringForLineAt(int i) override { return QStringList{"Open", "-", "Rename", "Delete"}[i]; }
    bool itemEnableAt(int i) override { return i != 3; }
    bool needInsertSeperateLineAt(int i) override { return i == 1; }
    bool needHightLightLineAt(int i) override { return i == 2; }
};

}  // namespace

int main(int argc, char** argv)
{
    // The application object has to exist before the first widget is made.
    QApplication app(argc, argv);
    // Fusion is drawn by Qt itself, so the screenshot does not depend on the desktop's native
    // style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Only the exact word "dark" selects the dark look; no argument or another word gives the
    // light one.
    const bool dark = argc > 1 && QString(argv[1]) == "dark";
    if (dark)
        QApplication::setPalette(demoDarkPalette());

    // On the stack and declared after app, so it is destroyed first, together with the widgets the
    // grid has placed in it.
    QWidget window;
    window.setWindowTitle(dark ? "Controls (dark)" : "Controls (light)");
    auto* grid = new QGridLayout(&window);
    int row = 0;
    // Fills one grid row per call: the name in column 0, the views from column 1 on. A null view
    // is skipped without leaving a gap, because the column moves on only when a view is placed.
    // Adding to the grid also makes the window the parent of the views.
    auto add = [&](const QString& name, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        grid->addWidget(new QLabel(name), row, 0);
        int column = 1;
        for (QWidget* view : {a, b, c})
            if (view)
                grid->addWidget(view, row, column++);
        ++row;
    };

    ZQBox* dashed = box(dark ? QColor(0x2A, 0x2B, 0x2F) : QColor(0xF4, 0xF5, 0xF7), true);
    // No pointer event is sent for the hover and press boxes: they are ordinary boxes whose
    // resting fill is the colour to be shown.
    ZQBox* hovered = box(QColor(0xDB, 0xE8, 0xFD), false);
    ZQBox* pressed = box(QColor(0xB7, 0xD1, 0xFB), false);
    add("Box: dashed, hover, press", dashed, hovered, pressed);

    auto* plain = new ZQCustomButton;
    plain->setText("Custom button");
    auto* down = new ZQCustomButton;
    down->setText("Pressed");
    // Set from code, so the pressed look stays for the screenshot without a mouse button being
    // held.
    down->setDown(true);
    auto* link = new HyperLinkButton;
    link->setTitle("Learn more");
    add("Buttons", plain, down, link);

    auto* imageTitle = new ZQImageTitleButton;
    imageTitle->setTitle("Convert");
    imageTitle->setImageName("ZQFileIcon");
    imageTitle->setFixedSize(100, 70);
    auto* disabledImageTitle = new ZQImageTitleButton;
    disabledImageTitle->setTitle("Disabled");
    disabledImageTitle->setImageName("ZQFileIcon");
    disabledImageTitle->setIsEnabled(false);
    disabledImageTitle->setFixedSize(100, 70);
    add("Image and title", imageTitle, disabledImageTitle);

    auto* popUp = new ZQPopUpButton;
    popUp->addItems({"A4", "Letter", "Legal"});
    popUp->setType(ZQPopUpButtonType::downArrow);
    auto* unbordered = new ZQPopUpButton;
    unbordered->addItems({"Fit width", "Actual size"});
    unbordered->setType(ZQPopUpButtonType::unbordered);
    auto* combo = new ZQComboBox;
    combo->addItems({"100%", "200%"});
    add("Pop-ups", popUp, unbordered, combo);

    auto* menu = new ZQCustomButtonPopMenuViewController;
    // This local keeps the source alive until main returns, thus for as long as the event loop can
    // ask the menu to draw.
    auto source = std::make_shared<Menu>();
    menu->dataSources = source;
    menu->viewDidLoad();
    menu->setFixedWidth(160);
    // A child widget shows its parent through by default; this paints the menu's own background
    // from the palette first.
    menu->setAutoFillBackground(true);
    add("Pop-up menu", menu);

    auto* password = new ZQSecureTextFiled;
    password->setFixedSize(200, 32);
    password->backgroundView()->setStyleSheet("border: 1px solid #DFE1E5; border-radius: 4px;");
    password->secureTextField()->setText("secret");
    auto* clearButton = new QPushButton("x");
    clearButton->setFixedSize(20, 20);
    password->setRightViewMode(ZQSecureTextFiledViewMode::always);
    password->setRightView(clearButton);
    // Centres the 20 pixel button in the 32 pixel height (6 + 20 + 6) and leaves 8 pixels at the
    // right of the 200 pixel field (172 + 20 = 192). The position is relative to the button's
    // parent, so it is set after the button has been handed over.
    clearButton->move(172, 6);
    auto* custom = new ZQCustomTextField;
    custom->setFixedSize(200, 32);
    custom->backgroundView()->setStyleSheet("border: 1px solid #DFE1E5; border-radius: 4px;");
    custom->textField()->setPlaceholderText("Search");
    add("Fields", password, custom);

    auto* stepper = new ZQTextFieldStepperView;
    stepper->setFixedSize(140, 32);
    stepper->setMinValue(1);
    stepper->setMaxValue(100);
    // 250 lies above the maximum of 100 set just before, so this row shows how an out-of-range
    // value is displayed.
    stepper->presenter.update("250");
    auto* disabledStepper = new ZQTextFieldStepperView;
    disabledStepper->setFixedSize(140, 32);
    disabledStepper->presenter.update("7");
    disabledStepper->setIsEnabled(false);
    add("Steppers: 250 clamped, disabled", stepper, disabledStepper);

    auto* gradient = new ZQGradientView;
    gradient->setColors({QColor(0x6A, 0x5A, 0xF9), QColor(0x2E, 0xC5, 0xF3)});
    gradient->setXRadius(8);
    gradient->setYRadius(8);
    gradient->setFixedSize(140, 32);
    auto* tag = new ZQNTagLabel;
    tag->setupUI();
    tag->gradientV()->setColors({QColor(0xFF, 0x9A, 0x3C), QColor(0xFF, 0x4D, 0x6D)});
    tag->gradientV()->setXRadius(4);
    tag->gradientV()->setYRadius(4);
    tag->setStringValue("PRO");
    tag->setFixedSize(60, 24);
    auto* gradientLabel = new ZQGradientLabel;
    // Starts from the label's own font, so only the size and the weight change and the family
    // stays.
    QFont big = gradientLabel->font();
    big.setPointSize(13);
    big.setBold(true);
    gradientLabel->setFont(big);
    gradientLabel->setText("Beta invitation");
    gradientLabel->setGradientColors({{QColor(0xFF, 0x4D, 0x6D), QColor(0x6A, 0x5A, 0xF9)}});
    gradientLabel->setFixedSize(200, 32);
    add("Gradients", gradient, tag, gradientLabel);

    auto* leftBubble = new LeftTopRoundedRectView;
    leftBubble->fillColor = QColor(0xE8, 0xF0, 0xFE);
    leftBubble->lineColor = QColor(0x3B, 0x82, 0xF6);
    leftBubble->setFixedSize(140, 40);
    auto* rightBubble = new RightTopRoundedRectView;
    rightBubble->fillColor = QColor(0xF1, 0xF3, 0xF4);
    rightBubble->lineColor = QColor(0x9A, 0xA0, 0xA6);
    rightBubble->setFixedSize(140, 40);
    add("Bubbles", leftBubble, rightBubble);

    auto* blank = new ZQBlankView;
    blank->titleLabel()->setText("Drop PDF files here");
    blank->secondTitleLabel()->setText("or click to choose");
    // A downwards arrow character set as text, so the image area needs no picture file.
    blank->imageView()->setText("\u2B07");
    blank->addButton()->setText("Add files");
    blank->registerDragged();
    blank->setFixedSize(300, 190);
    // Qt does not paint a style sheet's border or background on a plain QWidget subclass unless
    // this attribute is set.
    blank->setAttribute(Qt::WA_StyledBackground);
    // The type selector keeps the dashed border on the view; a bare rule would also put it round
    // the labels and the button inside.
    blank->setStyleSheet("ZQBlankView { border: 1px dashed #68ACF8; }");
    add("Drop area", blank);

    // Owners give the fixed-colour controls their colours for the look.
    if (dark) {
        const QColor text(0xE6, 0xE7, 0xEA);
        for (ZQImageTitleButton* button : {imageTitle, disabledImageTitle})
            button->setTextColor(text);
        for (ZQTextFieldStepperView* view : {stepper, disabledStepper})
            view->setTextColor(text);
        // These labels take their colour from a style sheet; name() gives the colour as hex, so
        // the rule reads "color: #e6e7ea;".
        for (QLabel* label : {blank->titleLabel(), blank->secondTitleLabel()})
            label->setStyleSheet(QStringLiteral("color: %1;").arg(text.name()));
    }
    window.show();
    // Blocks until the window is closed, which leaves time to take the screenshot.
    return app.exec();
}
