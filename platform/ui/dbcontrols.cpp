#include "dbcontrols.h"

TDataLink::~TDataLink() {
    QObject::disconnect(FConnection);
}

void TDataLink::SetDataSource(TTzDbf* table, const QString& fieldName) {
    QObject::disconnect(FConnection);
    FTable = table;
    FField = fieldName;
    FKey = fieldName.toLower();
    FIndex = -1;
    FMissingReported = false;
    if (table)
        FConnection = QObject::connect(table, &TTzDbf::RecordMoved, FOwner, [this] { Refresh(); });
    Refresh();
}

void TDataLink::Refresh() {
    const TTzDbf* table = FTable;
    if (!table || FField.isEmpty() || !table->Active()) {
        FMissingReported = false;
        ShowField(QString());
        return;
    }
    // A table walk refreshes every control on every record: the field is looked up by name
    // only when the table no longer holds it at the place found before (opened anew).
    const QVector<TTzDbf::TField>& fields = table->Fields();
    if (FIndex < 0 || FIndex >= fields.size() || fields.at(FIndex).Name != FKey)
        FIndex = table->FieldIndex(FKey);
    if (FIndex < 0) {
        ShowField(QString());
        // Once, like the old engine when the link became active; later moves stay quiet.
        if (!FMissingReported) {
            FMissingReported = true;
            table->FieldText(FField); // raises "Field 'x' not found"
        }
        return;
    }
    FMissingReported = false;
    ShowField(table->FieldText(FIndex));
}

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), TDataLink(this) {
    // The user's typing and the program's own setText.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FFilling)
            return;
        FText = text;
        FStale = false;
    });
}

void TDBEdit::ShowField(const QString& text) {
    if (text != FText) {
        FText = text;
        FStale = true;
    }
    if (FStale && isVisible())
        Fill();
}

void TDBEdit::showEvent(QShowEvent* event) {
    if (FStale)
        Fill();
    QLineEdit::showEvent(event);
}

void TDBEdit::Fill() {
    FFilling = true;
    setText(FText);
    FFilling = false;
    FStale = false;
}

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), TDataLink(this) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (FFilling)
            return;
        FText = toPlainText();
        FStale = false;
        emit Changed();
    });
}

void TDBMemo::ShowField(const QString& text) {
    if (text != FText) {
        FText = text;
        FStale = true;
    }
    if (FStale && isVisible())
        Fill();
    emit Changed();
}

void TDBMemo::showEvent(QShowEvent* event) {
    if (FStale)
        Fill();
    QPlainTextEdit::showEvent(event);
}

void TDBMemo::Fill() {
    FFilling = true;
    setPlainText(FText);
    FFilling = false;
    FStale = false;
}

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), TDataLink(this) {}

void TDBCheckBox::ShowField(const QString& text) {
    setChecked(text.compare(ValueChecked, Qt::CaseInsensitive) == 0);
}

TDBText::TDBText(QWidget* parent) : QLabel(parent), TDataLink(this) {}

void TDBText::ShowField(const QString& text) {
    if (text != QLabel::text())
        setText(text);
}
