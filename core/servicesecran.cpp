/*
 * Base-class answers for screen requests, plus the choice of the object that receives them.
 * ecran() reads the hook slot at each call and falls back to g_absent when it is null, so a swap
 * by installeEcran takes effect at the next ecran(). An installed class that leaves a method below
 * unoverridden gets the same stderr notice and negative answer.
 */
#include "core/servicesecran.h"
#include "core/processus.h"

#include <QCoreApplication>
#include <QSet>
#include <cstdio>

namespace core {

namespace {
    // Keeps its own pointer value, so SablierEcran still restores correctly with nothing
    // installed.
    ServicesEcran g_absent;
    ServicesEcran*& crochetInstalle()
    {
        // Returned by reference because installeEcran assigns through it.
        return core::processus().crochet<ServicesEcran*>();
    }
}

void ServicesEcran::signaleAbsence(const char* appel)
{
    static QSet<QByteArray> dits;
    if (dits.contains(appel)) return;
    dits.insert(appel);
    std::fprintf(stderr, "Vurezo : aucun écran installé (core::installeEcran) : %s sans effet\n", appel);
}

int ServicesEcran::MontreMessage(const BoiteMessage& boite)
{
    signaleAbsence("MontreMessage");
    std::fprintf(stderr, "Vurezo : message non affiché : %s : %s\n", qPrintable(boite.titre),
        qPrintable(QString(boite.texte).replace(u'\n', u' ')));
    // echap is a 0-based button index: 2 gives 3, and a negative one gives 0.
    return boite.echap >= 0 ? boite.echap + 1 : 0;
}

void ServicesEcran::MessageDeSecours(const QString& titre, const QString& texte)
{
    signaleAbsence("MessageDeSecours");
    std::fprintf(stderr, "Vurezo : %s : %s\n", qPrintable(titre), qPrintable(texte));
}

void ServicesEcran::DoEvents()
{
    // processEvents needs an application object; without one this does nothing.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool ServicesEcran::OuvreFenetre(LogiqueFenetre& logique, ModeOuverture mode)
{
    (void)mode;
    signaleAbsence("OuvreFenetre");
    std::fprintf(stderr, "Vurezo : la fenêtre %s n'est pas ouverte\n", qPrintable(logique.nomFenetre()));
    return false;
}

bool ServicesEcran::OuvreFichierBureau(const QString& fichierLocal)
{
    (void)fichierLocal;
    signaleAbsence("OuvreFichierBureau");
    return false;
}

bool ServicesEcran::OuvreAdresse(const QString& adresse)
{
    (void)adresse;
    signaleAbsence("OuvreAdresse");
    return false;
}

QString ServicesEcran::ChoixDossier(const QString& titre)
{
    (void)titre;
    signaleAbsence("ChoixDossier");
    return {};
}

ServicesEcran& ecran()
{
    return crochetInstalle() ? *crochetInstalle() : g_absent;
}

ServicesEcran* installeEcran(ServicesEcran* services)
{
    // Read before the overwrite, so the caller can pass it back later to restore the previous
    // screen.
    ServicesEcran* avant = crochetInstalle();
    crochetInstalle() = services;
    return avant;
}

} // namespace core
