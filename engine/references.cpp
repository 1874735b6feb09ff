// The question screen's references: the chapter or the topic list, and the reference book.
#include "questions.h"

#include "dbcontrols.h"
#include "numbers.h"
#include "paths.h"
#include "sendkeys.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// The show mode that opens a window at its normal size and place.
constexpr int ShowNormal = 1;

const QString HelpFormat = QStringLiteral("Help");
const QString AcrobatFormat = QStringLiteral("Acrobat");

} // namespace

void TQuestions::ShowRefsBtnClick() {
    const TTestSettings& settings = Program.Settings;
    FeedBackEdit->hide();
    if (settings.ShowChapter == 1) {
        ChapterRef->show();
        FeedBackEdit->hide();
        ListBox2->hide();
    } else {
        ChapterRef->hide();
    }
    ListBox2->clear();
    if (settings.ShowLinks != 1)
        return;
    for (const TDBEdit* topic : {Topic1, Topic2, Topic3})
        if (!topic->Text().isEmpty())
            ListBox2->addItem(topic->Text());
    ChapterRef->hide();
    FeedBackEdit->hide();
    if (ListBox2->count() > 0) {
        ListBox2->show();
        GoToBtn->show();
        ListBox2->setCurrentRow(0);
    } else {
        ListBox2->hide();
    }
}

void TQuestions::ListBox2DblClick() {
    GoToBtnClick();
}

void TQuestions::GoToBtnClick() {
    const TTestSettings& settings = Program.Settings;
    // The list's position picks the fields, not the topic's own number: with topic1 empty
    // the first entry still reads top1help or top1acropg.
    const QList<QListWidgetItem*> selected = ListBox2->selectedItems();
    const int k = selected.isEmpty() ? -1 : ListBox2->row(selected.first());
    const bool known = k >= 0 && k <= 2;

    if (settings.BookFileFormat == HelpFormat && !ListBox2->isHidden()) {
        App().SetHelpFile(settings.BookFile);
        const TDBEdit* contexts[] = {top1help, top2help, top3help};
        if (known)
            App().HelpContext(StrToInt(contexts[k]->Text()));
    }
    if (settings.BookFileFormat == AcrobatFormat && known) {
        const TDBEdit* pages[] = {top1acropg, top2acropg, top3acropg};
        LaunchFile(App(), settings.BookFile, QString(), QString(), ShowNormal);
        // Ctrl+5 opens the reader's page dialog; the page and Enter go to it.
        SendKeys1->SendKeysToWindow(
            QStringLiteral("Acrobat Reader - [") + FileNamePart(settings.BookFile) + u']',
            QString(QChar(SendKeysCtrlDown)) + u'5' + QChar(SendKeysCtrlUp));
        SendKeys1->SendKeysToWindow(QStringLiteral("Go To Page"), pages[k]->Text() + u'\r');
    }
}
