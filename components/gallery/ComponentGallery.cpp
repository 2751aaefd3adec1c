// Shows every control of the component library in every state, in the light appearance on the
// left and the dark one on the right. Built with the tests, not installed.
//
//   component_gallery [--quit-after MILLISECONDS] [--focus light|dark]
//                     [--page menus|feedback|selects|navigation|cards]
//   component_gallery --window [ROW LABEL] [--dark] [--quit-after MILLISECONDS]
//
// --window opens the gallery window itself on the row of that label ("Button" by default),
// in the dark appearance with --dark.
//
// --page menus shows the pop-up lists instead: one of every entry kind and state; --page
// feedback the messages, alerts, cards, the modal and every progress view; --page selects the
// selects, chips, zoom selects, drop-down buttons and tools, and the tab bars; --page navigation
// the segmented controls, list and tree rows, navigation items, paging and empty states; --page
// cards the stamp, file, PDF tool, template and header cards in every state and the position
// grids.
// One text input of the panel named by --focus (dark by default) takes the keyboard focus,
// with part of its text selected, to show the caret and the selection.

#include "NavigationPanel.h"
#include "WCCompWindowController.h"
#include "base/ComponentToolTip.h"
#include "cards/ComponentCPosition.h"
#include "cards/ComponentCardFile.h"
#include "cards/ComponentCardHeader.h"
#include "cards/ComponentCardPDFTool.h"
#include "cards/ComponentCardStamp.h"
#include "cards/ComponentCardWatermark.h"
#include "base/ImageTinting.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentRadio.h"
#include "controls/ComponentSwitch.h"
#include "controls/ComponentTag.h"
#include "controls/ComponentTagRound.h"
#include "feedback/ComponentAlert.h"
#include "feedback/ComponentMessage.h"
#include "feedback/ComponentModal.h"
#include "feedback/ComponentNotification.h"
#include "feedback/ComponentProgressPopup.h"
#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputNumber.h"
#include "inputs/ComponentInputWithAddon.h"
#include "inputs/ComponentPasswordView.h"
#include "inputs/ComponentSlider.h"
#include "inputs/ComponentTextarea.h"
#include "menus/ComponentGroup.h"
#include "menus/ComponentMenuItem.h"
#include "navigation/ComponentTabs.h"
#include "selects/ComponentDropdown.h"
#include "selects/ComponentDropdownTool.h"
#include "selects/ComponentSelect.h"
#include "selects/ComponentSelectZoom.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QEventLoop>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// Draws a magnifier on 32 by 32 pixels and then declares the ratio 2, so it shows at 16 by 16
// logical pixels and stays sharp on a dense screen. The lens is a circle of radius 8 around (14,
// 14), whose edge on the diagonal lies at about 14 + 8 x 0.71 = 19.7, so the handle from (20, 20)
// meets it.
QImage searchIcon(const QColor& color)
{
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn, or
    // the ground around the strokes would show garbage.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(14, 14), 8, 8);
    painter.drawLine(QPointF(20, 20), QPointF(26, 26));
    painter.end();
    // The ratio is set after the drawing. With it set earlier the painter would work in logical
    // units, and the coordinates above, which are meant as pixels, would land at twice their place
    // and partly off the image.
    icon.setDevicePixelRatio(2.0);
    return icon;
}

// Draws a plus on 40 by 40 pixels, shown at 20 by 20 logical ones. It is plain black on a
// transparent ground, so the shape can serve as a mask: the button, zoom and tool builders pass it
// through filled() to get the colour of a look, while the cards take it as it is.
QImage plusIcon()
{
    QImage icon(40, 40, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 8), QPointF(20, 32));
    painter.drawLine(QPointF(8, 20), QPointF(32, 20));
    painter.end();
    icon.setDevicePixelRatio(2.0);
    return icon;
}

// Gives a widget its hovered look with no pointer over it, by handing it a made-up enter event.
// sendEvent delivers at once and does not take ownership, so the event can live on the stack, and
// the widget has already reacted when the next line of the caller runs. No leave event follows, so
// the look stays until the real pointer passes over.
void sendEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &enter);
}

// One page of the gallery in one appearance: its background, heading and captions, in the
// tokens loaded when it is built.
class GalleryPage : public QWidget {
public:
    // The colours and fonts are copied out of the store here, while it holds the tokens of this
    // page's appearance. The store is loaded again for the dark page afterwards, so looking the
    // tokens up in paintEvent would repaint the light page in dark colours.
    GalleryPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
    {
        ComponentLibrary* store = ComponentLibrary::shared();
        m_background = store->getComponentColorFromKey("colorBg/layout-high");
        m_headingColor = store->getComponentColorFromKey("colorText/1");
        m_captionColor = store->getComponentColorFromKey("colorText/3");
        m_divider = store->getComponentColorFromKey("colorBorder/divider");
        m_headingFont = store->getFontFromKey("mac/body-m-bold");
        m_captionFont = store->getFontFromKey("mac/body-xs-regular");
    }

protected:
    // Paints from back to front: ground, heading, divider, captions, then the extras of the
    // subclass. The controls are child widgets, so they cover whatever is painted here beneath
    // them. The heading's baseline is at 24 and the divider at 34, which is why the builders start
    // their content at 48 or below.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        painter.setPen(m_headingColor);
        painter.setFont(m_headingFont);
        painter.drawText(QPointF(16, 24), m_title);
        painter.setPen(m_divider);
        painter.drawLine(0, 34, width(), 34);
        painter.setFont(m_captionFont);
        painter.setPen(m_captionColor);
        // The points are the left end of the text's baseline, not a top corner, so a caption at y
        // 56 has its letters above that line. This is why the builders add 8 to their top, or
        // about 20 to the top of a row, when they place one.
        for (const auto& [point, text] : m_captions)
            painter.drawText(point, text);
        paintExtras(painter);
    }
    // Hook for a subclass to draw over the captions. The painter arrives with the caption font and
    // pen set and is destroyed straight after, so an override may change its state without
    // restoring it.
    virtual void paintExtras(QPainter&) {}
    // Sizes a view from the fractional measures kept in a record's propertyInfo. Width and height
    // are rounded up, so a view that needs 71.3 pixels gets 72 and its last letter is not cut. The
    // view is handed back in its own type, which lets a caller create, place and keep it in one
    // expression.
    template <typename View>
    View* place(View* view, int x, int y, qreal w, qreal h)
    {
        view->setGeometry(x, y, qCeil(w), qCeil(h));
        return view;
    }

    // Stores the text for paintEvent instead of creating a label. There is no update() here: the
    // builders in these pages run inside the constructors, before the page is first painted. A
    // caption added later would need a repaint to appear.
    void caption(int x, int y, const QString& text) { m_captions.push_back({QPointF(x, y), text}); }

    QString m_title;
    QColor m_background, m_headingColor, m_captionColor, m_divider;
    QFont m_headingFont, m_captionFont;
    std::vector<std::pair<QPointF, QString>> m_captions;
};

// The controls in every state.
class Panel : public GalleryPage {
public:
    // The field that takes the keyboard focus once the window shows, to show its caret.
    QPointer<QWidget> focusField;

    // build() has to run in this body and not in the base class: buildInputs reads m_focusOne and
    // writes focusField, and both exist only once the members of Panel are initialised.
    explicit Panel(const QString& title, bool focusOne, QWidget* parent)
        : GalleryPage(title, parent), m_focusOne(focusOne)
    {
        build();
    }

private:
    // The four blocks are laid out by fixed origins on a page of 940 by 1360, and nothing checks
    // for overlap. The button table, for instance, starts its columns at 132 and has four of 100,
    // ending at 532, just short of the marks at 548. Adding a row or column to a block means
    // checking the origins of its neighbours.
    void build()
    {
        buildButtons(16, 48);
        buildMarks(548, 48);
        buildSwitchesAndTags(548, 420);
        buildInputs(16, 870);
    }

