/*
 * Checks the Windows-1252 conversion in both directions. Single bytes are decoded and compared
 * with Qt's own decoder, then all 256 go through decoding and encoding together, and last come
 * texts with characters the code page lacks. The round trip works only if each byte decodes to a
 * character of its own.
 */
#include "core/collection/cp1252.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace lorimund;

TEST(Cp1252, DecodesEveryByteLikeTheSystemCodec)
{
    QStringDecoder icu("windows-1252");
    ASSERT_TRUE(icu.isValid()) << "no windows-1252 decoder in this Qt build";
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString ours = decodeCp1252(one);
        // A decoder keeps state between calls, so each byte gets a new one.
        QStringDecoder reference("windows-1252");
        const QString theirs = reference(one);
        ASSERT_EQ(ours.size(), 1) << b;
        // The five undefined bytes are left to the codec's taste; ours keeps their code.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            EXPECT_EQ(ours[0].unicode(), b);
        else
            EXPECT_EQ(ours, theirs) << "byte " << b;
    }
}

TEST(Cp1252, RoundTripsAllBytes)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const Cp1252Text back = encodeCp1252(decodeCp1252(all));
    EXPECT_TRUE(back.lossless());
    EXPECT_EQ(back.bytes, all);
}

TEST(Cp1252, TellsWhatItCannotWrite)
{
    struct Case {
        QString text;
        QByteArray bytes;
        int unmappable;
    };
    // An unmappable character gives one question mark and counts once. The emoji takes two UTF-16
    // units, yet yields "x?y" and 1.
    const Case cases[] = {
        {QStringLiteral("f(x)=x²+3°"), QByteArray("f(x)=x\xB2+3\xB0"), 0},
        {QStringLiteral("€ „Zitat“ – ß"), QByteArray("\x80 \x84Zitat\x93 \x96 \xDF"), 0},
        {QStringLiteral("α+β"), QByteArray("?+?"), 2},
        {QStringLiteral("x\U0001F600y"), QByteArray("x?y"), 1},
    };
    for (const auto &c : cases) {
        const Cp1252Text t = encodeCp1252(c.text);
        EXPECT_EQ(t.bytes, c.bytes) << c.text.toStdString();
        EXPECT_EQ(t.unmappable, c.unmappable) << c.text.toStdString();
    }
}
