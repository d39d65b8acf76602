#pragma once
// What the calendar window does with the keyboard and the mouse, apart from drawing: the cursor
// (the day with the focus, whose month is shown), the selection (Debut, the end that stays, and
// Fin, the end that moves) and the month shown, on a grid of 6 rows of 7 days beginning on
// Monday. Dates outside 1930-2029, which two-digit years cannot tell apart, are refused.

#include <QDate>

namespace dialogs {

class SelectionCalendrier
{
public:
    static bool dateAdmise(const QDate& d) { return d.isValid() && d.year() >= 1930 && d.year() <= 2029; }

    // Opens on a selection (an invalid Debut: today alone; an invalid Fin: Debut alone; the two
    // put in order), the cursor on Fin.
    void ouvre(QDate debut, QDate fin, const QDate& aujourdhui);

    const QDate& curseur() const { return m_curseur; }
    const QDate& debut() const { return m_debut; }
    const QDate& fin() const { return m_fin; }
    QDate premiere() const { return std::min(m_debut, m_fin); }
    QDate derniere() const { return std::max(m_debut, m_fin); }
    bool unJour() const { return m_debut == m_fin; }
    int annee() const { return m_annee; }
    int mois() const { return m_mois; }

    // The grid of the month shown.
    int indexPremier() const; // 0..6, Monday = 0
    int rangees() const;
    // The day of a cell 0..41 (days of the months around for the cells outside the month).
    QDate jourCase(int index) const;
    bool dansLeMois(const QDate& d) const { return d.year() == m_annee && d.month() == m_mois; }
    int caseDe(const QDate& d) const; // -1 outside the month
    bool selectionne(const QDate& d) const { return d >= premiere() && d <= derniere(); }

    // A movement key (Qt::Key_*); false (a beep) when refused, the cursor then unchanged.
    bool touche(int cle, bool majuscule, bool controle);
    // A click on a day of the month: the cursor goes there, the selection collapses or extends.
    void clic(const QDate& d, bool majuscule);
    // Shows the month of `cible` with the cursor there; the selection stays. False when refused.
    bool allerA(const QDate& cible);
    // One month (or year) back or forward from the buttons: a single-day selection follows the
    // cursor (extended with Shift), a range stays and only the display moves.
    bool deplacement(int index, bool majuscule);
    // "&Date du jour": the cursor and the selection on today.
    void dateDuJour(const QDate& aujourdhui);
    // The selection set directly (restored after a day count).
    void selection(const QDate& debut, const QDate& fin);

private:
    bool deplaceCurseur(const QDate& cible, bool majuscule);
    void montreMois(const QDate& d);

    QDate m_curseur;
    QDate m_debut;
    QDate m_fin;
    int m_annee = 2000;
    int m_mois = 1;
};

} // namespace dialogs
