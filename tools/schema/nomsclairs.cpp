/*
 * Gives the tables and fields of the company database the French display names kept with them as
 * the text property NomClair. The names sit in constant tables: one pairs database tables with
 * names, others pair fields with names, and a grouping table says which database tables share
 * which field list. declareNomsClairs walks them and adds one property to the registry for each
 * pairing, so a further name needs only a further row. No database is opened here; the registry
 * receives the names, and the master databases are made from it. TablesNonDecrites stands apart
 * and only lists tables that go without a name.
 */
#include "tools/schema/structure.h"

#include "core/schema.h"

#include <span>

namespace structure {

namespace {

    // The display name of each table of the company database, as the users read it in the
    // statistics of the database, the printed structure, the list views' table chooser and the
    // users' search indexes. The work tables (names beginning with Sys or Tmp) and the tables of
    // the program's own upkeep stay undescribed: TablesNonDecrites.
    const struct
    {
        // Identifiers are read with fromLatin1 and display names with fromUtf8. The identifiers
        // listed here are plain ASCII, so both readings would agree on them; an accent in this
        // column would turn into two wrong characters. The names in the other column are all
        // different, so a list that shows them in place of the identifiers stays unambiguous.
        const char* table;
        const char* nomClair;
    } NomsClairs[] = {
        { "DefSte", "Société" },
        { "Exercices", "Exercices" },
        { "Clotures", "Clôtures" },
        { "Journaux", "Journaux" },
        { "JournauxEtebac", "Journaux des relevés bancaires" },
        { "PlanCP", "Plan comptable" },
        { "PlanTiers", "Tiers" },
        { "PlanRib", "Coordonnées bancaires" },
        { "Collectifs", "Comptes collectifs" },
        { "Civilite", "Civilités" },
        { "PlanTva", "Codes de TVA" },
        { "DeviseE", "Devises" },
        { "DeviseL", "Cours des devises" },
        { "Modereglement", "Modes de règlement" },
        { "ModereglementL", "Échéances des modes de règlement" },
        { "LibAuto", "Libellés automatiques" },
        { "PieceE", "Pièces types" },
        { "PieceL", "Lignes des pièces types" },
        { "PieceA", "Répartitions analytiques des pièces types" },
        { "EcrEnt", "Pièces" },
        { "Ecritures", "Écritures" },
        { "EcrEntModif", "Pièces en modification" },
        { "EcrituresModif", "Écritures en modification" },
        { "HEcrEnt", "Pièces historiques" },
        { "HEcritures", "Écritures historiques" },
        { "EcrSimple", "Écritures différées" },
        { "PlanAna", "Plan analytique" },
        { "PosteAna", "Postes analytiques" },
        { "FamAna", "Familles analytiques" },
        { "FamCli", "Familles de clients" },
        { "FamFou", "Familles de fournisseurs" },
        { "EcrAna", "Écritures analytiques" },
        { "Budget", "Budgets" },
        { "BudgLig", "Lignes des budgets" },
        { "Releve", "Relevés bancaires" },
        { "MontantRap", "Montants rapprochés" },
        { "TVAEncaissement", "Registre de TVA sur encaissements" },
        { "EnteteTVA", "Déclarations de TVA" },
        { "LigneTVA", "Lignes des déclarations de TVA" },
        { "EnteteRubrique", "Rubriques de TVA" },
        { "LigneRubriqueTVA", "Lignes des rubriques de TVA" },
        { "DependanceRubrique", "Dépendances des rubriques de TVA" },
        { "MouvementsTVA", "Mouvements de TVA" },
    };

    // The display names of the fields, for the tables users search and list: the field choosers
    // of the list views, the column titles, the users' search indexes, the statistics and the
    // printed structure. A line names the tables that share those fields. PlanCP's EnSommeil stays
    // without one: the company opening removes it. Journaux's ModeRapp and DefSte's RegFiscal are
    // described where they are declared.
    struct NomChamp
    {
        // A label belongs to a field within one list, not to the field name alone. Code, for
        // example, reads "Code" in Postes, "Poste analytique" in RepartitionsComptes and "Budget"
        // in LignesBudget. Changing a label in one list therefore leaves the same field name
        // elsewhere as it was.
        const char* champ;
        const char* nomClair;
    };

