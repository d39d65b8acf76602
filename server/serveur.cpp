#include "server/serveur.h"
#include "core/processus.h"
#include "server/objetbase.h"

#include "company/editeurpreferences.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/vb/erreur.h"
#include "session/exercices.h"
#include "session/societe.h"

#include <QHash>
#include <cstring>

namespace server {
namespace {

    struct EmplacementDuProcessus
    {
        EtatServeur valeur {};
    };
    EtatServeur& etatDuProcessus()
    {
        return core::processus().etat<EmplacementDuProcessus>().valeur;
    }

    // The objects' makers by type: registrations, which an owner made under this one keeps.
    struct Fabriques
    {
        QHash<QString, FabriqueObjet> table;
    };
    QHash<QString, FabriqueObjet>& fabriques()
    {
        return core::processus().crochet<Fabriques>().table;
    }

    struct TableServeur
    {
        dao::Recordset EtatServeur::*recordset;
        const char* table;
        const char* index;
    };
    const TableServeur kTables[] = {
        { &EtatServeur::PlanCp, "PlancP", "Compte" },
        { &EtatServeur::PlanAna, "PlanAna", "Compte" },
        { &EtatServeur::PlanTiers, "PlanTiers", "Compte" },
        { &EtatServeur::Journaux, "Journaux", "Code" },
        { &EtatServeur::JournauxEtebac, "JournauxEtebac", "CodeMouvement" },
        { &EtatServeur::PosteAna, "PosteAna", "Code" },
    };

    // Whether the company has users (its SysUtil holds a row): then only a user and password that
    // the login accepts open it. Read on a connection of its own, before the opening.
    bool societeProtegee(const QString& base)
    {
        try {
            dao::Database db = dao::DBEngine().Workspaces(0).OpenDatabase(base);
            bool protege = false;
            try {
                dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM SysUtil"));
                protege = vb::CLng(rs(QStringLiteral("N")).Value()) > 0;
                rs.Close();
            } catch (const vb::Erreur&) {
                // No users' store: nobody to check.
            }
            db.Close();
            return protege;
        } catch (const vb::Erreur&) {
            return false; // the opening itself says why it fails
        }
    }

} // namespace

EtatServeur& etat()
{
    return etatDuProcessus();
}

void reinitialiseServeur()
{
    FermeTablesGlobales();
    etatDuProcessus() = EtatServeur {};
}

namespace {

    // In the server a preference change that the program would check and apply is refused: the
    // preference editor puts the old value back.
    class PreferencesServeur : public company::ServicesPreferences
    {
    public:
        bool ControlePreference(const QString&, const QString&, const QString&) override { return false; }
    };

} // namespace

void InitialiseBibliotheque()
{
    core::programme().LgCodeDossier = 8;
    core::programme().ServeurAutomation = true;
    static PreferencesServeur preferences;
    company::installeServicesPreferences(&preferences);
}

bool AffichageServeur()
{
    return core::messages().AffichageMessages;
}

void AffichageServeur(bool afficher)
{
    core::messages().AffichageMessages = afficher;
}

void OuvreSte(bool connexion, const QString& utilisateur, const QString& motDePasse)
{
    core::DossierOuvert& d = core::dossier();
    const QString dossier = core::programme().RepDonnees + d.CodeDossier;
    d.FichierIniSte = dossier + QStringLiteral("\\Ste.ini");
    // A company without users lets every client in, as the program's login does; one that has
    // users checks the client's user and password against their hashes.
    const bool protegee = societeProtegee(dossier + QStringLiteral("\\VUREZO.mdb"));
    if (protegee)
        session::OuvreSte(connexion, utilisateur, motDePasse);
    else
        session::OuvreSte(connexion);
    if (d.EtatDossier != 0) return;
    // The login lets a client without a user name through; a company that has users does not.
    if (utilisateur.isEmpty() && protegee) {
        session::FermeDossier();
        d.EtatDossier = 1;
        return;
    }
    etatDuProcessus().BaseParametres = d.RepDossier + QStringLiteral("PrmEdt.mdb");
    // The fiscal year and decimals of the company record, for GetRensGen.
    etatDuProcessus().DateDebutN = vb::Variant();
    etatDuProcessus().DateFinN = vb::Variant();
    etatDuProcessus().NbDecimalesDossier = 2;
    try {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT DatDebN, DatFinN, NbreDec FROM DefSte"));
        if (!rs.Eof()) {
            etatDuProcessus().DateDebutN = rs(QStringLiteral("DatDebN")).Value();
            etatDuProcessus().DateFinN = rs(QStringLiteral("DatFinN")).Value();
            const vb::Variant dec = rs(QStringLiteral("NbreDec")).Value();
            if (!dec.isNull()) etatDuProcessus().NbDecimalesDossier = static_cast<qint16>(vb::CInt(dec));
        }
        rs.Close();
    } catch (const vb::Erreur&) {
        // A company without its record: no fiscal year, two decimals.
    }
    // The fiscal years the record objects' dates open for entry rest on.
    try {
        session::ChargeDatesDossier();
    } catch (const vb::Erreur&) {
        d.DateDebutN = etatDuProcessus().DateDebutN;
        d.DateFinN = etatDuProcessus().DateFinN;
        d.DateDebutExercices = etatDuProcessus().DateDebutN;
        d.DateFinExercices = etatDuProcessus().DateFinN;
    }
}

void OuvreTablesServeur()
{
    for (const TableServeur& t : kTables) {
        dao::Recordset& rs = etatDuProcessus().*(t.recordset);
        if (!rs.isNothing()) continue;
        dao::Recordset nouveau
            = core::OuvreRecordsetTable(core::base().DbDossier, QString::fromLatin1(t.table));
        nouveau.setLockEdits(false);
        nouveau.setIndex(QString::fromLatin1(t.index));
        rs = nouveau;
    }
    etatDuProcessus().BaseTables = core::base().DbDossier.pimpl();
}

void OublieTablesDUneAutreBase()
{
    // A company closed and opened again (a backup, a restore, another company) has a connection
    // of its own: the cursors of the one closed would only answer that it is gone.
    const EtatServeur& e = etatDuProcessus();
    if (e.BaseTables.lock() != core::base().DbDossier.pimpl()) FermeTablesGlobales();
}

void FermeDossierServeur()
{
    // The clients' objects over the company database first: nothing of theirs is left pending.
    InvalideObjetsBase();
    session::FermeDossier();
    FermeTablesGlobales();
    core::dossier().CodeDossier.clear();
}

void FermeTablesGlobales()
{
    for (const char* table : { "PlancP", "PlanAna", "PlanTiers", "PosteAna", "Journaux", "JournauxEtebac" }) {
        for (const TableServeur& t : kTables) {
            if (std::strcmp(t.table, table) != 0) continue;
            dao::Recordset& rs = etatDuProcessus().*(t.recordset);
            if (!rs.isNothing()) core::FermeRecordset(rs);
            rs = dao::Recordset();
        }
    }
}

void installeFabrique(const QString& type, FabriqueObjet fabrique)
{
    fabriques().insert(type, std::move(fabrique));
}

std::shared_ptr<ObjetAutomation> ObjetServeurOLE(const QString& type)
{
    const FabriqueObjet f = fabriques().value(type);
    return f ? f() : nullptr;
}

} // namespace server
