/*
 * Compares the totals stored in accounts, journals, voucher headers and entry lines, and rebuilds
 * those totals from the lines on request. ControleComptabilite only reads aggregates, apart from
 * the date it records when everything balances. ReorganiseCumuls reserves the company, looks for
 * faulty lines, then in one transaction sums the lines in a Reconstruction, creates missing
 * accounts and journals and writes the totals that differ. Both fill the same RangsControle rows,
 * amounts being integers in ten-thousandths so that sums and comparisons are exact.
 */
#include "consult/controle.h"

#include "company/reservations.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "server/objetenregistrement.h"
#include "session/societe.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <optional>

namespace consult {

namespace {

    // Shared start of the imbalance message; each caller appends its own last section, which
    // brings its own "@".
    const QString kDesequilibre = QStringLiteral("!##Zavovuzuziro déséquilibrée sur les cumuls.@")
        + QStringLiteral("@Vous devez faire appel à votre dernière SAUVEGARDE");

    dao::Database& base()
    {
        return core::base().DbDossier;
    }

    // Null and Empty count as zero because Sum over no rows gives Null. An amount of 12.34 comes
    // back as 123400.
    std::int64_t brut(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty()) return 0;
        return vb::CCur(v).raw();
    }

    void montre(bool sansMessage, const QString& texte, const QString& titre)
    {
        if (!sansMessage) core::MsgBoite(texte, titre);
    }

    // One row of aggregates, each column in ten-thousandths.
    QList<std::int64_t> sommes(const QString& sql, int colonnes)
    {
        // Filled with zeros first, so that the list has `colonnes` entries even without a row;
        // callers index it without checking its size.
        QList<std::int64_t> l(colonnes, 0);
        dao::Recordset rs = base().OpenRecordset(sql, dao::dbOpenSnapshot);
        if (!rs.Eof())
            for (int i = 0; i < colonnes; ++i)
                l[i] = brut(rs(i).Value());
        rs.Close();
        return l;
    }

    int pourcentage(qint64 compteur, qint64 total)
    {
        // A zero total gives 100 instead of a division by zero, and the cap holds when more steps
        // are counted than were estimated.
        if (total <= 0) return 100;
        return static_cast<int>(std::min<qint64>(100, compteur * 100 / total));
    }

} // namespace

// Rounds a ten-thousandths amount to `decimales` places, halves towards plus infinity. With 2
// decimals the factor is 100: 12350 (1.2350) gives n = 12400 and stays 12400, while -12350 gives n
// = -12300 and so -12300. From 4 decimals on there is nothing to round.
std::int64_t ArrondiBrut(std::int64_t brut, int decimales)
{
    if (decimales >= 4) return brut;
    std::int64_t facteur = 1;
    for (int i = decimales; i < 4; ++i)
        facteur *= 10;
    // floor((brut + facteur / 2) / facteur), halves going up as Arrondi does.
    const std::int64_t n = brut + facteur / 2;
    std::int64_t q = n / facteur;
    // C++ division truncates towards zero, so a negative inexact quotient must go down by one to
    // be a floor: -12351 gives n = -12301, q = -123, then -124, hence -12400.
    if (n % facteur != 0 && n < 0) --q;
    return q * facteur;
}

// Each side is rounded before the comparison, so residues below the company's precision don't
// count: with 2 decimals, 1000049 and 1000000 both give 1000000 and balance.
bool Equilibre(const Totaux& t, int decimales)
{
    return ArrondiBrut(t.debit, decimales) == ArrondiBrut(t.credit, decimales);
}

