/*
 * Edits a measuring scale, written as one length on the page equal to one length in reality, and
 * its precision. loadValues fills the controls from the active annotation's record, or else from
 * the stored defaults of the tool type. OK checks the page length, and save then writes the
 * controls to both that record and the defaults before the shapes are measured again. Choices are
 * turned into values by their index, so the order of the unit and precision lists ties the
 * controls, the loading and the saving together.
 */
#include "panels/CDistanceSettingWindowController.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMeasureConstants.h"
#include "annotations/TPDFMeasureInfo.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "panels/CMeasureInfoWindowController.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

const TPDFMeasureConstants& units() { return TPDFMeasureConstants::sharedInstance(); }

// The order is that of the menu items; save turns the selected index back into a unit through this
// list.
QStringList pageUnits() { return {units().tpdfIn, units().tpdfCm, units().tpdfMm}; }

// The order must match the factors in factorAt, or a scale would be saved with the factor of
// another unit.
QStringList realUnits()
{
    const TPDFMeasureConstants& u = units();
    return {u.tpdfPt, u.tpdfIn, u.tpdfMm, u.tpdfCm, u.tpdfM, u.tpdfKm, u.tpdfFt, u.tpdfYd, u.tpdfMi};
}

// Points to one of the real-world units, in the order of realUnits().
double factorAt(int index)
{
    const TPDFMeasureConstants& u = units();
    const double factors[] = {u.ptPt, u.ptIn, u.ptMm, u.ptCm, u.ptM, u.ptKm, u.ptFt, u.ptYd, u.ptMi};
    // An index of -1, for no selection, gives 0 instead of reading outside the array.
    return index >= 0 && index < 9 ? factors[index] : 0;
}

// Each entry is the number of steps in one unit, so 100 means steps of 0.01. The index in the menu
// is the index here.
QList<int64_t> precisions()
{
    const TPDFMeasureConstants& u = units();
    return {u.precisionValueZero, u.precisionValueOne, u.precisionValueTwo, u.precisionValueThree, u.precisionValueFour};
}

// The two lists run in parallel: identifiers needs at least as many entries as texts. The initial
// text is what shows before an item is selected.
ComponentSelect* unitSelect(QWidget* parent, const QStringList& texts, const QStringList& identifiers,
                            const QString& initial, QObject* delegate)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, initial, std::nullopt, std::nullopt));
    MenuItems items;
    for (int i = 0; i < texts.size(); ++i)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, texts[i], identifiers[i], QVariant()));
    select->updateMenuItemsArr(items);
    select->delegate = delegate;
    select->setFixedHeight(28);
    select->setMinimumWidth(80);
    return select;
}

ComponentInput* numberInput(QWidget* parent)
{
    auto* input = new ComponentInput(parent);
    // Digits and a decimal separator: the point, and the user's own where that differs.
    QString allowed = QStringLiteral("0123456789.");
    if (QLocale().decimalPoint() != QStringLiteral("."))
        allowed += QLocale().decimalPoint();
    input->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, allowed, false));
    input->setFixedHeight(28);
    return input;
}

void showText(ComponentInput* input, const QString& shown)
{
    input->properties()->text = shown;
    input->reloadData();
}

// Reads the live field first, so that text still being typed counts, and falls back to the record
// while there is no field.
QString inputText(const ComponentInput* input)
{
    return input->inputField ? input->inputField->text() : input->properties()->text;
}

}  // namespace

CDistanceSettingWindowController::CDistanceSettingWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
    // Kept as a replaceable function, so the message can be shown in another way. This one blocks
    // until the user closes it.
    showAlert = [this](const QString& message) {
        QMessageBox alert(QMessageBox::Critical, QString(), message, QMessageBox::NoButton, window());
        alert.addButton(text("OK"), QMessageBox::AcceptRole);
        alert.exec();
    };
}

CDistanceSettingWindowController::~CDistanceSettingWindowController() = default;

QString CDistanceSettingWindowController::numberText(double value)
{
    const int decimals = value == std::floor(value) ? 0 : value * 10 == std::floor(value * 10) ? 1 : 2;
    return QLocale().toString(value, 'f', decimals);
}

