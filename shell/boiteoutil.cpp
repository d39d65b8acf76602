/*
 * Lists, runs, deletes, exports and imports the toolbox's procedures, which are parameter sets in
 * the edition database with a description in sysTools. A window gets its list from Liste and hands
 * that same list back to Execute with the selected position, so the two must stay in step. Running
 * goes through servicesBoiteOutil(), which gives the installed service or else the default one
 * that calls the print engine. Library work is left to a session class, specialised here for the
 * descriptions, the numbering and the user's consent.
 */
#include "shell/boiteoutil.h"

#include "print/impression.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "session/bibliotheque.h"
#include "session/commandes.h"
#include "session/editions.h"

#include <algorithm>

namespace shell {

namespace {

    // Stands in whenever no service has been installed, so servicesBoiteOutil() can return a
    // reference in every case.
    ServicesBoiteOutil g_defaut;

    // The toolbox's library: its sets are procedures with a description in sysTools, numbered
    // after the last one up to 255; the user sees what the library holds before it comes in.
    class BibliothequeOutils : public session::BibliothequeParametrages
    {
    public:
        BibliothequeOutils()
            : BibliothequeParametrages(TypeBoiteOutil, ExtensionBibliotheque)
        {
        }

    protected:
        QString Descriptif(int numero) const override
        {
            // A Null description becomes an empty text; the placeholder sentence is added only by
            // BoiteOutil::Descriptif, so it does not come from here.
            const vb::Variant d = core::ValeurRequete(QStringLiteral("SELECT Descriptif FROM sysTools WHERE NumParam = ") + QString::number(numero));
            return d.isNull() ? QString() : vb::CStr(d);
        }
        void EcritDescriptif(int numero, const QString& texte) override
        {
            // The old row goes before the new one is inserted, which leaves a single description
            // for the number. With dbFailOnError a statement that fails raises an error instead of
            // passing unnoticed.
            dao::Database& db = core::base().DbDossier;
            db.Execute(QStringLiteral("DELETE * FROM sysTools WHERE NumParam = ") + QString::number(numero), dao::dbFailOnError);
            db.Execute(QStringLiteral("INSERT INTO sysTools (NumParam, Descriptif) VALUES (") + QString::number(numero)
                    + QStringLiteral(", ") + jetsql::sqlTexte(texte) + u')',
                dao::dbFailOnError);
        }
        int NumeroImport(int precedent, const QList<int>& pris) const override
        {
            (void)precedent;
            // The number follows the highest one taken, and gaps are not filled: 1, 2 and 9 taken
            // gives 10, and none taken gives 1. With 255 taken the result would be 256, so 0 is
            // returned to say that no number is left.
            const int suivant = (pris.isEmpty() ? 0 : *std::max_element(pris.cbegin(), pris.cend())) + 1;
            return suivant <= 255 ? suivant : 0;
        }
        // What will run, and where it comes from, before anything is written.
        bool ConfirmeImport(const QString& fichier, const QString& logiciel, const QString& version,
            const QList<session::EnsembleBibliotheque>& ensembles) override
        {
            QString contenu;
            // Each set adds its name to the question, so the user agrees to a precise list.
            for (const session::EnsembleBibliotheque& e : ensembles)
                contenu += QStringLiteral("@ - ") + e.nom;
            const QString question = QStringLiteral("?#La bibliothèque ") + win::cheminLinux(fichier)
                + QStringLiteral("@a été écrite par ") + (logiciel.isEmpty() ? QStringLiteral("?") : logiciel)
                + QStringLiteral(" (version ") + version + QStringLiteral(") et contient :") + contenu
                + QStringLiteral(
                    "@@Ces procédures seront exécutées par la boîte à outils.@Voulez-vous les importer ?");
            // 1 is the first button, "Oui"; with another answer the import is not confirmed.
            return core::MsgBoite(question, QStringLiteral("Import de paramétrage(s)"), QStringLiteral("&Oui;+-&Non")) == 1;
        }
    };

} // namespace

bool ServicesBoiteOutil::ImprimeEdition(const QString& type, const QString& titre, int numero, const QString& sortie)
{
    print::TravailImpression travail;
    travail.TypeEdition = type;
    travail.NumEdition = numero;
    travail.Titre = titre;
    travail.ModeSortie = sortie;
    return print::moteurImpression().ImprimeEdition(travail);
}

// The lookup is made at each call, so a service installed later is used from the next run on.
ServicesBoiteOutil& servicesBoiteOutil()
{
    ServicesBoiteOutil* services = core::processus().service<ServicesBoiteOutil>();
    return services ? *services : g_defaut;
}

// The object must stay alive while it is registered, since callers receive a reference to it.
void installeServicesBoiteOutil(ServicesBoiteOutil* services)
{
    core::processus().enregistre<ServicesBoiteOutil>(services);
}

bool MotPasseOutilsDefini()
{
    return !core::programme().MotPasseOutils.isEmpty();
}

bool MotPasseOutilsCorrect(const QString& saisi)
{
    // Without this test an empty entry would equal an undefined password and be accepted.
    if (!MotPasseOutilsDefini()) return false;
    return saisi == core::programme().MotPasseOutils;
}

QList<ProcedureOutil> BoiteOutil::Liste() const
{
    // The edition database has to be open before DbParam is queried.
    session::OuvreParamEdition();
    QList<ProcedureOutil> t;
    int k = 0;
    // The order by number fixes the positions that Execute later receives as `selection`.
    dao::Recordset rs = core::base().DbParam.OpenRecordset(
        QStringLiteral("SELECT NumParam, NomParam FROM Param WHERE TypParam = ") + jetsql::sqlTexte(TypeBoiteOutil)
            + QStringLiteral(" ORDER BY NumParam"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int numero = vb::CInt(core::ValeurChamp(rs, QStringLiteral("NumParam")));
        const QString nom = vb::CStr(core::ValeurChamp(rs, QStringLiteral("NomParam")));
        // The label shows the position, not NumParam: sets 2 and 5 are listed as 1 and 2. The name
        // is inserted last, so a "%1" inside it is left as it is.
        t << ProcedureOutil { numero, nom, QStringLiteral(" %1. %2").arg(++k).arg(nom) };
    }
    rs.Close();
    return t;
}

QString BoiteOutil::Descriptif(int numero) const
{
    const vb::Variant d = core::ValeurRequete(
        QStringLiteral("SELECT Descriptif FROM sysTools WHERE NumParam = ") + QString::number(numero));
    const QString texte = d.isNull() ? QString() : vb::CStr(d);
    // Null and empty descriptions both end in this sentence, so the window has something to show.
    return texte.isEmpty() ? QStringLiteral("Aucun descriptif de disponible.") : texte;
}

bool BoiteOutil::Execute(const QList<ProcedureOutil>& liste, int selection, const QString& sortie)
{
    QString refus;
    // The order of the tests matters: the range check, which also catches -1, protects
    // `liste.at(selection)` in the next one. That last test asks the database again, because the
    // set may have been deleted since the list was read.
    if (liste.isEmpty())
        refus = QStringLiteral("!#Veuillez paramètrer un paramétrage,@(Option utilitaire/paramètrage).");
    else if (selection < 0 || selection >= liste.size())
        refus = QStringLiteral("!Veuillez sélectionner un paramètrage,@dans la liste des paramètrages.");
    else if (!session::ExisteParametrageEdition(TypeBoiteOutil, liste.at(selection).numero))
        refus = QStringLiteral("!#Le numéro de paramétrage n'existe pas.");
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Validation"));
        return false;
    }
    // Lives until the function returns, so it covers the whole run.
    core::SablierEcran sablier;
    // Only the first letter of the output is passed on: "Ecran" would give "E".
    return servicesBoiteOutil().ImprimeEdition(
        TypeBoiteOutil, QStringLiteral("Boite à outils"), liste.at(selection).numero, sortie.left(1));
}

bool BoiteOutil::Supprime(const ProcedureOutil& p)
{
    const int r = core::MsgBoite(QStringLiteral("!#Confirmez la suppression du@paramétrage \"") + p.nom + QStringLiteral("\"."),
        QStringLiteral("Suppression"), QStringLiteral("&Oui;+-&Non"));
    if (r != 1) return false;
    session::OuvreParamEdition();
    dao::Recordset& rs = core::base().RsParam;
    // A failed deletion stops here and keeps the description. A set that is not found is no
    // failure: its description is still removed below and the result is true.
    if (core::ChercheCle(rs, QStringLiteral("="), { TypeBoiteOutil, p.numero }) && core::SupprimeEnregistrement(rs) != core::StatutOk)
        return false;
    core::ExecuteSQL(QStringLiteral("DELETE * FROM sysTools WHERE NumParam = ") + QString::number(p.numero));
    return true;
}

bool BoiteOutil::RefuseExtension(const QString& fichier, bool& recommencer)
{
    return BibliothequeOutils().RefuseExtension(fichier, recommencer);
}

QString BoiteOutil::VersionBibliotheque()
{
    return session::BibliothequeParametrages::VersionBibliotheque();
}

QString BoiteOutil::LogicielBibliotheque()
{
    return session::BibliothequeParametrages::LogicielBibliotheque();
}

bool BoiteOutil::Exporte(int numero, const QString& fichier)
{
    return BibliothequeOutils().Exporte(numero, fichier);
}

bool BoiteOutil::Importe(const QString& fichier)
{
    // The import returns what it brought in; an empty result counts as not imported.
    return !BibliothequeOutils().Importe(fichier).isEmpty();
}

} // namespace shell
