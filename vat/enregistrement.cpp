/*
 * Reads the values of a computed VAT declaration from its XML result, stores them in the dossier
 * database, marks the entries the declaration took, and can later free those entries, delete the
 * declaration or write its values out again. EnregistreDeclaration is the main path: it reads the
 * whole file first, then writes header, lines and marks in one EcritEnTransaction call. The header
 * must already exist, because its Code keys the lines, and MouvementsTVA must already hold the
 * movements, because the marking selects from them. An empty DeclarationTVA means a row is free:
 * marking only takes free rows, and unmarking puts the empty text back.
 */
#include "vat/enregistrement.h"

#include "core/gereerreur.h"
#include "core/journal.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/xml/document.h"
#include "vat/codes.h"
#include "vat/ecriture.h"
#include "vat/preparation.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>

namespace vat {

namespace {

    // Walks the tree depth first, so the values come out in document order whatever elements wrap
    // them. A RUBRIQUE is not searched for nested ones, and repeated rubriques are all kept.
    void collecte(const qorxml::Element& e, QList<ValeurResultat>& valeurs)
    {
        for (const qorxml::Element& c : e.Children()) {
            if (c.Name() == u"RUBRIQUE")
                valeurs << ValeurResultat { c.GetAttribute(QStringLiteral("CODEIMPRIME")),
                    c.GetAttribute(QStringLiteral("CODERUBRIQUE")), c.GetAttribute(QStringLiteral("VALEUR")),
                    c.GetAttribute(QStringLiteral("FORCE")).trimmed() == u"1" };
            else
                collecte(c, valeurs);
        }
    }

    // A value read as a Boolean: a number other than 0, or the word True.
    bool estVrai(const QString& valeur)
    {
        const QString v = valeur.trimmed();
        if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == u"-1") return true;
        // The conversion flag separates a real 0 from text that is no number: "1" gives true,
        // while "0", "" and "abc" give false.
        bool nombre = false;
        const double d = v.toDouble(&nombre);
        return nombre && d != 0;
    }

    // The first AADEFINITIVE value decides, whatever its CodeImprime. A result without one throws
    // instead of passing for provisional, since this answer decides whether entries get marked.
    bool definitive(const QList<ValeurResultat>& valeurs)
    {
        for (const ValeurResultat& v : valeurs)
            if (v.CodeRubrique == u"AADEFINITIVE") return estVrai(v.Valeur);
        throw vb::Erreur(
            5, QStringLiteral("Le résultat de la déclaration de TVA ne dit pas si elle est définitive"));
    }

    // The literal comes with its own quotes, so the queries append it without adding any.
    QString ref(const QString& reference)
    {
        return jetsql::sqlTexte(reference);
    }

    // Sets the final flag of the declaration's header, written with its data file (or kept from
    // the first one when it is only shown again, its DateTVA unchanged); its Code.
    long ecritEntete(DeclarationCourante& d, bool finale)
    {
        const long code = CodeDeclaration(d.ReferenceDeclaration);
        // Without a header there is no Code to attach the lines to; throwing here stops the
        // recording before anything is written.
        if (code == 0)
            throw vb::Erreur(3021,
                QStringLiteral("La déclaration de TVA %1 n'a pas d'en-tête").arg(d.ReferenceDeclaration));
        core::ExecuteSQL(QStringLiteral("UPDATE EnteteTVA SET Edition = ")
            + (finale ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(" WHERE Code = ")
            + QString::number(code));
        d.Definitive = finale;
        return code;
    }

    // Maps each rubrique to its type. The line feed between the two codes keeps pairs apart that
    // would otherwise join alike, such as "1" with "23" and "12" with "3"; ecritLignes builds its
    // keys the same way.
    QHash<QString, QString> typesRubriques()
    {
        QHash<QString, QString> types;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT CodeImprime, CodeRubrique, Type FROM EnteteRubrique"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            types.insert(vb::CStr(core::ValeurChamp(rs, 0)) + u'\n' + vb::CStr(core::ValeurChamp(rs, 1)),
                vb::CStr(core::ValeurChamp(rs, 2)));
        core::FermeRecordset(rs);
        return types;
    }

