/*
 * Holds the standard chart of accounts and journals, and makes the standard database from them.
 * The content reaches a database by two paths: the journals are added as rows to a copy of the
 * declared structure and are written when a base is created from it, while the chart is written
 * through recordsets into a base already created and open. CreeBaseStandard joins the two, in that
 * order. CreeBaseStandardEnPlace runs it on a work file and renames the result, so the final name
 * only appears on a finished base.
 */
#include "tools/schema/standard.h"

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "vat/rubriques.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace structure {

// Numbers have six digits here and are widened to nine by numero when written. Members left out of
// a row take the defaults of CompteStandard: no option, no rate, normal rate type. Since the
// members are positional, an account with a rate but no option needs the empty string in between,
// as 445710 shows.
const QList<CompteStandard>& PlanStandard()
{
    // Class by class, the accounts a small company uses from its first day; the user adds the
    // others from the general chart (F4 on the account card).
    static const QList<CompteStandard> plan = {
        // Classe 1 : comptes de capitaux
        { "101000", "Capital" },
        { "106100", "Réserve légale" },
        { "106800", "Autres réserves" },
        { "108000", "Compte de l'exploitant" },
        { "110000", "Report à nouveau (solde créditeur)" },
        { "119000", "Report à nouveau (solde débiteur)" },
        { "120000", "Résultat de l'exercice (bénéfice)" },
        { "129000", "Résultat de l'exercice (perte)" },
        { "131000", "Subventions d'équipement" },
        { "151000", "Provisions pour risques" },
        { "164000", "Emprunts auprès des établissements de crédit" },
        { "165000", "Dépôts et cautionnements reçus" },
        { "168800", "Intérêts courus sur emprunts" },
        // Classe 2 : comptes d'immobilisations
        { "201000", "Frais d'établissement" },
        { "205000", "Logiciels, brevets, licences" },
        { "207000", "Fonds commercial" },
        { "211000", "Terrains" },
        { "213000", "Constructions" },
        { "215400", "Matériel industriel" },
        { "218100", "Installations générales, agencements" },
        { "218200", "Matériel de transport" },
        { "218300", "Matériel de bureau et informatique" },
        { "218400", "Mobilier" },
        { "275000", "Dépôts et cautionnements versés" },
        { "280100", "Amortissements des frais d'établissement" },
        { "280500", "Amortissements des logiciels" },
        { "281300", "Amortissements des constructions" },
        { "281540", "Amortissements du matériel industriel" },
        { "281810", "Amortissements des agencements" },
        { "281820", "Amortissements du matériel de transport" },
        { "281830", "Amortissements du matériel de bureau" },
        { "281840", "Amortissements du mobilier" },
        // Classe 3 : comptes de stocks et en-cours
        { "310000", "Stocks de matières premières" },
        { "355000", "Stocks de produits finis" },
        { "370000", "Stocks de marchandises" },
        { "397000", "Dépréciations des stocks de marchandises" },
        // Classe 4 : comptes de tiers
        { "401000", "Fournisseurs", "LEN" },
        { "403000", "Fournisseurs - effets à payer", "LEN" },
        { "404000", "Fournisseurs d'immobilisations", "LEN" },
        { "408000", "Fournisseurs - factures non parvenues" },
        { "409100", "Fournisseurs - avances et acomptes versés", "LN" },
        { "409800", "Fournisseurs - avoirs à recevoir" },
        { "411000", "Clients", "LEN" },
        { "413000", "Clients - effets à recevoir", "LEN" },
        { "416000", "Clients douteux ou litigieux", "LEN" },
        { "418000", "Clients - factures à établir" },
        { "419100", "Clients - avances et acomptes reçus", "LN" },
        { "419800", "Clients - avoirs à établir" },
        { "421000", "Personnel - rémunérations dues", "LN" },
        { "425000", "Personnel - avances et acomptes", "LN" },
        { "428200", "Dettes provisionnées pour congés à payer" },
        { "431000", "Sécurité sociale", "LN" },
        { "437000", "Autres organismes sociaux", "LN" },
        { "438200", "Charges sociales sur congés à payer" },
        { "444000", "Etat - impôts sur les bénéfices", "LN" },
        { "445200", "TVA due intracommunautaire", "", 19.6 },
        { "445510", "TVA à décaisser", "LN" },
        { "445620", "TVA déductible sur immobilisations", "", 19.6 },
        { "445661", "TVA déductible sur biens et services 19,6 %", "", 19.6 },
        { "445662", "TVA déductible sur biens et services 5,5 %", "", 5.5, true },
        { "445670", "Crédit de TVA à reporter", "LN" },
        { "445680", "Autre TVA à déduire" },
        { "445710", "TVA collectée 19,6 %", "", 19.6 },
        { "445712", "TVA collectée 5,5 %", "", 5.5, true },
        { "445750", "TVA antérieurement déduite à reverser" },
        { "445800", "TVA à régulariser ou en attente" },
        { "447000", "Autres impôts, taxes et versements assimilés", "LN" },
        { "455000", "Associés - comptes courants", "LN" },
        { "467000", "Autres comptes débiteurs ou créditeurs", "LEN" },
        { "471000", "Compte d'attente", "L" },
        { "486000", "Charges constatées d'avance" },
        { "487000", "Produits constatés d'avance" },
        // Classe 5 : comptes financiers
        { "503000", "Valeurs mobilières de placement" },
        { "511200", "Chèques à encaisser", "LP" },
        { "512000", "Banque", "P" },
        { "519000", "Concours bancaires courants" },
        { "530000", "Caisse" },
        { "580000", "Virements internes", "L" },
        // Classe 6 : comptes de charges
        { "601000", "Achats de matières premières" },
        { "602200", "Fournitures consommables" },
        { "603700", "Variation des stocks de marchandises" },
        { "604000", "Achats d'études et prestations de services" },
        { "606100", "Fournitures non stockables (eau, énergie)" },
        { "606300", "Fournitures d'entretien et petit équipement" },
        { "606400", "Fournitures administratives" },
        { "607000", "Achats de marchandises" },
        { "607200", "Achats intracommunautaires" },
        { "609000", "Rabais, remises et ristournes obtenus sur achats" },
        { "611000", "Sous-traitance générale" },
        { "613200", "Locations immobilières" },
        { "613500", "Locations mobilières" },
        { "614000", "Charges locatives et de copropriété" },
        { "615000", "Entretien et réparations" },
        { "616000", "Primes d'assurances" },
        { "618500", "Frais de colloques, séminaires, conférences" },
        { "621000", "Personnel extérieur à l'entreprise" },
        { "622600", "Honoraires" },
        { "623000", "Publicité, publications, relations publiques" },
        { "624100", "Transports sur achats" },
        { "625100", "Voyages et déplacements" },
        { "625700", "Réceptions" },
        { "626000", "Frais postaux et de télécommunications" },
        { "627000", "Services bancaires et assimilés" },
        { "628100", "Concours divers (cotisations)" },
        { "635110", "Contribution économique territoriale" },
        { "637800", "Taxes diverses" },
        { "641000", "Rémunérations du personnel" },
        { "641200", "Congés payés" },
        { "645100", "Cotisations à l'URSSAF" },
        { "645300", "Cotisations aux caisses de retraite" },
        { "645400", "Cotisations aux ASSEDIC" },
        { "646000", "Cotisations sociales personnelles de l'exploitant" },
        { "647500", "Médecine du travail, pharmacie" },
        { "651000", "Redevances pour concessions, brevets, licences" },
        { "654000", "Pertes sur créances irrécouvrables" },
        { "658000", "Charges diverses de gestion courante" },
        { "661100", "Intérêts des emprunts et dettes" },
        { "661500", "Intérêts des comptes courants" },
        { "665000", "Escomptes accordés" },
        { "666000", "Pertes de change" },
        { "668000", "Autres charges financières" },
        { "671200", "Pénalités, amendes fiscales et pénales" },
        { "675000", "Valeurs comptables des éléments d'actif cédés" },
        { "681100", "Dotations aux amortissements des immobilisations" },
        { "681500", "Dotations aux provisions pour risques et charges" },
        { "681700", "Dotations aux dépréciations des actifs circulants" },
        { "695000", "Impôts sur les bénéfices" },
        // Classe 7 : comptes de produits
        { "701000", "Ventes de produits finis" },
        { "706000", "Prestations de services" },
        { "707000", "Ventes de marchandises" },
        { "707100", "Ventes de marchandises 5,5 %" },
        { "707200", "Ventes de marchandises à l'export" },
        { "707300", "Livraisons intracommunautaires" },
        { "708500", "Ports et frais accessoires facturés" },
        { "709000", "Rabais, remises et ristournes accordés" },
        { "713000", "Variation des stocks (en-cours de production, produits)" },
        { "740000", "Subventions d'exploitation" },
        { "758000", "Produits divers de gestion courante" },
        { "762000", "Produits des autres immobilisations financières" },
        { "765000", "Escomptes obtenus" },
        { "766000", "Gains de change" },
        { "768000", "Autres produits financiers" },
        { "775000", "Produits des cessions d'éléments d'actif" },
        { "781100", "Reprises sur amortissements des immobilisations" },
        { "781500", "Reprises sur provisions pour risques et charges" },
        { "791000", "Transferts de charges d'exploitation" },
    };
    // Built once at the first call; the reference stays valid until the program ends.
    return plan;
}