    // Used for three tables at once: the current, the historical and the in-modification lines.
    // Its 30 rows give 90 properties, so a row here suits only a field that all three share. What
    // only the copies in modification have goes into Modification instead.
    const NomChamp LignesEcriture[] = {
        { "Numero", "Numéro d'écriture" },
        { "Piece", "Pièce" },
        { "Ligne", "Ligne" },
        { "Date", "Date" },
        { "Journal", "Journal" },
        { "Reference", "Référence" },
        { "Compte", "Compte" },
        { "Montant", "Montant" },
        { "Sens", "Sens" },
        { "Signe", "Signe" },
        { "LibManu", "Libellé" },
        { "FlReport", "Report à nouveau" },
        { "FlEch", "Échéances" },
        { "FlEnc", "TVA sur encaissements" },
        { "FlAna", "Répartition analytique" },
        { "FlGenere", "Ligne générée" },
        { "CarRap", "Code de rapprochement" },
        { "DateRap", "Date de rapprochement" },
        { "TypeRap", "Type de rapprochement" },
        { "CarLett", "Code de lettrage" },
        { "DateLett", "Date de lettrage" },
        { "TypeLett", "Type de lettrage" },
        { "TxTVA", "Taux de TVA" },
        { "NivRelance", "Niveau de relance" },
        { "devMontant", "Montant en devise" },
        { "Qte", "Quantité" },
        { "Unite", "Unité" },
        { "Commentaire", "Commentaire" },
        { "DateCreation", "Date de création" },
        { "DateDerModif", "Date de dernière modification" },
    };

    // Shared by the three voucher header tables in the same way. EcrEntModif is named by a second
    // group too: it takes these 23 fields and the four of Modification, 27 in all, and the two
    // lists have no field in common.
    const NomChamp EntetesPiece[] = {
        { "Piece", "Pièce" },
        { "Journal", "Journal" },
        { "Date", "Date" },
        { "Devise", "Devise" },
        { "Etat", "État" },
        { "Edit", "Édition" },
        { "Note", "Note" },
        { "Debit", "Débit" },
        { "Credit", "Crédit" },
        { "LibPiece", "Libellé de la pièce" },
        { "FlReport", "Report à nouveau" },
        { "OrigineCreation", "Origine de la création" },
        { "SessionCreation", "Session de création" },
        { "DateValid", "Date de validation" },
        { "IdentDGI", "Identifiant DGI" },
        { "OrigineLogiciel", "Logiciel d'origine" },
        { "OrigineDossier", "Dossier d'origine" },
        { "OrigineTypePiece", "Type de pièce d'origine" },
        { "OrigineIdentDGI", "Identifiant DGI d'origine" },
        { "Origineinfo", "Information d'origine" },
        { "DeclarationTVA", "Déclaration de TVA" },
        { "DateCreation", "Date de création" },
        { "DateDerModif", "Date de dernière modification" },
    };

    // What the copies of the vouchers and lines in modification add.
    const NomChamp Modification[] = {
        { "RaisonModif", "Raison de la modification" },
        { "DateModif", "Date de la modification" },
        { "UtilModif", "Auteur de la modification" },
        { "SessionModif", "Session de modification" },
    };

    // Mind the endings of the totals: n1 is the following year and P1 the preceding one, so
    // Debitn1 reads "Débit N+1" while DebitP1 reads "Débit N-1" and DebitP2 "Débit N-2". The FlC
    // and FlS flags come in pairs, the second being the choice at entry time: FlCech is
    // "Échéancier", FlSEch "Échéancier à la saisie".
    const NomChamp Comptes[] = {
        { "Compte", "Compte" },
        { "Nom", "Intitulé" },
        { "NomC", "Intitulé abrégé" },
        { "CodeFam", "Famille" },
        { "TxTVA", "Taux de TVA" },
        { "TypeTVA", "Type de TVA" },
        { "TvaTypeTaux", "Type de taux de TVA" },
        { "Unite", "Unité" },
        { "Note", "Note" },
        { "FlCech", "Échéancier" },
        { "FLCLET", "Lettrable" },
        { "FLCana", "Analytique" },
        { "FlCCum", "Compte cumulé" },
        { "FlCenc", "TVA sur encaissements" },
        { "FlSEch", "Échéancier à la saisie" },
        { "flSlet", "Lettrage à la saisie" },
        { "FlSAna", "Analytique à la saisie" },
        { "FlSGelD", "Gelé au débit" },
        { "FlSGelC", "Gelé au crédit" },
        { "FlSqte", "Quantités" },
        { "FlRlet", "Report du lettrage" },
        { "FlrPoint", "Report du rapprochement" },
        { "DebitN", "Débit N" },
        { "CreditN", "Crédit N" },
        { "Debitn1", "Débit N+1" },
        { "Creditn1", "Crédit N+1" },
        { "DebitP1", "Débit N-1" },
        { "CreditP1", "Crédit N-1" },
        { "DebitP2", "Débit N-2" },
        { "CreditP2", "Crédit N-2" },
        { "FamCli", "Famille de clients" },
        { "FamFou", "Famille de fournisseurs" },
        { "DateCreation", "Date de création" },
        { "DateDerModif", "Date de dernière modification" },
    };

