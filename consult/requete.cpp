/*
 * Writes the SQL text of the consultation and of its sort; nothing here runs a query.
 * ConstruitRequete leads: it has the WHERE clause written, which also puts the typed dates in
 * order, then compares those dates with the start of fiscal year N to choose the branches, and
 * finally picks the sort. Both branches name their tables Ecr and Ent, and the column, condition
 * and sort texts rely on these two aliases. ClauseTriEntete and EstUnion serve a query that is
 * already built. The open company and the workstation are read through ExercicesOuverts and
 * TableTemporaire, the rest comes in as arguments.
 */
#include "consult/requete.h"

#include "core/etat.h"
#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/operations.h"

namespace consult {

namespace {

    // An empty text in the SQL text.
    const QString Vide = QStringLiteral("\"\"");

    // The debit and credit of a line: the amount on the line's side, Signe x Montant, so that an
    // older row stored with Signe -1 reads as the books count it; any Sens but 1 is a credit.
    QString debit(const QString& montant = QStringLiteral("Montant"))
    {
        return QStringLiteral("iif (Ecr.Sens=1,") + core::SqlMontantDeSonCote(QStringLiteral("Ecr"), montant) + QStringLiteral(",0)");
    }
    QString credit(const QString& montant = QStringLiteral("Montant"))
    {
        return QStringLiteral("iif (Ecr.Sens=1,0,") + core::SqlMontantDeSonCote(QStringLiteral("Ecr"), montant) + u')';
    }

    // The balance is written with the line's own amounts: EcrEnt, joined, has columns Debit and
    // Credit of its own (the voucher's totals), which "[Debit] - [Credit]" would read.
    QString colonnes()
    {
        const QString devise = QStringLiteral("DevMontant");
        // There is no comma after Ent.Devise because ExpressionInfo begins with its own. The text
        // ends with a space, so that INTO or FROM can follow directly.
        return debit() + QStringLiteral(" as Debit, ") + credit() + QStringLiteral(" as Credit, ")
            + QStringLiteral(" (") + debit() + QStringLiteral(" - ") + credit() + QStringLiteral(") as Solde, ")
            + debit(devise) + QStringLiteral(" as DevDeb, ") + credit(devise) + QStringLiteral(" as DevCre, ")
            + QStringLiteral("Ent.Devise ") + ExpressionInfo();
    }

    // A blank text gives an empty Variant, which avant and ConstruitRequete take as no bound on
    // that side.
    vb::Variant date(const QString& texte)
    {
        return texte.trimmed().isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(texte.trimmed()));
    }

    // False as soon as one date is empty, so a false answer does not mean that `a` is on or after
    // `b`. Callers that negate it count on this: a period without end is not before year N.
    bool avant(const vb::Variant& a, const vb::Variant& b)
    {
        return !a.isEmpty() && !b.isEmpty() && vb::CDate(a).serie < vb::CDate(b).serie;
    }

    // The columns of the sort for a code already trimmed and in capitals. Any code but J, D and R
    // sorts by account, and ConstruitRequete repeats that rule in parCompte: a new code has to be
    // added in both places.
    QString colonnesTri(const QString& code, bool avecArchives)
    {
        if (code == u"J")
            return avecArchives ? QStringLiteral(" Ecr.journal, Ecr.numero ")
                               : QStringLiteral(" ecr.Journal, Ecr.date, Ecr.piece, Ecr.numero");
        if (code == u"D") return QStringLiteral(" Ecr.Date, Ecr.numero ");
        if (code == u"R")
            return avecArchives ? QStringLiteral(" Ecr.Reference, Ecr.numero ")
                               : QStringLiteral(" Ecr.Reference, Ecr.date, Ecr.numero ");
        return avecArchives ? QStringLiteral(" Ecr.Compte, Ecr.numero ")
                           : QStringLiteral(" Ecr.Compte, Ecr.date, Ecr.reference, Ecr.numero");
    }

} // namespace

Exercices ExercicesOuverts()
{
    return { core::dossier().DateDebutN, core::dossier().NbDecimalesDossier };
}

QString MotifCritere(const QString& texte)
{
    // The text is cut at the wildcards and each piece between them goes through motifLitteral
    // alone. "FA*12?" becomes the literal FA, "*", the literal 12, "?" and an empty last piece.
    // Passing the whole text at once would treat the user's wildcards as ordinary characters.
    QString motif, morceau;
    for (const QChar c : texte) {
        if (c == u'*' || c == u'?') {
            motif += jetsql::motifLitteral(morceau) + c;
            morceau.clear();
        } else {
            morceau += c;
        }
    }
    return motif + jetsql::motifLitteral(morceau);
}

namespace {

