/*
 * Shows progress as a filled strip inside a thin track, with room kept at the right for a percent
 * label or a result image. setupUI chooses the parts and colours and ends by laying them out,
 * which fixes the track's length. refreshUI then sizes the fill from that length, so it has to
 * come after the layout. Both an assigned record and a resize follow this order.
 */
#include "ComponentProgressLine.h"

#include "ComponentProgressCircle.h"
#include "theme/ComponentLibrary.h"

namespace {
bool showsImage(componentProgressSubType sub)
{
    return sub == componentProgressSubType::lineSuccess || sub == componentProgressSubType::lineError;
}
}  // namespace

ComponentProgressLine::ComponentProgressLine(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(makeProgressProperty(ComponentSize::m, componentProgressType::circle,
                                        componentProgressSubType::circleWaiting))
{
    bottomBox = new InputBox(contentView);
    // These starting colours stay in use until a record's style brings its own.
    bottomBox->fillColor = QColor(229, 230, 235);
    bottomBox->cornerRadius = kTrackHeight / 2;
    upBox = new InputBox(bottomBox);
    upBox->fillColor = QColor(47, 111, 245);
    upBox->cornerRadius = kTrackHeight / 2;
    upBox->setGeometry(0, 0, 0, int(kTrackHeight));
    iconImage = new FeedbackImageView(contentView);
    iconImage->setVisible(false);
    titleLabel = new ComponentTextLabel(contentView);
    titleLabel->setLineBreakMode(LineBreakMode::byClipping);
    titleLabel->setVisible(false);
    resize(160, 16);
}

ComponentProgressLine::~ComponentProgressLine() = default;

void ComponentProgressLine::setProperties(std::shared_ptr<ComponentProgressProperty> properties)
{
    if (!assignProgressRecord(m_properties, std::move(properties)))
        return;
    setupUI();
    refreshUI();
}

void ComponentProgressLine::setupUI()
{
    const ProgressPropertyInfo& info = *m_properties->propertyInfo;
    const componentProgressSubType sub = m_properties->progressSubType;
    iconImage->setVisible(false);
    titleLabel->setVisible(false);
    ComponentLibrary* store = ComponentLibrary::shared();
    if (showsImage(sub)) {
        iconImage->setImage(store->image(sub == componentProgressSubType::lineSuccess ? "Progress_success"
                                                                                       : "Progress_error"));
        iconImage->setVisible(true);
    } else if (sub == componentProgressSubType::linePercent) {
        titleLabel->setVisible(true);
        titleLabel->setTextColor(info.textColor);
        // The font has to be set before the width is measured below, as the measurement depends on
        // it.
        titleLabel->setLabelFont(info.textFont);
        // Sized once for the widest text, so that the track keeps its length as the value grows.
        titleLabel->setStringValue("100%");
        // The label still reads 100% at this point. refreshUI puts the real value back, so a call
        // of setupUI needs a refreshUI after it.
        m_labelWidth = titleLabel->fittingSize().width();
    }
    // Other sub-types keep the fill colour the box already has.
    if ((showsImage(sub) || sub == componentProgressSubType::linePercent) && info.progressTipColor)
        upBox->fillColor = *info.progressTipColor;
    if (info.progressBaseColor)
        bottomBox->fillColor = *info.progressBaseColor;
    bottomBox->borderWidth = 0;
    upBox->borderWidth = 0;
    // Comes after the measurement above, because the percent variant's track length depends on
    // m_labelWidth.
    layoutParts();
    bottomBox->update();
    upBox->update();
}

void ComponentProgressLine::layoutParts()
{
    const qreal W = width();
    const qreal H = height();
    const componentProgressSubType sub = m_properties->progressSubType;
    // Centres the 4 high track by taking off half its height: a height of 16 puts it at 6.
    const int trackY = qRound(H * 0.5 - 2);
    if (showsImage(sub)) {
        // The 24 is the 16 wide image plus a gap of 8. At a width of 160 the track is 136 long and
        // the image starts at 144.
        bottomBox->setGeometry(0, trackY, qRound(W - 24), int(kTrackHeight));
        iconImage->setGeometry(qRound(W - 16), qRound((H - 16) / 2), 16, 16);
    } else if (sub == componentProgressSubType::linePercent) {
        bottomBox->setGeometry(0, trackY, qRound(W - m_labelWidth - 8), int(kTrackHeight));
        const qreal labelHeight = titleLabel->fittingSize().height();
        // QRect's right() is the last pixel inside, so 1 is added before the gap of 8. The label
        // rests on the bottom edge and is not centred on the track.
        titleLabel->setGeometry(bottomBox->geometry().right() + 1 + 8, qRound(H - labelHeight),
                                qCeil(m_labelWidth), qCeil(labelHeight));
    } else {
        bottomBox->setGeometry(0, trackY, qRound(W), int(kTrackHeight));
    }
}

void ComponentProgressLine::refreshUI()
{
    if (m_properties->progressSubType == componentProgressSubType::linePercent)
        titleLabel->setStringValue(QString::number(m_properties->progress * 100, 'f', 0) + '%');
    // A track of 136 at progress 0.5 gives a fill of 68. The value is not clamped, but as a child
    // of the track the fill cannot be drawn beyond it.
    upBox->setGeometry(0, 0, qRound(bottomBox->width() * m_properties->progress), int(kTrackHeight));
}

void ComponentProgressLine::reloadData()
{
    // The progress is read when the queued call runs, so several quick calls all show the latest
    // value. With this object as the context, a call still waiting is dropped if the line is
    // destroyed.
    QMetaObject::invokeMethod(this, [this] { refreshUI(); }, Qt::QueuedConnection);
}

void ComponentProgressLine::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // The layout changes the track's length, so the fill has to be worked out again from it.
    layoutParts();
    refreshUI();
}
