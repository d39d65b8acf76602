/*
 * Routes status texts, help requests and refusal messages for the windows. Two pointers in the
 * process-wide state decide who does the work: a status panel, without which texts are dropped,
 * and a help viewer, with a built-in default behind it. OuvreAide ties them together: it saves the
 * status text, shows its own, asks the viewer to open the help, then restores the text and the
 * pointer. The refusal messages are built separately, from a field's type and the items of its
 * format.
 */
#include "core/statut.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/vb/format.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace core {

namespace {
    // Returns a reference to the stored pointer, so installePanneauStatut can assign through it.
    // It may be null, and the callers test it before use.
    PanneauStatut*& crochetPanneau()
    {
        return core::processus().crochet<PanneauStatut*>();
    }
    VisionneurAide g_visionneurParDefaut;
    VisionneurAide*& crochetVisionneur()
    {
        return core::processus().crochet<VisionneurAide*>();
    }

    // Falls back to the default viewer while the installed pointer is null, so callers can use the
    // result without a test.
    VisionneurAide& visionneur()
    {
        return crochetVisionneur() ? *crochetVisionneur() : g_visionneurParDefaut;
    }

    // The figures of a bound, rounded to the field's decimals, grouped by thousands.
    QString texteBorne(double valeur, int decimales)
    {
        // The decimals are written as zeros so that they show even when null: 2 decimals give
        // "#,0.00", 0 decimals leave "#,0".
        QString format = QStringLiteral("#,0");
        if (decimales > 0) format += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
        return vb::Format(vb::Variant(valeur), format);
    }
} // namespace

void installePanneauStatut(PanneauStatut* panneau)
{
    crochetPanneau() = panneau;
}

void AfficheStatut(const QString& texte)
{
    if (programme().ServeurAutomation || !crochetPanneau()) return;
    // The panel repaints at once on each montre, so an unchanged text is not sent again.
    if (crochetPanneau()->texte() != texte) crochetPanneau()->montre(texte);
}

void AfficheStatutAlerte(const QString& texte)
{
    if (programme().ServeurAutomation || !crochetPanneau()) return;
    // No comparison with the current text here: the same words may already be shown in the normal
    // look and still have to turn red.
    crochetPanneau()->montreAlerte(texte);
}

QString TexteStatut()
{
    return crochetPanneau() ? crochetPanneau()->texte() : QString();
}

bool VisionneurAide::afficheRubrique(const QString& fichier, long rubrique)
{
    Q_UNUSED(rubrique);
    // The help files read here have no addressable topics: the file opens at its start.
    return afficheSommaire(fichier);
}

bool VisionneurAide::afficheSommaire(const QString& fichier)
{
    const QString local = win::cheminLinux(fichier);
    if (!QFileInfo(local).isFile()) return false;
    return ecran().OuvreFichierBureau(local);
}

bool VisionneurAide::lanceProgramme(const QString& programme, const QString& arguments)
{
    const QString local = win::cheminLinux(programme);
    if (!QFileInfo(local).isExecutable()) return false;
    // splitCommand cuts the argument text into a list and honours its double quotes, so a quoted
    // path with spaces stays one argument. The program runs detached, and success means only that
    // it started.
    return QProcess::startDetached(local, QProcess::splitCommand(arguments));
}

void installeVisionneurAide(VisionneurAide* v)
{
    crochetVisionneur() = v;
}

void OuvreAide(bool fenetreDonnee, long sujet)
{
    ecran().PointeurSouris(PointeurSablier);
    const QString statut = TexteStatut();
    AfficheStatut(QStringLiteral("Aide ..."));
    // Stays true when no window is given, so that case shows no failure box.
    bool ouvert = true;
    if (fenetreDonnee) {
        const Programme& p = programme();
        if (!p.FichierAide.isEmpty()) {
            const QString fichier = p.RepProgramme + QLatin1Char('\\') + p.FichierAide;
            // The order matters: a non-zero topic is tried first, and the start of the file is
            // opened only if that fails or the topic is 0.
            ouvert = (sujet != 0 && visionneur().afficheRubrique(fichier, sujet))
                || visionneur().afficheSommaire(fichier);
        } else {
            // Without a help file, the help program gets the data path in quotes and, for a
            // non-zero topic, its number: topic 5011 adds " /P:5011".
            QString arguments = QStringLiteral(" /D:\"") + p.RepDonnees + QStringLiteral("VUREZO\"");
            if (sujet != 0) arguments += QStringLiteral(" /P:%1").arg(sujet);
            ouvert = visionneur().lanceProgramme(
                p.RepProgramme + QStringLiteral("\\VUREZOHlp.Exe"), arguments);
        }
    }
    if (!ouvert)
        MsgBoite(QStringLiteral("i#Impossible d'ouvrir le fichier d'aide."), QStringLiteral("Aide"));
    AfficheStatut(statut);
    ecran().PointeurSouris(PointeurDefaut);
}

