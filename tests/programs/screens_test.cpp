#include "editions.h"
#include "form.h"
#include "programfixture.h"
#include "supercheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The screens of one edition, created as the program creates them.
class TEditionScreens {
public:
    explicit TEditionScreens(const TEdition& edition) { Fixture.Start({}, {}, edition.Factory); }
    TForm* Screen(const QString& name) const {
        for (TForm* form : Fixture.App().Forms())
            if (form->objectName() == name)
                return form;
        return nullptr;
    }
    TProgramFixture Fixture;
};

// A caption as the user reads it: "&Next" shows "Next", "&&" shows "&".
QString ShownCaption(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Where a control's caption has to fit, in the control's coordinates; empty for a control
// without a caption.
struct TCaption {
    QString Text;
    QRect Room;
    bool Wraps = false;
    int Flags = 0;
};

TCaption CaptionOf(QWidget* control) {
    QStyle* style = control->style();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        const int margin = label->margin();
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const int indent = label->indent() > 0 ? label->indent() : 0;
        room.adjust(indent, 0, 0, 0);
        QString text = label->text();
        if (label->buddy())
            text = ShownCaption(text);
        return {text, room, label->wordWrap(), int(label->alignment())};
    }
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        if (box->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The title starts where the style puts it and may run to the same distance from
        // the right edge.
        const QRect room(label.left(), label.top(), box->width() - 2 * label.left(),
                         label.height());
        return {ShownCaption(box->title()), room, false, 0};
    }
    if (auto* answer = qobject_cast<TrsSuperCheck*>(control)) {
        if (answer->text().isEmpty())
            return {};
        // The answer box draws its caption to the right of its box, across the whole height.
        const QRect room(TrsSuperCheck::CaptionLeft, 0,
                         answer->width() - TrsSuperCheck::CaptionLeft, answer->height());
        return {ShownCaption(answer->text()), room, false, 0};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->text().isEmpty())
            return {};
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(button))
            return {};
        return {ShownCaption(button->text()), style->subElementRect(contents, &option, button),
                false, 0};
    }
    return {};
}

// What does not fit: empty when the caption fits its room.
QString Overflow(QWidget* control) {
    const TCaption caption = CaptionOf(control);
    if (caption.Text.isEmpty())
        return {};
    const QFontMetrics metrics(control->font());
    QSize needed;
    if (caption.Wraps)
        needed = metrics
                     .boundingRect(QRect(0, 0, caption.Room.width(), 100000),
                                   Qt::TextWordWrap | caption.Flags, caption.Text)
                     .size();
    else
        needed = metrics.size(Qt::TextShowMnemonic, caption.Text);
    if (needed.width() <= caption.Room.width() && needed.height() <= caption.Room.height())
        return {};
    return QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
        .arg(caption.Text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(caption.Room.width())
        .arg(caption.Room.height());
}

// Controls whose place, fixed by the design, cannot hold their caption in the stand-in
// faces, with the reason. None today: every caption fits its design place.
struct TForcedException {
    const char* Edition; // nullptr: every edition
    const char* Screen;
    const char* Control;
    const char* Reason;
};

const std::vector<TForcedException> ForcedExceptions = {};

const TForcedException* ForcedFor(const char* edition, const QString& screen,
                                  const QString& control) {
    for (const TForcedException& e : ForcedExceptions)
        if ((!e.Edition || qstrcmp(e.Edition, edition) == 0) && screen == QLatin1String(e.Screen) &&
            control == QLatin1String(e.Control))
            return &e;
    return nullptr;
}

// Every caption of every screen, shown or hidden at design (most hidden ones are shown
// later), in the fonts the running program uses.
TEST(ScreensTest, EveryCaptionFitsItsControl) {
    for (const TEdition& edition : Editions) {
        TEditionScreens screens(edition);
        for (TForm* form : screens.Fixture.App().Forms()) {
            // Shown without its handlers: the screen as designed, polished and laid out.
            form->QWidget::show();
            for (QWidget* control : form->findChildren<QWidget*>()) {
                const QString overflow = Overflow(control);
                const TForcedException* forced =
                    ForcedFor(edition.Name, form->objectName(), control->objectName());
                if (forced)
                    EXPECT_FALSE(overflow.isEmpty())
                        << edition.Name << ' ' << form->objectName().toStdString() << '.'
                        << control->objectName().toStdString()
                        << " fits now: take it off the exceptions";
                else
                    EXPECT_TRUE(overflow.isEmpty())
                        << edition.Name << ' ' << form->objectName().toStdString() << '.'
                        << control->objectName().toStdString() << ": " << overflow.toStdString();
            }
            form->QWidget::hide();
        }
    }
}

// Where each screen stands once the program has created it: the placement rule for the
// screens that place themselves, centred for the ones the windowing layer centres.
TEST(ScreensTest, EveryScreenOfEveryEditionIsPlacedOnItsFinalSize) {
    using TPlacement = TForm::TPlacement;
    const struct {
        const char* Screen;
        TPlacement Placement;
    } expected[] = {
        {"Splash", TPlacement::Centred},
        {"StartUp", TPlacement::AboveCentre},
        {"Disclaimer", TPlacement::AboveCentre},
        {"Questions", TPlacement::AboveCentre},
        {"ItemReview", TPlacement::AboveCentre},
        {"Results", TPlacement::AboveCentre},
        {"ObjectiveBreak", TPlacement::AboveCentre},
        {"BuildingTestDlg", TPlacement::Centred},
        {"ExhibitWnd", TPlacement::AboveCentre},
        {"Notes", TPlacement::AboveCentre},
        {"MissedItemsWnd", TPlacement::AboveCentre},
        {"TestPicker", TPlacement::Centred},
        {"AboutBox", TPlacement::Centred},
    };
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    for (const TEdition& edition : Editions) {
        TEditionScreens screens(edition);
        // A test's program runs in the fonts of the real one, message boxes included.
        EXPECT_EQ(QApplication::font(), TApplication::SansFont()) << edition.Name;
        for (const auto& e : expected) {
            SCOPED_TRACE(std::string(edition.Name) + ' ' + e.Screen);
            const TForm* form = screens.Screen(QString::fromLatin1(e.Screen));
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->Placement(), e.Placement);
            EXPECT_EQ(form->font(), TApplication::SansFont());
            const QSize size = form->size();
            const QPoint place =
                e.Placement == TPlacement::Centred
                    ? QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2)
                    : ScreenPlace(area.size(), size);
            EXPECT_EQ(form->pos(), area.topLeft() + place)
                << "size " << ::testing::PrintToString(size);
        }
    }
}

