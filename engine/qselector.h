#pragma once

#include "screen.h"

#include <QStringList>

// The never-shown holder of the question selection's lists. Bucket k (ListBoxk) collects
// the record numbers of objective k's questions; the draws move them into MasterList and
// from there, in test order, into Master2.
class TQSelector : public TScreen {
    Q_OBJECT
public:
    explicit TQSelector(TProgram& program);

    // Fills the buckets from the question table for the checked objectives 1 to 30.
    virtual void LoadQuestions();
    // Draws the test from the buckets into Master2.
    virtual void PickQuestions();

    // ListBox1 to ListBox30 by objective number; k from 1 to 30.
    QStringList& Bucket(int k);

    QStringList ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6, ListBox7, ListBox8,
        ListBox9, ListBox10, ListBox11, ListBox12, ListBox13, ListBox14, ListBox15, ListBox16,
        ListBox17, ListBox18, ListBox19, ListBox20, ListBox21, ListBox22, ListBox23, ListBox24,
        ListBox25, ListBox26, ListBox27, ListBox28, ListBox29, ListBox30;
    QStringList MasterList;
    QStringList Master2;
    QStringList ObjListBox;

    static constexpr int MaxObjectives = 30;

protected:
    // Whether the current record may join a bucket at all; an edition narrows the set.
    virtual bool RecordTakesPart() const { return true; }
};
