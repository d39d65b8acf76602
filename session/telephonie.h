#pragma once
// Telephony and SMS (ModTelephonie): the pop-up menu of the telephone fields (dial the number,
// hang up, set up the telephony, send an SMS) and the set-ups the main window's tools menu
// opens, over the maker's libraries QorPhone and QorSMS (platform/telephonie). A Linux desktop
// has no such service: dialling and hanging up are offered greyed, the set-ups say that nothing
// is available, and an SMS is not sent, which the user is told. The menu itself is shown by the
// windows' side (session/fenetres/telephonie.h).

#include <QList>
#include <QString>

namespace session {

struct ElementMenuTelephone
{
    QString caption;
    QString cle;
    bool actif = true;
};

inline const QString CleComposer = QStringLiteral("COMPOSER");
inline const QString CleRaccrocher = QStringLiteral("RACCROCHER");
inline const QString CleConfigurationTelephonie = QStringLiteral("CTISETUP");
inline const QString CleSMS = QStringLiteral("SMS");

// The six items of the menu for that number, dialling and hanging up enabled only when the
// telephony is available.
QList<ElementMenuTelephone> ElementsMenuTelephone(const QString& numero, bool disponible);

// True when a telephony device is available and chosen; any error gives false.
bool TelephonieDisponible();

// Runs the item chosen in the menu of a field holding `numero`; "" does nothing.
void ExecuteChoixTelephone(const QString& cle, const QString& numero);

// Sends an SMS, asking for the message in the memo window ("Message du SMS") when it is empty;
// nothing is sent without a message or a number.
void EnvoieSMS(const QString& message, const QString& numero);

// The telephony's set-up: the main window passes an empty help reference, the pop-up menu the
// program's help file followed by "::6820" (AideConfigurationTelephonie).
void ConfigureTelephonie(const QString& aide = QString());
QString AideConfigurationTelephonie();
// The SMS set-up ("Con&figuration SMS" of the tools menu).
void ConfigureSMS();
// Ends the telephony at the program's stop.
void ArreteTelephonie();

inline const QString MessageSansTelephonie
    = QStringLiteral("i#Aucun service de téléphonie n'est disponible sur ce poste.@"
                     "La composition des numéros et le raccrochage restent indisponibles.");
inline const QString MessageSansSMS = QStringLiteral("i#Aucun service d'envoi de SMS n'est disponible sur ce poste.");
inline const QString MessageSMSNonEnvoye
    = QStringLiteral("!#Le SMS n'a pas été envoyé :@aucun service d'envoi de SMS n'est disponible sur ce poste.");

} // namespace session