// The frame each screen asks the window system for: a window manager draws its title bar
// and buttons from these flags.
TEST(ScreensTest, EveryScreenOfEveryEditionAsksForTheFrameOfItsDesign) {
    enum TFrame { NoFrame, TitleBar, DialogFrame };
    const struct {
        const char* Screen;
        TFrame Frame;
        bool Close, Minimize, Maximize, Sizeable;
    } expected[] = {
        {"Splash", NoFrame, false, false, false, false},
        {"StartUp", TitleBar, true, true, false, false},
        {"Disclaimer", TitleBar, true, true, false, false},
        {"Questions", TitleBar, true, true, false, false},
        {"ItemReview", TitleBar, false, false, false, false},
        {"Results", TitleBar, true, true, false, false},
        {"BuildingTestDlg", DialogFrame, false, false, false, false},
        {"ExhibitWnd", TitleBar, true, true, true, true},
        {"Notes", TitleBar, true, true, true, true},
        {"MissedItemsWnd", TitleBar, true, true, true, true},
        {"TestPicker", DialogFrame, false, false, false, false},
        {"AboutBox", DialogFrame, false, false, false, false},
    };
    for (const TEdition& edition : Editions) {
        TEditionScreens screens(edition);
        for (const auto& e : expected) {
            SCOPED_TRACE(std::string(edition.Name) + ' ' + e.Screen);
            const TForm* form = screens.Screen(QString::fromLatin1(e.Screen));
            ASSERT_NE(form, nullptr);
            const Qt::WindowFlags flags = form->windowFlags();
            EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), e.Frame == NoFrame);
            EXPECT_EQ(form->windowType(), e.Frame == DialogFrame ? Qt::Dialog : Qt::Window);
            if (e.Frame != NoFrame) {
                // Only the buttons asked for: no others by default.
                EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
                EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
            }
            EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), e.Close);
            EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), e.Close);
            EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), e.Minimize);
            EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), e.Maximize);
            EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
            EXPECT_EQ(form->minimumSize() != form->maximumSize(), e.Sizeable);
        }
    }
}

} // namespace
