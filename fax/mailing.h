#pragma once
// Mailing to third parties: one document sent to the customers (accounts 41...) or the suppliers
// (40...) a selection picks, either the edition model "MAILCLI" printed once per third party or
// a word-processor main document merged with each third party's record. On paper or PDF the
// mailing prints at once; on the fax it is announced to the workstations (section "Mailing" of
// VUREZO.ini) and sent by the window's timer once its send date and time are reached, one fax
// per third party, within one fax batch of the print engine; the user may interrupt it from the
// list of the faxes prepared, and its results go to ResultatMailing.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "print/proprietaire.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace fax {

inline const QString EditionMailing = QStringLiteral("MAILCLI");
inline constexpr int MailingClients = 0;
inline constexpr int MailingFournisseurs = 1;
// The document kinds of the window: a word-processor document, an edition model.
inline const QString DocumentTraitementTexte = QStringLiteral("W");
inline const QString DocumentModele = QStringLiteral("P");
// A main document larger than this is refused.
inline constexpr qint64 TailleMaxDocumentMailing = qint64(20) << 20;

inline const QString MessageAucunTiersMailing
    = QStringLiteral("i#Aucune Edition n'est possible@selon les critères spécifiés.");
inline const QString MessageAucunParametrageMailing = QStringLiteral(
    "!#Il n'existe aucun paramétrage, vous devez en créer un.@Pour cela rendez vous dans le paramétrage des éditions.");
inline const QString MessageParametrageInconnuMailing = QStringLiteral("!#Le numéro de paramétrage n'existe pas.");
inline const QString MessageDocumentVide = QStringLiteral("!#Vous devez saisir un fichier WORD ou cliquer sur le bouton "
                                                          "'Création d'un Document WORD' afin d'en créer un.");
inline const QString MessageDocumentAbsent
    = QStringLiteral("!#Le fichier que vous avez saisi n'existe pas ou n'est pas valide.");
inline const QString TitreErreurDocument = QStringLiteral("Erreur à l'ouverture de Word");
inline const QString MessageMailingEnCours = QStringLiteral("i#Procedure de mailing en cours.@Souhaitez-vous l'annuler!");

// "Mailing Clients", "Mailing Fournisseurs".
QString LegendeMailing(int typeEdition);
// The filter of the list of third parties offered: "PlanTiers.Compte Like '41*'" or '40*'.
QString FiltreTiersMailing(int typeEdition);

struct CriteresMailing
{
    int typeEdition = MailingClients;
    QString familles; // the customer-family criterion ("Tout", "A,B", ...)
    QString comptes; // the account criterion
    QString filtre; // the condition of the filter window, empty without one
};
// The selection: every field of PlanTiers and the account's name (PlanCp.Nom) of the third
// parties of the type the criteria and the filter keep; of one account when given.
QString RequeteMailing(const CriteresMailing& c, const QString& compte = QString());

// Which controls of the window are enabled for an output and a document kind: the kind itself
// (forced to the edition model on the screen "E" and the archive "V"), the word-processor
// controls (path, its label, browse, creation) and the list of parameter sets.
struct ChampsMailing
{
    QString document; // the kind in force
    bool documentActif = true;
    bool traitementTexteActif = false;
    bool parametrageActif = true;
};
ChampsMailing EtatChampsMailing(const QString& sortie, const QString& document);

// The fields of a third party's record as the merge reads them, by name.
using ValeursFusion = QList<QPair<QString, QString>>;
ValeursFusion ValeursEnregistrement(const dao::Recordset& rs);

// What merges and prints a main document for one third party on an output (the merge engine; "T"
// the fax device). False when it failed (it said why).
using ImpressionFusion
    = std::function<bool(const QString& document, const ValeursFusion& valeurs, const QString& sortie, const QString& titre)>;

// The parameter set chosen: refused when there is none in the list (-1) or when it is not one of
// "MAILCLI"; the refusal is shown under "Validation".
bool VerifParametrageMailing(int numero);

// The owner of a mailing's jobs: the model asks its query with "INITSQL" or "MYSQL".
class MailingTiers : public print::ProprietaireImpression
{
public:
    CriteresMailing criteres;
    int parametrage = 1;
    QString document = DocumentModele;
    QString cheminDocument;
    QString dateEnvoi, heureEnvoi; // "dd/mm/yy" and "HH:MM"; empty: at once
    QString titre = QStringLiteral("Mailing Fax Client");
    ImpressionFusion fusion;

    QString Requete() const { return RequeteMailing(criteres, m_compte); }
    // The third parties selected, as a snapshot; says "Aucune Edition..." and fails when none.
    std::optional<dao::Recordset> OuvreTiers(const QString& titreBoite = QString());

    // Runs the mailing on that output: a fax output asks whether the modem (or the gateway) will
    // be on, then announces the run and keeps it pending for the timer; any other prints now.
    // False when nothing was done.
    bool Imprime(const QString& sortie, const QString& titreBoite = QString());
    bool faxEnAttente() const { return m_faxEnAttente; }
    // Whether the send moment typed is reached at `maintenant`.
    bool MomentEnvoiAtteint(const vb::DateVB& maintenant) const;
    // The timer's tick: sends the pending fax mailing when its moment is reached, one fax per
    // third party, then clears the announce. True when a run took place (its results are then to
    // be shown). An interruption confirmed removes this computer's mailing faxes still waiting.
    bool ExecuteFaxEnAttente(const vb::DateVB& maintenant);
    // The pending run given up (the window closes).
    void Abandonne();

    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;

private:
    bool verifieDocument() const;
    bool imprimeModele(const QString& sortie, dao::Recordset* tiers);
    bool imprimeFusion(dao::Recordset& tiers, const QString& sortie);
    QString m_compte; // the third party of the fax job under way
    bool m_faxEnAttente = false;
    bool m_faxEnCours = false;
};

// The gateway question before a fax mailing: this workstation has no modem port, so another
// workstation's modem sends.
QString QuestionModemMailing();

// The mailing faxes of this computer still waiting to be sent (not being sent by another
// workstation), deleted with their pictures. The number deleted.
int SupprimeFaxMailingEnAttente();

} // namespace fax
