// Dates and border effects: the annotation's values that cross into the file as text or records.

#include "annotations/TPDFAnnotation.h"

#include "config/TPDFKitConfig.h"
#include "fonts/TPDFFont.h"

#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <QPainter>


#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// Callers capture locals by reference and use the results right after this call, so the task must
// be finished when it returns.
void engineTask(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The number in the leading digits of text[from, from + count); 0 when there are none.
int leadingNumber(const QString& text, int from, int count)
{
    int value = 0;
    // Stops at the first character that is not a digit or at the end of the text, so callers may
    // ask past the end: "05'30" read from 0 for three characters gives 5.
    for (int i = from; i < from + count && i < text.size() && text.at(i).isDigit(); ++i)
        value = value * 10 + text.at(i).digitValue();
    return value;
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

// Reads a date by fixed positions, counting a leading "D:" as the first two characters: year at 2,
// month at 6, day at 8, then hours, minutes and seconds at 10, 12 and 14. Sixteen characters are
// the least that reach the seconds. The result is converted to local time.
std::optional<QDateTime> TPDFAnnotation::standardDateStr2LocalDate(const QString& text)
{
    if (text.size() < 16)
        return std::nullopt;
    const QDate day(leadingNumber(text, 2, 4), leadingNumber(text, 6, 2), leadingNumber(text, 8, 2));
    const QTime time(leadingNumber(text, 10, 2), leadingNumber(text, 12, 2), leadingNumber(text, 14, 2));
    QDateTime date;
    // Twenty-two characters reach the minutes of the offset at 20 and 21, past the apostrophe at
    // 19. "+05'30" gives (5 * 60 + 30) * 60 = 19800 seconds east of UTC.
    if (text.size() >= 22) {
        const QChar sign = text.at(16);
        const int offset = (leadingNumber(text, 17, 2) * 60 + leadingNumber(text, 20, 2)) * 60;
        const bool positive = sign == QLatin1Char('+') || sign == QLatin1Char('Z');
        date = QDateTime(day, time, Qt::OffsetFromUTC, positive ? offset : -offset);
    } else if (text.size() >= 17 && text.at(16) == QLatin1Char('Z')) {
        // A bare Z is universal time, not the reader's.
        date = QDateTime(day, time, Qt::UTC);
    } else {
        // Without a usable zone the digits are taken as local time.
        date = QDateTime(day, time);
    }
    // Impossible values such as month 13 end here, which lets readDate try the older form.
    if (!date.isValid())
        return std::nullopt;
    return date.toLocalTime();
}

// Reads dates too short for the standard form, with or without "D:". The digits are taken as local
// time, and those after the minutes are left out.
std::optional<QDateTime> TPDFAnnotation::oldstandardDateStr2LocalDate(const char* text)
{
    if (!text)
        return std::nullopt;
    QString rest = QString::fromLatin1(text);
    if (rest.startsWith(QLatin1String("D:")))
        rest = rest.mid(2);
    if (rest.isEmpty())
        return std::nullopt;
    // Builds the text that the format below expects, adding a part when its digits are present:
    // "202401311205" becomes "2024-01-31 12:05".
    QString form;
    if (rest.size() >= 4)
        form += rest.left(4);
    if (rest.size() >= 6)
        form += QLatin1Char('-') + rest.mid(4, 2);
    if (rest.size() >= 8)
        form += QLatin1Char('-') + rest.mid(6, 2);
    if (rest.size() >= 10)
        form += QLatin1Char(' ') + rest.mid(8, 2);
    if (rest.size() >= 12)
        form += QLatin1Char(':') + rest.mid(10, 2);
    // Digits only: the format reads the same in every locale.
    const QDateTime date = QDateTime::fromString(form, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Writes local time with its offset from UTC: 12:05:09 on 31 January 2024 at five and a half hours
// east becomes "D:20240131120509+05'30". That is 22 characters, just what
// standardDateStr2LocalDate needs to read the offset back.
QString TPDFAnnotation::pdfDateString(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    const int offset = local.offsetFromUtc();
    // The sign is written separately, so hours and minutes come from the absolute offset.
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("D:%1%2%3%4%5%6%7%8'%9")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(d.month()), twoDigits(d.day()), twoDigits(t.hour()), twoDigits(t.minute()), twoDigits(t.second()))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(twoDigits(minutes / 60), twoDigits(minutes % 60));
}

int TPDFAnnotation::getLocalTimezoneHour() { return QDateTime::currentDateTime().offsetFromUtc() / 3600; }

// The minutes left after the whole hours, with the same sign as the offset: -12600 seconds gives
// -3 hours and -30 minutes.
int TPDFAnnotation::getLocalTimezoneMinute()
{
    const int seconds = QDateTime::currentDateTime().offsetFromUtc();
    return seconds / 60 - 60 * (seconds / 3600);
}

namespace {

// A date entry of the annotation read as /M is: the standard form, else the older one.
std::optional<QDateTime> readDate(VTQPDFAnnotation* annotation, const char* (VTQPDFAnnotation::*entry)() const)
{
    if (!annotation)
        return std::nullopt;
    // The text is copied inside the task, so parsing can run outside it without holding on to the
    // engine's pointer.
    std::string text;
    bool found = false;
    engineTask([&] {
        if (const char* date = (annotation->*entry)()) {
            text = date;
            found = true;
        }
    });
    if (!found)
        return std::nullopt;
    if (auto date = TPDFAnnotation::standardDateStr2LocalDate(QString::fromLatin1(text.c_str())))
        return date;
    return TPDFAnnotation::oldstandardDateStr2LocalDate(text.c_str());
}

}  // namespace

std::optional<QDateTime> TPDFAnnotation::modificationDate() const
{
    return readDate(m_annotation, &VTQPDFAnnotation::GetRecentlyModifyDate);
}

std::optional<QDateTime> TPDFAnnotation::creationDate() const
{
    return readDate(m_annotation, &VTQPDFAnnotation::GetCreationDate);
}

void TPDFAnnotation::setModificationDate(const QDateTime& date)
{
    // An invalid date is ignored; it does not clear the entry.
    if (!m_annotation || !date.isValid())
        return;
    const std::string text = pdfDateString(date).toStdString();
    engineTask([&] { m_annotation->SetRecentlyModifyDate(text.c_str()); });
}

std::optional<TPDFBorderEffect> TPDFAnnotation::readBorderEffect() const
{
    if (!m_annotation)
        return std::nullopt;
    VTQBorderEffect record;
    int ok = 0;
    engineTask([&] { ok = m_annotation->GetBorderEffect(record); });
    if (!ok)
        return std::nullopt;
    TPDFBorderEffect effect;
    // An intensity outside 0 to 2 leaves the default of TPDFBorderEffect in place.
    if (record.intensity >= 0 && record.intensity < 3)
        effect.intensityType = record.intensity;
    effect.borderEffectType = record.style == 'C' ? 1 : 0;
    return effect;
}

bool TPDFAnnotation::writeBorderEffect(const TPDFBorderEffect& effect)
{
    if (!m_annotation)
        return false;
    VTQBorderEffect record;
    // An intensity outside 0 to 2 is written as 0, and any effect type but 1 as the plain style
    // 'S'.
    record.intensity = effect.intensityType >= 0 && effect.intensityType < 3 ? int(effect.intensityType) : 0;
    record.style = effect.borderEffectType == 1 ? 'C' : 'S';
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetBorderEffect(record); });
    // The appearance is rebuilt after the engine has taken the new effect, since it is drawn from
    // the stored values.
    if (ok)
        updateAppearanceStream();
    return ok != 0;
}

void TPDFAnnotation::readInteriorFill(double& opacity, std::optional<QColor>& color) const
{
    // Both outputs are reset first, so a caller without an engine annotation gets full opacity and
    // no colour instead of old values.
    opacity = 1.0;
    color.reset();
    if (!m_annotation)
        return;
    float value = 1;
    float rgb[3] = {0, 0, 0};
    int opacityRead = 0, colorRead = 0;
    engineTask([&] {
        opacityRead = m_annotation->GetFilledTransparency(&value);
        colorRead = m_annotation->GetFilledRGBColor(&rgb[0], &rgb[1], &rgb[2]);
    });
    if (opacityRead)
        opacity = value;
    color = colorFrom(colorRead != 0, rgb);
}

// Writes or clears the fill colour, then updates the caller's copy in `stored` and reports the
// change. If the engine refuses, `stored` stays as it was and nothing is reported.
bool TPDFAnnotation::writeInteriorColor(const std::optional<QColor>& color, bool alphaAsOpacity,
                                        std::optional<QColor>& stored)
{
    if (!m_annotation)
        return false;
    std::optional<QColor> rgb;
    // A nearly transparent colour counts as no fill: an alpha of 2 out of 255 (about 0.008) clears
    // it, while 3 (about 0.012) is kept.
    if (color && color->toRgb().alphaF() >= 0.01)
        rgb = color->toRgb();
    int ok = 0;
    engineTask([&] {
        if (!rgb) {
            ok = m_annotation->ClearFilledRGBColor();
            return;
        }
        ok = m_annotation->SetFilledRGBColor(float(rgb->redF()), float(rgb->greenF()), float(rgb->blueF()));
        if (ok && alphaAsOpacity)
            m_annotation->SetFilledTransparency(float(rgb->alphaF()));
    });
    if (!ok)
        return false;
    const QVariant before = stored ? QVariant(*stored) : QVariant();
    // The kept colour is opaque; its alpha goes to the engine as the fill's opacity when
    // alphaAsOpacity is set.
    stored = rgb ? std::optional<QColor>(QColor::fromRgbF(rgb->redF(), rgb->greenF(), rgb->blueF())) : std::nullopt;
    reportChange(QStringLiteral("interiorColor"), before, stored ? QVariant(*stored) : QVariant());
    return true;
}

bool TPDFAnnotation::writeInteriorOpacity(double opacity)
{
    if (!m_annotation)
        return false;
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetFilledTransparency(float(opacity)); });
    return ok != 0;
}