    // A date value of the result: the library writes "yyyy-mm-dd", possibly followed by a time,
    // which the date form keeps as its day; another text goes through the date form.
    QString valeurDate(const QString& valeur)
    {
        const QString jour = valeur.trimmed().left(10);
        const QDate d = QDate::fromString(jour, QStringLiteral("yyyy-MM-dd"));
        // "2024-03-31 00:00:00" yields "2024-03-31", whereas "31/03/2024" or an impossible day
        // such as "2024-02-30" fails the parse and is left to DateXML.
        return d.isValid() ? jour : DateXML(vb::Variant(valeur));
    }

    // Updates the lines the declaration already has and inserts the others. Stored lines that the
    // new result does not mention stay as they were.
    void ecritLignes(long code, const QList<ValeurResultat>& valeurs)
    {
        const QHash<QString, QString> types = typesRubriques();
        // The keys already stored are read once, which spares a lookup query for each value.
        QSet<QString> presentes;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT CodeImprime, CodeRubrique FROM LigneTVA WHERE CodeTVA = ")
                + QString::number(code),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            presentes.insert(vb::CStr(core::ValeurChamp(rs, 0)) + u'\n' + vb::CStr(core::ValeurChamp(rs, 1)));
        core::FermeRecordset(rs);

        const QString sqlCode = QString::number(code);
        for (const ValeurResultat& v : valeurs) {
            const QString cle = v.CodeImprime + u'\n' + v.CodeRubrique;
            // A rubrique missing from EnteteRubrique has an empty type here, so its value is
            // written as received.
            const QString valeur = types.value(cle) == u"D" ? valeurDate(v.Valeur) : v.Valeur;
            const QString force = v.Force ? QStringLiteral("True") : QStringLiteral("False");
            if (presentes.contains(cle)) {
                core::ExecuteSQL(QStringLiteral("UPDATE LigneTVA SET ValeurXML = ")
                    + jetsql::sqlTexte(valeur.left(255)) + QStringLiteral(", Force = ") + force
                    + QStringLiteral(" WHERE CodeTVA = ") + sqlCode + QStringLiteral(" AND CodeImprime = ")
                    + jetsql::sqlTexte(v.CodeImprime) + QStringLiteral(" AND CodeRubrique = ")
                    + jetsql::sqlTexte(v.CodeRubrique));
            } else {
                core::ExecuteSQL(QStringLiteral("INSERT INTO LigneTVA (CodeTVA, CodeImprime, CodeRubrique, "
                                                "ValeurXML, Force) VALUES (")
                    + sqlCode + u',' + jetsql::sqlTexte(v.CodeImprime.left(10)) + u','
                    + jetsql::sqlTexte(v.CodeRubrique.left(20)) + u',' + jetsql::sqlTexte(valeur.left(255))
                    + u',' + force + u')');
                // A rubrique repeated further on in the same result then takes the UPDATE branch
                // instead of being inserted twice.
                presentes.insert(cle);
            }
        }
    }

    // Frees both the entry headers and the register rows bearing the reference. It opens no
    // transaction itself: both callers run it inside theirs, so the two tables change together.
    void demarque(const QString& reference)
    {
        core::ExecuteSQL(
            QStringLiteral("UPDATE EcrEnt SET EcrEnt.DeclarationTVA = '' WHERE EcrEnt.DeclarationTVA = ")
            + ref(reference));
        core::ExecuteSQL(QStringLiteral("UPDATE TVAEncaissement SET TVAEncaissement.DeclarationTVA = '' "
                                        "WHERE TVAEncaissement.DeclarationTVA = ")
            + ref(reference));
    }

} // namespace

