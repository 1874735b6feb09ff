#pragma once

#include "disclaimer.h"

// The Brisquet options screen: the base screen, with help through the help viewer.
class TBrisquetDisclaimer : public TDisclaimer {
    Q_OBJECT
public:
    explicit TBrisquetDisclaimer(TProgram& program);

    void HelpBtnClick() override;
};
