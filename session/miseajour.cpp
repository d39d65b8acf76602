/*
 * Brings a company that has just been opened to the installed program's level, then loads what the
 * main window shows of it. TraitementChargement leads: it fills in level lines that read 0, has
 * VerifVersions compare the versions, runs MiseAJourSociete when the levels differ, and goes on
 * only while EtatDossier is 0 or 3. MiseAJourSociete queues Etape records and hands those still
 * due to lance, which runs each in a transaction and then records the level reached. Because later
 * steps reread that level, an interrupted upgrade resumes where it stopped. Hooks and services
 * held by core::processus() let other subsystems take part.
 */
#include "session/miseajour.h"
#include "company/clespreferences.h"
#include "core/processus.h"

#include "company/preferences.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/journal.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/schema.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/chargement.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/editions.h"
#include "session/exercices.h"
#include "session/schema_session.h"
#include "session/sortieedition.h"
#include "session/versions.h"

#include <algorithm>

namespace session {

namespace {

    // Each process-wide value has a wrapper struct of its own because the type picks the slot.
    // VerificationRegistre and ReorganisationForcee are both std::function<bool()>, and would
    // share one slot if they were looked up by their own types.
    struct EmplacementDuProcessus
    {
        EtatChargement valeur {};
    };
    EtatChargement& etatDuProcessus()
    {
        return core::processus().etat<EmplacementDuProcessus>().valeur;
    }
    struct EmplacementEchec
    {
        EchecEtape valeur {};
    };
    EchecEtape& crochetEchec()
    {
        return core::processus().crochet<EmplacementEchec>().valeur;
    }
    struct EmplacementVerificationRegistre
    {
        VerificationRegistre valeur {};
    };
    struct EmplacementOuvertureTVA
    {
        OuvertureTVA valeur {};
    };
    struct EmplacementReorganisation
    {
        ReorganisationForcee valeur {};
    };

    const QString kTitreMiseAJour = QStringLiteral("Mise à jour des données");

    QString codeDossier()
    {
        return core::dossier().CodeDossier;
    }
    // The company's level is read again at each call and not kept, since lance raises it between
    // two steps.
    qint32 vsa()
    {
        return LitLigneVersion(codeDossier(), LibelleVersionSoc);
    }
    qint32 vpa()
    {
        return LitLigneVersion(codeDossier(), LibelleVersionPrm);
    }
    // An empty code asks for the installed program's own level, where a company code asks for that
    // company's.
    qint32 programmeSoc() { return VersionSte(QString()); }
    qint32 programmePrm() { return VersionParam(QString()); }

    // The two parts are joined with nothing between them, so the separator must already be in one
    // of them. The result goes between brackets in the SQL, the Jet way to name a table of another
    // database file.
    QString cheminBaseDossier()
    {
        return core::programme().RepDonnees + core::schema::BaseDossier;
    }

    // With dbFailOnError a row that cannot be changed raises vb::Erreur, which is what makes lance
    // roll the step back.
    void execute(const QString& sql) { core::base().DbDossier.Execute(sql, dao::dbFailOnError); }
    // A statement whose failure the upgrade passes over (a missing index, rows the master lacks).
    void executeSansErreur(const QString& sql)
    {
        // Without dbFailOnError, rows the engine cannot insert, such as duplicate keys, are left
        // out with no error and the others stay in. A statement that fails as a whole raises, and
        // is swallowed here so the step goes on.
        try {
            core::base().DbDossier.Execute(sql);
        } catch (const vb::Erreur&) {
        }
    }

    // Derives several edition codes from the same older one, in the order given.
    void derive(const char* ancien, std::initializer_list<const char*> nouveaux)
    {
        for (const char* n : nouveaux)
            DeriveCodeEdition(QString::fromLatin1(ancien), QString::fromLatin1(n));
    }