// Fills the rows one aggregate query at a time and can be stopped after each. A stop returns the
// rows filled so far, without a verdict and without touching the recorded control date.
ResultatControle ControleComptabilite(SuiviControle* suivi, bool sansMessage)
{
    ResultatControle r;
    RangsControle& rg = r.rangs;
    // Shows the rows, then tells whether the user asked to stop. Without a `suivi` nothing is
    // shown and the run cannot be stopped.
    const auto avance = [&](int p) {
        if (suivi) suivi->affiche(rg, p);
        return suivi && suivi->arretDemande();
    };
    if (avance(1)) return r;

    const QList<std::int64_t> c
        = sommes(QStringLiteral("SELECT Sum(DebitP2), Sum(CreditP2), Sum(DebitP1), Sum(CreditP1), "
                                "Sum(DebitN) + Sum(DebitN1), Sum(CreditN) + Sum(CreditN1) FROM PlanCP"),
            6);
    rg[RangSoldesN2] = { c[0], c[1] };
    rg[RangSoldesN1] = { c[2], c[3] };
    rg[RangComptes] = { c[4], c[5] };
    if (avance(5)) return r;

    const QList<std::int64_t> j = sommes(
        QStringLiteral("SELECT Sum(TotDebN) + Sum(TotDebN1), Sum(TotCredN) + Sum(TotCredN1) FROM Journaux"),
        2);
    rg[RangJournaux] = { j[0], j[1] };
    if (avance(10)) return r;

    // Each line rounded as the rebuild counts it in the totals it is compared with.
    const int decimales = core::dossier().NbDecimalesDossier;
    const QList<std::int64_t> l = sommes(
        QStringLiteral("SELECT Sum(%1), Sum(%2) FROM Ecritures")
            .arg(core::SqlDebitArrondi(QString(), decimales), core::SqlCreditArrondi(QString(), decimales)),
        2);
    rg[RangEcritures] = { l[0], l[1] };
    if (avance(20)) return r;

    // The headers, validated or not; what rows 2 to 4 hold beyond them is left.
    const QList<std::int64_t> e
        = sommes(QStringLiteral("SELECT Sum(IIf(Etat = %1, Debit, 0)), Sum(IIf(Etat = %1, Credit, 0)), "
                                "Sum(IIf(Etat = %1, 0, Debit)), Sum(IIf(Etat = %1, 0, Credit)) FROM EcrEnt")
                     .arg(entry::EtatValide),
            4);
    rg[RangValide] = { e[0], e[1] };
    rg[RangBrouillard] = { e[2], e[3] };
    // The validated and draft header totals are taken off the three rows. Accounts at 1500 against
    // headers of 1000 validated and 500 draft leave 0. This must follow the header query and
    // precede the balance test, which works on what remains.
    for (int i : { RangComptes, RangJournaux, RangEcritures }) {
        rg[i].debit -= e[0] + e[2];
        rg[i].credit -= e[1] + e[3];
    }
    if (avance(100)) return r;

    // Compares the remaining debit with the remaining credit of each row. The first row that
    // differs, in the order accounts, journals, lines, is the one reported.
    for (int i : { RangComptes, RangJournaux, RangEcritures })
        if (!Equilibre(rg[i], decimales)) {
            r.rangDesequilibre = i;
            break;
        }
    if (r.rangDesequilibre >= 0) {
        r.fin = FinControle::Desequilibree;
        montre(sansMessage, kDesequilibre + QStringLiteral("@ou bien REORGANISER l'ensemble de vos données!"),
            QStringLiteral("Contrôle"));
        return r;
    }
    // Taken once, so that the date stored in DefSte and the one returned are the same. It is
    // written only after a balanced control; with no row in DefSte the control still ends
    // balanced, but no date is kept.
    const vb::Variant maintenant(vb::Now());
    dao::Recordset ste = base().OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
    if (!ste.Eof()) {
        ste.Edit();
        ste(QStringLiteral("ctrlsoldes")) = maintenant;
        ste.Update();
        r.dateControle = maintenant;
    }
    ste.Close();
    r.fin = FinControle::Equilibree;
    return r;
}

// Reads back the date that ControleComptabilite stores; the result stays an empty variant when
// DefSte has no row.
vb::Variant DernierControle()
{
    dao::Recordset ste = base().OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
    vb::Variant v;
    if (!ste.Eof()) v = core::ValeurChamp(ste, QStringLiteral("ctrlsoldes"));
    ste.Close();
    return v;
}

