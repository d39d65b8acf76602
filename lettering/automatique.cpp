/*
 * Finds open entries of an account that offset each other and letters them in groups through
 * LettreEnsembles. LanceLettrage walks the accounts, reserves each one and runs the chosen methods
 * on it in order. Each method reads the open lines afresh with lignesOuvertes, forms its groups by
 * its own criterion and gives them to a Lettreur, which accepts a group that balances exactly or
 * within the approach and drops the others. Exact groups wait in the Lettreur, so a method has to
 * end with nombre(), which writes what is still waiting and gives the count.
 */
#include "lettering/automatique.h"

#include "company/reservations.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "session/acces.h"

#include <QHash>
#include <cstdlib>
#include <functional>

namespace lettering {

namespace {

    // One open entry line as the methods compare it: the number identifies it to the engine, and
    // the sign of the amount tells debit (positive) from credit (negative).
    struct Ligne
    {
        long numero = 0;
        QString reference;
        QString journal;
        vb::Variant date;
        qint64 solde = 0; // the signed amount, in ten-thousandths
    };

    dao::Database& db() { return core::base().DbDossier; }

    // The account's open lines of the period matching `condition`, in the order given.
    QList<Ligne> lignesOuvertes(const QString& compte, const CriteresAuto& c, const QString& condition,
        const QString& ordre, const QString& jointure = QString())
    {
        // The columns carry their table name because the caller may pass a join. `condition` goes
        // into the statement as it is, so it has to begin with " AND " and hold only text built by
        // the code. An empty CarLett is what makes a line open.
        const QString sql = QStringLiteral("SELECT Ecritures.Numero, Ecritures.Reference, Ecritures.Journal, "
                                           "Ecritures.[Date], Ecritures.Montant, Ecritures.Sens, Ecritures.Signe FROM ")
            + (jointure.isEmpty() ? QStringLiteral("Ecritures") : jointure) + QStringLiteral(" WHERE Ecritures.CarLett = '' AND Ecritures.Compte = ")
            + jetsql::sqlTexte(compte) + QStringLiteral(" AND Ecritures.[Date] BETWEEN ")
            + jetsql::sqlDate(vb::CDate(c.debut)) + QStringLiteral(" AND ") + jetsql::sqlDate(vb::CDate(c.fin)) + condition
            + QStringLiteral(" ORDER BY ") + ordre;
        QList<Ligne> lignes;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            Ligne l;
            l.numero = static_cast<long>(core::ValNum(core::ValeurChamp(rs, QStringLiteral("Numero"))));
            // Trimmed, so that a reference made only of spaces counts as empty and
            // Lettrage_Reference leaves its line alone.
            l.reference = vb::CStr(core::ValeurNonNulle(rs, QStringLiteral("Reference"))).trimmed();
            l.journal = vb::CStr(core::ValeurNonNulle(rs, QStringLiteral("Journal")));
            l.date = core::ValeurChamp(rs, QStringLiteral("Date"));
            l.solde = core::MontantSigne(rs).raw();
            lignes.append(l);
        }
        core::FermeRecordset(rs);
        return lignes;
    }

    // Numbers the months continuously, so that a difference is right across a year end: December
    // 2023 gives 24288 and January 2024 gives 24289, one apart. The day plays no part.
    int mois(const vb::Variant& d)
    {
        const vb::PartiesDate p = vb::decompose(vb::CDate(d));
        return p.annee * 12 + p.mois;
    }
    // A duration of zero or less sets no limit. Otherwise calendar months are compared, not
    // elapsed days: 31 January and 1 February are already one month apart.
    bool dansLaDuree(const vb::Variant& a, const vb::Variant& b, int duree)
    {
        return duree <= 0 || std::abs(mois(a) - mois(b)) <= duree;
    }

    // The sign is dropped, since the questions state only the size of the difference: -123400 is
    // shown as 12.34 (with the decimal sign in use).
    QString montantTexte(qint64 brut)
    {
        return vb::Format(vb::Variant(std::llabs(brut) / 10000.0), QStringLiteral("0.00"));
    }