    // One step: its work in one transaction of the engine; committed, the company's level is
    // written; failed, it is rolled back, the user is told and the upgrade stops.
    struct Etape
    {
        // Shown to the user on failure, written to the journal and passed to the failure hook, so
        // two steps of the same level need different names, as "50000" and "50000 éditions".
        QString nom;
        QString libelle; // the level line written once done ("" none)
        qint32 niveau = 0;
        // The work reports failure only by throwing vb::Erreur. A result it receives and does not
        // turn into an error counts as success.
        std::function<void()> travail;
    };

    // Runs one step and returns false when the caller must stop. The level line is written after
    // the commit: if the program stops between the two, the step runs again at the next opening,
    // so a step's work has to bear being repeated.
    bool lance(const Etape& e)
    {
        try {
            // Declared inside the try block, so it is destroyed before the handler runs: leaving
            // without valide() has already undone the work when the level is read and the message
            // shown.
            dao::Transaction transaction(dao::DBEngine().Workspaces(0));
            e.travail();
            // Called once the work is done but before the commit, so an error thrown by the hook
            // tests the rollback of a complete step.
            if (crochetEchec()) crochetEchec()(e.nom);
            transaction.valide();
        } catch (const vb::Erreur& erreur) {
            core::FermeBasesAux();
            // Read from the level line, which the failed step has not touched: it is the level of
            // the last step that completed.
            const qint32 atteint = vsa();
            core::EcritJournal(QStringLiteral("Mise à jour ") + e.nom + QStringLiteral(" : ") + QString::number(erreur.numero())
                + u' ' + erreur.description());
            core::MsgBoite(QStringLiteral("!#La mise à jour de la société a échoué à l'étape ") + e.nom + QStringLiteral(" :@")
                    + erreur.description() + QStringLiteral("@@La société reste au niveau ") + QString::number(atteint)
                    + QStringLiteral(" ; la mise à jour reprendra à sa prochaine ouverture."),
                kTitreMiseAJour);
            core::dossier().EtatDossier = 1;
            return false;
        }
        core::FermeBasesAux();
        if (!e.libelle.isEmpty()) {
            // The level written never exceeds the program's: with a program at 50000, a step of
            // level 60000 writes 50000. When the program's level is unknown (0), the step's own
            // level is written as it is.
            const qint32 plafond = e.libelle == LibelleVersionSoc ? programmeSoc() : programmePrm();
            EcritLigneVersion(codeDossier(), e.libelle,
                QString::number(plafond > 0 ? std::min(e.niveau, plafond) : e.niveau));
        }
        return true;
    }

    // Completes the company database and the edition settings from the schema registry; a base the
    // registry does not hold is skipped. OuvreParamEdition comes before DbParam is used.
    void completeStructure()
    {
        const core::schema::Registre& r = core::schema::registre();
        if (const core::schema::Base* b = r.base(core::schema::BaseDossier))
            core::schema::CompleteStructure(core::base().DbDossier, *b);
        if (const core::schema::Base* b = r.base(core::schema::BaseEditions)) {
            OuvreParamEdition();
            core::schema::CompleteStructure(core::base().DbParam, *b);
        }
    }