// Throws when the file is missing, too large, unreadable or has no root element. A well-formed
// file without any RUBRIQUE gives an empty list.
QList<ValeurResultat> LitResultatTVA(const QString& fichier)
{
    QFile f(fichier);
    if (!f.exists())
        throw vb::Erreur(vb::ErrFichierIntrouvable,
            QStringLiteral("Fichier résultat de TVA introuvable : %1").arg(fichier));
    if (f.size() > TailleMaxResultatTVA)
        throw vb::Erreur(vb::ErrMemoireInsuffisante,
            QStringLiteral("Fichier résultat de TVA trop volumineux : %1").arg(fichier));
    if (!f.open(QIODevice::ReadOnly))
        throw vb::Erreur(
            vb::ErrAccesFichier, QStringLiteral("Fichier résultat de TVA illisible : %1").arg(fichier));
    // Asking for one byte more than the limit reveals a file that grew after the size test above.
    QByteArray octets = f.read(TailleMaxResultatTVA + 1);
    if (octets.size() > TailleMaxResultatTVA)
        throw vb::Erreur(vb::ErrMemoireInsuffisante,
            QStringLiteral("Fichier résultat de TVA trop volumineux : %1").arg(fichier));
    // The library writes Windows-1252 bytes whatever its declaration names: the declaration goes.
    if (octets.startsWith("<?xml")) {
        const qsizetype fin = octets.indexOf("?>");
        // The 2 covers the closing mark itself: found at index 19, it makes 21 bytes go. Without a
        // closing mark the bytes reach the parser unchanged.
        if (fin >= 0) octets.remove(0, fin + 2);
    }
    qorxml::Document doc;
    doc.LoadXml(codepage::fromCp1252(octets));
    const qorxml::Element racine = doc.Root();
    if (racine.IsNothing())
        throw vb::Erreur(
            vb::ErrAppelIncorrect, QStringLiteral("Fichier résultat de TVA vide : %1").arg(fichier));
    QList<ValeurResultat> valeurs;
    collecte(racine, valeurs);
    return valeurs;
}

// Unlike EnregistreDeclaration, lets the reading errors through to the caller.
bool LitDeclarationDefinitive(const QString& fichier)
{
    return definitive(LitResultatTVA(fichier));
}

bool EnregistreDeclaration(DeclarationCourante& d, const QString& fichier, bool etaitDefinitive)
{
    QList<ValeurResultat> valeurs;
    bool finale = false;
    // Reading comes before any write, so a bad file is reported and leaves both the database and d
    // untouched.
    try {
        valeurs = LitResultatTVA(fichier);
        finale = definitive(valeurs);
    } catch (const vb::Erreur& e) {
        core::GereErreur(ContexteEnregistrementTVA, e.numero(), e.description());
        return false;
    }
    // ecritEntete changes the Definitive flag of what it is given. Working on a copy keeps d from
    // announcing a state that was not recorded when the writing fails.
    DeclarationCourante apres = d;
    const bool fait = EcritEnTransaction(ContexteEnregistrementTVA, [&] {
        const long code = ecritEntete(apres, finale);
        ecritLignes(code, valeurs);
        // Marks are set only when the declaration passes from provisional to final; one that was
        // already final keeps the marks it has.
        if (finale && !etaitDefinitive) MarqueDeclaration(apres.ReferenceDeclaration);
        return true;
    });
    if (fait) d = apres;
    return fait;
}

// The order counts: the last statement finds its entries through the register rows the second one
// has just marked. Suppose a payment line has register rows of 20 and 30 and only the 20 is among
// the movements: the 30 stays free for a later declaration. Null VAT dates are compared apart,
// because in SQL an equality with Null never holds.
void MarqueDeclaration(const QString& reference)
{
    const QString r = ref(reference);
    // The movements' numbers, by origin: "E" numbers are matched with Ecritures.Numero, "R"
    // numbers with the register's NumeroEcriture.
    const QString gardes = QStringLiteral("(SELECT Numero FROM MouvementsTVA WHERE Reference = ") + r
        + QStringLiteral(" AND Origine = '%1')");
    // The mark sits on the entry header, so one line taken marks its whole Piece.
    core::ExecuteSQL(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = ") + r
        + QStringLiteral(
            " WHERE DeclarationTVA = '' AND Piece IN (SELECT Piece FROM Ecritures WHERE Numero IN ")
        + gardes.arg(QStringLiteral("E")) + u')');
    // A payment line's other rows may fall due in a later period: only the rows taken are marked,
    // each known by its payment line, VAT date, account and amount. One statement: the register
    // rows of the payment lines taken, through the register's index, each checked against the
    // movements by the declaration's index (reference, origin, number).
    core::ExecuteSQL(QStringLiteral("UPDATE TVAEncaissement SET DeclarationTVA = ") + r
        + QStringLiteral(" WHERE DeclarationTVA = '' AND NumeroEcriture IN ")
        + gardes.arg(QStringLiteral("R"))
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM MouvementsTVA AS M WHERE M.Reference = ") + r
        + QStringLiteral(
            " AND M.Origine = 'R' AND M.Numero = TVAEncaissement.NumeroEcriture AND M.Compte = "
            "TVAEncaissement.Compte AND M.Montant = TVAEncaissement.Montant AND (M.DateTVA = "
            "TVAEncaissement.DateTVA OR (M.DateTVA IS NULL AND TVAEncaissement.DateTVA IS NULL)))"));
    // The entries the marked register rows come from.
    core::ExecuteSQL(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = ") + r
        + QStringLiteral(
            " WHERE DeclarationTVA = '' AND Piece IN (SELECT Ecritures.Piece FROM Ecritures WHERE "
            "Ecritures.Numero IN (SELECT NumeroEcriture FROM TVAEncaissement WHERE DeclarationTVA = ")
        + r + QStringLiteral("))"));
}

