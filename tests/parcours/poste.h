#pragma once
// A workstation in a journey: the real program started offscreen with its driver on, and the
// user's hands and eyes on it (keys, clicks, menus; the windows, boxes and texts it shows).
// Every failure it records shows the screen as it stands and what the program wrote on its
// error output.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vztest {
class ProcessusAide;
}

namespace parcours {

// The message box (or other modal window) on the screen.
struct Boite
{
    QString fenetre; // its window's name
    QString titre;
    QString texte; // the texts it shows, one a line, the buttons' last
    QStringList boutons; // the buttons' captions, without "&"
    QStringList controlesBoutons; // their controls, "cmd(0)"...
    bool existe() const { return !fenetre.isEmpty(); }
};

class Poste
{
public:
    // programme: the executable; environnement: "NOM=valeur" entries (VZ_MACHINE, ...). The program
    // starts at the first thing asked of it.
    Poste(const QString& programme, const QStringList& arguments, const QStringList& environnement);
    ~Poste();
    Poste(const Poste&) = delete;
    Poste& operator=(const Poste&) = delete;

    // One command of the driver: its "= " lines, or a failure recorded with the screen's state.
    bool commande(const QString& ligne, QStringList* lignes = nullptr);

    // Hands.
    bool touches(const QString& sendKeys) { return commande(QStringLiteral("touches ") + sendKeys); }
    bool tape(const QString& texte) { return commande(QStringLiteral("tape ") + texte); }
    bool clique(const QString& fenetre, const QString& controle)
    {
        return commande(QStringLiteral("clique %1 %2").arg(fenetre, controle));
    }
    // A click at a point of the control, in pixels from its top left corner (a list's column title).
    bool cliqueEn(const QString& fenetre, const QString& controle, int x, int y, bool droit = false)
    {
        return commande(QStringLiteral("%1 %2 %3 %4 %5")
                .arg(droit ? QStringLiteral("cliquedroiten") : QStringLiteral("cliqueen"), fenetre, controle)
                .arg(x)
                .arg(y));
    }
    // A drag with the left button from one point of the control to another (pixels from its top
    // left corner; the second may lie outside it), moved in `pas` even steps, released there.
    bool glisse(const QString& fenetre, const QString& controle, QPoint depart, QPoint arrivee, int pas = 4)
    {
        return commande(QStringLiteral("glisse %1 %2 %3 %4 %5 %6 %7")
                            .arg(fenetre, controle)
                            .arg(depart.x())
                            .arg(depart.y())
                            .arg(arrivee.x())
                            .arg(arrivee.y())
                            .arg(pas));
    }
    // The window's frame dragged by the user until its inside is that many pixels wide and high.
    bool redimensionne(const QString& fenetre, int largeur, int hauteur)
    {
        return commande(QStringLiteral("redimensionne %1 %2 %3").arg(fenetre).arg(largeur).arg(hauteur));
    }
    // A click on a tab of a tab control, by its number from 0 (hidden tabs counted).
    bool cliqueOnglet(const QString& fenetre, const QString& controle, int onglet)
    {
        return commande(QStringLiteral("cliqueonglet %1 %2 %3").arg(fenetre, controle).arg(onglet));
    }
    // Notches of the mouse wheel over a control: away from the user (> 0) or towards (< 0).
    bool molette(const QString& fenetre, const QString& controle, int crans)
    {
        return commande(QStringLiteral("molette %1 %2 %3").arg(fenetre, controle).arg(crans));
    }
    bool menu(const QString& fenetre, const QStringList& chemin)
    {
        return commande(QStringLiteral("menu %1 %2").arg(fenetre, chemin.join(QLatin1Char('|'))));
    }

    // A menu command that ends the program (Quitter without a question): no answer is awaited,
    // only the end; its exit code, -1 on a crash or when it does not end in time.
    int menuQuiTermine(const QString& fenetre, const QStringList& chemin);

    // Eyes. Waiting commands poll inside the program a bounded number of times.
    bool attends(const QString& fenetre) { return commande(QStringLiteral("attends ") + fenetre); }
    // A menu of the bar dropped, named by its title ("Quotidien").
    bool attendsMenu(const QString& titre) { return commande(QStringLiteral("attendsmenu ") + titre); }
    bool attendsFermeture(const QString& fenetre) { return commande(QStringLiteral("attendsfermeture ") + fenetre); }
    bool attendsLegende(const QString& fenetre, const QString& partie)
    {
        return commande(QStringLiteral("attendslegende %1 %2").arg(fenetre, partie));
    }
    // Until the control shows that text (the blanks around it aside).
    bool attendsTexte(const QString& fenetre, const QString& controle, const QString& texte)
    {
        return commande(QStringLiteral("attendstexte %1 %2 %3").arg(fenetre, controle, texte));
    }
    // Until the control is visible and enabled: the end of a run that greyed it.
    bool attendsActif(const QString& fenetre, const QString& controle)
    {
        return commande(QStringLiteral("attendsactif %1 %2").arg(fenetre, controle));
    }
    // The same for a long run: up to `fois` waits, only the last one's failure recorded.
    bool attendsTexteLongtemps(const QString& fenetre, const QString& controle, const QString& texte, int fois);
    // The window `fenetre` loaded, waited for up to `fois` times the usual wait (a run that a timer starts
    // on a busy machine); only the last failure is recorded.
    bool attendsLongtemps(const QString& fenetre, int fois);
    // Until that window runs the innermost modal display.
    bool attendsModale(const QString& fenetre) { return commande(QStringLiteral("attendsmodale ") + fenetre); }
    // Waits for a box of that window name (frmMessage by default) and reads it.
    Boite attendsBoite(const QString& fenetre = QStringLiteral("frmMessage"));
    Boite boite();
    QString active(); // "<name>\t<caption>"
    QString legende(const QString& fenetre); // the caption of a loaded window
    QString texte(const QString& fenetre, const QString& controle);
    // The rows of a grid (or of the entry window's band): each row's cells; empty on a failure.
    QList<QStringList> grille(const QString& fenetre, const QString& controle);
    QStringList fenetresVisibles();
    bool capture(const QString& fenetre, const QString& chemin);

    // The screen as it stands and the error output: for failure messages.
    QString etat();
    QString erreurs();

    // Waits for the program's end (after the user closed it); its exit code, -1 on a crash or
    // when it does not end in time.
    int attendFin();
    // True when the program has crashed (it is given a moment to show its next window first).
    bool attendFinSiPlantage();
    bool enMarche();

    // The first start on a new data folder may begin from a company prepared once: `preparation`
    // puts it in place of the new data folder and computer before the program starts (false on
    // a failure it recorded).
    void offreDossierPrepare(std::function<bool()> preparation) { m_preparation = std::move(preparation); }
    // True when the program has not started yet and a prepared company is offered.
    bool dossierPrepareOffert() const { return !m_p && m_preparation; }
    // Puts the prepared company in place (once); false when none is offered or it failed.
    bool prendDossierPrepare();

private:
    // The program, started when first needed.
    vztest::ProcessusAide& processus();

    QString m_programme;
    QStringList m_arguments, m_environnement;
    std::function<bool()> m_preparation;
    std::unique_ptr<vztest::ProcessusAide> m_p;
    QString m_erreurs;
    bool m_dansEtat = false;
};

} // namespace parcours