    // Fills the lower part of the page in three columns, each with its own running y. With left at
    // 16 they start at 108 (after the captions), 400 and 646. The widest item of the first is 270,
    // ending at 378, the second ends at 620, and the text areas of 280 end at 926, inside the
    // page's 940.
    void buildInputs(int left, int top)
    {
        ComponentLibrary* store = ComponentLibrary::shared();
        const QImage search = searchIcon(store->getComponentColorFromKey("colorText/3"));
        // Text inputs: one row a state.
        struct InputCase {
            // The caption is more than a label: the loop below compares it to pick the focused row
            // and the row with the clear button, so renaming one of these captions also switches
            // off its special handling.
            const char* caption;
            std::function<void(ComponentInputProperty&)> setUp;
            // Applied in the focused row alone, and there only when the panel does not take the
            // real keyboard focus. Giving another row a state here has no effect unless the loop
            // is changed too.
            ComponentState state;
            bool hovered;
        };
        // Each entry tailors a default record through setUp. The prefix entry captures the local
        // search icon by reference, which holds because the table does not outlive this function.
        const InputCase inputs[] = {
            {"normal", [](ComponentInputProperty&) {}, ComponentState::normal, false},
            {"hover", [](ComponentInputProperty& p) { p.text = "Annual report"; }, ComponentState::normal, true},
            {"focused", [](ComponentInputProperty& p) { p.text = "Annual report 2026"; }, ComponentState::pressed, false},
            {"prefix, clear", [&](ComponentInputProperty& p) {
                 p.showPrefix = true;
                 p.leftIcon = search;
                 p.showClear = true;
                 p.text = "invoice";
             }, ComponentState::normal, false},
            {"suffix text", [](ComponentInputProperty& p) {
                 p.rightText = QString("pt");
                 p.text = "12";
             }, ComponentState::normal, false},
            {"read-only", [](ComponentInputProperty& p) {
                 p.creatable = false;
                 p.text = "Letter, portrait";
             }, ComponentState::normal, false},
            {"disabled", [](ComponentInputProperty& p) {
                 p.isDisabled = true;
                 p.text = "Locked";
             }, ComponentState::normal, false},
            {"error", [](ComponentInputProperty& p) {
                 p.isError = true;
                 p.errorString = "Only the pages 1 to 12 exist";
                 p.text = "1-40";
             }, ComponentState::normal, false},
        };
        caption(left, top + 8, "text input");
        int y = top + 16;
        for (const InputCase& c : inputs) {
            auto record = ComponentInputProperty::makeDefault();
            record->placeholder = QString("Search");
            // The changes are made before configInputComponent, and the view height is read from
            // propertyInfo after it. Keep this order of setting up, configuring, placing and
            // handing over: a flag set after the configuration would not be there when the record
            // is resolved.
            c.setUp(*record);
            store->configInputComponent(*record);
            auto* input = new ComponentInput(this);
            place(input, left + 92, y, 220, record->propertyInfo->viewHeight);
            input->setProperties(record);
            caption(left, y + 20, c.caption);
            if (c.hovered)
                sendEnter(input);
            if (QString(c.caption).startsWith("focused")) {
                // One of the two panels offers its real field to main, which gives it the keyboard
                // focus and thus a caret. Just one widget can hold that focus, so the other panel
                // imitates the look by setting the pressed state on its record. The record has
                // changed since setProperties, hence the refresh.
                if (m_focusOne)
                    focusField = input->inputField;
                else
                    record->state = c.state;
                input->refreshUI();
            }
            // The clear button is switched on by hand, so that the row shows it in a still picture
            // without any interaction.
            if (QString(c.caption) == "prefix, clear")
                input->clearButton->setVisible(true);
            // The next row starts 8 pixels below this one, at a distance taken from the record and
            // not from a constant. A view height of 32 moves y by 40.
            y += int(record->propertyInfo->viewHeight) + 8;
        }

        caption(left, y + 20, "with add-ons");
        for (InputWithAddonType type : {InputWithAddonType::label, InputWithAddonType::button,
                                        InputWithAddonType::dropdown}) {
            auto* composite = new ComponentInputWithAddon(this);
            auto record = std::make_shared<ComponentInputWithAddonProperty>(ComponentSize::m, false, type);
            place(composite, left + 92, y, 270, 32);
            composite->setProperties(record);
            // The text goes straight into the inner field, after setProperties. The variant with a
            // button is left empty.
            composite->inputView->inputField->setText(type == InputWithAddonType::button ? "" : "orlopdf");
            y += 40;
        }

        // Password fields and number inputs.
        const int x2 = left + 384;
        caption(x2, top + 8, "password");
        y = top + 16;
        // Four rows, with one deviation from the plain field at a time, except for the second,
        // which combines the shown password with the hover state. Here the state goes into the
        // record itself, so no enter event is sent.
        struct PasswordCase {
            bool shown, error, disabled;
            ComponentState state;
        } passwords[] = {{false, false, false, ComponentState::normal}, {true, false, false, ComponentState::hover},
                         {false, true, false, ComponentState::normal}, {false, false, true, ComponentState::normal}};
        for (const PasswordCase& c : passwords) {
            auto record = std::make_shared<ComponentPasswordProperty>(ComponentSize::m, c.state, c.error, std::nullopt,
                                                                      "Password", "correct horse", c.disabled,
                                                                      QString(), c.shown, std::nullopt);
            auto* password = new ComponentPasswordView(this);
            place(password, x2, y, 220, 32);
            password->setProperties(record);
            y += 40;
        }
        caption(x2, y + 8, "number input");
        y += 16;
        // The error is a flag of the table and not worked out by the gallery: the row with 12
        // stands for a value above the 10 that is passed to the record below, and its tip is
        // written by hand. The third row is the one with a decimal type and a smaller size.
        struct NumberCase {
            const char* text;
            bool error, disabled, hovered;
            inputNumberValueType type;
            ComponentSize size;
        } numbers[] = {
            {"5", false, false, false, inputNumberValueType::integer, ComponentSize::m},
            {"10", false, false, true, inputNumberValueType::integer, ComponentSize::m},
            {"2.5", false, false, false, inputNumberValueType::decimal, ComponentSize::s},
            {"12", true, false, false, inputNumberValueType::integer, ComponentSize::m},
            {"3", false, true, false, inputNumberValueType::integer, ComponentSize::m},
        };
        for (const NumberCase& c : numbers) {
            auto record = std::make_shared<ComponentInputNumberProperty>(
                ComponentTextAlignment::left, c.size, ComponentState::normal, c.error, c.error, c.disabled, false,
                std::nullopt, false, std::nullopt, 0, 10, c.text, false, c.type, true);
            // Resolves the record first, because place() reads its view height before the control
            // has seen the record.
            store->configInputNumberComponent(*record);
            auto* number = new ComponentInputNumber(this);
            place(number, x2, y, 120, record->propertyInfo->viewHeight);
            number->setProperties(record);
            // The label belongs to the control, so its text is set after the control has its
            // properties. The flag c.error is also passed twice to the record above.
            if (c.error)
                number->errorTipLabel->setStringValue("At most 10");
            if (c.hovered)
                sendEnter(number);
            y += int(record->propertyInfo->viewHeight) + 8;
        }

        // Text areas and sliders.
        const int x3 = left + 630;
        caption(x3, top + 8, "text area");
        y = top + 16;
        // The rows contrast the text with the total given for it. "A note longer than its soft
        // limit" has 33 characters against a total of 20, so it shows the text area past its
        // limit, while the sentence about page 4 stays well within 200. The last row passes -1 as
        // its total and is disabled.
        struct AreaCase {
            const char* text;
            int total;
            bool disabled;
            ComponentState state;
        } areas[] = {{"", 200, false, ComponentState::normal},
                     {"Check the figures on page 4 before sending.", 200, false, ComponentState::pressed},
                     {"A note longer than its soft limit", 20, false, ComponentState::normal},
                     {"Signed copy", -1, true, ComponentState::normal}};
        for (const AreaCase& c : areas) {
            auto record = std::make_shared<ComponentTextareaProperty>(ComponentSize::m, c.state, false, "Add a note",
                                                                      c.total, c.text, c.disabled, true);
            auto* area = new ComponentTextarea(this);
            place(area, x3, y, 280, 72);
            area->setProperties(record);
            y += 80;
        }
        caption(x3, y + 8, "slider: 0, 0.5 with the knob hovered, 1, disabled");
        y += 16;
        // Counts the sliders, as the loop runs over the percentages alone. Index 1 (0.5) gets the
        // hovered knob and index 3 (0.3) is the disabled one, in step with the caption, so
        // reordering the list changes which slider gets which look.
        int i = 0;
        for (double percent : {0.0, 0.5, 1.0, 0.3}) {
            auto record = std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, i == 3,
                                                                    percent);
            auto* slider = new ComponentSlider(this);
            place(slider, x3, y, 200, 24);
            slider->setProperties(record);
            // The event goes to the knob, which is a widget of its own inside the slider. Sent to
            // the slider it would not reach the knob, since an enter event is not passed on to
            // children.
            if (i == 1)
                sendEnter(slider->sliderPoint);
            y += 28;
            ++i;
        }
    }

    // Builds a table of button types against four states, then a row of sizes and a row of icon
    // forms. The 17 types at 36 pixels each take 612, so with top at 48 the table runs from 64 to
    // 676 and the two rows below start at 700 and 748.
    void buildButtons(int left, int top)
    {
        static const std::pair<componentButtonType, const char*> types[] = {
            {componentButtonType::primary, "primary"}, {componentButtonType::secondary, "secondary"},
            {componentButtonType::default_, "default"}, {componentButtonType::gray, "gray"},
            {componentButtonType::textPrimary, "textPrimary"}, {componentButtonType::textGray, "textGray"},
            {componentButtonType::textGrayOpacity, "textGrayOpacity"}, {componentButtonType::textGrayLow, "textGrayLow"},
            {componentButtonType::danger, "danger"}, {componentButtonType::dangerGhost, "dangerGhost"},
            {componentButtonType::textDanger, "textDanger"}, {componentButtonType::white, "white"},
            {componentButtonType::whiteGhost, "whiteGhost"}, {componentButtonType::textWhite, "textWhite"},
            {componentButtonType::linkWhite, "linkWhite"}, {componentButtonType::linkAccent, "linkAccent"},
            {componentButtonType::linkGray, "linkGray"},
        };
        static const char* const states[] = {"normal", "hover", "pressed", "disabled"};
        const int columnX = left + 116;
        const int columnW = 100;
        for (int s = 0; s < 4; ++s)
            caption(columnX + s * columnW, top + 8, states[s]);
        int y = top + 16;
        for (const auto& [type, name] : types) {
            caption(left, y + 21, name);
            // The four white types stand next to each other in the table above. Their backdrops
            // are 36 high, as is the step from row to row, so they join into one dark block
            // without gaps.
            const bool onDark = type == componentButtonType::white || type == componentButtonType::whiteGhost
                                || type == componentButtonType::textWhite || type == componentButtonType::linkWhite;
            if (onDark) {
                // The white looks are made for dark surfaces and pictures.
                auto* backdrop = new QWidget(this);
                // A plain child widget paints no background of its own. It needs this flag,
                // together with the Window colour in its palette, to become a filled rectangle.
                // The colour is fixed, so the block looks the same in both appearances.
                backdrop->setAutoFillBackground(true);
                QPalette palette = backdrop->palette();
                palette.setColor(QPalette::Window, QColor(39, 46, 59));
                backdrop->setPalette(palette);
                // The backdrop is created before the buttons of its row. Qt stacks later siblings
                // on top, so the buttons appear in front of it; created after them it would hide
                // them. With columnX at 132 it spans 126 to 528.
                backdrop->setGeometry(columnX - 6, y - 2, 4 * columnW + 2, 36);
            }
            // Column 3 is the disabled one: it keeps the normal state and sets the separate
            // disabled flag instead, because disabled is not a value of the state in this record.
            for (int s = 0; s < 4; ++s) {
                auto record = std::make_shared<ComponentButtonProperty>(
                    type, ComponentSize::m, s == 1 ? ComponentState::hover : s == 2 ? ComponentState::pressed
                                                                                    : ComponentState::normal,
                    s == 3, false, false, false, QString("Button"), std::nullopt, true, name);
                auto* button = new ComponentButton(this);
                // There is no separate configuration call here, so the button has to take the
                // record first. Its size is read from propertyInfo on the next line.
                button->setProperties(record);
                place(button, columnX + s * columnW, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
            }
            y += 36;
        }

        // Sizes, icons and the icon-only button.
        y += 10;
        caption(left, y + 6, "sizes XL to 3XS, with icons");
        y += 14;
        int x = left;
        const QImage icon = plusIcon();
        // Walks the enumeration by its number, so the loop depends on the sizes being the values 0
        // to 6 in falling order, as the caption says. The first three are given a left icon, the
        // smaller ones the text alone.
        for (int size = 0; size <= 6; ++size) {
            auto record = std::make_shared<ComponentButtonProperty>(
                componentButtonType::primary, ComponentSize(size), ComponentState::normal, false, false, size < 3, false,
                QString("Add"), icon, false, "");
            auto* button = new ComponentButton(this);
            button->setProperties(record);
            // The title colour is known once setProperties has resolved the look, so the black
            // plus can be tinted no earlier than here.
            record->propertyInfo->leftIcon_nor = filled(icon, record->propertyInfo->textColor);
            // Centres buttons of different heights on one line inside a band of 40 pixels: a
            // height of 32 starts 4 below y, a height of 24 starts 8 below it.
            place(button, x, y + (40 - int(record->propertyInfo->viewHeight)) / 2, record->propertyInfo->viewWidth,
                  record->propertyInfo->viewHeight);
            x += int(record->propertyInfo->viewWidth) + 8;
        }
        y += 48;
        x = left;
        // The title is null for the two icon-only buttons and becomes an empty optional below. A
        // null pointer must not be turned into a QString here, since that would give the record a
        // title that is present but empty.
        struct IconCase {
            componentButtonType type;
            bool onlyIcon, leftIcon, rightIcon;
            ComponentState state;
            const char* title;
        } icons[] = {
            {componentButtonType::default_, true, false, false, ComponentState::normal, nullptr},
            {componentButtonType::default_, true, false, false, ComponentState::hover, nullptr},
            {componentButtonType::secondary, false, true, false, ComponentState::normal, "New page"},
            {componentButtonType::secondary, false, false, true, ComponentState::hover, "Insert"},
            {componentButtonType::gray, false, true, true, ComponentState::pressed, "Both"},
            {componentButtonType::textPrimary, false, true, false, ComponentState::normal, "Add"},
        };
        for (const IconCase& c : icons) {
            auto record = std::make_shared<ComponentButtonProperty>(
                c.type, ComponentSize::m, c.state, false, c.onlyIcon, c.leftIcon, c.rightIcon,
                c.title ? std::optional<QString>(c.title) : std::nullopt, icon, true, "");
            auto* button = new ComponentButton(this);
            button->setProperties(record);
            // An owner gives its icons in the title colour of the look.
            ButtonPropertyInfo& style = *record->propertyInfo;
            // The tinted images are written to the resolved style and not to the record's icon,
            // because the colours come from that style. Left and right share one image, which
            // costs nothing as QImage shares its data until one copy is changed.
            style.leftIcon_nor = filled(icon, style.textColor);
            style.rightIcon_nor = style.leftIcon_nor;
            style.leftIcon_press = filled(icon, style.textColor_Active);
            style.rightIcon_press = style.leftIcon_press;
            // The icons changed after setProperties, so the button has to read its record again to
            // show them.
            button->reloadData();
            place(button, x, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
            x += int(record->propertyInfo->viewWidth) + 8;
        }
    }

    // Lays out check boxes, radios and tooltips from top to bottom. Check boxes and radios share a
    // record type and the same three columns: hover comes from the state, while disabled is a flag
    // of its own beside a normal state.
    void buildMarks(int left, int top)
    {
        static const char* const states[] = {"normal", "hover", "disabled"};
        caption(left, top + 8, "check box");
        for (int s = 0; s < 3; ++s)
            caption(left + 100 + s * 100, top + 8, states[s]);
        static const std::pair<componentCheckboxType, const char*> marks[] = {
            {componentCheckboxType::unselected, "Off"}, {componentCheckboxType::indeterminate, "Mixed"},
            {componentCheckboxType::selected, "On"}};
        int y = top + 16;
        for (const auto& [type, text] : marks) {
            for (int s = 0; s < 3; ++s) {
                auto record = std::make_shared<ComponentCheckBoxProperty>(
                    ComponentSize::s, s == 1 ? ComponentState::hover : ComponentState::normal, s == 2, false,
                    QString(text), type);
                auto* box = new ComponentCheckBox(this);
                box->setProperties(record);
                place(box, left + 92 + s * 100, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
            }
            y += 30;
        }
        // A separate record with the flag set that the table above leaves false. The widget also
        // gets a tooltip text, so the help mark has something to explain.
        auto helpRecord = std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                      true, QString("With help"),
                                                                      componentCheckboxType::selected);
        auto* help = new ComponentCheckBox(this);
        help->setProperties(helpRecord);
        help->setToolTip(QString("Explains the option"));
        place(help, left + 92, y, helpRecord->propertyInfo->viewWidth, helpRecord->propertyInfo->viewHeight);
        y += 40;

        caption(left, y + 8, "radio");
        y += 16;
        static const std::pair<componentCheckboxType, const char*> radios[] = {
            {componentCheckboxType::unselected, "Portrait"}, {componentCheckboxType::selected, "Landscape"}};
        for (const auto& [type, text] : radios) {
            for (int s = 0; s < 3; ++s) {
                auto record = std::make_shared<ComponentCheckBoxProperty>(
                    ComponentSize::s, s == 1 ? ComponentState::hover : ComponentState::normal, s == 2, false,
                    QString(text), type);
                auto* radio = new ComponentRadio(this);
                radio->setProperties(record);
                place(radio, left + 92 + s * 100, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
            }
            y += 30;
        }
        y += 10;
        caption(left, y + 8, "tooltip");
        // The tooltips are made as children of the page, so they lie in its layout like a control
        // and need no pointer to open them. They are only moved, not resized, because
        // setProperties leaves them with their own size.
        auto bubble = new ComponentToolTip(this);
        bubble->setProperties(std::make_shared<ComponentTooltipProperty>(ComponentPositionType::bottomCenter,
                                                                         "Rotate page", std::nullopt, 304));
        bubble->move(left + 92, y);
        auto info = new ComponentToolTip(this);
        info->setProperties(std::make_shared<ComponentTooltipProperty>(
            ComponentPositionType::leftCenter, "Compress", QString("Makes the file smaller by resampling its images."),
            304));
        // The second tooltip goes below the first by its actual height, which is valid because the
        // first has taken its record by now. If that height were 30, this one would start 42 below
        // y.
        info->move(left, y + bubble->height() + 12);
    }

    void buildSwitchesAndTags(int left, int top)
    {
        caption(left, top + 8, "switch");
        static const char* const states[] = {"off", "on", "off, disabled", "on, disabled"};
        for (int s = 0; s < 4; ++s)
            caption(left + 92 + s * 80, top + 8, states[s]);
        int y = top + 16;
        for (ComponentSize size : {ComponentSize::m, ComponentSize::s}) {
            for (int s = 0; s < 4; ++s) {
                // The column number encodes both flags: odd columns are on, and columns 2 and 3
                // are disabled. Column 3 is therefore on and disabled, which has to agree with the
                // captions in states.
                auto record = std::make_shared<ComponentSwitchProperty>(size, s % 2 == 1, s >= 2, "");
                auto* view = new ComponentSwitch(this);
                // Unlike the buttons, the switch is placed before it takes its record. The record
                // has to be configured explicitly first, or its view size would not be resolved
                // when place() reads it.
                ComponentLibrary::shared()->configSwitchComponent(*record);
                place(view, left + 92 + s * 80, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
                view->setProperties(record);
            }
            y += 32;
        }

        y += 8;
        caption(left, y + 8, "tag");
        y += 16;
        static const std::pair<ComponentTagType, const char*> tags[] = {
            {ComponentTagType::capsuleDark, "Capsule"}, {ComponentTagType::capsuleLight, "Capsule"},
            {ComponentTagType::primary, "Primary"}, {ComponentTagType::primaryLight, "Primary"},
            {ComponentTagType::dark, "Dark"}, {ComponentTagType::gray, "Gray"},
            {ComponentTagType::success, "Success"}, {ComponentTagType::successLight, "Success"},
            {ComponentTagType::danger, "Danger"}, {ComponentTagType::dangerLight, "Danger"},
        };
        int x = left;
        for (const auto& [type, text] : tags) {
            auto record = std::make_shared<ComponentTagProperty>(type, ComponentSize::s, ComponentState::normal, false,
                                                                 text);
            auto* tag = new ComponentTag(this);
            ComponentLibrary::shared()->configTagComponent(*record);
            // The width of 60 is provisional. The final one is read from the record after
            // setProperties and applied below, followed by a refresh, so that the tag is drawn for
            // its real width.
            place(tag, x, y, 60, record->propertyInfo->viewHeight);
            tag->setProperties(record);
            tag->resize(qCeil(record->propertyInfo->viewWidth), tag->height());
            tag->refreshUI();
            x += tag->width() + 6;
            // Wraps after a tag that ends beyond left + 300. With left at 548 the limit is 848, so
            // a tag may start at 848 at the latest and still has 92 pixels up to the page's edge.
            // The check comes after the tag, so the width of the next one is not considered.
            if (x > left + 300) {
                x = left;
                y += 28;
            }
        }
        // Steps below the last line of tags, which may be partly filled; y still holds the top of
        // that line.
        y += 32;
        caption(left, y + 8, "selectable tag: normal, hover, selected, selected under the pointer");
        y += 16;
        x = left;
        for (int s = 0; s < 4; ++s) {
            // The cast gives the first two tags the states with the values 0 and 1, which the
            // caption names normal and hover. Both later tags are pressed, the selected look, and
            // the last of them differs by the enter event alone.
            auto record = std::make_shared<ComponentTagProperty>(ComponentTagType::selectable, ComponentSize::m,
                                                                 s >= 2 ? ComponentState::pressed : ComponentState(s),
                                                                 false, "Invoices");
            auto* tag = new ComponentTag(this);
            ComponentLibrary::shared()->configTagComponent(*record);
            place(tag, x, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
            tag->setProperties(record);
            if (s == 1 || s == 3)
                sendEnter(tag);
            // The width is read once more from the record after the tag has had its properties and
            // a possible enter event, so the tag fits its current look and the next one starts at
            // the right distance.
            tag->resize(qCeil(record->propertyInfo->viewWidth), tag->height());
            tag->refreshUI();
            x += tag->width() + 8;
        }
        y += 36;
        caption(left, y + 8, "round tag");
        y += 16;
        x = left;
        // The flag chooses both the look and the text, so the two tags name themselves.
        for (bool secondary : {false, true}) {
            auto record = std::make_shared<ComponentTagRoundProperty>(secondary, secondary ? "Secondary" : "Primary");
            auto* round = new ComponentTagRound(this);
            ComponentLibrary::shared()->configTagRoundComponent(*record);
            place(round, x, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
            round->setProperties(record);
            x += round->width() + 8;
        }
    }

    // True in the one panel that hands its field to main for the real keyboard focus; the other
    // panel paints that row as focused.
    bool m_focusOne = false;
};

// The pop-up lists of one appearance, shown in place (not in windows of their own).
class MenusPanel : public GalleryPage {
public:
    // Builds the lists in the constructor, so that main can show the page at once. The outlines
    // need no such care, as paintExtras runs with the first paint.
    MenusPanel(const QString& title, QWidget* parent) : GalleryPage(title, parent) { build(); }

protected:
    void paintExtras(QPainter& painter) override
    {
        // A thin outline in place of the list's shadow, so that the panel shows on any background.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_divider, 1));
        // Half a pixel outwards puts the pen of width 1 exactly on the pixels around the list. For
        // a list at x 16 the line is centred on 15.5 and covers pixel 15, which the list itself, a
        // child widget painted over the page, does not hide.
        for (const QRect& frame : m_frames)
            painter.drawRoundedRect(QRectF(frame).adjusted(-0.5, -0.5, 0.5, 0.5), 6, 6);
    }

private:
    // Makes an ordinary, enabled and unselected entry; callers change the returned record for
    // other looks. The text is passed twice, in the places where the search entries below give an
    // empty title and "search" or "find". An empty key becomes an empty optional, so no key
    // equivalent is set.
    static std::shared_ptr<ComponentMenuitemProperty> item(const QString& text, const QString& key = {})
    {
        return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                           ComponentState::normal, std::nullopt, std::nullopt,
                                                           key.isEmpty() ? std::nullopt : std::optional<QString>(key),
                                                           text, text, QVariant());
    }

    // Creates a list that is exactly as high as its entries need, and remembers its rectangle for
    // the outline. The width is the caller's; the computed one is ignored. A caller that resizes
    // the list afterwards has to update m_frames.back() itself, and before the next call of
    // list(), because back() then means another list.
    ComponentGroup* list(int x, int y, int width, const QString& title, const MenuItems& items)
    {
        auto* group = new ComponentGroup(this);
        // The height is computed from the entries before the group exists in full, so that it has
        // its final geometry when the rows are filled in on the next lines.
        QSizeF size = ComponentMenuitemProperty::valieSizeWithItems(items);
        group->setGeometry(x, y + 12, width, qCeil(size.height()));
        group->updateGroupInfo(items, false);
        caption(x, y + 4, title);
        m_frames.push_back(group->geometry());
        return group;
    }

    void build()
    {
        ComponentLibrary* store = ComponentLibrary::shared();
        const QImage icon = searchIcon(store->getComponentColorFromKey("colorText/2"));

        // Ordinary entries in every state, with icons, key equivalents and a sub-list arrow.
        auto hovered = item("Hovered", "Ctrl+H");
        auto chosen = item("Chosen");
        auto disabled = item("Disabled", "Ctrl+D");
        auto withIcon = item("Left icon");
        withIcon->lefticon = icon;
        auto disabledIcon = item("Disabled with icon");
        disabledIcon->lefticon = icon;
        auto more = item("With sub-entries");
        // One sub-entry is enough to make this an entry with a sub-list. The sub-list itself is
        // not opened here.
        more->subPropertys = {item("Sub-entry")};
        MenuItems states{item("Normal", "Ctrl+N"), hovered, chosen, disabled, withIcon, disabledIcon, more};
        list(16, 48, 260, "items: normal, hover, chosen, disabled, icons, sub-list", states);
        // The entries are shared pointers, so these writes reach the very records the list was
        // given. They come after list() has configured the rows, and so depend on the reload at
        // the end of build() to become visible.
        hovered->state = ComponentState::hover;
        chosen->itemSelected = true;
        disabled->isDisabled = true;
        disabledIcon->isDisabled = true;

        // Multiple choice, with headers and dividers.
        auto bold = item("Bold");
        // Set before the entries go into the list, in contrast to the selection and the disabled
        // flag, which follow after it.
        bold->multipleSelect = true;
        auto italic = item("Italic");
        italic->multipleSelect = true;
        auto under = item("Underline (disabled)");
        under->multipleSelect = true;
        MenuItems multiple{ComponentMenuitemProperty::header("Style"), bold, italic, under,
                           ComponentMenuitemProperty::divider(), ComponentMenuitemProperty::header("Size"),
                           item("Small"), item("Large")};
        list(300, 48, 240, "multiple choice, headers, dividers", multiple);
        bold->itemSelected = true;
        under->isDisabled = true;

        // A search row on top, and a footer with two buttons.
        auto reset = std::make_shared<ComponentButtonProperty>(componentButtonType::default_, ComponentSize::m,
                                                               ComponentState::normal, false, false, false, false,
                                                               QString("Reset"), std::nullopt, false, "reset");
        auto done = std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                              ComponentState::normal, false, false, false, false,
                                                              QString("Done"), std::nullopt, false, "done");
        // The footer is an entry like the others and counts in the height that list() computes.
        // The search row of this list does not, as it is given separately further down.
        MenuItems withFooter{item("Page 1"), item("Page 2"), item("Page 3"), ComponentMenuitemProperty::footer({reset, done})};
        ComponentGroup* searching = list(564, 48, 240, "search row on top, footer", withFooter);
        // Makes room for the search row, which is not among the entries that were measured. The
        // outline was stored with the old height, so it is replaced in the next line; without that
        // it would cut through the list 40 pixels too high.
        searching->resize(searching->width(), searching->height() + 40);
        m_frames.back() = searching->geometry();
        searching->updateTopMenuitemProperty(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::search, false, false, false, ComponentState::normal, std::nullopt, std::nullopt,
            std::nullopt, QString(), "search", QVariant()));

        // A search entry among the rows, and an empty list.
        MenuItems searchRow{std::make_shared<ComponentMenuitemProperty>(MenuItemType::search, false, false, false,
                                                                        ComponentState::normal, std::nullopt,
                                                                        std::nullopt, std::nullopt, QString(), "find",
                                                                        QVariant()),
                            item("Annual report.pdf"), item("Invoice 2026.pdf")};
        list(564, 340, 240, "search entry among the rows", searchRow);
        // With no entries there is hardly a height to compute, so the list gets a fixed size that
        // leaves room for its message, and the stored outline follows.
        ComponentGroup* empty = list(300, 400, 240, "no entries", {});
        empty->resize(240, 150);
        m_frames.back() = empty->geometry();
        empty->setEmptyString("No Data");

        // A long list scrolled to its chosen entry.
        MenuItems many;
        // Fills in 25% to 1000% in steps of 25. In the pattern, %1 is replaced and the last
        // percent sign stays as text, so the first entry reads "Zoom 25%".
        for (int i = 1; i <= 40; ++i)
            many << item(QString("Zoom %1%").arg(i * 25));
        ComponentGroup* zoom = list(16, 400, 260, "40 entries, the chosen one centred", many);
        // list() made the group high enough for the 40 entries. Cutting it down to 200 is what
        // forces it to scroll, which this example is meant to show.
        zoom->resize(260, 200);
        m_frames.back() = zoom->geometry();
        // Index 11 is the twelfth entry, "Zoom 300%". The flag on the record and the index in the
        // group describe the same choice and have to agree, so change both together.
        many[11]->itemSelected = true;
        zoom->choosedIndex = 11;
        zoom->reloadData(true);
        // Paint the looks set after the rows were first configured.
        for (ComponentGroup* g : findChildren<ComponentGroup*>())
            g->reloadData(g == zoom);
    }

    // One rectangle for each call of list(), in page coordinates and in the order of creation.
    // They are copies and do not follow a later resize.
    std::vector<QRect> m_frames;
};


// The feedback components of one appearance: every kind of message, alert and card, the modal
// laid out in place, and the progress views in their variants. The two progress windows are
// sheets of the gallery window, moved beside the panel.
class FeedbackPanel : public GalleryPage {
public:
    // Builds the whole page except for the last step of the progress windows: they are created and
    // filled here, but opened by main once the gallery window is on screen.
    FeedbackPanel(const QString& title, QWidget* parent) : GalleryPage(title, parent) { build(); }

    // Owns the controllers of the two progress windows, which therefore live as long as the page.
    // It is public because main has to open them as sheets and move them beside the page.
    std::vector<std::unique_ptr<ComponentProgressWindowController>> windows;

private:
    void build()
    {
        // The messages, alerts and the modal on the left, cards and progress views on the right.
        buildMessages(16, 48);
        buildAlerts(16, 168);
        buildModal(16, 740);
        buildCards(572, 48);
        buildProgress(572, 360);
    }

    // Shows six messages in two lines of three, at y 64 and 116 when top is 48, which leaves the
    // alerts free to start at 168.
    void buildMessages(int left, int top)
    {
        caption(left, top + 8, "transient message: info, success, warning, error, text, progress");
        static const std::pair<ComponentMessageType, const char*> kinds[] = {
            {ComponentMessageType::info, "Link copied"}, {ComponentMessageType::success, "Saved to Documents"},
            {ComponentMessageType::warning, "Some fonts are missing"}, {ComponentMessageType::error, "Could not print"},
            {ComponentMessageType::text, "3 pages deleted"}, {ComponentMessageType::progress, "Compressing 60%"},
        };
        int x = left, y = top + 16;
        int i = 0;
        for (const auto& [kind, text] : kinds) {
            // The message is created without a parent, and showSelf below receives the page it is
            // to appear on. Its size comes from the record, so it is resized after setProperties
            // and before it is shown.
            auto* message = new ComponentMessage;
            message->setProperties(std::make_shared<ComponentMessageProperty>(kind, QString(text), 0.6));
            const MessagePropertyInfo& info = *message->properties()->propertyInfo;
            // The circle inside the message has a record of its own. Its progress is set there,
            // and it is reloaded by itself.
            if (kind == ComponentMessageType::progress) {
                message->progressItem->properties()->progress = 0.6;
                message->progressItem->reloadData();
            }
            message->resize(qCeil(info.viewWidth), qCeil(info.viewHeight));
            message->move(x, y);
            message->showSelf(this, 0);
            x += message->width() + 12;
            // Breaks the line once, after the third message. With more than six kinds the second
            // line would simply run on to the right.
            if (++i == 3) {
                x = left;
                y += 52;
            }
        }
    }

    void buildAlerts(int left, int top)
    {
        caption(left, top + 8, "alert: banners of each kind, a flat bar with two buttons, no title");
        // A null title or cancel text means that part is absent and becomes an empty optional. The
        // detail text is the title of the first button and must not be null, as it is converted
        // without a check.
        struct Case {
            ComponentMessageType kind;
            bool banner;
            const char* title;
            const char* text;
            const char* detail;
            const char* cancel;
        } cases[] = {
            {ComponentMessageType::info, true, "Read-only", "This document is protected; edits are not saved.",
             "Unlock", nullptr},
            {ComponentMessageType::success, true, "Signed", "The signature is valid.", "Details", nullptr},
            {ComponentMessageType::warning, true, "Older format", "Saving converts the file to PDF 1.7.", "Convert",
             nullptr},
            {ComponentMessageType::error, true, "Damaged file", "Some pages could not be read.", "Repair", nullptr},
            {ComponentMessageType::info, false, "Update ready", "Restart to use the new version.", "Restart",
             "Later"},
            {ComponentMessageType::warning, true, nullptr, "Form fields are shown without their scripts.", "Allow",
             nullptr},
        };
        int y = top + 16;
        for (const Case& c : cases) {
            auto* alert = new ComponentAlert(this);
            // The alert gets its real width before its record, while the height of 80 is a
            // placeholder. The height the content needs is then read back and applied, so a longer
            // text makes the alert higher and pushes the next ones down.
            alert->resize(540, 80);
            alert->setProperties(std::make_shared<ComponentAlertProperty>(
                c.kind, c.banner, c.title ? std::optional<QString>(c.title) : std::nullopt, QString(c.text),
                std::nullopt, 16, QString(c.detail), c.cancel ? std::optional<QString>(c.cancel) : std::nullopt,
                ComponentLibrary::shared()->image("component_close")));
            const int height = qCeil(alert->properties()->propertyInfo->viewHeight);
            alert->setGeometry(left, y, 540, height);
            y += height + 8;
        }
    }

    void buildCards(int left, int top)
    {
        caption(left, top + 8, "notification card: a warning with buttons; text with a picture");
        // Makes the records for the card's buttons; the card itself creates the widgets from them.
        // The second card passes null pointers in their place and has no buttons.
        auto button = [](componentButtonType type, const char* text) {
            return std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal, false,
                                                             false, false, false, QString(text), std::nullopt, false,
                                                             QString());
        };
        auto* card = new ComponentNotification(this);
        card->setProperties(std::make_shared<ComponentNotificationProperty>(
            ComponentMessageType::warning, std::nullopt, "File changed on disk",
            "Another program changed this file. Reload it to see the changes, or keep this copy.",
            button(componentButtonType::default_, "Keep"), button(componentButtonType::primary, "Reload")));
        // The height depends on the text and is known after setProperties, so the card is placed
        // last.
        place(card, left, top + 20, 360, card->properties()->propertyInfo->viewHeight);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height. A
        // card at 68 with a height of 120 ends at 187, so the next one starts at 203 and 15 free
        // rows lie between them.
        const int below = card->geometry().bottom() + 16;
        QImage picture(48, 48, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            // The surrounding block ends the painter before the picture gets its ratio and is
            // copied into the record. The 48 pixels then show as 24 logical ones.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(108, 76, 245));
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(QRectF(4, 4, 40, 40), 8, 8);
        }
        picture.setDevicePixelRatio(2.0);
        auto* text = new ComponentNotification(this);
        text->setProperties(std::make_shared<ComponentNotificationProperty>(
            ComponentMessageType::text, picture, "Shared with you", "Anna shared \"Contract.pdf\".", nullptr, nullptr));
        place(text, left, below, 360, text->properties()->propertyInfo->viewHeight);
    }

    // Places the content of the dialog as an ordinary child of the page, so that it can be seen
    // without opening a modal sheet, which would block the gallery.
    void buildModal(int left, int top)
    {
        caption(left, top + 8, "modal dialog (its sheet's content), error kind: the OK button turns danger");
        auto* modal = new ComponentModal(this);
        modal->setProperties(std::make_shared<ComponentModalProperty>(
            ComponentMessageType::error, std::nullopt, "Delete 4 pages?",
            "The pages are removed from the document. You can undo this until you close the file."));
        place(modal, left + 8, top + 20, 480, modal->properties()->propertyInfo->viewHeight);
        // Laid out in place, the content has no window behind it to fill its ground. The page
        // would show through, so it paints the ground itself in the colour from its record.
        modal->setAutoFillBackground(true);
        QPalette palette = modal->palette();
        palette.setColor(QPalette::Window, modal->properties()->propertyInfo->color_nor);
        modal->setPalette(palette);
    }

    void buildProgress(int left, int top)
    {
        using Sub = componentProgressSubType;
        caption(left, top + 8, "circles: waiting, ring .25 .6 1, error ring, loading, error, ok");
        // Pairs a look with its progress. The waiting, loading, error and success looks are given
        // 0, while the rings show a quarter, a little over half and the full circle.
        const std::pair<Sub, double> circles[] = {{Sub::circleWaiting, 0},  {Sub::circleRing, 0.25},
                                                  {Sub::circleRing, 0.6},   {Sub::circleRing, 1},
                                                  {Sub::circleRingError, 0.4}, {Sub::loading, 0},
                                                  {Sub::circleError, 0},    {Sub::circleSuccess, 0}};
        int x = left;
        for (const auto& [sub, progress] : circles) {
            auto* circle = new ComponentProgressCircle(this);
            circle->setProperties(makeProgressProperty(ComponentSize::m, componentProgressType::circle, sub, progress));
            place(circle, x, top + 20, 20, 20);
            // Circles of 20 pixels at a distance of 36 leave 16 between them.
            x += 36;
        }
        caption(left, top + 60, "lines: percent, success, error, plain");
        const std::pair<Sub, double> lines[] = {{Sub::linePercent, 0.4}, {Sub::lineSuccess, 1},
                                                {Sub::lineError, 0.7},   {Sub::none, 0.5}};
        int y = top + 68;
        for (const auto& [sub, progress] : lines) {
            auto* line = new ComponentProgressLine(this);
            // The line is given its geometry before its record here, in contrast to the small
            // circles above, which take the record first.
            place(line, left, y, 200, 16);
            line->setProperties(makeProgressProperty(ComponentSize::m, componentProgressType::line, sub, progress));
            y += 24;
        }
        caption(left, top + 176, "big circle: 0.65, failed, loading; pop-up");
        const std::pair<Sub, double> bigs[] = {{Sub::bigCircle, 0.65}, {Sub::bigCircleError, 0.3}, {Sub::loading, 0}};
        x = left;
        for (const auto& [sub, progress] : bigs) {
            auto* big = new ComponentProgressBigCircle(this);
            place(big, x, top + 188, 80, 80);
            auto record = makeProgressProperty(ComponentSize::m, componentProgressType::circle, sub, progress);
            // The failure picture is set on the three records alike, which keeps the loop simple;
            // the look in sub is what differs between them.
            record->iconImage = ComponentLibrary::shared()->image("Progress_error");
            big->setProperties(record);
            x += 100;
        }
        auto* popup = new ComponentProgressPopup(this);
        place(popup, left, top + 284, 240, 88);
        popup->setProperties(std::make_shared<ComponentProgressProperty>(
            ComponentSize::m, componentProgressType::popup, Sub::none, 0.45, QString("Uploading to the cloud"),
            std::nullopt, std::nullopt));
        caption(left, top + 392, "progress window: with text and Cancel; compact, loading");
        // Two controllers, first the wide one with a text and then the compact one, which has no
        // text and shows the loading look. The width and the compact flag are set before the
        // record is handed over.
        for (bool compact : {false, true}) {
            auto controller = ComponentProgressWindowController::windowController();
            controller->window()->resize(compact ? 200 : 300, 100);
            controller->setIsMinSize(compact);
            auto record = std::make_shared<ComponentProgressProperty>(
                ComponentSize::m, componentProgressType::circle, compact ? Sub::loading : Sub::window, 0.35,
                compact ? std::nullopt : std::optional<QString>("Converting 12 pages"), QString("Cancel"),
                std::nullopt);
            controller->setProperties(record);
            // Ownership moves to the page, after which the local pointer is null and must not be
            // used. The order matters to main, which stacks the windows from top to bottom as they
            // stand in this list.
            windows.push_back(std::move(controller));
        }
    }
};

// The stroke is the same as the horizontal one of plusIcon, on the same canvas, so the two icons
// line up when they stand on either side of a zoom select.
QImage minusIcon()
{
    QImage icon(40, 40, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 20), QPointF(32, 20));
    painter.end();
    icon.setDevicePixelRatio(2.0);
    return icon;
}

