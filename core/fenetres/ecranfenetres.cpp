/*
 * Carries out the screen services requested by the business logic, using the forms run time, Qt
 * and the window registry. The class holds no data of its own: each call is passed on, and windows
 * are found by name or through the active or main form. installeEcranFenetres must run before the
 * logic relies on these services, and a window needs its opener registered before OuvreFenetre can
 * use it.
 */
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/fichiers.h"
#include "core/fichiers.h"
#include "core/registrefenetres.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/statut.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/message.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace core {

int EcranFenetres::MontreMessage(const BoiteMessage& boite)
{
    return forms::MontreMessage(boite);
}

void EcranFenetres::MessageDeSecours(const QString& titre, const QString& texte)
{
    // Goes straight to Qt with no parent window, so this box does not depend on the forms
    // presenter that MontreMessage uses.
    QApplication::beep();
    QMessageBox::warning(nullptr, titre, texte);
}

int EcranFenetres::PointeurSouris()
{
    return forms::Screen::MousePointer();
}

void EcranFenetres::PointeurSouris(int pointeur)
{
    forms::Screen::MousePointer(pointeur);
}

void EcranFenetres::Bip()
{
    QApplication::beep();
}

void EcranFenetres::DoEvents()
{
    forms::DoEvents();
}

void EcranFenetres::RafraichitFenetreActive()
{
    if (forms::Form* f = forms::Screen::ActiveForm()) f->Refresh();
}

bool EcranFenetres::OuvreFenetre(LogiqueFenetre& logique, ModeOuverture mode)
{
    const FenetreEnregistree* f = FenetreParNom(logique.nomFenetre());
    // A name that is not registered, or is registered without an opener by logic, gets the base
    // class's answer.
    if (!f || !f->parLogique) return ServicesEcran::OuvreFenetre(logique, mode);
    // A copy: the opener may register or retire windows while it runs.
    const OuvreurParLogique ouvreur = f->parLogique;
    return ouvreur(logique, mode);
}

void EcranFenetres::AttendFermeture(const QString& nomFenetre)
{
    AttendFermetureForm(nomFenetre);
}

void EcranFenetres::DechargeFenetre(const QString& nomFenetre)
{
    // Works on a snapshot, since unloading changes the list of forms. Each form is looked up again
    // before it is dereferenced, because unloading one may have taken others with it. All forms
    // bearing the name are unloaded, whatever its case.
    const QList<forms::Form*> fenetres = forms::Forms();
    for (forms::Form* f : fenetres)
        if (forms::Forms().contains(f) && f->Name().compare(nomFenetre, Qt::CaseInsensitive) == 0)
            forms::Unload(*f);
}

QStringList EcranFenetres::LegendesFenetres()
{
    QStringList legendes;
    for (forms::Form* f : forms::Forms()) {
        try {
            // The try block surrounds a single caption, so one failure does not lose the others.
            legendes.append(f->Caption());
        } catch (const vb::Erreur&) {
            // A window whose caption cannot be read is left out.
        }
    }
    return legendes;
}

QString EcranFenetres::LegendePrincipale()
{
    forms::Form* principale = FenetrePrincipale();
    // Without a main window the caption reads as empty, and the setter below does nothing.
    return principale ? principale->Caption() : QString();
}

void EcranFenetres::LegendePrincipale(const QString& legende)
{
    if (forms::Form* principale = FenetrePrincipale()) principale->Caption(legende);
}

void EcranFenetres::IconeProgramme(const QString& dossierProgramme, const QString& nomProgramme)
{
    // An empty name falls back to the executable's, so the icon sought is the .ico file of that
    // name in the program's folder.
    const QString programme = nomProgramme.isEmpty() ? forms::App::EXEName() : nomProgramme;
    if (forms::Form* principale = FenetrePrincipale())
        IconeApplication(*principale, AvecAntislash(dossierProgramme) + programme + QStringLiteral(".ico"));
}

void EcranFenetres::FichierAide(const QString& fichier)
{
    forms::App::HelpFile(fichier);
}

bool EcranFenetres::OuvreFichierBureau(const QString& fichierLocal)
{
    // fromLocalFile keeps characters such as # and % as part of the file name, where parsing the
    // path as a URL would give them a meaning.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fichierLocal));
}

bool EcranFenetres::OuvreAdresse(const QString& adresse)
{
    // The text is parsed as a URL as it stands; unlike OuvreURL, no scheme is added.
    return QDesktopServices::openUrl(QUrl(adresse));
}

QString EcranFenetres::ChoixDossier(const QString& titre)
{
    // The active form becomes the dialog's owner; the pointer is null when no form is active.
    return ChoixDossierWindows(forms::Screen::ActiveForm(), titre);
}

void installeEcranFenetres()
{
    // Static objects, because only their addresses are handed over: they must outlive this call,
    // and a repeated call installs the same ones.
    static EcranFenetres ecranFenetres;
    installeEcran(&ecranFenetres);
    static VisionneurLivreAide livreAide;
    installeVisionneurAide(&livreAide);
    // The drives the control library measures are the program's drives.
    qorctl::resolveurLecteurs([](int n) {
        // Drives count from 1: 1 is A, 3 is C and 26 is Z. Other numbers give an empty path.
        if (n < 1 || n > 26) return QString();
        return win::cheminLinux(QString(QChar(u'A' + n - 1)) + QStringLiteral(":\\"));
    });
}

void enregistreFenetre(const QString& nom, OuvreurFenetre ouvreur)
{
    // This is the opener that OuvreFenetre finds through parLogique.
    EnregistreOuvreurLogique(nom, std::move(ouvreur));
}

} // namespace core
