/*
 * Runs one bank transfer by handing a request to an outside program through the ETEBAC section of
 * the company's settings file, then reading the outcome back from the same section. LanceEtebac
 * checks the request, writes it and passes on to LanceCommunication, which starts the process,
 * pumps events until it ends and reads "Retour". The command and the running process sit in one
 * shared state, so DefinitCommunication has to come before any launch and a second launch is
 * refused while the first still runs. After a run, MessageRetourEtebac words the two return codes;
 * MontantEtebac stands apart and decodes amounts of bank files.
 */
#include "server/etebac.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/win/chemins.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <memory>

namespace server {
namespace {

    const QString kSection = QStringLiteral("ETEBAC");
    const QString kTitre = QStringLiteral("Communication");
    // Put in both return codes before a run and recognised by MessageCodeEtebac as nothing to say,
    // so a code the program leaves untouched yields no text.
    const QString kPasDeMessage = QStringLiteral("9999");
    // A launch that succeeds lasts at least this long, even when the program ends sooner.
    constexpr int kPauseDemarrageMs = 1000;

    struct EtatEtebac
    {
        // Kept as it was given: LanceCommunication converts it to a Linux path at each launch but
        // quotes this form in its messages.
        QString programme;
        // Null outside a launch. CommunicationLibre reads null and a finished process alike as
        // free.
        std::unique_ptr<QProcess> processus;
    };

    EtatEtebac& etatEtebac()
    {
        return core::processus().etat<EtatEtebac>();
    }

    // Holds the caller for at least `ms` milliseconds while events still run. The window stays
    // alive but can also receive input, which is why LanceCommunication disables the caller's
    // window beforehand.
    void laisseTourner(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            core::ecran().DoEvents();
    }

