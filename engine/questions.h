#pragma once

#include "screen.h"
#include "supercheck.h"

#include <QTextEdit>
#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class TDBCheckBox;
class TDBEdit;
class TDBMemo;
class TDBText;
class TTimer;
class TSendKeys;
class TTzDbf;
class TrsListBox;

// A read-only rich edit of the question screen, showing plain text. The table walks many
// records while the screen is hidden, and laying out text is dear: a hidden edit keeps its
// text and lays it out when shown. Text() is always current (toPlainText() may lag while
// hidden). Setting a different text asks to be resized, as the old control did whenever its
// content changed.
class TLazyRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TLazyRichEdit(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return FText; }
    // The background.
    void SetColor(const QColor& color);
    QColor Color() const;

signals:
    void ResizeRequest();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();

    QString FText;
    bool FStale = false;
};

// What leaves the item on screen; each records the item a little differently.
enum class TItemLeave { Next, Previous, ItemReview, Browse };

// The question screen: shows one item of the running test at a time.
class TQuestions : public TScreen {
    Q_OBJECT
public:
    explicit TQuestions(TProgram& program);

    // The controls below the menu bar sit here, at their places in the client area.
    QWidget* ClientArea;

    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* Copy1;
    QAction* CopyQuestiontoClipboard1;
    QMenu* Options1;
    QAction* OpenNotes1;
    QAction* StartOver1;
    QAction* ShowHints1;
    QAction* PauseTimer1;
    QMenu* Help1;
    QAction* About1;
    QAction* Help2;

    QFrame* Panel1;
    QFrame* Panel3;
    QFrame* Shape1;
    TLazyRichEdit* RichEdit6; // the question
    TLazyRichEdit* RichEdit1; // answers A to E
    TLazyRichEdit* RichEdit2;
    TLazyRichEdit* RichEdit3;
    TLazyRichEdit* RichEdit4;
    TLazyRichEdit* RichEdit5;
    TrsSuperCheck* rsSuperCheck1; // answer boxes A to E
    TrsSuperCheck* rsSuperCheck2;
    TrsSuperCheck* rsSuperCheck3;
    TrsSuperCheck* rsSuperCheck4;
    TrsSuperCheck* rsSuperCheck5;
    QPushButton* ShowAnswersBtn;
    QPushButton* ShowRefsBtn;
    QGroupBox* ReferenceBox;
    QListWidget* ListBox2;
    QPushButton* GoToBtn;
    TDBEdit* ChapterRef;
    TLazyRichEdit* FeedBackEdit;
    QCheckBox* MarkCheckBox;
    QPushButton* ItemReviewBtn;
    QPushButton* ExhibitBtn;
    QPushButton* newPrevBtn;
    QPushButton* NewNextBtn;
    QPushButton* NextMarkedBtn;
    QPushButton* NextIncompleteBtn;
    QPushButton* PrevMarkedBtn;
    QPushButton* PrevIncompleteBtn;
    QStatusBar* StatusBar1;
    QLabel* PausedIcon;

    // Hidden, bound to the question table.
    TDBMemo* QuestionMemo;
    TDBMemo* TzMemo1; // answera .. answere
    TDBMemo* TzMemo2;
    TDBMemo* TzMemo3;
    TDBMemo* TzMemo4;
    TDBMemo* TzMemo5;
    TDBCheckBox* TzCheckBox1; // checka .. checke
    TDBCheckBox* TzCheckBox2;
    TDBCheckBox* TzCheckBox3;
    TDBCheckBox* TzCheckBox4;
    TDBCheckBox* TzCheckBox5;
    // Bound to the field "objective"; the selection reads it.
    TDBEdit* Objective;
    TDBEdit* ExhibitFile;
    TDBEdit* Topic1;
    TDBEdit* Topic2;
    TDBEdit* Topic3;
    TDBText* TzSelectNote;
    TDBMemo* TzMemo6; // feedback
    TDBEdit* top1help;
    TDBEdit* top2help;
    TDBEdit* top3help;
    TDBEdit* top1acropg;
    TDBEdit* top2acropg;
    TDBEdit* top3acropg;

    // Item numbers (decimal text) whose `incompletes` entry is "I" and whose `marked` entry
    // is "M", ascending, and the same descending; rebuilt on every move of the table.
    TrsListBox* incompleteList;
    TrsListBox* markedList;
    TrsListBox* incompleteListP;
    TrsListBox* markedListP;

    QTextEdit* RichEdit7; // the copy command's scratch
    QLineEdit* RecNoEdit;
    QLineEdit* CurrRecEdit;

    // The question table: read-only, moved by the selection, the test build and navigation.
    TTzDbf* TzDbf1;
    // Counts the time limit down in whole minutes.
    TTimer* Timer1;
    // Drives the reader program that shows the reference book.
    TSendKeys* SendKeys1;