// The selects, chips, zoom selects, drop-down buttons and tools and the tab bars, in every state.
class SelectsPanel : public GalleryPage {
public:
    // Builds six blocks at the fixed origins given in build(). The popup entries are handed to the
    // records, but no list is opened.
    SelectsPanel(const QString& title, QWidget* parent) : GalleryPage(title, parent) { build(); }

private:
    // Disabled and error are flags beside the state and not states of their own, so their rows
    // keep the normal state.
    struct StateCase {
        const char* caption;
        ComponentState state;
        bool disabled;
        bool error;
    };
    // Shared by the selects, the drop-down buttons and the tools. The error row is meant for the
    // selects, and the other two skip it. It stands last, so its greater height in buildSelects
    // does not disturb the rows before it.
    static constexpr StateCase kStates[] = {{"normal", ComponentState::normal, false, false},
                                            {"hover", ComponentState::hover, false, false},
                                            {"pressed", ComponentState::pressed, false, false},
                                            {"disabled", ComponentState::normal, true, false},
                                            {"error", ComponentState::normal, false, true}};

    // The origins leave little room: four rows of chips at 32 pixels from 576 end at 704, and the
    // tabs start at 716. The tabs end at x 462, left of the blocks that start at 490 and 500.
    void build()
    {
        buildSelects(16, 48);
        buildChips(16, 560);
        buildZooms(500, 48);
        buildDropdowns(490, 300);
        buildTools(500, 600);
        buildTabs(16, 716);
    }

