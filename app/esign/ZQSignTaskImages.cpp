/*
 * Paints the signing requests' small pictures with QPainter and sets up the labels, buttons and
 * text inputs that the request screens share. signTaskImage compares the name with the known ones
 * in turn and hands a painting function to drawn, which owns the canvas. The paintings place their
 * points as fractions of the area through at, so one recipe serves every size. Nothing is cached:
 * each call paints anew, and a caller that needs a picture often should keep it. The input helpers
 * treat the component's property record and its live text field as two copies of one text.
 */
#include "esign/ZQSignTaskImages.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

// Runs the painting on a canvas with twice the pixels in each direction. A size of 16 × 16 gives
// 32 × 32 pixels at a device pixel ratio of 2, so the painting still works in coordinates from 0
// to 16.
QImage drawn(const QSizeF& size, const Draw& draw)
{
    const qreal scale = 2;
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Has to come before the painter opens, since the painter takes its coordinates from the
    // ratio. Without it the drawing would fill only the top left quarter of the pixels.
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels, so it is cleared first; what no shape covers stays
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// A status disc in the colour with a mark drawn over it in white.
Draw statusDisc(const QColor& color, const std::function<void(QPainterPath&, const QRectF&)>& mark)
{
    // Both captures are copies, because the returned function runs after the references passed in
    // may have gone.
    return [color, mark](QPainter& painter, const QRectF& area) {
        // One unit stays free on each side, so the smoothed edge is not cut off by the image
        // border: a 16 unit area gets a 14 unit disc.
        const QRectF disc = area.adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(disc);
        QPainterPath path;
        // The mark is given the disc and not the whole area, so its fractions count from the
        // disc's edges.
        mark(path, disc);
        // The stroke is a ninth of the disc but at least 1.2: a 14 unit disc gets about 1.56, and
        // below 10.8 units the lower limit holds, which keeps small marks readable.
        painter.setPen(QPen(Qt::white, qMax<qreal>(1.2, disc.width() / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // drawPath fills open paths too, so the disc's brush is taken away to leave the stroke
        // alone.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
}

// Turns fractions of the rectangle into a point, (0, 0) being the top left and (1, 1) the bottom
// right. For a disc from 1 to 15, the fractions 0.5 and 0.25 give (8, 4.5).
QPointF at(const QRectF& r, qreal x, qreal y) { return {r.left() + r.width() * x, r.top() + r.height() * y}; }

}  // namespace

// Names are matched exactly, with case, and the "formFields_" prefix is tried last. A new picture
// needs a branch here and its name in the header's list.
QImage signTaskImage(const QString& name, const QSizeF& size)
{
    if (name == QLatin1String("sign_More"))
        return drawn(size, [](QPainter& painter, const QRectF& area) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x60, 0x66, 0x73));
            // At a width of 24 the radius is 2 and the centres lie at 6, 12 and 18, which leaves 2
            // units between the dots.
            const qreal radius = area.width() / 12;
            for (const qreal x : {0.25, 0.5, 0.75})
                painter.drawEllipse(at(area, x, 0.5), radius, radius);
        });
    if (name == QLatin1String("signTask_file"))
        return drawn(size, [](QPainter& painter, const QRectF& area) {
            // The page takes 64% of the width and 84% of the height, so a square area still shows
            // an upright sheet.
            const QRectF page = area.adjusted(area.width() * 0.18, area.height() * 0.08, -area.width() * 0.18,
                                              -area.height() * 0.08);
            // The same length is taken off the top and the right edge, so the cut corner slopes at
            // 45 degrees.
            const qreal fold = page.width() * 0.3;
            QPainterPath outline;
            outline.moveTo(page.topLeft());
            outline.lineTo(page.right() - fold, page.top());
            outline.lineTo(page.right(), page.top() + fold);
            outline.lineTo(page.bottomRight());
            outline.lineTo(page.bottomLeft());
            outline.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xE8, 0x4C, 0x3D));
            painter.drawPath(outline);
            painter.setPen(QPen(Qt::white, qMax<qreal>(1, page.width() / 14)));
            // The lines start below the cut corner: in a 100 × 100 area the cut ends 19.2 into the
            // page and the first line lies 37.8 into it.
            for (const qreal y : {0.45, 0.6, 0.75})
                painter.drawLine(at(page, 0.2, y), at(page, 0.8, y));
        });
    if (name == QLatin1String("signTask_Status_Signing"))
        return drawn(size, statusDisc(QColor(0x27, 0x6E, 0xF1), [](QPainterPath& path, const QRectF& r) {
                         // One unbroken stroke, down to just past the centre and then off to the
                         // lower right, like the hands of a clock.
                         path.moveTo(at(r, 0.5, 0.25));
                         path.lineTo(at(r, 0.5, 0.52));
                         path.lineTo(at(r, 0.7, 0.65));
                     }));
    if (name == QLatin1String("signTask_Status_Expired"))
        return drawn(size, statusDisc(QColor(0xF0, 0x3E, 0x3E), [](QPainterPath& path, const QRectF& r) {
                         path.moveTo(at(r, 0.5, 0.25));
                         path.lineTo(at(r, 0.5, 0.56));
                         // The new start keeps the dot apart from the bar. The dot is a stroke of
                         // only 0.02 of the height, which the pen's round caps turn into a point.
                         path.moveTo(at(r, 0.5, 0.72));
                         path.lineTo(at(r, 0.5, 0.74));
                     }));
    if (name == QLatin1String("signTask_Status_Cancel"))
        return drawn(size, statusDisc(QColor(0x8A, 0x90, 0x9C), [](QPainterPath& path, const QRectF& r) {
                         path.moveTo(at(r, 0.33, 0.33));
                         path.lineTo(at(r, 0.67, 0.67));
                         // Without this second start a line would join the two diagonals of the
                         // cross.
                         path.moveTo(at(r, 0.67, 0.33));
                         path.lineTo(at(r, 0.33, 0.67));
                     }));
    if (name == QLatin1String("signTask_Status_Completed"))
        return drawn(size, statusDisc(QColor(0x1E, 0xA8, 0x5C), [](QPainterPath& path, const QRectF& r) {
                         path.moveTo(at(r, 0.28, 0.52));
                         path.lineTo(at(r, 0.44, 0.68));
                         path.lineTo(at(r, 0.72, 0.36));
                     }));
    if (name == QLatin1String("sign_delete"))
        return drawn(size, [](QPainter& painter, const QRectF& area) {
            painter.setPen(QPen(QColor(0x60, 0x66, 0x73), qMax<qreal>(1.2, area.width() / 12), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(at(area, 0.18, 0.25), at(area, 0.82, 0.25));
            painter.drawLine(at(area, 0.4, 0.12), at(area, 0.6, 0.12));
            // The bin narrows towards its foot and is left open at the top, where the lid line at
            // 0.25 closes it.
            painter.drawPolyline(QList<QPointF>{at(area, 0.26, 0.25), at(area, 0.32, 0.88), at(area, 0.68, 0.88),
                                                at(area, 0.74, 0.25)});
            painter.drawLine(at(area, 0.44, 0.42), at(area, 0.44, 0.72));
            painter.drawLine(at(area, 0.56, 0.42), at(area, 0.56, 0.72));
        });
    if (name == QLatin1String("sign_dateSel"))
        return drawn(size, [](QPainter& painter, const QRectF& area) {
            painter.setPen(QPen(QColor(0x60, 0x66, 0x73), qMax<qreal>(1.2, area.width() / 12), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.drawRoundedRect(QRectF(at(area, 0.16, 0.22), at(area, 0.84, 0.86)), area.width() / 12,
                                    area.width() / 12);
            painter.drawLine(at(area, 0.16, 0.42), at(area, 0.84, 0.42));
            // The two rings run from 0.12 to 0.3 and so cross the sheet's top edge at 0.22.
            painter.drawLine(at(area, 0.34, 0.12), at(area, 0.34, 0.3));
            painter.drawLine(at(area, 0.66, 0.12), at(area, 0.66, 0.3));
        });
    if (name == QLatin1String("signTask_Download"))
        return drawn(size, [](QPainter& painter, const QRectF& area) {
            painter.setPen(QPen(QColor(0x33, 0x38, 0x40), qMax<qreal>(1.2, area.width() / 12), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(at(area, 0.5, 0.15), at(area, 0.5, 0.65));
            // The head's tip is the shaft's lower end, so both must move together.
            painter.drawPolyline(QList<QPointF>{at(area, 0.3, 0.45), at(area, 0.5, 0.65), at(area, 0.7, 0.45)});
            painter.drawPolyline(QList<QPointF>{at(area, 0.18, 0.7), at(area, 0.18, 0.85), at(area, 0.82, 0.85),
                                                at(area, 0.82, 0.7)});
        });
    if (name == QLatin1String("sign_edit"))
        return drawn(size, [](QPainter& painter, const QRectF& area) {
            painter.setPen(QPen(QColor(0x60, 0x66, 0x73), qMax<qreal>(1.2, area.width() / 12), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            // drawPolygon joins the last point to the first, so the closing edge is not listed.
            painter.drawPolygon(QList<QPointF>{at(area, 0.2, 0.8), at(area, 0.22, 0.62), at(area, 0.64, 0.2),
                                               at(area, 0.8, 0.36), at(area, 0.38, 0.78)});
            painter.drawLine(at(area, 0.54, 0.3), at(area, 0.7, 0.46));
        });
    if (name == QLatin1String("sign_icon_expand") || name == QLatin1String("sign_icon_collapse")) {
        // Carries the choice into the painting: a chevron pointing down for "sign_icon_expand" and
        // to the right for "sign_icon_collapse".
        const bool open = name == QLatin1String("sign_icon_expand");
        return drawn(size, [open](QPainter& painter, const QRectF& area) {
            painter.setPen(QPen(QColor(0x60, 0x66, 0x73), qMax<qreal>(1.2, area.width() / 10), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            if (open)
                painter.drawPolyline(QList<QPointF>{at(area, 0.3, 0.4), at(area, 0.5, 0.6), at(area, 0.7, 0.4)});
            else
                painter.drawPolyline(QList<QPointF>{at(area, 0.4, 0.3), at(area, 0.6, 0.5), at(area, 0.4, 0.7)});
        });
    }
    if (name.startsWith(QLatin1String("formFields_"))) {
        // The prefix has 11 characters, so "formFields_Date" leaves "Date".
        const QString kind = name.mid(11);
        return drawn(size, [kind](QPainter& painter, const QRectF& area) {
            const QColor ink(0x27, 0x6E, 0xF1);
            painter.setPen(QPen(ink, qMax<qreal>(1.2, area.width() / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            if (kind == QLatin1String("Sign")) {
                QPainterPath path;
                path.moveTo(at(area, 0.12, 0.62));
                path.cubicTo(at(area, 0.3, 0.2), at(area, 0.4, 0.9), at(area, 0.55, 0.45));
                // Starts where the first curve ended, at (0.55, 0.45), so the two read as one
                // handwritten stroke.
                path.cubicTo(at(area, 0.62, 0.3), at(area, 0.7, 0.7), at(area, 0.88, 0.5));
                painter.drawPath(path);
                painter.drawLine(at(area, 0.12, 0.82), at(area, 0.88, 0.82));
            } else if (kind == QLatin1String("Text")) {
                painter.drawLine(at(area, 0.2, 0.2), at(area, 0.8, 0.2));
                painter.drawLine(at(area, 0.5, 0.2), at(area, 0.5, 0.82));
            } else if (kind == QLatin1String("Date")) {
                painter.drawRoundedRect(QRectF(at(area, 0.15, 0.22), at(area, 0.85, 0.85)), 2, 2);
                painter.drawLine(at(area, 0.15, 0.42), at(area, 0.85, 0.42));
                painter.drawLine(at(area, 0.35, 0.12), at(area, 0.35, 0.3));
                painter.drawLine(at(area, 0.65, 0.12), at(area, 0.65, 0.3));
            } else {
                // "Image" and any other kind end up here, so a new kind needs its own branch
                // above.
                painter.drawRoundedRect(QRectF(at(area, 0.12, 0.18), at(area, 0.88, 0.82)), 2, 2);
                painter.drawPolyline(QList<QPointF>{at(area, 0.12, 0.75), at(area, 0.4, 0.48), at(area, 0.6, 0.66),
                                                    at(area, 0.72, 0.56), at(area, 0.88, 0.7)});
                painter.drawEllipse(at(area, 0.68, 0.36), area.width() * 0.06, area.width() * 0.06);
            }
        });
    }
    return {};
}

// The font and colour are those of the moment of the call; after a theme change the label has to
// be styled again.
void styleSignTaskLabel(QLabel* label, const char* fontToken, const char* colorToken)
{
    label->setFont(ComponentLibrary::shared()->getFontFromKey(QString::fromLatin1(fontToken)));
    // Changing a copy of the label's own palette keeps its other colour roles.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(colorToken)));
    label->setPalette(palette);
}

void fitSignTaskButton(ComponentButton* button)
{
    button->widthConstraint = 0;
    button->configProperty(true);
    // Read after configProperty has run. A height of 31.2 is rounded up to 32, so nothing is cut
    // off; without a record or a positive height the button's height is not touched.
    if (const auto& info = button->properties()->propertyInfo; info && info->viewHeight > 0)
        button->setFixedHeight(qCeil(info->viewHeight));
}

ComponentInput* signTaskTextInput(QWidget* parent, const QString& placeholder, QObject* delegate)
{
    auto* input = new ComponentInput(parent);
    input->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, false, placeholder,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    input->delegate = delegate;
    input->setFixedHeight(32);
    return input;
}

// The live field wins while there is one, and the record answers when there is none.
QString signTaskInputText(const ComponentInput* input)
{
    return input->inputField ? input->inputField->text() : input->properties()->text;
}

void setSignTaskInputText(ComponentInput* input, const QString& text)
{
    // The record and the live field both get the text, so signTaskInputText gives the same answer
    // from either.
    input->properties()->text = text;
    // An equal text is not set again, which leaves a field that already shows it undisturbed.
    if (input->inputField && input->inputField->text() != text)
        input->inputField->setText(text);
    input->reloadData();
}

// The 16 point picture leaves 4 points on each side of the button. An unknown name is not
// reported: signTaskImage gives a null image and the button is made all the same.
ComponentButton* signTaskIconButton(QWidget* parent, const char* image)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
        std::nullopt, signTaskImage(QString::fromLatin1(image), QSizeF(16, 16)), true, QString()));
    button->setFixedSize(24, 24);
    return button;
}
