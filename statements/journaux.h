#pragma once
// The journal editions: the lines of the chosen journals over a period, in the chosen entry
// states, and their recapitulation by account with the totals of the account roots the user
// ticks (the current years, "EDJOU", or the past year, "EDHJOU"); and the centralising journals,
// the totals of each journal month by month ("EDJOCE", "EDHJOCE").
//
// The recapitulation belongs to the run that fills it: it lives in this workstation's memory, so
// that a second workstation printing a journal never empties it and a crash leaves nothing in the
// company file. A journal printed to a printer, a PDF file, the archive, a fax or an e-mail marks
// its vouchers as printed (`Edit`), in one short transaction once the job has run to its end.

#include "core/periodes.h"
#include "platform/vb/variant.h"
#include "print/proprietaire.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <array>
#include <optional>

namespace statements {

struct DescriptionJournaux
{
    QString caption;
    QString code;
    QString periodeDefaut; // the period code box's text
};
// False: the open fiscal years; True: the past year.
const DescriptionJournaux& DescriptionJournal(bool historique);
const DescriptionJournaux& DescriptionCentralisateur(bool historique);

struct CriteresJournaux
{
    bool historique = false;
    core::ChampPeriode du { QString(), QStringLiteral("D JMA RCH Obl=N") };
    core::ChampPeriode au { QString(), QStringLiteral("D JMA RCH Obl=N") };
    QString journaux = QStringLiteral("Tout");
    QString comptes = QStringLiteral("Tout");
    QString monnaies = QStringLiteral("Tout");
    std::array<bool, 10> recap {}; // [1] to [9]: the root lengths totalled
    bool valides = true, brouillards = false, simulations = false;
    bool editees = true, nonEditees = true;
    bool lettrees = true, nonLettrees = true;
    bool reports = true;
    QString filtre;
    QString dateEdition;
    bool debitAvantCredit = false; // lines of a voucher ordered debit before credit
    bool parJournal = true; // the lines grouped journal by journal
};

// The lines of the journal edition: Numero, Journal, Date, Piece, Ligne, Compte, Reference,
// LibManu, Débit, Crédit, Montant, Sens, Signe, CarLett, flReport, Edit.
std::optional<QString> RequeteJournaux(CriteresJournaux c, QString* erreur = nullptr);

// One row of the recapitulation: an account, or the total of a root (`racine` not empty).
struct LigneRecap
{
    QString compte;
    QString racine;
    vb::Currency debit, credit;
};
// The accounts in ascending order, each root total after the last account of its root, the
// longer roots first.
QList<LigneRecap> Recapitulation(const QMap<QString, std::pair<vb::Currency, vb::Currency>>& comptes,
    const std::array<bool, 10>& longueurs);

// The owner of a journal job.
class EditionJournaux : public print::ProprietaireImpression
{
public:
    explicit EditionJournaux(CriteresJournaux criteres);
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;

    // Prepares the run; false with its message when it cannot run (nothing selected, a criterion
    // refused).
    bool Prepare(QString* message = nullptr);
    bool Imprime(int parametrage, const QString& sortie, const QString& fichierPdf = QString());
    // Marks the vouchers of the lines printed (ESTOK True) as printed; the number marked.
    long MarqueEditees();
    // After a job: a job printed to its end on paper, PDF, the archive, a fax or an e-mail marks
    // its vouchers.
    void FinImpression(bool imprime, const QString& sortie);

    bool recapitulation() const;
    const QList<LigneRecap>& lignesRecap();
    const QString& requete() const { return m_requete; }

private:
    struct Ligne
    {
        long piece = 0;
        QString compte;
        vb::Currency debit, credit;
        bool imprimee = false;
    };
    bool estOk(long numero);

    CriteresJournaux m_criteres;
    QString m_requete;
    QHash<long, Ligne> m_lignes;
    QSet<long> m_imprimees; // the vouchers of the lines printed
    QMap<QString, std::pair<vb::Currency, vb::Currency>> m_comptes;
    QList<LigneRecap> m_recap;
    bool m_recapFaite = false;
    qsizetype m_position = -1;
};

struct CriteresCentralisateur
{
    bool historique = false;
    core::ChampPeriode du { QString(), QStringLiteral("MA RCH Obl=N") }; // month fields
    core::ChampPeriode au { QString(), QStringLiteral("MA RCH Obl=N") };
    QString journaux = QStringLiteral("Tout");
    bool valides = true, brouillards = false, simulations = false;
    QString filtre;
    QString dateEdition;
};

// One row per journal and month: Journal, NomJournal, Mois ("MM/YYYY"), DateMois, Débit, Crédit.
std::optional<QString> RequeteCentralisateur(CriteresCentralisateur c, QString* erreur = nullptr);

class JournauxCentralisateurs : public print::ProprietaireImpression
{
public:
    explicit JournauxCentralisateurs(CriteresCentralisateur criteres);
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;
    bool Prepare(QString* message = nullptr);
    bool Imprime(int parametrage, const QString& sortie, const QString& fichierPdf = QString());
    const QString& requete() const { return m_requete; }

private:
    CriteresCentralisateur m_criteres;
    QString m_requete;
};

} // namespace statements
