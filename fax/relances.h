#pragma once
// Customer reminders: the unlettered lines of the customer accounts (41...) dated up to a date,
// grouped per account when the balance is a debit of at least a minimum; each reminded account
// gets a level from 1 to 3, kept on its entry lines (Ecritures.NivRelance) once its letter went
// out. The selection list of the accounts to remind, its result string (ten characters per
// account: the account on nine, then the level digit), and the owner of the print jobs, which
// answers the models "RELANCLI" (letters) and "LISTEREL" (list) and runs the faxed reminders.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "print/impression.h"
#include "print/proprietaire.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace fax {

inline const QString EditionLettresRelance = QStringLiteral("RELANCLI");
inline const QString EditionListeRelance = QStringLiteral("LISTEREL");
inline const QString MessageAucuneDonneeRelance
    = QStringLiteral("!#Aucune donnée correspondant aux@critères sélectionnés n'a été trouvée.");
inline constexpr int NiveauRelanceMax = 3;
inline constexpr int LargeurCompteRelance = 9;
inline constexpr int LargeurElementRelance = 10;

// The key code of the selection list that advances the current row's level (the "+" key
// gives it).
inline constexpr int ToucheNiveauSuivant = -200;

struct CriteresRelance
{
    QString comptes; // the account criterion ("Tout", "411A-411C", "41A*"...)
    vb::Variant date; // entries dated up to it; two-digit years windowed; empty: today
    vb::Variant minimum; // the least debit balance
};

// The account balances: one row per account (Compte, Nom, Somme, Relance: the highest level its
// lines reached). Unlettered is a lettering code empty or Null.
QString RequeteSoldesRelance(const CriteresRelance& c);
// The parameter naming the account of one letter's lines: its value goes with the job, so that
// every letter of a run opens the same statement.
inline const QString ParametreCompteRelance = QStringLiteral("Compte Relance");
// The unlettered lines (Ecritures.*, Relance) by account and date; of the one account given as
// the parameter [Compte Relance] when asked.
QString RequeteLignesRelance(const CriteresRelance& c, bool unCompte = false);
// The date the queries take, windowed ("dd/mm/yy").
QString DateFinRelance(const CriteresRelance& c);

// The level proposed for an account whose lines reached `relance` (Null: never reminded): one
// higher, at most 3; without the automatic level, the number of the parameter set chosen.
int NiveauPropose(const vb::Variant& relance, bool automatique, int parametrage);

// A row of the selection list: the account, the name on 23 characters, the balance on 15, the
// level as the last character; and the list's header.
QString LigneSelectionRelance(const QString& compte, const QString& nom, const vb::Variant& somme, int niveau);
QString EnteteSelectionRelance();
// "0 Sélection", "1 Sélection", "3 Sélections".
QString LegendeSelectionRelance(int nombre);
// Ten characters of a row (or of a results row): its first nine, then its level character.
QString ElementResultat(const QString& ligne, qsizetype positionNiveau);

struct ElementRelance
{
    QString compte; // trimmed
    int niveau = 1;
};
// The items of a result string; an incomplete last item is dropped.
QList<ElementRelance> ElementsRelance(const QString& resultat);

// The selection of the accounts to remind: the rows, which are selected, the level keys, F9
// and the result string. The count is the number of selected rows, however they got selected.
class SelectionRelance
{
public:
    // One row per record of Compte, Nom, Somme, Relance, in its order.
    void Remplit(dao::Recordset& soldes, bool automatique, int parametrage);
    const QStringList& lignes() const { return m_lignes; }
    bool selectionnee(int ligne) const;
    void Selectionne(int ligne, bool oui);
    int nombre() const;
    QString legende() const { return LegendeSelectionRelance(nombre()); }
    // F9: every row selected when none is, else none; true when all are now selected.
    bool BasculeTout();
    // A level typed on a row: "1" to "3" replace its level, unless the level is automatic.
    // True when the row changed.
    bool FrappeNiveau(int ligne, QChar touche, bool automatique);
    // The level of a row advanced by one, from 3 back to 1, unless the level is automatic.
    // True when the row changed.
    bool AvanceNiveau(int ligne, bool automatique);
    // Empty when no row is selected.
    QString resultat() const;

private:
    QStringList m_lignes;
    QList<bool> m_selection;
};

