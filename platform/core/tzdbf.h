#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// The question table: a read-only dBase III/IV/FoxPro table with its memo file. Opening
// reads the header; a move reads its record and a memo field its block, so neither time nor
// memory grows with the table. Every move (GoTop, Go, Next) first emits RecordMoved, which
// refreshes the controls bound to the table, and then DataChange, the table's data-change event.
// A move that fails to read emits neither and leaves the table where it stood.
class TTzDbf : public QObject {
    Q_OBJECT
public:
    struct TField {
        QString Name; // lower case
        char Type = 'C';
        int Offset = 0; // within the record, after the deletion flag
        int Length = 0;
        int Decimals = 0;
    };

    explicit TTzDbf(QObject* parent = nullptr);
    ~TTzDbf() override;

    void SetFileName(const QString& fileName);
    QString FileName() const { return FFileName; }

    // Opens the table and its memo file, standing on the first record; opening an open
    // table changes nothing. Throws EDbfError on a missing or malformed file, and on a later
    // read from a file that another program changed or shortened since (a read served from
    // what the table already holds is not checked).
    void Open();
    void Close();
    bool Active() const;

    void GoTop();
    void Go(int recNo); // 1-based; throws EDbfError outside 1..RecCount
    void Next();        // at the last record sets Eof and stays there
    int RecNo() const { return FRecNo; }
    int RecCount() const;
    bool Eof() const { return FEof; }
    bool Deleted() const; // the current record is marked deleted

    const QVector<TField>& Fields() const;
    bool HasField(const QString& name) const;

    // The current record's field as text: characters without trailing blanks, numbers
    // trimmed, logicals "true"/"false" (empty when unknown), dates "YYYYMMDD", memos with
    // their line breaks. Throws EDbfError "Field 'x' not found".
    QString FieldText(const QString& name) const;
    // A logical field: true for T, t, Y, y.
    bool FieldBool(const QString& name) const;

    // A field resolved once, for callers that read it on every record: its place in
    // Fields(), -1 when the table has no such field or is closed. It holds while the table
    // stays open.
    int FieldIndex(const QString& name) const;
    QString FieldText(int index) const;
    // The same text read into `text`, reusing its memory: a walk that reads every record
    // into the same strings allocates nothing per field.
    void FieldText(int index, QString& text) const;
    bool FieldBool(int index) const;

signals:
    void RecordMoved();
    void DataChange();

private:
    struct TData;
    void CheckOpen() const;
    void MoveTo(int recNo);
    int IndexOf(const QString& name) const;
    const TField& FieldAt(int index) const;

    QString FFileName;
    std::unique_ptr<TData> FData;
    int FRecNo = 0;
    bool FEof = false;
};