    // Queues the steps of the edition settings in rising order of level. Queuing does not run
    // them: the caller's loop drops those whose level is already reached, so a company at 21000
    // starts again at the next higher step.
    void etapesParametres(QList<Etape>& etapes)
    {
        const QString prm = LibelleVersionPrm;
        etapes << Etape { QStringLiteral("11005"), prm, 11005, [] {
            PrepareCodeEdition(QStringLiteral("GDLIVRE"), QStringLiteral("ED_GDL"));
            PrepareCodeEdition(QStringLiteral("GDLIVREGEN"), QStringLiteral("ED_GDLGENERAL"));
            PrepareCodeEdition(QStringLiteral("GDLIVREHIS"), QStringLiteral("ED_HISTOGDL"));
            derive("GDLIVRE", { "ED_GDL", "ED_GDLMENSUEL", "ED_GDLJOURNAL" });
            derive("GDLIVREGEN", { "ED_GDLGEN", "ED_GDLGENMENSUEL", "ED_GDLGENJOURNAL" });
            derive("GDLIVREHIS", { "ED_GDLHIS", "ED_GDLHISMENSUEL", "ED_GDLHISJOURNAL" });
            derive("STATMARGE", { "ED_STATMARGE" });
        } };
        etapes << Etape { QStringLiteral("20001"), prm, 20001, [] {
            for (const auto& [a, n] : { std::pair { "EDJOU", "ED_JOURNAUX" }, std::pair { "EDHJOU", "ED_HISTOJOURNAUX" },
                     std::pair { "TVAGLO", "ED_TVAGLO" }, std::pair { "TVAENC", "ED_TVAENC" } })
                CompleteCodeEdition(QString::fromLatin1(a), QString::fromLatin1(n));
            PrepareCodeEdition(QStringLiteral("CONSULT"), QStringLiteral("L_CONSULTCMPT"));
            DeriveCodeEdition(QStringLiteral("CONSULT"), QStringLiteral("L_CONSULTCMPT"));
            CompleteCodeEdition(QStringLiteral("CONSULT"), QStringLiteral("L_CONSULTCMPT"));
        } };
        etapes << Etape { QStringLiteral("21000"), prm, 21000, [] {
            derive("EDJOU", { "ED_JOU_EURO", "ED_JOU_RECAPTVA", "ED_JOU_SANSTIERS" });
            derive("EDJOCE", { "ED_JOCE_EURO", "ED_JOCE_TOTAUX" });
            derive("CONSULT", { "ED_CONS_MENSUELLE", "ED_CONS_EURO" });
            derive("EDBALGLO", { "ED_BALGLO_EURO", "ED_BALGLO_SIXCOLS" });
            derive("EDBALG", { "ED_BALG_EURO", "ED_BALG_CUMUL", "ED_BALG_SIXCOLS", "ED_BALG_TOTAUX" });
            derive("GDLIVRE", { "ED_GDLGLO_EURO", "ED_GDLGLO_TOTAUX" });
            derive("GDLIVREGEN", { "ED_GDLG_EURO", "ED_GDLG_TOTAUX" });
            derive("TVADEBIT", { "ED_TVADEB_BASEHT", "ED_TVADEB_DETAILBASEHT" });
            derive("TVAENC", { "ED_TVAENC_BASEHT" });
            derive("TVAGLO", { "ED_TVAGLO_BASEHT" });
        } };
        // A company in francs stays below 21002 until the end of the upgrade.
        if (core::dossier().MonnaieDossier == QLatin1String("E"))
            etapes << Etape { QStringLiteral("21002"), prm, 21002, [] {
                derive("BILAN", { "ED_BILAN_STDFRS" });
                derive("RESCOMPT", { "ED_COMPTERESULT_STDFRS" });
            } };
        etapes << Etape { QStringLiteral("21004"), prm, 21004, [] {
            CreationTableDescriptif();
            const vb::Variant n = core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM sysTools"));
            // The master's rows are copied only into an empty table, so procedures already there
            // are neither doubled nor replaced.
            if (core::ValNum(n) == 0) {
                // The toolbox's procedures of the master, with their descriptions.
                DeriveCodeEdition(TypeBoiteOutil, QString());
                executeSansErreur(QStringLiteral("INSERT INTO sysTools SELECT * FROM [") + cheminBaseDossier()
                    + QStringLiteral("].sysTools "));
            }
        } };
        etapes << Etape { QStringLiteral("40000"), prm, 40000, [] {
            derive("BILANN", { "ED_BILAN", "ED_BILANFONC", "ED_BILANSIMP", "ED_BILANDETAIL", "ED_BILAN_STDFRS" });
            derive("BILANS", { "ED_BILANSIMP", "ED_BILANFONC", "ED_BILANDETAIL", "ED_BILAN_STDFRS" });
            derive("RESCOMPTN", { "ED_COMPTERESULT", "ED_COMPTERESULTSIMP", "ED_COMPTERESULTDETAIL", "ED_COMPTERESULT_STDFRS" });
            derive("RESCOMPTS", { "ED_COMPTERESULTSIMP", "ED_COMPTERESULT", "ED_COMPTERESULTDETAIL", "ED_COMPTERESULT_STDFRS" });
        } };
    }