// The treasury accounts named here must also be in PlanStandard, as 512000 and 530000 are, or the
// journal in the standard database would point to an account that does not exist there.
const QList<JournalStandard>& JournauxStandard()
{
    // Only the two 'T' journals name a treasury account, and only CA sets the cash flag. The
    // others keep the empty string, which AvecContenuStandard tests to leave cmptsold out.
    static const QList<JournalStandard> journaux = {
        { "AC", "Achats", 'A' },
        { "VT", "Ventes", 'V' },
        { "BQ", "Banque", 'T', "512000" },
        { "CA", "Caisse", 'T', "530000", true },
        { "OD", "Opérations diverses", 'D' },
        { "AN", "A nouveaux", 'D' },
    };
    // Same lifetime as the chart: one list, built at the first call.
    return journaux;
}

namespace {

    // An account of the chart as the company stores it: nine characters, "0" on the right.
    QString numero(const char* compte)
    {
        // Nine zeros are appended and the result is cut to nine characters: "512000" becomes
        // "512000000000000", then "512000000". An empty code would give nine zeros, and a longer
        // one would lose its end.
        return QString(QString::fromUtf8(compte) + QString(9, u'0')).left(9);
    }

    // The roots a new journal of the type is given.
    QString racinesDuType(char type)
    {
        // The roots are beginnings of account numbers. 445661000 falls under 44566, listed for
        // purchases, and 445710000 under 4457, listed for sales. Both lists hold 471, so the
        // waiting account that AvecContenuStandard gives these journals is covered. Treasury and
        // miscellaneous journals take the default and get an empty string.
        switch (type) {
        case 'A':
            return QStringLiteral("20,21,22,23,24,25,30,31,32,33,34,35,36,37,38,40,4452,44562,44566,44568,44575,45,471,6");
        case 'V':
            return QStringLiteral("41,4457,471,7");
        default:
            return QString();
        }
    }

} // namespace

