#pragma once
// ModEtebac: bank files exchanged with the company's banks under the ETEBAC protocol, through an
// outside communication program that this system only starts and waits for. The exchange area
// is section "ETEBAC" of the company's Ste.ini: what to do, the subscriber number, the
// 80-character parameter card and the file go in; the program leaves its result ("Retour") and
// two return codes ("Detail1", "Detail2") there, which MessageRetourEtebac turns into French.
//
// The program is started as a program with its arguments, never through a shell, so that the
// paths of the settings and of the company folder reach it whole, whatever they hold.

#include <QString>
#include <QStringList>

namespace server {

// The window a transfer starts from: disabled while the communication program runs.
class FenetreAppelante
{
public:
    virtual ~FenetreAppelante() = default;
    virtual void ActiveFenetre(bool active) = 0;
};

// The command of the communication program (server-wide), empty until it is defined.
void DefinitCommunication(const QString& commande);
QString ProgrammeCommunication();

// Checks the card (80 characters) and the action ("R", "L" or "V"), writes the exchange area,
// then runs the program. False with a message on a refusal.
bool LanceEtebac(FenetreAppelante* appelant, const QString& typeAction, const QString& numeroAbonne,
    const QString& carteParametre, const QString& fichierAssocie, const QString& nom = QString());
// Starts the program on the company's Ste.ini and waits, letting events run, until it ends;
// true when it reported success.
bool LanceCommunication(FenetreAppelante* appelant, const QString& nom = QString());
// The arguments the program is started with: "/B:" and the settings file, "/N:" and the name
// ("~" after a name holding a blank).
QStringList ArgumentsCommunication(const QString& fichierIni, const QString& nom);
// True while no communication program started here is running.
bool CommunicationLibre();
void AttendFinCommunication();
// True when the program left a result other than 0.
bool RetourCommunication();
// The messages of the two return codes, joined.
QString MessageRetourEtebac(const QString& typeAction);
QString MessageCodeEtebac(const QString& code, const QString& typeAction);
// A signed amount of a bank file: two implied decimals, the sign carried by the last character.
double MontantEtebac(const QString& texte);

// The card roots (direction, three blanks, record length) the banks accept.
inline const QStringList RacinesCarte { QStringLiteral("R   0120"), QStringLiteral("R   0240"),
    QStringLiteral("A   0160"), QStringLiteral("A   0240") };

} // namespace server
