#pragma once
// The address book of the editions sent by e-mail: the third parties of the open company that have
// an e-mail address, named by their account's name. A recipient typed with "@" is taken as it
// is; another is looked up there by name or account. The errors keep the numbers the callers
// know: 32001 the user cancelled, 32014 a recipient unknown, others said to the user.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace print {

inline constexpr int ErrCarnetAnnule = 32001;
inline constexpr int ErrCarnetInconnu = 32014;
inline constexpr int LongueurAdresseCarnet = 255;
inline constexpr int EntreesCarnetMax = 100000;

struct AdresseCarnet
{
    QString compte;
    QString nom;
    QString adresse;
};

// The third parties with an address, in account order (at most EntreesCarnetMax); empty without
// a company. The engine's error reaches the caller.
QList<AdresseCarnet> CarnetAdresses();
// The items of a ";"-separated list, trimmed, the empty ones skipped.
QStringList ElementsDestinataires(const QString& texte);
// The address of one item (cut to 255 characters): as it is when it holds "@"; else that of the
// third party of that name or account, without regard to case; nothing when unknown.
std::optional<QString> ResoutDestinataire(const QString& element, const QList<AdresseCarnet>& carnet);
// The message of an error of the address book other than a cancel or an unknown recipient.
QString MessageErreurCarnet(const QString& description, int numero);

} // namespace print
