/*
 * Loads, saves and deletes a budget made of one Budget row and up to 24 dated BudgLig rows. The
 * constructor hands ClsFiche the tables and wordings, and the overrides supply the fields of the
 * header and of the months. Months are held in m_mois, reached through mois(), and matched to
 * their rows by budget code and month-end date. PositionneL moves the cursor that the loops then
 * read or write, so it must come right before the fields are touched.
 */
#include "accounts/budgets.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "session/societe.h"

namespace accounts {

namespace {

    // These values are positions in the tables list of definitionBudget, so both must keep the
    // same order.
    enum TablesBudget { TableBudget = 0, TableLignes = 1 };

    const QString kSuppression = QStringLiteral("Suppression");

    DefinitionClasse definitionBudget()
    {
        DefinitionClasse d;
        d.classe = QStringLiteral("ClsBudget");
        d.codeListe = QStringLiteral("LBUDGET");
        // The second name of each pair is the index used for seeking. CodeMois takes the code,
        // then the month, which lets supprimeLignes seek on the code alone.
        d.tables = { { QStringLiteral("Budget"), QStringLiteral("Code") },
            { QStringLiteral("BudgLig"), QStringLiteral("CodeMois") } };
        d.fenetre = QStringLiteral("frmBudget");
        d.tache = 93;
        d.aide = 108;
        d.nom = QStringLiteral("budget");
        d.prefixeReservation = QStringLiteral("@Le budget ");
        d.titreReservation = QStringLiteral("Budget déjà réservé");
        d.prefixeRemplacement = QStringLiteral("Le code ");
        d.optionJournal = QStringLiteral("Budgétaire");
        d.journalMaj = QStringLiteral("Mise à jour de budget");
        d.journalSuppression = QStringLiteral("Suppression de budget");
        d.journalEdition = QStringLiteral("Edition des budgets");
        d.contexteAffiche = QStringLiteral("ClasseAffiche");
        d.contexteMaj = QStringLiteral("Budget (MAJ)");
        return d;
    }