    // The groups of one method on one account, lettered through the engine: the exact ones
    // gathered and written by batches, one within the approach on its own after its compensating
    // voucher (asked first when the window wants a confirmation, once the groups before it are
    // written).
    class Lettreur
    {
    public:
        Lettreur(const QString& compte, const QString& type, const CriteresAuto& c)
            : m_compte(compte)
            , m_type(type)
            , m_c(c)
        {
        }
        // A copy would carry the same waiting groups and letter them a second time.
        Lettreur(const Lettreur&) = delete;
        Lettreur& operator=(const Lettreur&) = delete;

        // Takes one group and sorts it by its signed total: zero goes to the waiting batch, a
        // difference within the approach is written at once with its compensation, anything else
        // is dropped and its lines stay open. `question` needs a %1 for the amount, and may be
        // empty only when the approach is zero.
        void ajoute(const QList<Ligne>& groupe, const QString& question)
        {
            qint64 total = 0;
            Ensemble e;
            e.compte = m_compte;
            e.type = m_type;
            e.date = m_c.dateLettrage;
            for (const Ligne& l : groupe) {
                total += l.solde;
                e.numeros << l.numero;
            }
            if (total != 0) {
                // Both sides are in ten-thousandths: with an approach of 0.05 (500), a total of
                // -300 passes and one of 600 does not. An approach of zero accepts exact groups
                // only.
                if (m_c.approche.raw() <= 0 || std::llabs(total) > m_c.approche.raw()) return;
                ecrit();
                // The question is asked only for a group with a difference. Any answer other than
                // 1 abandons this group, while those written just before stay lettered.
                if (m_c.confirmation
                    && core::MsgBoite(question.arg(montantTexte(total)), QStringLiteral("Confirmation"),
                           QStringLiteral("-&Oui;+&Non"))
                        != 1)
                    return;
                Ecart ecart;
                ecart.journal = m_c.journal;
                ecart.date = m_c.dateEcriture;
                ecart.libelle = m_c.libelle;
                // A positive total means the debits exceed the credits, and the difference goes to
                // the charge account; a negative one goes to the product account.
                ecart.compte = total > 0 ? m_c.compteCharge : m_c.compteProduit;
                e.ecart = ecart;
            }
            m_enAttente << e;
            if (e.ecart) ecrit();
        }
        // The groups lettered so far, those waiting written first.
        int nombre()
        {
            // There is no destructor to write the waiting groups, so they would be lost if a
            // method returned without calling this.
            ecrit();
            return m_faits;
        }

    private:
        void ecrit()
        {
            if (m_enAttente.isEmpty()) return;
            // Only the groups the engine reports as done are counted, so the count can be lower
            // than the number of groups accepted.
            for (const Issue& i : LettreEnsembles(m_enAttente))
                if (i.fait) ++m_faits;
            m_enAttente.clear();
        }

        QString m_compte, m_type;
        // Held by reference: the criteria must outlive the Lettreur, which is why Lettrage_Montant
        // declares its modified copy before it.
        const CriteresAuto& m_c;
        QList<Ensemble> m_enAttente;
        int m_faits = 0;
    };

    const QString kQuestionCompensation = QStringLiteral("!#Confirmez-vous l'écriture de compensation d'un montant de %1 ?");

} // namespace

// Both bounds are inclusive and compared as text. For "H", "601" lies between "6" and "7" while
// "701" comes after "7". An unknown or empty type gets the widest range.
PlageComptes PlageDuType(const QString& type)
{
    const QString t = type.trimmed().toUpper();
    if (t == u"C") return { QStringLiteral("41"), QStringLiteral("41ZZZZZZZ") };
    if (t == u"F") return { QStringLiteral("40"), QStringLiteral("40ZZZZZZZ") };
    if (t == u"H") return { QStringLiteral("6"), QStringLiteral("7") };
    if (t == u"P") return { QStringLiteral("7"), QStringLiteral("8") };
    return { QStringLiteral("1"), QStringLiteral("z") };
}

