#pragma once

#include "qselector.h"

// The Brisquet selection: only questions whose `brisquet` field is true join the buckets.
class TBrisquetQSelector : public TQSelector {
    Q_OBJECT
public:
    explicit TBrisquetQSelector(TProgram& program);

    void LoadQuestions() override;

protected:
    bool RecordTakesPart() const override;

private:
    int FBrisquetField = -1; // resolved once for the walk
};