    // Sets automatic balancing to "O" for the blank parameter and for each journal, then recodes
    // the "PCAISC" preference. The store is shared and files a preference under its current
    // Parametre, hence the changes of that field around each write.
    void preferencesJournaux()
    {
        company::MagasinPreferences& p = company::preferences();
        p.Parametre.clear();
        p.PutPref(company::prefs::SoldeAutomatique, QStringLiteral("O"));
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Code FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            p.Parametre = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Code")));
            p.PutPref(company::prefs::SoldeAutomatique, QStringLiteral("O"));
            rs.MoveNext();
        }
        rs.Close();
        // Cleared again so that "PCAISC", and whatever reads the store later, is not looked up
        // under the last journal's code.
        p.Parametre.clear();
        const QString caisse = p.GetPref(QStringLiteral("PCAISC"));
        // "P" and "B" are already in the new coding and stay, which makes a second run harmless.
        // "N" becomes "P"; any other value, an empty one included, becomes "B".
        if (caisse != QLatin1String("P") && caisse != QLatin1String("B"))
            p.PutPref(QStringLiteral("PCAISC"), caisse == QLatin1String("N") ? QStringLiteral("P") : QStringLiteral("B"));
    }

    // Adds a first record to Collectifs when the table is empty and leaves a filled table alone.
    // True when nothing had to be added or the record was saved.
    bool collectifParDefaut()
    {
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Collectifs"), dao::dbOpenTable);
        // Optimistic locking: the page is locked only while the record is being written, not from
        // the start of the edit.
        rs.setLockEdits(false);
        bool ok = true;
        if (core::VerifTableVide(rs)) {
            rs.AddNew();
            rs(QStringLiteral("Code")).setValue(QStringLiteral("1"));
            rs(QStringLiteral("Nom")).setValue(QStringLiteral("Collectif"));
            const bool neuf = core::ValNum(company::GetPref(QStringLiteral("P21"))) == 1;
            // One field holds several account roots, one per line. A "P21" of 1 gives 401 and 411;
            // any other value gives the shorter 40 and 41, which cover more accounts.
            rs(QStringLiteral("Racines")).setValue(neuf ? QStringLiteral("401\r\n411") : QStringLiteral("40\r\n41"));
            rs(QStringLiteral("DateDerModif")).setValue(vb::Now());
            ok = core::MajEnregistrement(rs) == core::StatutOk;
        }
        core::FermeRecordset(rs);
        return ok;
    }

    // Works out the menus from the settings file and the company's currency. It can also write to
    // that file, so calling it is not a pure read.
    MenusChargement menusDuDossier()
    {
        MenusChargement m;
        const QString tva = core::LitIni(QStringLiteral("DIVERS"), QStringLiteral("TVAV5")).trimmed().toUpper();
        m.tva = tva == QLatin1String("O") || tva == QLatin1String("OUI");
        // Anything but "O", "OUI" or "N", a missing entry included, counts as no and is written
        // back as "N", so the file then holds an explicit answer.
        if (!m.tva && tva != QLatin1String("N")) core::EcritIni(QStringLiteral("DIVERS"), QStringLiteral("TVAV5"), QStringLiteral("N"));
        m.arreteEuro = core::dossier().MonnaieDossier != QLatin1String("E");
        const QString edi = core::LitIni(QStringLiteral("DIVERS"), QStringLiteral("EDIFACT")).trimmed().toUpper();
        // "V1" and "V1.00" give 1, "V2" and "V2.00" give 2. Any other text leaves 0 and, unlike
        // "TVAV5", is not written back.
        if (edi == QLatin1String("V1") || edi == QLatin1String("V1.00")) m.edifact = 1;
        else if (edi == QLatin1String("V2") || edi == QLatin1String("V2.00")) m.edifact = 2;
        return m;
    }

} // namespace