    // Built at the first call, then shared by reference. "0004" is absent because its wording
    // depends on the direction of the transfer, and "9999" because it has no wording;
    // MessageCodeEtebac settles both before looking here. The "@" marks are returned as they
    // stand.
    const QHash<QString, QString>& messagesRetour()
    {
        static const QHash<QString, QString> m {
            { QStringLiteral("0000"), QStringLiteral("Le client est inconnu de la banque.") },
            { QStringLiteral("2200"), QStringLiteral("Le client est inconnu de la banque.") },
            { QStringLiteral("0002"), QStringLiteral("Le type du fichier demandé n'est pas reconnu.") },
            { QStringLiteral("2100"),
                QStringLiteral("La longueur de la carte paramètre n'est pas de 80 caractères.") },
            { QStringLiteral("2102"), QStringLiteral("Le sens du transfert n'est ni 'A' ni 'R'.") },
            { QStringLiteral("2104"),
                QStringLiteral("L'identifiant client n'est pas renseigné@ou ne répond pas à "
                               "d'éventuelle@règles de structuration.") },
            { QStringLiteral("2106"),
                QStringLiteral("Le mot de passe n'est pas renseigné@ou ne répond pas à d'éventuelle@règles "
                               "de structuration.") },
            { QStringLiteral("2108"),
                QStringLiteral(
                    "Le type de fichier ou d'application est absent@ou n'existe pas dans l'absolu.") },
            { QStringLiteral("2110"),
                QStringLiteral("La longueur d'enregistrement n'est pas renseignée@ou ne correspond pas au "
                               "type de fichier (d'application) annoncé.") },
            { QStringLiteral("2112"), QStringLiteral("La date de fichier est anormale ou non renseignée.") },
            { QStringLiteral("2114"),
                QStringLiteral("La version de fichier demandée est anormale ou non renseignée.") },
            { QStringLiteral("2116"),
                QStringLiteral("Le sens de transfert annoncé ('A' ou 'R')@ne correspond pas au type "
                               "d'information transféré.") },
            { QStringLiteral("2118"),
                QStringLiteral("Le premier enregistrement reçu n'a pas été@identifié comme étant une carte "
                               "paramètre.") },
            { QStringLiteral("2120"),
                QStringLiteral(
                    "Le code banque spécifié dans la carte paramètre@ne correspond pas au serveur appelé.") },
            { QStringLiteral("2122"),
                QStringLiteral("La banque a détecté une erreur non référencée@sur la carte paramètre.") },
            { QStringLiteral("2199"), QStringLiteral("Il s'est produit une anomalie@sur un paramètre.") },
            { QStringLiteral("2202"),
                QStringLiteral("Le mot de passe reçu est inexact@pour la combinaison client/service.") },
            { QStringLiteral("2204"),
                QStringLiteral("Le serveur n'accepte pas la communication@en TAD pour ce client.") },
            { QStringLiteral("2206"), QStringLiteral("Le client n'est pas abonné au service demandé.") },
            { QStringLiteral("2208"),
                QStringLiteral("Le n° TRANSPAC appelant n'est pas de ceux@enregistrés pour ce client.") },
            { QStringLiteral("2210"),
                QStringLiteral("Le serveur appelé ne supporte pas@les transferts banque => client.") },
            { QStringLiteral("2212"),
                QStringLiteral("Le serveur appelé ne supporte pas@les transferts client => banque.") },
            { QStringLiteral("2214"),
                QStringLiteral("L'accès du client à son service est@temporairement ou définitivement@fermé "
                               "suite à des tentatives d'intrusion.") },
            { QStringLiteral("2300"), QStringLiteral("Demande formulé hors tranche horaire autorisée.") },
            { QStringLiteral("2302"), QStringLiteral("Pas de transferts Banque => Client pour l'instand.") },
            { QStringLiteral("2304"), QStringLiteral("Pas de transferts Client => Banque pour l'instand.") },
            { QStringLiteral("2306"),
                QStringLiteral("L'application n'est pas encore en service.@Veuillez rappeller plus tard.") },
            { QStringLiteral("2308"),
                QStringLiteral("Le service demandé par le client@n'est plus assuré par la banque.") },
            { QStringLiteral("2310"),
                QStringLiteral("Le service demandé par le client@n'est pas encore ouvert au public.") },
            { QStringLiteral("2400"), QStringLiteral("Le fichier demandé n'est pas disponible.") },
            { QStringLiteral("2402"), QStringLiteral("Le fichier a été déjà transféré.") },
            { QStringLiteral("2404"),
                QStringLiteral("L'application a tourné mais n'a pas@produit de fichier(s) pour ce client.") },
            { QStringLiteral("2406"),
                QStringLiteral("La demande du client porte sur des informations@dont la durée de "
                               "conservation est dépassée.") },
            { QStringLiteral("2420"),
                QStringLiteral("Un fichier à identification identique@a déjà été reçu.") },
            { QStringLiteral("3100"),
                QStringLiteral("Horaire dépassé.@Traitement lors de la prochaine vacation.") },
            { QStringLiteral("3102"), QStringLiteral("N° de compostage / transfert.") },
            { QStringLiteral("3104"),
                QStringLiteral("Il reste pour ce client des fichiers de@ce type non encore demandés.") },
            { QStringLiteral("3106"),
                QStringLiteral("Il reste pour ce client des fichiers non encore demandés.") },
            { QStringLiteral("3108"),
                QStringLiteral("Le transfert qui vient de s'achever@sera tarifé en heures creuses.") },
            { QStringLiteral("3110"),
                QStringLiteral("Le transfert qui vient de s'achever@sera tarifé en heures pleines.") },
        };
        return m;
    }

