#pragma once
// The monthly consultation's statement: the debit and credit of each calendar month for an
// account, a journal or both over a period, summed by the database over the lines of the open
// fiscal years (Ecritures) and, for earlier months, over the archived lines (Hecritures), the two
// joined by " UNION ALL " when the period spans the start of fiscal year N. A month with lines in
// both tables gives two rows. Amounts read Signe x Montant on their side, so an older row stored
// with Signe -1 counts as the books count it. The account and the journal are quoted.

#include "platform/vb/variant.h"

#include <QString>

namespace consult {

struct CriteresMois
{
    QString compte, journal;
    QString dateDebut, dateFin; // "dd/mm/yy" or "dd/mm/yyyy"; a start after the end is exchanged
};

struct RequeteMois
{
    QString texte;
    bool courante = false; // Ecritures is read
    bool archive = false; // Hecritures is read
};

// The statement for the criteria; `debutN` is the first day of fiscal year N (Empty: both tables).
RequeteMois RequeteMensuelle(CriteresMois& c, const vb::Variant& debutN);

// The default period of the consultations from the preference CPER (n months up to today, or the
// open fiscal years when 0), as "dd/mm/yy".
struct PeriodeDefaut
{
    QString debut, fin;
};
PeriodeDefaut PeriodeConsultation(int moisCPER, const vb::Variant& aujourdhui, const vb::Variant& debutExercices,
    const vb::Variant& finExercices);

// The conditions the print engine asks of the monthly edition (request 8): the journal's when
// `quoi` is "JOU", the account's otherwise; empty when the field is.
QString ConditionEditionMois(const QString& quoi, const QString& compte, const QString& journal);

} // namespace consult