    // Turns plain texts into enabled, unselected entries without icons or keys, with the text
    // serving as the title and as the second string of the record. A new set of records is made on
    // each call, so two controls do not share the selection of their entries.
    static MenuItems entries(std::initializer_list<const char*> texts)
    {
        MenuItems items;
        for (const char* text : texts)
            items << std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text, text, QVariant());
        return items;
    }

    // The upper part shows each state twice, read-only and editable, at x 108 and 256 when left is
    // 16; fields of 136 leave 12 between the columns. The lower part shows one multiple choice at
    // two widths.
    void buildSelects(int left, int top)
    {
        ComponentLibrary* store = ComponentLibrary::shared();
        const QImage search = searchIcon(store->getComponentColorFromKey("colorText/3"));
        caption(left + 92, top + 8, "read-only");
        caption(left + 240, top + 8, "editable, unit %");
        int y = top + 16;
        for (const StateCase& c : kStates) {
            caption(left, y + 20, c.caption);
            for (int form = 0; form < 2; ++form) {
                const bool editable = form == 1;
                auto record = std::make_shared<ComponentSelectProperties>(
                    ComponentSelectType::single, ComponentSize::s, c.state, c.disabled, c.error, !editable,
                    QString("Choose"), QString("Pages 1 to 12 only"), editable,
                    editable ? QString("75") : QString("Letter"), editable ? std::optional<QString>("%") : std::nullopt,
                    editable ? std::optional<QString>("0123456789%") : std::nullopt);
                // The three images are set in propertyInfo before the record is configured and
                // handed over, so the prefix looks the same in its three states.
                record->propertyInfo->leftIconImage_nor = record->propertyInfo->leftIconImage_hov =
                    record->propertyInfo->leftIconImage_active = search;
                store->configSelectComponent(*record);
                auto* select = new ComponentSelect(this);
                place(select, left + 92 + form * 148, y, 136, record->propertyInfo->viewHeight);
                select->setProperties(record);
            }
            // The error row takes 12 pixels more than the others, which keeps the text of its tip
            // clear of the caption that follows.
            y += c.error ? 52 : 40;
        }
        caption(left, y + 8, "multiple choice: chips, and the count when they do not fit");
        y += 16;
        // The same three chips go into both fields. They fit into 360 pixels but not into 150, so
        // the narrow field falls back to the text "3 languages" that is passed along with the
        // chips.
        for (int width : {360, 150}) {
            auto record = std::make_shared<ComponentSelectProperties>(
                ComponentSelectType::multiple, ComponentSize::s, ComponentState::normal, false, false, false,
                QString("Languages"), std::nullopt, false, std::nullopt, std::nullopt, std::nullopt);
            auto* select = new ComponentSelect(this);
            place(select, left + 92, y, width, 32);
            select->setProperties(record);
            // The five entries come first and the chosen chips second. The chips use the same
            // texts as the first three entries, so that the selection agrees with the list.
            select->updateMenuItemsArr(entries({"English", "German", "French", "Chinese", "Spanish"}));
            QList<std::shared_ptr<ComponentSelectionItemProperty>> chips;
            for (const char* language : {"English", "German", "French"})
                chips << std::make_shared<ComponentSelectionItemProperty>(ComponentSize::xs, ComponentState::normal,
                                                                          false, true, language, language);
            select->updateSelectionItemsArr(chips, "3 languages");
            y += 44;
        }
    }

    void buildChips(int left, int top)
    {
        caption(left, top + 8, "chips: M, S, XS, 2XS; closable; hover; disabled");
        int y = top + 16;
        for (ComponentSize size : {ComponentSize::m, ComponentSize::s, ComponentSize::xs, ComponentSize::xxs}) {
            int x = left;
            // The columns are closable or not, the state, and disabled. The first look is the
            // plain chip, and the other three are closable ones.
            const std::tuple<bool, ComponentState, bool> looks[] = {{false, ComponentState::normal, false},
                                                                    {true, ComponentState::normal, false},
                                                                    {true, ComponentState::hover, false},
                                                                    {true, ComponentState::normal, true}};
            for (const auto& [closeable, state, disabled] : looks) {
                auto record = std::make_shared<ComponentSelectionItemProperty>(size, state, disabled, closeable,
                                                                               QString("Invoice"), QString("chip"));
                ComponentLibrary::shared()->configSelectionItemComponent(*record);
                auto* chip = new ComponentSelectionItem(this);
                place(chip, x, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
                chip->setProperties(record);
                // Rounds up just as place() does, so the gap to the next chip is 12 pixels
                // whatever fraction the view width has.
                x += qCeil(record->propertyInfo->viewWidth) + 12;
            }
            y += 32;
        }
    }

    void buildZooms(int left, int top)
    {
        caption(left, top + 8, "zoom select: normal, hover, pressed (editable, fixed), disabled");
        // The columns are the state, editable and disabled. The pressed state appears twice, since
        // an editable field and a fixed one differ when they are active.
        const std::tuple<ComponentState, bool, bool> looks[] = {{ComponentState::normal, true, false},
                                                                {ComponentState::hover, true, false},
                                                                {ComponentState::pressed, true, false},
                                                                {ComponentState::pressed, false, false},
                                                                {ComponentState::normal, true, true}};
        int y = top + 16;
        const QColor iconColor = ComponentLibrary::shared()->getComponentColorFromKey("colorText/2");
        const QColor disabledColor = ComponentLibrary::shared()->getComponentColorFromKey("colorText/4");
        for (const auto& [state, editable, disabled] : looks) {
            // The icons are tinted beforehand in a normal and a disabled colour and passed side by
            // side. The arrow instead comes as a single image that is chosen here by the disabled
            // flag.
            auto record = std::make_shared<ComponentSelectZoomProperty>(
                state, disabled, QString("100%"), filled(minusIcon(), iconColor), filled(minusIcon(), disabledColor),
                ComponentLibrary::shared()->image(disabled ? "suffix_dis" : "suffix"), filled(plusIcon(), iconColor),
                filled(plusIcon(), disabledColor), editable, QString("0123456789.%"), QString("%"));
            record->menuItemArr = entries({"50%", "100%", "200%"});
            auto* zoom = new ComponentSelectZoom(this);
            place(zoom, left, y, 150, 28);
            zoom->setProperties(record);
            y += 40;
        }
    }

    // Shows four states for two types and two sizes. A record is resolved by setProperties, then
    // the button is placed with the size found there, and the reload lays it out again in its
    // final geometry.
    void buildDropdowns(int left, int top)
    {
        caption(left, top + 8, "drop-down buttons: primary and gray, M and S");
        int y = top + 16;
        for (DropdownType type : {DropdownType::primary, DropdownType::gray}) {
            for (ComponentSize size : {ComponentSize::m, ComponentSize::s}) {
                int x = left;
                for (const StateCase& c : kStates) {
                    if (c.error)
                        continue;
                    auto record = std::make_shared<ComponentDropdownProperty>(type, size, c.state, true, c.disabled,
                                                                              QString("Export"));
                    auto* dropdown = new ComponentDropdown(this);
                    dropdown->setProperties(record);
                    place(dropdown, x, y, record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
                    dropdown->reloadData();
                    x += qCeil(record->propertyInfo->viewWidth) + 8;
                }
                y += 44;
            }
        }
    }

    void buildTools(int left, int top)
    {
        caption(left, top + 8, "drop-down tools: normal, hover, pressed, disabled");
        const QColor iconColor = ComponentLibrary::shared()->getComponentColorFromKey("colorText/1");
        int y = top + 16;
        // The columns are the text, whether an icon is given and whether the arrow shows. This
        // gives an icon alone, an icon with text and arrow, and text with an arrow.
        const std::tuple<std::optional<QString>, bool, bool> forms[] = {
            {std::nullopt, true, false}, {QString("Insert"), true, true}, {QString("Share"), false, true}};
        for (const auto& [text, icon, arrow] : forms) {
            int x = left;
            for (const StateCase& c : kStates) {
                if (c.error)
                    continue;
                auto record = std::make_shared<ComponentDropdownToolProperty>(
                    c.state, text, c.disabled,
                    icon ? filled(plusIcon(), iconColor) : std::nullopt, arrow, std::nullopt, QString("tool"));
                record->menuItemArr = entries({"Page", "Image"});
                ComponentLibrary::shared()->configDropdownToolComponent(*record);
                auto* tool = new ComponentDropdownTool(this);
                // A tool is at least 28 wide, so one with a bare icon becomes a square. The step
                // below applies the same minimum: a width of 24.5 gives a tool of 28 and a step of
                // 40, a width of 61.2 gives 62 and 74. Change both lines together.
                place(tool, x, y, qMax<qreal>(28, record->propertyInfo->viewWidth), 28);
                tool->setProperties(record);
                x += qMax(28, qCeil(record->propertyInfo->viewWidth)) + 12;
            }
            y += 40;
        }
    }

    void buildTabs(int left, int top)
    {
        const std::pair<ComponentTabsType, const char*> styles[] = {
            {ComponentTabsType::plain, "tabs, plain: selected, hover, normal"},
            {ComponentTabsType::shortUnderline, "tabs, short underline (the main toolbar's modes)"},
            {ComponentTabsType::fullUnderline, "tabs, full underline, with icons"},
            {ComponentTabsType::divided, "tabs, divided"}};
        int y = top;
        const QColor iconColor = ComponentLibrary::shared()->getComponentColorFromKey("colorText/2");
        const QColor activeColor = ComponentLibrary::shared()->getComponentColorFromKey("colorPrimary/text");
        for (const auto& [type, text] : styles) {
            caption(left, y + 8, text);
            const bool divided = type == ComponentTabsType::divided;
            // The divided style has two titles and so shows the selected and the hovered tab, but
            // no normal one. Its bar is also narrower.
            const QStringList titles = divided ? QStringList{"Recent files", "Recent folders"}
                                               : QStringList{"Edit", "Markup", "Form", "Organize"};
            QList<std::shared_ptr<ComponentTabsProperty>> records;
            for (int i = 0; i < titles.size(); ++i) {
                // The first tab is pressed, which is the selected look, and the second is hovered.
                // The images are filled in for every style, but the flag that follows the state is
                // true for the full underline alone.
                auto record = std::make_shared<ComponentTabsProperty>(
                    type, i == 0 ? ComponentState::pressed : i == 1 ? ComponentState::hover : ComponentState::normal,
                    type == ComponentTabsType::fullUnderline, titles.at(i), titles.at(i));
                record->propertyInfo->image_nor = record->propertyInfo->image_hov = searchIcon(iconColor);
                record->propertyInfo->image_active = searchIcon(activeColor);
                records << record;
            }
            auto* bar = new ComponentTabs(this);
            place(bar, left, y + 14, divided ? 300 : 446, 40);
            bar->updateItemProperty(records);
            // A step of 72 holds 14 for the caption, 40 for the bar and 18 of free space.
            y += 72;
        }
    }
};

// The cards in their normal, hover and selected looks, and the position grids.
class CardsPanel : public GalleryPage {
public:
    CardsPanel(const QString& title, QWidget* parent) : GalleryPage(title, parent) { build(); }

private:
    // The name goes into the captions and the state into the records. Selected is expressed by the
    // pressed state; the PDF tool cards differ and have a flag of their own for it.
    static constexpr std::pair<const char*, ComponentState> kStates[] = {
        {"normal", ComponentState::normal}, {"hover", ComponentState::hover}, {"selected", ComponentState::pressed}};

    static QImage pageImage(const QColor& paper, const QColor& ink, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(paper);
        QPainter painter(&image);
        painter.setPen(QPen(ink, 2));
        for (int y = size.height() / 6; y < size.height() * 5 / 6; y += size.height() / 10)
            painter.drawLine(size.width() / 6, y, size.width() * 5 / 6, y);
        return image;
    }

    // Draws a framed word on a transparent ground, so that the card's own background shows
    // through. The font size is given in pixels, which keeps the word inside the 112 by 52 frame
    // whatever the resolution of the screen.
    static QImage stampImage(const QColor& ink)
    {
        QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 3));
        painter.drawRoundedRect(QRectF(4, 4, 112, 52), 8, 8);
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(4, 4, 112, 52), Qt::AlignCenter, "APPROVED");
        return image;
    }

    // The cards leave the icons of their edit and delete buttons to the owner.
    static void showButtonIcons(ComponentButton* edit, ComponentButton* remove)
    {
        // The icon is changed on the button's existing record, so the button needs its properties
        // by now; both callers run this after the card has its own. The reload makes the change
        // visible.
        edit->properties()->icon = plusIcon();
        edit->reloadData();
        remove->properties()->icon = minusIcon();
        remove->reloadData();
    }

    // Two columns with separate running heights: stamps, files, templates and grids on the left,
    // counted by y, and PDF tools and header cards on the right, counted by toolY. Three cards at
    // x 16, 166 and 316, up to 140 wide, end at 456, left of the second column at 490.
    void build()
    {
        ComponentLibrary* store = ComponentLibrary::shared();
        const QColor ink = store->getComponentColorFromKey("colorText/2");
        const QColor primary = store->getComponentColorFromKey("colorPrimary/base");
        const QColor paper = store->getComponentColorFromKey("colorBg/layout-high").lighter(110);
        int y = 48;
        for (int i = 0; i < 3; ++i) {
            const auto [name, state] = kStates[i];
            const int x = 16 + i * 150;
            caption(x, y + 8, QString("stamp, %1").arg(name));
            auto* stamp = place(new ComponentCardStamp(this), x, y + 16, 136, 96);
            stamp->setProperties(std::make_shared<ComponentCardStampProperty>(state, stampImage(QColor(200, 40, 40))));
            showButtonIcons(stamp->editButton, stamp->deleteButton);
        }
        y += 130;
        for (int i = 0; i < 3; ++i) {
            const auto [name, state] = kStates[i];
            const int x = 16 + i * 150;
            caption(x, y + 8, QString("file, %1").arg(name));
            auto* file = place(new ComponentCardFile(this), x, y + 16, 140, 240);
            // The third card passes true and gets a name without an extension; the first two stand
            // for a file. The page image is made anew for each card from the colours of this
            // appearance.
            auto record = std::make_shared<ComponentCardFileProperty>(i == 2, state, pageImage(paper, ink, QSize(126, 168)),
                                                                      QString(i == 2 ? "Invoices" : "Report.pdf"),
                                                                      QString("2.4 MB"), std::nullopt);
            // Set before the record is handed over, so that the line with the size is there from
            // the first layout.
            record->isShowSubText = true;
            file->setProperties(record);
        }
        y += 270;
        for (int i = 0; i < 3; ++i) {
            const auto [name, state] = kStates[i];
            const int x = 16 + i * 150;
            caption(x, y + 8, QString("template, %1").arg(name));
            auto* card = place(new ComponentCardWatermark(this), x, y + 16, 136, 124);
            card->setProperties(std::make_shared<ComponentCardWMProperty>(
                state, std::nullopt, pageImage(paper, ink, QSize(100, 80)), QString("Confidential"),
                plusIcon(), minusIcon(), false));
        }
        y += 160;
        int toolY = 48;
        const int toolX = 490;
        struct ToolCase {
            const char* caption;
            bool collapse, selectable, selected;
            ComponentState state;
        };
        const ToolCase tools[] = {{"PDF tool, normal", false, true, false, ComponentState::normal},
                                  {"PDF tool, hover", false, true, false, ComponentState::hover},
                                  {"PDF tool, selected", false, true, true, ComponentState::normal},
                                  {"PDF tool, collapsed", true, false, false, ComponentState::normal}};
        for (const ToolCase& t : tools) {
            caption(toolX, toolY + 8, t.caption);
            // A collapsed card is 60 high instead of 88. The step below uses the same value, so
            // the four cards start their captions from 48, 168, 288 and 408.
            const int h = t.collapse ? 60 : 88;
            auto* card = place(new ComponentCardPDFTool(this), toolX, toolY + 16, 240, h);
            card->setProperties(std::make_shared<ComponentCardPDFToolProperty>(
                t.collapse, t.state, pageImage(primary, Qt::white, QSize(36, 36)), QString("Merge PDF"),
                QString("Combine several files into one document"), t.selectable, t.selected, QString("merge"),
                false, std::nullopt));
            toolY += h + 32;
        }
        toolY += 8;
        for (int i = 0; i < 3; ++i) {
            const auto [name, state] = kStates[i];
            caption(toolX, toolY + 8, QString("header card, %1").arg(name));
            // The items are created inside the loop, so each header card has its own position
            // records. The last two numbers are a place in the grid of 2 by 3: (1, 0) and (0, 2),
            // so the first index stays below 2 and the second below 3.
            QList<std::shared_ptr<CardHeaderItemInfo>> items{
                std::make_shared<CardHeaderItemInfo>(std::make_shared<ComponentCPositionProperty>(2, 3, true, true, 1, 0),
                                                     QString("Page <n>")),
                std::make_shared<CardHeaderItemInfo>(std::make_shared<ComponentCPositionProperty>(2, 3, true, true, 0, 2),
                                                     QString("Date"))};
            auto record = std::make_shared<ComponentCardHeaderProperty>(state, QString("Header and footer"), items);
            auto* card = new ComponentCardHeader(this);
            // The height of a header card is taken from its record, and place() reads it before
            // the card has that record. It must therefore be configured here.
            ComponentLibrary::shared()->configCardHeaderComponent(*record);
            place(card, toolX, toolY + 16, 240, record->propertyInfo->viewHeight);
            card->setProperties(record);
            showButtonIcons(card->editButton, card->deleteButton);
            toolY += int(record->propertyInfo->viewHeight) + 24;
        }
        caption(16, y + 8, "position 3 x 3");
        auto* grid = place(new ComponentCPosition(this), 16, y + 16, 62, 62);
        // The grids stand below the templates, at y 608 after the steps of 130, 270 and 160 from
        // 48.
        grid->setProperties(std::make_shared<ComponentCPositionProperty>(3, 3, false, false, 1, 1));
        caption(130, y + 8, "2 x 3 dashed, text");
        auto* dashed = place(new ComponentCPosition(this), 130, y + 16, 92, 62);
        dashed->setProperties(std::make_shared<ComponentCPositionProperty>(2, 3, true, false, 0, 2));
        // The texts go to single cells, counted from 0 in the same order as in the record, and the
        // reload brings them to the screen.
        dashed->setString("1", 1, 0);
        dashed->setString("2", 0, 2);
        dashed->reloadData();
        caption(260, y + 8, "disabled");
        // With 41 as two thirds of 62, the two rows here have cells about as large as the three
        // rows of the first grid.
        auto* disabled = place(new ComponentCPosition(this), 260, y + 16, 62, 41);
        disabled->setProperties(std::make_shared<ComponentCPositionProperty>(2, 3, true, true, 1, 1));
    }
};

