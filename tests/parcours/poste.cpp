/*
 * Drives one running program through text lines: commande writes a line, collects the "= " answers
 * and stops at "ok" or at an error, and the other queries mostly split those answers at tabs. The
 * process is created only on first use, so a prepared folder can be put in place beforehand.
 * m_dansEtat is shared by the waits and the state report: while it is set, commande returns false
 * without recording a test failure.
 */
#include "tests/parcours/poste.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "tests/support/processus.h"

namespace parcours {

namespace {
    // No answer within this delay means the program hangs (the driver answers an action within
    // seconds, and a wait ends by itself).
    constexpr int kDelaiReponseMs = 120000;

    // Undoes the escaping that keeps an answer on one line. An escaped character other than n, r
    // or t stands for itself, and a lone backslash at the end is kept.
    QString desechappe(const QString& texte)
    {
        QString r;
        for (qsizetype i = 0; i < texte.size(); ++i) {
            const QChar c = texte[i];
            if (c != QLatin1Char('\\') || i + 1 == texte.size()) {
                r += c;
                continue;
            }
            // Both characters are consumed together, so two backslashes followed by n give one
            // backslash and the letter n, not a line break.
            const QChar n = texte[++i];
            r += n == QLatin1Char('n') ? QChar(u'\n')
                : n == QLatin1Char('r') ? QChar(u'\r')
                : n == QLatin1Char('t') ? QChar(u'\t')
                                        : n;
        }
        return r;
    }