// Only a finished or interrupted run has a text; the other two outcomes give an empty string. With
// 3 lines deleted, " (3 lignes sans pièce supprimées)" follows the finished text, and 1 takes the
// singular.
QString ResultatReorg::libelle() const
{
    switch (fin) {
    case FinReorg::Terminee:
        if (lignesSansPiece == 0) return TexteTermine;
        return TexteTermine
            + (lignesSansPiece == 1
                    ? QStringLiteral(" (1 ligne sans pièce supprimée)")
                    : QStringLiteral(" (%1 lignes sans pièce supprimées)").arg(lignesSansPiece));
    case FinReorg::Interrompue:
        return TexteInterrompu;
    case FinReorg::Desequilibree:
    case FinReorg::Refusee:
        break;
    }
    return {};
}

namespace {

    // The totals of an account or a journal: index 0 year N, 1 year N+1.
    using CumulsAnnee = std::array<Totaux, 2>;

    // Totals recomputed from the lines, held in memory between the summing and the writing.
    // sommeParPiece and sommeParCode fill it; ajouteManquants and ecritCumuls only read it.
    struct Reconstruction
    {
        QHash<long, Totaux> pieces;
        QHash<QString, CumulsAnnee> comptes; // key: the number in upper case
        QHash<QString, CumulsAnnee> journaux;
        // Holds only codes the account table lacks, so its entries are exactly the accounts to
        // create. The original spelling is kept because the key is in upper case.
        QHash<QString, QString> nomsComptes; // key -> number as the lines write it
        QHash<QString, QString> nomsJournaux;
    };

    // Table rows and entry lines must both go through this key, otherwise "401a" and " 401A" would
    // be taken for two codes and an existing account would look missing.
    QString cle(const QString& code)
    {
        return code.trimmed().toUpper();
    }

    // The key of the table's rows, in upper case.
    QSet<QString> cles(const QString& sql)
    {
        QSet<QString> s;
        dao::Recordset rs = base().OpenRecordset(sql, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            s.insert(cle(vb::CStr(core::ValeurChamp(rs, 0))));
            rs.MoveNext();
        }
        rs.Close();
        return s;
    }

    // `quoi` is inserted right after the voucher number, so it brings its own leading space and
    // its closing "@". A missing reference shows as nothing between the quotes.
    QString texteDefaut(const vb::Variant& reference, long piece, const QString& quoi)
    {
        return QStringLiteral("!#L'écriture référence '")
            + (core::EstVide(reference) ? QString() : vb::CStr(reference)) + QStringLiteral("' de la pièce ")
            + QString::number(piece) + quoi
            + QStringLiteral("Vous devez modifier cette écriture si elle est modifiable.")
            + QStringLiteral("Sinon vous devrez IMPERATIVEMENT restaurer votre dernière sauvegarde.");
    }

    // Returns true without writing when the account can already be read; otherwise creates it
    // under a placeholder name. False means that the save was refused, which ajouteManquants turns
    // into an error.
    bool ajouteCompte(const QString& numero)
    {
        server::ClsCompte c;
        c.SetMessage(false);
        if (c.Init(numero, server::ModeLecture)) return true;
        c.Init(numero, server::ModeCreation);
        c.setNom(QStringLiteral("Nom à définir"));
        return c.Maj() != server::MajRefusee;
    }

    bool ajouteJournal(const QString& code)
    {
        server::ClsJournal j;
        j.SetMessage(false);
        if (j.Init(code, server::ModeLecture)) return true;
        j.Init(code, server::ModeCreation);
        j.setNom(QStringLiteral("Nom à définir"));
        return j.Maj() != server::MajRefusee;
    }

