#include "brisquetqselector.h"

#include "questions.h"
#include "tzdbf.h"

namespace {

const QString BrisquetField = QStringLiteral("brisquet");

} // namespace

TBrisquetQSelector::TBrisquetQSelector(TProgram& program) : TQSelector(program) {}

void TBrisquetQSelector::LoadQuestions() {
    // A table without the drill mark gives no set: say so before any list is touched, so
    // that the options screen can be used again as it stands.
    TTzDbf* table = Program.Questions->TzDbf1;
    FBrisquetField = table->FieldIndex(BrisquetField);
    if (FBrisquetField < 0)
        table->FieldBool(BrisquetField); // raises the table's "Field 'brisquet' not found"
    TQSelector::LoadQuestions();
}

bool TBrisquetQSelector::RecordTakesPart() const {
    return Program.Questions->TzDbf1->FieldBool(FBrisquetField);
}
