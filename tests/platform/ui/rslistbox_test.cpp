/*
 * Tests TrsListBox, a list whose items carry check marks. The tests cover indexes outside the
 * list, toggling by mouse and by Space, the order of the Click signal, the style without check
 * boxes, and the ^1, ^2 and ^3 codes in item text that are drawn as coloured glyphs. ShownList
 * gives the click tests a list that is sized, filled with three items and exposed on screen.
 * CheckMarks reads the marks of the first items into one list, so a single comparison checks them
 * all.
 */
#include "rslistbox.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A list on screen, so that clicks land on its items.
struct ShownList {
    ShownList() {
        List.resize(300, 200);
        // Items 16 pixels high in a list 200 pixels tall: all three fit, so each has a visible
        // spot to click.
        List.SetItemHeight(16);
        for (const char* text : {"Alpha", "Beta", "Gamma"})
            List.Add(QString::fromLatin1(text));
        List.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&List));
    }
    void ClickItem(int index) {
        // Clicks the centre of the item's rectangle on the viewport, the widget the items are
        // painted on, taking ItemRect as viewport coordinates.
        QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, List.ItemRect(index).center());
    }
    TrsListBox List;
};

// upTo may pass the end of the list, because Checked reads an index outside the list as unchecked.
QList<bool> CheckMarks(const TrsListBox& list, int upTo) {
    QList<bool> marks;
    for (int i = 0; i < upTo; ++i)
        marks << list.Checked(i);
    return marks;
}

} // namespace

TEST(TrsListBoxTest, IndexesOutsideTheListAreIgnoredAndReadUnchecked) {
    TrsListBox list;
    list.Add("one");
    // An empty string is still an item and can be checked.
    list.Add("");
    list.CheckAll();
    // Both items are checked first, so any mark at 2 or 3 afterwards could only come from these
    // calls; the count and the items stay as they were.
    for (int outside : {2, 3, 100, -1})
        list.SetChecked(outside, true);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(), (QStringList{"one", ""}));
    EXPECT_EQ(CheckMarks(list, 4), (QList<bool>{true, true, false, false}));
    EXPECT_FALSE(list.Checked(-1));

    list.UncheckAll();
    // After UncheckAll, only item 1 is marked, so the marks read false, true.
    list.SetChecked(1, true);
    EXPECT_EQ(CheckMarks(list, 2), (QList<bool>{false, true}));

    // Clear also drops the highlight, so ItemIndex reads -1.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Checked(0));
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(TrsListBoxTest, ClickTogglesTheItemUnderTheMouseThenSignals) {
    ShownList shown;
    TrsListBox& list = shown.List;
    QList<bool> marksAtClick;
    // The handler runs inside the Click emission and records the marks it sees then; equal marks
    // afterwards show the toggle was done before the signal.
    QObject::connect(&list, &TrsListBox::Click, [&] { marksAtClick = CheckMarks(list, 3); });
    QSignalSpy clicks(&list, &TrsListBox::Click);

    shown.ClickItem(1);
    EXPECT_EQ(CheckMarks(list, 3), (QList<bool>{false, true, false}));
    EXPECT_EQ(marksAtClick, CheckMarks(list, 3)) << "the click signal comes after the toggle";
    EXPECT_EQ(list.ItemIndex(), 1);

    // A second click on item 1 unchecks it and a click on item 2 checks that one: three clicks,
    // three signals.
    shown.ClickItem(1);
    shown.ClickItem(2);
    EXPECT_EQ(CheckMarks(list, 3), (QList<bool>{false, false, true}));
    EXPECT_EQ(clicks.count(), 3);

    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(TrsListBoxTest, StandardStyleSelectsWithoutCheckMarks) {
    ShownList shown;
    TrsListBox& list = shown.List;
    // Without check boxes a click still moves the highlight and signals, but sets no mark.
    list.SetCheckBoxes(false);
    QSignalSpy clicks(&list, &TrsListBox::Click);
    QSignalSpy doubleClicks(&list, &TrsListBox::DblClick);

    shown.ClickItem(2);
    EXPECT_EQ(CheckMarks(list, 3), (QList<bool>{false, false, false}));
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);

    // A double click: the press and release of the first click, then the second.
    shown.ClickItem(0);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.ItemRect(0).center());
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(list.ItemIndex(), 0);
}

