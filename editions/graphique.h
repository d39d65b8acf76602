#pragma once
// What the chart window shows: the monthly debit, credit and balance of a code ("LPC" an account,
// "LJOURN" a journal, "LMODREG" the accounts of a payment term) over the current fiscal years, or
// of the monthly consultation's grid ("CONSMOIS"). Bars for the debit and credit, a line for the
// running balance.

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
    bool vide() const { return mois.isEmpty(); }
};

// The chart of a code of a list over debut to fin (both included); an unknown list code gives
// nothing.
SeriesGraphique SeriesMensuelles(
    dao::Database& db, const QString& typeListe, const QString& code, const vb::DateVB& debut, const vb::DateVB& fin);
// The chart of the monthly consultation from the rows of its grid (the texts of MOIS, DEBIT,
// CREDIT and SOLDE, month by month); a row without month is a total and is left out.
SeriesGraphique SeriesConsultation(const QList<QStringList>& lignes, const QString& compte);

} // namespace editions
