/*
 * Draws the bar above the signing steps: four captioned markers joined by connectors, with Exit
 * and Next at the right. reloadData reads the step from the request, turns it into a StepLook and
 * spreads that over markers, captions, connectors and Next. updateNextButtonState can also be
 * called alone when just the request's content has changed. Clicks are passed to the owner through
 * nextAction and exitAction; the bar does not change the step itself.
 */
#include "esign/create/ZQSignStepView.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

QColor themeColor(const char* token) { return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(token)); }

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

ComponentButton* stepButton(QWidget* parent, componentButtonType type, const QString& title)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::m, ComponentState::normal, false,
                                                                    false, false, false, title, std::nullopt, true,
                                                                    QString()));
    fitSignTaskButton(button);
    return button;
}

// What the bar shows in each step: the emphasised caption, how many markers are filled and how
// many connectors are solid, and whether Next shows. -1 marks no caption.
struct StepLook {
    int emphasised;
    int filled;
    int solid;
    bool nextShown;
};

// Markers and connectors with an index below the counts are drawn as reached. For addSigner, {1,
// 2, 1, true} emphasises caption 1, fills markers 0 and 1, makes connector 0 solid and shows Next.
// Review shares the look of prepare, and viewDetails gets a bar with nothing marked.
StepLook lookFor(ZQSignViewType step)
{
    switch (step) {
    case ZQSignViewType::addFile: return {0, 1, 0, false};
    case ZQSignViewType::addSigner: return {1, 2, 1, true};
    case ZQSignViewType::prepare:
    case ZQSignViewType::previewAndSend: return {2, 3, 2, true};
    case ZQSignViewType::sended: return {3, 4, 3, true};
    case ZQSignViewType::viewDetails: break;
    }
    return {-1, 0, 0, false};
}

}  // namespace

ZQSignStepMarker::ZQSignStepMarker(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

void ZQSignStepMarker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(filled ? themeColor("colorPrimary/base") : themeColor("colorBorder/3-default"), 1));
    painter.setBrush(filled ? themeColor("colorPrimary/base") : QColor(Qt::transparent));
    // The half-pixel inset keeps the 1-pixel outline inside the widget: in the 16 by 16 box the
    // ellipse runs from 0.5 to 15.5, so its stroke is not clipped at the edges.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

ZQSignStepConnector::ZQSignStepConnector(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(2);
    setMinimumWidth(24);
}

void ZQSignStepConnector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(solid ? themeColor("colorPrimary/base") : themeColor("colorFill/1"), 1);
    // Dash lengths count in pen widths; at width 1 this gives 3 pixels of line and 3 of gap.
    if (!solid)
        pen.setDashPattern({3, 3});
    painter.setPen(pen);
    painter.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
}

ZQSignStepView::ZQSignStepView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignStepView"));
    setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    nameLabel = new QLabel(text("eSign"), this);
    styleSignTaskLabel(nameLabel, "mac/body-m-medium", "colorText/1");
    layout->addWidget(nameLabel);
    layout->addStretch();
    for (int i = 0; i < 4; ++i) {
        stepBoxes[i] = new ZQSignStepMarker(this);
        stepLabels[i] = new QLabel(this);
        layout->addWidget(stepBoxes[i]);
        layout->addWidget(stepLabels[i]);
        if (i < 3) {
            stepDividers[i] = new ZQSignStepConnector(this);
            // The connectors have stretch factor 1 and the spacers at both ends 0, so spare width
            // goes to the connectors.
            layout->addWidget(stepDividers[i], 1);
        }
    }
    layout->addStretch();
    exitButton = stepButton(this, componentButtonType::default_, text("Exit"));
    nextButton = stepButton(this, componentButtonType::primary, text("Next"));
    layout->addWidget(exitButton);
    layout->addWidget(nextButton);
    for (ComponentButton* button : {nextButton, exitButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
}

void ZQSignStepView::buttonAction(ComponentButton* sender)
{
    if (sender == nextButton) {
        if (nextAction)
            nextAction(this);
    } else if (sender == exitButton) {
        if (exitAction)
            exitAction(this);
    }
}

void ZQSignStepView::reloadData()
{
    static const char* const captions[] = {"Add File", "Add Signer", "Prepare", "Send"};
    // Without a request the bar looks as it does in the first step, with Next hidden.
    const ZQSignViewType step = signTask ? signTask->signViewType : ZQSignViewType::addFile;
    const StepLook look = lookFor(step);
    m_emphasised = look.emphasised;
    for (int i = 0; i < 4; ++i) {
        stepLabels[i]->setText(text(captions[i]));
        if (i == look.emphasised)
            styleSignTaskLabel(stepLabels[i], "mac/body-s-medium", "colorPrimary/text");
        else
            styleSignTaskLabel(stepLabels[i], "mac/body-s-regular", "colorText/2");
        // filled is a plain field that paintEvent reads, so the change shows only after update()
        // asks for a repaint; the connectors work the same way.
        stepBoxes[i]->filled = i < look.filled;
        stepBoxes[i]->update();
    }
    for (int i = 0; i < 3; ++i) {
        stepDividers[i]->solid = i < look.solid;
        stepDividers[i]->update();
    }
    // The text is set before the button is fitted, since "Go to Agreements" needs more room than
    // "Next".
    nextButton->properties()->buttonText = step == ZQSignViewType::sended ? text("Go to Agreements") : text("Next");
    fitSignTaskButton(nextButton);
    nextButton->setVisible(look.nextShown);
    updateNextButtonState();
}

void ZQSignStepView::updateNextButtonState()
{
    // The null test comes first and guards the reads after it; fieldMissing starts with complete
    // for the same reason. A name, valid signers and at least one file are required whatever the
    // step, while a signature field is asked for in prepare alone, so a request that skips that
    // step can go on without one.
    const bool complete = signTask && !signTask->task_name.isEmpty() && signTask->signersIsValid() && !signTask->files.isEmpty();
    // The request goes to its signers only with somewhere for them to sign.
    const bool fieldMissing = complete && signTask->signViewType == ZQSignViewType::prepare && !signTask->hasSignatureField();
    nextButton->properties()->isDisabled = !complete || fieldMissing;
    // The hint appears only when the missing field is what holds Next back; otherwise an earlier
    // hint is cleared.
    nextButton->setToolTip(fieldMissing ? std::optional(text("Place a signature field on the document first.")) : std::nullopt);
    nextButton->reloadData();
}