    // The settings file as it lies on disk.
    QString fichierIniSurDisque()
    {
        // The program opens the file by itself, so it needs the real path and not the name that
        // the settings functions work with.
        return win::cheminLinux(core::NomIniTxt(core::dossier().FichierIniSte));
    }

} // namespace

void DefinitCommunication(const QString& commande)
{
    etatEtebac().programme = commande;
}

QString ProgrammeCommunication()
{
    return etatEtebac().programme;
}

bool LanceEtebac(FenetreAppelante* appelant, const QString& typeAction, const QString& numeroAbonne,
    const QString& carteParametre, const QString& fichierAssocie, const QString& nom)
{
    // Both checks come before the first write, so a refused request leaves the exchange area as it
    // was. The length is exact: 79 or 81 characters are refused alike.
    if (carteParametre.size() != 80) {
        core::MsgBoite(
            QStringLiteral("i#La carte paramètre n'est pas valide.@Veuillez vérifier vos données."), kTitre);
        return false;
    }
    // The comparison minds case: "r" is refused.
    if (typeAction != QLatin1String("R") && typeAction != QLatin1String("L")
        && typeAction != QLatin1String("V")) {
        core::MsgBoite(QStringLiteral("i#Vous n'avez pas spécifier une action valide"), kTitre);
        return false;
    }
    // The whole request must be in the file before the launch, since the program receives just the
    // path of the file and an optional name, none of these values.
    core::EcritIniAux(kSection, QStringLiteral("TypeAction"), typeAction);
    core::EcritIniAux(kSection, QStringLiteral("CarteParametre"), carteParametre);
    core::EcritIniAux(kSection, QStringLiteral("NumeroAbonne"), numeroAbonne);
    core::EcritIniAux(kSection, QStringLiteral("FichierAssocie"), fichierAssocie);
    // Clears the codes of the previous transfer, which MessageRetourEtebac would otherwise word
    // again if this run left none.
    core::EcritIniAux(kSection, QStringLiteral("Detail1"), kPasDeMessage);
    core::EcritIniAux(kSection, QStringLiteral("Detail2"), kPasDeMessage);
    return LanceCommunication(appelant, nom);
}

QStringList ArgumentsCommunication(const QString& fichierIni, const QString& nom)
{
    // Each list item reaches the program as one argument, so blanks in the path or the name need
    // no quotes. With the name "Banque Nord" the second item is "/N:Banque Nord~"; with "Nord" it
    // is "/N:Nord"; with an empty name there is no second item.
    QStringList arguments { QStringLiteral("/B:") + fichierIni };
    if (!nom.isEmpty())
        arguments << QStringLiteral("/N:") + nom + (nom.contains(u' ') ? QStringLiteral("~") : QString());
    return arguments;
}

bool LanceCommunication(FenetreAppelante* appelant, const QString& nom)
{
    EtatEtebac& e = etatEtebac();
    // Leaves before the caller's window is disabled, so this return has nothing to restore.
    if (e.programme.isEmpty()) {
        core::MsgBoite(
            QStringLiteral("i#Veuillez définir la localisation du fichier@permettant la communication."),
            kTitre);
        return false;
    }
    // Events go on running during the wait, so without this the user could act again in the window
    // that started the transfer. A null caller is accepted and simply skipped. The branches below
    // all come out at the line that enables the window again, which is why they set `resultat` or
    // show a message instead of returning.
    if (appelant) appelant->ActiveFenetre(false);
    bool resultat = false;
    const QString programme = win::cheminLinux(e.programme);
    // Tested before the process object is replaced: destroying a QProcess that still runs would
    // kill the transfer in progress.
    if (!CommunicationLibre()) {
        core::MsgBoite(QStringLiteral("i#Module de communication en cours d'utilisation !"), kTitre);
    } else if (!QFileInfo(programme).isFile() || !QFileInfo(programme).isExecutable()) {
        // The message shows the command as it was defined, not the converted path, so that the
        // user recognises the setting to correct.
        core::MsgBoite(
            QStringLiteral("i#Le programme de communication est introuvable :@") + e.programme, kTitre);
    } else {
        e.processus = std::make_unique<QProcess>();
        e.processus->setProgram(programme);
        e.processus->setArguments(ArgumentsCommunication(fichierIniSurDisque(), nom));
        e.processus->start();
        // Tells a program that could not be started from one that ran and reported a failure: the
        // first gets a message here, the second just gives false.
        if (!e.processus->waitForStarted()) {
            core::MsgBoite(
                QStringLiteral("i#Le programme de communication n'a pu être lancé :@") + e.programme, kTitre);
        } else {
            laisseTourner(kPauseDemarrageMs);
            AttendFinCommunication();
            // Read after the end of the process, since the program leaves its result in the
            // settings file.
            resultat = RetourCommunication();
        }
        // Reached after a failed start as well as after a normal end. The object is dropped here
        // so that the state is null again between launches.
        e.processus.reset();
    }
    if (appelant) appelant->ActiveFenetre(true);
    return resultat;
}

bool CommunicationLibre()
{
    const std::unique_ptr<QProcess>& p = etatEtebac().processus;
    // A process that is still starting counts as busy too, since its state is already different
    // from NotRunning.
    return !p || p->state() == QProcess::NotRunning;
}

void AttendFinCommunication()
{
    QProcess* p = etatEtebac().processus.get();
    // Returns at once when nothing was launched. Otherwise each turn serves the pending events,
    // then sleeps in waitForFinished for at most 50 ms: this keeps the loop from spinning, lets
    // QProcess notice the end, and bounds how long the window goes without being served. There is
    // no overall time limit, as a transfer lasts as long as the program does.
    while (p && p->state() != QProcess::NotRunning) {
        core::ecran().DoEvents();
        p->waitForFinished(50);
    }
}

bool RetourCommunication()
{
    // Success is judged by this entry alone; the exit code of the process is not consulted.
    return core::ValNum(core::LitIniAux(kSection, QStringLiteral("Retour"))) != 0;
}

QString MessageCodeEtebac(const QString& code, const QString& typeAction)
{
    if (code == kPasDeMessage) return {};
    // The same code reads differently by direction: for "L" and "V" the bank already has the file,
    // for another action the statement is no longer available.
    if (code == QLatin1String("0004"))
        return typeAction == QLatin1String("L") || typeAction == QLatin1String("V")
            ? QStringLiteral("Le fichier a déjà été reçu par votre banque.")
            : QStringLiteral("Le relevé n'est plus disponible.");
    // A code missing from the table, an empty one included, gets the general text instead of
    // nothing.
    return messagesRetour().value(code, QStringLiteral("Autre retour non géré."));
}

QString MessageRetourEtebac(const QString& typeAction)
{
    // The texts are joined without a separator. With "2400" and "9999" the result is the text of
    // 2400 alone; with "9999" twice it is empty, meaning there is nothing to show.
    return MessageCodeEtebac(core::LitIniAux(kSection, QStringLiteral("Detail1")), typeAction)
        + MessageCodeEtebac(core::LitIniAux(kSection, QStringLiteral("Detail2")), typeAction);
}

// The last character carries both the final digit and the sign: "{" and "A" to "I" are 0 to 9
// positive, "}" and "J" to "R" are 0 to 9 negative. "1234E" becomes 12345, then 123.45; "1234N"
// gives -123.45 and "1234}" gives -123.40. An empty text is 0.
double MontantEtebac(const QString& texte)
{
    if (texte.isEmpty()) return 0;
    const QChar dernier = texte.back();
    const QString tete = texte.chopped(1);
    // Stays at -1 when the last character is none of the signed ones. The text is then read whole,
    // so "12345" gives 123.45.
    int chiffre = -1;
    bool negatif = false;
    const ushort c = dernier.unicode();
    if (c == '{')
        chiffre = 0;
    else if (c >= 'A' && c <= 'I')
        chiffre = c - 'A' + 1;
    else if (c == '}')
        chiffre = 0, negatif = true;
    else if (c >= 'J' && c <= 'R')
        chiffre = c - 'J' + 1, negatif = true;
    if (chiffre < 0) return core::ValNum(texte) / 100;
    // The decoded digit goes back to the end of the text before the conversion, so it keeps its
    // rank as the hundredths. A text of one character leaves an empty head and still converts: "E"
    // gives 0.05.
    const double valeur = core::ValNum(QString(tete + QString::number(chiffre))) / 100;
    return negatif ? -valeur : valeur;
}

} // namespace server