    // Gives every row of `table` the totals of `cumuls` (0 for a row without any), writing only
    // the rows that change, each through one prepared statement, its values as parameters.
    template <typename Cle, typename Valeur>
    void ecritTotaux(const QString& table, const QString& champCle, const QString& typeCle,
        const QStringList& champs, const QHash<Cle, Valeur>& cumuls, Cle (*cleDe)(const vb::Variant&),
        QList<std::int64_t> (*valeurs)(const Valeur&), const std::function<void()>& pas)
    {
        // Changes are gathered first and the recordset closed before any update, so the table is
        // not modified while it is being read.
        QList<QPair<vb::Variant, QList<std::int64_t>>> changes;
        {
            dao::Recordset rs = base().OpenRecordset(
                QStringLiteral("SELECT %1, %2 FROM %3").arg(champCle, champs.join(u", "), table),
                dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                const vb::Variant cleLigne = rs(0).Value();
                // The row's key is normalised by `cleDe` for the lookup only; the change keeps the
                // key as stored, which is what the update's WHERE compares.
                const auto it = cumuls.constFind(cleDe(cleLigne));
                QList<std::int64_t> v
                    = it == cumuls.constEnd() ? QList<std::int64_t>(champs.size(), 0) : valeurs(*it);
                bool change = false;
                for (int i = 0; i < champs.size() && !change; ++i) {
                    const vb::Variant actuel = rs(i + 1).Value();
                    // A Null total is treated as a change even when the rebuilt value is 0, since
                    // `brut` alone would see them as equal and leave the Null in place.
                    change = actuel.isNull() || actuel.isEmpty() || brut(actuel) != v[i];
                }
                if (change) changes.append({ cleLigne, std::move(v) });
                rs.MoveNext();
            }
            rs.Close();
        }
        if (changes.isEmpty()) return;
        QStringList declarations { QStringLiteral("pCle ") + typeCle }, affectations;
        // Parameters are numbered by field position. For EcrEnt this gives "PARAMETERS pCle Long,
        // p0 Currency, p1 Currency; UPDATE EcrEnt SET Debit = p0, Credit = p1 WHERE Piece = pCle".
        for (int i = 0; i < champs.size(); ++i) {
            declarations << QStringLiteral("p%1 Currency").arg(i);
            affectations << QStringLiteral("%1 = p%2").arg(champs[i]).arg(i);
        }
        dao::QueryDef q = base().CreateQueryDef(QString(),
            QStringLiteral("PARAMETERS %1; UPDATE %2 SET %3 WHERE %4 = pCle")
                .arg(declarations.join(u", "), table, affectations.join(u", "), champCle));
        for (const auto& [cleLigne, v] : std::as_const(changes)) {
            q.setParameter(QStringLiteral("pCle"), cleLigne);
            for (int i = 0; i < champs.size(); ++i)
                q.setParameter(QStringLiteral("p%1").arg(i), vb::Variant(vb::Currency::fromRaw(v[i])));
            // With dbFailOnError a row that cannot be updated raises an error, which makes
            // ReorganiseCumuls cancel the whole transaction instead of leaving some totals old.
            q.Execute(dao::dbFailOnError);
            pas();
        }
        q.Close();
    }

    QString cleTexte(const vb::Variant& v)
    {
        return cle(core::EstVide(v) ? QString() : vb::CStr(v));
    }
    long clePiece(const vb::Variant& v)
    {
        return core::EstVide(v) ? 0 : vb::CLng(v);
    }
    QList<std::int64_t> valeursAnnees(const CumulsAnnee& c)
    {
        // The order must match the field lists in ecritCumuls, as values and fields are paired by
        // position only: debit and credit of N, then of N+1.
        return { c[0].debit, c[0].credit, c[1].debit, c[1].credit };
    }
    QList<std::int64_t> valeursPiece(const Totaux& t)
    {
        return { t.debit, t.credit };
    }

    // True when the control option is already registered (the window registers it when it opens):
    // then the run leaves it registered.
    bool optionDejaTenue()
    {
        const QString cleOption = QStringLiteral("X ") + QString::number(OptionControle);
        for (const QString& e : company::registre().entrees())
            if (company::DecodeTache(e).Tache == cleOption) return true;
        return false;
    }