// There is no transaction: an error on the way leaves the rows written so far.
// CreeBaseStandardEnPlace copes with that by filling a work file and deleting it on error; another
// caller has to deal with a half-filled base itself.
void EcritPlanStandard(dao::Database& db)
{
    {
        // Both recordsets stay open during the loop, so that a third party's row can follow its
        // account directly.
        dao::Recordset plan = db.OpenRecordset(QStringLiteral("PlanCP"), dao::dbOpenTable);
        dao::Recordset tiers = db.OpenRecordset(QStringLiteral("PlanTiers"), dao::dbOpenTable);
        // One pass over the chart in its own order. Each account gets its PlanCP row, with the VAT
        // values settled before the row is saved, and then, if its number calls for it, a
        // PlanTiers row.
        for (const CompteStandard& c : PlanStandard()) {
            // The nine-character form is used for everything that follows: the stored number, the
            // VAT lookup and the third party's row. All three must agree on it.
            const QString compte = numero(c.compte);
            const QString options = QString::fromLatin1(c.options);
            // Cut to 30 characters after decoding, so an accented letter counts as one and is not
            // split. "Emprunts auprès des établissements de crédit" is stored as "Emprunts auprès
            // des établissem". The short name NomC receives the same text.
            const QString nom = QString::fromUtf8(c.nom).left(30);
            plan.AddNew();
            plan(QStringLiteral("Compte")) = compte;
            plan(QStringLiteral("Nom")) = nom;
            plan(QStringLiteral("NomC")) = nom;
            // Each flag is written for every account, false included, whatever default the table
            // has. "LEN" on 411000 sets FLCLET, FlCech and FlRlet and clears the other four; an
            // empty string clears all seven. The letters are case-sensitive.
            plan(QStringLiteral("FLCLET")) = options.contains(u'L');
            plan(QStringLiteral("FlCech")) = options.contains(u'E');
            plan(QStringLiteral("FLCana")) = options.contains(u'A');
            plan(QStringLiteral("FlCCum")) = options.contains(u'C');
            plan(QStringLiteral("FlRlet")) = options.contains(u'N');
            plan(QStringLiteral("FlrPoint")) = options.contains(u'P');
            plan(QStringLiteral("FlSqte")) = options.contains(u'Q');
            // Zero means that the account has no rate of its own; these three fields are then left
            // as AddNew set them. The comparison is exact because zero comes from the default and
            // not from a calculation.
            if (c.taux != 0) {
                plan(QStringLiteral("TxTVA")) = c.taux;
                plan(QStringLiteral("TypeTVA")) = QStringLiteral("0");
                // The type follows the tauxReduit mark and not the figure: 445662, at 5.5 and
                // marked, gets "2", while 445661, at 19.6, gets "1".
                plan(QStringLiteral("TvaTypeTaux")) = c.tauxReduit ? QStringLiteral("2") : QStringLiteral("1");
            }
            // Has to come after the rate block, because the delivered values replace the general
            // "0" and "1" or "2" just set. An account without a rate may get them too. TxTVA is
            // not touched, so the rate remains that of the chart.
            if (const auto v = vat::ValeursTvaLivreesDe(compte)) {
                plan(QStringLiteral("TypeTVA")) = v->categorie;
                plan(QStringLiteral("TvaTypeTaux")) = v->typeTaux;
            }
            // Saves the row begun by AddNew; DAO drops a new row that is never updated. It comes
            // before the PlanTiers row, so the account exists before its details do.
            plan.Update();
            // Customers, suppliers and the other third parties of class 4 keep their details.
            if (compte.startsWith(QLatin1String("40")) || compte.startsWith(QLatin1String("41"))) {
                tiers.AddNew();
                // Only numbers beginning with 40 or 41 get here: 411000000 has a row, 421000000
                // and 467000000 have none. The number is the only field set; the user fills in the
                // address and bank details.
                tiers(QStringLiteral("Compte")) = compte;
                tiers.Update();
            }
        }
        tiers.Close();
        plan.Close();
    }
    // Opened once the other two are closed. These rows do not come from the loop over the chart.
    dao::Recordset racines = db.OpenRecordset(QStringLiteral("PlanTva"), dao::dbOpenTable);
    for (const vat::RacineTvaLivree& r : vat::RacinesTvaLivrees()) {
        racines.AddNew();
        // Taken as delivered, without numero: the delivered account must already have its stored
        // form to match PlanCP. An account with several roots takes one row for each.
        racines(QStringLiteral("Compte")) = r.compte;
        racines(QStringLiteral("Racine")) = r.racine;
        racines.Update();
    }
    racines.Close();
}

