// The analytic ledger (its delivered model "ANAGDL") of a year of analytic lines printed to PDF,
// against reading its rows in the same run: the ledger's own statement opened on the data engine
// and read to the last row, with the fields the model prints. Every state and both links are
// chosen, so every line of the year is printed.
// Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_grand_livre_analytique [lines]
// (default 1,000,000 lines over 50 posts and 400 accounts).

#include "analytic/editionsana.h"
#include "bench/analytic/lignes_ana.h"
#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/print/grandlivre.h"
#include "bench/societe_bench.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "print/modelesource.h"
#include "print/proprietaire.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// The print run's owner as the criteria window answers the model: the verbs, the numbered values,
// the selection's condition; the lines the model asked "ESTOK" of are counted.
class ProprietaireGrandLivreAna : public print::ProprietaireImpression
{
public:
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override
    {
        if (verbe.compare(QLatin1String("ESTOK"), Qt::CaseInsensitive) == 0) ++lignesDemandees;
        return run.Verbe(verbe, args);
    }
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override
    {
        if (code == print::ExemplaireDebute) {
            run.DebutExemplaire();
            return {};
        }
        if (code == print::ValeurRubrique && !args.isEmpty()) return run.Valeur(static_cast<int>(core::ValNum(args.at(0))));
        if (code == 8) return vb::Variant(analytic::ConditionSelection(run.criteres()));
        return {};
    }
    analytic::ExecutionEditionAna run;
    long lignesDemandees = 0;
};

// The ledger's rows read to the last one, each printed field's value taken; their debit minus credit.
long litLignes(dao::Database& db, const QString& sql, double& solde)
{
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    dao::Field code = rs(QStringLiteral("Code")), compte = rs(QStringLiteral("Compte")), date = rs(QStringLiteral("Date")),
               journal = rs(QStringLiteral("Journal")), reference = rs(QStringLiteral("Reference")),
               libelle = rs(QStringLiteral("LibManu")), numEcr = rs(QStringLiteral("NumEcr")),
               debit = rs(QStringLiteral("Débit")), credit = rs(QStringLiteral("Crédit"));
    const auto longueur = [](const dao::Field& f) {
        const vb::Variant v = f.Value();
        return vb::IsNull(v) ? 0 : vb::CStr(v).size();
    };
    long n = 0;
    double cles = 0;
    solde = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        cles += double(longueur(code) + longueur(compte) + longueur(journal) + longueur(reference) + longueur(libelle))
            + vb::CDbl(date.Value()) + vb::CLng(numEcr.Value());
        solde += vb::CDbl(debit.Value()) - vb::CDbl(credit.Value());
        ++n;
    }
    rs.Close();
    // The values read are used, so none of the reading is left out.
    if (cles < 0) std::printf("\n");
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long lignes = argc > 1 ? std::max(1000L, std::atol(argv[1])) : 1000000L;
    const QString nom = QStringLiteral("grand-livre analytique en PDF");
    QTemporaryDir temp;
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(nom, QStringLiteral("société non ouverte"));
    const QString chemin = temp.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
    core::base().DbDossier.Close();
    if (!vzbench::analytique::RemplitEcrAna(chemin, lignes)) return vzbench::echec(nom, QStringLiteral("remplissage refusé"));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    dao::Database& db = core::base().DbDossier;
    print::SourceModele source;
    QString erreur;
    if (!print::LitFichierSourceModele(QStringLiteral(VZ_CONTENU_EDITIONS "/ANAGDL/1-Standard.xml"), source, erreur))
        return vzbench::echec(nom, QStringLiteral("modèle ANAGDL illisible : ") + erreur);

    analytic::CriteresEditionAna c;
    c.typeEdition = analytic::GrandLivreAna;
    c.du.texte = QStringLiteral("01/01/2007");
    c.au.texte = QStringLiteral("31/12/2007");
    try {
        // The rows of the ledger's statement, read as the baseline.
        const QString sql = analytic::CreeRequete(c, false);
        double soldeLu = 0;
        long lues = 0;
        const double debutLecture = vzbench::cpuMs();
        lues = litLignes(db, sql, soldeLu);
        const double lecture = vzbench::cpuMs() - debutLecture;

        print::Etat& etat = print::etatNeuf();
        vzbench::grandlivre::Services services;
        services.modele = source.modele;
        print::FabriquePeripheriquesQt fabrique;
        etat.Fabrique = &fabrique;
        etat.Services = &services;
        ProprietaireGrandLivreAna proprietaire;
        proprietaire.run.criteres = [&c] { return c; };
        print::TravailImpression t;
        t.TypeEdition = analytic::DescriptionAna(analytic::GrandLivreAna).code;
        t.ModeSortie = QStringLiteral("P");
        t.Titre = QStringLiteral("Grand-livre analytique");
        t.Proprietaire = &proprietaire;
        t.Script = codepage::fromCp1252(source.modele.script);
        t.FichierPDF = temp.filePath(QStringLiteral("anagdl.pdf"));
        const double debut = vzbench::cpuMs();
        print::ImprimeEdition(t);
        const double impression = vzbench::cpuMs() - debut;
        print::etatNeuf();
        const qint64 taille = QFileInfo(t.FichierPDF).size();
        std::printf("Grand-livre analytique de %ld lignes (%ld lues) : PDF %8.0f ms (%lld octets)   lecture des lignes %8.0f ms   "
                    "rapport %5.2f (cible <= 3)\n",
            lignes, lues, impression, static_cast<long long>(taille), lecture, impression / lecture);
        if (lues != lignes || proprietaire.lignesDemandees != lues || taille < 1000)
            return vzbench::echec(nom, QStringLiteral("%1 lignes imprimées pour %2 lues").arg(proprietaire.lignesDemandees).arg(lues));
        vzbench::mesure("grand_livre_analytique_pdf", impression / lecture, 3);
    } catch (const vb::Erreur& e) {
        return vzbench::echec(nom, e.description());
    }
    core::base().DbDossier = dao::Database();
    return 0;
}