    // The subquery refers to the outer table by its name, so a query using this condition must
    // read Ecritures without an alias.
    const QString kAvecEntete
        = QStringLiteral("EXISTS (SELECT EcrEnt.Piece FROM EcrEnt WHERE EcrEnt.Piece = Ecritures.Piece)");

    // A line the totals cannot be rebuilt over.
    struct Defaut
    {
        enum Genre { PieceAbsente, SansCompte, SansJournal };
        long piece = 0;
        QString ligne;
        vb::Variant reference;
        Genre genre = PieceAbsente;
    };

    // The first faulty line in voucher and line order, if any.
    std::optional<Defaut> premierDefaut()
    {
        // Lines of voucher 0 without a header are not faults here, as ReorganiseCumuls deletes
        // them. A missing account matters only on a non-zero amount, a missing journal on any
        // line. The last two conditions require a header, so a line without one is reported for
        // that alone.
        const std::pair<Defaut::Genre, QString> conditions[] = {
            { Defaut::PieceAbsente, QStringLiteral("Ecritures.Piece <> 0 AND NOT ") + kAvecEntete },
            { Defaut::SansCompte,
                QStringLiteral("(Ecritures.Compte Is Null OR Trim(Ecritures.Compte) = '') AND "
                               "Ecritures.Montant <> 0 AND ")
                    + kAvecEntete },
            { Defaut::SansJournal,
                QStringLiteral("(Ecritures.Journal Is Null OR Trim(Ecritures.Journal) = '') AND ")
                    + kAvecEntete },
        };
        std::optional<Defaut> premier;
        for (const auto& [genre, condition] : conditions) {
            dao::Recordset rs = base().OpenRecordset(
                QStringLiteral("SELECT TOP 1 Piece, Ligne, Reference FROM Ecritures WHERE ") + condition
                    + QStringLiteral(" ORDER BY Piece, Ligne"),
                dao::dbOpenSnapshot);
            if (!rs.Eof()) {
                const long piece = clePiece(rs(0).Value());
                const QString ligne = cleTexte(rs(1).Value());
                // Each query gives the first line of its own kind; this keeps the earliest of
                // them. A missing account in voucher 12 and a missing journal in voucher 7 report
                // voucher 7. On the same line the earlier condition wins, the comparison being
                // strict.
                if (!premier || piece < premier->piece || (piece == premier->piece && ligne < premier->ligne))
                    premier = Defaut { piece, ligne, rs(2).Value(), genre };
            }
            rs.Close();
        }
        return premier;
    }

    // `r.defaut` is filled even in silent mode, so that the caller can still tell what stopped the
    // run.
    void signaleDefaut(ResultatReorg& r, const Defaut& d, bool sansMessage)
    {
        const QString titre = QStringLiteral("Arrêt de la procédure");
        switch (d.genre) {
        case Defaut::PieceAbsente:
            r.defaut = QStringLiteral("Donnée défectueuse : Pièce non existante.");
            montre(sansMessage,
                QStringLiteral("!#La Pièce ") + QString::number(d.piece)
                    + QStringLiteral(" n'existe plus, la base est endommagée.@")
                    + QStringLiteral("Vous devez IMPERATIVEMENT restaurer votre dernière sauvegarde."),
                titre);
            break;
        case Defaut::SansCompte:
            r.defaut = QStringLiteral("Donnée défectueuse : Compte non renseigné.");
            montre(sansMessage, texteDefaut(d.reference, d.piece, QStringLiteral(" n'a pas de compte.@")),
                titre);
            break;
        case Defaut::SansJournal:
            r.defaut = QStringLiteral("Donnée défectueuse : Journal non renseigné.");
            montre(sansMessage, texteDefaut(d.reference, d.piece, QStringLiteral(" n'a pas de journal.@")),
                titre);
            break;
        }
    }

