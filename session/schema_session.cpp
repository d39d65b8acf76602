#include "session/schema_session.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/positionsfiches.h"
#include "platform/dao/dao.h"
#include "print/parametrages.h"
#include "session/arbredroits.h"
#include "session/utilisateurs.h"

namespace session {

using namespace core::schema;

namespace {

    const QString kShell = QStringLiteral("shell");

    Champ texteVide(const QString& nom, int taille = 0)
    {
        return texte(nom, taille).obligatoire().videPermis().parDefaut(QStringLiteral("\"\""));
    }

    Champ booleen(const QString& nom)
    {
        return champ(nom, dao::dbBoolean).parDefaut(QStringLiteral("0"));
    }

    // A text the writers always set; Null until then.
    Champ texteLibre(const QString& nom, int taille)
    {
        return texte(nom, taille).videPermis();
    }

} // namespace

QList<Champ> champsEntetePiece()
{
    return {
        champ(QStringLiteral("Piece"), dao::dbLong),
        texteLibre(QStringLiteral("Journal"), 5),
        champ(QStringLiteral("Date"), dao::dbDate),
        texteLibre(QStringLiteral("Devise"), 3),
        champ(QStringLiteral("Etat"), dao::dbInteger).parDefaut(QStringLiteral("1")),
        champ(QStringLiteral("Edit"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Note"), dao::dbMemo).videPermis(),
        champ(QStringLiteral("Debit"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Credit"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("LibPiece"), 60),
        booleen(QStringLiteral("FlReport")),
        texteLibre(QStringLiteral("OrigineCreation"), 50),
        texteLibre(QStringLiteral("SessionCreation"), 50),
        champ(QStringLiteral("DateValid"), dao::dbDate),
        champ(QStringLiteral("IdentDGI"), dao::dbLong).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("OrigineLogiciel"), 50),
        texteLibre(QStringLiteral("OrigineDossier"), 50),
        texteLibre(QStringLiteral("OrigineTypePiece"), 50),
        champ(QStringLiteral("OrigineIdentDGI"), dao::dbLong).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("Origineinfo"), 255),
        texteLibre(QStringLiteral("DeclarationTVA"), 20),
        champ(QStringLiteral("DateCreation"), dao::dbDate),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
    };
}

QList<Champ> champsLigneEcriture()
{
    return {
        champ(QStringLiteral("Numero"), dao::dbLong),
        champ(QStringLiteral("Piece"), dao::dbLong),
        texteLibre(QStringLiteral("Ligne"), 3),
        champ(QStringLiteral("Date"), dao::dbDate),
        texteLibre(QStringLiteral("Journal"), 5),
        texteLibre(QStringLiteral("Reference"), 15),
        texteLibre(QStringLiteral("Compte"), 9),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Sens"), dao::dbInteger).parDefaut(QStringLiteral("1")),
        champ(QStringLiteral("Signe"), dao::dbInteger).parDefaut(QStringLiteral("1")),
        texteLibre(QStringLiteral("LibManu"), 50),
        champ(QStringLiteral("FlReport"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("FlEch"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        booleen(QStringLiteral("FlEnc")),
        booleen(QStringLiteral("FlAna")),
        booleen(QStringLiteral("FlGenere")),
        texteLibre(QStringLiteral("CarRap"), 5),
        champ(QStringLiteral("DateRap"), dao::dbDate),
        texteLibre(QStringLiteral("TypeRap"), 1),
        texteLibre(QStringLiteral("CarLett"), 3),
        champ(QStringLiteral("DateLett"), dao::dbDate),
        texteLibre(QStringLiteral("TypeLett"), 1),
        champ(QStringLiteral("TxTVA"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("NivRelance"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("devMontant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Qte"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("Unite"), 3),
        champ(QStringLiteral("Commentaire"), dao::dbMemo).videPermis(),
        champ(QStringLiteral("DateCreation"), dao::dbDate),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
    };
}

QList<Index> indexLignesEcriture()
{
    return {
        indexSur(QStringLiteral("CompteDate"), QStringLiteral("Compte;Date")),
        indexSur(QStringLiteral("PieceLigne"), QStringLiteral("Piece;Ligne")),
        indexSur(QStringLiteral("PieceCompteSens"), QStringLiteral("Piece;Compte;Sens")),
        indexSur(QStringLiteral("CompteRefDate"), QStringLiteral("Compte;Reference;Date")),
        indexSur(QStringLiteral("ReferenceCompte"), QStringLiteral("Reference;Compte")),
        // The account consultation's order over both years: each part read in it and the two
        // merged unsorted; the date, last, filters a period without reading the line.
        indexSur(QStringLiteral("CompteNumero"), QStringLiteral("Compte;Numero;Date")),
    };
}

void declareStructureSession(Registre& r)
{
    // One row per fiscal year; the flags mark the current year N and the year N+1.
    Table exercices(QStringLiteral("Exercices"), kShell);
    exercices.champs = {
        compteur(QStringLiteral("Code")).obligatoire(),
        champ(QStringLiteral("DateDeb"), dao::dbDate),
        champ(QStringLiteral("DateFin"), dao::dbDate),
        booleen(QStringLiteral("ExerciceN")),
        booleen(QStringLiteral("ExerciceN1")),
        champ(QStringLiteral("DateCloture"), dao::dbDate),
        texteVide(QStringLiteral("PostePhysiqCloture"), 2),
        texteVide(QStringLiteral("UtilDroitCloture"), 8),
    };
    exercices.index = {
        indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true),
        indexSur(QStringLiteral("ExerciceN"), QStringLiteral("ExerciceN")),
        indexSur(QStringLiteral("ExerciceN1"), QStringLiteral("ExerciceN1")),
    };
    r.declare(BaseDossier, exercices);

    // The descriptions of the toolbox's procedures.
    Table outils(QStringLiteral("sysTools"), kShell);
    outils.champs = {
        champ(QStringLiteral("NumParam"), dao::dbByte),
        champ(QStringLiteral("Descriptif"), dao::dbMemo).videPermis(),
    };
    outils.index = { indexSur(QStringLiteral("NumParam"), QStringLiteral("NumParam"), true, true) };
    r.declare(BaseDossier, outils);

    declareStructureUtilisateurs(r);
    declareGroupeDroits(r);
}

void declareStructureVoisins(Registre& r)
{

    // Vouchers and entry lines (entry input), and the lines of earlier years (closing).
    Table entetes(QStringLiteral("EcrEnt"), QStringLiteral("entry"));
    entetes.champs = champsEntetePiece();
    entetes.index = {
        indexSur(QStringLiteral("Piece"), QStringLiteral("Piece"), true, true),
        indexSur(QStringLiteral("JournalDatePiece"), QStringLiteral("Journal;Date;Piece")),
    };
    r.declare(BaseDossier, entetes);

    Table ecritures(QStringLiteral("Ecritures"), QStringLiteral("entry"));
    ecritures.champs = champsLigneEcriture();
    ecritures.champs[0] = compteur(QStringLiteral("Numero"));
    ecritures.index = indexLignesEcriture();
    ecritures.index.prepend(indexSur(QStringLiteral("Numero"), QStringLiteral("Numero"), true, true));
    r.declare(BaseDossier, ecritures);
    Table historique(QStringLiteral("HEcritures"), QStringLiteral("closing"));
    historique.champs = champsLigneEcriture();
    historique.index = indexLignesEcriture();
    r.declare(BaseDossier, historique);
    // The vouchers of earlier years, as the current ones (the currencies check their use there).
    Table entetesHistorique(QStringLiteral("HEcrEnt"), QStringLiteral("closing"));
    entetesHistorique.champs = champsEntetePiece();
    entetesHistorique.index = {
        indexSur(QStringLiteral("Piece"), QStringLiteral("Piece"), true, true),
        indexSur(QStringLiteral("JournalDatePiece"), QStringLiteral("Journal;Date;Piece")),
    };
    r.declare(BaseDossier, entetesHistorique);

    // The analytic split of the entry lines (analytic accounting), one row per post of a line.
    Table ventilation(QStringLiteral("EcrAna"), QStringLiteral("analytic"));
    ventilation.champs = {
        compteur(QStringLiteral("Numero")),
        champ(QStringLiteral("NumEcr"), dao::dbLong),
        champ(QStringLiteral("Lig"), dao::dbInteger),
        texte(QStringLiteral("Code"), 10).videPermis(),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Sens"), dao::dbInteger),
        champ(QStringLiteral("Signe"), dao::dbInteger),
        champ(QStringLiteral("Date"), dao::dbDate),
        texte(QStringLiteral("Journal"), 5).videPermis(),
        texte(QStringLiteral("LibManu"), 50).videPermis(),
        texte(QStringLiteral("Reference"), 15).videPermis(),
        texte(QStringLiteral("Compte"), 9).videPermis(),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
    };
    ventilation.index = {
        indexSur(QStringLiteral("NumEcr"), QStringLiteral("NumEcr;Lig"), true, true),
        indexSur(QStringLiteral("JournalDate"), QStringLiteral("Journal;Date")),
        indexSur(QStringLiteral("Numero"), QStringLiteral("Numero"), false, true),
    };
    r.declare(BaseDossier, ventilation);
    // Deferred entries (deferred entry): one row per line of a purchase, sales or treasury
    // document typed apart from the books, until its integration into a voucher. `Lien` is True
    // on the rows after a group's first; every row of a group carries the group's reference.
    Table differees(QStringLiteral("EcrSimple"), QStringLiteral("deferred"));
    differees.champs = {
        texteLibre(QStringLiteral("Journal"), 5),
        compteur(QStringLiteral("Compteur")),
        texteLibre(QStringLiteral("Reference"), 15),
        champ(QStringLiteral("Date"), dao::dbDate),
        texteLibre(QStringLiteral("Type"), 1),
        texteLibre(QStringLiteral("LibManu"), 60),
        texteLibre(QStringLiteral("Compte"), 9),
        champ(QStringLiteral("Montant"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("CompteTva"), 9),
        champ(QStringLiteral("MontantTva"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("CompteHT"), 9),
        champ(QStringLiteral("MontantHT"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("Devise"), 4),
        texteLibre(QStringLiteral("Commentaire"), 50),
        booleen(QStringLiteral("Lien")),
    };
    differees.index = {
        indexSur(QStringLiteral("Compteur"), QStringLiteral("Compteur"), true, true),
        indexSur(QStringLiteral("JournalReference"), QStringLiteral("Journal;Reference;Compteur")),
    };
    r.declare(BaseDossier, differees);

    // Statement amounts kept from one bank reconciliation of an account to the next (lettering):
    // positive when money leaves the bank account.
    Table montantsRap(QStringLiteral("MontantRap"), QStringLiteral("lettering"));
    montantsRap.champs = {
        compteur(QStringLiteral("Compteur")),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("Reference"), 15),
        texteLibre(QStringLiteral("Libelle"), 60),
        texteLibre(QStringLiteral("CodeOpe"), 10),
        champ(QStringLiteral("DateValeur"), dao::dbDate),
        texteLibre(QStringLiteral("Compte"), 9),
        texteLibre(QStringLiteral("Devise"), 4),
    };
    montantsRap.index = {
        indexSur(QStringLiteral("Compteur"), QStringLiteral("Compteur"), true, true),
        indexSur(QStringLiteral("Compte"), QStringLiteral("Compte")),
    };
    r.declare(BaseDossier, montantsRap);
    // Statements received from the bank (a QIF file, the bank-file transfer): record code 4 is a
    // movement, a deposit positive; Traite is set once the movement became a statement amount.
    Table releve(QStringLiteral("Releve"), QStringLiteral("lettering"));
    releve.champs = {
        compteur(QStringLiteral("Compteur")),
        champ(QStringLiteral("CodeEnregistrement"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        texteLibre(QStringLiteral("CodeBanque"), 5),
        texteLibre(QStringLiteral("CodeGuichet"), 5),
        texteLibre(QStringLiteral("NumCompte"), 11),
        texteLibre(QStringLiteral("CodeOpInt"), 4),
        texteLibre(QStringLiteral("CodeOpe"), 10),
        texteLibre(QStringLiteral("CodeExo"), 2),
        champ(QStringLiteral("DateOperation"), dao::dbDate),
        champ(QStringLiteral("DateValeur"), dao::dbDate),
        texteLibre(QStringLiteral("Libelle"), 60),
        texteLibre(QStringLiteral("Reference"), 15),
        texteLibre(QStringLiteral("NumPiece"), 15),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("RefSolde"), dao::dbLong).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Traite"), dao::dbInteger).parDefaut(QStringLiteral("0")),
    };
    releve.index = {
        indexSur(QStringLiteral("Compteur"), QStringLiteral("Compteur"), true, true),
        indexSur(QStringLiteral("CompteEnregTraiteDate"), QStringLiteral("NumCompte;CodeEnregistrement;Traite;DateValeur")),
    };
    r.declare(BaseDossier, releve);

    // Declared by their owners, here in their place in the company's order: the edition models and
    // parameter sets (print engine), the place of each window on each workstation (core).
    print::declareStructureParam(r);
    core::declareStructurePositionsFiches(r);

    // The import parameter sets of delimited files (entry exchange): the columns in this order,
    // the window reaching the positions by their place; "Comment" is added by the window.
    Table imports(QStringLiteral("SysImport"), QStringLiteral("exchange"));
    imports.champs = { texte(QStringLiteral("Nom"), 20).obligatoire().nomClair(QStringLiteral("Nom")) };
    const char* const positionsImport[][2] = { { "Piece", "Pièce" }, { "Compte", "Compte" }, { "Date", "Date" },
        { "Journal", "Journal" }, { "LibManu", "Libellé" }, { "Debit", "Débit" }, { "Credit", "Crédit" },
        { "Devise", "Devise" }, { "DeviseVal", "DeviseVal" }, { "Qte", "Quantité" }, { "Unite", "Unité" },
        { "Plan Compte", "Plan Compte" }, { "Plan Nom", "Plan Nom" }, { "Plan Tva", "Plan Tva" },
        { "Plan Adresse", "Plan Adresse" }, { "Plan Suite", "Plan Suite" }, { "PLan Cp", "PLan Cp" },
        { "PLan Ville", "PLan Ville" }, { "Plan Identifiant", "Plan Identifiant" },
        { "PLan Civilité", "PLan Civilité" }, { "Plan Interlocuteur", "Plan Interlocuteur" },
        { "Plan Téléphone", "Plan Téléphone" }, { "Plan Fax", "Plan Fax" }, { "Plan Pays", "Plan Pays" } };
    for (const auto& [nom, clair] : positionsImport)
        imports.champs.append(champ(QString::fromUtf8(nom), dao::dbInteger).nomClair(QString::fromUtf8(clair)));
    imports.champs.append(texte(QStringLiteral("Separateur"), 5).videPermis().nomClair(QStringLiteral("Séparateur")));
    imports.champs.append(champ(QStringLiteral("ExtDos"), dao::dbBoolean).nomClair(QStringLiteral("Convers. caractère")));
    imports.champs.append(texte(QStringLiteral("FormatDate"), 2).videPermis().nomClair(QStringLiteral("Format Date")));
    imports.champs.append(texte(QStringLiteral("Montant"), 5).videPermis().nomClair(QStringLiteral("Type Montant")));
    imports.champs.append(texte(QStringLiteral("FicEcr"), 12).videPermis().nomClair(QStringLiteral("Fichier écriture")));
    imports.champs.append(texte(QStringLiteral("FicPlan"), 12).videPermis().nomClair(QStringLiteral("Fichier plan")));
    imports.index = { indexSur(QStringLiteral("Nom"), QStringLiteral("Nom"), true, true) };
    r.declare(BaseDossier, imports);
}

void CreationTableDescriptif()
{
    dao::Database& db = core::base().DbDossier;
    if (db.tableDefs().contains(QStringLiteral("sysTools"))) return;
    core::schema::Registre r;
    declareStructureSession(r);
    const core::schema::Table* t = r.table(core::schema::BaseDossier, QStringLiteral("sysTools"));
    dao::TableDef td = core::schema::CreeTableDef(db, *t);
    if (core::AjouteTable(db, td) == core::StatutOk) core::schema::AppliqueProprietes(db, *t);
}

} // namespace session
