/*
 * Describes the session's company tables, and supplies the field and index lists that voucher
 * tables are built from. declareStructureSession only fills a registry and touches no database.
 * CreationTableDescriptif is the one function here that changes the company database: it fills a
 * temporary registry through declareStructureSession and creates sysTools from it, so a table
 * added later has the same definition as a declared one.
 */
#include "session/schema_session.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "session/arbredroits.h"
#include "session/utilisateurs.h"

namespace session {

namespace {

    const QString kShell = QStringLiteral("shell");

    // A required text that may be empty: a new record holds "" and never Null. The default is an
    // expression in DAO, hence the two quote characters inside the string; a bare empty string
    // would mean no default.
    core::schema::Champ texteVide(const QString& nom, int taille = 0)
    {
        using namespace core::schema;
        return texte(nom, taille).obligatoire().videPermis().parDefaut(QStringLiteral("\"\""));
    }

    // The default 0 is False, so a flag is off in a new record until something sets it.
    core::schema::Champ booleen(const QString& nom)
    {
        using namespace core::schema;
        return champ(nom, dao::dbBoolean).parDefaut(QStringLiteral("0"));
    }

    // A text the writers always set; Null until then.
    core::schema::Champ texteLibre(const QString& nom, int taille)
    {
        using namespace core::schema;
        return texte(nom, taille).videPermis();
    }

} // namespace

// No field here is required. Amounts, Edit and the two IdentDGI numbers start at 0 and Etat at 1,
// while the dates, the free texts and the note have no default and stay Null until written, so
// readers must expect Null there. Each call returns a new list, which a caller can extend for its
// own table.
QList<core::schema::Champ> champsEntetePiece()
{
    using namespace core::schema;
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

// Some names shared with the header must not be taken as the same type: FlReport is a Boolean
// there and an Integer here. Journal is 5 characters wide in both, so a code that fits one fits
// the other. Sens and Signe start at 1 and Montant at 0, so a line added without them counts for
// nothing rather than holding Null.
QList<core::schema::Champ> champsLigneEcriture()
{
    using namespace core::schema;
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

// The order of the fields matters: the second index serves one journal's vouchers by date, then by
// number, but does not help a search on the date alone.
QList<core::schema::Index> indexEntetesPiece()
{
    using namespace core::schema;
    return {
        indexSur(QStringLiteral("Piece"), QStringLiteral("Piece"), true, true),
        indexSur(QStringLiteral("JournalDatePiece"), QStringLiteral("Journal;Date;Piece")),
    };
}

// An index helps a search only from its first field on, which is why both CompteRefDate and
// ReferenceCompte exist. Ligne is text, so PieceLigne compares it character by character: "10"
// comes before "9", but "010" comes after "009". No index starts with Numero, so a table searched
// by that number alone has to add its own.
QList<core::schema::Index> indexLignesEcriture()
{
    using namespace core::schema;
    return {
        indexSur(QStringLiteral("CompteDate"), QStringLiteral("Compte;Date")),
        indexSur(QStringLiteral("PieceLigne"), QStringLiteral("Piece;Ligne")),
        indexSur(QStringLiteral("PieceCompteSens"), QStringLiteral("Piece;Compte;Sens")),
        indexSur(QStringLiteral("CompteRefDate"), QStringLiteral("Compte;Reference;Date")),
        indexSur(QStringLiteral("ReferenceCompte"), QStringLiteral("Reference;Compte")),
        // The account consultation's order over both years: each part read in it and the two
        // merged unsorted; the date, last, filters a period without reading the line.
        indexSur(QStringLiteral("CompteNumero"), QStringLiteral("Compte;Numero;Date")),
        // The list of the entry lines' order: its first page read without sorting every line.
        indexSur(QStringLiteral("JournalDate"), QStringLiteral("Journal;Date")),
    };
}

void declareStructureSession(core::schema::Registre& r)
{
    using namespace core::schema;
    // One row per fiscal year; the flags mark the current year N and the year N+1.
    Table exercices(QStringLiteral("Exercices"), kShell);
    // DateCloture stays Null until it is written, while the two closing texts start as empty text;
    // a test for a year without closing data differs between them.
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
    // NumParam is a Byte, so the numbers can only run from 0 to 255.
    outils.champs = {
        champ(QStringLiteral("NumParam"), dao::dbByte),
        champ(QStringLiteral("Descriptif"), dao::dbMemo).videPermis(),
    };
    outils.index = { indexSur(QStringLiteral("NumParam"), QStringLiteral("NumParam"), true, true) };
    r.declare(BaseDossier, outils);

    // The users' and rights' tables go into the same registry, so whoever calls this function
    // receives them as well.
    declareStructureUtilisateurs(r);
    declareGroupeDroits(r);
}

// Does nothing when the table exists, so it can be called again at each upgrade or opening. It
// needs the company database and catches no error itself: one raised by the database reaches the
// caller.
void CreationTableDescriptif()
{
    dao::Database& db = core::base().DbDossier;
    // Only the name is checked; an existing table with other fields is left as it is.
    if (db.tableDefs().contains(QStringLiteral("sysTools"))) return;
    core::schema::Registre r;
    declareStructureSession(r);
    // The lookup depends on declareStructureSession declaring the table under this name and base,
    // so a rename must be made in both places. The definition belongs to r, which has to live
    // until the last use of t.
    const core::schema::Table* t = r.table(core::schema::BaseDossier, QStringLiteral("sysTools"));
    dao::TableDef td = core::schema::CreeTableDef(db, *t);
    // The properties are applied last, and only if the table was added, because they are set on
    // the table as it stands in the database.
    if (core::AjouteTable(db, td) == core::StatutOk) core::schema::AppliqueProprietes(db, *t);
}

} // namespace session
