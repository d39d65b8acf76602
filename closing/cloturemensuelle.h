#pragma once
// The monthly closing run, as the wizard drives it: the month field and its checks, the journals
// still to close up to that month (the grid's lines), the confirmation, and the run that walks the
// lines, reports every voucher that keeps its journal open and validates each journal free of
// such vouchers (closing/cloture.h).
//
//     QList<closing::LigneJournal> lignes = closing::ChargeJournauxACloturer(mois);
//     closing::Bilan b = closing::ExecuteCloture(lignes, true, rapport);
//     if (b.anomalies == 0 && b.tenus.isEmpty()) ... // the end message, the grid loaded again

#include "closing/cloture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace closing {

// One line of the grid of journals.
struct LigneJournal
{
    QString code; // JOU
    QString nom; // DESJOU
    vb::Variant dernMoisClot; // DERNCLOT: a date, or Null when never closed
    QString moisClot; // MOISCLOT: "mm/yy", "" when the journal is left out
};

// The journals not closed through the end of the month of `mois`, by code, each proposed to close
// through that month.
QList<LigneJournal> ChargeJournauxACloturer(const vb::Variant& mois);

// The month field: "" when it may be left, else the message (the field then takes its previous
// value back).
QString ControleMoisCloture(const QString& texte);
// The default month: today's, brought within the open fiscal years.
QString MoisParDefaut();

inline const QString MessageMoisVide = QStringLiteral("!#vous devez saisir le dernier mois de clôture des journaux .");
inline const QString MessageAucunJournalTrouve
    = QStringLiteral("!#Aucun journal à clôturer pour le mois sélectionné n'a été trouvé.");
inline const QString MessageAucunJournalDefini = QStringLiteral("!#Aucun journal n'a été défini comme étant à clôturer.");
inline const QString MessageClotureTerminee
    = QStringLiteral("!La clôture mensuelle est terminée.@Les journaux sélectionnés ont été cloturés.");
inline const QString TitreRapport = QStringLiteral("Rapport de clôture mensuelle");

// The question before a closing (titled "Clôture mensuelle", buttons "&Oui;+-&Non").
QString QuestionCloture(bool exclureSimulation);

// Where the run reports the vouchers that keep a journal open: the report "CLOTM" prints its
// journal block before the first one of a journal and one detail per voucher. The default prints
// nothing.
class RapportCloture
{
public:
    virtual ~RapportCloture() = default;
    virtual void debutJournal(const LigneJournal& journal) { (void)journal; }
    // `piece` is the voucher's number; the anomaly its kind (the report's value 100).
    virtual void anomalie(const LigneJournal& journal, long piece, Anomalie type)
    {
        (void)journal;
        (void)piece;
        (void)type;
    }
    // After the journal's vouchers: whether it was validated (the report's value 101).
    virtual void finJournal(const LigneJournal& journal, bool valide)
    {
        (void)journal;
        (void)valide;
    }
};

struct Bilan
{
    QStringList valides; // journals closed
    QStringList refuses; // journals left open for anomalies
    QStringList tenus; // journals left open because a voucher stayed held elsewhere
    QStringList echecs; // journals whose validation failed (the user was told)
    int anomalies = 0; // vouchers reported
    bool complet() const { return refuses.isEmpty() && tenus.isEmpty() && echecs.isEmpty(); }
};

// The run over the lines with a month: each journal's vouchers of its closable period are checked;
// a journal with none reported is validated in its own transaction. Simulation vouchers are
// anomalies while `exclureSimulation`.
Bilan ExecuteCloture(const QList<LigneJournal>& lignes, bool exclureSimulation, RapportCloture& rapport,
    SuiviValidation* suivi = nullptr);

} // namespace closing
