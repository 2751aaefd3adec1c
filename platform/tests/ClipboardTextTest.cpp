// What a copied text offers: X11 programs that ask for Latin-1 (STRING, TEXT) must not be offered
// a text Latin-1 cannot carry; this program's own pastes see plain text either way.
#include "platform/ClipboardText.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardText, OffersLatin1FormsOnlyForTextLatin1Carries)
{
    const QStringList utf8Only{QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8")};
    const struct {
        QString text;
        QStringList formats;
    } cases[] = {
        {QStringLiteral("plain words"), {QStringLiteral("text/plain")}},
        {QString::fromUtf8("caf\u00e9 \u00e0 l'\u00e9t\u00e9 \u00ff"), {QStringLiteral("text/plain")}},
        {QString(), {QStringLiteral("text/plain")}},
        {QString::fromUtf8("\u0152uvre"), utf8Only},
        {QString::fromUtf8("\u201cquoted\u201d \u2014 \u20ac5"), utf8Only},
        {QString::fromUtf8("emoji \U0001F600"), utf8Only},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        orlo::ClipboardText data(c.text);
        EXPECT_EQ(data.formats(), c.formats);
        EXPECT_TRUE(data.hasText());
        EXPECT_EQ(data.text(), c.text);
        for (const QString& format : c.formats)
            EXPECT_EQ(data.data(format), c.text.toUtf8()) << format.toStdString();
    }
}

TEST(ClipboardText, KeepsOtherDataBesideTheText)
{
    orlo::ClipboardText data(QString::fromUtf8("\u0152"));
    data.setData(QStringLiteral("image/tiff"), QByteArray("II*"));
    EXPECT_EQ(data.formats(), (QStringList{QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8"),
                                           QStringLiteral("image/tiff")}));
    EXPECT_TRUE(data.hasFormat(QStringLiteral("image/tiff")));
    EXPECT_EQ(data.data(QStringLiteral("image/tiff")), QByteArray("II*"));
    EXPECT_FALSE(data.hasFormat(QStringLiteral("STRING")));
}

TEST(ClipboardText, MakesDeferredTextWhenFirstAsked)
{
    int made = 0;
    orlo::ClipboardText data(std::async(std::launch::deferred, [&made] {
                                 ++made;
                                 return QStringLiteral("later");
                             }).share());
    // Asking what is offered does not make it: a text made later is offered as UTF-8.
    EXPECT_EQ(data.formats(), (QStringList{QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8")}));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(data.text(), QStringLiteral("later"));
    EXPECT_EQ(made, 1);
}

}  // namespace
