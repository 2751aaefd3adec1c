/*
 * Shows and edits the rotation and opacity of the stamps and signatures active in the page view.
 * reloadData takes the matching annotations from the page view, keeps them in the shared
 * annotations list and fills both rows from them. Edits arrive through applyValue or the rotate
 * buttons and act on that kept list, so it must be reloaded when the active annotations change.
 */
#include "stamps/ZQStampController.h"

#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "pdfview/TPDFListView.h"
#include "annotations/stamps/TPDFStampAnnotationExtension.h"

#include "controls/ComponentButtonProperty.h"
#include "widgets/ZQToolbarImages.h"

#include <QHBoxLayout>

#include <cmath>

namespace {

// Keeps the annotations that are of Kind or derived from it, in their order. A null entry fails
// the cast and is left out.
template <class Kind>
ZQAnnotationList only(const ZQAnnotationList& annotations)
{
    ZQAnnotationList kept;
    for (const auto& annotation : annotations)
        if (std::dynamic_pointer_cast<Kind>(annotation))
            kept.push_back(annotation);
    return kept;
}

}  // namespace

ZQStampController::ZQStampController(QWidget* parent) : ZQPropertyPanel(ZQRightPanelKind::stamp, parent)
{
    rotateBGView = addSection(localized("Rotate"), &rotateLabel);
    auto* buttons = new QWidget(rotateBGView);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The captured locals are used only while the constructor runs. The click handler, which lives
    // on, captures just the panel.
    const auto button = [&](const char* image, const char* tip) {
        auto* made = new ComponentButton(buttons);
        made->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::default_, ComponentSize::s, ComponentState::normal, false, true, false, false,
            std::nullopt, ZQToolbarImages::named(QString::fromLatin1(image)), false, QString()));
        made->setFixedSize(32, 32);
        made->setToolTip(localized(tip));
        made->setTarget(this, [this](ComponentButton* sender) { rotateButtonClicked(sender); });
        row->addWidget(made);
        return made;
    };
    rotateRightButton = button("pageEdit_rotateRight", "Rotate Right");
    rotateLeftButton = button("pageEdit_rotateLeft", "Rotate Left");
    row->addStretch();
    qobject_cast<QVBoxLayout*>(rotateBGView->layout())->addWidget(buttons);
    // The allowed characters include the minus sign for turns to the left, so a lone "-" can be
    // typed; componentSelectTextDidEndEditingRemoveUnit deals with it.
    addValueRow(rotateBGView, &rotateSlider, &rotateSelect, QStringLiteral("°"), -180, 180, 1, QStringLiteral("0"),
                QStringLiteral("0123456789-"), {"-90°", "-45°", "0°", "45°", "90°"});
    opacityBGView = addSection(localized("Opacity"), &opacityLabel);
    // The value behind this row runs from 0 to 1, the same range applyValue clamps to, while the
    // presets are written in percent.
    addValueRow(opacityBGView, &opacitySlider, &opacitySelect, QStringLiteral("%"), 0, 1, 100, QStringLiteral("100%"),
                QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    contentLayout()->addStretch();
}

ZQAnnotationList ZQStampController::stampAnnotations() const { return only<TPDFStampAnnotation>(annotations); }

ZQAnnotationList ZQStampController::signatureAnnotations() const { return only<TPDFSignatureAnnotation>(annotations); }

int64_t ZQStampController::shownRotation(int64_t rotation)
{
    // The remainder keeps the sign of its operand, so both sides need folding: 270 becomes -90,
    // -270 becomes 90, and 540 becomes 180. Both 180 and -180 stay as they are.
    int64_t turned = rotation % 360;
    if (turned > 180)
        turned -= 360;
    if (turned < -180)
        turned += 360;
    return turned;
}

void ZQStampController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    ZQAnnotationList chosen;
    for (const auto& annotation : pdfView->activeAnnotations())
        if (std::dynamic_pointer_cast<TPDFStampAnnotation>(annotation)
            || std::dynamic_pointer_cast<TPDFSignatureAnnotation>(annotation))
            chosen.push_back(annotation);
    // Stored before the check for empty, so that with nothing suitable active later edits do not
    // reach the annotations chosen before. The rows then keep the values they last showed.
    annotations = chosen;
    if (chosen.empty())
        return;
    const auto& first = chosen.front();
    // Annotations that disagree, say one at 0° and one at 90°, give the row no value; otherwise
    // the first one speaks for the whole choice.
    showValue(rotationRow, annotationsDiffer(chosen, AnnotationPropertyKind::rotation)
                               ? std::nullopt
                               : std::optional(double(shownRotation(first->annotationRotation()))));
    showValue(opacityRow, annotationsDiffer(chosen, AnnotationPropertyKind::opacity) ? std::nullopt
                                                                                      : std::optional(first->opacity()));
}

void ZQStampController::rotateButtonClicked(ComponentButton* sender)
{
    // The turning itself is left to the rotateRequested callback, whose last argument is true for
    // a right turn. With no callback set, the click only refreshes the rows.
    if ((sender == rotateLeftButton || sender == rotateRightButton) && rotateRequested)
        rotateRequested(annotations, pdfView, sender == rotateRightButton);
    reloadData();
}

void ZQStampController::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text)
{
    // A minus sign alone passes the row's character filter but is no number, so the text is not
    // applied and the rows are filled again from the annotations.
    if (text.trimmed() == QLatin1String("-")) {
        reloadData();
        return;
    }
    ZQPropertyPanel::componentSelectTextDidEndEditingRemoveUnit(select, text);
}

void ZQStampController::applyValue(size_t row, double value)
{
    if (!pdfView)
        return;
    if (row == rotationRow) {
        // Stamps and signatures alike keep their turn as the annotation's rotation, set through
        // the page view with undo.
        ZQAnnotationList turned = stampAnnotations();
        const ZQAnnotationList signatures = signatureAnnotations();
        turned.insert(turned.end(), signatures.begin(), signatures.end());
        // Fractions are cut towards zero, so 44.9 becomes 44 and -44.9 becomes -44.
        TPDFStampAnnotationExtension::rotateAnnotationsToAngle(turned, std::trunc(value), pdfView);
    } else if (row == opacityRow) {
        // A value outside the range is pulled to its nearest end, so 1.5 is applied as 1.
        TPDFAnnotationBulkSetters::updateOpacity(annotations, pdfView, std::clamp(value, 0.0, 1.0));
    }
}
