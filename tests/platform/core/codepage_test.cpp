/*
 * Checks the Windows-1252 conversions: all 256 bytes survive decode and encode, an unassigned byte
 * such as 0x81 decodes to its own number, and any character outside the page, a surrogate pair
 * included, becomes one '?'.
 */
#include "codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageTest, EveryByteSurvivesARoundTrip) {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    const QString text = FromCp1252(bytes);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x81], QChar(0x81)); // unassigned: its own number
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    EXPECT_EQ(ToCp1252(text), bytes);
}

TEST(CodePageTest, ACharacterOutsideThePageBecomesOneQuestionMark) {
    // U+4E2D, then U+1F600 as a surrogate pair.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u20AC\u4E2D\U0001F600b")), QByteArray("a\x80??b"));
}

} // namespace