// Adds journals only; the accounts they name are written by EcritPlanStandard, which this function
// does not call. Give it the bare structure: on a registry it has already completed, each journal
// would be added a second time.
core::schema::Registre AvecContenuStandard(const core::schema::Registre& registre)
{
    // Works on a copy, since the caller goes on using its own registry: main passes the same one
    // to CreeBaseStandardEnPlace afterwards.
    core::schema::Registre r = registre;
    // A registry that does not declare Journaux has nowhere to put the rows and comes back as it
    // was.
    if (!r.table(core::schema::BaseDossier, QStringLiteral("Journaux"))) return r;
    for (const JournalStandard& j : JournauxStandard()) {
        // The values common to the six journals. Every one gets NumAuto "A" and the waiting
        // account 471000000; the roots depend on the type.
        QList<QPair<QString, vb::Variant>> valeurs {
            { QStringLiteral("Code"), QString::fromLatin1(j.code) },
            { QStringLiteral("Nom"), QString::fromUtf8(j.nom) },
            { QStringLiteral("Type"), QString(QLatin1Char(j.type)) },
            { QStringLiteral("NumAuto"), QStringLiteral("A") },
            { QStringLiteral("Racines"), racinesDuType(j.type) },
            { QStringLiteral("CmptAtt"), numero("471000") },
            { QStringLiteral("Flcaisse"), j.caisse },
        };
        // Tests the first character, so the pointer must never be null; the default is an empty
        // string for that reason. BQ gets 512000000 and CA 530000000; for the others the field is
        // not mentioned at all.
        if (*j.tresorerie) valeurs.append({ QStringLiteral("cmptsold"), numero(j.tresorerie) });
        // Depends on the type and not on the account: a 'T' journal without a treasury account
        // would still receive ModeRapp.
        if (j.type == 'T') valeurs.append({ QStringLiteral("ModeRapp"), QStringLiteral("C") });
        r.ajouteLigne(core::schema::BaseDossier, QStringLiteral("Journaux"), valeurs);
    }
    return r;
}