// Collects what a drawing needs to know in a single engine task, instead of one wait on the queue
// for each value. `annotation` must not be null; `page` may be, and the page rotation then keeps
// its default.
TPDFAnnotation::DrawingFacts TPDFAnnotation::readDrawingFacts(VTQPDFAnnotation* annotation, VTQPDFPage* page)
{
    TPDFAnnotation::DrawingFacts facts;
    _VTQ_RECT rect;
    int flags = 0;
    engineTask([&] {
        // Page space has y up, so the engine's bottom becomes the rectangle's y and the height is
        // top less bottom.
        if (annotation->GetRect(&rect))
            facts.bounds =
                QRectF(rect.left, rect.bottom, double(rect.right) - rect.left, double(rect.top) - rect.bottom);
        // Hidden (2) or NoView (32).
        facts.hidden = annotation->GetFlag(&flags) && (flags & (2 | 32));
        facts.subtype = annotation->GetType();
        if (page)
            facts.pageRotation = std::max(0, page->GetRotation());
        if (facts.subtype == VTQ_ANNOTATION_TEXT)
            if (const char* name = annotation->GetIconName())
                facts.iconName = name;
        // Appearance facts are read for free text and widgets; for other types they keep their
        // defaults, which uprightQuarters then sees.
        if (facts.subtype == VTQ_ANNOTATION_FREETEXT || facts.subtype == VTQ_ANNOTATION_WIDGET) {
            facts.hasAppearance = annotation->HasAp() != 0;
            facts.appearanceRotation = facts.hasAppearance ? annotation->GetAPRotation() : 0;
        }
    });
    return facts;
}

