/*
 * Keeps the cursor, the selection and the month shown in step while the user moves through a
 * calendar. touche and deplacement work out a target day, then hand it to deplaceCurseur, which
 * refuses it or applies it as a whole; for a range, deplacement uses allerA instead, which moves
 * the cursor and the month without the selection. The grid methods depend on the month last set by
 * montreMois.
 */
#include "dialogs/selectioncalendrier.h"

#include "dialogs/calendrier.h"

#include <Qt>

namespace dialogs {

namespace {
    QDate jourBorne(int annee, int mois, int jour)
    {
        // QDate is invalid for a day the month lacks, so the day is lowered first: 31 in April
        // becomes 30.
        const QDate premier(annee, mois, 1);
        return QDate(annee, mois, std::min(jour, premier.daysInMonth()));
    }
} // namespace

void SelectionCalendrier::ouvre(QDate debut, QDate fin, const QDate& aujourdhui)
{
    m_curseur = aujourdhui;
    if (debut.isValid()) {
        if (!fin.isValid()) fin = debut;
        if (debut > fin) std::swap(debut, fin);
        m_curseur = fin;
    } else {
        debut = aujourdhui;
        if (!fin.isValid()) fin = aujourdhui;
    }
    m_debut = debut;
    m_fin = fin;
    montreMois(m_curseur);
}

void SelectionCalendrier::montreMois(const QDate& d)
{
    m_annee = d.year();
    m_mois = d.month();
}

int SelectionCalendrier::indexPremier() const
{
    return QDate(m_annee, m_mois, 1).dayOfWeek() - 1;
}

int SelectionCalendrier::rangees() const
{
    return NombreRangees(m_annee, m_mois);
}

QDate SelectionCalendrier::jourCase(int index) const
{
    // March 2024 starts on a Friday, so indexPremier is 4: cell 4 is 1 March and cell 0 is 26
    // February.
    return QDate(m_annee, m_mois, 1).addDays(index - indexPremier());
}

int SelectionCalendrier::caseDe(const QDate& d) const
{
    if (!dansLeMois(d)) return -1;
    return indexPremier() + d.day() - 1;
}

bool SelectionCalendrier::deplaceCurseur(const QDate& cible, bool majuscule)
{
    if (!dateAdmise(cible)) return false;
    m_curseur = cible;
    // With Shift, m_debut stays and may end up later than m_fin; premiere and derniere put them in
    // order.
    if (majuscule) {
        m_fin = cible;
    } else {
        m_debut = cible;
        m_fin = cible;
    }
    montreMois(cible);
    return true;
}

bool SelectionCalendrier::touche(int cle, bool majuscule, bool controle)
{
    // After browsing with the combos or the buttons, the keys start from Fin's day.
    if (m_fin.isValid() && !dansLeMois(m_fin)) m_curseur = jourBorne(m_fin.year(), m_fin.month(), m_fin.day());
    const QDate c = m_curseur;
    const QDate premier(c.year(), c.month(), 1);
    const QDate dernier = premier.addDays(premier.daysInMonth() - 1);
    QDate cible;
    switch (cle) {
    case Qt::Key_Left:
        cible = c.addDays(-1);
        break;
    case Qt::Key_Right:
        cible = c.addDays(1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // caseDe answers -1 outside the month shown, so the cursor's own month must be shown
        // before the cell is computed.
        montreMois(c);
        const int index = caseDe(c) + (cle == Qt::Key_Up ? -7 : 7);
        if (index < 0 || index >= rangees() * 7) return false; // out of the month's rows
        cible = jourCase(index);
        // From Tuesday 5 March 2024 in cell 8, Up reaches cell 1, which is 27 February: refused,
        // or 1 March with Ctrl.
        if (!dansLeMois(cible)) {
            // An empty cell: with Ctrl, the first or the last day.
            if (!controle) return false;
            cible = cle == Qt::Key_Up ? premier : dernier;
        }
        break;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (controle) {
            cible = cle == Qt::Key_Home ? premier : dernier;
            break;
        }
        const int colonne = c.dayOfWeek() - 1;
        cible = cle == Qt::Key_Home ? c.addDays(-colonne) : c.addDays(6 - colonne);
        // Home and End stay in the month: on Friday 1 March 2024, Monday is 26 February, so Home
        // goes to the 1st.
        if (cible.month() != c.month()) cible = cle == Qt::Key_Home ? premier : dernier;
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int sens = cle == Qt::Key_PageUp ? -1 : 1;
        // Shifting the first of the month cannot lose days; jourBorne then fits the cursor's day,
        // so Page Up from 31 March 2024 gives 29 February.
        const QDate autre = controle ? premier.addYears(sens) : premier.addMonths(sens);
        cible = jourBorne(autre.year(), autre.month(), c.day());
        break;
    }
    default:
        return false;
    }
    return deplaceCurseur(cible, majuscule);
}

void SelectionCalendrier::clic(const QDate& d, bool majuscule)
{
    deplaceCurseur(d, majuscule);
}

bool SelectionCalendrier::allerA(const QDate& cible)
{
    if (!dateAdmise(cible)) return false;
    m_curseur = cible;
    montreMois(cible);
    return true;
}

bool SelectionCalendrier::deplacement(int index, bool majuscule)
{
    const QDate c = m_curseur;
    QDate autre;
    switch (index) {
    case 0:
        autre = QDate(c.year(), c.month(), 1).addMonths(-1);
        break;
    case 1:
        autre = QDate(c.year(), c.month(), 1).addMonths(1);
        break;
    case 2:
        autre = QDate(c.year(), c.month(), 1).addYears(-1);
        break;
    default:
        autre = QDate(c.year(), c.month(), 1).addYears(1);
        break;
    }
    const QDate cible = jourBorne(autre.year(), autre.month(), c.day());
    if (!dateAdmise(cible)) return false;
    if (!unJour()) return allerA(cible);
    return deplaceCurseur(cible, majuscule);
}

void SelectionCalendrier::dateDuJour(const QDate& aujourdhui)
{
    deplaceCurseur(aujourdhui, false);
}

void SelectionCalendrier::selection(const QDate& debut, const QDate& fin)
{
    // The cursor and the month shown stay as they are.
    m_debut = debut;
    m_fin = fin;
}

} // namespace dialogs
