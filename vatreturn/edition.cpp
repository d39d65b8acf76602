/*
 * Builds the two yearly records of constants and keeps a pointer to the one in force. The 2007
 * record starts as a copy of the 2008 one and overrides what differs, so a change to 2008 also
 * reaches 2007 wherever no override stands. ChoisitEdition switches the pointer that
 * EditionCourante reads, and CodeAnnexeDeclare resolves an edition's annex code against a given
 * set of rubrics.
 */
#include "vatreturn/edition.h"

#include "vatreturn/calcultva.h"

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
        // The order counts: appliqueEdition pairs these cells by index with another edition's, so
        // JF here and X1 in the 2007 list must share a position. An omitted width stays 0.
        e.cellules = { { QStringLiteral("SaiCA3AJF"), 660, 128 }, { QStringLiteral("SaiCA3AJE"), 660, 412 },
            { QStringLiteral("SaiCA3AAAPE"), 606, 424, 82 } };
        e.decalageAnnexe = 0;
        return e;
    }();
    return edition;
}

const Edition& Edition2007()
{
    static const Edition edition = [] {
        Edition e = Edition2008();
        e.annee = QStringLiteral("07");
        e.millesimeMaximal = 7;
        e.resultatParDefaut = QStringLiteral("D:\\Resultat.xml");
        e.codesAnnexeTaxesAssimilees = { QStringLiteral("X1"), QStringLiteral("HC") };
        e.codeAnnexeFacultatif.clear(); // both read whatever the definitions hold
        e.cellules = { { QStringLiteral("SaiCA3AX1"), 660, 124 }, { QStringLiteral("SaiCA3AHC"), 660, 408 },
            { QStringLiteral("SaiCA3AAAPE"), 606, 424, 50 } };
        e.decalageAnnexe = -4;
        e.codesRemplacants = { { QStringLiteral("X1"), QStringLiteral("JF") },
            { QStringLiteral("HC"), QStringLiteral("JE") } };
        e.pagesNotice = 8;
        Edition::Fenetre& f = e.fenetre;
        f.boutonNotice = false;
        f.gaucheSeparateur = 328;
        f.gaucheArchiverPdf = 299;
        f.gaucheDefinitive = 533;
        f.largeurDefinitive = 199;
        f.definitiveItalique = true;
        f.gauchePageNav = 330;
        f.largeurPageNav = 189;
        f.decalagePageNav = 5;
        f.hauteursPages[0] = 1085;
        f.hauteursPages[1] = 1090;
        f.hauteursPages[2] = 1087;
        return e;
    }();
    return edition;
}

namespace {
    const Edition*& courante()
    {
        static const Edition* edition = &Edition2008();
        return edition;
    }
} // namespace

const Edition& EditionCourante()
{
    return *courante();
}

void ChoisitEdition(const Edition& edition)
{
    // Only the address is kept, so the record must outlive its use; references already taken from
    // EditionCourante still name the former edition.
    courante() = &edition;
}

QString CodeAnnexeDeclare(const Edition& edition, const TCalculTVA& calcul, const QString& code)
{
    static const QString annexe = QStringLiteral("CA3A");
    if (calcul.GetRubriqueByIdLong(annexe + code)) return code;
    // For 2007, X1 gives JF when CA3AX1 is absent and CA3AJF present. The 2008 list is empty, so
    // its codes come back unchanged.
    for (const auto& [ancien, nouveau] : edition.codesRemplacants)
        if (ancien == code && calcul.GetRubriqueByIdLong(annexe + nouveau)) return nouveau;
    return code;
}

} // namespace vatreturn