namespace {

// Incremented before use, so the first pass is 1 and 0 is left to mean "no pass".
std::atomic<uint64_t> g_lastPass{0};
// One value per thread: a pass open on one thread does not make prepared facts valid on another.
thread_local uint64_t t_currentPass = 0;

}  // namespace

// Passes nest. Each remembers the one it replaced and its destructor puts that back, so they must
// end in reverse order on the thread that opened them.
TPDFAnnotation::DrawingPass::DrawingPass() : m_id(++g_lastPass), m_outer(t_currentPass) { t_currentPass = m_id; }

TPDFAnnotation::DrawingPass::~DrawingPass() { t_currentPass = m_outer; }

uint64_t TPDFAnnotation::DrawingPass::current() { return t_currentPass; }

// Reads the facts ahead of drawing and stamps them with the pass they belong to. Old facts are
// dropped first, even when nothing new is read. An annotation drawn from its appearance stream is
// skipped, because beginOwnDrawing does not ask for facts then.
void TPDFAnnotation::prepareDrawing(uint64_t pass)
{
    m_preparedFacts.reset();
    if (!m_annotation || m_isDrawAppearanceStream || pass == 0)
        return;
    auto page = m_page.lock();
    m_preparedFacts = readDrawingFacts(m_annotation, page ? page->page() : nullptr);
    m_preparedFacts->pass = pass;
}