EtatChargement& etatChargement()
{
    return etatDuProcessus();
}

bool ServicesChargement::Reorganisation()
{
    // The registered hook takes over entirely, its result included. Without one the user is told
    // and false is returned.
    if (const ReorganisationForcee& r = core::processus().crochet<EmplacementReorganisation>().valeur) return r();
    core::MsgBoite(MessageNonDisponible, QStringLiteral("Réorganisation"));
    return false;
}

void AppliqueMenusDossier()
{
    servicesChargement().AppliqueMenus(menusDuDossier());
}

ServicesChargement& servicesChargement()
{
    return core::ServiceOuDefaut<ServicesChargement>();
}

void installeServicesChargement(ServicesChargement* services)
{
    core::processus().enregistre(services);
}

// An empty function removes the hook again, as the loading tests it before calling; the same holds
// for the other hooks installed here.
void installeVerificationRegistre(VerificationRegistre verification)
{
    core::processus().crochet<EmplacementVerificationRegistre>().valeur = std::move(verification);
}

void installeReorganisationForcee(ReorganisationForcee reorganisation)
{
    core::processus().crochet<EmplacementReorganisation>().valeur = std::move(reorganisation);
}

void installeOuvertureTVA(OuvertureTVA ouverture)
{
    core::processus().crochet<EmplacementOuvertureTVA>().valeur = std::move(ouverture);
}

void ConvertitTypesTVA()
{
    // No new code is also an old one, so running the four updates again changes nothing. They open
    // no transaction themselves: in the "60000" step it is lance's that keeps them together.
    execute(QStringLiteral("UPDATE PlanCP Set TypeTVA = '1' WHERE TypeTVA = '0'"));
    execute(QStringLiteral("UPDATE PlanCP Set TypeTVA = '2' WHERE TypeTVA = 'I'"));
    execute(QStringLiteral("UPDATE PlanCP Set TypeTVA = '3' WHERE TypeTVA = 'A'"));
    execute(QStringLiteral("UPDATE PlanCP Set TypeTVA = '4' WHERE TypeTVA = 'E'"));
}

void installeEchecEtape(EchecEtape echec)
{
    crochetEchec() = std::move(echec);
}

// Only headers that are too early or undated are touched. A header of 2 March whose first line is
// of 5 March becomes 5 March; a header of 10 March with the same line stays.
int CorrigeDatesPieces()
{
    const QString sql = QStringLiteral("SELECT EcrEnt.piece, Min(EcrEnt.Date) , Min(Ecritures.Date) AS MinDate, Max(Ecritures.Date) ")
        + QStringLiteral(" FROM (Ecritures INNER JOIN EcrEnt ON Ecritures.piece = EcrEnt.piece) INNER JOIN Journaux ON "
                         "EcrEnt.Journal = Journaux.Code ")
        + QStringLiteral(" WHERE Journaux.Type = 'T' ") + QStringLiteral(" GROUP BY EcrEnt.piece ")
        // "= Null" is never true: a voucher header without a date is found with Is Null.
        + QStringLiteral(" HAVING (MIN(EcrEnt.date) < MIN(Ecritures.date)) or MIN(EcrEnt.date) Is Null");
    // The numbers are collected and the recordset closed before the first update, so the query is
    // not being read while the table it covers changes.
    QList<qint64> pieces;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        pieces << static_cast<qint64>(vb::CDbl(rs.fields()(0).Value()));
        rs.MoveNext();
    }
    rs.Close();
    for (const qint64 piece : pieces) {
        const vb::Variant date = core::ValeurRequete(
            QStringLiteral("SELECT Min(Ecritures.Date) AS MinDate FROM Ecritures WHERE Ecritures.Piece = ") + QString::number(piece));
        // The lines may all be undated, in which case the minimum is null and there is no date to
        // give the header.
        if (date.isNull()) continue;
        execute(QStringLiteral("UPDATE EcrEnt SET EcrEnt.Date = ") + jetsql::sqlDate(vb::CDate(date))
            + QStringLiteral(" WHERE EcrEnt.Piece = ") + QString::number(piece));
    }
    return static_cast<int>(pieces.size());
}

