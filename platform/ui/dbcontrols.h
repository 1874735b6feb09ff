#pragma once

#include "tzdbf.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

// Binds a control to a field of the question table. Every move of the table refreshes the
// control before the table's data-change event runs. Unbound, on a closed table or on a
// field the table lacks, the control shows nothing; a missing field raises the table's
// "Field 'x' not found" once, on the first refresh that finds the table open without it.
class TDataLink {
public:
    void SetDataSource(TTzDbf* table, const QString& fieldName);
    TTzDbf* Table() const { return FTable; }
    QString DataField() const { return FField; }

    // Reads the field of the current record again; the table's moves call it.
    void Refresh();

protected:
    explicit TDataLink(QObject* owner) : FOwner(owner) {}
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    // Shows the field's text; the control keeps the work small when nothing changed.
    virtual void ShowField(const QString& text) = 0;

private:
    QObject* FOwner;
    QPointer<TTzDbf> FTable;
    QString FField, FKey; // as given, and in lower case as the table names its fields
    int FIndex = -1;      // the field's place in the table, found once per table opened
    QMetaObject::Connection FConnection;
    bool FMissingReported = false;
};

// The table walks many records with its edits hidden, and laying out an edit's text is the
// dearest part of a refresh: a hidden edit keeps the text and takes it when shown. Read it
// through the edit's own text() (or Text()), which is always current.
class TDBEdit : public QLineEdit, public TDataLink {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    QString Text() const { return FText; }
    QString text() const { return FText; } // hides QLineEdit::text, which may lag while hidden

protected:
    void ShowField(const QString& text) override;
    void showEvent(QShowEvent* event) override;

private:
    void Fill();

    QString FText;
    bool FStale = false;   // the widget does not show FText yet
    bool FFilling = false; // the widget's change comes from us
};

// Holds the field's lines; emits Changed whenever the table fills it, and when the user
// edits it. Text() is the current text; the widget itself is only filled while it is
// visible (a hidden memo catches up when it is shown), since the table walks many records
// with the memos hidden.
class TDBMemo : public QPlainTextEdit, public TDataLink {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    QString Text() const { return FText; }

signals:
    void Changed();

protected:
    void ShowField(const QString& text) override;
    void showEvent(QShowEvent* event) override;

private:
    void Fill();

    QString FText;
    bool FStale = false;   // the widget does not show FText yet
    bool FFilling = false; // the widget's change comes from us
};

// Checked when the field's text equals ValueChecked without regard to case.
class TDBCheckBox : public QCheckBox, public TDataLink {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    QString ValueChecked = QStringLiteral("true");
    QString ValueUnChecked = QStringLiteral("false");

protected:
    void ShowField(const QString& text) override;
};

class TDBText : public QLabel, public TDataLink {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);

protected:
    void ShowField(const QString& text) override;
};
