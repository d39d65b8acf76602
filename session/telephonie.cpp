/*
 * Drives the telephone and SMS libraries for the pop-up menu and the set-up commands. The menu
 * items carry a text key, which ExecuteChoixTelephone turns into a call: dial, hang up, set up or
 * send. TelephonieDisponible supplies the flag that enables the first two items. A set-up or a
 * sending that the library reports as failed ends in a message box.
 */
#include "session/telephonie.h"

#include "core/etat.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "dialogs/saisie.h"
#include "platform/telephonie/telephonie.h"

namespace session {

QList<ElementMenuTelephone> ElementsMenuTelephone(const QString& numero, bool disponible)
{
    // Separators have an empty key, which matches no branch of ExecuteChoixTelephone.
    return {
        { QStringLiteral("&Composer le numéro ") + numero, CleComposer, disponible },
        { QStringLiteral("&Raccrocher"), CleRaccrocher, disponible },
        { QStringLiteral("-"), QString(), true },
        { QStringLiteral("C&onfiguration téléphonie"), CleConfigurationTelephonie, true },
        { QStringLiteral("-"), QString(), true },
        { QStringLiteral("&Envoyer un SMS"), CleSMS, true },
    };
}

bool TelephonieDisponible()
{
    try {
        telephonie::QorPhone& phone = telephonie::qorPhone();
        if (phone.CTIAvailabled() == 0) return false;
        // The buffer is handed over already filled with 255 blanks, and what remains of them is
        // trimmed afterwards. A null character is not white space, so trimming keeps it: "ABC", a
        // null and blanks become "ABC" and the null, then "ABC". On an all-blank buffer the chop
        // has nothing to remove and the answer is false.
        QString tampon(255, QLatin1Char(' '));
        phone.SelectedCTI(tampon);
        tampon = tampon.trimmed();
        tampon.chop(1); // the null character that ends the name
        return !tampon.isEmpty();
    } catch (...) {
        // The telephony library's failure, whatever it raises, means no telephony: the menu
        // item stays off.
        return false;
    }
}

void ExecuteChoixTelephone(const QString& cle, const QString& numero)
{
    telephonie::QorPhone& phone = telephonie::qorPhone();
    if (cle == CleComposer) {
        // The telephony is started before each dialling.
        phone.StartCTI();
        phone.Dial(numero);
    } else if (cle == CleConfigurationTelephonie) {
        ConfigureTelephonie(AideConfigurationTelephonie());
    } else if (cle == CleRaccrocher) {
        phone.HangUp();
    } else if (cle == CleSMS) {
        // The empty message makes EnvoieSMS ask the user for the text.
        EnvoieSMS(QString(), numero);
    }
}

void EnvoieSMS(const QString& message, const QString& numero)
{
    QString texte = message;
    if (texte.isEmpty()) {
        dialogs::DemandeMemo demande;
        demande.titre = QStringLiteral("Message du SMS");
        demande.aide = 6119;
        // Opened as a modal window, so the text is read back once the user has finished. A memo
        // left empty ends the sending without a box.
        core::ecran().OuvreFenetre(demande, core::OuvertureModale);
        texte = demande.texte;
    }
    if (texte.isEmpty() || numero.isEmpty()) return;
    if (!telephonie::qorSMS().SendSMS(texte, numero)) core::MsgBoite(MessageSMSNonEnvoye, QStringLiteral("Envoi de SMS"));
}

QString AideConfigurationTelephonie()
{
    const core::Programme& p = core::programme();
    // The topic number follows the file name: "C:\App" and "aide.chm" give
    // "C:\App\aide.chm::6820".
    return p.RepProgramme + QLatin1Char('\\') + p.FichierAide + QStringLiteral("::6820");
}

void ConfigureTelephonie(const QString& aide)
{
    if (!telephonie::qorPhone().SetupCTI(aide))
        core::MsgBoite(MessageSansTelephonie, QStringLiteral("Configuration téléphonie"));
}

void ConfigureSMS()
{
    const core::Programme& p = core::programme();
    telephonie::QorSMS& sms = telephonie::qorSMS();
    // The help file is given before the set-up window opens, and left out when the program has
    // none.
    if (!p.FichierAide.isEmpty())
        sms.SetHelpFile(p.RepProgramme + QLatin1Char('\\') + p.FichierAide, QString(), 6120);
    if (!sms.SetupSMS()) core::MsgBoite(MessageSansSMS, QStringLiteral("Configuration SMS"));
}

void ArreteTelephonie()
{
    telephonie::qorPhone().StopCTI();
}

} // namespace session