// Takes the bare registry and completes it itself, so do not pass it the result of
// AvecContenuStandard.
void CreeBaseStandard(const QString& chemin, const core::schema::Registre& registre)
{
    const core::schema::Registre maitres = AvecContenuStandard(registre);
    // The pointer is obtained from maitres, which therefore has to remain a named local until
    // CreeBase has finished with it.
    const core::schema::Base* dossier = maitres.base(core::schema::BaseDossier);
    // Checked before the removal below, so a registry without the company base leaves an existing
    // file at chemin alone.
    if (!dossier) return;
    QFile::remove(chemin);
    // Writes the tables together with the journal rows carried by the registry. The chart needs
    // those tables, hence the opening and filling afterwards.
    core::schema::CreeBase(chemin, *dossier);
    dao::Database db = dao::DBEngine().OpenDatabase(chemin);
    try {
        EcritPlanStandard(db);
    } catch (const vb::Erreur&) {
        // The base is closed before the error goes on, so that the caller can delete the file
        // without a connection still open on it. The bare throw passes on the same error, number
        // and description included.
        db.Close();
        throw;
    }
    db.Close();
}

// Returns false in two cases that are not errors: a base was there and was to be kept, or one
// appeared while this one was being made. Real failures come out as vb::Erreur.
bool CreeBaseStandardEnPlace(const QString& dossier, const core::schema::Registre& registre, bool remplace)
{
    const QDir d(dossier);
    const QString standard = d.filePath(BaseStandard);
    // Comes first, so that keeping an existing base costs no work and creates no work file.
    if (!remplace && QFileInfo::exists(standard)) return false;
    // Process 1234 works on "~1234-STANDARD.MDB", so two programs running at once do not write
    // into the same file. It is in the target folder itself, which keeps the final rename within
    // one file system.
    const QString travail
        = d.filePath(QStringLiteral("~%1-%2").arg(QCoreApplication::applicationPid()).arg(BaseStandard));
    try {
        CreeBaseStandard(travail, registre);
    } catch (const vb::Erreur&) {
        // A half-made work file is deleted before the error reaches the caller, and an existing
        // standard base has not been touched at this point.
        QFile::remove(travail);
        throw;
    }
    // The lock file the engine leaves beside the work file is nobody's any more.
    QFile::remove(d.filePath(QFileInfo(travail).completeBaseName() + QStringLiteral(".ldb")));
    // Needed because QFile::rename refuses to overwrite. Done only now, with the new base
    // complete, so that a failure while making it leaves the old one in place.
    if (remplace) QFile::remove(standard);
    // Without remplace, that same refusal protects a base that another program has put there since
    // the check at the top.
    if (!QFile::rename(travail, standard)) {
        // The work file is of no use whichever way this ends, so it goes before the two cases are
        // told apart.
        QFile::remove(travail);
        if (QFileInfo::exists(standard)) return false; // another program made it meanwhile
        throw vb::Erreur(vb::ErrAccesFichier, QStringLiteral("Impossible de créer le fichier %1.").arg(standard));
    }
    return true;
}

} // namespace structure
