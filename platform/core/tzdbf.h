#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// The question table: a read-only dBase III/IV/FoxPro table with its memo file.
// Every move (GoTop, Go, Next) first emits RecordMoved, which refreshes the controls
// bound to the table, and then DataChange, the table's data-change event.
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
    // table changes nothing. Throws EDbfError on a missing or malformed file.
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

signals:
    void RecordMoved();
    void DataChange();

private:
    struct TData;
    void Moved();
    const TField& FieldByName(const QString& name) const;

    QString FFileName;
    std::unique_ptr<TData> FData;
    int FRecNo = 0;
    bool FEof = false;
};
