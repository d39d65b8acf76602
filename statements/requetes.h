#pragma once
// What the edition queries of the books share: the criteria turned into conditions (through the
// criteria service, values quoted), the entry states as a sub-query on the voucher headers, the
// further filter accepted only as one condition, dates as Jet literals.

#include "platform/vb/variant.h"
#include "print/impression.h"
#include "print/script.h"

#include <QHash>

#include <functional>

#include <QString>
#include <QStringList>
#include <optional>

namespace statements {

// "#mm/dd/yyyy#"; the value read with the two-digit-year rule.
QString DateJet(const vb::Variant& date);

// The condition of a selection criterion on table.champ ("" for "Tout"); nothing, with the
// criterion's message in `erreur`, when it is not valid for values of `longueur` characters.
std::optional<QString> ConditionCritere(QString critere, const QString& table, const QString& champ, int longueur,
    QString* erreur);

// The further filter between parentheses, "" when empty; nothing, with a message, when it is not
// one condition the data engine reads (a second statement never rides along).
std::optional<QString> ConditionFiltre(const QString& filtre, QString* erreur);

// lignes.Piece IN (SELECT entetes.Piece FROM entetes WHERE <states>), "" when every state is kept.
QString ConditionEtats(const QString& lignes, const QString& entetes, bool valides, bool brouillards, bool simulations);

// The conditions that are not empty, joined by " AND ".
QString Conjonction(const QStringList& conditions);

// What every edition of the books hands the engine: code, title, parameter set (both as the
// set chosen and as the model's number), output, PDF file, owner and "Date Edition" (today as
// "dd/mm/yy" when empty).
struct DemandeEdition
{
    QString code, titre;
    int parametrage = 0;
    QString sortie, fichierPdf, dateEdition;
    QList<QPair<QString, QString>> variables; // beside "Date Edition"
};
print::TravailImpression TravailEdition(const DemandeEdition& d, print::ProprietaireImpression* proprietaire);

// Runs the preparation of a run under the status text "Préparation édition en cours..."; when it
// refuses, its message is shown under `titre`. True when the run may go on.
bool PrepareEdition(const std::function<bool(QString*)>& prepare, const QString& titre);

// A data source of one row the run fills before each block (the account being printed...).
class SourceLigne : public print::script::Source
{
public:
    QHash<QString, vb::Variant> champs; // by name, as the model writes it
    void LitPremier() override { }
    void LitSuivant() override { }
    void LitPrecedent() override { }
    void LitDernier() override { }
    bool FinSource() const override { return champs.isEmpty(); }
    bool DebutSource() const override { return champs.isEmpty(); }
    int NbEnregistrements() const override { return champs.isEmpty() ? 0 : 1; }
    bool Champ(const QString& nom, vb::Variant& valeur) const override;
};

// The message of an empty selection.
inline const QString AucuneDonnee
    = QStringLiteral("!#Aucune donnée correspondant aux@critères sélectionnés n'a été trouvée.");

} // namespace statements