// Shows the light page before the store holds the dark tokens, and then the dark one beside
// it: pop-up lists hand their rows out, and alerts lay their buttons out, once they are laid
// out on screen, and the 0.3 seconds pass the lists' deferred scroll to their chosen entry.
template <typename Make>
auto showLightThenDark(QWidget& window, QSize size, Make make)
{
    ComponentLibrary* store = ComponentLibrary::shared();
    // The caller has loaded the light tokens by now, and the page takes them up while it is
    // constructed.
    auto* light = make("Light");
    light->setGeometry(QRect(QPoint(0, 0), size));
    // The window is given its full double width at once, so its right half stays empty until the
    // dark page is added and nothing moves afterwards.
    window.resize(2 * size.width(), size.height());
    window.move(0, 0);
    window.show();
    // A local event loop lets the window be shown and painted and lets pending timers fire, which
    // a plain sleep would prevent. It ends after 300 milliseconds, and just then does the code
    // below replace the tokens.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    // The appearance and the flag are set before the store is loaded again, and the dark page is
    // created last, since its constructor reads the tokens. Creating it any earlier would give two
    // light pages.
    ComponentAppearance::setApplicationAppearance(true);
    store->isDarkMode = true;
    store->parserExcel(QString());
    auto* dark = make("Dark");
    dark->setGeometry(QRect(QPoint(size.width(), 0), size));
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    // The light page did not need this, as it was there before window.show().
    dark->show();
    // Both pages belong to the window. The pointers are returned for a caller that has more to do
    // with them, as the feedback page does with its progress windows.
    return std::pair{light, dark};
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int quitAfter = 0;
    const QStringList args = app.arguments();
    // An option that stands last, without a value, is ignored. A value that is not a number gives
    // 0 from toInt, which means that the gallery stays open.
    const int at = args.indexOf("--quit-after");
    if (at >= 0 && at + 1 < args.size())
        quitAfter = args.at(at + 1).toInt();
    // This mode comes first and returns from within, so --page and --focus have no effect together
    // with --window.
    if (const int windowAt = args.indexOf("--window"); windowAt >= 0) {
        const bool dark = args.contains("--dark");
        // The appearance has to be settled before the gallery window is constructed below, and the
        // same holds for the palette.
        ComponentAppearance::setApplicationAppearance(dark);
        ComponentLibrary::shared()->isDarkMode = dark;
        if (dark) {
            // The window's own chrome follows, so that the components stand on a dark ground.
            QPalette palette;
            palette.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x22));
            palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
            palette.setColor(QPalette::Base, QColor(0x2a, 0x2b, 0x2f));
            palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
            palette.setColor(QPalette::Button, QColor(0x34, 0x35, 0x3a));
            palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
            QApplication::setPalette(palette);
        }
        WCCompWindowController gallery;
        // The word after --window counts as a label unless it starts with two dashes. So "--window
        // --dark" opens the row "Button" in the dark appearance, and "--window Button --dark" does
        // the same.
        const QString label = windowAt + 1 < args.size() && !args.at(windowAt + 1).startsWith("--") ? args.at(windowAt + 1)
                                                                                                   : QStringLiteral("Button");
        // The row number is the place of the label in the tools list. A label that is not in that
        // list gives -1, which is no row.
        gallery.tableView->setCurrentRow(int(gallery.tools.indexOf(label)));
        gallery.resize(1120, 760);
        gallery.show();
        if (quitAfter > 0)
            QTimer::singleShot(quitAfter, &app, &QApplication::quit);
        return app.exec();
    }
    const int focusAt = args.indexOf("--focus");
    // The word "light" chooses the left panel. With another word, or without the option, the dark
    // panel gets the focus.
    const bool focusLight = focusAt >= 0 && focusAt + 1 < args.size() && args.at(focusAt + 1) == "light";
    const int pageAt = args.indexOf("--page");
    // The five page flags compare the same argument with different names, so no more than one of
    // them can be true. An unknown name leaves them all false and leads to the page of controls
    // further down.
    const bool menusPage = pageAt >= 0 && pageAt + 1 < args.size() && args.at(pageAt + 1) == "menus";
    const bool feedbackPage = pageAt >= 0 && pageAt + 1 < args.size() && args.at(pageAt + 1) == "feedback";
    const bool navigationPage = pageAt >= 0 && pageAt + 1 < args.size() && args.at(pageAt + 1) == "navigation";
    const bool selectsPage = pageAt >= 0 && pageAt + 1 < args.size() && args.at(pageAt + 1) == "selects";
    const bool cardsPage = pageAt >= 0 && pageAt + 1 < args.size() && args.at(pageAt + 1) == "cards";

    // A steady caret, so that a screenshot shows it.
    QApplication::setCursorFlashTime(0);
    // The window lives on the stack of main and owns its pages as children. It is declared after
    // the application object and so destroyed before it, as widgets require.
    QWidget window;
    window.setWindowTitle("Component gallery");
    const QSize panelSize(940, 1360);
    ComponentLibrary* store = ComponentLibrary::shared();
    store->autoAppearance = false;

    // Each panel resolves its records from the tokens of its appearance; the store is loaded
    // again between them without announcing it, so the first panel keeps its look.
    ComponentAppearance::setApplicationAppearance(false);
    // The flag comes before the load, and the load before the first page, in the same order as for
    // the dark page later.
    store->isDarkMode = false;
    store->parserExcel(QString());
    if (feedbackPage) {
        const auto [lightPage, darkPage] = showLightThenDark(window, QSize(960, 1200), [&window](const char* title) {
            return new FeedbackPanel(title, &window);
        });
        // The progress windows can be opened here, as the gallery window they are attached to is
        // on screen after showLightThenDark.
        for (FeedbackPanel* page : {lightPage, darkPage}) {
            // Both numbers repeat the layout of buildProgress: its left edge is 572, and its last
            // caption has the baseline 360 + 392 + 8 = 760, so the first window starts just below
            // at 768. Move them together with that block.
            int y = 768;
            for (const auto& controller : page->windows) {
                controller->beginSheet(&window);
                // The sheets are windows of their own and are positioned on the screen, so the
                // point on the page is converted from the coordinates of the gallery window. The
                // second one follows below the first by its height plus 16.
                controller->window()->move(window.mapToGlobal(QPoint(page->x() + 572, y)));
                y += controller->window()->height() + 16;
            }
        }
    } else if (menusPage) {
        showLightThenDark(window, QSize(820, 640), [&window](const char* title) {
            return new MenusPanel(title, &window);
        });
    } else if (navigationPage) {
        showLightThenDark(window, QSize(940, 1100), [&window](const char* title) {
            return makeNavigationPanel(title, &window);
        });
    } else if (selectsPage) {
        showLightThenDark(window, QSize(960, 1000), [&window](const char* title) {
            return new SelectsPanel(title, &window);
        });
    } else if (cardsPage) {
        showLightThenDark(window, QSize(760, 860), [&window](const char* title) {
            return new CardsPanel(title, &window);
        });
    }
    // Ends the run for the five special pages. Without this return the two panels of controls
    // would be built on top of them in the same window.
    if (feedbackPage || menusPage || navigationPage || selectsPage || cardsPage) {
        if (quitAfter > 0)
            QTimer::singleShot(quitAfter, &app, &QApplication::quit);
        return app.exec();
    }
    // Both panels are built before the window is shown, with the tokens exchanged in between.
    // Nothing has to settle on screen first, so this page does without the local event loop.
    auto* light = new Panel("Light", focusLight, &window);
    light->setGeometry(QRect(QPoint(0, 0), panelSize));

    ComponentAppearance::setApplicationAppearance(true);
    store->isDarkMode = true;
    store->parserExcel(QString());
    // The flag is the opposite of the one given to the light panel, so exactly one of the two sets
    // focusField. It starts at x 940, and the window is resized to 1880 by 1360 for both.
    auto* dark = new Panel("Dark", !focusLight, &window);
    dark->setGeometry(QRect(QPoint(panelSize.width(), 0), panelSize));

    window.resize(2 * panelSize.width(), panelSize.height());
    window.move(0, 0);
    // Focused before the window shows, so that no other field takes the focus first.
    if (QWidget* field = (focusLight ? light : dark)->focusField)
        field->setFocus();
    window.show();
    window.activateWindow();
    // The selection waits 300 milliseconds, so that the window is on screen and active by then.
    // The field is also the context of the timer, so the function is not called if the field is
    // gone. In "Annual report 2026" position 7 is the r after the first space, and six letters on
    // the caret stands at 13.
    if (QWidget* field = (focusLight ? light : dark)->focusField)
        QTimer::singleShot(300, field, [field] {
            if (auto* line = qobject_cast<QLineEdit*>(field))
                line->setSelection(7, 6);  // "report", the caret after it
        });
    // The timer is started before exec(), but fires inside its event loop, where quit() takes
    // effect. With 0 the gallery runs until its window is closed.
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QApplication::quit);
    return app.exec();
}