// Runs the steps due in a fixed order and stops at the first failure, EtatDossier then being 1.
// Steps already committed stay.
bool MiseAJourSociete(bool structureAncienne)
{
    (void)structureAncienne;
    const bool parametresAJour = VersionParametres(codeDossier()) >= VersionParametres(QString());
    // The level at entry, kept because the steps raise the level line: it decides which early
    // steps are queued and whether voucher dates are repaired at the end. A company at 25000 skips
    // "20000", gets "30000" and has its dates repaired; one at 15000 gets both steps and no
    // repair.
    const qint32 initiale = vsa();
    QList<Etape> etapes;
    // First in the queue, so that the later steps find the tables and fields of the registry. Its
    // empty label makes it due at each upgrade.
    etapes << Etape { QStringLiteral("structure"), QString(), 0, completeStructure };
    if (vpa() != programmePrm() || !parametresAJour) etapesParametres(etapes);
    const QString soc = LibelleVersionSoc;
    const QString prm = LibelleVersionPrm;
    // The step writes 20001, not 20000: a company exactly at 20000 must still find it due, and
    // 20000 < 20001 holds.
    if (initiale <= 20000)
        etapes << Etape { QStringLiteral("20000"), soc, 20001, [] {
            execute(QStringLiteral("DELETE * FROM SysPositFiches"));
            // The list browser creates its positions table when it first opens a list.
            executeSansErreur(QStringLiteral("DELETE * FROM SysPositListes"));
            // Keeps the rows whose TypeVue begins with ECRI; the "30000" step clears the table
            // completely.
            execute(QStringLiteral("DELETE * FROM SysScroll WHERE SysScroll.TypeVue NOT LIKE 'ECRI*'"));
            executeSansErreur(QStringLiteral("INSERT INTO SysVues SELECT * FROM [") + cheminBaseDossier()
                + QStringLiteral(
                    "].SysVues WHERE TypeVue LIKE 'LETTRAGE' AND INSTR(Nom, 'Comptes ayant') <> 0 "));
        } };
    if (initiale < 30000)
        etapes << Etape { QStringLiteral("30000"), soc, 30000, [] {
            execute(QStringLiteral("DELETE * FROM SysPositFiches"));
            execute(QStringLiteral("DELETE * FROM SysScroll"));
            executeSansErreur(QStringLiteral("INSERT INTO SysContextes SELECT * FROM [") + cheminBaseDossier()
                + QStringLiteral("].SysContextes "));
            DeriveCodeEdition(QStringLiteral("SYS_EDEC"), QStringLiteral("SYS_EDEC"));
        } };
    // Reads the level line at the moment of the test, so what earlier steps wrote counts. From
    // 15000, "20000" writes 20001, and "30000" is due because 20001 is below it.
    const auto dues = [&](const QString& libelle, qint32 seuil) {
        return LitLigneVersion(codeDossier(), libelle) < seuil;
    };

    for (const Etape& e : etapes) {
        const bool due = e.libelle.isEmpty() || dues(e.libelle, e.niveau);
        if (due && !lance(e)) return false;
    }
    if (dues(soc, 40000)) {
        // A journal upgrade that cannot add its field stops the loading, as the field is needed.
        if (!MajModeRappJournaux()) {
            core::dossier().EtatDossier = 1;
            return false;
        }
        if (!lance({ QStringLiteral("40000"), soc, 40000, [] {
                dao::Database& db = core::base().DbDossier;
                // The field is filled with 'N' only when it has just been added, so values already
                // entered are not overwritten.
                if (!core::ChampExiste(db, QStringLiteral("DefSte"), QStringLiteral("RegFiscal"))) {
                    core::AjouteChamp(db, QStringLiteral("DefSte"), QStringLiteral("RegFiscal"), dao::dbText, 1,
                        QStringLiteral("Régime fiscal"), QStringLiteral("{REGIMEFISCAL}"));
                    execute(QStringLiteral("UPDATE DefSte Set RegFiscal='N'"));
                }
                executeSansErreur(QStringLiteral("DROP INDEX PrimaryKey ON PlanRib"));
                // The analytic posts of the models once had an index on the post alone.
                executeSansErreur(QStringLiteral("DROP INDEX Poste ON PieceA"));
                execute(QStringLiteral("DELETE * FROM SysPositFiches"));
                execute(QStringLiteral("DELETE * FROM SysScroll"));
            } }))
            return false;
    }
    // Contents and editions are separate steps because each writes a different level line. If
    // "60000 éditions" fails, the contents stay at 60000 and the next run repeats only the
    // editions step.
    const QList<Etape> suite {
        { QStringLiteral("50000"), soc, 50000, [] {
             preferencesJournaux();
             execute(QStringLiteral("UPDATE PlanCP SET NomC = Nom WHERE NomC = ''"));
         } },
        { QStringLiteral("50000 éditions"), prm, 50000, [] { RenommeEditionsLegales(); } },
        { QStringLiteral("60000"), soc, 60000, [] { ConvertitTypesTVA(); } },
        { QStringLiteral("60000 éditions"), prm, 60000, [] { RenommeEditionsBilan(); } },
    };
    for (const Etape& e : suite)
        if (dues(e.libelle, e.niveau) && !lance(e)) return false;
    // Without a label it leaves no level behind, so it runs at each upgrade that starts from 20001
    // or more. Vouchers already put right no longer match its query.
    if (initiale >= 20001 && !lance({ QStringLiteral("dates des pièces"), QString(), 0, [] { CorrigeDatesPieces(); } }))
        return false;
    // The program's level need not be that of a step: with a program at 60500 the last step wrote
    // 60000, and these lines close the gap.
    EcritLigneVersion(codeDossier(), soc, QString::number(programmeSoc()));
    EcritLigneVersion(codeDossier(), prm, QString::number(programmePrm()));
    return true;
}

