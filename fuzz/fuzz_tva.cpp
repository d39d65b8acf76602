// The VAT return library's readers: the input is a rubric definitions file, a NUL byte and a VAT
// data file (or a stored return). The set is built, filled and its result written and read back
// as a stored return, and the return's checks run over it; a failure ends in the library's report
// at worst, never in a crash or a hang.

#include "commun.h"

#include "vatreturn/calcultva.h"
#include "vatreturn/controletva.h"

#include "core/servicesecran.h"

#include <cstdlib>
#include <cstring>

namespace {

// The reports of the library, counted without a screen.
class EcranMuet : public core::ServicesEcran
{
public:
    int MontreMessage(const core::BoiteMessage&) override
    {
        ++boites;
        return 1;
    }
    int boites = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static EcranMuet ecran;
    static const bool installe = (core::installeEcran(&ecran), true);
    (void)installe;

    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t tailleDefinitions = nul ? static_cast<size_t>(nul - data) : size;
    const uint8_t* donnees = nul ? nul + 1 : data + size;
    const size_t tailleDonnees = nul ? size - tailleDefinitions - 1 : 0;

    vatreturn::TCalculTVA calcul;
    calcul.m_FichierRubriques = fuzz::ecritEntree(data, tailleDefinitions, QStringLiteral("rubriques.xml"));
    calcul.m_FichierDonnees = fuzz::ecritEntree(donnees, tailleDonnees, QStringLiteral("donnees.xml"));
    QByteArray resultat;
    try {
        calcul.CreateRubriques();
        if (calcul.Count() > vatreturn::TCalculTVA::RubriquesMaximales) std::abort();
        calcul.FillRubriques();
        resultat = calcul.TexteResultat();
    } catch (const std::exception&) {
        return 0;
    }
    if (!resultat.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><RESULTATTVA>")
        || resultat.contains('\n'))
        std::abort();

    // The checks of the official print, with and without the annex: a verdict with its message
    // (or a report when a rubric they need is missing), and never a change to a rubric.
    vatreturn::TControleTVA controle(&calcul);
    for (const bool annexe : { false, true }) {
        QString message;
        try {
            const bool ok = controle.ControleTVA(message, annexe);
            if (ok != message.isEmpty()) std::abort();
        } catch (const std::exception&) {
        }
    }
    if (calcul.TexteResultat() != resultat) std::abort();

    // The result read back as a stored return: as the program shows a return again.
    vatreturn::TCalculTVA relu;
    relu.m_FichierRubriques = calcul.m_FichierRubriques;
    relu.m_FichierDonnees = fuzz::ecritEntree(reinterpret_cast<const uint8_t*>(resultat.constData()),
        static_cast<size_t>(resultat.size()), QStringLiteral("resultat.xml"));
    try {
        relu.CreateRubriques();
        relu.FillRubriques();
        if (relu.Count() != calcul.Count()) std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
