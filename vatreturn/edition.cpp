#include "vatreturn/edition.h"

namespace vatreturn {

const Edition& Edition2008()
{
    static const Edition edition = [] {
        Edition e;
        e.annee = QStringLiteral("08");
        e.millesimeMaximal = 8;
        e.resultatParDefaut = QStringLiteral("C:\\Resultat.xml");
        e.codesAnnexeTaxesAssimilees = { QStringLiteral("JF"), QStringLiteral("JE") };
        e.codeAnnexeFacultatif = QStringLiteral("JF");
        e.dossierNotice = QStringLiteral(".\\TVA\\NOT\\");
        e.dossierLettre = QStringLiteral(".\\TVA\\Lettre\\");
        e.dossier3516 = QStringLiteral(".\\TVA\\3516\\");
        e.cellules = { { QStringLiteral("SaiCA3AJF"), 660, 128 }, { QStringLiteral("SaiCA3AJE"), 660, 412 } };
        e.decalageAnnexe = 0;
        return e;
    }();
    return edition;
}

} // namespace vatreturn