// The owner of the reminder prints. Letters print one job per account with the parameter set
// chosen, the letter's level given to the model under "NIVEAU"; the levels the model asks to
// store ("RELANCE") are written together, in one transaction, once the job ended without being
// stopped, and never for a re-edition. Letters into a PDF file make one document, written at the
// run's end: the levels of the letters that ended whole are written then, in one transaction,
// and none when the file could not be written. A print on the fax ("T") is kept pending until
// the next tick of the window's timer sends it as one fax batch.
class RelancesClients : public print::ProprietaireImpression
{
public:
    CriteresRelance criteres;
    QString typeEdition = EditionLettresRelance;
    int parametrage = 1;
    bool reedition = false;

    QString CreeRequete() const { return RequeteSoldesRelance(criteres); }
    QString CreeRequeteRel(bool unCompte = false) const { return RequeteLignesRelance(criteres, unCompte); }
    // The balances as a snapshot, for the selection window.
    dao::Recordset OuvreSoldes() const;
    bool AucuneDonnee() const;

    // Prints the list, or the letters of the result string on that output; the fax output only
    // marks the run ("Mailing" of VUREZO.ini) and keeps it pending. False when nothing printed
    // (said to the user when there was no data) or the letters' PDF file could not be written.
    bool Imprime(const QString& resultat, const QString& sortie);

    bool faxEnAttente() const { return !m_faxEnAttente.isEmpty(); }
    // Sends the pending faxed reminders as one batch: the rows of this computer in
    // ResultatMailing emptied, one fax per account with its PlanTiers.Fax. True when a run was
    // pending (the results window opens then). Stopped by the user's stop of the print or by
    // the interruption asked from the fax directory, after the current letter.
    bool ExecuteFaxEnAttente();

    // The level stored for the entry line when the letter's job ends well.
    void MisRelance(long numero, int niveau);
    // Writes the levels kept (the end of a letter's job), in one transaction; none for a
    // re-edition. The pairs are dropped either way.
    void EcritNiveaux();
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;

    // The letter being printed.
    const QString& compteCourant() const { return m_compte; }
    int niveauCourant() const { return m_niveau; }

private:
    print::TravailImpression travailRelance(const QString& edition, const QString& sortie);
    bool imprimeLettre(const ElementRelance& e, const QString& sortie, bool* vide);
    bool imprimeListe(const QString& sortie);
    void ecritNiveaux(const QList<QPair<long, int>>& niveaux) const;
    QString m_compte;
    QString m_compteAffiche; // the letter's account once the status has said it
    int m_niveau = 1;
    QString m_requeteLignes;
    // For the letters of one run (Imprime, ExecuteFaxEnAttente): the account's lines query and the
    // end date, made once from the criteria (empty outside a run).
    struct LettresSerie;
    QString m_requeteCompte;
    QString m_dateFin;
    QList<QPair<long, int>> m_niveaux;
    // The levels of the letters that ended whole into the run's PDF document, not written yet.
    QList<QPair<long, int>> m_niveauxDocument;
    QString m_faxEnAttente;
    bool m_faxEnCours = false;
};

// The fax's name of a reminder: the account on nine characters, a blank, the customer's name on
// eight and the level digit (a results row carries the level as its 19th character).
QString NomTiersRelance(const QString& compte, const QString& nom, int niveau);
inline constexpr int PositionNiveauResultat = 18;

// A mailing of this computer given up: its waiting faxes deleted with their pictures; the
// other workstations' faxes stay. The number deleted.
int AnnuleFaxMailingPoste();

// The faxes of a reminder run this computer has queued, sent one after the other through its
// modem when it has one (the integrated fax, a modem named, efax installed); their results go
// to ResultatMailing. The number sent; without a modem they stay for the fax manager.
int EnvoieRelancesFaxees();

// ---------------------------------------------------------------- results of a fax run

inline const QString ResultatEmissionReussie = QStringLiteral("Emission du document réalisée");

struct SyntheseMailing
{
    int envois = 0;
    int rejets = 0;
    QStringList lignesRejets; // NomTiers, a tab, IdTiers, a tab, Resultat
    int total() const { return envois + rejets; }
};
// The rows of ResultatMailing of this computer.
SyntheseMailing LitSyntheseMailing(dao::Database& baseFax, const QString& utilisateur);
// "2 soit 66,66666 %": the number and its share of the total as a single-precision number.
QString TexteProportion(int nombre, int total);
// The re-edition string of the rejected rows chosen.
QString ChaineReedition(const QStringList& lignesChoisies);

} // namespace fax