// Keeps only the accounts of the range whose FlCLet flag is set, in account order.
QStringList ComptesDuType(const QString& type)
{
    const PlageComptes p = PlageDuType(type);
    QStringList comptes;
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Compte FROM PlanCp WHERE Compte >= ")
            + jetsql::sqlTexte(p.premier) + QStringLiteral(" AND Compte <= ") + jetsql::sqlTexte(p.dernier)
            + QStringLiteral(" AND FlCLet <> 0 ORDER BY Compte"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        comptes << vb::CStr(core::ValeurChamp(rs, QStringLiteral("Compte")));
    core::FermeRecordset(rs);
    return comptes;
}

// Pairs each debit with one credit of the same amount, the first one in order that is free and
// within the duration. A debit without such a credit stays open.
int Lettrage_Montant(const QString& compte, const CriteresAuto& c)
{
    core::AfficheStatut(QStringLiteral("Recherche des écritures à lettrer"));
    const QString ordre = QStringLiteral("Ecritures.Montant, Ecritures.[Date], Ecritures.Numero");
    const QString signe = core::SqlMontantSigne(QStringLiteral("Ecritures"));
    const QList<Ligne> credits = lignesOuvertes(compte, c, QStringLiteral(" AND %1 < 0 ").arg(signe), ordre);
    const QList<Ligne> debits = lignesOuvertes(compte, c, QStringLiteral(" AND %1 > 0 ").arg(signe), ordre);
    // The credits of each amount, in date order.
    QHash<qint64, QList<int>> parMontant;
    // Keyed by the opposite of the credit, so that a debit finds it by its own amount: a credit of
    // -1000000 (100.00) is stored under 1000000.
    for (int i = 0; i < credits.size(); ++i)
        parMontant[-credits.at(i).solde].append(i);
    QList<bool> pris(credits.size(), false);
    CriteresAuto exact = c;
    // Every pair sums to zero, so with no approach nothing is asked or compensated, and the empty
    // question passed below is never shown.
    exact.approche = vb::Currency();
    Lettreur lettreur(compte, QStringLiteral("V"), exact);
    for (const Ligne& d : debits) {
        for (int i : parMontant.value(d.solde)) {
            if (pris.at(i) || !dansLaDuree(d.date, credits.at(i).date, c.duree)) continue;
            pris[i] = true;
            lettreur.ajoute({ d, credits.at(i) }, QString());
            break;
        }
    }
    return lettreur.nombre();
}

// Treats all the open lines of the period as one single group, which passes only if the account
// balances, exactly or within the approach. The duration is not applied here.
int Lettrage_Solde(const QString& compte, const CriteresAuto& c)
{
    core::AfficheStatut(QStringLiteral("Recherche des écritures lettrables"));
    const QList<Ligne> lignes = lignesOuvertes(compte, c, QString(), QStringLiteral("Ecritures.Compte, Ecritures.[Date]"));
    if (lignes.size() < 2) return 0;
    Lettreur lettreur(compte, QStringLiteral("S"), c);
    lettreur.ajoute(lignes, kQuestionCompensation);
    return lettreur.nombre();
}

int Lettrage_Reference(
    const QString& compte, const CriteresAuto& c, const std::function<void(const QString&)>& suivi)
{
    const QList<Ligne> lignes = lignesOuvertes(compte, c, QString(),
        QStringLiteral("Ecritures.Reference, Ecritures.[Date], Ecritures.Numero"));
    Lettreur lettreur(compte, QStringLiteral("R"), c);
    // The lines come sorted by reference, so a reference's lines follow each other from `debut` to
    // just before `fin`. `fin` moves at least one line on, so the loop ends.
    for (int debut = 0; debut < lignes.size();) {
        int fin = debut;
        while (fin < lignes.size() && lignes.at(fin).reference == lignes.at(debut).reference)
            ++fin;
        // A group is the reference's lines within the duration of its first one; it is marked
        // only once it is accepted.
        const QString reference = lignes.at(debut).reference;
        QList<Ligne> groupe;
        // Measured from the first line, the earliest by date, not from one line to the next: with
        // a duration of 2, lines of January, March and April give a group of the first two. The
        // April line is not tried again in this pass.
        for (int i = debut; i < fin; ++i)
            if (dansLaDuree(lignes.at(debut).date, lignes.at(i).date, c.duree)) groupe << lignes.at(i);
        // Lines without a reference are left alone: having no reference is no common reference,
        // and lettering them together (or writing a compensation entry for them) would match
        // entries that have nothing to do with each other.
        if (!reference.isEmpty() && groupe.size() > 1) {
            core::AfficheStatut(QStringLiteral("Ref en cours : ") + reference);
            if (suivi) suivi(reference);
            const QString question = QStringLiteral("!#Confirmez-vous l'écriture de compensation@ pour un montant de %1")
                + QStringLiteral(" et pour la pièce de référence ") + reference + QStringLiteral(" ?");
            lettreur.ajoute(groupe, question);
        }
        debut = fin;
    }
    return lettreur.nombre();
}

// Matches one line with several of the opposite side, for example one payment with the invoices it
// settles. `cote` chooses which side gives the single line: 'R' the payments, anything else the
// invoices.
int LettrageCombinatoire(const QString& compte, const CriteresAuto& c)
{
    core::AfficheStatut(QStringLiteral("Lettrage en cours"));
    // On accounts starting with "40" the invoices have Sens -1 and the payments 1; on the others
    // it is the reverse. Journals of type 'D' can feed both lists, but a line falls into only one
    // of them, by its Sens.
    const qint64 facteur = compte.startsWith(QStringLiteral("40")) ? -1 : 1;
    const QString jointure = QStringLiteral("Ecritures INNER JOIN Journaux ON Ecritures.Journal = Journaux.Code");
    const QString ordre = QStringLiteral("Ecritures.Montant, Ecritures.[Date], Ecritures.Numero");
    const QString sensFacture = QString::number(facteur);
    const QString sensReglement = QString::number(-facteur);
    QList<Ligne> reglements = lignesOuvertes(compte, c,
        QStringLiteral(" AND Journaux.Type IN ('T','D') AND Ecritures.Sens = ") + sensReglement, ordre, jointure);
    QList<Ligne> factures = lignesOuvertes(compte, c,
        QStringLiteral(" AND Journaux.Type <> 'T' AND Ecritures.Sens = ") + sensFacture, ordre, jointure);
    QList<Ligne>& seules = c.cote == u'R' ? reglements : factures;
    QList<Ligne>& autres = c.cote == u'R' ? factures : reglements;
    // Only the single lines are put in date order, so the oldest choose first. The other list has
    // to keep its amount order, on which the early stop of the search depends.
    std::stable_sort(seules.begin(), seules.end(),
        [](const Ligne& a, const Ligne& b) { return vb::CDate(a.date).serie < vb::CDate(b.date).serie; });
    QList<bool> pris(autres.size(), false);
    const qint64 approche = c.approche.raw();
    Lettreur lettreur(compte, QStringLiteral("C"), c);
    for (const Ligne& seule : std::as_const(seules)) {
        const qint64 cible = std::llabs(seule.solde);
        QList<int> choix;
        // Lines of the other list in amount order, partial sums bounded by the target plus the approach.
        std::function<bool(int, qint64)> cherche = [&](int depuis, qint64 somme) -> bool {
            // At least two lines are required, so a plain pair is not lettered here. The first
            // combination within the approach wins, even if a closer one exists.
            if (choix.size() >= 2 && std::llabs(somme - cible) <= approche) return true;
            // Limits the depth of the search, whose cost grows quickly with the number of lines.
            // With `maxi` at 0 or 1 no combination can be found.
            if (choix.size() == c.maxi) return false;
            for (int i = depuis; i < autres.size(); ++i) {
                if (pris.at(i)) continue;
                const qint64 s = somme + std::llabs(autres.at(i).solde);
                // The following lines are at least as large, so none of them can fit either. For a
                // target of 100 among 30, 50, 60 and 70 without approach, 30+50 stops at 60 (140),
                // 30+60 stops at 70 (160), and 30+70 is kept.
                if (s > cible + approche) break;
                choix.append(i);
                if (cherche(i + 1, s)) return true;
                // Takes the line back before trying the next one, so that `choix` holds only the
                // combination being tried.
                choix.removeLast();
            }
            return false;
        };
        if (!cherche(0, 0)) continue;
        QList<Ligne> groupe { seule };
        for (int i : std::as_const(choix)) {
            groupe << autres.at(i);
            // Reserves the line for this group, so that a later single line cannot use it again.
            pris[i] = true;
        }
        const QString question = QStringLiteral("!#Confirmez-vous la création de l'écriture@ de compensation pour un montant de %1 ?")
            + QStringLiteral("@et pour référence ") + seule.reference;
        lettreur.ajoute(groupe, question);
    }
    return lettreur.nombre();
}

// Returns the message to show, or an empty text when the sequence can run. Empty entries and "A"
// count as no method, so several of them are no duplicate, and a sequence made only of them is
// refused.
QString RefusSequence(const QStringList& sequence)
{
    QStringList vues;
    for (const QString& m : sequence) {
        const QString methode = m.trimmed().toUpper();
        if (methode.isEmpty() || methode == u"A") continue;
        if (vues.contains(methode)) {
            const QString nom = methode == u"M" ? QStringLiteral("Montant")
                : methode == u"C"               ? QStringLiteral("Combinatoire")
                : methode == u"S"               ? QStringLiteral("Solde")
                                                : QStringLiteral("Référence");
            return QStringLiteral("!#La méthode de lettrage ") + nom + QStringLiteral(" se trouve plusieurs fois dans la sélection.");
        }
        vues << methode;
    }
    if (vues.isEmpty()) return QStringLiteral("Aucune méthode de lettrage n'a été sélectionnée.");
    return {};
}

int LanceLettrage(const QStringList& comptes, const QString& methode, const QStringList& sequence,
    const CriteresAuto& c, const std::function<bool(int, const QString&, int)>& avance,
    const std::function<void(const QString&)>& reference)
{
    // "Q" runs the whole sequence in its order; any other value is a single step, with "V"
    // standing for the amount method "M". Letters not known to the loop below do nothing.
    const QStringList etapes = methode == u"Q" ? sequence : QStringList { methode == u"V" ? QStringLiteral("M") : methode };
    int n = 0;
    for (int rang = 0; rang < comptes.size(); ++rang) {
        const QString& compte = comptes.at(rang);
        // Called before each account, even one that is then skipped, with its rank and the count
        // so far. Returning false ends the run; the accounts already done stay lettered.
        if (avance && !avance(rang, compte, n)) break;
        if (!CompteLettrable(compte)) continue;
        core::AfficheStatut(QStringLiteral("Compte en Cours : ") + compte);
        // An account that cannot be reserved is skipped and the run goes on. The skip comes before
        // LibereCompte, so only an account reserved here is released.
        if (!company::VerrouEnregistrementAttente(OptionCompte, compte,
                QStringLiteral("Le compte ") + compte
                    + QStringLiteral(" est bloqué par le poste ci-dessus, il effectue un lettrage, ou un rapprochement ou bien une saisie."),
                { QString::number(OptionSaisieCompte), QString::number(OptionRapprochement), QString::number(OptionPointage) }))
            continue;
        // The order matters: each method writes its groups before it returns, and the next one
        // reads again only the lines still open.
        for (const QString& etape : etapes) {
            const QString m = etape.trimmed().toUpper();
            if (m == u"R")
                n += Lettrage_Reference(compte, c, reference);
            else if (m == u"M") n += Lettrage_Montant(compte, c);
            else if (m == u"C") n += LettrageCombinatoire(compte, c);
            else if (m == u"S") n += Lettrage_Solde(compte, c);
        }
        LibereCompte(compte);
    }
    core::AfficheStatut(QString());
    return n;
}

// The plural starts at two: 0 and 1 give "lettrage réalisé", 2 gives "lettrages réalisés".
QString MessageFinLettrage(int nombre)
{
    const QString s = nombre > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("i#Lettrage terminé.@") + QString::number(nombre) + QStringLiteral(" lettrage") + s
        + QStringLiteral(" réalisé") + s;
}

} // namespace lettering