    QString sansAccelerateur(QString legende)
    {
        // A doubled ampersand is a real one and is set aside before the single marks are removed:
        // "Achats && &Ventes" becomes "Achats & Ventes".
        legende.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        legende.remove(QLatin1Char('&'));
        legende.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return legende;
    }
} // namespace

Poste::Poste(const QString& programme, const QStringList& arguments, const QStringList& environnement)
    : m_programme(programme)
    , m_arguments(arguments)
    , m_environnement(environnement)
{
}

Poste::~Poste() = default;

// Creating the process drops the prepared folder's offer, since the folders must not be replaced
// under a program. Even enMarche, erreurs and etat come through here, so calling one of them first
// also ends the offer.
vztest::ProcessusAide& Poste::processus()
{
    if (!m_p) {
        m_preparation = nullptr;
        m_p = std::make_unique<vztest::ProcessusAide>(m_programme, m_arguments, m_environnement);
    }
    return *m_p;
}

bool Poste::prendDossierPrepare()
{
    if (!dossierPrepareOffert()) return false;
    // The offer is withdrawn before it runs, so it is used at most once, even if the preparation
    // fails. The explicit reset is needed because a moved-from std::function may still hold
    // something.
    const std::function<bool()> preparation = std::move(m_preparation);
    m_preparation = nullptr;
    return preparation();
}

// Returns true only on "ok". `lignes` is emptied first, so callers that ignore the result read an
// empty list, and hence an empty string, when the program is gone.
bool Poste::commande(const QString& ligne, QStringList* lignes)
{
    if (lignes) lignes->clear();
    vztest::ProcessusAide& p = processus();
    if (!p.demarre() || p.processus().state() != QProcess::Running) {
        if (!m_dansEtat)
            ADD_FAILURE() << "« " << ligne.toStdString() << " » : le programme ne tourne plus (statut "
                          << p.processus().exitCode() << ")\n" << erreurs().toStdString();
        return false;
    }
    p.ecrit(ligne);
    for (;;) {
        // The delay applies to each line read, not to the whole answer, so a program that keeps
        // writing is not cut off.
        const QString l = p.lit(kDelaiReponseMs);
        if (l.startsWith(QLatin1String("= "))) {
            if (lignes) lignes->append(desechappe(l.mid(2)));
        } else if (l == QLatin1String("ok")) {
            return true;
        } else if (l.startsWith(QLatin1String("erreur")) || l == QLatin1String("<rien>")) {
            // etat sends commands of its own through this method; the flag keeps their failures
            // from being recorded and from asking for the state again without end.
            if (!m_dansEtat) {
                m_dansEtat = true;
                ADD_FAILURE() << "« " << ligne.toStdString() << " » : " << desechappe(l).toStdString() << "\n"
                              << etat().toStdString();
                m_dansEtat = false;
            }
            return false;
        }
        // Anything else on the output is the program's own, not the driver's.
    }
}

// Waits up to `fois` times in a row, and only the last wait may record a failure: with 3, two
// silent waits come before the one that reports. If the program ends meanwhile, the loop stops and
// the last call speaks for it.
bool Poste::attendsTexteLongtemps(const QString& fenetre, const QString& controle, const QString& texte, int fois)
{
    for (int i = 1; i < fois && enMarche(); ++i) {
        m_dansEtat = true;
        const bool vu = attendsTexte(fenetre, controle, texte);
        m_dansEtat = false;
        if (vu) return true;
    }
    return attendsTexte(fenetre, controle, texte);
}

bool Poste::attendsLongtemps(const QString& fenetre, int fois)
{
    for (int i = 1; i < fois && enMarche(); ++i) {
        // Same scheme as attendsTexteLongtemps: silent during the early waits, then one ordinary
        // wait after the loop.
        m_dansEtat = true;
        const bool vu = attends(fenetre);
        m_dansEtat = false;
        if (vu) return true;
    }
    return attends(fenetre);
}

int Poste::menuQuiTermine(const QString& fenetre, const QStringList& chemin)
{
    if (!processus().demarre() || processus().processus().state() != QProcess::Running) return -1;
    // Written directly and not through commande, because the program may end before it answers,
    // which commande would record as a failure. The steps of the path are joined by a bar, as in
    // A|B.
    processus().ecrit(QStringLiteral("menu %1 %2").arg(fenetre, chemin.join(QLatin1Char('|'))));
    return attendFin();
}

// The first answer line gives the window and its title, the following ones one control each, with
// its name, class and caption. An empty Boite comes back when the command fails or answers
// nothing.
Boite Poste::boite()
{
    Boite b;
    QStringList lignes;
    if (!commande(QStringLiteral("modale"), &lignes) || lignes.isEmpty()) return b;
    const QStringList entete = lignes.takeFirst().split(QLatin1Char('\t'));
    b.fenetre = entete.value(0);
    b.titre = entete.value(1);
    QStringList textes;
    for (const QString& l : lignes) {
        const QStringList champs = l.split(QLatin1Char('\t'));
        const QString texte = sansAccelerateur(champs.value(2));
        if (champs.value(1).contains(QLatin1String("Button")) || champs.value(1).contains(QLatin1String("Bout"))) {
            // Both lists grow together, so the same index gives a button's caption and its
            // control.
            b.boutons << texte;
            b.controlesBoutons << champs.value(0);
        }
        else
            textes << texte;
    }
    b.texte = textes.join(QLatin1Char('\n'));
    return b;
}

Boite Poste::attendsBoite(const QString& fenetre)
{
    // A failed wait has already been recorded by commande; the caller receives an empty Boite.
    if (!commande(QStringLiteral("attendsmodale ") + fenetre)) return {};
    return boite();
}

QString Poste::active()
{
    QStringList lignes;
    commande(QStringLiteral("active"), &lignes);
    return lignes.value(0);
}

QString Poste::legende(const QString& fenetre)
{
    QStringList lignes;
    commande(QStringLiteral("fenetres"), &lignes);
    QString trouvee;
    for (const QString& l : lignes) {
        const QStringList champs = l.split(QLatin1Char('\t'));
        // Case is ignored, and if several loaded windows share the name, the last one listed wins.
        // No match gives an empty string.
        if (champs.value(0).compare(fenetre, Qt::CaseInsensitive) == 0) trouvee = champs.value(2);
    }
    return trouvee;
}

QString Poste::texte(const QString& fenetre, const QString& controle)
{
    QStringList lignes;
    commande(QStringLiteral("texte %1 %2").arg(fenetre, controle), &lignes);
    return lignes.value(0);
}

QStringList Poste::fenetresVisibles()
{
    QStringList lignes, noms;
    commande(QStringLiteral("fenetres"), &lignes);
    for (const QString& l : lignes) {
        const QStringList champs = l.split(QLatin1Char('\t'));
        if (champs.value(1) == QLatin1String("1")) noms << champs.value(0);
    }
    return noms;
}

bool Poste::capture(const QString& fenetre, const QString& chemin)
{
    return commande(QStringLiteral("capture %1 %2").arg(fenetre, chemin));
}

QList<QStringList> Poste::grille(const QString& fenetre, const QString& controle)
{
    QStringList lignes;
    QList<QStringList> r;
    if (!commande(QStringLiteral("grille %1 %2").arg(fenetre, controle), &lignes)) return r;
    for (const QString& l : lignes) r << l.split(QLatin1Char('\t'));
    return r;
}

QString Poste::etat()
{
    // The previous value is restored at the end, because commande calls this with the flag already
    // set.
    const bool avant = m_dansEtat;
    m_dansEtat = true;
    QString r;
    if (processus().processus().state() == QProcess::Running) {
        QStringList lignes;
        commande(QStringLiteral("fenetres"), &lignes);
        r += QStringLiteral("Fenêtres chargées (nom, visible, légende) :\n  ") + lignes.join(QStringLiteral("\n  "));
        // Each command empties `lignes` before filling it, so one list serves them all.
        if (commande(QStringLiteral("active"), &lignes))
            r += QStringLiteral("\nFenêtre active : ") + lignes.value(0);
        if (commande(QStringLiteral("focus"), &lignes)) r += QStringLiteral("\nFocus : ") + lignes.value(0);
        if (commande(QStringLiteral("modale"), &lignes) && !lignes.isEmpty())
            r += QStringLiteral("\nAffichage modal :\n  ") + lignes.join(QStringLiteral("\n  "));
    } else {
        r += QStringLiteral("Le programme est terminé (statut %1, %2).")
                 .arg(processus().processus().exitCode())
                 .arg(processus().processus().exitStatus() == QProcess::CrashExit ? QStringLiteral("plantage")
                                                                           : QStringLiteral("sortie normale"));
    }
    r += QStringLiteral("\nSortie d'erreur :\n") + erreurs();
    m_dansEtat = avant;
    return r;
}

QString Poste::erreurs()
{
    // What is read is added to the text kept so far, so each report shows the error output since
    // the start.
    m_erreurs += processus().erreurs();
    return m_erreurs;
}

int Poste::attendFin()
{
    return processus().attendFin(60000);
}

// Tells a crash from a program that goes on: an answer, even "erreur", means false, and so does a
// normal exit.
bool Poste::attendFinSiPlantage()
{
    // A command answered proves the program still serves its events.
    if (processus().processus().state() == QProcess::Running) {
        processus().ecrit(QStringLiteral("active"));
        // Lines that are not an answer are skipped; "<rien>" ends the loop and leads to the wait
        // for the end.
        for (QString l; (l = processus().lit(30000)) != QLatin1String("<rien>");)
            if (l == QLatin1String("ok") || l.startsWith(QLatin1String("erreur"))) return false;
    }
    processus().attendFin(30000);
    // The exit status only has a meaning once the process has ended, hence the wait before it.
    return processus().processus().exitStatus() == QProcess::CrashExit;
}

bool Poste::enMarche()
{
    return processus().processus().state() == QProcess::Running;
}

} // namespace parcours