void AideRubrique(long rubrique)
{
    OuvreAide(true, rubrique);
}

long ContexteAide(int code)
{
    // Codes without a case, such as 2, 9 and 12, give 0, which OuvreAide takes as no particular
    // topic.
    switch (code) {
    case 1:
        return 5011;
    case 3:
        return 6051;
    case 4:
        return 6057;
    case 5:
        return 6058;
    case 6:
        return 6062;
    case 7:
        return 6066;
    case 8:
        return 6068;
    case 10:
        return 6064;
    case 11:
        return 5012;
    case 13:
        return 6034;
    case 14:
        return 6035;
    case 15:
        return 6046;
    case 16:
        return 6060;
    case 17:
        return 6061;
    case 18:
        return 6098;
    case 19:
        return 6100;
    case 20:
        return 6002;
    case 21:
        return 6059;
    default:
        return 0;
    }
}

namespace {
    QString messageNombre(const QString& format)
    {
        // The bounds start wide and each format item can only narrow them, so the order of the
        // items does not matter. With ">0;<100;5.2" the last item allows -99999.99 to 99999.99,
        // and the result stays 0 to 100, shown with two decimals.
        double maximum = 1e14;
        double minimum = -1e14;
        int decimales = 0;
        for (const QString& partie : format.split(QLatin1Char(';'))) {
            // The "<" and ">" tests come before the search for a point; otherwise "<10.5" would be
            // read as a count of digits and decimals.
            if (partie.startsWith(QLatin1Char('<'))) {
                maximum = std::min(maximum, vb::Val(partie.mid(1)));
            } else if (partie.startsWith(QLatin1Char('>'))) {
                minimum = std::max(minimum, vb::Val(partie.mid(1)));
            } else if (const qsizetype point = partie.indexOf(QLatin1Char('.')); point >= 0) {
                const int chiffres = static_cast<int>(vb::Val(partie.left(point)));
                decimales = std::max(0, static_cast<int>(vb::Val(partie.mid(point + 1))));
                // The largest number the digits allow is built as text and read back: "3.2" gives
                // "999.99". Negative counts are raised to 0 before the text is built.
                const double m = vb::Val(QString(std::max(chiffres, 0), QLatin1Char('9')) + QLatin1Char('.')
                    + QString(decimales, QLatin1Char('9')));
                minimum = std::max(minimum, -m);
                maximum = std::min(maximum, m);
            }
        }
        return QStringLiteral("!#Vous devez saisir une valeur@comprise entre ")
            + texteBorne(minimum, decimales) + QStringLiteral(" et ") + texteBorne(maximum, decimales);
    }

    QString messageCompte(const QString& format)
    {
        QString message = QStringLiteral("!#Le compte saisi est invalide.@@"
                                         "Un compte doit être constitué de 2 chiffres@"
                                         "suivis de 7 caractères alphanumériques.");
        QStringList racines;
        for (const QString& partie : format.split(QLatin1Char(';'))) {
            // "R", "F", "RF" and empty parts are flags, not roots.
            if (!QStringLiteral("RF").contains(partie)) racines.append(partie);
        }
        // Without a root the general message is enough. Otherwise the roots are joined with commas
        // and a final " ou ": 40, 41 and 42 give "40, 41 ou 42".
        if (racines.isEmpty()) return message;
        QString liste = racines.first();
        for (qsizetype i = 1; i < racines.size(); ++i)
            liste
                += (i == racines.size() - 1 ? QStringLiteral(" ou ") : QStringLiteral(", ")) + racines.at(i);
        return message + QStringLiteral("@@Le compte attendu ici doit être de@racine ") + liste
            + QLatin1Char('.');
    }
} // namespace

QString MessageControleSaisie(int typeChamp, const QString& format)
{
    switch (typeChamp) {
    case ChampNombre:
        return messageNombre(format);
    case ChampDate:
        return QStringLiteral("!#La date saisie est invalide !");
    case ChampCompte:
        return messageCompte(format);
    case ChampHeure:
        return QStringLiteral("!#L'heure n'est pas valide !");
    case ChampDuree:
        return QStringLiteral("!#La durée n'est pas valide !");
    default:
        return {};
    }
}

} // namespace core