bool DemarqueDeclaration(const QString& reference)
{
    // An empty reference would select every row that is still free.
    if (reference.isEmpty()) return false;
    return EcritEnTransaction(ContexteEnregistrementTVA, [&] {
        demarque(reference);
        return true;
    });
}

bool SupprimeDeclaration(const QString& reference)
{
    // Read before the deletions, since LigneTVA knows its declaration only by this Code, which
    // disappears with the header.
    const long code = CodeDeclaration(reference);
    const bool fait = EcritEnTransaction(ContexteEnregistrementTVA, [&] {
        core::ExecuteSQL(QStringLiteral("DELETE * FROM EnteteTVA WHERE Reference=") + ref(reference));
        core::ExecuteSQL(QStringLiteral("DELETE * FROM LigneTVA WHERE CodeTVA=") + QString::number(code));
        core::ExecuteSQL(QStringLiteral("DELETE * FROM MouvementsTVA WHERE Reference=") + ref(reference));
        demarque(reference);
        return true;
    });
    // Logged only once the deletion has succeeded.
    if (fait) core::EcritJournal(QStringLiteral("Suppression de la déclaration de TVA ") + reference);
    return fait;
}

// Rebuilds a result file from the stored lines and returns its path. A reference without lines
// still gives a file, with no RUBRIQUE in it.
QString EcritResultatReedition(const QString& reference)
{
    qorxml::Document doc;
    qorxml::Element rubriques
        = doc.CreateRoot(QStringLiteral("RESULTATTVA")).AppendChild(QStringLiteral("RUBRIQUES"));
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral(
            "SELECT LigneTVA.* FROM LigneTVA, EnteteTVA WHERE EnteteTVA.Code = LigneTVA.CodeTVA AND "
            "EnteteTVA.Reference=")
            + ref(reference) + QStringLiteral(" ORDER BY CODEIMPRIME"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        qorxml::Element e = rubriques.AppendChild(QStringLiteral("RUBRIQUE"));
        e.SetAttribute(
            QStringLiteral("CODEIMPRIME"), vb::CStr(core::ValeurChamp(rs, QStringLiteral("CodeImprime"))));
        e.SetAttribute(
            QStringLiteral("CODERUBRIQUE"), vb::CStr(core::ValeurChamp(rs, QStringLiteral("CodeRubrique"))));
        const vb::Variant valeur = core::ValeurChamp(rs, QStringLiteral("ValeurXML"));
        e.SetAttribute(QStringLiteral("VALEUR"), core::EstVide(valeur) ? QString() : vb::CStr(valeur));
        // Written as "1" or "0", the form collecte tests, so the flag survives being read back.
        e.SetAttribute(QStringLiteral("FORCE"),
            vb::CBool(core::ValeurChamp(rs, QStringLiteral("Force"))) ? QStringLiteral("1")
                                                                      : QStringLiteral("0"));
    }
    core::FermeRecordset(rs);
    const QString fichier = FichierEchangeTVA();
    doc.Save(fichier);
    return fichier;
}

} // namespace vat
