#include "supercheck.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Five boxes on one parent, as the question screen has them.
struct Boxes {
    Boxes() {
        Parent.resize(100, 120);
        for (int i = 0; i < 5; ++i) {
            auto* box = new TrsSuperCheck(&Parent);
            box->SetCaption(QString(QChar(u'A' + i)) + u'.');
            box->setGeometry(10, 5 + 20 * i, 29, 15);
            All[i] = box;
        }
    }
    void Group(int groupId) {
        for (TrsSuperCheck* box : All)
            box->SetGroupID(groupId);
    }
    QString Checked() const {
        QString marks;
        for (int i = 0; i < 5; ++i)
            marks += All[i]->Checked() ? QChar(u'A' + i) : QChar(u'.');
        return marks;
    }
    QWidget Parent;
    TrsSuperCheck* All[5] = {};
};

} // namespace

TEST(TrsSuperCheckTest, AClickTogglesAnIndependentBox) {
    Boxes boxes;
    boxes.Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boxes.Parent));
    // On the caption as well as on the box.
    QTest::mouseClick(boxes.All[0], Qt::LeftButton, {}, QPoint(4, 7));
    QTest::mouseClick(boxes.All[2], Qt::LeftButton, {}, QPoint(22, 7));
    EXPECT_EQ(boxes.Checked(), "A.C..");
    QTest::mouseClick(boxes.All[0], Qt::LeftButton, {}, QPoint(4, 7));
    EXPECT_EQ(boxes.Checked(), "..C..");
    boxes.All[3]->setFocus();
    QTest::keyClick(boxes.All[3], Qt::Key_Space);
    EXPECT_EQ(boxes.Checked(), "..CD.");
}

TEST(TrsSuperCheckTest, BoxesOfOneGroupHoldOneChoice) {
    Boxes boxes;
    boxes.Group(1);
    boxes.All[1]->click();
    boxes.All[3]->click();
    EXPECT_EQ(boxes.Checked(), "...D.");
    // The program's own check keeps the group to one choice too.
    boxes.All[0]->SetChecked(true);
    EXPECT_EQ(boxes.Checked(), "A....");
    // A click on the checked box takes the choice back: no answer is an answer too.
    boxes.All[0]->click();
    EXPECT_EQ(boxes.Checked(), ".....");
}

TEST(TrsSuperCheckTest, OnlyBoxesOfTheSameGroupAndParentExcludeEachOther) {
    Boxes boxes;
    boxes.All[0]->SetGroupID(1);
    boxes.All[1]->SetGroupID(1);
    boxes.All[2]->SetGroupID(2);
    boxes.All[3]->SetGroupID(2);
    // Group 0 stays independent of everyone.
    boxes.All[4]->SetGroupID(0);
    QWidget elsewhere;
    TrsSuperCheck stranger(&elsewhere);
    stranger.SetGroupID(1);
    stranger.SetChecked(true);

    for (TrsSuperCheck* box : boxes.All)
        box->SetChecked(true);
    EXPECT_EQ(boxes.Checked(), ".B.DE");
    EXPECT_TRUE(stranger.Checked());
}

TEST(TrsSuperCheckTest, DrawsEachStyleOnWhite) {
    // The three styles look different when checked, and alike when not.
    QList<QImage> checked, unchecked;
    for (TCheckStyle style : {csSquareX, csSquareCheck, csRound}) {
        TrsSuperCheck box;
        box.resize(29, 15);
        box.SetCaption("A.");
        box.SetStyle(style);
        EXPECT_EQ(box.Style(), style);
        unchecked << box.grab().toImage();
        box.SetChecked(true);
        checked << box.grab().toImage();
    }
    EXPECT_EQ(checked[0].pixelColor(28, 0), QColor(Qt::white));
    EXPECT_NE(checked[0], checked[1]);
    EXPECT_NE(checked[1], checked[2]);
    EXPECT_NE(checked[0], checked[2]);
    EXPECT_EQ(unchecked[0], unchecked[1]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(checked[i], unchecked[i]) << i;
}
