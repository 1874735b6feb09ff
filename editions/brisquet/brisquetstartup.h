#pragma once

#include "startup.h"

// The Brisquet start screen: its own product picture, a reference book named without a
// folder and help through the help viewer.
class TBrisquetStartUp : public TStartUp {
    Q_OBJECT
public:
    explicit TBrisquetStartUp(TProgram& program);

    void Button1Click() override;

protected:
    void SetBookFile() override;
};