    // Each header's voucher: validated or not.
    QHash<long, bool> piecesValidees()
    {
        // Besides sorting the vouchers into validated and draft, the size of this table feeds the
        // progress estimate of the writes.
        QHash<long, bool> valides;
        dao::Recordset rs
            = base().OpenRecordset(QStringLiteral("SELECT Piece, Etat FROM EcrEnt"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            valides.insert(
                clePiece(rs(0).Value()), core::ValNum(core::ValeurChamp(rs, 1)) == entry::EtatValide);
            rs.MoveNext();
        }
        rs.Close();
        return valides;
    }

    // The SQL of the lines' sums: each line counts for its amount rounded to the company's decimals,
    // in year N+1 from that year's first day on.
    struct SommesLignes
    {
        QString debit;
        QString credit;
        QString annee;
    };

    SommesLignes sommesLignes()
    {
        const int decimales = core::dossier().NbDecimalesDossier;
        const vb::Variant debutN1 = core::dossier().DateDebutN1;
        // The year expression gives 1 from the first day of N+1 and 0 before it. Without a start
        // date for N+1 it is the constant 0, so every line counts in year N.
        return { core::SqlDebitArrondi(QStringLiteral("Ecritures"), decimales),
            core::SqlCreditArrondi(QStringLiteral("Ecritures"), decimales),
            core::EstVide(debutN1)
                ? QStringLiteral("0")
                : QStringLiteral("IIf([Date] >= %1, 1, 0)").arg(jetsql::sqlDate(vb::CDate(debutN1))) };
    }

    // The sums of the lines by voucher, and the rows of the lines, the validated and the draft.
    void sommeParPiece(
        Reconstruction& rc, RangsControle& rg, const SommesLignes& s, const QHash<long, bool>& valides)
    {
        dao::Recordset rs = base().OpenRecordset(
            QStringLiteral("SELECT Piece, Sum(%1), Sum(%2) FROM Ecritures GROUP BY Piece")
                .arg(s.debit, s.credit),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const long piece = clePiece(rs(0).Value());
            const Totaux t { brut(rs(1).Value()), brut(rs(2).Value()) };
            rc.pieces.insert(piece, t);
            // Each voucher counts twice: in the row of all lines, and in either the validated or
            // the draft row. A voucher absent from `valides` reads as false and goes to the
            // drafts.
            for (int rang :
                { int(RangEcritures), valides.value(piece) ? int(RangValide) : int(RangBrouillard) }) {
                rg[rang].debit += t.debit;
                rg[rang].credit += t.credit;
            }
            rs.MoveNext();
        }
        rs.Close();
    }

    // The sums by code of `champ` (Compte or Journal) and year; the codes not in `connus` go to `noms`.
    void sommeParCode(const QString& champ, const SommesLignes& s, const QSet<QString>& connus,
        QHash<QString, CumulsAnnee>& cumuls, QHash<QString, QString>& noms)
    {
        dao::Recordset rs
            = base().OpenRecordset(QStringLiteral("SELECT %1, %2, Sum(%3), Sum(%4) FROM Ecritures "
                                                  "WHERE %1 Is Not Null AND Trim(%1) <> '' GROUP BY %1, %2")
                                       .arg(champ, s.annee, s.debit, s.credit),
                dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const QString code = vb::CStr(rs(0).Value()).trimmed();
            const QString k = cle(code);
            Totaux& t = cumuls[k][vb::CLng(rs(1).Value()) == 1 ? 1 : 0];
            // Added rather than assigned, because several groups of the query can share one key
            // once trimmed and put in upper case, such as "401" and " 401".
            t.debit += brut(rs(2).Value());
            t.credit += brut(rs(3).Value());
            if (!connus.contains(k)) noms.insert(k, code);
            rs.MoveNext();
        }
        rs.Close();
    }

    // The accounts and journals the lines name and the tables lack, created with a name to define.
    void ajouteManquants(const Reconstruction& rc, ResultatReorg& r)
    {
        // Must run after the sums, which find the missing codes, and before ecritCumuls, which
        // only updates existing rows: the totals of an account not yet created would be written
        // nowhere. A refusal throws, so that the caller cancels everything.
        for (const QString& numero : std::as_const(rc.nomsComptes)) {
            if (!ajouteCompte(numero)) throw vb::Erreur(3022, QStringLiteral("Compte ") + numero);
            ++r.comptesAjoutes;
        }
        for (const QString& code : std::as_const(rc.nomsJournaux)) {
            if (!ajouteJournal(code)) throw vb::Erreur(3022, QStringLiteral("Journal ") + code);
            ++r.journauxAjoutes;
        }
    }

    void ecritCumuls(const Reconstruction& rc, const std::function<void()>& pas)
    {
        ecritTotaux<QString, CumulsAnnee>(QStringLiteral("PlanCP"), QStringLiteral("Compte"),
            QStringLiteral("Text(255)"),
            { QStringLiteral("DebitN"), QStringLiteral("CreditN"), QStringLiteral("DebitN1"),
                QStringLiteral("CreditN1") },
            rc.comptes, &cleTexte, &valeursAnnees, pas);
        ecritTotaux<QString, CumulsAnnee>(QStringLiteral("Journaux"), QStringLiteral("Code"),
            QStringLiteral("Text(255)"),
            { QStringLiteral("TotDebN"), QStringLiteral("TotCredN"), QStringLiteral("TotDebN1"),
                QStringLiteral("TotCredN1") },
            rc.journaux, &cleTexte, &valeursAnnees, pas);
        ecritTotaux<long, Totaux>(QStringLiteral("EcrEnt"), QStringLiteral("Piece"), QStringLiteral("Long"),
            { QStringLiteral("Debit"), QStringLiteral("Credit") }, rc.pieces, &clePiece, &valeursPiece, pas);
    }

    // The lines of carry-forward vouchers take their account's VAT rate; a failure here is left
    // aside, as the rates are not totals.
    void reporteTauxTva()
    {
        // Only non-zero account rates are copied, so a line keeps its own rate when its account
        // has 0. The error is caught here because letting it out would cancel the totals already
        // written in the same transaction.
        try {
            base().Execute(QStringLiteral("UPDATE (Ecritures INNER JOIN PlanCp ON Ecritures.Compte = "
                                          "PlanCp.Compte) INNER JOIN EcrEnt ON "
                                          "Ecritures.Piece= EcrEnt.Piece SET Ecritures.TxTva = "
                                          "PlanCp.TxTva WHERE PlanCp.TxTva <> 0 AND "
                                          "EcrEnt.FlReport <>0"));
        } catch (const vb::Erreur&) {
        }
    }

} // namespace

ResultatReorg ReorganiseCumuls(SuiviControle* suivi, bool sansMessage)
{
    ResultatReorg r;
    // No other workstation in the company while its totals are rebuilt.
    const bool dejaTenue = optionDejaTenue();
    // The two calls signal success in opposite ways: the silent one by an empty text, the other by
    // true. On refusal the run returns before anything is reserved, read or written.
    if (sansMessage) {
        if (!company::ReserveSocieteLibre(OptionControle, true).isEmpty()) return r;
    } else if (!company::VerifSocieteLibre(OptionControle, true)) {
        return r;
    }
    // Releases the option on every way out from here on, exceptions included, unless it was
    // already registered before the run; in that case its earlier holder keeps it.
    struct Liberation
    {
        bool tenue;
        ~Liberation()
        {
            if (!tenue) company::LibereOptionExclusive(OptionControle);
        }
    } liberation { dejaTenue };

    session::JournalUtilisateur(
        QStringLiteral("Utilitaires"), QStringLiteral("Réorganisation Cumuls et Données"));
    core::AfficheStatut(QStringLiteral("Mise à jour des cumuls...Veuillez patientez"));
    RangsControle& rg = r.rangs;
    // Accounts and journals are shown with the figures of the lines, from which they are being
    // rebuilt. This is done on a copy, so the returned rows are not altered. A stop request is not
    // consulted during this run.
    const auto affiche = [&](int p) {
        if (!suivi) return;
        RangsControle vu = rg;
        vu[RangComptes] = vu[RangJournaux] = vu[RangEcritures];
        suivi->affiche(vu, p);
    };
    affiche(0);
    const SommesLignes sommes = sommesLignes();

    // The faulty lines, before anything is written: the stored totals stay as they were.
    if (const std::optional<Defaut> defaut = premierDefaut()) {
        signaleDefaut(r, *defaut, sansMessage);
        r.fin = FinReorg::Interrompue;
        affiche(50);
        return r;
    }
    // Uses the same condition as the DELETE below, so the count announced at the end matches the
    // lines removed, and the DELETE is skipped when there are none.
    r.lignesSansPiece = vb::CLng(core::ValeurRequete(
        QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Ecritures.Piece = 0 AND NOT ") + kAvecEntete));
    const QHash<long, bool> valides = piecesValidees();
    const QSet<QString> comptesConnus = cles(QStringLiteral("SELECT Compte FROM PlanCP"));
    const QSet<QString> journauxConnus = cles(QStringLiteral("SELECT Code FROM Journaux"));
    affiche(10);

    // Writes: all of them or none.
    {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return r;
        qint64 ecrits = 0;
        // An estimate only: it counts all existing rows, whereas `pas` is called just for those
        // rewritten. The minimum of 1 keeps the divisor positive in an empty company.
        const qint64 aEcrire
            = std::max<qint64>(1, valides.size() + comptesConnus.size() + journauxConnus.size());
        const std::function<void()> pas = [&] {
            // The writes fill the second half of the bar, refreshed every 16 rows: 16 of 64 is 25
            // percent, shown as 50 + 12 = 62.
            if (++ecrits % 16 == 0) affiche(50 + pourcentage(ecrits, aEcrire) / 2);
        };
        try {
            // The deletion comes before the sums; otherwise the amounts of these lines would enter
            // the account and journal totals.
            if (r.lignesSansPiece > 0)
                base().Execute(
                    QStringLiteral("DELETE FROM Ecritures WHERE Ecritures.Piece = 0 AND NOT ") + kAvecEntete,
                    dao::dbFailOnError);
            Reconstruction rc;
            sommeParPiece(rc, rg, sommes, valides);
            affiche(30);
            sommeParCode(QStringLiteral("Compte"), sommes, comptesConnus, rc.comptes, rc.nomsComptes);
            sommeParCode(QStringLiteral("Journal"), sommes, journauxConnus, rc.journaux, rc.nomsJournaux);
            affiche(50);
            ajouteManquants(rc, r);
            ecritCumuls(rc, pas);
            reporteTauxTva();
        } catch (const vb::Erreur& e) {
            transaction.annule();
            r.fin = FinReorg::Interrompue;
            // The created accounts and journals disappear with the cancelled transaction, so their
            // counts go back to zero.
            r.comptesAjoutes = r.journauxAjoutes = 0;
            montre(
                sansMessage, QStringLiteral("!#") + e.description(), QStringLiteral("Arrêt de la procédure"));
            return r;
        }
        // A commit that fails is reported like an error during the writes, since the new totals
        // were not kept.
        if (!transaction.valide()) {
            r.fin = FinReorg::Interrompue;
            r.comptesAjoutes = r.journauxAjoutes = 0;
            return r;
        }
    }
    affiche(100);
    core::AfficheStatut(QString());
    // Judged after the commit, so the rebuilt totals stay in place even when this fails. Only
    // validated vouchers count, and the comparison is exact because each line was already rounded
    // in the query.
    if (rg[RangValide].debit != rg[RangValide].credit) {
        r.fin = FinReorg::Desequilibree;
        montre(sansMessage, kDesequilibre + QStringLiteral("@Les Données sont endommagées!"),
            QStringLiteral("Contrôle"));
        return r;
    }
    r.fin = FinReorg::Terminee;
    return r;
}

} // namespace consult
