#include "brisquetqselector.h"

#include "buildingtestdlg.h"
#include "dbcontrols.h"
#include "disclaimer.h"
#include "questions.h"
#include "rslistbox.h"
#include "tzdbf.h"

#include <QProgressBar>
#include <vector>

namespace {

const QString BrisquetField = QStringLiteral("brisquet");

} // namespace

TBrisquetQSelector::TBrisquetQSelector(TProgram& program) : TQSelector(program) {}

void TBrisquetQSelector::LoadQuestions() {
    TSelectionState& selection = Program.Selection;
    const TrsListBox* list = Program.Disclaimer->rsListBox1;
    TTzDbf* table = Program.Questions->TzDbf1;
    const TDBEdit* objective = Program.Questions->Objective;
    TBuildingTestDlg* dialog = Program.BuildingTestDlg;
    QProgressBar* bar = dialog->ProgressBar;

    // A table without the drill mark gives no set: say so before any list is touched, so
    // that the options screen can be used again as it stands.
    if (!table->HasField(BrisquetField))
        table->FieldBool(BrisquetField); // raises the table's "Field 'brisquet' not found"

    for (int k = 1; k <= MaxObjectives; ++k)
        Bucket(k).clear();
    MasterList.clear();
    Master2.clear();

    ObjListBox = list->Items();
    for (int k = 1; k <= MaxObjectives; ++k)
        selection.ObjectiveNames[k] = k <= ObjListBox.size() ? ObjListBox.at(k - 1) : QString();

    struct TWanted {
        QStringList* Bucket;
        QString Name;
    };
    std::vector<TWanted> wanted;
    for (int k = 1; k <= MaxObjectives; ++k)
        if (list->Checked(k - 1))
            wanted.push_back({&Bucket(k), selection.ObjectiveNames[k]});

    table->GoTop();
    const int recCount = table->RecCount();
    bar->setMaximum(recCount + 2);
    // As in the full test: the bar moves by pixels, the windows are painted by percents.
    const qint64 barMaximum = qint64(recCount) + 2;
    const qint64 barWidth = qMax(1, bar->width());
    qint64 shownPixel = -1, shownPercent = -1;
    for (int p = 2; p <= recCount + 1; ++p) {
        const qint64 pixel = p * barWidth / barMaximum;
        if (pixel != shownPixel || p == recCount + 1) {
            shownPixel = pixel;
            bar->setValue(p);
            const qint64 percent = p * 100 / barMaximum;
            if (percent != shownPercent) {
                shownPercent = percent;
                dialog->repaint();
                Program.Disclaimer->repaint();
            }
        }
        if (table->FieldBool(BrisquetField)) {
            const QString text = objective->Text();
            for (const TWanted& w : wanted)
                if (text == w.Name)
                    w.Bucket->append(QString::number(table->RecNo()));
        }
        table->Next();
    }

    selection.TotalAvailable = 0;
    selection.ActiveObjectives = 0;
    for (int k = 1; k <= MaxObjectives; ++k) {
        const int available = list->Checked(k - 1) ? static_cast<int>(Bucket(k).size()) : 0;
        selection.AvailableCount[k] = available;
        selection.TotalAvailable += available;
        if (available > 0)
            ++selection.ActiveObjectives;
    }
}
