#pragma once
// The print of the deferred entries waiting for integration: the purchase and sales ones
// ("EDITSIMP") or the treasury ones ("EDITSIMPT"), over a period, journals and a filter. The query
// names its signed amounts apart from the stored ones (a credit note's amounts come out negative
// in MontantSigne, MontantHTSigne and MontantTvaSigne), and the edition script obtains it from
// the owner under the verbs "INITSQL" and "MYSQL".

#include "print/proprietaire.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>

namespace deferred {

struct CriteresEditionSimple
{
    int typeEdition = 0; // 0 purchases and sales, 1 treasury
    vb::Variant du, au;
    QString journaux = QStringLiteral("Tout");
    QString filtre; // the condition of the filter window, as the criteria service gives it
};

QString CodeEditionSimple(int typeEdition);
QString TitreEditionSimple(int typeEdition);
int AideEditionSimple(int typeEdition);
// "Journaux.Type = 'A' OR Journaux.Type ='V'" or "Journaux.Type = 'T'".
QString ConditionTypeJournaux(int typeEdition);

// The statement of the edition, its values written in as literals of the engine (the journal
// codes are letters and digits only, the dates made from dates); nothing when the journal
// criterion is not valid (its reason in `erreur`).
std::optional<QString> RequeteEditionSimple(const CriteresEditionSimple& c, QString* erreur = nullptr);

// The owner of the job: answers "INITSQL" and "MYSQL" with the statement.
class EditionSimple : public print::ProprietaireImpression
{
public:
    explicit EditionSimple(CriteresEditionSimple criteres);
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;
    // "!#Aucune donnée..." when the statement selects nothing; else the job goes to the engine
    // with the edition's code, title, parameter set and output, the period as "dd/mm/yy" and the
    // statement. True when the job was handed over.
    bool Imprime(int parametrage, const QString& sortie);
    const QString& requete() const { return m_requete; }

private:
    CriteresEditionSimple m_criteres;
    QString m_requete;
};

} // namespace deferred
