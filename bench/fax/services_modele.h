#pragma once
// The print services of the fax benchmarks' jobs: the model of every job, its script given to the
// job as the installed models give it, and the jobs counted.

#include "bench/print/grandlivre.h"

namespace vzbench {

class ServicesModele : public grandlivre::Services
{
public:
    bool PrepareEdition(print::TravailImpression& t, int& numero) override
    {
        if (t.Script.isEmpty()) t.Script = script;
        ++travaux;
        return grandlivre::Services::PrepareEdition(t, numero);
    }
    QString script;
    long travaux = 0;
};

} // namespace vzbench
