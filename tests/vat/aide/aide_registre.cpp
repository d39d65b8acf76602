// A second workstation for the register's tests between processes: it opens company SOC1 of the
// data folder as the program does, with the lettering and the register plugged in, and runs one
// command a line:
//
//     vz_vat_aide RACINE DONNEES
//     lettre COMPTE...   the automatic lettering on same amount over the accounts, the register
//                        written after it as the program does; answers "lettre <sets lettered>"
//     declare REF        marks every undeclared register row as a final declaration does (kept
//                        as the declaration's movements, then marked in one workstation
//                        transaction); answers "declare <rows marked>" or "declare echec"
//     assistant          opens the VAT return wizard as far as its opener's check against the
//                        other workstations; answers "assistant ouvert" when the wizard would open
//                        (it is then held until "quitte"), else "assistant refuse <title of the
//                        box shown>"
//     quitte             closes that wizard; answers "quitte"
//
// Answers "pret" once opened and ends with its input.

#include "core/ecranscript.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "entry/voisinsecritures.h"
#include "lettering/automatique.h"
#include "lettering/lettrage.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/operations.h"
#include "session/acces.h"
#include "tests/entry/aide/ouverture.h"
#include "tests/support/aide.h"
#include "vat/assistanttva.h"
#include "vat/ecriture.h"
#include "vat/enregistrement.h"
#include "vat/registre.h"

#include <QCoreApplication>
#include <string>

namespace {

QString lettre(const QStringList& comptes)
{
    const core::DossierOuvert& d = core::dossier();
    lettering::CriteresAuto criteres;
    criteres.debut = d.DateDebutExercices;
    criteres.fin = d.DateFinExercices;
    criteres.dateLettrage = vb::Variant(vb::DateSerial(2008, 6, 30));
    return QString::number(lettering::LanceLettrage(comptes, QStringLiteral("V"), {}, criteres));
}

QString declare(const QString& reference)
{
    long marquees = 0;
    const QString r = jetsql::sqlTexte(reference);
    const bool fait = vat::EcritEnTransaction(QStringLiteral("Déclaration"), [&] {
        core::base().DbDossier.Execute(QStringLiteral("INSERT INTO MouvementsTVA (Reference, Origine, Numero, DateTVA, Compte, Montant) SELECT ") + r
                + QStringLiteral(", 'R', NumeroEcriture, DateTVA, Compte, Montant FROM TVAEncaissement WHERE "
                                 "DeclarationTVA = ''"),
            dao::dbFailOnError);
        vat::MarqueDeclaration(reference);
        marquees = vb::CLng(
            core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM TVAEncaissement WHERE DeclarationTVA = ") + r));
        return true;
    });
    return fait ? QString::number(marquees) : QStringLiteral("echec");
}

// The wizard's opening on this workstation: the check its opener makes before the window loads.
QString assistant(core::EcranScript& ecran)
{
    ecran.vide();
    if (session::VerifAccesPoste(vat::OptionDeclarationTVA, vat::MotifsDeclarationTVA)) return QStringLiteral("ouvert");
    return QStringLiteral("refuse ") + (ecran.boites().isEmpty() ? QString() : ecran.boites().constLast().titre);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3) return 2;
    const QStringList a = application.arguments();
    core::EcranScript ecran;
    if (!ouvreSoc1(a.at(1), a.at(2))) return 3;
    lettering::installeLettrage();
    vat::installeRegistre();
    vztest::repond(QStringLiteral("pret"));
    std::string ligne;
    for (char c; ::read(0, &c, 1) > 0;) {
        if (c != '\n') {
            ligne += c;
            continue;
        }
        const QStringList mots = QString::fromUtf8(ligne).split(u' ', Qt::SkipEmptyParts);
        ligne.clear();
        if (mots.isEmpty()) continue;
        if (mots.at(0) == u"lettre")
            vztest::repond(QStringLiteral("lettre ") + lettre(mots.mid(1)));
        else if (mots.at(0) == u"declare" && mots.size() == 2)
            vztest::repond(QStringLiteral("declare ") + declare(mots.at(1)));
        else if (mots.at(0) == u"assistant")
            vztest::repond(QStringLiteral("assistant ") + assistant(ecran));
        else if (mots.at(0) == u"quitte") {
            session::LibereOption(vat::OptionDeclarationTVA);
            vztest::repond(QStringLiteral("quitte"));
        } else
            vztest::repond(QStringLiteral("inconnu"));
    }
    entry::installeServicesEcritures(nullptr);
    fermeSoc1();
    return 0;
}