    // Answer box and answer text i, 0 for A to 4 for E.
    TrsSuperCheck* AnswerBox(int i) const { return FBoxes.at(i); }
    TLazyRichEdit* AnswerEdit(int i) const { return FAnswerEdits.at(i); }
    // All five boxes take the style and the group.
    void SetAnswerStyle(TCheckStyle style, int groupId);
    // "Item k of N".
    QString ItemCaption() const;

    // Refills the screen for the record now current.
    virtual void TzDbf1DataChange();
    // Puts the recorded mark and answers of the current item back and sets the caption.
    void RestoreItemState();
    // Records the item being left at index CurrentItem of the test lists.
    void SaveItemState(TItemLeave leave);
    // The checked letters A to E, padded with blanks to 5 characters.
    QString AnswerString() const;
    // The question trimmed, cut before a carriage return within its first 62 characters or
    // else after 64, with "..." when anything was cut.
    static QString QuestionExcerpt(const QString& question);

    virtual void ShowAnswersBtnClick();
    virtual void TzMemo1Change();
    virtual void RichEdit1MouseDown();
    virtual void RichEdit2MouseDown();
    virtual void RichEdit3MouseDown();
    virtual void RichEdit4MouseDown();
    virtual void RichEdit5MouseDown();
    virtual void RichEdit1ResizeRequest();
    virtual void RichEdit2ResizeRequest();
    virtual void RichEdit3ResizeRequest();
    virtual void RichEdit4ResizeRequest();
    virtual void RichEdit5ResizeRequest();
    virtual void RichEdit6ResizeRequest();
    void FormCreate();
    void FormClose() override;

    virtual void NewNextBtnClick();
    virtual void newPrevBtnClick();
    virtual void ItemReviewBtnClick();

    // Browsing the marked and incomplete items.
    virtual void NextMarkedBtnClick();
    virtual void PrevMarkedBtnClick();
    virtual void NextIncompleteBtnClick();
    virtual void PrevIncompleteBtnClick();
    // The time limit.
    void FormActivate() override;
    virtual void Timer1Timer();
    virtual void PauseTimer1Click();
    // The status line: the select note, two blanks and `time`.
    QString StatusLine(const QString& time) const;
    // References, exhibits, notes and the other menu commands.
    virtual void ShowRefsBtnClick();
    virtual void ListBox2DblClick();
    virtual void GoToBtnClick();
    virtual void ExhibitBtnClick();
    virtual void OpenNotes1Click();
    virtual void Exit1Click();
    virtual void Copy1Click();
    virtual void CopyQuestiontoClipboard1Click();
    virtual void StartOver1Click();
    virtual void ShowHints1Click();
    virtual void About1Click();
    virtual void Help2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Refills the four item-number lists from `marked` and `incompletes`.
    void RebuildItemLists();

private:
    void BuildMenu();
    // Alt+E, shared by the Exhibit button and the Edit menu, for the button while it is enabled.
    bool ExhibitMnemonic(QObject* watched, QEvent* event);
    void PlaceAnswers(const std::array<int, 5>& editTops, int editHeight,
                      const std::array<int, 5>& boxTops);
    void ToggleBox(int i);
    // One step through `list` with the browse button `own`; `opposite` steps the other way.
    void Browse(const TrsListBox* list, QPushButton* own, QPushButton* opposite);

    std::array<TrsSuperCheck*, 5> FBoxes{};
    std::array<TLazyRichEdit*, 5> FAnswerEdits{};
    std::array<TDBMemo*, 5> FAnswerMemos{};
    std::array<TDBCheckBox*, 5> FCheckBoxes{};
    // What the four item-number lists were last filled with.
    QStringList FIncomplete, FMarked;
};

// Taken by a command that moves the question table to another item, before it changes
// anything: when the command fails before the table has moved, this puts back what it changed
// on the question screen on the way out (the item number, the caption, the navigation
// buttons, the reference box, the mark and answer boxes), so the user stays on the item as it
// was; the error goes on to the application's message box. A failed move of the table moves
// nothing, so the table and its controls still stand on that item.
class TItemMoveGuard {
public:
    explicit TItemMoveGuard(TQuestions& questions);
    ~TItemMoveGuard();
    TItemMoveGuard(const TItemMoveGuard&) = delete;
    TItemMoveGuard& operator=(const TItemMoveGuard&) = delete;

private:
    struct TControlState {
        QWidget* Control;
        bool Hidden, Enabled;
    };

    TQuestions& FQuestions;
    int FUncaught;
    // The table has reported a move: what follows belongs to the item now shown.
    bool FMoved = false;
    QMetaObject::Connection FMoves;
    int FCurrentItem;
    QString FCaption;
    std::vector<TControlState> FControls;
    std::array<bool, 5> FAnswers{};
    bool FMarked;
};