    // A null or empty field counts as 0, because converting a null with CDbl would raise an error.
    double nombre(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        return v.isNull() || v.isEmpty() ? 0.0 : vb::CDbl(v);
    }

} // namespace

ClsBudget::ClsBudget()
    : ClsFiche(definitionBudget())
{
}

// Months are numbered from 1 while the array starts at 0, so month 24 is element 23. Any other
// number raises the subscript error instead of reading outside the array.
ClsBudget::Mois& ClsBudget::mois(int i)
{
    if (i < 1 || i > MoisBudget) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return m_mois[static_cast<size_t>(i - 1)];
}

const ClsBudget::Mois& ClsBudget::mois(int i) const
{
    if (i < 1 || i > MoisBudget) vb::leveErreur(vb::ErrIndiceHorsSelection);
    return m_mois[static_cast<size_t>(i - 1)];
}

// With a fiscal year starting on 1 January 2024, month 1 is 31 January 2024, month 2 is 29
// February 2024 and month 24 is 31 December 2025. Without a start date the result is an empty
// variant, which callers must test.
vb::Variant ClsBudget::DateMois(int i)
{
    const vb::Variant debut = core::dossier().DateDebutN;
    if (debut.isNull() || debut.isEmpty()) return {};
    return core::FinDeMois(vb::Variant(vb::DateAdd(QStringLiteral("m"), i - 1, debut)));
}

// A database error is answered as "not found", so a caller cannot tell the two apart.
bool ClsBudget::PositionneL(const QString& code, const vb::Variant& date)
{
    try {
        return cherche(TableLignes, { vb::Variant(code), date });
    } catch (const vb::Erreur&) {
        return false;
    }
}

void ClsBudget::videEnregistrement()
{
    m_note.clear();
    m_posteAna.clear();
    m_comptes.clear();
    m_prevExer = 0;
    m_mois.fill(Mois());
}

void ClsBudget::litEnregistrement(dao::Recordset& b)
{
    m_posteAna = core::TexteOuVide(b(QStringLiteral("PosteAna")).Value());
    m_comptes = core::TexteOuVide(b(QStringLiteral("Comptes")).Value());
    m_prevExer = nombre(b, QStringLiteral("PrevExer"));
    m_note = core::TexteOuVide(b(QStringLiteral("Note")).Value());
    const QString code = core::TexteOuVide(b(QStringLiteral("Code")).Value());
    dao::Recordset& l = table(TableLignes);
    for (int i = 1; i <= MoisBudget; ++i) {
        Mois& m = mois(i);
        // Cleared before the seek, so that a month without a row does not keep the values of the
        // budget loaded before. Its date stays empty too, and ecritLignes skips it unless a date
        // is set.
        m = Mois();
        const vb::Variant date = DateMois(i);
        if (date.isEmpty() || !PositionneL(code, date)) continue;
        m.code = core::TexteOuVide(l(QStringLiteral("Code")).Value());
        m.date = l(QStringLiteral("Mois")).Value();
        m.prevu = nombre(l, QStringLiteral("Prevu"));
        m.pourcPess = nombre(l, QStringLiteral("PourcPess"));
        m.mtPess = nombre(l, QStringLiteral("MtPess"));
    }
}

void ClsBudget::ecritEntete(dao::Recordset& b)
{
    b(QStringLiteral("Note")) = vb::Variant(m_note);
    b(QStringLiteral("PosteAna")) = vb::Variant(m_posteAna);
    b(QStringLiteral("Comptes")) = vb::Variant(m_comptes);
    b(QStringLiteral("PrevExer")) = vb::Variant(m_prevExer);
}

void ClsBudget::ecritLignes()
{
    // A month the sheet left without a date has no row to write.
    dao::Recordset& l = table(TableLignes);
    for (int i = 1; i <= MoisBudget; ++i) {
        const Mois& m = mois(i);
        if (m.date.isNull() || m.date.isEmpty()) continue;
        // Code and date together decide between changing the existing row and adding one, so
        // saving twice does not duplicate a month. The two key fields are written on a new row
        // only.
        if (PositionneL(vCode(), m.date)) {
            l.Edit();
        } else {
            l.AddNew();
            l(QStringLiteral("Code")) = vb::Variant(vCode());
            l(QStringLiteral("Mois")) = m.date;
        }
        l(QStringLiteral("Prevu")) = vb::Variant(m.prevu);
        l(QStringLiteral("PourcPess")) = vb::Variant(m.pourcPess);
        l(QStringLiteral("MtPess")) = vb::Variant(m.mtPess);
        l.Update();
    }
}

void ClsBudget::supprimeLignes(const QString& code)
{
    dao::Recordset& l = table(TableLignes);
    for (;;) {
        // Lands on the first row whose code is equal or greater, and is repeated because the row
        // just deleted can no longer be read. With two rows for B1 followed by B2, two rows are
        // deleted and the third seek meets B2 and stops.
        l.Seek(QStringLiteral(">="), { vb::Variant(code) });
        if (l.NoMatch() || core::TexteOuVide(l(QStringLiteral("Code")).Value()) != code) return;
        l.Delete();
    }
}

QStringList ClsBudget::manquants() const
{
    QStringList m;
    // Blanks alone count as missing, for the code as for the name.
    if (vCode().trimmed().isEmpty()) m << QStringLiteral("@le code ,");
    if (vNom().trimmed().isEmpty()) m << QStringLiteral("@la désignation,");
    return m;
}

void ClsBudget::supprimeDepuisListe(lists::Liste& liste)
{
    const long total = liste.NbrTotal();
    if (total == 0) {
        core::MsgBoite(QStringLiteral("!#Suppression impossible : la liste est vide..."), kSuppression);
        return;
    }
    // With 5 budgets in the list, 5 marks ask about all of them, 3 marks about "des 3 budgets",
    // and one mark or none about the single selected budget.
    const long n = liste.NbrSelect();
    QString question = QStringLiteral("?#Confirmez-vous la suppression@");
    if (n > 1 && n == total)
        question += QStringLiteral("de tous les budgets ?");
    else if (n > 1)
        question += QStringLiteral("des ") + QString::number(n) + QStringLiteral(" budgets selectionnés ?");
    else
        question += QStringLiteral("du budget selectionné ?");
    // Only answer 1, the first button, goes on; anything else leaves the data and the user journal
    // untouched.
    if (core::MsgBoite(question, kSuppression, QStringLiteral("&Oui;-+&Non")) != 1) return;
    session::JournalUtilisateur(definition().optionJournal, definition().journalSuppression);
    // Exactly the marked budgets (or the current one), each reserved first; a refusal ends the run.
    ParcourtLignesMarquees(liste, [&](const QString& code) {
        if (!reserveDepuisListe(code)) return false;
        supprimeLignes(code);
        // The month rows are already gone at this point, and the list now removes the budget
        // itself. A result other than 0 returns false and ends the walk, leaving the remaining
        // marked budgets in place.
        return liste.Delete() == 0;
    });
}

} // namespace accounts
