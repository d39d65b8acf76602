#pragma once
// The bank reconciliation statement "RAPPROCHE" of one treasury journal at a date: the balance
// of the bank account in the books, the bank balance typed, the booked lines not pointed yet,
// the statement amounts still kept in MontantRap, and the recapitulation. The layout setting
// RAPBJ of the data folder's INI file (section DIVERS) chooses the lines listed in counterpart
// mode: "N" the journal's counterparts and the bank-account lines of other journals, as booked;
// "S" the journal's counterparts only, each with its own sign; "O" as "N" with the lines of other
// journals reversed and a carry-forward line less what was already pointed through the
// counterparts of carry-forward vouchers. The book balance follows the same state boxes as the
// lines, in both modes, so that one statement's figures agree. Every value typed goes into the
// SQL as a parameter.
//
//     lettering::EtatRapprochement etat(criteres);
//     etat.Prepare();                 // balance, carry-forward, lines and amounts opened
//     etat.Imprime(sortie);           // the blocks, from the job's copy start
//     etat.Valeur(70, ...);           // the values the model asks for

#include "lettering/rapprochement.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>

namespace deferred {
class Requete;
}

namespace lettering {

inline const QString EditionRapprochement = QStringLiteral("RAPPROCHE");
inline const QString TitreRapprochement = QStringLiteral("Rapprochement bancaire");

enum class DispositionEtat { Simple, Reports, Journal }; // "N", "O", "S"
// RAPBJ of section DIVERS, upper case; any other value, a missing one too, is written "N".
DispositionEtat LitDispositionEtat();

struct CriteresEtat
{
    QString journal; // J
    QString compte; // A, the journal's bank account
    Mode mode = Mode::Compte;
    vb::Variant debutExercice; // the start of fiscal year N
    QString du, au; // the period fields ("dd/mm/yy")
    QString codePeriode; // the period-code box
    bool validees = true;
    bool brouillard = true;
    bool simulation = false;
    DispositionEtat disposition = DispositionEtat::Simple;
    QString soldeBancaire; // as typed
};

// What the statement asks of the print engine while it prints; the default is the engine.
class SortieEtat
{
public:
    virtual ~SortieEtat() = default;
    virtual void definitionPage(const QString& blocs);
    virtual void bloc(const QString& nom);
    virtual void finPage();
    // The model's variable `nom` on that recordset.
    virtual void source(const QString& nom, dao::Recordset& rs);
    virtual bool arretee();
};

class EtatRapprochement
{
public:
    explicit EtatRapprochement(CriteresEtat c);

    // The book balance, the carry-forward pointed (setting "O") and the two recordsets.
    void Prepare();
    // Prints the blocks (the copy start of the job).
    void Imprime(SortieEtat& sortie);
    // The value number `n` of the model; Empty for another number.
    vb::Variant Valeur(int n) const;
    // Closes the two recordsets.
    void Ferme();

    const CriteresEtat& criteres() const { return m_c; }
    double soldeComptable() const { return m_solde; }
    double report() const { return m_report; }
    double totalLignes() const { return m_totalLignes; }
    double totalMontants() const { return m_totalMontants; }
    dao::Recordset& lignes() { return m_lignes; }

private:
    QString condition(deferred::Requete& r) const;
    double montantCourant() const;

    CriteresEtat m_c;
    double m_solde = 0;
    double m_report = 0;
    double m_totalLignes = 0;
    double m_totalMontants = 0;
    bool m_finMontants = false;
    dao::Recordset m_lignes, m_montants;
};

} // namespace lettering
