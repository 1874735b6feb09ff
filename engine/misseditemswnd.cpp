/*
 * Builds the missed-items window: an editable plain-text report with Print, Close Window and Exit
 * buttons. Other screens fill it through SetLines and read it back through Lines, which splits the
 * editor's text on newlines. Print sends those lines, the editor's font and a fixed title to the
 * application's printer, so edits made in the window are printed too. Close Window closes only
 * this screen, while Exit terminates the whole application.
 */
#include "misseditemswnd.h"

#include "printing.h"

#include <QPushButton>
#include <QTextEdit>

TMissedItemsWnd::TMissedItemsWnd(TProgram& program)
    : TScreen(program, QStringLiteral("MissedItemsWnd")) {
    SetBorder(TBorder::Sizeable, true, true);
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Missed Items"));

    // Plain text with no wrapping keeps each entry given to SetLines on exactly one line, so Lines
    // returns the same entries.
    Memo1 = MakeControl<QTextEdit>(this, QStringLiteral("Memo1"), 0, 0, 628, 393);
    Memo1->setAcceptRichText(false);
    Memo1->setLineWrapMode(QTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = MakeControl<QPushButton>(this, QStringLiteral("Button1"), 5, 400, 90, 25,
                                       QStringLiteral("&Print"));
    CloseWndBtn = MakeControl<QPushButton>(this, QStringLiteral("CloseWndBtn"), 104, 400, 90, 25,
                                           QStringLiteral("Close Window"));
    Button2 = MakeControl<QPushButton>(this, QStringLiteral("Button2"), 534, 400, 90, 25,
                                       QStringLiteral("E&xit"));
    Bind(Button1, &QPushButton::clicked, &TMissedItemsWnd::Button1Click);
    Bind(CloseWndBtn, &QPushButton::clicked, &TMissedItemsWnd::CloseWndBtnClick);
    Bind(Button2, &QPushButton::clicked, &TMissedItemsWnd::Button2Click);

    FormCreate();
}

void TMissedItemsWnd::FormCreate() {
    SetPlacement(TPlacement::AboveCentre);
}

QStringList TMissedItemsWnd::Lines() const {
    // An empty editor gives a list holding one empty string, not an empty list.
    return Memo1->toPlainText().split(u'\n');
}

void TMissedItemsWnd::SetLines(const QStringList& lines) {
    Memo1->setPlainText(lines.join(u'\n'));
}

void TMissedItemsWnd::Button1Click() {
    // Whatever the user changed in the report is printed as it now reads.
    App().Printer().Print({QStringLiteral("Missed Items Report"), Lines(), Memo1->font()});
}

void TMissedItemsWnd::CloseWndBtnClick() {
    Close();
}

void TMissedItemsWnd::Button2Click() {
    App().Terminate();
}
