#pragma once
// What the chart window shows: the monthly debit, credit and balance of a code ("LPC" an account,
// "LJOURN" a journal, "LMODREG" the accounts of a payment term) over the current fiscal years, or
// of the monthly consultation's grid ("CONSMOIS"). Bars for the debit and credit, a line for the
// running balance. A budget ("BUDGET") shows its forecast against what was realised, month by
// month, and the running difference.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace editions {

struct SeriesGraphique
{
    QString titre;
    QStringList mois; // "01/2008"...
    QList<double> debit;
    QList<double> credit;
    QList<double> solde; // running balance, debit less credit
    // The captions of the two bar sets and of the line.
    QString legendeBarre1 = QStringLiteral("Débit");
    QString legendeBarre2 = QStringLiteral("Crédit");
    QString legendeCourbe = QStringLiteral("Solde");
    bool vide() const { return mois.isEmpty(); }
};

// The chart of a code of a list over debut to fin (both included); an unknown list code gives
// nothing.
SeriesGraphique SeriesMensuelles(
    dao::Database& db, const QString& typeListe, const QString& code, const vb::DateVB& debut, const vb::DateVB& fin);
// The chart of a budget over debut to fin: its monthly forecasts (BudgLig) as the first bars, the
// realised amounts as the second, the running difference realised less forecast as the line. The
// realised amount of a month is the sum of the entry lines (the analytic lines of its post for a
// budget on a post) on the accounts under the budget's roots, counted positive on the budget's
// natural side (debit for an expense budget, whose roots begin with "6", credit otherwise);
// carried-forward lines are left out. An unknown budget gives nothing.
SeriesGraphique SeriesBudget(dao::Database& db, const QString& code, const vb::DateVB& debut, const vb::DateVB& fin);
// The chart of the monthly consultation from the rows of its grid (the texts of MOIS, DEBIT,
// CREDIT and SOLDE, month by month); a row without month is a total and is left out.
SeriesGraphique SeriesConsultation(const QList<QStringList>& lignes, const QString& compte);

} // namespace editions