TEST(TrsListBoxTest, SpaceTogglesTheHighlightedItem) {
    ShownList shown;
    // The list needs focus for the key to reach it, and a highlighted item for Space to toggle.
    shown.List.setFocus();
    shown.List.SetItemIndex(2);
    QTest::keyClick(&shown.List, Qt::Key_Space);
    EXPECT_EQ(CheckMarks(shown.List, 3), (QList<bool>{false, false, true}));
}

namespace {

struct GlyphCase {
    const char* Text;
    bool Yellow; // the marked glyph
    bool Red;    // the incomplete glyph
};

// Looks for an exact pixel value; callers convert to RGB32 first, so every pixel is opaque and
// compares equal to a qRgb colour.
bool HasColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TrsListBoxGlyphTest : public ::testing::TestWithParam<GlyphCase> {};

// Each code string is drawn once with check boxes and once without, so the glyphs must appear in
// both styles.
TEST_P(TrsListBoxGlyphTest, CodesAreDrawnAsTheirPictures) {
    const GlyphCase& c = GetParam();
    for (bool boxes : {true, false}) {
        TrsListBox list;
        list.SetCheckBoxes(boxes);
        list.resize(300, 40);
        list.Add(QString::fromLatin1(c.Text));
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // Converted to RGB32 so that its pixels can be compared exactly with qRgb values.
        const QImage image =
            list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(HasColour(image, qRgb(255, 255, 0)), c.Yellow) << c.Text;
        EXPECT_EQ(HasColour(image, qRgb(255, 0, 0)), c.Red) << c.Text;
        // Drawing the glyphs leaves the stored text unchanged, codes included.
        EXPECT_EQ(list.Item(0), QString::fromLatin1(c.Text)) << "the text keeps its codes";
    }
}

// ^1 brings the yellow glyph and ^2 the red one; ^3 alone shows neither colour, and ^4, ^0 and a
// caret followed by a space draw nothing coloured.
INSTANTIATE_TEST_SUITE_P(Codes, TrsListBoxGlyphTest,
                         ::testing::Values(GlyphCase{"  7. ^1   ^3    B    What", true, false},
                                           GlyphCase{" 12. ^3   ^2         Which", false, true},
                                           GlyphCase{"^1^2", true, true},
                                           GlyphCase{"^3   ^3", false, false},
                                           GlyphCase{"^4 ^0 ^ 1 plain", false, false}));

TEST(TrsListBoxTest, GlyphsAreSixteenSquarePictures) {
    // Glyph 1 is yellow, glyph 2 red and glyph 3 transparent at its centre: the colours the item
    // drawing tests look for.
    const QImage marked = TrsListBox::Glyph(1).toImage();
    const QImage incomplete = TrsListBox::Glyph(2).toImage();
    const QImage blank = TrsListBox::Glyph(3).toImage();
    for (const QImage& glyph : {marked, incomplete, blank})
        EXPECT_EQ(glyph.size(), QSize(16, 16));
    // The corner pixel is background, away from the letter drawn in the middle.
    EXPECT_EQ(marked.pixel(0, 0), qRgb(255, 255, 0));
    EXPECT_EQ(incomplete.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(blank.pixel(8, 8)), 0);
    EXPECT_TRUE(HasColour(marked.convertToFormat(QImage::Format_RGB32), qRgb(0, 0, 0)))
        << "the letter M is drawn";
    EXPECT_TRUE(HasColour(incomplete.convertToFormat(QImage::Format_RGB32), qRgb(255, 255, 255)))
        << "the letter I is drawn";
}
