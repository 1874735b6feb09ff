#include "qselector.h"

#include "buildingtestdlg.h"
#include "dbcontrols.h"
#include "disclaimer.h"
#include "errors.h"
#include "numbers.h"
#include "questions.h"
#include "rslistbox.h"
#include "tzdbf.h"

#include <QProgressBar>
#include <vector>

namespace {

// A list from which items are taken by position. A take costs a logarithmic number of
// steps instead of shifting the rest of the list, so drawing every question of a large
// table stays fast.
class TDrawList {
public:
    explicit TDrawList(const QStringList& items)
        : FItems(items), FTree(items.size() + 1, 0), FTaken(items.size(), false),
          FCount(items.size()) {
        const qsizetype n = FItems.size();
        for (qsizetype i = 1; i <= n; ++i) {
            FTree[i] += 1;
            const qsizetype parent = i + (i & -i);
            if (parent <= n)
                FTree[parent] += FTree[i];
        }
        FTopStep = 1;
        while (FTopStep * 2 <= n)
            FTopStep *= 2;
    }

    qsizetype Count() const { return FCount; }

    // Removes and returns the item at `index` among those still in the list.
    QString TakeAt(qsizetype index) {
        qsizetype position = 0, rest = index + 1;
        for (qsizetype step = FTopStep; step > 0; step /= 2) {
            const qsizetype next = position + step;
            if (next < static_cast<qsizetype>(FTree.size()) && FTree[next] < rest) {
                position = next;
                rest -= FTree[next];
            }
        }
        for (qsizetype i = position + 1; i < static_cast<qsizetype>(FTree.size()); i += i & -i)
            --FTree[i];
        FTaken[position] = true;
        --FCount;
        return FItems.at(position);
    }

    QStringList Remaining() const {
        QStringList rest;
        rest.reserve(FCount);
        for (qsizetype i = 0; i < FItems.size(); ++i)
            if (!FTaken[i])
                rest << FItems.at(i);
        return rest;
    }

private:
    QStringList FItems;
    std::vector<qsizetype> FTree; // Fenwick tree of the items still present
    std::vector<bool> FTaken;
    qsizetype FCount;
    qsizetype FTopStep = 0;
};

// Every draw of the selection: a number below one less than the list's count.
qsizetype DrawBelowLast(TRandom& random, qsizetype count) {
    return random.RandomBelow(static_cast<std::uint32_t>(count > 0 ? count - 1 : 0));
}

} // namespace

TQSelector::TQSelector(TProgram& program) : TScreen(program, QStringLiteral("QSelector")) {
    SetClientSize(536, 300);
    SetCaption(QStringLiteral("QSelector"));
}

QStringList& TQSelector::Bucket(int k) {
    static QStringList TQSelector::*const buckets[MaxObjectives] = {
        &TQSelector::ListBox1,  &TQSelector::ListBox2,  &TQSelector::ListBox3,
        &TQSelector::ListBox4,  &TQSelector::ListBox5,  &TQSelector::ListBox6,
        &TQSelector::ListBox7,  &TQSelector::ListBox8,  &TQSelector::ListBox9,
        &TQSelector::ListBox10, &TQSelector::ListBox11, &TQSelector::ListBox12,
        &TQSelector::ListBox13, &TQSelector::ListBox14, &TQSelector::ListBox15,
        &TQSelector::ListBox16, &TQSelector::ListBox17, &TQSelector::ListBox18,
        &TQSelector::ListBox19, &TQSelector::ListBox20, &TQSelector::ListBox21,
        &TQSelector::ListBox22, &TQSelector::ListBox23, &TQSelector::ListBox24,
        &TQSelector::ListBox25, &TQSelector::ListBox26, &TQSelector::ListBox27,
        &TQSelector::ListBox28, &TQSelector::ListBox29, &TQSelector::ListBox30,
    };
    Q_ASSERT(k >= 1 && k <= MaxObjectives);
    return this->*buckets[k - 1];
}

void TQSelector::LoadQuestions() {
    TSelectionState& selection = Program.Selection;
    const TrsListBox* list = Program.Disclaimer->rsListBox1;
    TTzDbf* table = Program.Questions->TzDbf1;
    const TDBEdit* objective = Program.Questions->Objective;
    TBuildingTestDlg* dialog = Program.BuildingTestDlg;
    QProgressBar* bar = dialog->ProgressBar;

    for (int k = 1; k <= MaxObjectives; ++k)
        Bucket(k).clear();
    MasterList.clear();
    Master2.clear();

    ObjListBox = list->Items();
    for (int k = 1; k <= MaxObjectives; ++k)
        selection.ObjectiveNames[k] = k <= ObjListBox.size() ? ObjListBox.at(k - 1) : QString();

    // The check marks cannot change during the walk, so the names to look for are fixed.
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
    // Moving the bar and painting both windows for every record would cost more than the
    // walk itself: the bar moves when its fill grows by a pixel, the windows are painted
    // when it grows by a percent.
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
                dialog->PaintNow();
                Program.Disclaimer->repaint();
            }
        }
        if (RecordTakesPart()) {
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

void TQSelector::PickQuestions() {
    TSelectionState& selection = Program.Selection;
    int& n = Program.Settings.NumberOfQuestions;
    TRandom& random = Program.Random;

    // The quota is N / ActiveObjectives in floating point: with nothing to draw from, the
    // runtime's division error ends the build before anything is lowered or drawn.
    if (selection.ActiveObjectives == 0)
        throw EMathError(QStringLiteral("Floating point division by zero"));
    if (n > selection.TotalAvailable)
        n = selection.TotalAvailable;
    const int quota =
        static_cast<int>(RoundHalfEven(static_cast<long double>(n) / selection.ActiveObjectives));
    selection.QuestionsPerObjective = quota;
    random.SeedRandomFromClock(Program.App.Clock());

    std::vector<TDrawList> buckets;
    buckets.reserve(MaxObjectives + 1);
    buckets.emplace_back(QStringList());
    for (int k = 1; k <= MaxObjectives; ++k)
        buckets.emplace_back(Bucket(k));
    const auto available = [&](int k) { return selection.AvailableCount[k]; };

    // Quota phase: a draw of 0 is spent, so a bucket's first and last questions stay.
    for (int k = 1; k <= MaxObjectives; ++k) {
        if (available(k) <= 0)
            continue;
        const int draws = available(k) >= quota ? quota : available(k);
        for (int d = 0; d < draws; ++d) {
            const qsizetype i = DrawBelowLast(random, buckets[k].Count());
            if (i >= 1)
                MasterList << buckets[k].TakeAt(i);
        }
    }

    // Top-up phase: round-robin over the objectives until N are drawn.
    while (MasterList.size() < n) {
        const qsizetype before = MasterList.size();
        for (int k = 1; k <= MaxObjectives; ++k) {
            if (MasterList.size() < n && available(k) > 0 && buckets[k].Count() > 0)
                MasterList << buckets[k].TakeAt(DrawBelowLast(random, buckets[k].Count()));
        }
        if (MasterList.size() == before)
            break; // every bucket empty: cannot happen while N <= TotalAvailable
    }
    for (int k = 1; k <= MaxObjectives; ++k)
        Bucket(k) = buckets[k].Remaining();

    // Reorder: what the quota phase took beyond N stays behind in MasterList.
    TDrawList master(MasterList);
    for (int j = 0; j < n && master.Count() > 0; ++j)
        Master2 << master.TakeAt(DrawBelowLast(random, master.Count()));
    MasterList = master.Remaining();
}