// Tries the user's locale first, then the plain form with a point. With a decimal comma, "2,5" is
// read by the first try. Empty or unreadable text gives no value.
std::optional<float> CDistanceSettingWindowController::parseNumber(const QString& typed)
{
    bool ok = false;
    float value = QLocale().toFloat(typed.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toFloat(typed.trimmed(), &ok);
    // Words such as "inf" and "nan" parse as numbers, so they are turned away here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Builds the controls row by row and loads their values at the end, once all of them exist. The
// labels are created without text; updateUILanguage supplies it.
void CDistanceSettingWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    // Without a ZQBaseWindow, or without its content view, the controls go straight into the
    // window.
    QWidget* content = base && base->contentView() ? base->contentView() : window();
    window()->resize(480, 230);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    titleLabel = new QLabel(content);
    layout->addWidget(titleLabel);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    customLabel = new QLabel(content);
    grid->addWidget(customLabel, 0, 0);
    rulerBaseInput = numberInput(content);
    grid->addWidget(rulerBaseInput, 0, 1);
    rulerBaseSelect = unitSelect(content, pageUnits(), pageUnits(), units().tpdfCm, this);
    grid->addWidget(rulerBaseSelect, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("="), content), 0, 3);
    rulerTranslateInput = numberInput(content);
    grid->addWidget(rulerTranslateInput, 0, 4);
    rulerTranslateSelect = unitSelect(content, realUnits(), realUnits(), units().tpdfCm, this);
    grid->addWidget(rulerTranslateSelect, 0, 5);
    precisionLabel = new QLabel(content);
    grid->addWidget(precisionLabel, 1, 0);
    // The steps shown in the user's locale; the identifiers stay locale-free.
    QStringList stepTexts, stepIds;
    for (const int64_t step : precisions()) {
        stepTexts << MeasureFigures::precisionText(step).value_or(QString());
        // The number of decimals is the power of ten: for 100, log10 gives 2, plus 0.5 cut to 2,
        // so the identifier is "0.01". Adding 0.5 keeps a logarithm slightly below a whole number
        // from losing a decimal.
        stepIds << QLocale::c().toString(1.0 / double(step), 'f', int(std::log10(double(step)) + 0.5));
    }
    // Starts on the third precision; loadValues replaces it when it finds a stored one.
    precisionSelect = unitSelect(content, stepTexts, stepIds, stepTexts[2], this);
    grid->addWidget(precisionSelect, 1, 1, 1, 2);
    layout->addLayout(grid);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton = addSheetButton(content, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    cancelButton->configProperty(true);
    doneButton = addSheetButton(content, buttons, componentButtonType::primary, text("OK"), QChar(13));
    doneButton->configProperty(true);
    cancelButton->setTarget(this, [this](ComponentButton*) { buttonItemClick_Cancel(); });
    doneButton->setTarget(this, [this](ComponentButton*) { buttonItemClick_Done(); });
    layout->addLayout(buttons);
    loadValues();
}

// Loads the values again, for instance after pdfView or annotationType has been set. The window
// comes first because loadValues does nothing while rulerBaseInput is null.
void CDistanceSettingWindowController::initData()
{
    window();
    loadValues();
}

// Uses the labels and buttons without checking them, so initContentView must have run. A new
// button text shows only after configProperty.
void CDistanceSettingWindowController::updateUILanguage()
{
    customLabel->setText(text("Scale"));
    precisionLabel->setText(text("Precision Setting"));
    titleLabel->setText(text("Measure Settings"));
    window()->setWindowTitle(text("Measure Settings"));
    cancelButton->properties()->buttonText = text("Cancel");
    cancelButton->configProperty(true);
    doneButton->properties()->buttonText = text("OK");
    doneButton->configProperty(true);
}

void CDistanceSettingWindowController::updateUIThemeColor()
{
    paintSheetAndTitle(window(), titleLabel);
}

// Returns the annotation's own record as the annotation gives it. The result is null for any other
// kind of annotation and for a shape without a measurement, and the callers then use the tool
// defaults alone.
std::shared_ptr<TPDFMeasureInfo> CDistanceSettingWindowController::activeMeasureInfo() const
{
    if (!pdfView)
        return nullptr;
    const std::shared_ptr<TPDFAnnotation> active = pdfView->activeAnnotation();
    if (auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(active))
        return line->measureInfo();
    if (auto polyline = std::dynamic_pointer_cast<TPDFPolylineAnnotation>(active))
        return polyline->measureInfo();
    if (auto polygon = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(active))
        return polygon->measureInfo();
    return nullptr;
}

// A measurement on the active annotation goes before the defaults of the tool.
void CDistanceSettingWindowController::loadValues()
{
    if (!pdfView || !rulerBaseInput)
        return;
    double base = 0, translate = 0;
    QString baseUnit, translateUnit;
    int64_t precision = 0;
    if (const auto info = activeMeasureInfo()) {
        base = info->rulerBase, baseUnit = info->rulerBaseUnit;
        translate = info->rulerTranslate, translateUnit = info->rulerTranslateUnit;
        precision = info->precision;
    } else if (annotationType && *annotationType >= 17 && *annotationType <= 20) {
        const int64_t type = *annotationType;
        base = TPDFMeasureDefaultInfo::rulerBase(type), baseUnit = TPDFMeasureDefaultInfo::rulerBaseUnit(type);
        translate = TPDFMeasureDefaultInfo::rulerTranslate(type);
        translateUnit = TPDFMeasureDefaultInfo::rulerTranslateUnit(type);
        precision = TPDFMeasureDefaultInfo::precision(type);
    } else {
        // Leaves before the controls are touched, so the zeros above are never shown.
        return;
    }
    showText(rulerBaseInput, numberText(base));
    showText(rulerTranslateInput, numberText(translate));
    // A unit or precision that is not in its list gives -1 and leaves that menu as it was.
    if (const int at = int(pageUnits().indexOf(baseUnit)); at >= 0)
        rulerBaseSelect->selectItemAtIndex(at, false);
    if (const int at = int(realUnits().indexOf(translateUnit)); at >= 0)
        rulerTranslateSelect->selectItemAtIndex(at, false);
    if (const int at = int(precisions().indexOf(precision)); at >= 0)
        precisionSelect->selectItemAtIndex(at, false);
}

// Nothing is saved; the delegate gets a null record as the sign of a cancel.
void CDistanceSettingWindowController::buttonItemClick_Cancel()
{
    if (delegate)
        delegate->distanceSettingWindowControllerUpdateMeasureInfo(this, nullptr);
    endOwnSheet();
}

// An empty, unreadable, zero or negative page length shows the alert and keeps the sheet open with
// nothing saved. The delegate is told after save, so it finds the new values in place.
void CDistanceSettingWindowController::buttonItemClick_Done()
{
    const std::optional<float> base = parseNumber(inputText(rulerBaseInput));
    if (!base || *base <= 0) {
        if (showAlert)
            showAlert(text("Scale cannot be less than 0 or empty."));
        return;
    }
    save();
    if (delegate)
        delegate->distanceSettingWindowControllerDidUpdate(this);
    endOwnSheet();
}

// Writes each setting twice where possible: into the active annotation's record, and into the
// defaults that later measurements of this type start from. Either target may be absent.
void CDistanceSettingWindowController::save()
{
    if (!pdfView)
        return;
    const std::shared_ptr<TPDFMeasureInfo> info = activeMeasureInfo();
    const bool typed = annotationType.has_value();
    // The 0 is never stored under: each write to the defaults is guarded by typed.
    const int64_t type = annotationType.value_or(0);

    const double base = parseNumber(inputText(rulerBaseInput)).value_or(0);
    const int baseAt = rulerBaseSelect->indexOfSelect();
    // The bound is the length of pageUnits and has to change with it. No selection gives an empty
    // unit.
    const QString baseUnit = baseAt >= 0 && baseAt < 3 ? pageUnits()[baseAt] : QString();
    if (info)
        info->rulerBase = base, info->rulerBaseUnit = baseUnit;
    if (typed) {
        TPDFMeasureDefaultInfo::saveRulerBase(type, base);
        TPDFMeasureDefaultInfo::saveRulerBaseUnit(type, baseUnit);
    }

    const double translate = parseNumber(inputText(rulerTranslateInput)).value_or(0);
    const int translateAt = rulerTranslateSelect->indexOfSelect();
    const QString translateUnit = translateAt >= 0 && translateAt < 9 ? realUnits()[translateAt] : QString();
    if (typed) {
        TPDFMeasureDefaultInfo::saveRulerTranslate(type, translate);
        TPDFMeasureDefaultInfo::saveRulerTranslateUnit(type, translateUnit);
    }
    if (info) {
        info->rulerTranslate = translate, info->rulerTranslateUnit = translateUnit;
        // The factor follows the real-world unit alone: index 1, inches, takes ptIn. It goes into
        // the record only, not into the defaults.
        info->factor = factorAt(translateAt);
    }

    const int precisionAt = precisionSelect->indexOfSelect();
    // Without a selection the precision is saved as 0.
    const int64_t precision = precisionAt >= 0 && precisionAt < 5 ? precisions()[precisionAt] : 0;
    if (info)
        info->precision = precision;
    if (typed)
        TPDFMeasureDefaultInfo::savePrecision(type, precision);

    // The record given back makes the engine write the scale and measure again.
    const auto reapply = [this](const std::shared_ptr<TPDFAnnotation>& annotation) {
        // Turns true only for a line, polyline or polygon that has a measurement; just such a
        // shape is redrawn.
        bool done = false;
        if (auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(annotation); line && line->measureInfo())
            line->setMeasureInfo(line->measureInfo()), done = true;
        else if (auto polyline = std::dynamic_pointer_cast<TPDFPolylineAnnotation>(annotation);
                 polyline && polyline->measureInfo())
            polyline->setMeasureInfo(polyline->measureInfo()), done = true;
        else if (auto polygon = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(annotation);
                 polygon && polygon->measureInfo())
            polygon->setMeasureInfo(polygon->measureInfo()), done = true;
        if (done)
            pdfView->setNeedsDisplayAnnotation(annotation);
        return done;
    };
    // At most one shape being drawn is measured again: absent ones and those without a measurement
    // are passed over, and the first that succeeds ends the loop.
    for (const auto& drawn : {pdfView->clickLineAnnotation(), pdfView->clickPolylineAnnotation(),
                              pdfView->clickPolygonAnnotation(), pdfView->clickSquareFronPolygonAnnotation()})
        if (drawn && reapply(drawn))
            break;
    // Runs last, when all the fields of the record have their new values.
    if (info)
        reapply(pdfView->activeAnnotation());
}
