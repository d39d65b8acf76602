#pragma once
// The fiscal-year and currency rules of the general-information window, checked when a field is
// left and before anything is written: the two open fiscal years (year N and year N+1 span 24
// months together), bounded by the vouchers already recorded and by the last closed month; the
// currency of the books (franc or euro), bounded by the legal dates of the change to the euro.
// What the rules decide is returned; the window shows the messages and applies the fields.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace company {

// From this day on the books cannot be kept in francs.
inline const QDate FinTransitionEuro(2002, 1, 1);

// What the window holds when a fiscal-year field is left.
struct ContexteExercices
{
    bool creation = false; // the company is being created
    std::optional<QDate> premiereEcriture; // first and last voucher dates (DMin, DMax)
    std::optional<QDate> derniereEcriture;
    std::optional<QDate> dernierMoisCloture; // a day of the latest closed month
    bool franc = false; // the currency boxes
    bool euro = true;
    bool debutModifiable = true; // the start field is enabled
    bool focusSurPeriodes = false; // the focus is on a period box
    bool arriveeParEntree = false; // ... and came there with Enter
    QDate butoir = QDate(1998, 12, 31); // DateButoirDevise
};

struct MessageRegle
{
    QString message;
    QString titre;
    bool operator==(const MessageRegle&) const = default;
};

struct ExercicesControles
{
    int resultat = 0; // 0 accepted, -1 refused, -2 accepted with the period boxes left enabled
    MessageRegle refus; // with -1
    QList<MessageRegle> avertissements; // shown while the check goes on
    QDate debutN, finN;
    QDate debutN1, finN1; // null when year N spans 24 months
    bool euroDecoche = false; // the currency box taken back by a warning
    bool francDecoche = false;
    bool periodesActives = true; // the boxes "Exercice N" and "Exercice N+1"
    bool exerciceN = false; // with 24 months: "Exercice N" ticked, "Exercice N+1" not
    bool exerciceN1 = false;
    bool vingtQuatreMois = false;
    QString debut, fin; // year N as "dd/mm/yy"
    QStringList mois; // the four date fields as "mm/yy": start and end of N, of N+1 ("" when none)
};

// ControleExercices: `debut` and `fin` are year N as typed ("dd/mm/yy", two-digit years
// windowed); `declencheur` 1 when the end field was left.
ExercicesControles ControleExercices(
    const QString& debut, const QString& fin, int declencheur, const ContexteExercices& contexte);

// The currency boxes: the user ticks or unticks "Euro" (`euro`) or "Franc".
struct DecisionMonnaie
{
    enum Genre {
        Acceptee, // the boxes take the change
        Refusee, // the message, then the previous currency is ticked again
        Question, // the question; any answer but the first ticks the previous currency again
    };
    Genre genre = Acceptee;
    MessageRegle texte;
    QString boutons;
    bool euroVoulu = false; // the currency the change asks for
};
DecisionMonnaie ChangementMonnaie(bool euro, bool coche, const QDate& debutN, const QDate& butoir);
// MonnaieDossier of the boxes: "F" when "Franc" is ticked, else "E".
QString MonnaieDesCases(bool franc);
// A change of a period box that leaves both unticked ticks the other again.
void CochePeriodes(bool& exerciceN, bool& exerciceN1, bool changeSurN);

} // namespace company