    // `colonneDate` is the date column as the period's condition names it.
    QString conditions(Criteres& c, const Exercices& e, const std::optional<QString>& compteForce,
        const QString& colonneDate)
    {
        QString condition;
        core::ChampPeriode debut { c.dateDebut, QStringLiteral("JMA") };
        core::ChampPeriode fin { c.dateFin, QStringLiteral("JMA") };
        const QString dates = core::FiltreDate(&debut, &fin, QStringLiteral("Ecr"), colonneDate);
        // The fields are written back because FiltreDate may have changed them. ConstruitRequete
        // reads the dates from `c` afterwards, and a second call with the same criteria starts
        // from dates already in order.
        c.dateDebut = debut.texte;
        c.dateFin = fin.texte;
        if (!dates.isEmpty()) condition += QStringLiteral(" AND ") + dates;

        // A forced account that is present but empty lifts the account condition altogether; it
        // does not fall back on the typed account.
        const QString compte = compteForce ? *compteForce : c.compte.trimmed();
        if (!compte.isEmpty())
            condition += QStringLiteral(" AND Ecr.Compte =") + jetsql::sqlTexte(compte) + u' ';
        if (!c.journal.trimmed().isEmpty())
            condition += QStringLiteral(" AND Ecr.Journal =") + jetsql::sqlTexte(c.journal.trimmed()) + u' ';
        // Not trimmed, unlike the other criteria: spaces typed in a reference belong to the
        // pattern.
        if (!c.reference.isEmpty())
            condition
                += QStringLiteral(" AND Ecr.Reference Like ") + jetsql::sqlTexte(MotifCritere(c.reference));

        const QString code = c.carLett.trimmed();
        // Without "lettree" only lines with an empty CarLett are kept, whatever nonLettree and the
        // code say. With "lettree" alone, the code or else any non-empty CarLett is asked. With
        // both, no condition is written unless there is a code, which then keeps its matches and
        // the unlettered lines.
        if (!c.lettree) {
            condition += QStringLiteral(" AND Ecr.CarLett = ") + Vide + u' ';
        } else if (!c.nonLettree) {
            if (code.isEmpty())
                condition += QStringLiteral(" AND Ecr.CarLett <>") + Vide + u' ';
            else
                condition += QStringLiteral(" AND Ecr.CarLett Like ") + jetsql::sqlTexte(MotifCritere(code));
        } else if (!code.isEmpty()) {
            condition += QStringLiteral(" AND (Ecr.CarLett Like ") + jetsql::sqlTexte(MotifCritere(code))
                + QStringLiteral(" or  Ecr.CarLett = ") + Vide + QStringLiteral(") ");
        }

        // An amount of 100 with a tolerance of 5 asks Montant between 95 and 105; no tolerance
        // gives two equal bounds. The stored Montant is compared, not the debit or credit, so
        // lines of both sides can match.
        const vb::Currency montant = vb::Currency::fromDouble(core::ValDecimale(vb::Variant(c.montant)));
        if (montant.raw() != 0) {
            const double m = montant.toDouble();
            const double t = vb::Currency::fromDouble(core::ValDecimale(vb::Variant(c.tolerance))).toDouble();
            double bas = core::Arrondi(m - t, e.decimales);
            double haut = core::Arrondi(m + t, e.decimales);
            // A negative tolerance would put the lower bound above the upper one and select
            // nothing.
            if (haut < bas) std::swap(bas, haut);
            condition += QStringLiteral(" AND Ecr.Montant >= ") + jetsql::sqlNombre(bas)
                + QStringLiteral(" AND Ecr.Montant<= ") + jetsql::sqlNombre(haut) + u' ';
        }
        // Each condition was added with " AND " in front. mid(4) drops the first " AND" and keeps
        // its space, so the order in which conditions are added does not matter.
        return condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition.mid(4);
    }

} // namespace

QString ClauseWhere(Criteres& c, const Exercices& e, const std::optional<QString>& compteForce)
{
    return conditions(c, e, compteForce, QStringLiteral("Date"));
}

QString ExpressionInfo()
{
    // One letter, or an empty text, for each test, joined in a fixed order: a line with FlAna set
    // and a non-empty Note reads "AN". T can come from FlEnc or from a row of TVAEncaissement for
    // the line's number. FlEch gives E for -1 and G for 1.
    return QStringLiteral(", (IIF(FlAna, 'A','') + IIF(CarRap <>'', 'B','') + IIF(FlEch=-1, 'E','') "
                          "+ IIF(FlEch=1, 'G','') + IIF(CarLett<>'', 'L','') + IIF(Ecr.FlReport<>0, 'R','') "
                          "+ IIF(FlEnc, 'T','')  + IIF((SELECT COUNT(NumeroEcriture) FROM TVAEncaissement "
                          "WHERE NumeroEcriture = Ecr.Numero) >0 , 'T', '')+ IIF(Note<>'', 'N','') "
                          "+ IIF(Ent.Etat=0, 'S','') + IIF(Ent.OrigineCreation='Transfert comptable' , 'C','') ) AS Info ");
}

QString TableTemporaire()
{
    return QStringLiteral("TempoConsult") + core::programme().NumPoste;
}