// The order matters: nothing below the upgrade block runs unless the company is in state 0 or 3,
// since the later calls work on data at the program's level.
void TraitementChargement()
{
    core::DossierOuvert& d = core::dossier();
    ServicesChargement& s = servicesChargement();
    {
        core::SablierEcran sablier;
        s.MenusReduits();
        // A level of 0 stands for a line not yet filled in. It takes the company's own version,
        // not the program's, so the steps the company lacks still come due.
        if (LitLigneVersion(codeDossier(), LibelleVersionPrm) == 0)
            EcritLigneVersion(codeDossier(), LibelleVersionPrm, QString::number(VersionParam(codeDossier())));
        if (LitLigneVersion(codeDossier(), LibelleVersionSoc) == 0)
            EcritLigneVersion(codeDossier(), LibelleVersionSoc, QString::number(VersionSte(codeDossier())));
        collectifParDefaut();
        MajModeRappJournaux(false);
        bool structureAJour = true;
        bool parametresAJour = true;
        bool reponse = true;
        (void)parametresAJour;
        VerifVersions(codeDossier(), structureAJour, parametresAJour, true, reponse);
        // An outdated structure and a refusal leave the company in state 2, with no upgrade and
        // none of the loading below.
        if (!structureAJour && !reponse) {
            d.EtatDossier = 2;
            return;
        }
        // Without the program's version file there is no level to bring the company to.
        if (programmeSoc() > 0 && (!structureAJour || vsa() != programmeSoc())) {
            // On failure EtatDossier has already been set to 1 and the user told, so there is
            // nothing more to do here.
            if (!MiseAJourSociete(!structureAJour)) return;
            s.LibereLiens();
            // Only an outdated structure calls for the reorganisation, not a mere difference of
            // level. It runs between LibereLiens and RetablitLiens, while the company's links are
            // released.
            if (!structureAJour && reponse) s.Reorganisation();
            EcritLigneVersion(codeDossier(), LibelleVersionSoc, QString::number(programmeSoc()));
            EcritLigneVersion(codeDossier(), LibelleVersionPrm, QString::number(programmePrm()));
            if (d.EtatDossier != 0 && d.EtatDossier != 3) return;
            s.RetablitLiens();
        }
    }
    // Repeated outside the block for a company that needed no upgrade, whose state has not been
    // tested yet.
    if (d.EtatDossier != 0 && d.EtatDossier != 3) return;

    SynchroniseExercices();
    s.ServiceOuvertureTVA();
    if (const OuvertureTVA& ouverture = core::processus().crochet<EmplacementOuvertureTVA>().valeur) ouverture();
    const QString section = QStringLiteral("Verification");
    const QString cle = QStringLiteral("Effectuer Initialisation");
    QString init = core::LitIniAux(section, cle).trimmed().toUpper();
    // The view positions are cleared once: a missing entry becomes "O", the tables are emptied and
    // "N" is written, so the next loading skips this. Putting "O" back in the file clears them
    // again.
    if (init.isEmpty()) {
        init = QStringLiteral("O");
        core::EcritIniAux(section, cle, init);
    }
    if (init == QLatin1String("O")) {
        executeSansErreur(QStringLiteral("DELETE * FROM SysScroll"));
        executeSansErreur(QStringLiteral("DELETE * FROM SysPositFiches"));
        core::EcritIniAux(section, cle, QStringLiteral("N"));
    }
    if (const VerificationRegistre& verification = core::processus().crochet<EmplacementVerificationRegistre>().valeur)
        verification();

    d.MultiDevise = false;
    const MenusChargement menus = menusDuDossier();
    etatDuProcessus().EdifactV2 = menus.edifact == 2;
    s.AppliqueMenus(menus);
    MenuSortieEdition();
    // State 3 gets this far as well, but does not have its icon bar recomputed.
    if (d.EtatDossier == 0) s.MajBarreIcones();
    s.AfficheAlarmes();
    s.AfficheAbonnements();
    ProposeRecuperation();
    if (company::GetPref(QStringLiteral("INFOB")) == QLatin1String("N")) s.DesactiveBulles();
    etatDuProcessus().CbSeuil = static_cast<int>(core::ValNum(company::GetPref(QStringLiteral("CBSEUIL"))));
    s.RepriseFinancier();
    ControlePiecesDesequilibrees();
    // Read again here because the upgrade above may have just raised the level.
    if (vsa() >= 50000) RappelClotureMensuelle();

    dao::Database& db = core::base().DbDossier;
    if (!db.isNothing()) {
        // The property is gone after the first successful removal, so an error here is the usual
        // case at later openings and is ignored.
        try {
            core::SupprimePropriete(db.tableDefs()(QStringLiteral("PlanCp")).fields()(QStringLiteral("EnSommeil")),
                QStringLiteral("NomClair"));
        } catch (const vb::Erreur&) {
        }
        for (const char* relation : { "FamCliPlanCp", "FamFouPlanCp" }) {
            // One try for each relation, so that the absence of the first does not keep the second
            // from being deleted.
            try {
                db.relations().Delete(QString::fromLatin1(relation));
            } catch (const vb::Erreur&) {
            }
        }
    }
    // The condition limits the write to rows that need it; a null flag does not satisfy it and
    // stays null.
    core::ExecuteSQL(QStringLiteral("UPDATE PlanCp Set FlSGelD = 0 Where FlSGelD <> 0"));
    core::ExecuteSQL(QStringLiteral("UPDATE PlanCp Set FlSGelC = 0 Where FlSGelC <> 0"));
}

} // namespace session