    // The bank details, from domi to Rib, carry the same labels as in Journaux below. Change both
    // lists together, or the same detail will read differently for a third party and for a
    // journal.
    const NomChamp Tiers[] = {
        { "Compte", "Compte" },
        { "Civilite", "Civilité" },
        { "Interlocuteur", "Interlocuteur" },
        { "Adresse", "Adresse" },
        { "Suite", "Suite de l'adresse" },
        { "CodeP", "Code postal" },
        { "Ville", "Ville" },
        { "Pays", "Pays" },
        { "Tel", "Téléphone" },
        { "TelMobile", "Téléphone mobile" },
        { "Fax", "Télécopie" },
        { "internet", "Adresse électronique" },
        { "SiteInternet", "Site internet" },
        { "Identifiant", "Identifiant" },
        { "CodeRgl", "Mode de règlement" },
        { "CodeGest", "Code de gestion" },
        { "domi", "Domiciliation" },
        { "Banque", "Code banque" },
        { "GuiChet", "Code guichet" },
        { "comptebqe", "Numéro de compte bancaire" },
        { "Rib", "Clé RIB" },
        { "HsPlace", "Hors place" },
        { "Plafond", "Plafond de crédit" },
    };

    // cmptsold is the treasury account, which AvecContenuStandard fills for the bank and cash
    // journals, and CmptAtt the waiting account it sets for every standard journal. In the totals
    // N1 means the following year, as n1 does in Comptes.
    const NomChamp Journaux[] = {
        { "Code", "Code" },
        { "Nom", "Intitulé" },
        { "Type", "Type" },
        { "Note", "Note" },
        { "Flcaisse", "Journal de caisse" },
        { "cmpt1", "Compte 1" },
        { "cmpt2", "Compte 2" },
        { "cmpt3", "Compte 3" },
        { "cmpt4", "Compte 4" },
        { "cmpt5", "Compte 5" },
        { "cmpt6", "Compte 6" },
        { "cmpt7", "Compte 7" },
        { "cmpt8", "Compte 8" },
        { "cmpt9", "Compte 9" },
        { "CmptAtt", "Compte d'attente" },
        { "cmptsold", "Compte de trésorerie" },
        { "Racines", "Racines autorisées" },
        { "NumAuto", "Numérotation des pièces" },
        { "NumPiece", "Prochaine pièce" },
        { "domi", "Domiciliation" },
        { "Banque", "Code banque" },
        { "GuiChet", "Code guichet" },
        { "comptebqe", "Numéro de compte bancaire" },
        { "Rib", "Clé RIB" },
        { "Emet", "Numéro d'émetteur" },
        { "Transpac", "Adresse Transpac" },
        { "Cheque", "Chéquier" },
        { "DernMoisClot", "Dernier mois clôturé" },
        { "MtDecouvert", "Découvert autorisé" },
        { "TotDebN", "Total débit N" },
        { "TotDebN1", "Total débit N+1" },
        { "TotCredN", "Total crédit N" },
        { "TotCredN1", "Total crédit N+1" },
        { "DateDerModif", "Date de dernière modification" },
    };

    // Code holds an analytic item here, so it takes the label of what it refers to. One row of the
    // table gives an account, an item and the percentage.
    const NomChamp RepartitionsComptes[] = {
        { "Compte", "Compte" },
        { "Code", "Poste analytique" },
        { "Pourcent", "Pourcentage" },
    };

    // CodeFam refers to a family, and is labelled as in Comptes.
    const NomChamp Postes[] = {
        { "Code", "Code" },
        { "Nom", "Intitulé" },
        { "CodeFam", "Famille" },
    };

    // One list for the analytic, customer and supplier families: three fields in three tables,
    // nine properties. A field that only one kind of family has would need its own list and group.
    const NomChamp Familles[] = {
        { "Code", "Code" },
        { "Nom", "Intitulé" },
        { "Niveau", "Niveau" },
    };