Requete ConstruitRequete(Criteres& c, const Exercices& e, const QList<QString>& supplements, const QString& codeTri,
    const std::optional<QString>& compteForce, bool versTable)
{
    Requete r;
    // Has to come before the two dates are read: it exchanges them in `c` when they are the wrong
    // way round.
    const QString where = ClauseWhere(c, e, compteForce);
    const vb::Variant debut = date(c.dateDebut);
    const vb::Variant fin = date(c.dateFin);
    // With N starting on 01/01/2024, a period from 01/06/2023 to 30/06/2024 takes both branches,
    // one within 2023 the archives alone, one starting on 01/01/2024 the open years alone. A
    // missing end keeps the open years, a missing start or an unknown debutN adds the archives.
    r.courante = !avant(fin, e.debutN);
    r.archive = debut.isEmpty() || e.debutN.isEmpty() || avant(debut, e.debutN);
    // Keeps the text from being empty, should the dates still lie the wrong way round across the
    // start of N.
    if (!r.courante && !r.archive) r.courante = true;

    if (r.courante) {
        r.texte = QStringLiteral("SELECT Ecr.*, ") + colonnes()
            + (versTable ? QStringLiteral("INTO ") + TableTemporaire() : QString())
            + QStringLiteral(" FROM Ecritures As Ecr INNER JOIN EcrEnt As Ent ON Ecr.Piece = Ent.Piece ") + where;
    }
    if (r.archive) {
        if (r.courante) r.texte += QStringLiteral(" UNION ALL ");
        r.texte += QStringLiteral("SELECT Ecr.*, ");
        // UNION pairs columns by position, not by name, so these empty columns have to stand right
        // after Ecr.* and before the computed ones.
        for (const QString& champ : supplements.mid(0, SupplementsMax))
            r.texte += QStringLiteral("'' AS ") + core::AjouteCrochets(champ) + QStringLiteral(", ");
        r.texte += colonnes() + QStringLiteral(" FROM Hecritures As Ecr INNER JOIN HEcrEnt As Ent ON Ecr.Piece = Ent.Piece ")
            + where;
    }
    r.codeTri = codeTri;
    r.clauseTri = QStringLiteral("Order by ") + colonnesTri(codeTri.trimmed().toUpper(), r.unionAvecArchives());
    r.texteGrille = r.texte;
    // One account over both years in the account order (account, number): each part is read in
    // its index on (account, number) and the two merged as read, so that the first page costs a
    // page and not the sort of every line. The period then filters the lines read, written so that
    // the engine does not prefer the index on (account, date), whose order would need that sort.
    const QString code = codeTri.trimmed().toUpper();
    const bool parCompte = code != u"J" && code != u"D" && code != u"R";
    const bool unCompte = compteForce ? !compteForce->isEmpty() : !c.compte.trimmed().isEmpty();
    if (r.unionAvecArchives() && parCompte && unCompte && !where.isEmpty()) {
        // The same criteria give the same text but for the date column, written as an expression.
        // Both branches carry `where`, so the replacement changes both, and texteGrille selects
        // the same lines as texte.
        const QString filtre = conditions(c, e, compteForce, QStringLiteral("Date+0"));
        r.texteGrille.replace(where, filtre);
    }
    return r;
}

std::optional<QString> ClauseTriEntete(const QString& identifiant, const QString& champ, bool croissant, bool avecArchives)
{
    const QString id = identifiant.trimmed().toUpper();
    // Ascending is the SQL default and needs no word.
    const QString d = croissant ? QString() : QStringLiteral(" DESC");
    if (id == u"SOLDE" || id == u"SOLDECUM" || id == u"INFO") return std::nullopt;
    QString col;
    if (id == u"JOURNAL")
        col = avecArchives ? QString(QStringLiteral(" Ecr.journal ") + d) : QString(QStringLiteral(" Ecr.Journal, Ecr.date, Ecr.piece") + d);
    else if (id == u"COMPTE")
        col = avecArchives ? QString(QStringLiteral(" Ecr.Compte ") + d) : QString(QStringLiteral(" Ecr.Compte ") + d + QStringLiteral(" ,Ecr.date"));
    else if (id == u"REF")
        col = avecArchives ? QString(QStringLiteral(" Ecr.Reference ") + d) : QString(QStringLiteral(" Ecr.reference ") + d + QStringLiteral(",Ecr.date"));
    // The amount columns sort on the values shown (older rows stored with Signe -1 too); without
    // union by their expressions, since EcrEnt's own Debit and Credit columns share the names.
    else if (id == u"DEBIT") col = (avecArchives ? QStringLiteral(" Debit ") : u' ' + debit() + u' ') + d;
    else if (id == u"CREDIT") col = (avecArchives ? QStringLiteral(" Credit ") : u' ' + credit() + u' ') + d;
    else if (id == u"DEVDEB")
        col = (avecArchives ? QStringLiteral(" DevDeb ") : u' ' + debit(QStringLiteral("DevMontant")) + u' ') + d;
    else if (id == u"DEVCRE")
        col = (avecArchives ? QStringLiteral(" DevCre ") : u' ' + credit(QStringLiteral("DevMontant")) + u' ') + d;
    else if (id == u"DEVISE") col = QStringLiteral(" Devise ") + d;
    else col = QStringLiteral(" Ecr.") + champ + d;
    return QStringLiteral(" Order by ") + col;
}

bool EstUnion(const QString& requete)
{
    return requete.toUpper().contains(QStringLiteral("UNION"));
}

} // namespace consult
