/*
 * Turns typed text into a signature picture. Each text or family change goes through refit(),
 * which measures the text, sets the field's font and width and reports whether there is text.
 * signatureImage() later draws with the field's current font, so the picture follows what refit()
 * last applied. Measuring and drawing share sizeOfString(), which keeps the bitmap and the text
 * rectangle in agreement.
 */
#include "stamps/ZQTextSignatureView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>
#include <limits>

ZQTextSignatureView::ZQTextSignatureView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    nameTextFiled = new QLineEdit(this);
    nameTextFiled->setFrame(false);
    nameTextFiled->setAlignment(Qt::AlignCenter);
    nameTextFiled->setPlaceholderText(appLocalizedString(QStringLiteral("Sign Here")));
    nameTextFiled->setFont(systemFont());
    nameTextFiled->setAttribute(Qt::WA_MacShowFocusRect, false);
    nameTextFiled->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    nameTextFiled->setFixedWidth(m_fieldWidth);
    nameTextFiled->setMinimumHeight(44);
    layout->addStretch();
    layout->addWidget(nameTextFiled);
    layout->addStretch();
    connect(nameTextFiled, &QLineEdit::textChanged, this, [this] { refit(); });
    // Comes last because it works on the field's palette and so needs the field to exist.
    setKeyboardColor(m_keyboardColor);
}

QFont ZQTextSignatureView::systemFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(14);
    return font;
}

void ZQTextSignatureView::setKeyboardColor(const QColor& color)
{
    m_keyboardColor = color;
    QPalette palette = nameTextFiled->palette();
    palette.setColor(QPalette::Text, color);
    nameTextFiled->setPalette(palette);
}

void ZQTextSignatureView::setFontName(const QString& name)
{
    m_fontName = name;
    refit();
}

void ZQTextSignatureView::refit()
{
    const bool hasText = !nameTextFiled->text().isEmpty();
    // With no family chosen, or one that is not installed, the font and width stay as they are and
    // neither callback is called.
    if (m_fontName.isEmpty() || !QFontDatabase::families().contains(m_fontName))
        return;
    QFont font(m_fontName);
    font.setPointSizeF(hasText ? 28 : 14);
    const QSizeF size = sizeOfString(nameTextFiled->text(), font);
    // Adds 10 points of slack and rounds up: a text 120.3 wide gives a field of 131. When the sum
    // is below 100, as for empty text, the field keeps its previous width.
    if (size.width() + 10 >= kMinimumFieldWidth) {
        m_fieldWidth = int(std::ceil(size.width() + 10));
        nameTextFiled->setFixedWidth(m_fieldWidth);
    }
    nameTextFiled->setFont(font);
    if (changeSignatureTextCallback)
        changeSignatureTextCallback(hasText);
    if (changeSignatureText)
        changeSignatureText(hasText);
}

void ZQTextSignatureView::beginEditing() { nameTextFiled->setFocus(Qt::OtherFocusReason); }

void ZQTextSignatureView::clearImage()
{
    {
        // clear() would otherwise emit textChanged and run refit(), which tells both callbacks.
        // With signals blocked, only changeSignatureTextCallback hears of the clearing, through
        // the explicit call below.
        const QSignalBlocker quiet(nameTextFiled);
        nameTextFiled->clear();
    }
    nameTextFiled->setFont(systemFont());
    if (changeSignatureTextCallback)
        changeSignatureTextCallback(false);
}

QSizeF ZQTextSignatureView::sizeOfString(const QString& text, const QFont& font)
{
    // Empty text gives an empty size, which signatureImage() relies on to return no picture.
    if (text.isEmpty())
        return {};
    // A practically endless rectangle keeps the layout from being limited by its bounds.
    const double unlimited = double(std::numeric_limits<float>::max());
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, unlimited, unlimited), 0, text).size();
}

QImage ZQTextSignatureView::imageOfText(const QString& text, const QFont& font, const QColor& color)
{
    const QSizeF size = sizeOfString(text, font);
    const QSize points(int(std::ceil(size.width())) + 10, int(std::ceil(size.height())) + 10);
    // Drawn at print resolution, so that the signature stays sharp on a zoomed or printed page;
    // the resolution is kept with the picture, so that it is placed at its size in points.
    constexpr double kDpi = 300;
    // 300 / 72 is about 4.17 pixels per point. A text of 90.2 by 33.5 points gives 101 by 44
    // points with the margins, hence a bitmap of 421 by 184 pixels.
    const double scale = kDpi / 72;
    QImage image(QSize(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // With this ratio set, the painter below works in points, so the font size and the offset of 5
    // need no scaling.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(color);
        // Uses the same flags, 0, as sizeOfString(), so the text is laid out just as it was
        // measured.
        painter.drawText(QRectF(QPointF(5, 5), size), 0, text);
    }
    // Set once drawn: the font is sized at the resolution it was measured at.
    image.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    // Qt stores the resolution in dots per meter: 300 / 0.0254 rounds to 11811.
    image.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    return image;
}

std::optional<QImage> ZQTextSignatureView::signatureImage() const
{
    const QString text = nameTextFiled->text();
    // The field's own font is used for both the check and the drawing, so the picture matches what
    // is shown in the field.
    if (sizeOfString(text, nameTextFiled->font()).width() <= 0)
        return std::nullopt;
    return imageOfText(text, nameTextFiled->font(), m_keyboardColor);
}