    // Two numbers stand side by side: Numero is the row's own and NumEcr that of the entry being
    // split. NumEcr therefore has the label that Numero has in LignesEcriture.
    const NomChamp LignesAnalytiques[] = {
        { "Numero", "Numéro" },
        { "NumEcr", "Numéro d'écriture" },
        { "Lig", "Ligne de répartition" },
        { "Code", "Poste analytique" },
        { "Montant", "Montant" },
        { "Sens", "Sens" },
        { "Signe", "Signe" },
        { "Date", "Date" },
        { "Journal", "Journal" },
        { "LibManu", "Libellé" },
        { "Reference", "Référence" },
        { "Compte", "Compte" },
        { "DateDerModif", "Date de dernière modification" },
    };

    // Code is the budget's own code here; the lines of LignesBudget repeat it under the label
    // "Budget".
    const NomChamp Budgets[] = {
        { "Code", "Code" },
        { "Nom", "Intitulé" },
        { "Note", "Note" },
        { "PosteAna", "Poste analytique" },
        { "Comptes", "Comptes" },
        { "PrevExer", "Prévision de l'exercice" },
    };

    // The forecast has a pessimistic variant given both as a percentage and as an amount, so the
    // two labels must tell them apart.
    const NomChamp LignesBudget[] = {
        { "Code", "Budget" },
        { "Mois", "Mois" },
        { "Prevu", "Prévu" },
        { "PourcPess", "Pourcentage pessimiste" },
        { "MtPess", "Montant pessimiste" },
    };

    // A table may stand in several groups and then gets the fields of each: EcrituresModif takes
    // the 30 of LignesEcriture and the four of Modification. Keep such lists disjoint, otherwise
    // one field would be given NomClair twice.
    const struct
    {
        // Exactly one blank between names: the split keeps empty parts, so a doubled or trailing
        // blank would yield a table with an empty name.
        const char* tables; // separated by blanks
        // A view on one of the arrays above, which lets lists of different lengths sit in one
        // table. It owns nothing, so the arrays have to stay at namespace scope and outlive it.
        std::span<const NomChamp> champs;
    } NomsClairsChamps[] = {
        { "Ecritures HEcritures EcrituresModif", LignesEcriture },
        { "EcrEnt HEcrEnt EcrEntModif", EntetesPiece },
        { "EcrituresModif EcrEntModif", Modification },
        { "PlanCP", Comptes },
        { "PlanTiers", Tiers },
        { "Journaux", Journaux },
        { "PlanAna", RepartitionsComptes },
        { "PosteAna", Postes },
        { "FamAna FamCli FamFou", Familles },
        { "EcrAna", LignesAnalytiques },
        { "Budget", Budgets },
        { "BudgLig", LignesBudget },
    };

} // namespace

// declareNomsClairs does not consult this list: a table goes without a name simply by being absent
// from NomsClairs. When one of these gains a name, it has to be taken out here by hand.
const QStringList& TablesNonDecrites()
{
    // The users and their journal (never offered to the list views), the statements' work table of
    // the accounts taken, the transaction probe.
    static const QStringList tables { QStringLiteral("Utilisateur"), QStringLiteral("HUtil"),
        QStringLiteral("VerifCompte"), QStringLiteral("VerifTransaction") };
    // The list is built at the first call and lives until the program ends, so callers may keep
    // the reference.
    return tables;
}

// Adds to the registry it is given and returns nothing. All the names go under BaseDossier, the
// company database; a table of another base cannot be named through these lists without changing
// the loops.
void declareNomsClairs(core::schema::Registre& r)
{
    // Tables first: { "EcrEnt", "Pièces" } becomes the property NomClair, of type dbText, with the
    // value "Pièces" on the table EcrEnt.
    for (const auto& n : NomsClairs)
        r.ajoutePropriete(core::schema::BaseDossier, QString::fromLatin1(n.table),
            { QStringLiteral("NomClair"), dao::dbText, vb::Variant(QString::fromUtf8(n.nomClair)) });
    // Each group is multiplied out, every table by every field. "FamAna FamCli FamFou" with
    // Familles gives FamAna its Code, Nom and Niveau, then FamCli the same three, then FamFou.
    for (const auto& groupe : NomsClairsChamps)
        for (const QString& table : QString::fromLatin1(groupe.tables).split(u' '))
            for (const NomChamp& c : groupe.champs)
                r.ajouteProprieteChamp(core::schema::BaseDossier, table, QString::fromLatin1(c.champ),
                    { QStringLiteral("NomClair"), dao::dbText, vb::Variant(QString::fromUtf8(c.nomClair)) });
}

} // namespace structure