// Answers whether the annotation is to be drawn and fills in `facts`. Prepared facts serve one
// call within their own pass; otherwise they are read afresh from the engine.
bool TPDFAnnotation::drawingFacts(DrawingFacts& facts) const
{
    std::optional<DrawingFacts> prepared;
    // Taking the facts out here uses them up, even if the call then returns early, so a later
    // drawing cannot pick up outdated values.
    prepared.swap(m_preparedFacts);
    if (!m_annotation || m_isAnnotationHidden)
        return false;
    if (prepared && prepared->pass == DrawingPass::current()) {
        facts = *prepared;
    } else {
        auto page = m_page.lock();
        facts = readDrawingFacts(m_annotation, page ? page->page() : nullptr);
    }
    return !facts.hidden;
}

// Quarter turns needed to draw the annotation upright. The rotation of an existing appearance wins
// over the page's; without one, a no-rotate annotation on a page turned once gives 1, and others
// give 0.
int TPDFAnnotation::uprightQuarters(const DrawingFacts& facts) const
{
    if (!TPDFKitConfig::sharedInstance().enableAnnotationNoRotate())
        return 0;
    if (facts.hasAppearance)
        return facts.appearanceRotation;
    return m_isNoRotate ? facts.pageRotation : 0;
}

std::optional<QColor> TPDFAnnotation::paintColor() const
{
    if (!m_color)
        return std::nullopt;
    QColor c = *m_color;
    // The annotation's opacity replaces the colour's own alpha, held to the range from 0 to 1.
    c.setAlphaF(float(std::clamp(m_opacity, 0.0, 1.0)));
    return c;
}

// Opens the drawing of a kind that paints itself. On true the context has been saved and the
// caller must restore it; on false it is left balanced and the caller draws nothing more.
bool TPDFAnnotation::beginOwnDrawing(int64_t box, QPainter* context, DrawingFacts& facts)
{
    if (m_isDrawAppearanceStream) {
        // The qualified name calls the base drawing, so a subclass that overrides drawWithBox and
        // calls this method does not call itself again.
        TPDFAnnotation::drawWithBox(box, context);
        return false;
    }
    if (!context || !drawingFacts(facts))
        return false;
    context->save();
    context->setRenderHint(QPainter::Antialiasing);
    return true;
}

namespace {

// Whether a family is installed, remembered until the font database changes: asking the
// database resolves aliases through fontconfig, which costs more than reading a whole page of
// annotations, and every text box asks while its page loads.
bool hasInstalledFamily(const QString& family)
{
    static std::mutex lock;
    static QHash<QString, bool> known;
    static const bool watching = [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] {
                // The signal can arrive while another thread is looking up a family, so clearing
                // takes the same lock.
                const std::lock_guard guard(lock);
                known.clear();
            });
        return true;
    }();
    Q_UNUSED(watching);
    {
        const std::lock_guard guard(lock);
        if (const auto it = known.constFind(family); it != known.constEnd())
            return *it;
    }
    // The slow query runs without the lock. Two threads may both ask about a new family, and the
    // second insert just replaces the first.
    const bool installed = QFontDatabase::hasFamily(family);
    const std::lock_guard guard(lock);
    known.insert(family, installed);
    return installed;
}

}  // namespace

// Turns a font name from the file into an installed font. Helvetica stays when the name is empty,
// maps to no family or names a family that is not installed.
QFont TPDFAnnotation::platformFont(const QString& name, double size)
{
    QFont font(QStringLiteral("Helvetica"));
    if (!name.isEmpty()) {
        const TPDFFont kit = TPDFFont::mappingFontWithFontString(name);
        const QString family = kit.familyName().value_or(QString());
        if (!family.isEmpty() && hasInstalledFamily(family)) {
            font = QFont(family);
            if (kit.styleName() && !kit.styleName()->isEmpty())
                font.setStyleName(*kit.styleName());
        }
    }
    // A size of 0 or less becomes 12 points.
    font.setPointSizeF(size > 0 ? size : 12);
    return font;
}

QString TPDFAnnotation::faceName(const QFont& font)
{
    const QString style = font.styleName();
    // An empty style is passed as no style at all, so the mapping sees a family alone.
    return TPDFFont::getMappingStringWithPDFFont(
        TPDFFont(font.family(), style.isEmpty() ? std::nullopt : std::optional<QString>(style)));
}

